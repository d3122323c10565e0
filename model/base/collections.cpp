/*
 * Draws one random seed and returns it to every caller.
 */
#include "model/base/collections.h"

#include <random>

uint32_t IDIndexSeed()
{
    static const uint32_t seed = [] {
        std::random_device device;
        return static_cast<uint32_t>(device());
    }();
    return seed;
}
