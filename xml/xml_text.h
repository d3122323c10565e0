#pragma once
// Text helpers of the XML library: number formats bound to a locale, the
// number conversions of the typed readers and the text encodings of
// documents on disk. Name comparison, code page 1252, money and dates come
// from common/.

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringView>

#include <cstdint>

class Currency;

// The parts of a date and time as the DATETIME and TIME elements of the
// typed document hold them in their attributes Y, MM, D, H, M, S and MS.
struct TDateParts {
    int Y = 0, MM = 0, D = 0, H = 0, M = 0, S = 0, MS = 0;
};

// Number format of a locale, as far as the XML values need it.
struct TFormatSettings {
    QChar DecimalSeparator = u'.';

    // The settings of a Windows locale identifier (127 is the invariant
    // locale, 1033 English (United States)); unknown identifiers give the
    // invariant settings.
    static TFormatSettings FromLCID(int lcid);
};

// The program-wide settings, taken from the system locale on first use.
const TFormatSettings &ProgramFormatSettings();

// Text encodings of documents loaded and saved with an explicit encoding.
// ANSI is the Western Windows code page 1252, the code page of the host's
// machines; Unicode is UTF-16 little-endian.
enum class TXMLEncoding { ANSI, UTF8, Unicode, BigEndianUnicode };

namespace XmlText {

// One step of the documents' XPath subset: an element name with an
// optional predicate [@key="value"] (one pair of double quotes around the
// value removed).
struct TXPathStep {
    QStringView Name;
    QStringView Key;
    QStringView Value;
};
// The step of xpath before its first "/"; rest gets what follows that
// "/" (empty after the last step).
TXPathStep SplitXPathStep(QStringView xpath, QStringView &rest);

// Removes characters up to U+0020 at both ends.
QStringView Trimmed(QStringView s);
// True when s holds only characters up to U+0020 (or is empty).
bool IsBlank(QStringView s);
// Tab, LF, vertical tab, form feed, CR and blank.
inline bool IsWhiteSpace(QChar c)
{
    const char16_t u = c.unicode();
    return u == u' ' || (u >= 9 && u <= 13);
}

// A text as a 32-bit integer: leading blanks, an optional sign, decimal
// digits or a hexadecimal number after "$", "x" or "0x". False for
// anything else or a number outside the 32-bit range.
bool TryStrToInt(QStringView s, int32_t &out);
int32_t StrToIntDef(QStringView s, int32_t def);

// A text as a double with the given decimal separator: optional blanks
// around, an optional sign, digits with at most one separator, an optional
// exponent. False for anything else.
bool TryStrToFloat(QStringView s, const TFormatSettings &fs, double &out);
// A text as money: the number rounded to four decimals as the decimal it
// stands for, halves to even. False when it does not convert.
bool TryStrToCurrency(QStringView s, const TFormatSettings &fs, Currency &out);

// General floating-point form with up to 15 significant digits: fixed
// notation for moderate magnitudes, else mantissa, "E" and exponent.
QString FloatToStr(double value, const TFormatSettings &fs);

// UTF-8 bytes as text, byte for byte as the whole text they were cut from
// decodes them: a leading byte-order mark is kept (as U+FEFF), not
// dropped as a mark.
QString DecodeUtf8Text(const char *s, qsizetype n);

// Line breaks CR, LF and CR LF all become CR LF, and a CR LF follows the
// last line (the empty text stays empty).
QString NormaliseLineBreaks(const QString &text);

// The parts read through attributeAsInteger (a name to the integer value
// of the first attribute of that name, 0 when missing): each value counts
// as a 16-bit unsigned number.
template <typename Fn>
TDateParts ReadDateParts(Fn &&attributeAsInteger)
{
    auto word = [&attributeAsInteger](QStringView name) { return int(uint16_t(attributeAsInteger(name))); };
    TDateParts p;
    p.Y = word(u"Y");
    p.MM = word(u"MM");
    p.D = word(u"D");
    p.H = word(u"H");
    p.M = word(u"M");
    p.S = word(u"S");
    p.MS = word(u"MS");
    return p;
}
// The date and time of the parts; 0 when they are no valid date and time.
double FullDateTime(const TDateParts &p);
// The time of day of the parts alone; 0 when it is no valid time.
double TimeOnly(const TDateParts &p);
// No year, month and day.
bool ZeroDate(const TDateParts &p);

} // namespace XmlText
