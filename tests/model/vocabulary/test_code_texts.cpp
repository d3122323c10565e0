/*
 * Checks the functions that turn stored codes and numbers into display text, mostly through tables
 * of input and expected output. Code lookups return a word, or an empty text for a code without a
 * row. The number formatters round first to significant digits and then to a fixed count of
 * decimals, with ties going to the even digit. Their decimal sign follows the current locale, so
 * those tests set one before formatting.
 */
#include "model/vocabulary/code_texts.h"

#include <QLocale>
#include <QString>
#include <functional>
#include <gtest/gtest.h>

#include "model/text_test_helpers.h"

namespace {
struct CodeCase {
    // Used only in the failure message, to tell which lookup a row belongs to.
    const char *table;
    // A std::function, so that plain functions and the lambdas made by accept fit in the same
    // table.
    std::function<QString(int)> text;
    int code;
    const char *word;
};

const QLocale British(QLocale::English, QLocale::UnitedKingdom);
const QLocale German(QLocale::German, QLocale::Germany);
} // namespace

TEST(CodeTexts, WordsAndCodesWithoutRow)
{
    // AcceptTypeCode also needs an organization, so this binds one and leaves a function of the
    // code alone. Code 3 shows why it matters: "Res" for organization 0, "Alt" for 83, 102 and
    // 126.
    auto accept = [](int organization) {
        return [organization](int code) { return AcceptTypeCode(code, organization); };
    };
    // Code 0 is no uniform case: some tables have a "<None>" row for it, others give an empty
    // text. The codes also have gaps, such as violation 12 between 1 and 22, so a range check
    // could not replace the lookup.
    const CodeCase cases[] = {
        {"MatchType", MatchTypeAbbreviation, 5, "XD"},
        {"MatchType", MatchTypeAbbreviation, 103, "T"},
        {"MatchType", MatchTypeAbbreviation, 6, ""},
        {"EventKind", EventKindName, 0, "<None>"},
        {"EventKind", EventKindName, 3, ""},
        {"Gender", GenderName, 6, "Any Gender"},
        {"Gender", GenderName, 8, ""},
        {"GenderAbbr", GenderAbbreviation, 2, "F"},
        {"GenderAbbr", GenderAbbreviation, 0, ""},
        {"EntryMethod", EntryMethodName, 1, "Internet"},
        {"ParaClass", ParaClassStatusCode, 3, "C"},
        {"DrawType", DrawTypeName, 12, "RR + Playoff(2 per group)"},
        {"DrawType", DrawTypeName, 5, ""},
        {"Consolation", ConsolationTypeName, 6, "Repechage (Semi finalist)"},
        {"Consolation", ConsolationTypeName, 0, ""},
        {"Withdrawal", WithdrawalTypeName, 2, "Retirement"},
        {"WithdrawalAbbr", WithdrawalTypeAbbreviation, 1, "W/D"},
        {"Penalty", PenaltyName, 9, "IMMEDIATE DEFAULT"},
        {"ScoreStatus", ScoreStatusName, 6, "Walkover(onacceptabel)"},
        {"ScoreStatus", ScoreStatusName, 20, ""},
        {"ScoreStatus", ScoreStatusName, 21, "Promoted"},
        {"ScoreStatus", ScoreStatusName, 0, ""},
        {"EntryStatusCode", EntryStatusCode, 9, "IR"},
        {"EntryStatusCode", EntryStatusCode, 0, ""},
        {"EntryStatusCode", EntryStatusCode, 111, "SWM"},
        {"EntryStatusName", EntryStatusName, 9, ""},
        {"EntryStatusName", EntryStatusName, 0, "<None>"},
        {"EntryStatusName", EntryStatusName, 26, ">Alternate List"},
        {"EntryStatusName", EntryStatusName, 11, ""},
        {"SignedIn", SignedInStatusName, 14, "Phone+Email"},
        {"Accept", accept(0), 3, "Res"},
        {"Accept", accept(83), 3, "Alt"},
        {"Accept", accept(102), 3, "Alt"},
        {"Accept", accept(126), 3, "Alt"},
        {"Accept", accept(126), 1, "Main"},
        {"Accept", accept(0), 12, "PreQ"},
        {"Accept", accept(0), 8, ""},
        {"Grade", GradeName, 22, "Grade 1"},
        {"Grade", GradeName, 31, "Grade B3"},
        {"Grade", GradeName, 21, ""},
        {"OrderOfPlay", OrderOfPlayNoteText, 0, "Followed by"},
        {"OrderOfPlay", OrderOfPlayNoteText, 7, "After rest, NB %s, Court TBA"},
        {"OrderOfPlay", OrderOfPlayNoteText, 15, ""},
        {"CodeViolation", CodeViolationReasonCode, 1, "Del"},
        {"CodeViolation", CodeViolationReasonCode, 22, "Late WD"},
        {"CodeViolation", CodeViolationReasonCode, 45, "NSEF"},
        {"CodeViolation", CodeViolationReasonCode, 46, ""},
        {"CodeViolation", CodeViolationReasonCode, 12, ""},
        {"CodeViolation", CodeViolationReasonCode, 114, "PFLWQD"},
        {"CodeViolation", CodeViolationReasonCode, 120, ""},
        {"CodeViolation", CodeViolationReasonCode, 153, "WDF"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.text(c.code), QString::fromUtf8(c.word)) << c.table << " " << c.code;
}

TEST(CodeTexts, FixedPointValues)
{
    LocaleGuard locale(British);
    // Precision is the number of significant digits and digits the number of decimals shown.
    // 12.3456 with precision 5 becomes 12.346 and is then filled up to four decimals as 12.3460.
    struct Case {
        double value;
        int precision, digits;
        const char *text;
    } cases[] = {
        {12.5, 8, 2, "12.50"},     {-3.25, 5, 1, "-3.2"},  // half to even
        {3.35, 5, 1, "3.4"},                               // the decimal 3.35, half to even
        {0.04, 5, 1, "0.0"},                               // no minus, no digits lost before the point
        {-0.04, 5, 1, "0.0"},      {99.96, 5, 1, "100.0"}, // carry into a new digit
        {123.456, 4, 2, "123.50"},                         // four significant digits, then zeros
        {1234.5, 4, 0, "1234"},    {0.0123, 4, 2, "0.01"}, {12.3456, 5, 4, "12.3460"}, {7, 4, 0, "7"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FormatFloatFixed(c.value, c.precision, c.digits), c.text) << c.value;
    // Six digits before the point do not fit in a precision of 4, so the result switches to
    // exponent form.
    EXPECT_TRUE(FormatFloatFixed(123456.0, 4, 0).contains(u'E')); // too large for the precision
}

TEST(CodeTexts, ValueFormatters)
{
    LocaleGuard locale(British);
    // Zero stands for no value and gives an empty text, not "0.00".
    EXPECT_EQ(FormatPoints(0, 0), "");
    EXPECT_EQ(FormatPoints(12.5, 0), "12.50");
    // The organization sets the decimals: four for 69, two for 0.
    EXPECT_EQ(FormatPoints(12.5, 69), "12.5000");
    EXPECT_EQ(FormatOneDecimal(0), "");
    // 73.25 lies exactly halfway, so it goes to the even digit 2.
    EXPECT_EQ(FormatOneDecimal(73.25), "73.2");
    EXPECT_EQ(FormatOneDecimal(66), "66.0");
    EXPECT_EQ(FormatWTN(0), "");
    EXPECT_EQ(FormatWTN(23.7), "24");
    EXPECT_EQ(FormatUTR(12.345), "12.34");
    EXPECT_EQ(FormatUTR(0), "");

    // Made while the British guard is still alive; from here on the German locale applies, with a
    // decimal comma and no thousands separator.
    LocaleGuard german(German);
    EXPECT_EQ(FormatPoints(1250.75, 0), "1250,75");
    EXPECT_EQ(FormatOneDecimal(81.4), "81,4");
}

TEST(CodeTexts, Ratings)
{
    LocaleGuard locale(British);
    // For organization 17 the values from 11.0 are grades, with an empty text for one that has no
    // grade, such as 11.5; lower values show one decimal. Other organizations print the number
    // itself, with two decimals for 89 and four for 0.
    struct Case {
        double value;
        int organization;
        const char *text;
    } cases[] = {
        {0, 17, ""},       {11.0, 17, "G1*"},  {10.5, 17, "10.5"}, {11.5, 17, ""},
        {11.2, 17, "G2"},  {12.4, 17, "O4"},   {13.4, 17, "R4"},   {13.5, 17, ""},
        {7.25, 17, "7.2"}, {3.5, 0, "3.5000"}, {3.5, 89, "3.50"},  {12.34567, 0, "12.3460"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FormatRating(c.value, c.organization), c.text) << c.value << " org " << c.organization;
}

TEST(CodeTexts, LTARatingIndex)
{
    // Up to 10.2 each whole number has two steps, .1 and .2, so the index is 2 * (whole - 1) +
    // step: 10.2 gives 18 + 2 = 20. Then 11.0 continues at 21. Anything that is not a rating gives
    // 0, including 1e300, which is too large to convert to an int.
    struct Case {
        double value;
        int index;
    } cases[] = {
        {1.1, 1},   {1.2, 2}, {2.1, 3}, {10.2, 20}, {11.0, 21}, {12.4, 30},
        {13.4, 34}, {5.5, 0}, {0, 0},   {-1.1, 0},  {1e300, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LTARatingIndex(c.value), c.index) << c.value;
}
