#pragma once
// Display texts of dates, times and money in the formats of the current
// locale (QLocale(), the system locale unless a default is set). A date
// of 0 means "no date", a time of day of 0 "no time".

#include "common/datetime.h"

#include <cstdint>

class Currency;
class QString;

// Selects the text of FormatDisplayDate: 1 weekday ("Sat"), 2 the short
// date, 3 "15 Dec 2026", any other value the weekday and the short date.
extern uint8_t DateDisplayStyle;
// Selects the text of FormatDisplayTime: 1 and 3 "14:05", 2 "02:05 PM",
// any other value the locale's short time.
extern uint8_t TimeDisplayStyle;

// FormatDisplayDate, a blank, FormatDisplayTime.
QString FormatDisplayDateTime(TDateTime dt);
// Abbreviated weekday and short date; empty for 0.
QString FormatDayDate(TDateTime dt);
// Full weekday and short date; empty for 0.
QString FormatLongDayDate(TDateTime dt);
// By DateDisplayStyle; empty for 0.
QString FormatDisplayDate(TDateTime dt);
// By TimeDisplayStyle; empty when the time of day is 00:00:00.000.
QString FormatDisplayTime(TDateTime dt);
// Two-digit hour and minute of a 24-hour clock, also for midnight.
QString FormatHourMinute(TDateTime dt);

// The amount in the locale's currency format (symbol and its place) with
// the locale's number of currency decimals.
QString FormatCurrencyAmount(Currency value);
// The amount as a plain fixed-point number with the locale's number of
// currency decimals and decimal separator, without symbol or grouping.
QString FormatCurrencyFixed(Currency value);
// The locale's number of currency decimals (2 for the euro, 0 for the yen).
int LocaleCurrencyDecimals();
