/*
 * Checks the LZH coder from its exact output up to its stream wrappers. Fixed byte strings and
 * traced symbols pin down what the encoder emits, and round trips over generated samples show that
 * the decoder restores it. The same coder is driven through whole buffers, byte callbacks and
 * devices, which must agree with each other. The callback decoder reports how far it got, whereas
 * the buffer form throws when the count does not work out and the stream form returns an error
 * code. Samples come from fixed seeds, so a failure can be repeated.
 */
#include "archive/lzhuf.h"

#include <QBuffer>
#include <QByteArray>

#include <gtest/gtest.h>

#include "codec_samples.h"

#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using namespace codec_samples;

Bytes FromHex(const char *hex)
{
    const QByteArray b = QByteArray::fromHex(hex);
    return Bytes(b.begin(), b.end());
}

// Skewed bytes: drive the frequencies to the limit so that the tree is
// rebuilt many times.
Bytes SkewedSample(size_t n)
{
    // The fixed seed keeps the sample the same in each run. Small values are by far the most
    // frequent, and the rare ones above 255 are clamped to fit a byte.
    std::mt19937 rng(5);
    std::geometric_distribution<int> dist(0.08);
    Bytes out(n);
    for (auto &b : out)
        b = uint8_t(std::min(dist(rng), 255));
    return out;
}

using TCode = std::pair<int, int>; // symbol, position value (-1 for a literal)

// Encodes source and lists the codes found in the resulting stream, so a test sees the coder's
// choices without depending on how they are packed into bits.
std::vector<TCode> Trace(const Bytes &source)
{
    std::vector<TCode> codes;
    lzhuf_detail::TraceSymbols(LzhEncode(source), qint64(source.size()),
                               [&](int symbol, int position) { codes.emplace_back(symbol, position); });
    return codes;
}

} // namespace

// ---- Exact bit streams and the coder's choices -------------------------------

TEST(Lzhuf, EncodesExactly)
{
    // An empty source still produces a code, one blank, and so decodes to nothing only because the
    // decoder is given a count of 0. The stream itself does not say how long the data is; the
    // count must be kept elsewhere.
    const std::vector<std::tuple<const char *, Bytes, Bytes>> cases = {
        {"empty: one blank", {}, FromHex("d600")},
        {"one byte", {'x'}, FromHex("04")},
        {"two bytes", FromText("ab"), FromHex("f6fb80")},
        {"60 equal bytes", Bytes(60, 'x'), FromHex("04c40000")},
        {"blanks match the window", Bytes(200, ' '), FromHex("c51de2803080274000")},
        {"repeats", FromText("abcabcabcabcXYZabcabc"), FromHex("f6fbbdf2402f2797cd1e08")},
    };
    for (const auto &[name, source, expected] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(LzhEncode(source), expected);
        EXPECT_EQ(LzhDecode(expected, qint64(source.size())), source);
    }
}

TEST(Lzhuf, CoderChoices)
{
    // A match of n bytes is symbol 253 + n, so 3 bytes give 256 and 60 bytes give 313. The
    // position value is the distance back minus one: in the third case the nearer "abc" starts 4
    // bytes back and gives 3, the farther one 8 bytes back and gives 7. In the last case 59 means
    // 60 bytes back, all of it blanks that were in the window before the first byte.
    const std::vector<std::tuple<const char *, Bytes, std::vector<TCode>>> cases = {
        // One literal, then a match of 59 bytes (symbol 253 + 59) one back.
        {"60 equal bytes", Bytes(60, 'x'), {{'x', -1}, {312, 0}}},
        {"shorter than 3 bytes", FromText("ab"), {{'a', -1}, {'b', -1}}},
        // The second "abc" finds abcX (value 7) and abcY (value 3): the
        // nearer one wins.
        {"nearer of equal matches",
         FromText("abcXabcYabcZ"),
         {{'a', -1}, {'b', -1}, {'c', -1}, {'X', -1}, {256, 3}, {'Y', -1}, {256, 3}, {'Z', -1}}},
        // Blanks match the pre-filled window from the first byte on.
        {"blanks", Bytes(60, ' '), {{313, 59}}},
    };
    for (const auto &[name, source, expected] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Trace(source), expected);
    }
}

