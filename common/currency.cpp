/*
 * Does money arithmetic on a whole count of ten-thousandths, ties going to the even neighbour.
 * Doubles and texts become that count digit by digit and FromRaw wraps it. Rounded and Div share
 * DivRoundHalfEven, and ToString rounds through Rounded before it splits the count into whole and
 * fraction; MulDouble alone rounds in floating point.
 */
#include "common/currency.h"

#include <QString>
#include <charconv>
#include <cmath>
#include <string_view>

double RoundHalfEven(double value)
{
    return std::nearbyint(value); // default rounding mode: to nearest, ties to even
}

// A zero divisor gives 0. 25 / 10 is a tie with the even quotient 2 and stays 2; 35 / 10 goes to 4
// and -35 / 10 to -4.
int64_t DivRoundHalfEven(int64_t num, int64_t den)
{
    if (den == 0)
        return 0;
    if (den < 0) {
        num = -num;
        den = -den;
    }
    int64_t q = num / den;
    int64_t r = num % den;
    if (r == 0)
        return q;
    int64_t twice = (r < 0 ? -r : r) * 2;
    // Taken from num because the quotient may be 0 and carry no sign: -7 / 10 has q = 0 and must
    // become -1.
    int sign = num < 0 ? -1 : 1;
    if (twice > den || (twice == den && (q % 2 != 0)))
        q += sign;
    return q;
}

Currency Currency::FromDouble(double value)
{
    // The bound keeps the count below 9.0e18, inside the range of int64_t; beyond it, and for NaN
    // or infinity, the result is a default Currency.
    if (!std::isfinite(value) || std::fabs(value) >= 9.0e14)
        return Currency();
    // Round the shortest decimal text of the double, so that the wire value
    // 0.00015 (stored as 0.000149999...) rounds as the decimal it stands for.
    char buf[400];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    if (res.ec != std::errc())
        return Currency();
    std::string_view text(buf, static_cast<size_t>(res.ptr - buf));
    bool negative = !text.empty() && text.front() == '-';
    if (negative)
        text.remove_prefix(1);
    int64_t raw = 0;
    size_t i = 0;
    for (; i < text.size() && text[i] != '.'; ++i)
        raw = raw * 10 + (text[i] - '0');
    int digits = 0;
    if (i < text.size())
        ++i; // the '.'
    for (; i < text.size() && digits < 4; ++i, ++digits)
        raw = raw * 10 + (text[i] - '0');
    // Fills up to four decimals: 1.5 has raw 15 here and becomes 15000.
    for (; digits < 4; ++digits)
        raw *= 10;
    if (i < text.size()) {
        // Decide on the remaining digits: above, below or exactly a half.
        char first = text[i];
        bool restNonZero = false;
        for (size_t j = i + 1; j < text.size(); ++j)
            restNonZero = restNonZero || text[j] != '0';
        // 0.00015 has raw 1 and a lone 5 left, a tie on an odd count, so it becomes 2; 0.00025
        // stays at 2.
        if (first > '5' || (first == '5' && (restNonZero || (raw % 2 != 0))))
            ++raw;
    }
    return FromRaw(negative ? -raw : raw);
}

// Takes either point or comma as the decimal sign, but only one of them, so "1.234,5" is refused.
// On failure out keeps its value.
bool Currency::TryParse(const QString &input, Currency &out)
{
    QString text = input.trimmed();
    if (text.isEmpty())
        return false;
    bool negative = false;
    int i = 0;
    if (text[0] == u'-' || text[0] == u'+') {
        negative = text[0] == u'-';
        i = 1;
    }
    int64_t whole = 0;
    int64_t frac = 0;
    int fracDigits = 0;
    bool seenSep = false;
    bool anyDigit = false;
    for (; i < text.size(); ++i) {
        QChar c = text[i];
        if (c == u'.' || c == u',') {
            if (seenSep)
                return false;
            seenSep = true;
            continue;
        }
        if (c < u'0' || c > u'9')
            return false;
        anyDigit = true;
        int d = c.unicode() - u'0';
        if (seenSep) {
            if (fracDigits == 4) {
                // Extra decimals: accept only trailing zeros.
                if (d != 0)
                    return false;
                continue;
            }
            frac = frac * 10 + d;
            ++fracDigits;
        } else {
            if (whole > (INT64_MAX / Scale) / 10)
                return false;
            whole = whole * 10 + d;
        }
    }
    if (!anyDigit)
        return false;
    // "1.5" has frac 5 here, which becomes 5000, so that raw is 15000.
    while (fracDigits < 4) {
        frac *= 10;
        ++fracDigits;
    }
    int64_t raw = whole * Scale + frac;
    out = FromRaw(negative ? -raw : raw);
    return true;
}

QString Currency::ToString(int decimals) const
{
    if (decimals < 0)
        decimals = 0;
    if (decimals > 4)
        decimals = 4;
    Currency r = Rounded(decimals);
    int64_t raw = r.FRaw;
    bool negative = raw < 0;
    // Adding 1 before the negation keeps the smallest int64_t from overflowing.
    uint64_t abs = negative ? static_cast<uint64_t>(-(raw + 1)) + 1 : static_cast<uint64_t>(raw);
    uint64_t whole = abs / Scale;
    uint64_t frac = abs % Scale;
    QString result = QString::number(whole);
    if (decimals > 0) {
        static const uint64_t div[] = {10000, 1000, 100, 10, 1};
        result += u'.';
        // Padding keeps leading zeros: 1.05 at two decimals has frac 500, 500 / 100 = 5, printed
        // as "05".
        result += QString::number(frac / div[decimals]).rightJustified(decimals, u'0');
    }
    if (negative && abs != 0)
        result.prepend(u'-');
    return result;
}

Currency Currency::Rounded(int decimals) const
{
    if (decimals >= 4)
        return *this;
    if (decimals < 0)
        decimals = 0;
    static const int64_t step[] = {10000, 1000, 100, 10};
    int64_t s = step[decimals];
    // 1.2350 at two decimals: 12350 / 100 is a tie on the odd 123, so 124 * 100 = 12400.
    return FromRaw(DivRoundHalfEven(FRaw, s) * s);
}

Currency Currency::MulDouble(double factor) const
{
    long double v = static_cast<long double>(FRaw) * factor;
    return FromRaw(static_cast<int64_t>(std::nearbyintl(v)));
}

Currency Currency::Div(int64_t n) const
{
    return FromRaw(DivRoundHalfEven(FRaw, n));
}
