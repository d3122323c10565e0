// gzip members: the bytes written, every rejection of the reader, and
// interoperability with the system's gzip.
#include "archive/gzip_member.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <QBuffer>
#include <QDate>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include <zlib.h>

namespace {

// Packs data through in-memory devices and returns the member. The source must end up fully read
// and the destination must stand at its end, so a test that packs through here also checks both
// positions. With the default arguments the header carries no name, no comment and a zero time,
// which makes its ten bytes predictable.
QByteArray Compress(const QByteArray &data, const QString &name = QString(), const QString &comment = QString(),
                    double dateTime = 0)
{
    QBuffer src;
    src.setData(data);
    src.open(QIODevice::ReadOnly);
    QBuffer dst;
    dst.open(QIODevice::ReadWrite);
    GZipCompress(src, dst, name, comment, dateTime);
    EXPECT_TRUE(src.atEnd());
    EXPECT_EQ(dst.pos(), dst.size());
    return dst.data();
}

// What one read gave. Data is filled even when Error is set, so a test can check which bytes were
// written before the failure. DateTime starts at -1 so that a 0 found later must have been stored
// by the reader.
struct Inflated {
    QByteArray Data;
    QString Error; // empty: success
    QString Name, Comment;
    double DateTime = -1;
};

// Turns the reader's exception into a value that table-driven tests can compare. The destination
// is copied after the catch, which is what keeps the partial output of a failed read visible. An
// exception of another type is not caught here and fails the test.
Inflated Decompress(const QByteArray &member, qint64 maxSize = GZipDefaultMaxSize)
{
    QBuffer src;
    src.setData(member);
    src.open(QIODevice::ReadOnly);
    QBuffer dst;
    dst.open(QIODevice::ReadWrite);
    Inflated out;
    try {
        GZipDecompress(src, dst, out.Name, out.Comment, out.DateTime, maxSize);
    } catch (const EZDecompressionError &e) {
        out.Error = QString::fromUtf8(e.what());
    }
    out.Data = dst.data();
    return out;
}

// Overwrites four bytes that must already exist in b, lowest byte first, as gzip stores its
// numbers. For example 300000 is 0x000493E0 and is stored as E0 93 04 00.
void PutLE32(QByteArray &b, int at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xFF);
}

// Converts seconds since 1970 to the day count the codec uses for DateTime: whole days since 30
// December 1899, with the time of day as the fraction. 1 January 1970 is day 25569, so 43200
// seconds give 25569.5, noon of that day.
double UnixDays(qint64 secs)
{
    return 25569.0 + double(secs) / 86400.0;
}

TEST(GZipMember, EmptySourceGivesTwentyBytes)
{
    const QByteArray member = Compress(QByteArray());
    // Ten header bytes with no flags and no time, then 03 00, which is a final deflate block with
    // fixed codes and nothing in it, then eight zero bytes: the CRC and the size of no data. The
    // length of 20 is passed because the literal contains zero bytes.
    EXPECT_EQ(member,
              QByteArray("\x1F\x8B\x08\x00\x00\x00\x00\x00\x00\x00\x03\x00\x00\x00\x00\x00\x00\x00\x00\x00", 20));
    const Inflated back = Decompress(member);
    EXPECT_EQ(back.Error, "");
    EXPECT_TRUE(back.Data.isEmpty());
    EXPECT_EQ(back.DateTime, 0);
}

TEST(GZipMember, HeaderTrailerAndRoundTrip)
{
    QByteArray data;
    // The i / 13 term shifts the letters every 13 bytes, so the text does not simply repeat every
    // 26 letters.
    for (int i = 0; i < 300000; ++i)
        data += char('A' + (i * 7 + i / 13) % 26);
    const QByteArray member = Compress(data);
    EXPECT_TRUE(member.startsWith(QByteArray("\x1F\x8B\x08\x00\x00\x00\x00\x00\x00\x00", 10)));
    const uint32_t crc = uint32_t(crc32(0, reinterpret_cast<const Bytef *>(data.constData()), uInt(data.size())));
    // The trailer holds the CRC-32 of the uncompressed data and then its size, both little-endian.
    // Both are computed here from the input with zlib, independently of the writer under test.
    QByteArray trailer(8, 0);
    PutLE32(trailer, 0, crc);
    PutLE32(trailer, 4, uint32_t(data.size()));
    EXPECT_TRUE(member.endsWith(trailer));
    const Inflated back = Decompress(member);
    EXPECT_EQ(back.Error, "");
    EXPECT_EQ(back.Data, data);
}

