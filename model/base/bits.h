#pragma once
// Bit tests on 32-bit integers (flag sets stored in the model's records).
// The bit number wraps at 32, so bit 33 is bit 1.

#include <cstdint>

constexpr bool IsBitSet(int value, uint8_t bit)
{
    return (static_cast<uint32_t>(value) >> (bit % 32u)) & 1u;
}

constexpr int SetBit(int value, uint8_t bit)
{
    return static_cast<int>(static_cast<uint32_t>(value) | (1u << (bit % 32u)));
}