// ---- Round trips ---------------------------------------------------------------

TEST(Lzhuf, RoundTripsSamples)
{
    const std::vector<std::pair<const char *, Bytes>> cases = {
        {"empty", {}},
        {"one byte", {0x00}},
        {"text", TextSample(200000)},
        {"bmp-like", BmpLikeSample(80000)},
        {"wmf-like", WmfLikeSample(60000)},
        {"incompressible", RandomSample(70000)},
        {"32768 bytes", RandomSample(32768, 9)},
        {"32769 bytes", TextSample(32769)},
        {"zeros", Bytes(100000, 0)},
        {"skewed, many rebuilds of the tree", SkewedSample(300000)},
    };
    for (const auto &[name, source] : cases) {
        SCOPED_TRACE(name);
        const Bytes packed = LzhEncode(source);
        EXPECT_EQ(LzhDecode(packed, qint64(source.size())), source);
    }
    const QByteArray text = QByteArray("Fixtra Network ").repeated(500);
    // 7500 bytes in matches of 60 are 125 codes, so 300 bytes allow about 19 bits for each,
    // position included. The bound fails if the coder stops finding the longest matches.
    EXPECT_LT(LzhEncode(text).size(), 300); // 7500 bytes in matches of 60
    EXPECT_EQ(LzhDecode(LzhEncode(text), text.size()), text);
}

TEST(Lzhuf, CallbackFormsMoveOneByteAtATime)
{
    const Bytes source = TextSample(5000);
    size_t at = 0;
    Bytes packed;
    // The output callback comes first and the input callback second. The input callback returns
    // false at the end of the data, and the result is the number of bytes taken from it.
    const qint64 read = LzhEncode([&](uint8_t c) { packed.push_back(c); },
                                  [&](uint8_t &c) {
                                      if (at >= source.size())
                                          return false;
                                      c = source[at++];
                                      return true;
                                  });
    EXPECT_EQ(read, 5000);
    EXPECT_EQ(packed, LzhEncode(source));

    // Both input callbacks share this index, so it must go back to 0 before the packed bytes are
    // read.
    at = 0;
    Bytes out;
    const TLzhDecodeResult r = LzhDecode(
        5000, [&](uint8_t c) { out.push_back(c); },
        [&](uint8_t &c) {
            if (at >= packed.size())
                return false;
            c = packed[at++];
            return true;
        });
    EXPECT_EQ(r.Written, 5000);
    // Decoding stops because the count is reached. It must not ask for a byte beyond the packed
    // data, which would set this flag.
    EXPECT_FALSE(r.InputExhausted);
    EXPECT_EQ(out, source);
}

// ---- Damaged streams ---------------------------------------------------------

TEST(Lzhuf, RejectsDamagedStreams)
{
    const Bytes source = TextSample(3000);
    const Bytes packed = LzhEncode(source);
    const Bytes cut(packed.begin(), packed.end() - 1);
    // In each case the input ends before the count is reached. The last count is 2 to the power of
    // 40, about a million million: it must end in the same exception, so the decoder cannot
    // reserve that much memory on the word of the caller.
    const std::vector<std::tuple<const char *, Bytes, qint64>> cases = {
        {"cut by a byte", cut, 3000},
        {"nothing", {}, 3000},
        {"more bytes wanted than coded", packed, 3001},
        {"huge count, tiny stream", packed, qint64(1) << 40},
    };
    for (const auto &[name, stream, count] : cases) {
        SCOPED_TRACE(name);
        EXPECT_THROW(LzhDecode(stream, count), ElzhException);
    }
    // A count that ends inside the last match: the match is written whole.
    Bytes out;
    size_t at = 0;
    const Bytes run(60, 'x'); // literal + match of 59
    const Bytes runPacked = LzhEncode(run);
    // The stream is one literal and a match of 59. After the literal 9 bytes are still wanted, but
    // a match is not split, so 60 bytes arrive. A callback must therefore accept up to 59 bytes
    // more than the count.
    const TLzhDecodeResult r = LzhDecode(
        10, [&](uint8_t c) { out.push_back(c); },
        [&](uint8_t &c) {
            if (at >= runPacked.size())
                return false;
            c = runPacked[at++];
            return true;
        });
    EXPECT_EQ(r.Written, 60);
    // The buffer form promises exactly the count, so the same overrun is an error there. A count
    // of 0 reads no code at all and gives an empty result.
    EXPECT_THROW(LzhDecode(runPacked, 10), ElzhException);
    EXPECT_TRUE(LzhDecode(runPacked, 0).empty());
}