TEST(GZipMember, SourceIsTakenFromItsPositionAndDestAppendedAtItsPosition)
{
    QBuffer src;
    src.setData("skipped:payload");
    src.open(QIODevice::ReadOnly);
    // Skips the 8 bytes of "skipped:", so only "payload" may be packed. The destination already
    // holds the 6 bytes of "prefix", which mid(6) takes off again to leave the bare member.
    src.seek(8);
    QBuffer dst;
    dst.open(QIODevice::ReadWrite);
    dst.write("prefix");
    GZipCompress(src, dst);
    QByteArray member = dst.data().mid(6);
    EXPECT_EQ(Decompress(member).Data, "payload");

    // Decompressing appends at the destination's position and leaves the
    // source just after the member.
    QBuffer in;
    in.setData(member + "tail");
    in.open(QIODevice::ReadOnly);
    QBuffer out;
    out.open(QIODevice::ReadWrite);
    out.write("old:");
    GZipDecompress(in, out);
    EXPECT_EQ(out.data(), "old:payload");
    // The position must be exact even if the reader fetched some of "tail" along with the member,
    // since a caller may go on reading whatever follows.
    EXPECT_EQ(in.pos(), member.size());
}

TEST(GZipMember, NameCommentAndDate)
{
    const QString name = QString::fromUtf8("caf\xC3\xA9.xml");
    const double oneSecond = UnixDays(1);
    const QByteArray member = Compress("x", name, "note", oneSecond);
    // 24 is 8 | 16: a name and a comment are present. The time is the next four bytes, where one
    // second past 1970 is stored as 01 00 00 00.
    EXPECT_EQ(uint8_t(member[3]), 24);
    EXPECT_EQ(member.mid(4, 4), QByteArray("\x01\x00\x00\x00", 4));
    // The name follows the ten fixed header bytes directly. Its accented letter takes two bytes in
    // the UTF-8 literal above but one byte, E9, in the header, so the name is 8 bytes plus the
    // zero that ends it.
    EXPECT_EQ(member.mid(10, 9), QByteArray("caf\xE9.xml\0", 9)); // code page 1252
    const Inflated back = Decompress(member);
    EXPECT_EQ(back.Error, "");
    EXPECT_EQ(back.Data, "x");
    EXPECT_EQ(back.Name, name);
    EXPECT_EQ(back.Comment, "note");
    EXPECT_NEAR(back.DateTime, oneSecond, 1e-9);

    // Noon of a current date, counted from the same day zero as DateTime. The header keeps whole
    // seconds only, hence the tolerance of one second, 1 / 86400 of a day.
    const double day = double(QDate(1899, 12, 30).daysTo(QDate(2024, 5, 17))) + 0.5;
    const Inflated dated = Decompress(Compress("y", QString(), QString(), day));
    EXPECT_NEAR(dated.DateTime, day, 1.0 / 86400);
    EXPECT_EQ(uint8_t(Compress("y", QString(), "c")[3]), 16);
    // Day 1.0 is 31 December 1899, far below day 25569, and the header's unsigned seconds since
    // 1970 cannot express it.
    EXPECT_EQ(Compress("z", QString(), QString(), 1.0).mid(4, 4), QByteArray(4, 0)); // before 1970: no time
}

