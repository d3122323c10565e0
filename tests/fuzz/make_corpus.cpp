// Writes the seed corpus of every fuzz target: a handful of small valid
// inputs each, so that fuzzing starts past the header checks.
//
//   fuzz_make_corpus OUTDIR     (writes OUTDIR/<target>/<name>)
//
// The committed corpus in tests/fuzz/corpus/ was made with it; run it again
// when a format changes.
#include "archive/archive.h"
#include "archive/compressor_fast.h"
#include "archive/compressor_good.h"
#include "archive/compressor_gzip.h"
#include "archive/gzip_member.h"
#include "archive/lzhuf.h"
#include "archive/lzrw1kh.h"
#include "archive/streams.h"
#include "hostlink/wire/fxmc_frame.h"
#include "hostlink/wire/fxmc_xml.h"

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {

QString OutDir;

void Write(const char *ATarget, const char *AName, const QByteArray &ABytes)
{
    const QString dir = OutDir + QLatin1Char('/') + QLatin1String(ATarget);
    QDir().mkpath(dir);
    QFile file(dir + QLatin1Char('/') + QLatin1String(AName));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(ABytes) != ABytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
        std::exit(1);
    }
}

// Texts the coders and containers carry: empty, tiny, repetitive, mixed.
QByteArray Repetitive()
{
    QByteArray b;
    for (int i = 0; i < 40; ++i)
        b += "Court 1 - Match " + QByteArray::number(i % 7) + " - 21-19 21-17\n";
    return b;
}

QByteArray Mixed()
{
    QByteArray b;
    for (int i = 0; i < 600; ++i)
        b += char((i * 37 + (i >> 3) * 11) & 0xFF);
    return b;
}

const QByteArray SmallXml =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ROOT a=\"1\"><A>text &amp; more</A><B/></ROOT>\n";

QByteArray MessageText(const TFXMCXml &AMessage)
{
    QByteArray text;
    QBuffer buffer(&text);
    buffer.open(QIODevice::WriteOnly);
    AMessage.SaveToStream(buffer);
    return text;
}

QByteArray LoginMessage()
{
    TFXMCXml xml(QStringLiteral("LOGIN"), QStringLiteral("secret"), QStringLiteral("T2024-01"));
    xml.AddActionData(QStringLiteral("Unicode"), true);
    xml.AddActionData(QStringLiteral("Station"), 3);
    return MessageText(xml);
}

QByteArray ReplyMessage()
{
    TFXMCXml xml(QStringLiteral("REPLY"), QStringLiteral("secret"), QString());
    xml.AddActionResult(QStringLiteral("LOGIN"), FXMC_RESULT_OK, QStringLiteral("Welcome"));
    xml.AddActionResultCode(0);
    return MessageText(xml);
}

QByteArray UpdateMessage()
{
    TFXMCXml xml(QStringLiteral("UPDATE"), QStringLiteral("pw"), QStringLiteral("T1"));
    TXMLNode *tournament =
        xml.GetGroup(xml.GetGroup(xml.XmlRoot(), QStringLiteral("Update")), QStringLiteral("Tournament"));
    if (!tournament) {
        // No payload groups yet: build them under the root.
        tournament = xml.AddGroup(xml.AddGroup(xml.XmlRoot(), QStringLiteral("Update")), QStringLiteral("Tournament"));
    }
    xml.AddClub(tournament, 12, QStringLiteral("BC Zuidpark"), QStringLiteral("BCZ"));
    xml.AddCourt(tournament, 1, QStringLiteral("Court 1"));
    xml.AddLocation(tournament, 2, QStringLiteral("Hall \xe9"));
    return MessageText(xml);
}

QByteArray Gzip(const QByteArray &AText, const QString &AName, const QString &AComment, double ADateTime)
{
    QByteArray source = AText, packed;
    QBuffer in(&source), out(&packed);
    in.open(QIODevice::ReadOnly);
    out.open(QIODevice::WriteOnly);
    GZipCompress(in, out, AName, AComment, ADateTime);
    return packed;
}

QByteArray Lzhuf(const QByteArray &AText)
{
    QByteArray b(4, '\0');
    const qint32 n = qint32(AText.size());
    for (int i = 0; i < 4; ++i)
        b[i] = char((n >> (8 * i)) & 0xFF);
    return b + LzhEncode(AText);
}

QByteArray Lzrw1khBlock(const QByteArray &AText)
{
    const int n = int(std::min<qsizetype>(AText.size(), LZRW1KH_MAX_CHUNK));
    std::vector<uint8_t> out(size_t(LZRW1KHCompressBound(n)));
    const int got =
        LZRW1KHCompress(reinterpret_cast<const uint8_t *>(AText.constData()), n, out.data(), int(out.size()));
    return QByteArray(reinterpret_cast<const char *>(out.data()), got);
}

QByteArray Lzrw1khRecords(const QByteArray &AText)
{
    std::vector<uint8_t> out(size_t(LZRW1KHBlockRecordsBound(int(AText.size()))) + 16);
    const int got = LZRW1KHCompressBlockRecords(reinterpret_cast<const uint8_t *>(AText.constData()), int(AText.size()),
                                                out.data(), int(out.size()));
    return QByteArray(reinterpret_cast<const char *>(out.data()), std::max(got, 0));
}

