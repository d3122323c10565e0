/*
 * Converts between calendar fields, Qt dates and times, and day counts held as doubles. Taking a
 * value apart goes through ToMSecs, which rounds it to a whole millisecond; DateOf and TimeOf
 * split that one number, and the decoders and Qt conversions build on them, so date and time agree
 * about midnight. Putting one together adds the time to dates from the epoch on and subtracts it
 * from earlier ones, the sign rule that ToMSecs follows too.
 */
#include "common/datetime.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cmath>

namespace {
const QDate &Epoch()
{
    static const QDate epoch(1899, 12, 30);
    return epoch;
}
} // namespace

int64_t ToMSecs(TDateTime value)
{
    // Negative values keep the time as a positive fraction: -1.25 is
    // 1899-12-29 06:00, not 18:00.
    double days = std::trunc(value);
    double frac = std::fabs(value - days);
    int64_t ms = static_cast<int64_t>(std::llround(frac * MSecsPerDay));
    int64_t d = static_cast<int64_t>(days);
    if (ms >= static_cast<int64_t>(MSecsPerDay)) {
        ms -= static_cast<int64_t>(MSecsPerDay);
        d += (value < 0) ? -1 : 1;
    }
    // The time takes the sign of the value: -1.25 gives -86400000 - 21600000 = -108000000.
    return d * static_cast<int64_t>(MSecsPerDay) + (value < 0 ? -ms : ms);
}

TDateTime FromMSecs(int64_t msecs)
{
    return static_cast<double>(msecs) / MSecsPerDay;
}

int DateOf(TDateTime value)
{
    // Rounding comes before the split: 1.999999999999 rounds to 172800000 ms, so the day is 2 and
    // not 1.
    int64_t ms = ToMSecs(value);
    return static_cast<int>(ms / static_cast<int64_t>(MSecsPerDay));
}

double TimeOf(TDateTime value)
{
    int64_t ms = ToMSecs(value);
    // The remainder keeps the sign of ms, so -1.25 leaves -21600000, which becomes the fraction
    // 0.25.
    int64_t rem = ms % static_cast<int64_t>(MSecsPerDay);
    if (rem < 0)
        rem = -rem;
    return static_cast<double>(rem) / MSecsPerDay;
}

bool TryEncodeDate(int year, int month, int day, TDateTime &out)
{
    if (year < 1 || year > 9999 || !QDate::isValid(year, month, day))
        return false;
    // 1900-01-01 gives 2; a refused date leaves out untouched.
    out = static_cast<double>(Epoch().daysTo(QDate(year, month, day)));
    return true;
}

TDateTime EncodeDate(int year, int month, int day)
{
    TDateTime result = 0;
    // 0 is also the value of 1899-12-30 itself; only TryEncodeDate tells that day from a refused
    // date.
    return TryEncodeDate(year, month, day, result) ? result : 0;
}

TDateTime EncodeTime(int hour, int minute, int second, int msec)
{
    // The fields are not range-checked here: 36 hours give 1.5.
    return (((hour * 60.0 + minute) * 60.0 + second) * 1000.0 + msec) / MSecsPerDay;
}

TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec)
{
    TDateTime date = 0;
    if (!TryEncodeDate(year, month, day, date))
        return 0;
    TDateTime time = EncodeTime(hour, minute, second, msec);
    // Before the epoch the time is subtracted: 1899-12-29 06:00 is -1 - 0.25 = -1.25.
    return date >= 0 ? date + time : date - time;
}

void DecodeDate(TDateTime value, int &year, int &month, int &day)
{
    QDate d = Epoch().addDays(DateOf(value));
    year = d.year();
    month = d.month();
    day = d.day();
}

void DecodeTime(TDateTime value, int &hour, int &minute, int &second, int &msec)
{
    // The division in TimeOf can leave the product a hair below a whole millisecond, and
    // truncating would then lose one.
    int64_t ms = static_cast<int64_t>(std::llround(TimeOf(value) * MSecsPerDay));
    msec = static_cast<int>(ms % 1000);
    ms /= 1000;
    second = static_cast<int>(ms % 60);
    ms /= 60;
    minute = static_cast<int>(ms % 60);
    hour = static_cast<int>(ms / 60);
}

void DecodeDateTime(TDateTime value, int &year, int &month, int &day, int &hour, int &minute, int &second, int &msec)
{
    DecodeDate(value, year, month, day);
    DecodeTime(value, hour, minute, second, msec);
}

bool TryEncodeTime(int hour, int minute, int second, int msec, TDateTime &out)
{
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || msec < 0 || msec > 999)
        return false;
    out = EncodeTime(hour, minute, second, msec);
    return true;
}

bool TryEncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec, TDateTime &out)
{
    TDateTime date = 0;
    TDateTime time = 0;
    if (!TryEncodeDate(year, month, day, date) || !TryEncodeTime(hour, minute, second, msec, time))
        return false;
    out = date >= 0 ? date + time : date - time;
    return true;
}

TDateTime FromQDate(const QDate &date)
{
    return date.isValid() ? static_cast<double>(Epoch().daysTo(date)) : 0.0;
}

TDateTime FromQTime(const QTime &time)
{
    return time.isValid() ? time.msecsSinceStartOfDay() / MSecsPerDay : 0.0;
}

TDateTime FromQDateTime(const QDateTime &dateTime)
{
    if (!dateTime.isValid())
        return 0;
    TDateTime date = FromQDate(dateTime.date());
    TDateTime time = FromQTime(dateTime.time());
    return date >= 0 ? date + time : date - time;
}

QDate ToQDate(TDateTime value)
{
    return Epoch().addDays(DateOf(value));
}

QTime ToQTime(TDateTime value)
{
    // TimeOf stays at or below 86399999 ms of a day, so the result is a valid QTime.
    int ms = static_cast<int>(std::llround(TimeOf(value) * MSecsPerDay));
    return QTime::fromMSecsSinceStartOfDay(ms);
}

QDateTime ToQDateTime(TDateTime value)
{
    return QDateTime(ToQDate(value), ToQTime(value));
}

TDateTime Now()
{
    return FromQDateTime(QDateTime::currentDateTime());
}

TDateTime Today()
{
    return FromQDate(QDate::currentDate());
}

int64_t DayEndMSecs(TDateTime value)
{
    int64_t ms = ToMSecs(value);
    const int64_t day = static_cast<int64_t>(MSecsPerDay);
    int64_t days = ms / day;
    int64_t inDay = ms % day;
    if (inDay < 0)
        inDay = -inDay;
    if (inDay < 60 * 1000) { // hour 0 and minute 0
        int64_t msec = inDay % 1000;
        // Seconds are replaced and milliseconds kept: 5.0 becomes 5 * 86400000 + 86399000 =
        // 518399000.
        inDay = (23 * 3600 + 59 * 60 + 59) * 1000 + msec;
    }
    // The sign is taken from value because days is 0 for a value such as -0.25 and cannot carry
    // it.
    return value < 0 ? days * day - inDay : days * day + inDay;
}

int CompareDateTimeDayEnd(TDateTime a, TDateTime b)
{
    int64_t x = DayEndMSecs(a);
    int64_t y = DayEndMSecs(b);
    return (x > y) - (x < y);
}

int CompareDateTime(TDateTime a, TDateTime b)
{
    // The tolerance applies to the raw difference: times at 0.4 ms and 0.6 ms are equal here,
    // although they round to 0 and 1.
    if (std::fabs(a - b) * MSecsPerDay < 1.0)
        return 0;
    return a < b ? -1 : 1;
}