// Builds a header by hand by putting optional fields between the ten fixed bytes and the deflate
// data of a plain member. The order is fixed by the format: the extra field comes first and the
// header checksum last, directly before the data.
TEST(GZipMember, OptionalHeaderFieldsAreSkipped)
{
    const QByteArray plain = Compress("hello");
    QByteArray member = plain.left(10);
    member[3] = char(2 | 4 | 1); // FHCRC, FEXTRA, FTEXT
    // The extra field is its length, 3 in little-endian, and then that many bytes. The literal is
    // split because a, b and c are hex digits and would otherwise be taken into the \x00 escape.
    member += QByteArray("\x03\x00"
                         "abc",
                         5);
    // These two bytes stand where the header checksum goes. They are fixed values, not computed
    // from the header, so the member is accepted only if the reader steps over them without
    // comparing.
    member += QByteArray("\x12\x34", 2);
    member += plain.mid(10);
    const Inflated back = Decompress(member);
    EXPECT_EQ(back.Error, "");
    EXPECT_EQ(back.Data, "hello");
}

// Damages one good member in many ways and checks both the error and what reached the destination.
// Damage in the header or at the start of the deflate data leaves nothing there. Damage in the
// trailer is found only after the data has been inflated, so all 17 bytes are already written and
// remain: a caller must discard the output when the read throws.
TEST(GZipMember, Rejections)
{
    const QByteArray good = Compress("some data to keep");
    // Works on a copy, so that each case differs from the good member in one byte only.
    auto with = [&](int at, char value) {
        QByteArray b = good;
        b[at] = value;
        return b;
    };
    QByteArray longer = good;
    // The text is 17 bytes long, so a stored size of 18 disagrees with what was inflated although
    // the CRC still matches.
    PutLE32(longer, int(longer.size()) - 4, uint32_t(17 + 1));
    QByteArray badCrc = good;
    badCrc[badCrc.size() - 8] = char(badCrc[badCrc.size() - 8] ^ 1);
    QByteArray extraOnly = good.left(10);
    extraOnly[3] = 4;
    // The length of an extra field takes two bytes and only one is present here. The next case has
    // a complete length, 65535, with no bytes behind it.
    extraOnly += '\x05';
    QByteArray hugeExtra = good.left(10);
    hugeExtra[3] = 4;
    hugeExtra += QByteArray("\xFF\xFF", 2);
    // In the first byte FF the low bit marks the last block and the next two bits give block type
    // 3, which deflate reserves. The inflater therefore fails at once, before any output.
    QByteArray corrupt = good.left(10) + QByteArray("\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 11);

    struct Case {
        const char *Name;
        QByteArray Member;
        const char *Error;
        QByteArray Kept; // bytes left in Dest
    };
    const Case cases[] = {
        {"empty", QByteArray(), "Data error", ""},
        {"short header", good.left(9), "Data error", ""},
        {"header only", good.left(10), "Data error", ""},
        {"ID1", with(0, 0x1E), "Data error", ""},
        {"ID2", with(1, 0), "Data error", ""},
        {"CM", with(2, 7), "Data error", ""},
        {"FLG 32", with(3, 32), "Data error", ""},
        {"FLG 64", with(3, 64), "Data error", ""},
        {"FLG 128", with(3, char(128)), "Data error", ""},
        {"short extra length", extraOnly, "Data error", ""},
        {"extra beyond the end", hugeExtra, "Data error", ""},
        {"size one more", longer, "Data error", "some data to keep"},
        {"wrong crc", badCrc, "Data error", "some data to keep"},
        {"short trailer", good.left(good.size() - 3), "Data error", "some data to keep"},
        {"no trailer", good.left(good.size() - 8), "Data error", "some data to keep"},
        {"truncated deflate", good.left(11), "Data error", ""},
        {"corrupt deflate", corrupt, "invalid", ""},
    };
    for (const Case &c : cases) {
        const Inflated r = Decompress(c.Member);
        // "invalid" is a marker of this table and not a message. It selects the text that comes
        // from zlib, which differs from the reader's own "Data error" in its small first letter.
        if (QByteArray(c.Error) == "invalid")
            EXPECT_EQ(r.Error, "data error") << c.Name; // zlib's own message
        else
            EXPECT_EQ(r.Error, c.Error) << c.Name;
        EXPECT_EQ(r.Data, c.Kept) << c.Name;
    }
}

// The limit is inclusive: 100000 bytes pass with a limit of 100000 and fail with 99999. A failed
// read may leave part of the data behind, but never more than the limit, which is what bounds the
// output of a small member that expands enormously.
TEST(GZipMember, InflatedSizeIsLimited)
{
    const QByteArray data(100000, 'a');
    const QByteArray member = Compress(data);
    EXPECT_EQ(Decompress(member, 100000).Error, "");
    const Inflated r = Decompress(member, 99999);
    EXPECT_EQ(r.Error, "Data error");
    EXPECT_LE(r.Data.size(), 99999);
}

// The system gzip, or empty when there is none.
QString SystemGzip()
{
    return QStandardPaths::findExecutable("gzip");
}

// Pipes input through gzip and returns its standard output. exitCode becomes -1 when the process
// does not start or ends by a crash, so that neither can pass for gzip's own success code 0.
QByteArray RunGzip(const QStringList &args, const QByteArray &input, int &exitCode)
{
    QProcess p;
    p.start(SystemGzip(), args);
    if (!p.waitForStarted(10000)) {
        exitCode = -1;
        return QByteArray();
    }
    p.write(input);
    // gzip reads its standard input to the end, so it finishes only after this channel is closed.
    p.closeWriteChannel();
    p.waitForFinished(30000);
    exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return p.readAllStandardOutput();
}

TEST(GZipMember, SystemGzipReadsOurMembersAndWeReadItsMembers)
{
    if (SystemGzip().isEmpty())
        GTEST_SKIP() << "no gzip on this machine";
    QByteArray data;
    for (int i = 0; i < 200000; ++i)
        data += QByteArray::number(i % 977) + ' ';
    // No data, a single byte, and a text of several hundred thousand bytes that cannot fit one
    // small buffer. Each goes both ways: our writer to gzip's reader, then gzip's writer to ours.
    for (const QByteArray &payload : {QByteArray(), QByteArray("x"), data}) {
        int code = 0;
        const QByteArray ours = Compress(payload, "name.xml", "comment", UnixDays(1700000000));
        EXPECT_EQ(RunGzip({"-d", "-c"}, ours, code), payload);
        EXPECT_EQ(code, 0);
        const QByteArray theirs = RunGzip({"-n", "-c"}, payload, code);
        EXPECT_EQ(code, 0);
        const Inflated back = Decompress(theirs);
        EXPECT_EQ(back.Error, "");
        EXPECT_EQ(back.Data, payload);
    }
}

} // namespace

