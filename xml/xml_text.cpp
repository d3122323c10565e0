/*
 * Turns XML text into integers, doubles, money and date values, and prints doubles back as text.
 * Conversions that depend on a locale take a TFormatSettings, which is built from the table of
 * locale identifiers or once from the system locale and carries only the decimal separator. The
 * Try functions parse in full before they write their output argument, so a failed call leaves the
 * caller's variable as it was. Trimming and path splitting return views into the caller's text,
 * which must outlive them.
 */
#include "xml/xml_text.h"

#include "common/currency.h"
#include "common/datetime.h"

#include <QLocale>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

struct LcidEntry {
    int Lcid;
    QLocale::Language Language;
    QLocale::Territory Territory;
};

// Searched from the front by FromLCID, so the order carries no meaning as long as each identifier
// occurs once. Two identifiers may share a locale, as 1034 and 3082 do.
constexpr LcidEntry LcidTable[] = {
    {1029, QLocale::Czech, QLocale::Czechia},         {1030, QLocale::Danish, QLocale::Denmark},
    {1031, QLocale::German, QLocale::Germany},        {1033, QLocale::English, QLocale::UnitedStates},
    {1034, QLocale::Spanish, QLocale::Spain},         {1035, QLocale::Finnish, QLocale::Finland},
    {1036, QLocale::French, QLocale::France},         {1038, QLocale::Hungarian, QLocale::Hungary},
    {1040, QLocale::Italian, QLocale::Italy},         {1041, QLocale::Japanese, QLocale::Japan},
    {1043, QLocale::Dutch, QLocale::Netherlands},     {1044, QLocale::NorwegianBokmal, QLocale::Norway},
    {1045, QLocale::Polish, QLocale::Poland},         {1046, QLocale::Portuguese, QLocale::Brazil},
    {1049, QLocale::Russian, QLocale::Russia},        {1053, QLocale::Swedish, QLocale::Sweden},
    {1055, QLocale::Turkish, QLocale::Turkey},        {2052, QLocale::Chinese, QLocale::China},
    {2057, QLocale::English, QLocale::UnitedKingdom}, {2067, QLocale::Dutch, QLocale::Belgium},
    {2070, QLocale::Portuguese, QLocale::Portugal},   {3079, QLocale::German, QLocale::Austria},
    {3081, QLocale::English, QLocale::Australia},     {3082, QLocale::Spanish, QLocale::Spain},
};

TFormatSettings FromLocale(const QLocale &locale)
{
    TFormatSettings fs;
    const QString point = locale.decimalPoint();
    // The setting holds a single QChar, so a separator of any other length leaves the default "."
    // in place.
    if (point.size() == 1)
        fs.DecimalSeparator = point.at(0);
    return fs;
}

// The position of the first CR or LF at or after from, or n.
qsizetype NextLineBreak(const char16_t *s, qsizetype from, qsizetype n)
{
    qsizetype i = from;
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi16(0x0D);
    const __m128i lf = _mm_set1_epi16(0x0A);
    // Eight UTF-16 units are read at a time, and only while all eight lie inside the text; the
    // plain loop below handles the rest, up to seven units here or the whole text without SSE2.
    for (; i + 8 <= n; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i));
        const int mask = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(v, cr), _mm_cmpeq_epi16(v, lf)));
        // The mask has two bits for each 16-bit unit, so the lowest set bit is halved to get the
        // unit's index: a match in unit 3 sets bits 6 and 7, and 6 / 2 = 3.
        if (mask != 0)
            return i + qsizetype(__builtin_ctz(unsigned(mask)) / 2);
    }
#endif
    for (; i < n; ++i)
        if (s[i] == u'\r' || s[i] == u'\n')
            return i;
    return n;
}

} // namespace

TFormatSettings TFormatSettings::FromLCID(int lcid)
{
    for (const LcidEntry &e : LcidTable)
        if (e.Lcid == lcid)
            return FromLocale(QLocale(e.Language, e.Territory));
    return TFormatSettings();
}

const TFormatSettings &ProgramFormatSettings()
{
    // Initialised once, on the first call, and safely so when threads race for it; a later change
    // of the system locale is not picked up.
    static const TFormatSettings settings = FromLocale(QLocale::system());
    return settings;
}

