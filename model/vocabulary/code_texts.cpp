/*
 * Turns stored codes and numbers into the texts shown to the user. Code lookups go from a small
 * public function to one constant table and through a shared search, after which the word is
 * translated or, for grades, returned as it stands. Numbers go through one formatter that works on
 * decimal digits, with thin functions around it choosing the precision and the number of decimals.
 * Ratings join the two ways: they are formatted as numbers or looked up by their tenths. Nothing
 * is kept between calls, and a code without a row gives an empty text.
 */
#include "model/vocabulary/code_texts.h"

#include "common/currency.h"
#include "model/vocabulary/organisations.h"

#include <QCoreApplication>
#include <QLocale>
#include <QString>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <span>
#include <string>
#include <string_view>
#include <system_error>

namespace {
// One row of a code table. Text points at a string literal, so rows own nothing and the tables can
// be constants.
struct TCodeText {
    int Code;
    const char *Text;
};

// Words of the code tables, translatable in the context "CodeTexts".
constexpr TCodeText MatchTypeAbbreviations[] = {
    {1, QT_TRANSLATE_NOOP("CodeTexts", "MS")},  {2, QT_TRANSLATE_NOOP("CodeTexts", "WS")},
    {3, QT_TRANSLATE_NOOP("CodeTexts", "MD")},  {4, QT_TRANSLATE_NOOP("CodeTexts", "WD")},
    {5, QT_TRANSLATE_NOOP("CodeTexts", "XD")},  {7, QT_TRANSLATE_NOOP("CodeTexts", "QS")},
    {11, QT_TRANSLATE_NOOP("CodeTexts", "BS")}, {12, QT_TRANSLATE_NOOP("CodeTexts", "GS")},
    {13, QT_TRANSLATE_NOOP("CodeTexts", "BD")}, {14, QT_TRANSLATE_NOOP("CodeTexts", "GD")},
    {17, QT_TRANSLATE_NOOP("CodeTexts", "QD")}, {101, QT_TRANSLATE_NOOP("CodeTexts", "S")},
    {102, QT_TRANSLATE_NOOP("CodeTexts", "D")}, {103, QT_TRANSLATE_NOOP("CodeTexts", "T")},
};

// Code 0 has a row of its own here, so it shows as "<None>", whereas an unknown code such as 3
// shows as nothing.
constexpr TCodeText EventKindNames[] = {
    {0, QT_TRANSLATE_NOOP("CodeTexts", "<None>")},
    {1, QT_TRANSLATE_NOOP("CodeTexts", "Singles")},
    {2, QT_TRANSLATE_NOOP("CodeTexts", "Doubles")},
};

constexpr TCodeText GenderNames[] = {
    {0, QT_TRANSLATE_NOOP("CodeTexts", "<None>")},     {1, QT_TRANSLATE_NOOP("CodeTexts", "Men")},
    {2, QT_TRANSLATE_NOOP("CodeTexts", "Women")},      {3, QT_TRANSLATE_NOOP("CodeTexts", "Mixed")},
    {4, QT_TRANSLATE_NOOP("CodeTexts", "Boys")},       {5, QT_TRANSLATE_NOOP("CodeTexts", "Girls")},
    {6, QT_TRANSLATE_NOOP("CodeTexts", "Any Gender")}, {7, QT_TRANSLATE_NOOP("CodeTexts", "Quad")},
};

// Only codes 1 and 2 have a short form. The other genders of GenderNames, such as 3 for "Mixed",
// give an empty text.
constexpr TCodeText GenderAbbreviations[] = {
    {1, QT_TRANSLATE_NOOP("CodeTexts", "M")},
    {2, QT_TRANSLATE_NOOP("CodeTexts", "F")},
};

constexpr TCodeText EntryMethodNames[] = {
    {0, QT_TRANSLATE_NOOP("CodeTexts", "Manual")},
    {1, QT_TRANSLATE_NOOP("CodeTexts", "Internet")},
};

constexpr TCodeText ParaClassStatusCodes[] = {
    {1, QT_TRANSLATE_NOOP("CodeTexts", "N")},
    {2, QT_TRANSLATE_NOOP("CodeTexts", "R")},
    {3, QT_TRANSLATE_NOOP("CodeTexts", "C")},
};

// Code 0 is a real draw type here, not a missing value. The numbers have gaps: 5 and 8 have no row
// and give an empty text.
constexpr TCodeText DrawTypeNames[] = {
    {0, QT_TRANSLATE_NOOP("CodeTexts", "Elimination")},
    {1, QT_TRANSLATE_NOOP("CodeTexts", "Round Robin + playoff")},
    {2, QT_TRANSLATE_NOOP("CodeTexts", "Monrad")},
    {3, QT_TRANSLATE_NOOP("CodeTexts", "Round Robin")},
    {4, QT_TRANSLATE_NOOP("CodeTexts", "Round Robin + all positions")},
    {6, QT_TRANSLATE_NOOP("CodeTexts", "Round Robin - Home and Away")},
    {7, QT_TRANSLATE_NOOP("CodeTexts", "Round Robin - 3 Times")},
    {9, QT_TRANSLATE_NOOP("CodeTexts", "Qualifying Draw")},
    {10, QT_TRANSLATE_NOOP("CodeTexts", "Compass")},
    {11, QT_TRANSLATE_NOOP("CodeTexts", "Round Robin + compass")},
    {12, QT_TRANSLATE_NOOP("CodeTexts", "RR + Playoff(2 per group)")},
};

// There is no row for 0, so a draw with consolation code 0 shows no word.
constexpr TCodeText ConsolationTypeNames[] = {
    {1, QT_TRANSLATE_NOOP("CodeTexts", "First Round")},
    {2, QT_TRANSLATE_NOOP("CodeTexts", "First Match")},
    {3, QT_TRANSLATE_NOOP("CodeTexts", "Full Feed-In")},
    {4, QT_TRANSLATE_NOOP("CodeTexts", "Custom")},
    {5, QT_TRANSLATE_NOOP("CodeTexts", "Triple Plate")},
    {6, QT_TRANSLATE_NOOP("CodeTexts", "Repechage (Semi finalist)")},
    {7, QT_TRANSLATE_NOOP("CodeTexts", "Repechage (All rounds)")},
};

constexpr TCodeText WithdrawalTypeNames[] = {
    {1, QT_TRANSLATE_NOOP("CodeTexts", "Withdrawal")},
    {2, QT_TRANSLATE_NOOP("CodeTexts", "Retirement")},
};

// Short forms for the same two codes as WithdrawalTypeNames; a new withdrawal type needs a row in
// both tables to show in both forms.
constexpr TCodeText WithdrawalTypeAbbreviations[] = {
    {1, QT_TRANSLATE_NOOP("CodeTexts", "W/D")},
    {2, QT_TRANSLATE_NOOP("CodeTexts", "Ret.")},
};

constexpr TCodeText PenaltyNames[] = {
    {1, QT_TRANSLATE_NOOP("CodeTexts", "WARNING")},
    {2, QT_TRANSLATE_NOOP("CodeTexts", "POINT")},
    {3, QT_TRANSLATE_NOOP("CodeTexts", "GAME")},
    {4, QT_TRANSLATE_NOOP("CodeTexts", "DEFAULT")},
    {5, QT_TRANSLATE_NOOP("CodeTexts", "CODE VIOLATION")},
    {6, QT_TRANSLATE_NOOP("CodeTexts", "POINT PENALTY")},
    {7, QT_TRANSLATE_NOOP("CodeTexts", "MATCH DEFAULT")},
    {8, QT_TRANSLATE_NOOP("CodeTexts", "OFF COURT")},
    {9, QT_TRANSLATE_NOOP("CodeTexts", "IMMEDIATE DEFAULT")},
};

// Code 0 has no row and gives an empty text, which suits ClassifyMatch, where 0 does not count as
// a result. Code 20 has no row either.
constexpr TCodeText ScoreStatusNames[] = {
    {1, QT_TRANSLATE_NOOP("CodeTexts", "w.o.")},          {2, QT_TRANSLATE_NOOP("CodeTexts", "Ret.")},
    {3, QT_TRANSLATE_NOOP("CodeTexts", "Dis.")},          {4, QT_TRANSLATE_NOOP("CodeTexts", "No Match")},
    {5, QT_TRANSLATE_NOOP("CodeTexts", "Penalties")},     {6, QT_TRANSLATE_NOOP("CodeTexts", "Walkover(onacceptabel)")},
    {7, QT_TRANSLATE_NOOP("CodeTexts", "Abandoned")},     {8, QT_TRANSLATE_NOOP("CodeTexts", "Def.")},
    {9, QT_TRANSLATE_NOOP("CodeTexts", "Not Played")},    {10, QT_TRANSLATE_NOOP("CodeTexts", "Def. Misconduct")},
    {11, QT_TRANSLATE_NOOP("CodeTexts", "Def. Other")},   {12, QT_TRANSLATE_NOOP("CodeTexts", "Withdrawal")},
    {13, QT_TRANSLATE_NOOP("CodeTexts", "No Show")},      {14, QT_TRANSLATE_NOOP("CodeTexts", "Extra Time")},
    {15, QT_TRANSLATE_NOOP("CodeTexts", "w.o. Medical")}, {16, QT_TRANSLATE_NOOP("CodeTexts", "ResY")},
    {17, QT_TRANSLATE_NOOP("CodeTexts", "ResN")},         {18, QT_TRANSLATE_NOOP("CodeTexts", "DisY")},
    {19, QT_TRANSLATE_NOOP("CodeTexts", "DisN")},         {21, QT_TRANSLATE_NOOP("CodeTexts", "Promoted")},
};

// Short forms of the entry statuses. The rows differ from EntryStatusNames: 9 has only a short
// form, and 0 has only a name.
constexpr TCodeText EntryStatusCodes[] = {
    {1, QT_TRANSLATE_NOOP("CodeTexts", "WC")},     {2, QT_TRANSLATE_NOOP("CodeTexts", "LL")},
    {3, QT_TRANSLATE_NOOP("CodeTexts", "Q")},      {4, QT_TRANSLATE_NOOP("CodeTexts", "DA")},
    {5, QT_TRANSLATE_NOOP("CodeTexts", "QA")},     {6, QT_TRANSLATE_NOOP("CodeTexts", ">MD")},
    {7, QT_TRANSLATE_NOOP("CodeTexts", "DSQ")},    {8, QT_TRANSLATE_NOOP("CodeTexts", "JR")},
    {9, QT_TRANSLATE_NOOP("CodeTexts", "IR")},     {10, QT_TRANSLATE_NOOP("CodeTexts", "JRR")},
    {21, QT_TRANSLATE_NOOP("CodeTexts", "PR")},    {22, QT_TRANSLATE_NOOP("CodeTexts", "SR")},
    {23, QT_TRANSLATE_NOOP("CodeTexts", "SE")},    {24, QT_TRANSLATE_NOOP("CodeTexts", "JE")},
    {25, QT_TRANSLATE_NOOP("CodeTexts", "A")},     {26, QT_TRANSLATE_NOOP("CodeTexts", ">Alt")},
    {27, QT_TRANSLATE_NOOP("CodeTexts", ">W/D")},  {28, QT_TRANSLATE_NOOP("CodeTexts", ">Med")},
    {29, QT_TRANSLATE_NOOP("CodeTexts", ">Qual")}, {30, QT_TRANSLATE_NOOP("CodeTexts", "16E")},
    {31, QT_TRANSLATE_NOOP("CodeTexts", "HP")},    {32, QT_TRANSLATE_NOOP("CodeTexts", "NP")},
    {33, QT_TRANSLATE_NOOP("CodeTexts", "FU")},    {104, QT_TRANSLATE_NOOP("CodeTexts", "PMD")},
    {105, QT_TRANSLATE_NOOP("CodeTexts", "SUB")},  {106, QT_TRANSLATE_NOOP("CodeTexts", "PFR")},
    {107, QT_TRANSLATE_NOOP("CodeTexts", "PFQ")},  {108, QT_TRANSLATE_NOOP("CodeTexts", "DNS")},
    {109, QT_TRANSLATE_NOOP("CodeTexts", "WDN")},  {110, QT_TRANSLATE_NOOP("CodeTexts", "FWDN")},
    {111, QT_TRANSLATE_NOOP("CodeTexts", "SWM")},
};

// Long forms of the entry statuses. Code 0 gives "<None>" here but an empty text from
// EntryStatusCode, so the two are not interchangeable as a test for "no status".
constexpr TCodeText EntryStatusNames[] = {
    {0, QT_TRANSLATE_NOOP("CodeTexts", "<None>")},
    {1, QT_TRANSLATE_NOOP("CodeTexts", "Wild Card")},
    {2, QT_TRANSLATE_NOOP("CodeTexts", "Lucky Loser")},
    {3, QT_TRANSLATE_NOOP("CodeTexts", "Qualifier")},
    {4, QT_TRANSLATE_NOOP("CodeTexts", "Direct Acceptance")},
    {5, QT_TRANSLATE_NOOP("CodeTexts", "Qualifying Acceptance")},
    {6, QT_TRANSLATE_NOOP("CodeTexts", ">MD")},
    {7, QT_TRANSLATE_NOOP("CodeTexts", "Disqualified")},
    {8, QT_TRANSLATE_NOOP("CodeTexts", "Junior Reserved")},
    {10, QT_TRANSLATE_NOOP("CodeTexts", "Junior Regional Reserved")},
    {21, QT_TRANSLATE_NOOP("CodeTexts", "Protected Ranking")},
    {22, QT_TRANSLATE_NOOP("CodeTexts", "Special Ranking")},
    {23, QT_TRANSLATE_NOOP("CodeTexts", "Special Exempt")},
    {24, QT_TRANSLATE_NOOP("CodeTexts", "Junior Exempt")},
    {25, QT_TRANSLATE_NOOP("CodeTexts", "Alternate")},
    {26, QT_TRANSLATE_NOOP("CodeTexts", ">Alternate List")},
    {27, QT_TRANSLATE_NOOP("CodeTexts", ">Withdrew")},
    {28, QT_TRANSLATE_NOOP("CodeTexts", ">Medical")},
    {29, QT_TRANSLATE_NOOP("CodeTexts", ">Qualifying List")},
    {30, QT_TRANSLATE_NOOP("CodeTexts", "Under 16 Exempt")},
    {31, QT_TRANSLATE_NOOP("CodeTexts", "Host Country Place")},
    {32, QT_TRANSLATE_NOOP("CodeTexts", "NOC Universality Place")},
    {33, QT_TRANSLATE_NOOP("CodeTexts", "Feed Up")},
    {104, QT_TRANSLATE_NOOP("CodeTexts", "Promoted to main draw")},
    {105, QT_TRANSLATE_NOOP("CodeTexts", "Substitution")},
    {106, QT_TRANSLATE_NOOP("CodeTexts", "Promoted from reserves")},
    {107, QT_TRANSLATE_NOOP("CodeTexts", "Promoted from qualifying")},
    {108, QT_TRANSLATE_NOOP("CodeTexts", "Did not show")},
    {109, QT_TRANSLATE_NOOP("CodeTexts", "Withdrawn")},
    {110, QT_TRANSLATE_NOOP("CodeTexts", "Forced Withdrawal")},
    {111, QT_TRANSLATE_NOOP("CodeTexts", "Seed Withdrawal Move")},
};

constexpr TCodeText SignedInStatusNames[] = {
    {1, QT_TRANSLATE_NOOP("CodeTexts", "Signed-in")}, {2, QT_TRANSLATE_NOOP("CodeTexts", "Pres Elig")},
    {3, QT_TRANSLATE_NOOP("CodeTexts", "Apply SE")},  {4, QT_TRANSLATE_NOOP("CodeTexts", "MDO")},
    {5, QT_TRANSLATE_NOOP("CodeTexts", "Not Req.")},  {6, QT_TRANSLATE_NOOP("CodeTexts", "Confirmed")},
    {7, QT_TRANSLATE_NOOP("CodeTexts", "Pres/SE")},   {8, QT_TRANSLATE_NOOP("CodeTexts", "Pres/SE/Q")},
    {9, QT_TRANSLATE_NOOP("CodeTexts", "Online")},    {10, QT_TRANSLATE_NOOP("CodeTexts", "Phone")},
    {11, QT_TRANSLATE_NOOP("CodeTexts", "SupRef")},   {12, QT_TRANSLATE_NOOP("CodeTexts", "Email")},
    {13, QT_TRANSLATE_NOOP("CodeTexts", "TmCoach")},  {14, QT_TRANSLATE_NOOP("CodeTexts", "Phone+Email")},
};

// Code 3 is "Res" in this table, but AcceptTypeCode replaces it for some organisations before it
// looks here.
constexpr TCodeText AcceptTypeCodes[] = {
    {1, QT_TRANSLATE_NOOP("CodeTexts", "Main")},  {2, QT_TRANSLATE_NOOP("CodeTexts", "Qual")},
    {3, QT_TRANSLATE_NOOP("CodeTexts", "Res")},   {4, QT_TRANSLATE_NOOP("CodeTexts", "OSA")},
    {5, QT_TRANSLATE_NOOP("CodeTexts", "Q WCM")}, {6, QT_TRANSLATE_NOOP("CodeTexts", "A WCM")},
    {7, QT_TRANSLATE_NOOP("CodeTexts", "A WCQ")}, {10, QT_TRANSLATE_NOOP("CodeTexts", "Do")},
    {11, QT_TRANSLATE_NOOP("CodeTexts", "OSWC")}, {12, QT_TRANSLATE_NOOP("CodeTexts", "PreQ")},
};

// Plain literals without a translation mark, because GradeName reads them with FixedText. A
// translated grade would need both the mark and TranslatedText.
constexpr TCodeText GradeNames[] = {
    {22, "Grade 1"}, {23, "Grade 2"}, {24, "Grade 3"},  {25, "Grade 4"},  {26, "Grade 5"},
    {27, "Grade A"}, {28, "Grade B"}, {29, "Grade B1"}, {30, "Grade B2"}, {31, "Grade B3"},
};

// Some texts hold a %s for a time. The lookup returns it unfilled, so the caller has to put the
// time in; a translation must keep the %s as well. Code 0 is a real note, "Followed by".
constexpr TCodeText OrderOfPlayNoteTexts[] = {
    {0, QT_TRANSLATE_NOOP("CodeTexts", "Followed by")},
    {1, QT_TRANSLATE_NOOP("CodeTexts", "Starting at %s")},
    {2, QT_TRANSLATE_NOOP("CodeTexts", "Not Before %s")},
    {3, QT_TRANSLATE_NOOP("CodeTexts", "After Rest, Time TBA")},
    {4, QT_TRANSLATE_NOOP("CodeTexts", "After Rest, Not Before %s")},
    {5, QT_TRANSLATE_NOOP("CodeTexts", "Court and Time TBA")},
    {6, QT_TRANSLATE_NOOP("CodeTexts", "Not before %s, Court TBA")},
    {7, QT_TRANSLATE_NOOP("CodeTexts", "After rest, NB %s, Court TBA")},
    {8, QT_TRANSLATE_NOOP("CodeTexts", "After rest, Court & Time TBA")},
    {9, QT_TRANSLATE_NOOP("CodeTexts", "Time TBA")},
    {10, QT_TRANSLATE_NOOP("CodeTexts", "After 10 min")},
    {11, QT_TRANSLATE_NOOP("CodeTexts", "After 15 min")},
    {12, QT_TRANSLATE_NOOP("CodeTexts", "After 20 min")},
    {13, QT_TRANSLATE_NOOP("CodeTexts", "After 30 min")},
    {14, QT_TRANSLATE_NOOP("CodeTexts", "After 45 min")},
};

// Reasons are grouped by number with gaps between the groups, for instance from 12 to 20. The
// search compares codes and does not use the position of a row, so gaps cost nothing.
constexpr TCodeText CodeViolationReasonCodes[] = {
    {1, QT_TRANSLATE_NOOP("CodeTexts", "Del")},          {2, QT_TRANSLATE_NOOP("CodeTexts", "AOb")},
    {3, QT_TRANSLATE_NOOP("CodeTexts", "VOb")},          {4, QT_TRANSLATE_NOOP("CodeTexts", "BA")},
    {5, QT_TRANSLATE_NOOP("CodeTexts", "RA")},           {6, QT_TRANSLATE_NOOP("CodeTexts", "VA")},
    {7, QT_TRANSLATE_NOOP("CodeTexts", "PhA")},          {8, QT_TRANSLATE_NOOP("CodeTexts", "CC")},
    {9, QT_TRANSLATE_NOOP("CodeTexts", "BE")},           {10, QT_TRANSLATE_NOOP("CodeTexts", "UnC")},
    {11, QT_TRANSLATE_NOOP("CodeTexts", "Pm")},          {21, QT_TRANSLATE_NOOP("CodeTexts", "D&E")},
    {22, QT_TRANSLATE_NOOP("CodeTexts", "Late WD")},     {23, QT_TRANSLATE_NOOP("CodeTexts", "Concurrency")},
    {24, QT_TRANSLATE_NOOP("CodeTexts", "Punctuality")}, {25, QT_TRANSLATE_NOOP("CodeTexts", "NS")},
    {26, QT_TRANSLATE_NOOP("CodeTexts", "CU")},          {27, QT_TRANSLATE_NOOP("CodeTexts", "REA")},
    {28, QT_TRANSLATE_NOOP("CodeTexts", "LC")},          {29, QT_TRANSLATE_NOOP("CodeTexts", "FCM")},
    {30, QT_TRANSLATE_NOOP("CodeTexts", "SI")},          {31, QT_TRANSLATE_NOOP("CodeTexts", "TV")},
    {32, QT_TRANSLATE_NOOP("CodeTexts", "CER")},         {33, QT_TRANSLATE_NOOP("CodeTexts", "MC")},
    {34, QT_TRANSLATE_NOOP("CodeTexts", "PUN10")},       {35, QT_TRANSLATE_NOOP("CodeTexts", "PUN15")},
    {36, QT_TRANSLATE_NOOP("CodeTexts", "EFNP")},        {37, QT_TRANSLATE_NOOP("CodeTexts", "HB")},
    {38, QT_TRANSLATE_NOOP("CodeTexts", "STR")},         {39, QT_TRANSLATE_NOOP("CodeTexts", "PAE")},
    {40, QT_TRANSLATE_NOOP("CodeTexts", "OTH")},         {41, QT_TRANSLATE_NOOP("CodeTexts", "PC")},
    {42, QT_TRANSLATE_NOOP("CodeTexts", "D")},           {43, QT_TRANSLATE_NOOP("CodeTexts", "LT")},
    {44, QT_TRANSLATE_NOOP("CodeTexts", "PAY")},         {45, QT_TRANSLATE_NOOP("CodeTexts", "NSEF")},
    {48, QT_TRANSLATE_NOOP("CodeTexts", "SM")},          {49, QT_TRANSLATE_NOOP("CodeTexts", "LWB")},
    {50, QT_TRANSLATE_NOOP("CodeTexts", "LWA")},         {101, QT_TRANSLATE_NOOP("CodeTexts", "WQ12QS")},
    {102, QT_TRANSLATE_NOOP("CodeTexts", "WQ57QS")},     {103, QT_TRANSLATE_NOOP("CodeTexts", "ZQ12AS")},
    {104, QT_TRANSLATE_NOOP("CodeTexts", "ZQ57AS")},     {105, QT_TRANSLATE_NOOP("CodeTexts", "WM12QS")},
    {106, QT_TRANSLATE_NOOP("CodeTexts", "WM57QS")},     {107, QT_TRANSLATE_NOOP("CodeTexts", "WM12S")},
    {108, QT_TRANSLATE_NOOP("CodeTexts", "WM57S")},      {109, QT_TRANSLATE_NOOP("CodeTexts", "ZM12S")},
    {110, QT_TRANSLATE_NOOP("CodeTexts", "ZM57S")},      {111, QT_TRANSLATE_NOOP("CodeTexts", "WQ12S")},
    {112, QT_TRANSLATE_NOOP("CodeTexts", "WQ57S")},      {113, QT_TRANSLATE_NOOP("CodeTexts", "PFLWMD")},
    {114, QT_TRANSLATE_NOOP("CodeTexts", "PFLWQD")},     {121, QT_TRANSLATE_NOOP("CodeTexts", "LWFD")},
    {122, QT_TRANSLATE_NOOP("CodeTexts", "LWQSD")},      {123, QT_TRANSLATE_NOOP("CodeTexts", "LWSD")},
    {131, QT_TRANSLATE_NOOP("CodeTexts", "DM12S")},      {132, QT_TRANSLATE_NOOP("CodeTexts", "DM57S")},
    {133, QT_TRANSLATE_NOOP("CodeTexts", "LWDSD")},      {134, QT_TRANSLATE_NOOP("CodeTexts", "LWDD")},
    {135, QT_TRANSLATE_NOOP("CodeTexts", "DM12DS")},     {136, QT_TRANSLATE_NOOP("CodeTexts", "DM57DS")},
    {151, QT_TRANSLATE_NOOP("CodeTexts", "WDB")},        {152, QT_TRANSLATE_NOOP("CodeTexts", "WDD")},
    {153, QT_TRANSLATE_NOOP("CodeTexts", "WDF")},
};

// Walks the table from the top and returns the first row with the code, so the rows need no order
// and a repeated code would show its first text. The span lets tables of different length share
// this one search. A null result means that the code has no row.
const char *FindText(std::span<const TCodeText> table, int code)
{
    for (const TCodeText &row : table)
        if (row.Code == code)
            return row.Text;
    return nullptr;
}

// The translated word of a code; empty text for a code without a row.
QString TranslatedText(std::span<const TCodeText> table, int code)
{
    const char *text = FindText(table, code);
    // A row with an empty word is treated like a missing row, so the translator is not asked for
    // an empty source text.
    if (text == nullptr || *text == 0)
        return QString();
    // The translation is looked up at each call, so a change of language shows the next time a
    // text is asked for. Without a translation Qt returns the source word. The context must equal
    // the one in the table marks, or the entries are not found.
    return QCoreApplication::translate("CodeTexts", text);
}

// A fixed (untranslated) word of a code.
QString FixedText(std::span<const TCodeText> table, int code)
{
    // The words are read as Latin-1, which holds for the plain ASCII literals of the fixed tables.
    const char *text = FindText(table, code);
    return text == nullptr ? QString() : QString::fromLatin1(text);
}
} // namespace

