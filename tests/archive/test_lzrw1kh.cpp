/*
 * Pins down the LZRW1KH codec at three levels: single blocks, length-prefixed records in memory,
 * and the same records moved between devices or callbacks. Compress and Decompress serve the block
 * tests, WriteRecords and ReadRecords the stream tests. A block starts with a flag byte, 0x40 for
 * compressed or 0x80 for copied. A compressed block goes on with big-endian 16-bit control words,
 * each ahead of up to 16 items; bits are used from the highest down, 0 for a literal byte, 1 for a
 * copy or a run. A record is a four-byte little-endian block length followed by the block.
 */
#include "archive/lzrw1kh.h"

#include <QBuffer>
#include <QByteArray>

#include <gtest/gtest.h>

#include "codec_samples.h"

#include <cstring>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace codec_samples;

// The output is sized by LZRW1KHCompressBound because the encoder refuses a smaller buffer, then
// cut to the returned length. Even empty input yields the flag byte, hence at least 1. On failure
// std::max keeps -1 from turning into a huge size_t.
Bytes Compress(const Bytes &source)
{
    Bytes out(static_cast<size_t>(LZRW1KHCompressBound(int(source.size()))));
    const int n = LZRW1KHCompress(source.data(), int(source.size()), out.data(), int(out.size()));
    EXPECT_GE(n, 1);
    out.resize(size_t(std::max(n, 0)));
    return out;
}

// Decodes into a work buffer; -1 becomes an empty optional-like flag.
std::pair<int, Bytes> Decompress(const Bytes &block, int capacity = LZRW1KH_BUFFER_SIZE)
{
    Bytes out(static_cast<size_t>(capacity));
    const int n = LZRW1KHDecompress(block.data(), int(block.size()), out.data(), capacity);
    // Both -1 and 0 leave the vector empty, so the number is returned too: only it tells a refused
    // block from one that decodes to nothing.
    out.resize(size_t(std::max(n, 0)));
    return {n, out};
}

} // namespace

// ---- Block encoding: exact bytes ------------------------------------------

TEST(Lzrw1KH, EncodesBlocksExactly)
{
    // A copy item is two bytes: 12 bits of distance back, then 4 bits of length less 3. 0x00 0x1B
    // is distance 1 and length 11 + 3 = 14, so one literal plus an overlapping copy gives 15
    // letters. Distance 0 marks a run: the low 4 bits and the next byte hold the length less 16,
    // then comes the fill byte. 0x00 0x00 0x04 0x61 is 4 + 16 = 20 times 'a'.
    const std::vector<std::tuple<const char *, Bytes, Bytes>> cases = {
        {"run of 20", Bytes(20, 'a'), {0x40, 0x80, 0x00, 0x00, 0x00, 0x04, 0x61}},
        {"run of 16", Bytes(16, 'a'), {0x40, 0x80, 0x00, 0x00, 0x00, 0x00, 0x61}},
        {"short run becomes a copy", Bytes(15, 'a'), {0x40, 0x40, 0x00, 0x61, 0x00, 0x1B}},
        {"too short to pay: copied", FromText("abc"), {0x80, 0x61, 0x62, 0x63}},
        {"nothing", Bytes{}, {0x80}},
        {"copy of the period", FromText("abcdabcdabcdabcd"), {0x40, 0x08, 0x00, 0x61, 0x62, 0x63, 0x64, 0x00, 0x49}},
        {"second control word",
         FromText("abcdefghijklmnopqabcdefghijklmnopq"),
         {0x40, 0x00, 0x00, 'a', 'b', 'c', 'd', 'e',  'f',  'g', 'h',  'i',
          'j',  'k',  'l',  'm', 'n', 'o', 'p', 0x40, 0x00, 'q', 0x01, 0x1E}},
    };
    // In the last case sixteen literals use up control word 0x0000. The next one, 0x4000, covers
    // the literal 'q' and the copy 0x01 0x1E, distance 17 and length 14 + 3 = 17. "abc" is copied
    // because three literals behind a control word would take 6 bytes instead of 4.
    for (const auto &[name, source, expected] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Compress(source), expected);
        // Decoding the expected bytes, not the encoder's output, checks the decoder on its own, so
        // a matching mistake in both cannot pass.
        const auto [n, back] = Decompress(expected);
        EXPECT_EQ(n, int(source.size()));
        EXPECT_EQ(back, source);
    }
}

