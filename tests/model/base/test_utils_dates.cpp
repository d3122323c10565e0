/*
 * Checks how dates, times and money are turned into text under different locales. Each test
 * installs a locale through a LocaleGuard and then calls the formatters, which read the default
 * locale, so the guard has to exist before the first call. Date and time values are built by
 * adding EncodeTime to the fixed Day: the whole part is the date, the fraction the time. Money is
 * held in ten-thousandths and rounded only when it is written, with ties going to the even digit.
 */
#include "common/currency.h"
#include "model/base/date_texts.h"

#include <QDate>
#include <QLocale>
#include <QString>
#include <QTime>
#include <gtest/gtest.h>

#include "model/text_test_helpers.h"

namespace {
const QLocale British(QLocale::English, QLocale::UnitedKingdom);
const QLocale German(QLocale::German, QLocale::Germany);

// Tuesday, 15 December 2026
const TDateTime Day = EncodeDate(2026, 12, 15);
} // namespace

TEST(DateTexts, NoDateAndNoTime)
{
    LocaleGuard locale(British);
    EXPECT_EQ(FormatDisplayDate(0), "");
    EXPECT_EQ(FormatDayDate(0), "");
    EXPECT_EQ(FormatLongDayDate(0), "");
    // Day has no fraction, which counts as no time and gives an empty text, whereas
    // FormatHourMinute writes 00:00 for the same value.
    EXPECT_EQ(FormatDisplayTime(Day), "");
    EXPECT_EQ(FormatDisplayTime(0), "");
    EXPECT_EQ(FormatHourMinute(0), "00:00");
    EXPECT_EQ(FormatHourMinute(Day), "00:00");
    // A date without time shows the date and a trailing blank.
    EXPECT_EQ(FormatDisplayDateTime(Day), "Tue 15/12/2026 ");
    // A time without date still shows its time; 00:00:00.001 is a time.
    EXPECT_EQ(FormatDisplayTime(EncodeTime(0, 0, 0, 1)), "00:00");
}

TEST(DateTexts, DateStyles)
{
    LocaleGuard locale(British);
    // Style 9 is not one of the known styles and falls back to the text of style 0.
    struct Case {
        uint8_t style;
        const char *text;
    } cases[] = {
        {0, "Tue 15/12/2026"}, {1, "Tue"}, {2, "15/12/2026"}, {3, "15 Dec 2026"}, {9, "Tue 15/12/2026"},
    };
    for (const auto &c : cases) {
        // The added 14:05 must not show up in the date text.
        EXPECT_EQ(FormatDisplayDate(Day + EncodeTime(14, 5), c.style), c.text) << int(c.style);
    }
    EXPECT_EQ(FormatDayDate(Day), "Tue 15/12/2026");
    EXPECT_EQ(FormatLongDayDate(Day), "Tuesday 15/12/2026");

    // A single-digit day is padded to two digits.
    EXPECT_EQ(FormatDisplayDate(EncodeDate(2026, 3, 5), 3), "05 Mar 2026");
}

