/*
 * Sets, merges and tests single bits in a day's 12 bytes, with one shared range check.
 */
#include "model/base/availability_bits.h"

namespace {
bool InRange(int n)
{
    return n >= 0 && n < AvailabilityBitCount;
}
} // namespace

void ClearAvailabilityBits(TAvailabilityBits &bits)
{
    bits.fill(0);
}

void SetAvailabilityBit(TAvailabilityBits &bits, int n)
{
    // Bit 37 (09:15) goes to byte 37 / 8 = 4 at position 37 % 8 = 5, mask 32.
    if (InRange(n))
        bits[static_cast<std::size_t>(n / 8)] |= static_cast<uint8_t>(1u << (n % 8));
}

void OrAvailabilityBits(TAvailabilityBits &target, const TAvailabilityBits &source)
{
    for (std::size_t i = 0; i < target.size(); ++i)
        target[i] |= source[i];
}

bool TestAvailabilityBit(const TAvailabilityBits &bits, int n)
{
    return InRange(n) && (bits[static_cast<std::size_t>(n / 8)] >> (n % 8)) & 1u;
}