// The result tells whether the member ended within the prefix. The data is 400000 bytes: a prefix
// of 399999 gives false, while 400000 gives true, so the reader must notice the end of the member
// even when the output asked for is already full.
TEST(GZipMember, PrefixInflatesNoMoreThanAsked)
{
    const QByteArray data = QByteArray("<a/>").repeated(100000);
    const QByteArray member = Compress(data);
    struct Case {
        const char *Name;
        qint64 Prefix;
        bool Complete;
    };
    const Case cases[] = {
        {"cut short", 1000, false},
        {"one byte short", data.size() - 1, false},
        {"exactly the member", data.size(), true},
        {"more than the member", data.size() + 1, true},
    };
    for (const Case &c : cases) {
        QBuffer src;
        src.setData(member);
        src.open(QIODevice::ReadOnly);
        QBuffer dst;
        dst.open(QIODevice::ReadWrite);
        EXPECT_EQ(GZipDecompressPrefix(src, dst, c.Prefix), c.Complete) << c.Name;
        EXPECT_EQ(dst.data(), data.left(c.Prefix)) << c.Name;
    }
}

// Straight into storage of the member's size: the bytes, told as they
// come; storage of another size fails like a damaged member and nothing
// is written past it.
TEST(GZipMember, InflatesIntoStorageOfItsSize)
{
    const QByteArray data = QByteArray("<ITEM ID=\"x\">12</ITEM>").repeated(20000);
    const QByteArray member = Compress(data);
    // The right size of 440000 bytes (22 times 20000), one less, one more, and none. A size that
    // is too large is refused as well, because the caller would otherwise keep storage that was
    // never filled.
    for (const qint64 size : {qint64(data.size()), qint64(data.size()) - 1, qint64(data.size()) + 1, qint64(0)}) {
        SCOPED_TRACE(size);
        QBuffer src;
        src.setData(member);
        src.open(QIODevice::ReadOnly);
        // The 16 '#' bytes behind the storage are a guard: a write past size changes them.
        QByteArray storage(qsizetype(size) + 16, '#');
        std::vector<qint64> told;
        auto inflate = [&] { GZipDecompressInto(src, storage.data(), size, [&](qint64 n) { told.push_back(n); }); };
        if (size != data.size()) {
            EXPECT_THROW(inflate(), EZDecompressionError);
            EXPECT_EQ(storage.right(16), QByteArray(16, '#'));
            continue;
        }
        inflate();
        EXPECT_EQ(storage.left(qsizetype(size)), data);
        EXPECT_EQ(storage.right(16), QByteArray(16, '#'));
        // The callback gets running totals, not the size of each piece: they never fall and the
        // last one equals the whole size. More than one call is required, so progress is told
        // during the work and not just at its end.
        ASSERT_GT(told.size(), 1u);
        EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
        EXPECT_EQ(told.back(), size);
        EXPECT_TRUE(src.atEnd());
    }
}

