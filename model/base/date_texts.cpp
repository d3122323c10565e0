/*
 * Turns date-time values and money amounts into text by the default QLocale, and reads typed
 * amounts back. The date formatters test for a zero value before they convert it, and the date
 * style's default case falls through to the weekday form. Both currency formatters first ask
 * LocaleCurrencyDecimals how many digits to round to. Each call builds its locale anew, so a
 * changed default locale shows at the next call.
 */
#include "model/base/date_texts.h"

#include "common/currency.h"

#include <QDate>
#include <QLocale>
#include <QString>
#include <QTime>

#include <cmath>

namespace {
QString TwoDigits(int n)
{
    return QString::number(n).rightJustified(2, u'0');
}

// "ddd" and "dddd"
QString WeekdayName(const QDate &date, QLocale::FormatType format)
{
    return QLocale().dayName(date.dayOfWeek(), format);
}

// "ddddd"
QString ShortDate(const QDate &date)
{
    return QLocale().toString(date, QLocale::ShortFormat);
}

// Tests the whole value, not its day part: a value that carries just a time of day is not zero and
// is formatted as a date.
bool IsNoDate(TDateTime dt)
{
    return dt == 0;
}

// Midnight and a missing time cannot be told apart here, so text that must show 00:00 has to come
// from FormatHourMinute.
bool HasNoTime(TDateTime dt)
{
    return ToQTime(dt) == QTime(0, 0);
}
} // namespace

// The blank stays when a half is empty: a date at midnight gives the date followed by a blank.
QString FormatDisplayDateTime(TDateTime dt, uint8_t dateStyle, uint8_t timeStyle)
{
    return FormatDisplayDate(dt, dateStyle) + u' ' + FormatDisplayTime(dt, timeStyle);
}

QString FormatDayDate(TDateTime dt)
{
    if (IsNoDate(dt))
        return QString();
    QDate date = ToQDate(dt);
    return WeekdayName(date, QLocale::ShortFormat) + u' ' + ShortDate(date);
}

QString FormatLongDayDate(TDateTime dt)
{
    if (IsNoDate(dt))
        return QString();
    QDate date = ToQDate(dt);
    return WeekdayName(date, QLocale::LongFormat) + u' ' + ShortDate(date);
}

QString FormatDisplayDate(TDateTime dt, uint8_t dateStyle)
{
    if (IsNoDate(dt))
        return QString();
    QDate date = ToQDate(dt);
    switch (dateStyle) {
    case 1:
        return WeekdayName(date, QLocale::ShortFormat);
    case 2:
        return ShortDate(date);
    case 3:
        // Joined by hand so that the order day, month, year stays fixed while the month name
        // follows the locale.
        return TwoDigits(date.day()) + u' ' + QLocale().monthName(date.month(), QLocale::ShortFormat) + u' ' +
               QString::number(date.year()).rightJustified(4, u'0');
    default:
        return FormatDayDate(dt);
    }
}

QString FormatDisplayTime(TDateTime dt, uint8_t timeStyle)
{
    if (HasNoTime(dt))
        return QString();
    QTime time = ToQTime(dt);
    switch (timeStyle) {
    case 1:
    case 3:
        return FormatHourMinute(dt);
    case 2: {
        // The remainder turns 14 into 2, but both 0 and 12 into 0, which a 12-hour clock shows as
        // 12: 00:30 becomes 12:30 with the AM text.
        int hour12 = time.hour() % 12;
        if (hour12 == 0)
            hour12 = 12;
        QLocale locale;
        return TwoDigits(hour12) + u':' + TwoDigits(time.minute()) + u' ' +
               (time.hour() < 12 ? locale.amText() : locale.pmText());
    }
    default: {
        const QLocale locale;
        return locale.toString(time, ShortTimeFormat(locale));
    }
    }
}

