/*
 * Looks up a match highlight colour by its code and can darken it channel by channel.
 */
#include "views/draws/data/highlight_colors.h"

#include <iterator>

TColor HighlightColor(int ACode, bool ADarker)
{
    static constexpr TColor Colors[] = {0x38D8FF, 0xAB79FF, 0x4BADFB, 0xE6AC1D, 0xB8E15C, 0xFF6BC5};
    if (ACode < 1 || ACode > static_cast<int>(std::size(Colors)))
        return 0;
    const TColor color = Colors[ACode - 1];
    if (!ADarker)
        return color;
    TColor result = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int channel = (color >> shift) & 0xFF;
        // channel * 65 / 100, halves to the even neighbour.
        const int scaled = channel * 65;
        int value = scaled / 100;
        // Integer arithmetic keeps the halfway test exact: channel 230 gives 14950, so 149 with
        // rest 50; 149 is odd and becomes 150.
        const int rest = scaled % 100;
        if (rest > 50 || (rest == 50 && value % 2 == 1))
            ++value;
        result |= value << shift;
    }
    return result;
}
