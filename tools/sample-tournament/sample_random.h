#pragma once
// The sample builders' own random numbers: splitmix64, so that one seed
// gives the same tournament (and the same document, byte for byte) on
// every machine and with every standard library.

#include <QtGlobal>

class TSampleRandom {
public:
    explicit TSampleRandom(quint64 seed) : FState(seed) {}

    quint64 Next()
    {
        quint64 z = (FState += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 .. n - 1; 0 for n below 1.
    int Below(int n) { return n < 1 ? 0 : static_cast<int>(Next() % static_cast<quint64>(n)); }
    // lo .. hi, both included.
    int Between(int lo, int hi) { return hi <= lo ? lo : lo + Below(hi - lo + 1); }
    bool Chance(int percent) { return Below(100) < percent; }
    template <typename T, int N>
    const T &Pick(const T (&table)[N])
    {
        return table[Below(N)];
    }

private:
    quint64 FState;
};