TEST(Lzrw1KH, LongRunsAreCappedAt4095)
{
    const Bytes source(5000, 0x00);
    const Bytes block = Compress(source);
    // Run of 4095, then a run of the remaining 905.
    const Bytes expected = {0x40, 0xC0, 0x00, 0x00, 0x0F, 0xEF, 0x00, 0x00, 0x03, 0x79, 0x00};
    // 0xFEF is 4079 and 4079 + 16 = 4095; 0x379 is 889 and 889 + 16 = 905. The top two bits of
    // 0xC000 mark both items as runs. The length field itself reaches 4111, which the decoder
    // accepts, so the cap is the encoder's alone.
    EXPECT_EQ(block, expected);
    EXPECT_EQ(Decompress(block).second, source);
}

TEST(Lzrw1KH, RejectsBadArguments)
{
    Bytes src(LZRW1KH_MAX_CHUNK + 1, 1), dst(LZRW1KH_BUFFER_SIZE + 10);
    EXPECT_EQ(LZRW1KHCompress(src.data(), LZRW1KH_MAX_CHUNK + 1, dst.data(), int(dst.size())), -1);
    // The bound is a precondition and not an estimate: one byte less is refused, although 100
    // equal bytes would pack into a 7-byte run block.
    EXPECT_EQ(LZRW1KHCompress(src.data(), 100, dst.data(), LZRW1KHCompressBound(100) - 1), -1);
    EXPECT_EQ(LZRW1KHCompress(src.data(), -1, dst.data(), int(dst.size())), -1);
}

// ---- Block decoding: edge and corrupt blocks ------------------------------

TEST(Lzrw1KH, DecodesEdgeAndCorruptBlocks)
{
    // Input that ends before the first item returns 0, but once items have begun, a cut item or a
    // missing next control word gives -1. A copy may not reach before the start of the output:
    // 0x00 0x20 asks for distance 2 when one byte is written. 0x00 0x10 is distance 1 and length
    // 3, so the literal grows to four bytes.
    const std::vector<std::tuple<const char *, Bytes, int, Bytes>> cases = {
        {"empty", {}, 0, {}},
        {"one byte decodes to nothing", {0x40}, 0, {}},
        {"copied flag only", {0x80}, 0, {}},
        {"copied block of n gives n - 1", {0x80, 1, 2, 3}, 3, {1, 2, 3}},
        {"control word cut off", {0x40, 0x80}, 0, {}},
        {"control word without items", {0x40, 0x00, 0x00}, 0, {}},
        {"copy back to the first byte", {0x40, 0x40, 0x00, 'a', 0x00, 0x10}, 4, Bytes(4, 'a')},
        {"copy from before the block", {0x40, 0x40, 0x00, 'a', 0x00, 0x20}, -1, {}},
        {"copy with nothing before it", {0x40, 0x80, 0x00, 0x00, 0x10}, -1, {}},
        {"copy item cut off", {0x40, 0x40, 0x00, 'a', 0x00}, -1, {}},
        {"run item cut off", {0x40, 0x80, 0x00, 0x00, 0x0F, 0xFF}, -1, {}},
        {"next control word cut off",
         {0x40, 0x00, 0x00, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 0x00},
         -1,
         {}},
        {"next control word without items",
         {0x40, 0x00, 0x00, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 0x00, 0x00},
         -1,
         {}},
        {"other flag byte decodes as compressed", {0x00, 0x00, 0x00, 'z'}, 1, {'z'}},
    };
    for (const auto &[name, block, n, expected] : cases) {
        SCOPED_TRACE(name);
        const auto [got, out] = Decompress(block);
        EXPECT_EQ(got, n);
        if (n >= 0) {
            EXPECT_EQ(out, expected);
        }
    }
}