QByteArray ZlibKind(const QByteArray &AText)
{
    TMemoryStream source(AText), dest;
    TCompressorGZip gzip;
    gzip.CompressStream(source, dest, AText.size());
    return dest.Data();
}

// An archive file of one kind holding the given entries.
QByteArray Archive(TCompressMode AMode, const std::vector<std::pair<QString, QByteArray>> &AEntries)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("SEED.DAT"));
    {
        TArchive archive;
        archive.New(name);
        archive.CompressMode = AMode;
        for (const auto &[stored, bytes] : AEntries) {
            TMemoryStream source(bytes);
            archive.AddFileStreamAndSave(dir.path(), stored, source);
        }
        archive.Close();
    }
    QFile file(name);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_make_corpus OUTDIR\n");
        return 2;
    }
    OutDir = QString::fromLocal8Bit(argv[1]);
    const QByteArray repetitive = Repetitive(), mixed = Mixed();
    const QByteArray login = LoginMessage(), reply = ReplyMessage(), update = UpdateMessage();

    // Gzip members: with and without name, comment and time; empty data.
    Write("fuzz_gzip_member", "empty.gz", Gzip({}, {}, {}, 0));
    Write("fuzz_gzip_member", "text.gz", Gzip(repetitive, QStringLiteral("MATCHES.TXT"), {}, 45292.5));
    Write("fuzz_gzip_member", "comment.gz", Gzip(SmallXml, QStringLiteral("a.xml"), QStringLiteral("seed"), 0));
    Write("fuzz_gzip_member", "binary.gz", Gzip(mixed, {}, {}, 0));

    // Frames as read off the wire (road 0), message texts packed (1) and
    // loaded directly (2).
    Write("fuzz_hostlink_frame", "frame_login", QByteArray(1, '\0') + PackFrame(login));
    Write("fuzz_hostlink_frame", "frame_reply", QByteArray(1, '\0') + PackFrame(reply));
    Write("fuzz_hostlink_frame", "frame_update", QByteArray(1, '\0') + PackFrame(update));
    Write("fuzz_hostlink_frame", "packed_login", QByteArray(1, '\1') + login);
    Write("fuzz_hostlink_frame", "text_reply", QByteArray(1, '\2') + reply);
    Write("fuzz_hostlink_frame", "text_update", QByteArray(1, '\2') + update);

    // XML documents: plain, typed messages, entities and comments.
    Write("fuzz_xml_parser", "small.xml", SmallXml);
    Write("fuzz_xml_parser", "login.xml", login);
    Write("fuzz_xml_parser", "update.xml", update);
    Write("fuzz_xml_parser", "misc.xml",
          "<?xml version=\"1.0\"?>\n<!-- note -->\n<DRAVOXML><GROUP ID=\"G\"><ITEM ID=\"D\" TYPE=\"DateTime\">"
          "<DATETIME Y=\"2024\" MM=\"5\" D=\"17\" H=\"9\" M=\"30\" S=\"0\" MS=\"0\"/></ITEM>"
          "<ITEM ID=\"F\" TYPE=\"Float\">1.25</ITEM><ITEM ID=\"B\" TYPE=\"Base64Binary\">QUJD</ITEM>"
          "<![CDATA[<raw>]]>&#233;&lt;&gt;&quot;&apos;</GROUP></DRAVOXML>\n");

    // Codec blocks.
    Write("fuzz_lzhuf", "empty", Lzhuf({}));
    Write("fuzz_lzhuf", "text", Lzhuf(repetitive));
    Write("fuzz_lzhuf", "binary", Lzhuf(mixed));
    Write("fuzz_lzrw1kh", "block_text", Lzrw1khBlock(repetitive));
    Write("fuzz_lzrw1kh", "block_binary", Lzrw1khBlock(mixed));
    Write("fuzz_lzrw1kh", "records_text", Lzrw1khRecords(repetitive));
    Write("fuzz_lzrw1kh", "records_xml", Lzrw1khRecords(SmallXml));
    Write("fuzz_zlib_kind", "text", ZlibKind(repetitive));
    Write("fuzz_zlib_kind", "binary", ZlibKind(mixed));
    Write("fuzz_zlib_kind", "empty", ZlibKind({}));

    // Archives in each compressor kind, one holding several entries.
    const struct {
        TCompressMode Mode;
        const char *Name;
    } kinds[] = {{cmStore, "store.dat"}, {cmFast, "fast.dat"}, {cmGood, "good.dat"}, {cmGZip, "gzip.dat"}};
    for (const auto &kind : kinds) {
        const QByteArray bytes = Archive(kind.Mode, {{QStringLiteral("flag\\NED.wmf"), mixed.left(200)},
                                                     {QStringLiteral("notes.txt"), repetitive.left(300)}});
        Write("fuzz_archive_open", kind.Name, bytes);
        Write("fuzz_archive_headers", kind.Name, bytes);
    }
    Write("fuzz_archive_open", "empty.dat", Archive(cmStore, {}));
    return 0;
}
