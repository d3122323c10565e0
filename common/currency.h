#pragma once
// Money: a fixed-point value with four decimals (amount x 10000 in a signed
// 64-bit integer). Arithmetic is exact; only the conversion from the wire
// float and division round, to the nearest with halves to even.

#include <compare>
#include <cstdint>

class QString;

class Currency {
public:
    static constexpr int64_t Scale = 10000;

    constexpr Currency() = default;
    static constexpr Currency FromRaw(int64_t raw)
    {
        Currency c;
        c.FRaw = raw;
        return c;
    }
    static constexpr Currency FromInt(int64_t units) { return FromRaw(units * Scale); }
    // The wire float (and any double) to the nearest 1/10000, halves to even.
    static Currency FromDouble(double value);
    // "12.34", "-0.5", "7"; a '.' or ',' as the decimal separator. False
    // for anything else or for more than four decimals.
    static bool TryParse(const QString &text, Currency &out);

    constexpr int64_t Raw() const { return FRaw; }
    double ToDouble() const { return static_cast<double>(FRaw) / Scale; }
    // Plain text with the given number of decimals (0..4), '.' separator.
    QString ToString(int decimals = 2) const;
    // Rounded to the given number of decimals, halves to even.
    Currency Rounded(int decimals) const;

    constexpr bool IsZero() const { return FRaw == 0; }

    constexpr Currency operator-() const { return FromRaw(-FRaw); }
    constexpr Currency operator+(Currency o) const { return FromRaw(FRaw + o.FRaw); }
    constexpr Currency operator-(Currency o) const { return FromRaw(FRaw - o.FRaw); }
    constexpr Currency &operator+=(Currency o)
    {
        FRaw += o.FRaw;
        return *this;
    }
    constexpr Currency &operator-=(Currency o)
    {
        FRaw -= o.FRaw;
        return *this;
    }
    constexpr Currency operator*(int64_t n) const { return FromRaw(FRaw * n); }
    // Multiplication by a factor (a discount percentage, a count as double),
    // rounded halves to even.
    Currency MulDouble(double factor) const;
    // Division rounded halves to even; division by zero gives zero.
    Currency Div(int64_t n) const;

    constexpr auto operator<=>(const Currency &) const = default;

private:
    int64_t FRaw = 0;
};

// Integer division rounded to the nearest, halves to even.
int64_t DivRoundHalfEven(int64_t num, int64_t den);
// A double rounded to the nearest integer value, halves to even.
double RoundHalfEven(double value);