TEST(DateTexts, TimeStyles)
{
    LocaleGuard locale(British);
    // Style 2 is the twelve-hour clock; half past midnight and noon are its edge cases, both
    // written with 12.
    struct Case {
        uint8_t style;
        TDateTime time;
        const char *text;
    } cases[] = {
        {0, EncodeTime(12, 0), "12:00"},    {1, EncodeTime(14, 5), "14:05"},    {3, EncodeTime(9, 7), "09:07"},
        {2, EncodeTime(14, 5), "02:05 pm"}, {2, EncodeTime(0, 30), "12:30 am"}, {2, EncodeTime(12, 0), "12:00 pm"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(FormatDisplayTime(Day + c.time, c.style), c.text) << int(c.style);
    }
    // Style 0 is the locale's short time, whatever the locale.
    LocaleGuard german(German);
    // The expected text comes from Qt itself, so this line holds whatever its German short format
    // looks like.
    EXPECT_EQ(FormatDisplayTime(Day + EncodeTime(12, 0)), QLocale().toString(QTime(12, 0), QLocale::ShortFormat));
    EXPECT_EQ(FormatDisplayDateTime(Day + EncodeTime(8, 15), 0, 0), "Di. 15.12.26 08:15");
}

TEST(DateTexts, ShortTimeHasHoursAndMinutesInEveryLocale)
{
    // The C locale's short format has seconds; the short time never does.
    const QLocale american(QLocale::English, QLocale::UnitedStates);
    struct Case {
        QLocale Locale;
        const char *Text;
    } cases[] = {{QLocale::c(), "09:05"}, {British, "09:05"}, {German, "09:05"}};
    for (const Case &c : cases) {
        LocaleGuard guard(c.Locale);
        // The 30 seconds are dropped, not rounded up to the next minute.
        EXPECT_EQ(FormatDisplayTime(Day + EncodeTime(9, 5, 30)), c.Text) << c.Locale.name().toStdString();
        EXPECT_FALSE(ShortTimeFormat(c.Locale).contains(u's'));
    }
    LocaleGuard guard(american);
    // Built by Qt instead of written out, because the kind of blank before the PM marker depends
    // on its locale data.
    EXPECT_EQ(FormatDisplayTime(Day + EncodeTime(21, 5, 30)),
              american.toString(QTime(21, 5), american.timeFormat(QLocale::ShortFormat)));
}

TEST(MoneyTexts, ExactSumsAndLocaleFormats)
{
    // In raw units 101000 + 202000 - 50000 = 253000, which is exactly 25.30.
    Currency sum = Currency::FromDouble(10.10) + Currency::FromDouble(20.20) - Currency::FromDouble(5.00);
    {
        // The blocks limit each guard's life, so that one locale is gone before the next is set.
        LocaleGuard locale(British);
        EXPECT_EQ(LocaleCurrencyDecimals(), 2);
        EXPECT_EQ(FormatCurrencyFixed(sum), u"25.30");
        EXPECT_EQ(FormatCurrencyAmount(sum), u"\u00A325.30");
        // Negative amounts as the locale writes them.
        EXPECT_EQ(FormatCurrencyAmount(-sum), QLocale().toCurrencyString(-25.30));
        EXPECT_EQ(FormatCurrencyFixed(-sum), u"-25.30");
        EXPECT_EQ(FormatCurrencyFixed(Currency::FromInt(1234567)), u"1234567.00"); // no grouping
    }
    {
        LocaleGuard locale(German);
        EXPECT_EQ(FormatCurrencyFixed(sum), u"25,30");
        // The euro sign follows the amount after a no-break space, so an ordinary blank would fail
        // here.
        EXPECT_EQ(FormatCurrencyAmount(sum), u"25,30\u00A0\u20AC");
    }
    {
        LocaleGuard locale(QLocale(QLocale::Japanese, QLocale::Japan));
        EXPECT_EQ(LocaleCurrencyDecimals(), 0);
        // Yen have no decimals, so the rounding falls on the whole number: 2.5 goes to 2 and 3.5
        // to 4.
        EXPECT_EQ(FormatCurrencyFixed(Currency::FromDouble(2.5)), u"2"); // half to even
        EXPECT_EQ(FormatCurrencyFixed(Currency::FromDouble(3.5)), u"4");
    }
}

TEST(MoneyTexts, HalfToEvenRounding)
{
    LocaleGuard locale(British);
    // FromRaw counts ten-thousandths: 150 is 0.015, a tie between 0.01 and 0.02 that goes to the
    // even 0.02, while 251 is past the tie at 250 and goes up to 0.03.
    struct Case {
        Currency value;
        const char16_t *fixed, *amount;
    } cases[] = {
        {Currency::FromDouble(0.00005), u"0.00", u"\u00A30.00"},
        {Currency::FromDouble(0.00015), u"0.00", u"\u00A30.00"},
        {Currency::FromRaw(50), u"0.00", u"\u00A30.00"},  // 0.005 -> 0.00
        {Currency::FromRaw(150), u"0.02", u"\u00A30.02"}, // 0.015 -> 0.02
        {Currency::FromRaw(250), u"0.02", u"\u00A30.02"}, // 0.025 -> 0.02
        {Currency::FromRaw(251), u"0.03", u"\u00A30.03"},
        {Currency::FromRaw(-49), u"0.00", u"\u00A30.00"}, // no minus on zero
    };
    for (const auto &c : cases) {
        EXPECT_EQ(FormatCurrencyFixed(c.value), c.fixed) << c.value.Raw();
        EXPECT_EQ(FormatCurrencyAmount(c.value), c.amount) << c.value.Raw();
    }
    // Negative ties also go to the even digit, and the minus stays because the rounded amount is
    // not zero.
    EXPECT_EQ(FormatCurrencyFixed(Currency::FromRaw(-150)), u"-0.02");
}