// Copies the locale's pattern letter by letter and leaves out the runs of s and z. With "h:mm:ss
// AP" the copy is "h:mm:" when the first s comes; the colon is chopped, the second s skipped and "
// AP" copied, which gives "h:mm AP".
QString ShortTimeFormat(const QLocale &locale)
{
    const QString pattern = locale.timeFormat(QLocale::ShortFormat);
    QString format;
    bool quoted = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        // Letters between quotes are literal text, so an s in there must be kept. The quotes
        // themselves are copied too, as Qt needs them when it reads the result.
        if (c == u'\'')
            quoted = !quoted;
        if (!quoted && (c == u's' || c == u'z')) {
            // The seconds (or their fraction) and the separator before them.
            while (!format.isEmpty() && !format.back().isLetter() && format.back() != u'\'')
                format.chop(1);
            while (i + 1 < pattern.size() && pattern.at(i + 1) == c)
                ++i;
            continue;
        }
        format += c;
    }
    // A pattern that is empty or holds nothing but seconds would leave no time to show, hence the
    // fixed fallback.
    return format.trimmed().isEmpty() ? QStringLiteral("HH:mm") : format;
}

QString FormatHourMinute(TDateTime dt)
{
    QTime time = ToQTime(dt);
    return TwoDigits(time.hour()) + u':' + TwoDigits(time.minute());
}

QString DateRangeText(TDateTime dateFrom, TDateTime dateTo)
{
    const QLocale locale;
    const QDate from = ToQDate(dateFrom);
    const QDate to = ToQDate(dateTo);
    const QString full = QStringLiteral("dd MMM yyyy");
    if (dateFrom == dateTo)
        return locale.toString(from, full);
    // The start leaves out what the end date repeats. Years are compared before months, as March
    // 2023 and March 2024 have the same month number.
    QString first;
    if (from.year() != to.year())
        first = locale.toString(from, full);
    else if (from.month() == to.month())
        first = locale.toString(from, QStringLiteral("dd"));
    else
        first = locale.toString(from, QStringLiteral("dd MMM"));
    return first + QStringLiteral(" - ") + locale.toString(to, full);
}

int LocaleCurrencyDecimals()
{
    // QLocale applies the currency's own number of decimals when no
    // precision is given; read it back from the text of 1.
    QLocale locale;
    QString text = locale.toCurrencyString(1.0);
    QString point = locale.decimalPoint();
    qsizetype at = text.indexOf(point);
    if (at < 0)
        return 0;
    int digits = 0;
    // Counting stops at the first character that is not a digit, so a symbol after the number does
    // no harm: "1,00 €" gives 2.
    for (qsizetype i = at + point.size(); i < text.size() && text.at(i).isDigit(); ++i)
        ++digits;
    return digits;
}

namespace {
// The amount rounded (halves to even) to the given decimals as plain text
// with '.'; more than four decimals are filled with zeros.
QString FixedText(Currency value, int decimals)
{
    QString text = value.ToString(decimals);
    if (decimals > 4)
        text += QString(decimals - 4, u'0');
    return text;
}
} // namespace

QString FormatCurrencyAmount(Currency value)
{
    QLocale locale;
    int decimals = LocaleCurrencyDecimals();
    // The rounded amount has at most four decimals, so its nearest double
    // prints back exactly with the locale's decimals.
    double rounded = value.Rounded(decimals).ToDouble();
    return locale.toCurrencyString(rounded, QString(), decimals);
}

QString FormatCurrencyFixed(Currency value)
{
    int decimals = LocaleCurrencyDecimals();
    QString text = FixedText(value, decimals);
    // The text has no grouping, so its one '.' is the decimal point and nothing else is replaced.
    return text.replace(u'.', QLocale().decimalPoint());
}

bool ParseCurrencyText(const QString &text, Currency &amount)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return false;
    if (Currency::TryParse(trimmed, amount))
        return true;
    // Reached when Currency's own parser declines the text. The locale's reading goes before the C
    // locale's, so a text valid in both takes the locale's meaning.
    bool ok = false;
    double value = QLocale().toDouble(trimmed, &ok);
    if (!ok)
        value = QLocale::c().toDouble(trimmed, &ok);
    // Beyond a thousand billion no amount is meant; the value would not fit.
    if (!ok || !std::isfinite(value) || std::fabs(value) > 1e12)
        return false;
    // The finite test above is needed besides the limit, because a NaN compares false with 1e12
    // and would pass. At the limit the raw value is 1e16, well within 64 bits. Halves round away
    // from zero; 1.23456 becomes raw 12346.
    amount = Currency::FromRaw(static_cast<int64_t>(std::llround(value * Currency::Scale)));
    return true;
}