namespace XmlText {

QStringView Trimmed(QStringView s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && s[b].unicode() <= 0x20)
        ++b;
    while (e > b && s[e - 1].unicode() <= 0x20)
        --e;
    return s.sliced(b, e - b);
}

bool IsBlank(QStringView s)
{
    for (QChar c : s)
        if (c.unicode() > 0x20)
            return false;
    return true;
}

bool TryStrToInt(QStringView s, int32_t &out)
{
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n && s[i] == u' ')
        ++i;
    bool negative = false;
    if (i < n && (s[i] == u'+' || s[i] == u'-')) {
        negative = s[i] == u'-';
        ++i;
    }
    bool hex = false;
    if (i < n && s[i] == u'$') {
        hex = true;
        ++i;
    } else if (i < n && (s[i] == u'x' || s[i] == u'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < n && s[i] == u'0' && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
        hex = true;
        i += 2;
    }
    // A sign or a hexadecimal prefix with no digit after it is no number, nor is an empty or blank
    // text.
    if (i >= n)
        return false;
    uint64_t value = 0;
    for (; i < n; ++i) {
        const char16_t c = s[i].unicode();
        int digit;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (hex && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (hex && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        else
            return false;
        value = value * (hex ? 16 : 10) + uint64_t(digit);
        // Checked after each digit, so that value is below 2^32 before the next multiplication and
        // cannot overflow 64 bits however long the text is.
        if (value > 0xFFFFFFFFull)
            return false;
    }
    int64_t result;
    if (hex) {
        // A hexadecimal number is the 32-bit pattern.
        result = int64_t(int32_t(uint32_t(value)));
        // The sign applies after the pattern is read as signed: "$FFFFFFFF" is -1 and "-$FFFFFFFF"
        // is 1. "-$80000000" would be 2147483648, which the range check refuses.
        if (negative)
            result = -result;
        if (result < INT32_MIN || result > INT32_MAX)
            return false;
    } else {
        result = negative ? -int64_t(value) : int64_t(value);
        if (result < INT32_MIN || result > INT32_MAX)
            return false;
    }
    out = int32_t(result);
    return true;
}

int32_t StrToIntDef(QStringView s, int32_t def)
{
    int32_t v;
    return TryStrToInt(s, v) ? v : def;
}

bool TryStrToFloat(QStringView s, const TFormatSettings &fs, double &out)
{
    s = Trimmed(s);
    // The number is rewritten into the form std::from_chars reads whatever the locale: "." as
    // separator and no leading plus sign, which from_chars would reject.
    std::string buf;
    buf.reserve(size_t(s.size()));
    qsizetype i = 0;
    const qsizetype n = s.size();
    if (i < n && (s[i] == u'+' || s[i] == u'-')) {
        if (s[i] == u'-')
            buf += '-';
        ++i;
    }
    // Counts the digits on both sides of the separator, so ".5" and "5." pass while a lone
    // separator fails.
    int digits = 0;
    while (i < n && s[i] >= u'0' && s[i] <= u'9') {
        buf += char(s[i].unicode());
        ++i;
        ++digits;
    }
    if (i < n && s[i] == fs.DecimalSeparator) {
        buf += '.';
        ++i;
        while (i < n && s[i] >= u'0' && s[i] <= u'9') {
            buf += char(s[i].unicode());
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return false;
    if (i < n && (s[i] == u'e' || s[i] == u'E')) {
        buf += 'e';
        ++i;
        if (i < n && (s[i] == u'+' || s[i] == u'-')) {
            buf += char(s[i].unicode());
            ++i;
        }
        int expDigits = 0;
        while (i < n && s[i] >= u'0' && s[i] <= u'9') {
            buf += char(s[i].unicode());
            ++i;
            ++expDigits;
        }
        if (expDigits == 0)
            return false;
    }
    // Whatever the steps above did not consume makes the text invalid, for example a second
    // separator, a thousands separator, or the "." of "1.5" when the separator is a comma.
    if (i != n)
        return false;
    double value = 0;
    const char *first = buf.data();
    const char *last = first + buf.size();
    auto [ptr, ec] = std::from_chars(first, last, value);
    // A well-formed number can still be too large for a double, such as "1e999"; it is refused,
    // not turned into infinity.
    if (ec != std::errc() || ptr != last || !std::isfinite(value))
        return false;
    out = value;
    return true;
}

bool TryStrToCurrency(QStringView s, const TFormatSettings &fs, Currency &out)
{
    double v;
    if (!TryStrToFloat(s, fs, v))
        return false;
    out = Currency::FromDouble(v);
    return true;
}

QString FloatToStr(double value, const TFormatSettings &fs)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    // Negative zero compares equal to 0 as well, so it is written without a sign.
    if (value == 0)
        return QStringLiteral("0");
    char buf[40];
    // One digit before the point and 14 after it give the 15 significant digits, already rounded.
    // The sign is added separately further down.
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(value));
    // buf: d.dddddddddddddde[+-]xx
    std::string digits;
    const char *p = buf;
    // Only digits are collected, so the decimal point that snprintf takes from the C locale does
    // not matter.
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            digits += *p;
    const int exp10 = (*p == 'e') ? std::atoi(p + 1) : 0;
    // Trailing zeros go, but one digit always stays: 1200 leaves "12" with exp10 = 3, and the
    // zeros that belong to the integer part are put back below.
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    // Digits before the decimal point when written as 0.ddd x 10^point.
    const int point = exp10 + 1;
    QString out;
    if (value < 0)
        out += u'-';
    // Fixed notation covers point from -3 to 15: 0.0001 (point -3) stays "0.0001" and 0.00001
    // becomes "1E-5"; 1e14 (point 15) is written out and 1e15 becomes "1E15".
    if (point > 15 || point < -3) {
        out += QLatin1Char(digits[0]);
        if (digits.size() > 1) {
            out += fs.DecimalSeparator;
            out += QLatin1StringView(digits.data() + 1, qsizetype(digits.size() - 1));
        }
        out += u'E';
        if (exp10 < 0)
            out += u'-';
        out += QString::number(std::abs(exp10));
        return out;
    }
    if (point <= 0) {
        // For 0.00012 the digits are "12" and point is -3, so three zeros follow the separator.
        out += u'0';
        out += fs.DecimalSeparator;
        out += QString(-point, u'0');
        out += QLatin1StringView(digits.data(), qsizetype(digits.size()));
    } else if (int(digits.size()) <= point) {
        out += QLatin1StringView(digits.data(), qsizetype(digits.size()));
        out += QString(point - int(digits.size()), u'0');
    } else {
        // The separator falls inside the digits: 12.5 has digits "125" and point 2, giving "12",
        // the separator and "5".
        out += QLatin1StringView(digits.data(), point);
        out += fs.DecimalSeparator;
        out += QLatin1StringView(digits.data() + point, qsizetype(digits.size()) - point);
    }
    return out;
}

QString DecodeUtf8Text(const char *s, qsizetype n)
{
    QString out;
    // QString::fromUtf8 drops a leading byte-order mark, so each one is added by hand. This has to
    // loop, because after the first mark is taken off a second one would be leading and be lost.
    while (n >= 3 && s[0] == '\xEF' && s[1] == '\xBB' && s[2] == '\xBF') {
        out += QChar(0xFEFF);
        s += 3;
        n -= 3;
    }
    if (out.isEmpty())
        return QString::fromUtf8(s, n);
    out += QString::fromUtf8(s, n);
    return out;
}

QString NormaliseLineBreaks(const QString &text)
{
    const qsizetype n = text.size();
    if (n == 0)
        return text;
    const char16_t *s = reinterpret_cast<const char16_t *>(text.constData());
    // Most texts already use CR LF throughout: keep them without a copy.
    bool clean = true;
    for (qsizetype i = NextLineBreak(s, 0, n); i < n && clean; i = NextLineBreak(s, i + 1, n)) {
        if (s[i] == u'\r') {
            // Steps onto the LF of a pair, so that the next search starts behind it and does not
            // take it for a lone LF.
            if (i + 1 < n && s[i + 1] == u'\n')
                ++i;
            else
                clean = false;
        } else {
            clean = false;
        }
    }
    const bool endsWithBreak = s[n - 1] == u'\n' || s[n - 1] == u'\r';
    if (clean)
        return endsWithBreak ? text : text + QStringLiteral("\r\n");
    QString out;
    out.reserve(n + n / 16 + 2);
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (s[i] != u'\r' && s[i] != u'\n')
            continue;
        out.append(QStringView(s + runStart, i - runStart));
        out.append(u"\r\n");
        // CR LF counts as one break, whereas LF CR or two LFs are two and keep their empty line.
        if (s[i] == u'\r' && i + 1 < n && s[i + 1] == u'\n')
            ++i;
        runStart = i + 1;
    }
    // Only a last line without a break is still pending here; after a final break runStart equals
    // n and no second CR LF is added.
    if (runStart < n) {
        out.append(QStringView(s + runStart, n - runStart));
        out.append(u"\r\n");
    }
    return out;
}

namespace {

// The day number of a date of the years 1 to 9999 (Gregorian, as QDate
// counts them there), without the calendar's calls: days since 1899-12-30.
int64_t DayNumber(int y, int m, int d)
{
    // The year is counted from March, so January and February belong to the year before and a leap
    // day comes last, where it shifts no other month.
    y -= m <= 2;
    const int era = y / 400; // (y >= 0 here)
    const int yoe = y - era * 400;
    // The term with 153 gives the days before the month, counted from March: for April (153 * 1 +
    // 2) / 5 = 31.
    const int doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return int64_t(era) * 146097 + doe - 693899; // (doe counts from 0000-03-01)
}

bool ValidDate(int y, int m, int d)
{
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is checked before it indexes the table of days.
    if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1)
        return false;
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return d <= days[m - 1] + (m == 2 && leap ? 1 : 0);
}

} // namespace

