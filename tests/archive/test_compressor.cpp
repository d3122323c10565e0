/*
 * Checks the compressor classes on memory streams: the 8-byte header, the storing kind that copies
 * bytes, the gzip kind and the zlib helpers under it. Compressing writes at the destination's
 * current position, so entries can follow one another; decompressing starts at the source's
 * position and must stop right behind its entry. A stream that was just written therefore has to
 * be repositioned before it is read. Errors are compared by their text, with "(none)" standing for
 * a call that raised nothing. Progress reports are collected as tuples of position, total and
 * action.
 */
#include "archive_test_util.h"

#include "archive/compressor.h"
#include "archive/compressor_gzip.h"
#include "archive/zlib_stream.h"

#include <zlib.h>

#include <tuple>
#include <vector>

namespace {

using Progress = std::tuple<qint64, qint64, TIOAction>;

TEST(CompressorHeader, GZipHeaderLayout)
{
    TCompressorHeaderGZip header;
    header.OriginalDataSize = 0x01020304;
    TMemoryStream stream;
    header.SaveToStream(stream);
    // Two bytes of version (100), two of type (3) and four of size, all low byte first, so
    // 0x01020304 is stored as 04 03 02 01.
    EXPECT_EQ(stream.Data(), Bytes({0x64, 0x00, 0x03, 0x00, 0x04, 0x03, 0x02, 0x01}));

    // Saving left the position behind the header; without this step the load would find no bytes.
    stream.SetPosition(0);
    TCompressorHeaderGZip back;
    back.LoadFromStream(stream);
    EXPECT_EQ(back.Version, 100);
    EXPECT_EQ(back.CompressorType, 3);
    EXPECT_EQ(back.OriginalDataSize, 0x01020304);
}

// Raw header bytes and the error that loading them must raise.
struct HeaderReadCase {
    QByteArray Data;
    std::string Message;
};

// Googletest finds this by the argument's namespace, so it has to stay beside the type. Hex digits
// keep the zero bytes readable in a failure report.
void PrintTo(const HeaderReadCase &c, std::ostream *out)
{
    *out << c.Data.toHex().toStdString();
}

class CompressorHeaderRead : public ::testing::TestWithParam<HeaderReadCase> {};

TEST_P(CompressorHeaderRead, GZipHeaderChecks)
{
    TMemoryStream stream(GetParam().Data);
    TCompressorHeaderGZip header;
    EXPECT_EQ(FX_ERROR_MESSAGE(header.LoadFromStream(stream)), GetParam().Message);
}

// The order of the checks matters: 65 00 02 00 has a wrong version, a wrong type and no size, and
// the version must be what is reported. Three bytes are too few even for version and type, so that
// is a read error.
INSTANTIATE_TEST_SUITE_P(Compressor, CompressorHeaderRead,
                         ::testing::Values(HeaderReadCase{Bytes({0x64, 0, 3, 0, 5, 0, 0, 0}), "(none)"},
                                           HeaderReadCase{Bytes({0x64, 0, 1, 0, 5, 0, 0, 0}), "Compressor type error."},
                                           HeaderReadCase{Bytes({0x64, 0, 2, 0, 5, 0, 0, 0}), "Compressor type error."},
                                           HeaderReadCase{Bytes({0x65, 0, 3, 0, 5, 0, 0, 0}), "Version error."},
                                           HeaderReadCase{Bytes({0x65, 0, 2, 0}), "Version error."},
                                           HeaderReadCase{Bytes({0x64, 0, 3}), "Cannot read header"},
                                           HeaderReadCase{Bytes({}), "Cannot read header"}));

TEST(CompressorHeader, ShortWriteRaises)
{
    TCompressorHeaderGZip header;
    // Three bytes of room cut the header short, which must raise an error instead of leaving half
    // a header unnoticed. The base header below must do the same with no room at all.
    TLimitedStream stream(3);
    EXPECT_EQ(FX_ERROR_MESSAGE(header.SaveToStream(stream)), "Cannot write header");
    TCompressorHeader plain;
    TLimitedStream empty(0);
    EXPECT_THROW(plain.SaveToStream(empty), ECompressorHeaderError);
}

TEST(CompressorNull, CopiesExactlyTheGivenBytesFromThePositions)
{
    // Storing is a plain copy, so both directions must give the same bytes and differ only in the
    // action they report.
    for (TIOAction action : {IOWrite, IORead}) {
        TCompressorNull store;
        std::vector<Progress> progress;
        store.OnProgress = [&](qint64 o, qint64 t, TIOAction a) { progress.emplace_back(o, t, a); };
        TMemoryStream source(QByteArray("0123456789"));
        TMemoryStream dest(QByteArray("ab"));
        // The copy starts at 3 in the source and at 2 in the destination: four bytes "3456" land
        // behind "ab", and the source ends at 7.
        source.SetPosition(3);
        dest.SetPosition(2);
        if (action == IOWrite)
            store.CompressStream(source, dest, 4);
        else
            store.DecompressStream(source, dest, 4);
        EXPECT_EQ(dest.Data(), QByteArray("ab3456"));
        EXPECT_EQ(source.Position(), 7);
        // One report at the start and one at the end, with the requested count as the total.
        EXPECT_EQ(progress, (std::vector<Progress>{{0, 4, action}, {4, 4, action}}));
    }
}

// A count of 0 must mean no bytes and not the whole source, so the source may not move. The start
// and end reports are both still made and look the same.
TEST(CompressorNull, ZeroBytesCopyNothingAndReportTwice)
{
    TCompressorNull store;
    std::vector<Progress> progress;
    store.OnProgress = [&](qint64 o, qint64 t, TIOAction a) { progress.emplace_back(o, t, a); };
    TMemoryStream source(QByteArray("abc"));
    TMemoryStream dest;
    store.DecompressStream(source, dest, 0);
    EXPECT_EQ(dest.Size(), 0);
    EXPECT_EQ(source.Position(), 0);
    EXPECT_EQ(progress, (std::vector<Progress>{{0, 0, IORead}, {0, 0, IORead}}));
}

// Ten bytes are asked of a source that has three; the shortfall must raise an error and not end in
// a quiet short copy.
TEST(CompressorNull, ShortSourceRaisesTheStreamError)
{
    TCompressorNull store;
    TMemoryStream source(QByteArray("abc"));
    TMemoryStream dest;
    EXPECT_EQ(FX_ERROR_MESSAGE(store.DecompressStream(source, dest, 10)), "Stream read error");
}

TEST(CompressorNull, BlocksCopy)
{
    TCompressorNull store;
    char out[4] = {};
    EXPECT_EQ(store.CompressBlock("wxyz", out, 4), 4);
    EXPECT_EQ(QByteArray(out, 4), QByteArray("wxyz"));
    EXPECT_EQ(store.DecompressBlock("ab", out, 2), 2);
    // Only two bytes may be written this time, so "yz" from the first call is still there.
    EXPECT_EQ(QByteArray(out, 4), QByteArray("abyz"));
}

// The gzip kind works on streams only; its block calls must raise an error and not return a count.
TEST(CompressorGZip, BlockOperationsAreAbstract)
{
    TCompressorGZip gzip;
    char buf[4] = {};
    EXPECT_EQ(FX_ERROR_MESSAGE(gzip.CompressBlock(buf, buf, 4)), "Abstract Error");
    EXPECT_THROW(gzip.DecompressBlock(buf, buf, 4), EAbstractError);
}

TEST(CompressorGZip, EmptySourceLayout)
{
    TCompressorGZip gzip;
    TMemoryStream source;
    TMemoryStream dest;
    gzip.CompressStream(source, dest, 0);
    // Eight header bytes with size 0 come first, then eight bytes that are a complete zlib stream
    // of no data. An empty entry is thus 16 bytes long, not empty.
    EXPECT_EQ(dest.Data(),
              Bytes({0x64, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x78, 0xDA, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01}));

    dest.SetPosition(0);
    TMemoryStream out;
    TCompressorGZip reader;
    reader.DecompressStream(dest, out, dest.Size());
    EXPECT_EQ(out.Size(), 0);
    // The end of the zlib stream must be consumed even though no byte comes out.
    EXPECT_EQ(dest.Position(), dest.Size());
}

// Repeatable bytes from 0 to 250. The product is taken in 64 bits because i * i overflows an int
// from 46341 on, and the tests ask for up to 200000 bytes.
QByteArray SampleData(int ASize)
{
    QByteArray data;
    for (int i = 0; i < ASize; ++i)
        data.append(static_cast<char>((qint64(i) * i / 7) % 251));
    return data;
}

TEST(CompressorGZip, RoundTripStopsAtTheEndOfItsEntry)
{
    // Two entries back to back: decompressing the first leaves the
    // archive stream at the second.
    const QByteArray first = SampleData(100000), second = SampleData(3000);
    TMemoryStream archive;
    // Puts the first entry at position 3, so code that counts from the start of the stream instead
    // of from its current position fails.
    archive.WriteBuffer("PRE", 3);
    TCompressorGZip gzip;
    std::vector<Progress> progress;
    gzip.OnProgress = [&](qint64 o, qint64 t, TIOAction a) { progress.emplace_back(o, t, a); };
    TMemoryStream source1(first), source2(second);
    gzip.CompressStream(source1, archive, first.size());
    // Compressing reports its start as a read and its end as a write, with the unpacked size as
    // the total both times.
    EXPECT_EQ(progress, (std::vector<Progress>{{0, first.size(), IORead}, {first.size(), first.size(), IOWrite}}));
    const qint64 secondStart = archive.Position();
    gzip.CompressStream(source2, archive, second.size());
    // The size field sits 4 bytes into an entry, behind version and type.
    EXPECT_EQ(archive.Data().mid(secondStart + 4, 4), Int32LE(second.size()));

    archive.SetPosition(3);
    TMemoryStream out1, out2;
    TCompressorGZip reader;
    // The length passed is that of the packed entry, header included, hence the distance from 3 to
    // the second entry. The same reader then takes the second one, so nothing of the first may
    // linger in it.
    reader.DecompressStream(archive, out1, secondStart - 3);
    EXPECT_EQ(out1.Data(), first);
    EXPECT_EQ(archive.Position(), secondStart);
    reader.DecompressStream(archive, out2, archive.Size() - secondStart);
    EXPECT_EQ(out2.Data(), second);
}

// Packs AData properly, then overwrites bytes 4 to 7 with AOriginalSize. The zlib data stays
// intact, so only the header's claim about the size can be wrong.
QByteArray GZipEntry(const QByteArray &AData, qint32 AOriginalSize)
{
    TMemoryStream source(AData), dest;
    TCompressorGZip gzip;
    gzip.CompressStream(source, dest, AData.size());
    QByteArray result = dest.Data();
    result.replace(4, 4, Int32LE(AOriginalSize));
    return result;
}

// Delta is added to the true size to get the one in the header; -70001 on 70000 bytes makes it -1.
struct SizeCase {
    qint32 Delta;
    const char *Message;
    qint64 Written; // bytes in Dest afterwards
};

void PrintTo(const SizeCase &c, std::ostream *out)
{
    *out << "delta " << c.Delta;
}

class CompressorGZipSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(CompressorGZipSize, SizeOtherThanTheHeaderSaysIsCorrupt)
{
    const QByteArray data = SampleData(70000);
    const SizeCase c = GetParam();
    TMemoryStream entry(GZipEntry(data, data.size() + c.Delta)), out;
    TCompressorGZip reader;
    int closing = 0;
    // Counts the reports where a write has reached its total. Exactly one is due even when the
    // call ends in an error, so that a progress display gets closed.
    reader.OnProgress = [&](qint64 o, qint64 t, TIOAction a) {
        if (a == IOWrite && o == t)
            ++closing;
    };
    EXPECT_EQ(FX_ERROR_MESSAGE(reader.DecompressStream(entry, out, entry.Size())), c.Message);
    EXPECT_EQ(out.Size(), c.Written);
    // What was written before the error must be the true beginning of the data. With Delta -1 that
    // is 69999 bytes.
    EXPECT_EQ(out.Data(), data.left(c.Written));
    EXPECT_EQ(closing, 1);
}

INSTANTIATE_TEST_SUITE_P(Compressor, CompressorGZipSize,
                         ::testing::Values(SizeCase{0, "(none)", 70000},
                                           SizeCase{1, "Archive Corrupt, extracted file corrupt", 70000},
                                           // Never more than the header's size is written.
                                           SizeCase{-1, "Archive Corrupt, extracted file corrupt", 69999},
                                           SizeCase{-70000, "Archive Corrupt, extracted file corrupt", 0},
                                           SizeCase{-70001, "Archive Corrupt, extracted file corrupt", 0}));

TEST(CompressorGZip, DamagedDataRaisesZlibErrors)
{
    const QByteArray good = GZipEntry(SampleData(5000), 5000);
    struct Case {
        QByteArray Entry;
        const char *Message;
    };
    QByteArray corrupt = good;
    // Byte 8 is the first one behind the entry header, and byte 10 the first behind the two-byte
    // zlib header.
    corrupt[8] = 0x12; // not a zlib header
    QByteArray badBlock = good;
    badBlock[10] = static_cast<char>(0xFF); // reserved block type
    // Swaps the zlib header for one that asks for a preset dictionary and keeps the rest.
    QByteArray withDictionary = good.left(8) + Bytes({0x78, 0xBB}) + good.mid(10);
    // The two shortened entries run out of input before the zlib stream ends, one by its last byte
    // and one within the zlib header; this is a buffer error and not a data error.
    const Case cases[] = {
        {corrupt, "data error"},
        {badBlock, "data error"},
        {good.left(good.size() - 1), "buffer error"},
        {good.left(9), "buffer error"},
        {withDictionary, "need dictionary"},
    };
    for (const Case &c : cases) {
        TMemoryStream entry(c.Entry), out;
        TCompressorGZip reader;
        EXPECT_EQ(FX_ERROR_MESSAGE(reader.DecompressStream(entry, out, entry.Size())), c.Message);
        // The same reader gets the damaged entry again from a fresh stream and must raise again,
        // so a failed call may not upset the next one.
        TMemoryStream again(c.Entry);
        EXPECT_THROW(reader.DecompressStream(again, out, again.Size()), EZCompressionError);
    }
}

// The two success codes come back unchanged, while the negative codes turn into exceptions with
// fixed texts.
TEST(ZLibCheck, PassesResultsAndRaisesZlibMessages)
{
    EXPECT_EQ(ZLibCheck(Z_OK), Z_OK);
    EXPECT_EQ(ZLibCheck(Z_STREAM_END), Z_STREAM_END);
    const std::pair<int, const char *> cases[] = {{Z_STREAM_ERROR, "stream error"},
                                                  {Z_DATA_ERROR, "data error"},
                                                  {Z_MEM_ERROR, "insufficient memory"},
                                                  {Z_BUF_ERROR, "buffer error"},
                                                  {Z_VERSION_ERROR, "incompatible version"}};
    for (const auto &c : cases)
        EXPECT_EQ(FX_ERROR_MESSAGE(ZLibCheck(c.first)), c.second);
}

TEST(ZLibDecompressStream, InflatesAPlainZlibStream)
{
    const QByteArray data = SampleData(200000);
    const QByteArray packed = qCompress(data).mid(4); // Qt's form: 4-byte size, then zlib
    // The extra bytes show that the source is left right behind the zlib stream, even if the
    // reader took in more than it needed.
    TMemoryStream source(packed + QByteArray("tail")), dest;
    EXPECT_TRUE(ZLibDecompressStream(source, dest));
    EXPECT_EQ(dest.Data(), data);
    EXPECT_EQ(source.Position(), packed.size());
    TMemoryStream again(packed), limited;
    // The third argument limits the output. Reaching it gives false with exactly 1000 bytes
    // written and no exception, while a stream that ends in time gives true.
    EXPECT_FALSE(ZLibDecompressStream(again, limited, 1000));
    EXPECT_EQ(limited.Size(), 1000);
}

} // namespace
