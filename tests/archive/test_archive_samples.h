// Generated sample contents for the archive tests and benchmark: text,
// picture-like and metafile-like binaries, noise, runs and the sizes at the
// edges of the fast kind's 32768-byte chunks. Deterministic.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <iterator>
#include <vector>

// A label and the exact bytes that a round trip has to give back.
struct TArchiveSample {
    QString Name;
    QByteArray Data;
};

namespace archive_samples {

// xorshift32: the same bytes on every platform.
class TRandom {
public:
    // A zero state would stay zero through the shifts and XORs for good, so seed 0 is replaced by
    // 1.
    explicit TRandom(uint32_t ASeed) : FState(ASeed ? ASeed : 1) {}
    uint32_t Next()
    {
        // The state must stay an unsigned 32-bit value, so that bits shifted out at the top are
        // dropped. Seed 1 becomes 8193 after the first step, stays so after the second and gives
        // 270369 after the third.
        FState ^= FState << 13;
        FState ^= FState >> 17;
        FState ^= FState << 5;
        return FState;
    }
    // Gives 0 to ALimit - 1. ALimit must be positive, since 0 would divide by zero; the unsigned
    // remainder keeps the result from being negative.
    int Below(int ALimit) { return int(Next() % uint32_t(ALimit)); }

private:
    uint32_t FState;
};

// Appends the ABytes lowest bytes of AValue, low byte first: 0x0324 with 2 bytes gives 24 03.
// ABytes may be at most 4, as a shift by 32 bits or more is undefined.
inline void PutLE(QByteArray &AData, uint32_t AValue, int ABytes)
{
    for (int i = 0; i < ABytes; ++i)
        AData.append(char((AValue >> (8 * i)) & 0xFF));
}

// Appends whole words until ASize is reached or passed, then cuts the surplus, so the size is
// exact and the last word may be broken off. With one seed, a shorter text is the beginning of a
// longer one.
inline QByteArray Text(int ASize, uint32_t ASeed = 7)
{
    static const char *const words[] = {
        "match", "court",    "player", "draw",       "round",    "final",    "winner", "score", "set", "mat",
        "ippon", "waza-ari", "shido",  "tournament", "schedule", "the",      "a",      "of",    "and", "to",
        "NED",   "GER",      "FRA",    "JPN",        "BEL",      "weigh-in", "pool",   "seed",  "bye", "result"};
    TRandom random(ASeed);
    QByteArray result;
    while (result.size() < ASize) {
        result.append(words[random.Below(int(std::size(words)))]);
        // One draw decides between both special separators: 1 in 20 ends a sentence, 1 in 20 gives
        // a comma and the rest a space.
        const int r = random.Below(20);
        result.append(r == 0 ? ".\r\n" : r == 1 ? ", " : " ");
        if (random.Below(12) == 0)
            result.append(QByteArray::number(random.Below(100000)));
    }
    result.truncate(ASize);
    return result;
}

// A 24-bit bitmap of a striped flag with a little noise, as flags.bmp is.
inline QByteArray BitmapLike(int AWidth = 210, int AHeight = 140)
{
    // Rows are padded to a multiple of 4 bytes. At width 210 the 630 colour bytes become 632, so
    // 140 rows take 88480 bytes and the file 88534 with its 54 bytes of headers.
    const int rowSize = (AWidth * 3 + 3) / 4 * 4;
    const int pixels = rowSize * AHeight;
    QByteArray result("BM");
    PutLE(result, uint32_t(54 + pixels), 4);
    PutLE(result, 0, 4);
    PutLE(result, 54, 4);
    PutLE(result, 40, 4);
    PutLE(result, uint32_t(AWidth), 4);
    PutLE(result, uint32_t(AHeight), 4);
    PutLE(result, 1, 2);
    PutLE(result, 24, 2);
    PutLE(result, 0, 4);
    PutLE(result, uint32_t(pixels), 4);
    PutLE(result, 2835, 4);
    PutLE(result, 2835, 4);
    PutLE(result, 0, 4);
    PutLE(result, 0, 4);
    TRandom random(11);
    const uint8_t colours[3][3] = {{0x1E, 0x1C, 0xAE}, {0xFF, 0xFF, 0xFF}, {0x8B, 0x46, 0x21}};
    for (int y = 0; y < AHeight; ++y) {
        // Integer division splits the height into three bands; with 140 rows they are 0 to 46, 47
        // to 93 and 94 to 139.
        const uint8_t *c = colours[y * 3 / AHeight];
        // About one colour byte in 40 has its lowest bit flipped, which breaks up the otherwise
        // perfect repeats.
        for (int x = 0; x < AWidth; ++x)
            for (int k = 0; k < 3; ++k)
                result.append(char(random.Below(40) == 0 ? c[k] ^ 1 : c[k]));
        for (int p = AWidth * 3; p < rowSize; ++p)
            result.append('\0');
    }
    return result;
}

// A placeable metafile of polygon and brush records, as the flag pictures.
inline QByteArray MetafileLike(int ARecords = 400)
{
    QByteArray result;
    PutLE(result, 0x9AC6CDD7u, 4);
    PutLE(result, 0, 2);
    PutLE(result, 0, 2);
    PutLE(result, 0, 2);
    PutLE(result, 2100, 2);
    PutLE(result, 1400, 2);
    PutLE(result, 1440, 2);
    PutLE(result, 0, 4);
    PutLE(result, 0x5A5A, 2);
    PutLE(result, 1, 2);
    PutLE(result, 9, 2);
    PutLE(result, 0x0300, 2);
    PutLE(result, 0, 4);
    PutLE(result, 3, 2);
    PutLE(result, 0, 4);
    PutLE(result, 0, 2);
    TRandom random(13);
    for (int i = 0; i < ARecords; ++i) {
        // Records 0, 3, 6 and so on are brushes, so 400 records hold 134 brushes and 266 polygons.
        if (i % 3 == 0) { // CreateBrushIndirect
            // Record sizes count 16-bit words and include the size field itself: 4 + 2 + 2 + 4 + 2
            // bytes are 7 words.
            PutLE(result, 7, 4);
            PutLE(result, 0x02FC, 2);
            PutLE(result, 0, 2);
            PutLE(result, random.Next() & 0xFFFFFF, 4);
            PutLE(result, 0, 2);
        } else { // Polygon
            const int points = 4 + random.Below(5);
            // Four words of size, function and point count, then two words for a point. Five
            // points give 14 words, or 28 bytes; the draw above allows 4 to 8 points.
            PutLE(result, uint32_t(4 + 2 * points), 4);
            PutLE(result, 0x0324, 2);
            PutLE(result, uint32_t(points), 2);
            for (int p = 0; p < points; ++p) {
                PutLE(result, uint32_t(random.Below(2100)), 2);
                PutLE(result, uint32_t(random.Below(1400)), 2);
            }
        }
    }
    PutLE(result, 3, 4);
    PutLE(result, 0, 2);
    return result;
}

// Returns exactly ASize bytes, one from the top 8 bits of a fresh state, so there is next to
// nothing to compress. Size 0 gives an empty array, which Runs can ask for.
inline QByteArray Noise(int ASize, uint32_t ASeed = 17)
{
    TRandom random(ASeed);
    QByteArray result(ASize, '\0');
    for (char &c : result)
        c = char(random.Next() >> 24);
    return result;
}

// Long runs of one byte between short literal stretches.
inline QByteArray Runs(int ASize)
{
    TRandom random(19);
    QByteArray result;
    while (result.size() < ASize) {
        // A run is 1 to 5000 bytes long with a value from 0 to 3; 0 to 29 bytes of noise follow
        // it.
        result.append(QByteArray(1 + random.Below(5000), char(random.Below(4))));
        result.append(Noise(random.Below(30), random.Next()));
    }
    result.truncate(ASize);
    return result;
}

} // namespace archive_samples

// The round-trip set every kind must carry unchanged.
inline std::vector<TArchiveSample> ArchiveRoundTripSamples()
{
    using namespace archive_samples;
    // The last two sizes sit on the chunk edge: 32768 bytes fill one chunk exactly, and 32769
    // leave a single byte for a second one.
    return {
        {QStringLiteral("text"), Text(50000)},
        {QStringLiteral("bitmap"), BitmapLike()},
        {QStringLiteral("metafile"), MetafileLike()},
        {QStringLiteral("noise"), Noise(40000)},
        {QStringLiteral("runs"), Runs(70000)},
        {QStringLiteral("empty"), QByteArray()},
        {QStringLiteral("onebyte"), QByteArray(1, 'x')},
        {QStringLiteral("chunk"), Text(32768, 3)},
        {QStringLiteral("chunkplusone"), Text(32769, 5)},
    };
}