TEST(Lzrw1KH, RejectsOutputBeyondTheBuffer)
{
    // Nine runs of 4111 bytes: 36999 bytes, more than a work buffer holds.
    Bytes block = {0x40, 0xFF, 0x80};
    // 0xFF 0x80 sets nine control bits, one for each run. 0x0F 0xFF is the longest run an item can
    // express, 4095 + 16 = 4111.
    for (int i = 0; i < 9; ++i)
        block.insert(block.end(), {0x00, 0x0F, 0xFF, 0x55});
    EXPECT_EQ(Decompress(block).first, -1);
    // Seven fit in a work buffer.
    Bytes seven = {0x40, 0xFE, 0x00};
    for (int i = 0; i < 7; ++i)
        seven.insert(seven.end(), {0x00, 0x0F, 0xFF, 0x55});
    EXPECT_EQ(Decompress(seven).first, 7 * 4111);
    // A copied block longer than the caller's buffer, and a copy past it.
    EXPECT_EQ(Decompress({0x80, 1, 2, 3, 4}, 3).first, -1);
    // One literal and a copy of 15 + 3 = 18 make 19 bytes. The limit is the capacity passed in,
    // here 10, and not LZRW1KH_BUFFER_SIZE.
    EXPECT_EQ(Decompress({0x40, 0x40, 0x00, 'a', 0x00, 0x1F}, 10).first, -1);
}

// ---- Round trips ------------------------------------------------------------

TEST(Lzrw1KH, BlocksRoundTrip)
{
    const std::vector<std::pair<const char *, Bytes>> cases = {
        {"text", TextSample(LZRW1KH_MAX_CHUNK)},
        {"bmp-like", BmpLikeSample(20000)},
        {"wmf-like", WmfLikeSample(LZRW1KH_MAX_CHUNK)},
        {"incompressible", RandomSample(LZRW1KH_MAX_CHUNK)},
        {"one byte", {0x42}},
        {"two bytes", {0x42, 0x42}},
        {"long runs", Bytes(LZRW1KH_MAX_CHUNK, 0xFF)},
    };
    for (const auto &[name, source] : cases) {
        SCOPED_TRACE(name);
        const Bytes block = Compress(source);
        // The copied form costs one flag byte on top of the source, which sets the ceiling for a
        // block.
        EXPECT_LE(block.size(), source.size() + 1);
        const auto [n, back] = Decompress(block);
        EXPECT_EQ(n, int(source.size()));
        EXPECT_EQ(back, source);
    }
    // Incompressible data is stored as it is.
    EXPECT_EQ(Compress(RandomSample(1000))[0], 0x80);
}

TEST(Lzrw1KH, BlockRecordsInMemoryRoundTrip)
{
    // The sizes lie on both sides of the 32768-byte chunk size, with 0 for no data at all.
    for (size_t size : {size_t(0), size_t(1), size_t(32768), size_t(32769), size_t(100000)}) {
        SCOPED_TRACE(size);
        Bytes source = TextSample(size);
        Bytes packed(static_cast<size_t>(LZRW1KHBlockRecordsBound(int(size))));
        const int n = LZRW1KHCompressBlockRecords(source.data(), int(size), packed.data(), int(packed.size()));
        ASSERT_GE(n, 0);
        packed.resize(size_t(n));
        // The ten spare bytes show that the return value is the decoded length and not the
        // capacity.
        Bytes back(size + 10);
        EXPECT_EQ(LZRW1KHDecompressBlockRecords(packed.data(), n, back.data(), int(back.size())), int(size));
        back.resize(size);
        EXPECT_EQ(back, source);
        if (size > 0) {
            // Cut records and too small buffers fail as a whole.
            EXPECT_EQ(LZRW1KHDecompressBlockRecords(packed.data(), n - 1, back.data(), int(back.size())), -1);
            EXPECT_EQ(LZRW1KHDecompressBlockRecords(packed.data(), n, back.data(), int(size) - 1), -1);
            // This call has to stay last, since it takes packed as its output while the calls
            // above still read the records from it.
            EXPECT_EQ(LZRW1KHCompressBlockRecords(source.data(), int(size), packed.data(), n - 1), -1);
        }
    }
    const uint8_t tooLong[] = {0x10, 0x80, 0x00, 0x00, 0x80}; // 32784-byte record
    uint8_t out[16];
    EXPECT_EQ(LZRW1KHDecompressBlockRecords(tooLong, 5, out, 16), -1);
}

// ---- Stream framing -----------------------------------------------------------