TEST(Lzhuf, ArbitraryBytesDecodeWithinBounds)
{
    // Any bit stream decodes to symbols and positions that stay in the ring.
    for (unsigned seed = 1; seed <= 20; ++seed) {
        const Bytes junk = RandomSample(500, seed);
        Bytes out;
        size_t at = 0;
        // The count of 1048576 is beyond what 500 bytes can yield: each code takes at least one
        // bit and gives at most 60 bytes, so 500 * 8 * 60 = 240000 is the ceiling. The input must
        // therefore run out first.
        const TLzhDecodeResult r = LzhDecode(
            1 << 20, [&](uint8_t c) { out.push_back(c); },
            [&](uint8_t &c) {
                if (at >= junk.size())
                    return false;
                c = junk[at++];
                return true;
            });
        EXPECT_TRUE(r.InputExhausted);
        EXPECT_EQ(qint64(out.size()), r.Written);
        EXPECT_LE(r.Written, 500 * 8 * 60);
    }
}

// ---- Stream framing of the good compressor --------------------------------------

TEST(LzhufStream, CompressReadsToTheEndAndReportsEvery1000Bytes)
{
    const Bytes source = TextSample(2500);
    QByteArray in = ToQByteArray(source), out;
    QBuffer src(&in), dst(&out);
    src.open(QIODevice::ReadOnly);
    dst.open(QIODevice::WriteOnly);
    std::vector<TProgressCall> progress;
    const TLzhStreamResult r = LzhCompressStream(src, dst, 100, [&](int o, int t, int a) {
        progress.push_back({o, t, a});
    });
    EXPECT_EQ(r.Error, TLzhStreamError::None);
    EXPECT_EQ(r.BytesRead, 2500); // the size given only scales the progress
    EXPECT_EQ(r.BytesWritten, out.size());
    EXPECT_EQ(out, ToQByteArray(LzhEncode(source)));
    // One call at the start and one for each full 1000 bytes read; the last 500 bytes bring no
    // further call. The total stays at the 100 passed in, although 2500 bytes are read.
    const std::vector<TProgressCall> expected = {{0, 100, 1}, {1000, 100, 1}, {2000, 100, 2}};
    EXPECT_EQ(progress, expected);
}

TEST(LzhufStream, LargeOutputPassesThroughTheWriteBuffer)
{
    const Bytes source = RandomSample(50000);
    QByteArray in = ToQByteArray(source), out;
    QBuffer src(&in), dst(&out);
    src.open(QIODevice::ReadOnly);
    dst.open(QIODevice::WriteOnly);
    // Records the size of each write. Random bytes do not shrink, so about 50000 bytes come out
    // and the 10240-byte buffer must be emptied several times, the first time when exactly full.
    std::vector<qint64> writes;
    const TLzhStreamResult r = LzhCompressStream([&](char *d, qint64 n) { return src.read(d, n); },
                                                 [&](const char *d, qint64 n) {
                                                     writes.push_back(n);
                                                     return dst.write(d, n);
                                                 },
                                                 50000);
    EXPECT_EQ(r.Error, TLzhStreamError::None);
    ASSERT_GT(writes.size(), 2u);
    EXPECT_EQ(writes.front(), 10240);
    EXPECT_EQ(LzhDecode(out, 50000), in);
}

