#pragma once
// Display texts of dates, times and money in the formats of the current
// locale (QLocale(), the system locale unless a default is set). A date
// of 0 means "no date", a time of day of 0 "no time".

#include "common/datetime.h"

#include <cstdint>

class Currency;
class QLocale;
class QString;

// The display styles are settings of a tournament (TTournamentSettings::
// DateDisplayStyle and TimeDisplayStyle); the callers pass those of the
// tournament whose record they show.
// The date style selects the text of FormatDisplayDate: 1 weekday ("Sat"),
// 2 the short date, 3 "15 Dec 2026", any other value the weekday and the
// short date.
// The time style selects the text of FormatDisplayTime: 1 and 3 "14:05",
// 2 "02:05 PM", any other value the locale's short time (hours and
// minutes: ShortTimeFormat).

// FormatDisplayDate, a blank, FormatDisplayTime.
QString FormatDisplayDateTime(TDateTime dt, uint8_t dateStyle = 0, uint8_t timeStyle = 0);
// Abbreviated weekday and short date; empty for 0.
QString FormatDayDate(TDateTime dt);
// Full weekday and short date; empty for 0.
QString FormatLongDayDate(TDateTime dt);
// By the date style; empty for 0.
QString FormatDisplayDate(TDateTime dt, uint8_t dateStyle = 0);
// By the time style; empty when the time of day is 00:00:00.000.
QString FormatDisplayTime(TDateTime dt, uint8_t timeStyle = 0);
// Two-digit hour and minute of a 24-hour clock, also for midnight.
QString FormatHourMinute(TDateTime dt);
// The locale's short time format (Qt's pattern letters) without seconds
// and what stands before them: the C locale's "HH:mm:ss" is "HH:mm", so
// that a time reads alike whatever the machine's locale.
QString ShortTimeFormat(const QLocale &locale);
// A period of days with the locale's abbreviated month names: "03 Mar
// 2024" when both values are equal, "03 - 05 Mar 2024" within a month,
// "28 Feb - 02 Mar 2024" within a year, "30 Dec 2023 - 02 Jan 2024"
// across years. The first comparison is on the whole date-time value.
QString DateRangeText(TDateTime dateFrom, TDateTime dateTo);

// The amount in the locale's currency format (symbol and its place) with
// the locale's number of currency decimals.
QString FormatCurrencyAmount(Currency value);
// The amount as a plain fixed-point number with the locale's number of
// currency decimals and decimal separator, without symbol or grouping.
QString FormatCurrencyFixed(Currency value);
// An amount typed by the operator: a number in the locale's format or a
// plain one, to the nearest 1/10000. False for an empty text, one that is
// not a number and one beyond a thousand billion.
bool ParseCurrencyText(const QString &text, Currency &amount);
// The locale's number of currency decimals (2 for the euro, 0 for the yen).
int LocaleCurrencyDecimals();
