#pragma once
// Availability of a day: 96 bits, one per quarter hour (bit 0 is
// 00:00-00:15, bit 95 is 23:45-24:00), stored in 12 bytes with bit N in
// byte N div 8 at bit N mod 8, least significant bit first. A set bit means
// "not available".

#include <array>
#include <cstddef>
#include <cstdint>

using TAvailabilityBits = std::array<uint8_t, 12>;

constexpr int AvailabilityBitCount = 96;

void ClearAvailabilityBits(TAvailabilityBits &bits);
// Bit numbers outside 0..95 are ignored.
void SetAvailabilityBit(TAvailabilityBits &bits, int n);
void OrAvailabilityBits(TAvailabilityBits &target, const TAvailabilityBits &source);
// False for bit numbers outside 0..95.
bool TestAvailabilityBit(const TAvailabilityBits &bits, int n);
