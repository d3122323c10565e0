/*
 * Builds byte samples for coder tests, ranging from repeated words and records through flat
 * picture-like runs to noise. Each sample is exactly n bytes long, and fixed seeds make the same
 * arguments give the same bytes in each run. TProgressCall records progress reports in a form that
 * can be compared.
 */
#pragma once
// Sample data of the kinds the picture archive holds (text, bitmap-like,
// metafile-like, incompressible) and what their progress reports, for the
// block coder tests.

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace codec_samples {

using Bytes = std::vector<uint8_t>;

inline Bytes FromText(const std::string &s)
{
    return Bytes(s.begin(), s.end());
}

inline Bytes TextSample(size_t n)
{
    static const char *words[] = {"match ", "court ",  "player ", "Fixtra ", "draw ", "round ",
                                  "\r\n",   "winner ", "1001 ",   "NED ",    "judo ", "mat "};
    std::mt19937 rng(7);
    Bytes out;
    while (out.size() < n) {
        const std::string w = words[rng() % 12];
        out.insert(out.end(), w.begin(), w.end());
    }
    // The loop adds whole words and may overshoot, so the last word can be cut here.
    out.resize(n);
    return out;
}

inline Bytes BmpLikeSample(size_t n)
{
    Bytes out = FromText("BM");
    // A length below 54 skips the loop and is cut to n at the end.
    out.resize(54, 0);
    for (size_t i = 0; out.size() < n; ++i) {
        const size_t x = i % 320, y = i / 320;
        // Steps of 51 give five levels from 0 to 204. At x = 20, y = 13 the sum is 2 + 2 = 4,
        // giving 204.
        out.push_back(uint8_t(((x / 9 + y / 6) % 5) * 51));
    }
    out.resize(n);
    return out;
}

inline Bytes WmfLikeSample(size_t n)
{
    std::mt19937 rng(11);
    Bytes out = {0xD7, 0xCD, 0xC6, 0x9A};
    while (out.size() < n) {
        const uint8_t rec[] = {5, 0, 0, 0, 0x13, 0x02, uint8_t(rng() % 40), 0, uint8_t(rng() % 40), 0};
        out.insert(out.end(), std::begin(rec), std::end(rec));
    }
    out.resize(n);
    return out;
}

inline Bytes RandomSample(size_t n, unsigned seed = 3)
{
    std::mt19937 rng(seed);
    Bytes out(n);
    for (auto &b : out)
        b = uint8_t(rng());
    return out;
}

// One call of a coder's progress report.
struct TProgressCall {
    int Offset, Total, Action;
    bool operator==(const TProgressCall &) const = default;
};

inline QByteArray ToQByteArray(const Bytes &b)
{
    return QByteArray(reinterpret_cast<const char *>(b.data()), qsizetype(b.size()));
}

} // namespace codec_samples
