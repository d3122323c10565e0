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

// Makes the target's folder when it is missing and ends the whole program with status 1 on a
// failed open or a short write, so a run that returns 0 got through every seed.
void Write(const char *ATarget, const char *AName, const QByteArray &ABytes)
{
    const QString dir = OutDir + QLatin1Char('/') + QLatin1String(ATarget);
    QDir().mkpath(dir);
    QFile file(dir + QLatin1Char('/') + QLatin1String(AName));
    // Truncate matters on a second run over an old corpus: without it a shorter new seed would
    // keep the tail of the longer old one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(ABytes) != ABytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
        std::exit(1);
    }
}

// Texts the coders and containers carry: empty, tiny, repetitive, mixed.
QByteArray Repetitive()
{
    QByteArray b;
    // Each line is 32 bytes and the digit has a period of seven, so the text is 1280 bytes that
    // repeat every 224: long matches at a fixed distance for the coders.
    for (int i = 0; i < 40; ++i)
        b += "Court 1 - Match " + QByteArray::number(i % 7) + " - 21-19 21-17\n";
    return b;
}

QByteArray Mixed()
{
    QByteArray b;
    // A fixed formula instead of random data, so that every run writes the same 600 bytes.
    // Neighbours differ by 37, with an extra 11 at each multiple of eight: i = 7 gives 259, cut to
    // 3, and i = 8 gives 296 + 11 = 307, cut to 51.
    for (int i = 0; i < 600; ++i)
        b += char((i * 37 + (i >> 3) * 11) & 0xFF);
    return b;
}

const QByteArray SmallXml =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ROOT a=\"1\"><A>text &amp; more</A><B/></ROOT>\n";

QByteArray MessageText(const TFXMCXml &AMessage)
{
    QByteArray text;
    // The buffer writes straight into text, which is declared first so that it outlives the
    // buffer.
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
    // The third argument stays empty here, where the login and update messages pass a code.
    TFXMCXml xml(QStringLiteral("REPLY"), QStringLiteral("secret"), QString());
    xml.AddActionResult(QStringLiteral("LOGIN"), FXMC_RESULT_OK, QStringLiteral("Welcome"));
    xml.AddActionResultCode(0);
    return MessageText(xml);
}

QByteArray UpdateMessage()
{
    TFXMCXml xml(QStringLiteral("UPDATE"), QStringLiteral("pw"), QStringLiteral("T1"));
    // The inner lookup's result goes straight into the outer one, so a single null test covers
    // both levels.
    TXMLNode *tournament =
        xml.GetGroup(xml.GetGroup(xml.XmlRoot(), QStringLiteral("Update")), QStringLiteral("Tournament"));
    if (!tournament) {
        // No payload groups yet: build them under the root.
        tournament = xml.AddGroup(xml.AddGroup(xml.XmlRoot(), QStringLiteral("Update")), QStringLiteral("Tournament"));
    }
    xml.AddClub(tournament, 12, QStringLiteral("BC Zuidpark"), QStringLiteral("BCZ"));
    xml.AddCourt(tournament, 1, QStringLiteral("Court 1"));
    // In a UTF-16 literal \xe9 is the code unit U+00E9, so this name puts one character outside
    // ASCII into the message.
    xml.AddLocation(tournament, 2, QStringLiteral("Hall \xe9"));
    return MessageText(xml);
}

QByteArray Gzip(const QByteArray &AText, const QString &AName, const QString &AComment, double ADateTime)
{
    // QBuffer needs a byte array it may write to, hence the copy of the const argument.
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
    // The size of the plain text goes in front, lowest byte first: 1280 is 0x0500 and becomes 00
    // 05 00 00. Empty text gets four zero bytes, followed by whatever the encoder returns for it.
    for (int i = 0; i < 4; ++i)
        b[i] = char((n >> (8 * i)) & 0xFF);
    return b + LzhEncode(AText);
}