namespace {

// A negative size stands for the whole source, and one above source.size() promises bytes that
// never come. The byte arrays are declared before the QBuffers because those work on them through
// pointers. The output is returned even when an error is expected, so that a caller can look at
// what was written before it.
QByteArray WriteRecords(const Bytes &source, std::vector<TProgressCall> *progress = nullptr,
                        TLzrw1KHStreamError expect = TLzrw1KHStreamError::None, int size = -1)
{
    QByteArray in = ToQByteArray(source), out;
    QBuffer src(&in), dst(&out);
    src.open(QIODevice::ReadOnly);
    dst.open(QIODevice::WriteOnly);
    const auto r = LZRW1KHWriteBlockRecords(src, dst, size < 0 ? int(source.size()) : size, [&](int o, int t, int a) {
        if (progress)
            progress->push_back({o, t, a});
    });
    EXPECT_EQ(r, expect);
    return out;
}

// The packed size is passed apart from the data so that a test can make the two disagree. The
// result goes back unchecked, for the caller to compare.
TLzrw1KHStreamError ReadRecords(const QByteArray &packed, int packedSize, QByteArray &out,
                                std::vector<TProgressCall> *progress = nullptr)
{
    QByteArray in = packed;
    QBuffer src(&in), dst(&out);
    src.open(QIODevice::ReadOnly);
    dst.open(QIODevice::WriteOnly);
    return LZRW1KHReadBlockRecords(src, dst, packedSize, [&](int o, int t, int a) {
        if (progress)
            progress->push_back({o, t, a});
    });
}

} // namespace

TEST(Lzrw1KHStream, TwentyLettersMakeOneRecord)
{
    const QByteArray records = WriteRecords(Bytes(20, 'a'));
    // The length field says 7, then follows the same 7-byte block as in the run of 20 above: 4 + 7
    // = 11 bytes.
    EXPECT_EQ(records, QByteArray::fromHex("07000000408000000004"
                                           "61"));
    EXPECT_EQ(records.size(), 11); // the header's PackedDataSize
    QByteArray out;
    EXPECT_EQ(ReadRecords(records, 11, out), TLzrw1KHStreamError::None);
    EXPECT_EQ(out, QByteArray(20, 'a'));
}

TEST(Lzrw1KHStream, ChunksOf32768)
{
    std::vector<TProgressCall> progress;
    Bytes source = TextSample(32769);
    const QByteArray records = WriteRecords(source, &progress);
    // Encoding reports twice for each chunk, with 1 and then 2, and both calls carry the source
    // offset at which the chunk starts.
    const std::vector<TProgressCall> expected = {{0, 32769, 1}, {0, 32769, 2}, {32768, 32769, 1}, {32768, 32769, 2}};
    EXPECT_EQ(progress, expected);
    // The second record encodes the one last byte as a copied block.
    EXPECT_EQ(records.right(6), QByteArray::fromHex("0200000080") + char(source.back()));
    int32_t first = 0;
    std::memcpy(&first, records.constData(), 4);
    // The first record takes 4 + first bytes, the second 4 + 2 = 6. Copying the length straight
    // into an int32_t relies on a little-endian host.
    EXPECT_EQ(records.size(), 4 + first + 6);

    // Exactly 32768 bytes: one record.
    const QByteArray one = WriteRecords(TextSample(32768));
    std::memcpy(&first, one.constData(), 4);
    EXPECT_EQ(one.size(), 4 + first);

    progress.clear();
    QByteArray out;
    EXPECT_EQ(ReadRecords(records, int(records.size()), out, &progress), TLzrw1KHStreamError::None);
    EXPECT_EQ(out, ToQByteArray(source));
    const int p = int(records.size());
    // Decoding counts packed bytes instead. Between the call with 1 and the call with 2 the offset
    // moves past a record's length field and block, and one more call with 2 closes the run at p.
    const std::vector<TProgressCall> read = {{0, p, 1}, {4 + first, p, 2}, {4 + first, p, 1}, {p, p, 2}, {p, p, 2}};
    EXPECT_EQ(progress, read);
}

TEST(Lzrw1KHStream, RoundTripsSamples)
{
    // The large samples exceed one chunk so that records follow each other: 150000 bytes make
    // five, four of 32768 and one of 18928.
    const std::vector<std::pair<const char *, Bytes>> cases = {
        {"empty", {}},
        {"one byte", {7}},
        {"text", TextSample(150000)},
        {"bmp-like", BmpLikeSample(70000)},
        {"wmf-like", WmfLikeSample(50000)},
        {"incompressible", RandomSample(70000)},
    };
    for (const auto &[name, source] : cases) {
        SCOPED_TRACE(name);
        const QByteArray records = WriteRecords(source);
        QByteArray out;
        EXPECT_EQ(ReadRecords(records, int(records.size()), out), TLzrw1KHStreamError::None);
        EXPECT_EQ(out, ToQByteArray(source));
    }
}