QString MatchTypeAbbreviation(int code)
{
    return TranslatedText(MatchTypeAbbreviations, code);
}

QString EventKindName(int code)
{
    return TranslatedText(EventKindNames, code);
}

QString GenderName(int code)
{
    return TranslatedText(GenderNames, code);
}

QString GenderAbbreviation(int code)
{
    return TranslatedText(GenderAbbreviations, code);
}

QString EntryMethodName(int code)
{
    return TranslatedText(EntryMethodNames, code);
}

QString ParaClassStatusCode(int code)
{
    return TranslatedText(ParaClassStatusCodes, code);
}

// An empty result means an unknown type, since 0 already gives "Elimination".
QString DrawTypeName(int code)
{
    return TranslatedText(DrawTypeNames, code);
}

QString ConsolationTypeName(int code)
{
    return TranslatedText(ConsolationTypeNames, code);
}

QString WithdrawalTypeName(int code)
{
    return TranslatedText(WithdrawalTypeNames, code);
}

QString WithdrawalTypeAbbreviation(int code)
{
    return TranslatedText(WithdrawalTypeAbbreviations, code);
}

QString PenaltyName(int code)
{
    return TranslatedText(PenaltyNames, code);
}

QString ScoreStatusName(int code)
{
    return TranslatedText(ScoreStatusNames, code);
}