double FullDateTime(const TDateParts &p)
{
    // (What TryEncodeDateTime gives, its date worked out here.)
    if (ValidDate(p.Y, p.MM, p.D)) {
        double time = 0;
        if (!TryEncodeTime(p.H, p.M, p.S, p.MS, time))
            return 0;
        const double date = double(DayNumber(p.Y, p.MM, p.D));
        // Before day 0 the time is subtracted, since the fraction is a time of day regardless of
        // the sign: 06:00 on 1899-12-29 is -1.25, not -0.75.
        return date >= 0 ? date + time : date - time;
    }
    double v = 0;
    return TryEncodeDateTime(p.Y, p.MM, p.D, p.H, p.M, p.S, p.MS, v) ? v : 0;
}

double TimeOnly(const TDateParts &p)
{
    double v = 0;
    return TryEncodeTime(p.H, p.M, p.S, p.MS, v) ? v : 0;
}

bool ZeroDate(const TDateParts &p)
{
    return p.Y == 0 && p.MM == 0 && p.D == 0;
}

} // namespace XmlText

XmlText::TXPathStep XmlText::SplitXPathStep(QStringView xpath, QStringView &rest)
{
    const qsizetype slash = xpath.indexOf(u'/');
    const QStringView segment = slash < 0 ? xpath : xpath.first(slash);
    rest = slash < 0 ? QStringView() : xpath.sliced(slash + 1);
    TXPathStep step{segment, {}, {}};
    const qsizetype open = segment.indexOf(u'[');
    const qsizetype close = segment.indexOf(u']');
    // For item[@id="5"]/name this gives Name item, Key id, Value 5 and rest name. Without both
    // brackets the whole segment stays the name; with brackets but no "@" and "=" inside, the name
    // is still cut at "[" while Key and Value stay empty.
    if (open >= 0 && close >= 0) {
        const QStringView predicate = close > open ? segment.sliced(open + 1, close - open - 1) : QStringView();
        step.Name = segment.first(open);
        const qsizetype at = predicate.indexOf(u'@');
        const qsizetype eq = predicate.indexOf(u'=');
        if (at >= 0 && eq >= 0) {
            step.Key = eq > at ? predicate.sliced(at + 1, eq - at - 1) : QStringView();
            QStringView value = predicate.sliced(eq + 1);
            // The length check keeps a single quote character from counting as both the opening
            // and the closing one.
            if (value.size() >= 2 && value.front() == u'"' && value.back() == u'"')
                value = value.sliced(1, value.size() - 2);
            step.Value = value;
        }
    }
    return step;
}