TEST(Lzrw1KHStream, OnlyTheGivenSizeIsEncoded)
{
    const Bytes source = TextSample(40000);
    // The size argument sets the limit, not the end of the device, so the other 39000 bytes stay
    // out of the records.
    const QByteArray records = WriteRecords(source, nullptr, TLzrw1KHStreamError::None, 1000);
    QByteArray out;
    EXPECT_EQ(ReadRecords(records, int(records.size()), out), TLzrw1KHStreamError::None);
    EXPECT_EQ(out, ToQByteArray(Bytes(source.begin(), source.begin() + 1000)));
}

TEST(Lzrw1KHStream, ReportsFailures)
{
    // Source shorter than said: the chunk that came is written, then EOF.
    const QByteArray partial = WriteRecords(Bytes(100, 'x'), nullptr, TLzrw1KHStreamError::UnexpectedEOF, 200);
    // A hundred letters form one run block of 7 bytes, with 100 - 16 = 84 in its length field. The
    // error does not take back a record already written.
    EXPECT_EQ(partial.left(4), QByteArray::fromHex("07000000"));

    // Destination refusing bytes.
    const auto refused = LZRW1KHWriteBlockRecords(
        [](char *d, qint64 n) {
            // The source fills each request completely, which leaves the destination's short count
            // as the only cause of failure.
            std::memset(d, 1, size_t(n));
            return n;
        },
        [](const char *, qint64 n) { return n - 1; }, 100);
    EXPECT_EQ(refused, TLzrw1KHStreamError::WriteError);

    const QByteArray good = WriteRecords(Bytes(20, 'a')); // 11 bytes
    // Each case has to fail for its own reason. The length 0x8010 = 32784 gets 40000 bytes behind
    // it and a packed size of 40004, so no shortage hides the length check. The corrupt block is
    // complete, 4 + 5 = 9 bytes, but copies from distance 1 before there is output. A packed size
    // of 0 or less returns None, even with data present.
    const std::vector<std::tuple<const char *, QByteArray, int, TLzrw1KHStreamError>> cases = {
        {"length cut off", good.left(3), 11, TLzrw1KHStreamError::ReadError},
        {"block cut off", good.left(9), 11, TLzrw1KHStreamError::ReadError},
        {"record past the packed size", good, 10, TLzrw1KHStreamError::ReadError},
        {"negative length", QByteArray::fromHex("ffffffff"), 11, TLzrw1KHStreamError::ReadError},
        {"length above the buffer", QByteArray::fromHex("10800000") + QByteArray(40000, 0), 40004,
         TLzrw1KHStreamError::ChunkSizeTooLarge},
        {"corrupt block", QByteArray::fromHex("050000004080000010"), 9, TLzrw1KHStreamError::DecompressError},
        {"nothing to read", QByteArray(), 0, TLzrw1KHStreamError::None},
        {"negative packed size", good, -5, TLzrw1KHStreamError::None},
    };
    for (const auto &[name, packed, size, expected] : cases) {
        SCOPED_TRACE(name);
        QByteArray out;
        EXPECT_EQ(ReadRecords(packed, size, out), expected);
    }
}

TEST(Lzrw1KHStream, MessagesAndClasses)
{
    // Of the six failures only the oversized chunk is classed as a compressor error. None has no
    // entry here.
    const std::vector<std::tuple<TLzrw1KHStreamError, const char *, bool>> cases = {
        {TLzrw1KHStreamError::UnexpectedEOF, "Unexpected EOF.", false},
        {TLzrw1KHStreamError::CompressError, "Compress Error.", false},
        {TLzrw1KHStreamError::DecompressError, "Decompress Error.", false},
        {TLzrw1KHStreamError::ReadError, "Read Error.", false},
        {TLzrw1KHStreamError::WriteError, "Write Error.", false},
        {TLzrw1KHStreamError::ChunkSizeTooLarge, "Chunk size too large.", true},
    };
    for (const auto &[error, message, compressorError] : cases) {
        EXPECT_STREQ(LZRW1KHStreamErrorMessage(error), message);
        EXPECT_EQ(LZRW1KHIsCompressorError(error), compressorError);
    }
}
