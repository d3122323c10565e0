#pragma once
// The rounding of the views: sizes scaled by a percentage (zoom, progress
// shading), points converted between screen and table units, and colour
// channels blended or lightened. Every half goes to the even neighbour,
// so that 2.5 gives 2 and 3.5 gives 4, the same on screen, in print and in
// the exports. Plain arithmetic; no Qt.

#include <algorithm>
#include <cstdint>

namespace ViewRounding {

// num / den rounded to the nearest integer, halves to even; den > 0.
constexpr int64_t DivRound(int64_t num, int64_t den)
{
    int64_t q = num / den;
    int64_t r = num % den;
    if (r < 0) { // floor division, so that the remainder is in [0, den)
        q -= 1;
        r += den;
    }
    const int64_t twice = 2 * r;
    if (twice > den || (twice == den && (q & 1) != 0))
        ++q;
    return q;
}

// value x percent / 100, rounded (a width or height at a zoom).
constexpr int ScalePercent(int value, int percent)
{
    return static_cast<int>(DivRound(static_cast<int64_t>(value) * percent, 100));
}

// value x 100 / percent, rounded (a screen point in table units); the
// value itself for a percent of 0 or less.
constexpr int UnscalePercent(int value, int percent)
{
    return percent > 0 ? static_cast<int>(DivRound(static_cast<int64_t>(value) * 100, percent)) : value;
}

// A colour channel (0 to 255) covered by another one at an opacity of
// alpha / 255: under + (over - under) x alpha / 255, rounded.
constexpr int BlendChannel(int under, int over, int alpha)
{
    alpha = std::clamp(alpha, 0, 255);
    return static_cast<int>(under + DivRound(static_cast<int64_t>(over - under) * alpha, 255));
}

} // namespace ViewRounding
