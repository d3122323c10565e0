#pragma once
// Text helpers of the XML library: number formats bound to a locale, the
// number conversions of the typed readers, ASCII-only name comparison,
// the text encodings of documents on disk and the date arithmetic of the
// date items. The library sits below the model, so it carries these small
// pieces itself instead of linking the model.

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringView>

#include <cstdint>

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

// True for the letters A-Z/a-z folded to one case, everything else by code.
bool SameText(QStringView a, QStringView b);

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
// A text as money: the double rounded to four decimals, halves to even,
// as the raw amount x 10000. False when it does not convert or overflows.
bool TryStrToCurrencyRaw(QStringView s, const TFormatSettings &fs, int64_t &raw);

// General floating-point form with up to 15 significant digits: fixed
// notation for moderate magnitudes, else mantissa, "E" and exponent.
QString FloatToStr(double value, const TFormatSettings &fs);

// Windows code page 1252.
QString DecodeAnsi(const QByteArray &bytes);
QByteArray EncodeAnsi(QStringView text);

// UTF-8 bytes as text, byte for byte as the whole text they were cut from
// decodes them: a leading byte-order mark is kept (as U+FEFF), not
// dropped as a mark.
QString DecodeUtf8Text(const char *s, qsizetype n);

// Line breaks CR, LF and CR LF all become CR LF, and a CR LF follows the
// last line (the empty text stays empty).
QString NormaliseLineBreaks(const QString &text);

// Date arithmetic on days since 1899-12-30 (time of day as the fraction;
// before the epoch the fraction counts forwards from the date).
bool TryEncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec, double &out);
bool TryEncodeTime(int hour, int minute, int second, int msec, double &out);
void DecodeDateTime(double value, int &year, int &month, int &day, int &hour, int &minute, int &second,
                    int &msec);
double TodayDate();

} // namespace XmlText