QString EntryStatusCode(int code)
{
    return TranslatedText(EntryStatusCodes, code);
}

QString EntryStatusName(int code)
{
    return TranslatedText(EntryStatusNames, code);
}

QString SignedInStatusName(int code)
{
    return TranslatedText(SignedInStatusNames, code);
}

// The result can still contain %s, as for code 2, "Not Before %s"; code 9, "Time TBA", has none.
QString OrderOfPlayNoteText(int code)
{
    return TranslatedText(OrderOfPlayNoteTexts, code);
}

QString CodeViolationReasonCode(int code)
{
    return TranslatedText(CodeViolationReasonCodes, code);
}

// The only code word here that depends on the organisation: code 3 reads "Alt" for an ITF
// organisation and "Res" for others.
QString AcceptTypeCode(int code, int organization)
{
    // This has to come before the table search, which would find the row for 3 and return "Res".
    // The word is a literal in the call so that Qt's translation tools can pick it up.
    if (code == 3 && IsItfOrganisation(organization))
        return QCoreApplication::translate("CodeTexts", "Alt");
    return TranslatedText(AcceptTypeCodes, code);
}

QString GradeName(int code)
{
    return FixedText(GradeNames, code);
}

// Formats a number with a fixed count of decimals while limiting its significant digits. Rounding
// works on the shortest decimal digits, not on the binary value: 2.675 with precision 8 and 2
// decimals has the digits 2675, keeps 267, sees an exact half after an odd digit and gives 2.68.
// In the same way 2.665 gives 2.66, because 6 is even.
QString FormatFloatFixed(double value, int precision, int digits)
{
    // Infinity and NaN have no digits to work on and show as nothing.
    if (!std::isfinite(value))
        return QString();
    // Out-of-range requests are pulled into range instead of refused. At least one significant
    // digit is needed, and 17 are enough to tell any two doubles apart.
    precision = std::clamp(precision, 1, 17);
    digits = std::clamp(digits, 0, 18);

    // The shortest decimal form that reads back as the same double:
    // significant digits and the power of ten of the first one.
    char buf[64];
    // The sign is left out here and added at the end, when it is known whether anything but zeros
    // remains. The shortest form has at most 17 digits, a point and an exponent, so the buffer has
    // ample room.
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
    if (res.ec != std::errc())
        return QString();
    std::string_view sci(buf, static_cast<size_t>(res.ptr - buf));
    // The scientific form contains an 'e', which splits the digits from the exponent.
    size_t e = sci.find('e');
    std::string sig;
    for (char c : sci.substr(0, e))
        if (c != '.')
            sig += c;
    int exponent = 0;
    // std::from_chars does not accept a leading plus sign, so it is skipped; a minus sign is read
    // as part of the number. "1.25e+01" gives the digits 125 and exponent 1.
    std::from_chars(sci.data() + e + 1 + (sci[e + 1] == '+'), sci.data() + sci.size(), exponent);
    // Zero counts as a number with one digit before the point, so it takes the same path as the
    // others and gives 0.00 for two decimals.
    bool zero = sig.find_first_not_of('0') == std::string::npos;
    if (zero)
        exponent = 0;
    // Digits before the decimal point: 123.4 has exponent 2 and gives 3. Below 0.1 the result is
    // negative: 0.05 has exponent -2 and gives -1.
    int intDigits = exponent + 1;

    QLocale locale;
    // From here on intDigits is at most precision, so keep below cannot become negative. With
    // precision 5, 123456 has six whole digits and leaves in scientific form with four decimals.
    if (intDigits > precision) {
        // Too large for the precision: scientific form.
        QString text = locale.toString(value, 'E', precision - 1);
        return text;
    }

    // Decimals kept: at most `digits`, and no more significant digits than
    // `precision`; the rest of the requested decimals are zeros.
    int keep = std::min(digits, precision - intDigits);
    // This can be 0 or less for small values. With one decimal, 0.05 gives 0 and 0.004 gives -1;
    // in the second case the value lies below half of the last decimal and the digits are dropped
    // without rounding.
    int n = intDigits + keep; // significant digits kept
    std::string kept;
    bool roundUp = false;
    if (n >= 0) {
        kept = sig.substr(0, std::min<size_t>(sig.size(), static_cast<size_t>(n)));
        // Short numbers are filled up with zeros: 12.5 with two decimals needs four digits, so 125
        // becomes 1250 and later 12.50.
        if (static_cast<int>(kept.size()) < n)
            kept.append(static_cast<size_t>(n) - kept.size(), '0');
        if (static_cast<size_t>(n) < sig.size()) {
            // The cut-off digits decide the rounding. There is at least one, and a digit other
            // than 0 after the first puts the rest above the half when the first is 5.
            std::string_view rest(sig.data() + n, sig.size() - static_cast<size_t>(n));
            bool beyondHalf = rest.substr(1).find_first_not_of('0') != std::string_view::npos;
            // When nothing is kept, an exact half goes down, as the digit before it counts as an
            // even 0: with one decimal 0.05 gives 0.0, but 0.06 gives 0.1.
            if (rest[0] > '5' || (rest[0] == '5' && beyondHalf))
                roundUp = true;
            else if (rest[0] == '5') // exactly half: to even
                roundUp = !kept.empty() && ((kept.back() - '0') % 2 == 1);
        }
    }
    if (roundUp) {
        // Carries through trailing nines. 9.996 with two decimals keeps 999, which turns into 000
        // and gets a 1 in front: 1000, shown as 10.00. It also covers an empty kept, which becomes
        // 1.
        int i = static_cast<int>(kept.size()) - 1;
        while (i >= 0 && kept[static_cast<size_t>(i)] == '9')
            kept[static_cast<size_t>(i--)] = '0';
        if (i < 0)
            kept.insert(kept.begin(), '1');
        else
            ++kept[static_cast<size_t>(i)];
    }
    // Leading zeros make sure that one digit is left for the part before the point: 0.05 with two
    // decimals keeps 5, is filled up to 005 and splits into 0 and 05.
    if (static_cast<int>(kept.size()) <= keep)
        kept.insert(kept.begin(), static_cast<size_t>(keep + 1) - kept.size(), '0');

    // The split counts from the right, so an extra digit from a carry lands in the whole part.
    std::string whole = kept.substr(0, kept.size() - static_cast<size_t>(keep));
    std::string fraction = kept.substr(kept.size() - static_cast<size_t>(keep));
    // Decimals that the precision did not allow are shown as zeros: 12345.67 with precision 5 and
    // one decimal is rounded to 12346 and shown as 12346.0.
    fraction.append(static_cast<size_t>(digits - keep), '0');
    // Tested after rounding, so that a small negative number does not show as minus zero: -0.04
    // with one decimal gives 0.0.
    bool allZero = kept.find_first_not_of('0') == std::string::npos;

    QString text;
    if (value < 0 && !allZero)
        text += u'-';
    text += QString::fromLatin1(whole.data(), static_cast<qsizetype>(whole.size()));
    if (digits > 0) {
        // The point follows the default locale, but no group separators are put in. With digits 0
        // both point and fraction are left out.
        text += locale.decimalPoint();
        text += QString::fromLatin1(fraction.data(), static_cast<qsizetype>(fraction.size()));
    }
    return text;
}

