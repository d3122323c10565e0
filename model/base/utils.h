#pragma once
// Small shared routines: a bounded random number, ITF match-ID prefixes,
// GUID texts, a tolerant comparison of doubles and the paths of the special
// folders.

class QString;

// A uniformly drawn integer from a to b, both ends included (the ends may
// be given in either order).
int RandomBetween(int a, int b);

// The prefix of an ITF match ID ("M", "Q", "PP5-8" ...) for codes 1..107;
// empty for 0, 106 and every other code.
QString ITFMatchIDPrefix(int code);

// A new GUID as 36 upper-case hexadecimal digits in the groups 8-4-4-4-12,
// without braces.
QString NewGUIDText();
// A new GUID in the registry form the station's own records carry: 38
// characters, "{" then 8-4-4-4-12 upper-case hexadecimal digits, then "}".
QString NewGUIDString();

// Compares two doubles (-1, 0, 1); values within the floating-point
// resolution (1e-12 relative, at least 1e-12 absolute) count as equal.
int CompareValue(double a, double b);

// -1, 0 or 1 as a is below, equal to or above b, without the overflow of
// a difference.
template <typename T>
constexpr int CompareOrder(T a, T b)
{
    return (a > b) - (a < b);
}

// A figure taken in 64 bits (a sum or difference of a document's scores,
// which may lie anywhere in the int range) given back held to
// -INT_MAX..INT_MAX, so that its negation, the figure seen from the other
// side, is an int too.
constexpr int HeldToInt(long long v)
{
    constexpr long long limit = 2147483647LL;
    return static_cast<int>(v < -limit ? -limit : v > limit ? limit : v);
}

// False before true (-1, 0, 1).
constexpr int CompareBooleans(bool a, bool b)
{
    return static_cast<int>(a) - static_cast<int>(b);
}

// Special folders by their Windows folder numbers. The common
// application-data folder is the platform's shared data location.
constexpr int CSIDL_COMMON_APPDATA = 0x0023;

// The path of a special folder (without a trailing separator); empty for
// an unknown folder number or when the platform has no such folder.
QString GetSpecialFolderPath(int folder);
