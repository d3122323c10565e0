#pragma once
// Date-time values of the model: days since 1899-12-30 as a double, the
// fraction being the time of day. 0 means "no date"; a fraction of 0 means
// "no time of day". The model computes with the raw value (day ends,
// quarter-hour slots, wire values), so it stays a plain double.

#include <cstdint>

class QDate;
class QTime;
class QDateTime;

using TDateTime = double;

constexpr double MSecsPerDay = 86400000.0;
constexpr double MinsPerDay = 1440.0;

// Whole-day part and time-of-day fraction, with the sign rules of the
// original epoch (values before 1899-12-30 count their fraction forwards).
int DateOf(TDateTime value);    // whole days
double TimeOf(TDateTime value); // fraction in [0, 1)

TDateTime EncodeDate(int year, int month, int day); // 0 when impossible
TDateTime EncodeTime(int hour, int minute, int second = 0, int msec = 0);
TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second = 0, int msec = 0);
bool TryEncodeDate(int year, int month, int day, TDateTime &out);
void DecodeDate(TDateTime value, int &year, int &month, int &day);
void DecodeTime(TDateTime value, int &hour, int &minute, int &second, int &msec);
void DecodeDateTime(TDateTime value, int &year, int &month, int &day, int &hour, int &minute, int &second, int &msec);
// False for a time outside 00:00:00.000..23:59:59.999 or an impossible date.
bool TryEncodeTime(int hour, int minute, int second, int msec, TDateTime &out);
bool TryEncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec, TDateTime &out);

TDateTime FromQDate(const QDate &date); // invalid date gives 0
TDateTime FromQTime(const QTime &time); // invalid time gives 0
TDateTime FromQDateTime(const QDateTime &dateTime);
QDate ToQDate(TDateTime value);
QTime ToQTime(TDateTime value);         // rounded to the millisecond
QDateTime ToQDateTime(TDateTime value); // local time, no time-zone shift

TDateTime Now();
TDateTime Today();

// Milliseconds since the epoch of TDateTime, rounded; for exact comparison
// of times "to the millisecond".
int64_t ToMSecs(TDateTime value);
TDateTime FromMSecs(int64_t msecs);

// Compares two date-times (-1, 0, 1); values less than a millisecond apart
// are equal.
int CompareDateTime(TDateTime a, TDateTime b);

// Compares two date-times (-1, 0, 1) to the millisecond, where a value
// whose hour and minute are both 0 first moves to 23:59:59 of its day
// (milliseconds kept): a match planned for a day without a time sorts
// after every timed match of that day.
int CompareDateTimeDayEnd(TDateTime a, TDateTime b);
// The value in milliseconds with that day-end move applied; two values
// compare under CompareDateTimeDayEnd as these numbers compare (sorts take
// it once per item).
int64_t DayEndMSecs(TDateTime value);