// A value of exactly 0 gives an empty text. Eight significant digits take precedence over the
// decimals: 1234567.891 with two decimals is shown as 1234567.90.
QString FormatPoints(double value, int organization)
{
    return value == 0 ? QString() : FormatFloatFixed(value, 8, organization == OrganisationAsianNames ? 4 : 2);
}

QString FormatOneDecimal(double value)
{
    return value == 0 ? QString() : FormatFloatFixed(value, 5, 1);
}

// Whole numbers with halves to even: 12.5 gives 12 and 13.5 gives 14. Only an exact 0 is blank;
// 0.3 shows as 0.
QString FormatWTN(double value)
{
    return value == 0 ? QString() : FormatFloatFixed(value, 4, 0);
}

// Four significant digits cover two decimals up to 99.99. Above that the last decimal is a filler:
// 123.456 gives 123.50.
QString FormatUTR(double value)
{
    return value == 0 ? QString() : FormatFloatFixed(value, 4, 2);
}

namespace {
// Tenths of a rating, rounded halves to even; 0 for values out of range.
int RatingTenths(double value)
{
    // Rounding after the multiplication removes the small binary error of values such as 11.2, so
    // the result can be compared with the whole numbers in the tables.
    double k = RoundHalfEven(value * 10);
    // Checked before the cast, because converting a double outside the range of int is undefined.
    // The 0 returned instead matches no row in the rating tables.
    if (!std::isfinite(k) || std::fabs(k) > 1e9)
        return 0;
    return static_cast<int>(k);
}

// Rating grades from 11.0 on (in tenths), fixed texts.
constexpr TCodeText RatingGrades[] = {
    {110, "G1*"}, {111, "G1"}, {112, "G2"}, {113, "G3"}, {114, "G4"}, {120, "O1*"}, {121, "O1"},
    {122, "O2"},  {123, "O3"}, {124, "O4"}, {131, "R1"}, {132, "R2"}, {133, "R3"},  {134, "R4"},
};

// Links a rating, in tenths so that it compares exactly, to its place in the order of ratings.
struct TRatingIndex {
    int Tenths;
    int Index;
};

// The ratings do not follow each other evenly (1.1, 1.2, then 2.1), so their places 1 to 34 are
// listed rather than calculated. The last 14 rows have the same tenths as RatingGrades.
constexpr TRatingIndex LTARatingIndexes[] = {
    {11, 1},   {12, 2},   {21, 3},   {22, 4},   {31, 5},   {32, 6},   {41, 7},   {42, 8},   {51, 9},
    {52, 10},  {61, 11},  {62, 12},  {71, 13},  {72, 14},  {81, 15},  {82, 16},  {91, 17},  {92, 18},
    {101, 19}, {102, 20}, {110, 21}, {111, 22}, {112, 23}, {113, 24}, {114, 25}, {120, 26}, {121, 27},
    {122, 28}, {123, 29}, {124, 30}, {131, 31}, {132, 32}, {133, 33}, {134, 34},
};
} // namespace

// Chooses between a number and a grade by organisation; a rating of exactly 0 gives an empty text.
QString FormatRating(double value, int organization)
{
    if (value == 0)
        return QString();
    if (organization == OrganisationCounties) {
        // The unrounded value decides: 10.2 is shown as a number, while 11.2 becomes 112 tenths
        // and is shown as G2. From 11 on, a value without a row, such as 11.5, gives an empty
        // text.
        if (value < 11)
            return FormatFloatFixed(value, 4, 1);
        return FixedText(RatingGrades, RatingTenths(value));
    }
    // Five significant digits limit the four decimals: 12.34567 is rounded to 12.346 and shown as
    // 12.3460.
    return FormatFloatFixed(value, 5, organization == OrganisationSinglesRatings ? 2 : 4);
}

// Gives the place of a rating in the table, so that uneven ratings can be compared by position:
// 10.2 becomes 102 tenths and place 20. A rating that is not listed, such as 1.3, gives 0, which
// lies below the first place.
int LTARatingIndex(double value)
{
    int k = RatingTenths(value);
    for (const TRatingIndex &row : LTARatingIndexes)
        if (row.Tenths == k)
            return row.Index;
    return 0;
}