QByteArray Lzrw1khBlock(const QByteArray &AText)
{
    // One block takes at most LZRW1KH_MAX_CHUNK bytes; text beyond that is left out of the seed.
    // Longer input belongs in Lzrw1khRecords, which passes on the full size.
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
    // A negative size would make QByteArray read up to the first zero byte, so a negative result
    // is turned into an empty array. The bytes are copied, since the vector ends with the
    // function.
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
    // The folder and the archive in it are deleted when this goes out of scope, so the function
    // returns the file's bytes and not its path.
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("SEED.DAT"));
    {
        // The inner block ends the archive's life before the file is opened again below, so the
        // bytes read are those left after Close.
        TArchive archive;
        archive.New(name);
        // Set before the first entry is added, since the entries are stored inside the loop that
        // follows.
        archive.CompressMode = AMode;
        // Entries go in one at a time in the order given. With an empty list the loop does nothing
        // and the file is just what New and Close leave behind.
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

// An updater command frame: code and block size big-endian, then the
// block (written here by hand: the host link's frame reader has names of
// its own that the updater's channel shares).
QByteArray CommandFrame(quint32 code, const QByteArray &block)
{
    QByteArray frame;
    // Code first, then size, each from the top byte down: 1028 is 0x0404 and gives 00 00 04 04,
    // and a block of five bytes gives 00 00 00 05.
    for (const quint32 v : {code, quint32(block.size())})
        for (int shift = 24; shift >= 0; shift -= 8)
            frame += char((v >> shift) & 0xFF);
    return frame + block;
}

QByteArray Command(quint32 code, const QByteArray &text)
{
    // The closing zero counts in the block size. A command without text therefore still has a
    // block of one byte, and its frame is nine bytes long.
    return CommandFrame(code, text + QByteArray(1, '\0'));
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_make_corpus OUTDIR\n");
        return 2;
    }
    // Has to be set before the first Write, which puts it in front of every path.
    OutDir = QString::fromLocal8Bit(argv[1]);
    const QByteArray repetitive = Repetitive(), mixed = Mixed();
    const QByteArray login = LoginMessage(), reply = ReplyMessage(), update = UpdateMessage();

    // Gzip members: with and without name, comment and time; empty data.
    Write("fuzz_gzip_member", "empty.gz", Gzip({}, {}, {}, 0));
    Write("fuzz_gzip_member", "text.gz", Gzip(repetitive, QStringLiteral("MATCHES.TXT"), {}, 45292.5));
    Write("fuzz_gzip_member", "comment.gz", Gzip(SmallXml, QStringLiteral("a.xml"), QStringLiteral("seed"), 0));
    Write("fuzz_gzip_member", "binary.gz", Gzip(mixed, {}, {}, 0));

    // Members one bit away from good ones, whose deflate data some
    // inflaters take for the good member's bytes: a code-length repeat
    // running past the lengths, and the length code 287.
    Write("fuzz_gzip_member", "one_bit_repeat_past_end.gz",
          QByteArray("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x00\x5d\x90\xed\x0a\x80\x20\x0c\x45\x5f\xc5\x57\x2b\x0c\x24"
                     "\x94\x45\x29\xbd\x7e\xed\x4c\x9c\xf5\xc3\x71\xa7\xc7\xbb\xaf\xb2\xd4\x50\xd3\x29\x77\xd8\x5b\x94"
                     "\x2e\x57\x69\x75\xce\x0f\x91\x6c\xc1\xf2\x78\x2e\x3d\x24\xc9\x71\x26\x91\xe5\xf5\x84\x56\x01\x86"
                     "\xa1\xbb\x5e\xdb\x16\x2d\xd8\x2f\x5c\xc8\xa1\xf9\x8b\x52\x03\x3d\x00\x13\x6b\x52\x5f\x30\xf5\x56"
                     "\xf4\x0a\x23\x15\xd4\xe2\x6d\x5c\x01\x4d\x16\x94\x82\xc3\xa8\x8c\x6d\xfc\x41\x6c\x7e\x33\x7a\xc7"
                     "\x28\x68\x5f\xcd\x77\x78\x57\xa3\x17\x32\xaf\x93\xe4\x01\x6c\x5e\xb5\x2d\x8c\x01\x00\x00",
                     142));
    // The length is spelled out because the data holds zero bytes; built from the pointer alone,
    // the array would end after the third byte.
    Write("fuzz_gzip_member", "one_bit_length_code_287.gz",
          QByteArray("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x00\x4b\x4a\x4c\x4c\x1a\x47\x83\x03\x01\x00\xf3\x8f\x76\xe7"
                     "\x8c\x01\x00\x00",
                     28));

    // The updater's commands (1025 to 1028), one by one and a caller's
    // whole session; a block with bytes after its zero; an answer.
    Write("fuzz_command_frame", "up_and_running", Command(1025, {}));
    Write("fuzz_command_frame", "installer_path", Command(1026, "/tmp/fxnetwork/setup-2.4.1.run"));
    Write("fuzz_command_frame", "product_path", Command(1027, "/opt/fxnetwork"));
    Write("fuzz_command_frame", "start_install", Command(1028, "4711"));
    // The four frames follow each other with nothing between them, so only the size in each header
    // tells where the next one starts.
    Write("fuzz_command_frame", "session",
          Command(1025, {}) + Command(1026, "/tmp/setup.run") + Command(1027, "/opt/fxnetwork") +
              Command(1028, "12345"));
    // Uses CommandFrame directly, as Command would add a second zero at the end. The 12 bytes are
    // four of path, the zero and seven of padding.
    Write("fuzz_command_frame", "text_after_zero", CommandFrame(1027, QByteArray("/opt\0padding", 12)));
    // Starts with a zero byte, so without the explicit length the seed would be empty.
    Write("fuzz_command_frame", "answer", QByteArray("\0\0\0\1", 4));

    // Draw templates: a bracket of four with captions and widths, byte-order
    // marks and line ends, code page 1252, one the reader refuses.
    const QByteArray header = "Kind;Planning;a;b;c;d;Column;Row;e;Caption;Width\n";
    // Each later entry sits midway between the two that feed it: rows 2 and 6 give row 4, 10 and
    // 14 give 12, and 4 and 12 give 8. The widths stand in the eleventh field, under Width in the
    // header.
    Write("fuzz_draw_template", "bracket4",
          header +
              "Entry;2001;;;;;0;2;;\"Pool A\"\nEntry;2002;;;;;0;6;;\nEntry;2003;;;;;0;10;;\nEntry;2004;;;;;0;14;;\n"
              "Entry;1001;;;;;1;4;;\nEntry;1002;;;;;1;12;;\nEntry;1;;;;;2;8;;\"Final\"\n"
              "Colwidth;;;;;;0;;;;180\nColwidth;;;;;;2;;;;120\n");
    // The doubled quotes inside the quoted caption stand for one quote each, and the accented
    // letter takes two bytes in UTF-8.
    Write("fuzz_draw_template", "utf8_bom_crlf",
          "\xef\xbb\xbfKind\r\nEntry;2001;;;;;0;2;;\"Caf\xc3\xa9 \"\"A\"\"\"\r\nEntry;1001;;;;;1;3;;\r\n");
    {
        const QString text = QStringLiteral("Kind\nEntry;2001;;;;;0;2;;\"M\u00fcller\"\nEntry;2002;;;;;0;4;;\n"
                                            "Entry;1001;;;;;1;3;;\n");
        QByteArray utf16("\xff\xfe", 2);
        // The code units are copied in the host's own byte order, two bytes each, while the mark
        // above announces little-endian; the two agree on a little-endian host.
        utf16.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
        Write("fuzz_draw_template", "utf16", utf16);
    }
    // The bytes E9 and 80 are a letter and the euro sign in code page 1252 but do not form valid
    // UTF-8 here. The last row is of a kind other than Entry and Colwidth.
    Write("fuzz_draw_template", "cp1252",
          "Kind\nEntry;2001;;;;;0;2;;\"Caf\xe9 \x80\"\nEntry;1001;;;;;1;3;;\nComment;ignored\n");
    // The only entry is in column 0, while the width is given for column 5.
    Write("fuzz_draw_template", "refused", header + "Entry;2001;;;;;0;2;;\nColwidth;;;;;;5;;;;100\n");

    // Frames as read off the wire (road 0), message texts packed (1) and
    // loaded directly (2).
    Write("fuzz_hostlink_frame", "frame_login", QByteArray(1, '\0') + PackFrame(login));
    Write("fuzz_hostlink_frame", "frame_reply", QByteArray(1, '\0') + PackFrame(reply));
    Write("fuzz_hostlink_frame", "frame_update", QByteArray(1, '\0') + PackFrame(update));
    // Only road 0 gets the output of PackFrame; behind bytes 1 and 2 comes the plain message text.
    Write("fuzz_hostlink_frame", "packed_login", QByteArray(1, '\1') + login);
    Write("fuzz_hostlink_frame", "text_reply", QByteArray(1, '\2') + reply);
    Write("fuzz_hostlink_frame", "text_update", QByteArray(1, '\2') + update);

    // XML documents: plain, typed messages, entities and comments.
    Write("fuzz_xml_parser", "small.xml", SmallXml);
    Write("fuzz_xml_parser", "login.xml", login);
    Write("fuzz_xml_parser", "update.xml", update);
    // Puts character data, a numeric reference and named entities side by side in one group, after
    // items of three types whose values are written in different ways.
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
    // The same target gets both shapes, a single bare block and a run of block records.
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
        // All four archives hold the same two entries, so they differ by compressor only. One
        // stored name has a folder part with a backslash. The text is cut at 300 bytes, nine full
        // lines and twelve bytes of the tenth.
        const QByteArray bytes = Archive(kind.Mode, {{QStringLiteral("flag\\NED.wmf"), mixed.left(200)},
                                                     {QStringLiteral("notes.txt"), repetitive.left(300)}});
        // Both archive targets start from identical bytes; the archive without entries below goes
        // to the open target alone.
        Write("fuzz_archive_open", kind.Name, bytes);
        Write("fuzz_archive_headers", kind.Name, bytes);
    }
    Write("fuzz_archive_open", "empty.dat", Archive(cmStore, {}));
    return 0;
}