// A gzip member of data deflated by zlib at level with strategy, the
// header carrying flags (FEXTRA, FNAME, FCOMMENT, FHCRC fields filled in).
QByteArray RawMember(const QByteArray &data, int level, int strategy, uint8_t flags)
{
    z_stream z{};
    // The negative window size -15 asks zlib for bare deflate data with a 32 KB window and no zlib
    // header or trailer, since the gzip framing is added by hand below.
    EXPECT_EQ(deflateInit2(&z, level, Z_DEFLATED, -15, 8, strategy), Z_OK);
    // deflateBound gives the largest size the result can have, so a single deflate call with
    // Z_FINISH must reach Z_STREAM_END.
    QByteArray deflated(qsizetype(deflateBound(&z, uLong(data.size()))), '\0');
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    z.avail_in = uInt(data.size());
    z.next_out = reinterpret_cast<Bytef *>(deflated.data());
    z.avail_out = uInt(deflated.size());
    EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    deflated.resize(qsizetype(z.total_out));
    deflateEnd(&z);
    QByteArray member("\x1F\x8B\x08", 3);
    member += char(flags);
    member += QByteArray(6, '\0');
    // The fields must be appended in this order whatever the flags are. The lengths given for the
    // name and the comment, 9 and 10, include the zero that ends each string.
    if (flags & 4)
        member += QByteArray("\x03\x00xyz", 5);
    if (flags & 8)
        member += QByteArray("name.xml", 9);
    if (flags & 16)
        member += QByteArray("a comment", 10);
    if (flags & 2)
        member += QByteArray("\x12\x34", 2);
    member += deflated;
    QByteArray trailer(8, '\0');
    PutLE32(trailer, 0, uint32_t(crc32(0, reinterpret_cast<const Bytef *>(data.constData()), uInt(data.size()))));
    PutLE32(trailer, 4, uint32_t(data.size()));
    return member + trailer;
}

// What a read straight into storage of size gave: the bytes or the error,
// and whether the guard bytes after the storage stayed as they were.
struct IntoResult {
    QByteArray Data;
    QString Error;
    bool GuardKept = false;
};

// Runs read on storage with 16 guard bytes behind it. Data is set only when read returns, so after
// an error it stays empty and two failed reads compare equal whatever partial bytes they left. The
// guard is checked in both cases.
template <typename Read>
IntoResult ReadInto(qint64 size, Read read)
{
    QByteArray storage(qsizetype(size) + 16, '#');
    IntoResult r;
    try {
        read(storage.data(), size);
        r.Data = storage.left(qsizetype(size));
    } catch (const EZDecompressionError &e) {
        r.Error = QString::fromUtf8(e.what());
    }
    r.GuardKept = storage.right(16) == QByteArray(16, '#');
    return r;
}