TEST(LzhufStream, DecompressChecksTheSize)
{
    const Bytes source = WmfLikeSample(4000);
    const QByteArray packed = ToQByteArray(LzhEncode(source));
    const qint64 all = packed.size();
    // Each row holds the input, the size wanted, the number of packed bytes that may be read (-1:
    // up to the source's end), the error expected and the bytes written (-1: not checked). The 50
    // bytes of 'Z' stand for whatever follows an entry in an archive.
    const std::vector<std::tuple<const char *, QByteArray, int, qint64, TLzhStreamError, qint64>> cases = {
        {"whole", packed, 4000, all, TLzhStreamError::None, 4000},
        {"to the source's end", packed, 4000, -1, TLzhStreamError::None, 4000},
        {"followed by other bytes", packed + QByteArray(50, 'Z'), 4000, all, TLzhStreamError::None, 4000},
        {"cut short", packed, 4000, all - 2, TLzhStreamError::ArchiveCorrupt, -1},
        {"size too large", packed, 4100, all, TLzhStreamError::ArchiveCorrupt, -1},
        {"negative size", packed, -1, all, TLzhStreamError::ArchiveCorrupt, 0},
        {"empty entry", QByteArray::fromHex("d600"), 0, 2, TLzhStreamError::None, 0},
    };
    for (const auto &[name, input, size, limit, error, written] : cases) {
        SCOPED_TRACE(name);
        QByteArray in = input, out;
        QBuffer src(&in), dst(&out);
        src.open(QIODevice::ReadOnly);
        dst.open(QIODevice::WriteOnly);
        std::vector<TProgressCall> progress;
        // The progress total is given separately from the packed size. Making it 8 larger shows
        // that the last call reports this total itself, and it does so for the corrupt entries
        // too.
        const TLzhStreamResult r = LzhDecompressStream(src, dst, size, limit, int(all) + 8, [&](int o, int t, int a) {
            progress.push_back({o, t, a});
        });
        EXPECT_EQ(r.Error, error);
        if (written >= 0) {
            EXPECT_EQ(r.BytesWritten, written);
        }
        if (error == TLzhStreamError::None) {
            EXPECT_EQ(out, ToQByteArray(Bytes(source.begin(), source.begin() + written)));
        }
        ASSERT_GE(progress.size(), 2u);
        EXPECT_EQ(progress.front(), (TProgressCall{0, int(all) + 8, 1}));
        EXPECT_EQ(progress.back(), (TProgressCall{int(all) + 8, int(all) + 8, 2}));
        // The source must not be read beyond the entry's limit, or the caller would lose its place
        // in the bytes that follow.
        EXPECT_LE(src.pos(), limit < 0 ? in.size() : limit);
    }
}

TEST(LzhufStream, ShortWriteCannotFlush)
{
    const QByteArray packed = LzhEncode(QByteArray(3000, 'q'));
    // Claims one byte less than it was given, as a full disk might. The streams must treat a short
    // count as a failure rather than try to write the rest.
    const auto shortWrite = [](const char *, qint64 n) { return n - 1; };
    qint64 at = 0;
    const TLzhStreamResult d = LzhDecompressStream(
        [&](char *c, qint64) {
            if (at >= packed.size())
                return qint64(0);
            *c = packed[at++];
            return qint64(1);
        },
        shortWrite, 3000, -1, 0);
    EXPECT_EQ(d.Error, TLzhStreamError::CannotFlushBuffer);
    // 20000 equal bytes pack into far less than the 10240-byte buffer, so the write that fails is
    // the flush at the end. The callback hands over one byte per call whatever is asked for: a
    // short read is not the end of the input, only 0 is.
    int left = 20000;
    const TLzhStreamResult c = LzhCompressStream(
        [&](char *c, qint64) {
            *c = 1;
            return qint64(left-- > 0 ? 1 : 0);
        },
        shortWrite, 0);
    EXPECT_EQ(c.Error, TLzhStreamError::CannotFlushBuffer);
    EXPECT_STREQ(LzhStreamErrorMessage(TLzhStreamError::CannotFlushBuffer), "Cannot Flush Buffer");
    EXPECT_STREQ(LzhStreamErrorMessage(TLzhStreamError::ArchiveCorrupt), "Archive Corrupt, extracted file corrupt");
}