// A member held whole is inflated in one pass to what the piecewise
// reader gives, or refused with its error: every kind of block, every
// header field, storage of another size, and each way a member breaks.
TEST(GZipMember, AWholeMemberInflatesAsThePiecewiseReaderDoes)
{
    QByteArray data;
    for (int i = 0; i < 30000; ++i)
        data += "<ITEM ID=\"Name\">" + QByteArray::number(i * 7919 % 100003) + "</ITEM>";
    const QByteArray good = RawMember(data, 6, Z_DEFAULT_STRATEGY, 0);
    QByteArray badCrc = good;
    badCrc[badCrc.size() - 8] = char(badCrc[badCrc.size() - 8] ^ 1);
    QByteArray badSize = good;
    PutLE32(badSize, int(badSize.size()) - 4, uint32_t(data.size() + 1));
    QByteArray corrupt = good;
    corrupt[corrupt.size() / 2] = char(corrupt[corrupt.size() / 2] ^ 0x55);
    QByteArray badHeader = good;
    badHeader[3] = char(32);
    // Sets the name flag, but the bytes run out before the zero that would end the name.
    QByteArray unterminatedName = good.left(10);
    unterminatedName[3] = char(8);
    unterminatedName += "name";
    struct Case {
        const char *Name;
        QByteArray Member;
    };
    const Case cases[] = {
        {"default level", good},
        {"stored blocks", RawMember(data, 0, Z_DEFAULT_STRATEGY, 0)},
        {"fixed codes", RawMember(data, 6, Z_FIXED, 0)},
        {"runs only", RawMember(data, 9, Z_RLE, 0)},
        {"every header field", RawMember(data, 1, Z_DEFAULT_STRATEGY, 2 | 4 | 8 | 16)},
        {"empty data", RawMember(QByteArray(), 6, Z_DEFAULT_STRATEGY, 0)},
        {"bytes after the member", good + "more"},
        {"wrong crc", badCrc},
        {"wrong size", badSize},
        {"corrupt deflate", corrupt},
        {"reserved flag", badHeader},
        {"unterminated name", unterminatedName},
        {"no trailer", good.left(good.size() - 8)},
        {"short trailer", good.left(good.size() - 3)},
        {"cut in the middle", good.left(good.size() / 2)},
        {"header only", good.left(10)},
        {"empty", QByteArray()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        // The size the intact data would have, also for damaged members, so that they fail because
        // of the damage and not because of the storage. It is 0 for the two cases without data,
        // where the sizes tried become 0, 1 and 0 again.
        const qint64 exact = c.Member.size() >= 4 && QByteArray(c.Name) != "empty data" ? data.size() : 0;
        for (const qint64 size : {exact, exact + 1, std::max<qint64>(exact - 1, 0)}) {
            SCOPED_TRACE(size);
            // The type of the first argument picks the path: a device is read piecewise and serves
            // as the reference, a QByteArrayView is the member held whole.
            const IntoResult want = ReadInto(size, [&](char *dest, qint64 n) {
                QBuffer src;
                src.setData(c.Member);
                src.open(QIODevice::ReadOnly);
                GZipDecompressInto(src, dest, n);
            });
            const IntoResult got =
                ReadInto(size, [&](char *dest, qint64 n) { GZipDecompressInto(QByteArrayView(c.Member), dest, n); });
            EXPECT_EQ(got.Error, want.Error);
            EXPECT_EQ(got.Data, want.Data);
            EXPECT_TRUE(got.GuardKept);
        }
    }
    // The good members give their data.
    EXPECT_EQ(
        ReadInto(data.size(), [&](char *dest, qint64 n) { GZipDecompressInto(QByteArrayView(good), dest, n); }).Data,
        data);
}

// Deflate data that is one bit away from a good member and that some
// inflaters take for the same bytes: a code-length repeat running past
// the lengths it may fill, and a length code beyond the 29 defined.
// Held whole or read piece by piece, such a member is refused alike.
TEST(GZipMember, AWholeMemberIsRefusedWhereThePiecewiseReaderRefusesIt)
{
    const QByteArray repeatPastTheEnd = QByteArray(
        "\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x00\x5d\x90\xed\x0a\x80\x20\x0c\x45\x5f\xc5\x57\x2b\x0c\x24\x94\x45"
        "\x29\xbd\x7e\xed\x4c\x9c\xf5\xc3\x71\xa7\xc7\xbb\xaf\xb2\xd4\x50\xd3\x29\x77\xd8\x5b\x94\x2e\x57\x69\x75"
        "\xce\x0f\x91\x6c\xc1\xf2\x78\x2e\x3d\x24\xc9\x71\x26\x91\xe5\xf5\x84\x56\x01\x86\xa1\xbb\x5e\xdb\x16\x2d"
        "\xd8\x2f\x5c\xc8\xa1\xf9\x8b\x52\x03\x3d\x00\x13\x6b\x52\x5f\x30\xf5\x56\xf4\x0a\x23\x15\xd4\xe2\x6d\x5c"
        "\x01\x4d\x16\x94\x82\xc3\xa8\x8c\x6d\xfc\x41\x6c\x7e\x33\x7a\xc7\x28\x68\x5f\xcd\x77\x78\x57\xa3\x17\x32"
        "\xaf\x93\xe4\x01\x6c\x5e\xb5\x2d\x8c\x01\x00\x00",
        142);
    const QByteArray undefinedLengthCode = QByteArray(
        "\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x00\x4b\x4a\x4c\x4c\x1a\x47\x83\x03\x01\x00\xf3\x8f\x76\xe7\x8c\x01"
        "\x00\x00",
        28);
    struct Case {
        const char *Name;
        QByteArray Member;
        int FlippedByte;
        int FlippedBit;
    };
    const Case cases[] = {
        {"code-length repeat past the end", repeatPastTheEnd, 38, 5},
        {"length code 287", undefinedLengthCode, 15, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        // Both members record this size in their last four bytes: 8C 01 00 00 is 0x18C, or 396.
        // With storage of that size, only the deflate data can cause the refusal.
        const qint64 size = 396;
        const auto piecewise = [&](const QByteArray &member) {
            return ReadInto(size, [&](char *dest, qint64 n) {
                QBuffer src;
                src.setData(member);
                src.open(QIODevice::ReadOnly);
                GZipDecompressInto(src, dest, n);
            });
        };
        const auto whole = [&](const QByteArray &member) {
            return ReadInto(size, [&](char *dest, qint64 n) { GZipDecompressInto(QByteArrayView(member), dest, n); });
        };
        const IntoResult want = piecewise(c.Member);
        EXPECT_EQ(want.Error, QStringLiteral("data error"));
        const IntoResult got = whole(c.Member);
        EXPECT_EQ(got.Error, want.Error);
        EXPECT_EQ(got.Data, want.Data);
        EXPECT_TRUE(got.GuardKept);
        EXPECT_EQ(Decompress(c.Member).Error, want.Error);

        // With the bit set back, both paths read the member's 396 bytes.
        QByteArray good = c.Member;
        // XOR turns the one bit over. In the second case byte 15 is 0x47, and flipping bit 1 gives
        // 0x45. Reading the repaired member proves that this bit alone caused the refusal.
        good[c.FlippedByte] = char(good[c.FlippedByte] ^ (1 << c.FlippedBit));
        const IntoResult goodWhole = whole(good);
        EXPECT_EQ(goodWhole.Error, QString());
        EXPECT_EQ(goodWhole.Data.size(), size);
        EXPECT_EQ(goodWhole.Data, piecewise(good).Data);
        EXPECT_EQ(goodWhole.Data, Decompress(good).Data);
    }
}

TEST(GZipMember, PrefixChecksAWholeMemberAndABrokenStart)
{
    const QByteArray member = Compress("short text");
    QByteArray badCrc = member;
    badCrc[badCrc.size() - 8] = char(badCrc[badCrc.size() - 8] ^ 1);
    // "short text" is far shorter than the prefix of 1000, so the member is read to its end and
    // its wrong CRC is noticed. The other two fail in the header: one has the wrong first bytes
    // and one stops after 5 of the 10.
    for (const QByteArray &bad : {badCrc, QByteArray("not gzip at all"), member.left(5)}) {
        QBuffer src;
        src.setData(bad);
        src.open(QIODevice::ReadOnly);
        QBuffer dst;
        dst.open(QIODevice::ReadWrite);
        EXPECT_THROW(GZipDecompressPrefix(src, dst, 1000), EZDecompressionError);
    }
}
