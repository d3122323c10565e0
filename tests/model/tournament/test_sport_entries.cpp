// The sport entries: what each sport answers (words, officials, the
// dialog's rows, validity, completion, the score sheet), checked over every
// sport and one without an entry; and the two set-count rules.

#include "model/model_fixture.h"

#include "model/competition/scoring_format.h"
#include "model/draws/score_rules.h"
#include "model/tournament/sport_rules.h"
#include "model/vocabulary/set_types.h"

#include <QString>

#include <set>

namespace {

// Compares the rules of each listed sport with a table of expected answers. The main test looks up
// a sport's entry, checks its words and flags, then puts the sport and its default score into T,
// because the score check takes them from the open tournament. The other tests walk the entry
// table itself, whose last entry serves sports without one of their own, and check how many sets a
// format or tournament yields. Text turns a null pointer into an empty string, so a rule without a
// word matches "" in the table.
QString Text(const char *text)
{
    return text ? QString::fromLatin1(text) : QString();
}

// One typed set: the box fills in (Filled) Value on the other side.
struct TCompletionCase {
    // The first two numbers are the set type and its set score, and Typed is the score entered on
    // one side. With SetTypeDefault and set score 6, typing 5 in sport 0 gives 7 for the other
    // side, while typing 3 in sport 11 gives 6. Value is not compared when Filled is false.
    int SetType, SetScore, Typed;
    bool Filled;
    int Value;
};

// The rows fill this struct by position. Swapping two neighbouring fields of the same type, such
// as two of the flags, would still compile and silently change what the rows mean, so fields and
// rows must change together.
struct TSportCase {
    int Sport;
    // The lower-case forms are not stored, as the test derives them from these two words.
    const char *Court, *Courts;
    const char *FirstOfficial, *SecondOfficial, *ListCaption, *Label;
    bool SecondOfficialOffered, IdField, Shuttles, TieBreakRow, SidesArePlayers, CompletesDecided;
    TScoreSheetLayout Sheet;
    bool Portrait;
    // Read only when Sheet is L::None; rows with a sheet leave it empty.
    const char *NoSheetName;
    bool ResultColumn;
    // Set 1 of a match without a format, at the sport's usual winning score.
    int High, Low;
    // Expected for both orders of the two scores. A score of 21-20 is invalid in sport 2 but valid
    // in sport 16, and 6-5 is invalid in sport 0 but valid in sport 11.
    bool Valid;
    TCompletionCase Completion;
};

using L = TScoreSheetLayout;

// Sports 12, 14 and 99 have no entry of their own, so their rows must stay alike except for the
// number and the name built from it. Sport 11 expects the same values but does have an entry. A
// new entry for one of the three would change its row here and the sport lists in the next test.
const TSportCase kSports[] = {
    {0,
     "Court",
     "Courts",
     "Umpire",
     "Service Judge",
     "",
     "",
     false,
     false,
     false,
     true,
     false,
     true,
     L::Tennis,
     false,
     "",
     false,
     6,
     5,
     false,
     {SetTypeDefault, 6, 5, true, 7}},
    {1,    "Court", "Courts", "Referee", "Marker", "Marker", "Marker",
     true, false,   false,    false,     false,    true,     L::Squash,
     true, "",      false,    12,        9,        false,    {SetTypeElevenTwoClear, 11, 10, true, 12}},
    {2,
     "Court",
     "Courts",
     "Umpire",
     "Service Judge",
     "S. Judge",
     "",
     true,
     true,
     true,
     false,
     false,
     true,
     L::Badminton,
     false,
     "",
     false,
     21,
     20,
     false,
     {SetTypeFifteenUpTo21, 15, 13, true, 15}},
    {3,
     "Table",
     "Tables",
     "Umpire",
     "Assistant-Umpire",
     "Assistant-Umpire",
     "Assistant-Umpire",
     true,
     false,
     false,
     false,
     false,
     true,
     L::TableTennis,
     true,
     "",
     true,
     11,
     10,
     false,
     {SetTypeDefault, 11, 10, true, 12}},
    {4,
     "Court",
     "Courts",
     "Umpire",
     "Service Judge",
     "",
     "",
     false,
     false,
     false,
     false,
     false,
     false,
     L::Volleyball,
     true,
     "",
     false,
     3,
     1,
     true,
     {SetTypeTwentyFivePoints, 0, 24, true, 26}},
    {5,
     "Court",
     "Courts",
     "Umpire",
     "Service Judge",
     "",
     "",
     false,
     false,
     false,
     false,
     false,
     false,
     L::None,
     false,
     "sport 5",
     false,
     3,
     1,
     true,
     {SetTypeDefault, 5, 2, true, 5}},
    {6,
     "Court",
     "Courts",
     "Umpire",
     "Service Judge",
     "",
     "",
     false,
     false,
     false,
     false,
     false,
     false,
     L::None,
     false,
     "sport 6",
     false,
     3,
     1,
     true,
     {SetTypeDefault, 5, 2, true, 5}},
    {7,
     "Court",
     "Courts",
     "Umpire",
     "Service Judge",
     "",
     "",
     false,
     false,
     false,
     false,
     false,
     false,
     L::None,
     false,
     "sport 7",
     false,
     3,
     1,
     true,
     {SetTypeDefault, 5, 2, true, 5}},
    {8,
     "Court",
     "Courts",
     "Umpire",
     "Service Judge",
     "",
     "",
     false,
     false,
     false,
     false,
     false,
     false,
     L::None,
     false,
     "sport 8",
     false,
     3,
     1,
     true,
     {SetTypeDefault, 5, 2, true, 5}},
    {9,
     "Court",
     "Courts",
     "Umpire",
     "Service Judge",
     "",
     "",
     false,
     false,
     false,
     false,
     false,
     false,
     L::None,
     false,
     "sport 9",
     false,
     3,
     1,
     true,
     {SetTypeDefault, 5, 2, true, 5}},
    {10,
     "Court",
     "Courts",
     "Umpire",
     "Service Judge",
     "",
     "",
     false,
     false,
     false,
     false,
     false,
     false,
     L::None,
     false,
     "sport 10",
     false,
     16,
     15,
     true,
     {SetTypeDefault, 16, 16, false, 0}},
    {11,
     "Court",
     "Courts",
     "Umpire",
     "Service Judge",
     "",
     "",
     false,
     false,
     false,
     false,
     false,
     false,
     L::None,
     false,
     "sport 11",
     false,
     6,
     5,
     true,
     {SetTypeDefault, 6, 3, true, 6}},
    {12,
     "Court",
     "Courts",
     "Umpire",
     "Service Judge",
     "",
     "",
     false,
     false,
     false,
     false,
     false,
     false,
     L::None,
     false,
     "sport 12",
     false,
     6,
     5,
     true,
     {SetTypeDefault, 6, 3, true, 6}},
    {13,       "Mat",           "Mats",
     "Umpire", "Service Judge", "",
     "",       false,           false,
     false,    false,           true,
     false,    L::None,         false,
     "judo",   false,           3,
     0,        false,           {SetTypeDefault, 10, 0, false, 0}},
    {14,
     "Court",
     "Courts",
     "Umpire",
     "Service Judge",
     "",
     "",
     false,
     false,
     false,
     false,
     false,
     false,
     L::None,
     false,
     "sport 14",
     false,
     6,
     5,
     true,
     {SetTypeDefault, 6, 3, true, 6}},
    {15,         "Court",         "Courts",
     "Umpire",   "Service Judge", "",
     "",         false,           false,
     false,      false,           false,
     true,       L::None,         false,
     "sport 15", false,           6,
     5,          false,           {SetTypeDefault, 6, 5, true, 7}},
    {16,
     "Court",
     "Courts",
     "Umpire",
     "Service Judge",
     "",
     "",
     false,
     false,
     false,
     false,
     false,
     true,
     L::None,
     false,
     "sport 16",
     false,
     21,
     20,
     true,
     {SetTypeDefault, 21, 20, true, 21}},
    {99,
     "Court",
     "Courts",
     "Umpire",
     "Service Judge",
     "",
     "",
     false,
     false,
     false,
     false,
     false,
     false,
     L::None,
     false,
     "sport 99",
     false,
     6,
     5,
     true,
     {SetTypeDefault, 6, 3, true, 6}},
};

// Adds nothing to ModelTest but a suite name of its own. The tests below stand outside the unnamed
// namespace and can still use it, since they are in the same source file.
class SportEntriesTest : public ModelTest {};

} // namespace

TEST_F(SportEntriesTest, EverySportAnswersItsRules)
{
    for (const TSportCase &c : kSports) {
        // Names the sport in each failure message, as the checks in the loop are otherwise the
        // same for every row.
        SCOPED_TRACE(testing::Message() << "sport " << c.Sport);
        // Holds a reference to the entry itself, so sports without one all read the same object
        // here.
        const TSportRules &rules = SportRules(c.Sport);
        EXPECT_EQ(Text(rules.CourtWords[0]), Text(c.Court));
        // The four words are the singular, the singular in lower case, the plural and the plural
        // in lower case, for example "Table", "table", "Tables", "tables" for sport 3.
        EXPECT_EQ(Text(rules.CourtWords[1]), Text(c.Court).toLower());
        EXPECT_EQ(Text(rules.CourtWords[2]), Text(c.Courts));
        EXPECT_EQ(Text(rules.CourtWords[3]), Text(c.Courts).toLower());
        EXPECT_EQ(Text(rules.FirstOfficialColumn), Text(c.FirstOfficial));
        EXPECT_EQ(Text(rules.SecondOfficialColumn), Text(c.SecondOfficial));
        EXPECT_EQ(Text(rules.SecondOfficialListCaption), Text(c.ListCaption));
        EXPECT_EQ(Text(rules.SecondOfficialLabel), Text(c.Label));
        EXPECT_EQ(rules.HasSecondOfficial, c.SecondOfficialOffered);
        EXPECT_EQ(rules.OffersIdField, c.IdField);
        EXPECT_EQ(rules.HasShuttles, c.Shuttles);
        EXPECT_EQ(rules.TieBreakRowInDialog, c.TieBreakRow);
        EXPECT_EQ(rules.SidesArePlayers, c.SidesArePlayers);
        EXPECT_EQ(rules.CompletesDecidedScores, c.CompletesDecided);
        EXPECT_EQ(rules.ScoreSheet, c.Sheet);
        EXPECT_EQ(rules.PortraitScoreSheet, c.Portrait);
        if (c.Sheet == L::None) {
            // An entry may leave the name null, and then the number is used. The shared entry
            // needs this, because one fixed name could not give "sport 12", "sport 14" and "sport
            // 99".
            EXPECT_EQ(rules.NameWithoutScoreSheet ? Text(rules.NameWithoutScoreSheet)
                                                  : QStringLiteral("sport %1").arg(c.Sport),
                      Text(c.NoSheetName));
        }
        EXPECT_EQ(rules.ResultColumnOnCard, c.ResultColumn);

        // The rules of a score follow the open tournament's sport.
        T.Sport = static_cast<unsigned char>(c.Sport);
        // T lives through the whole loop, so the default score must be set for every row. Without
        // the fallback to 6, sport 14 would be judged by the score left behind by sport 13.
        T.DefaultScore = rules.HasDefaults ? rules.DefaultScore : 6;
        EXPECT_EQ(IsValidSetScore(nullptr, 1, c.High, c.Low), c.Valid);
        // The same set seen from the other side must get the same verdict.
        EXPECT_EQ(IsValidSetScore(nullptr, 1, c.Low, c.High), c.Valid);

        const TCompletionCase &k = c.Completion;
        // Starts at a number no row expects, so a call that reports success without writing a
        // value is noticed.
        int value = -1;
        EXPECT_EQ(AutoCompleteScore(c.Sport, k.SetType, 1, k.SetScore, k.Typed, 0, value), k.Filled);
        if (k.Filled) {
            EXPECT_EQ(value, k.Value);
        }
    }
}

TEST_F(SportEntriesTest, EachSportHasOneEntryAndOthersShareTheLast)
{
    std::set<int> seen;
    // The shared last entry is part of this walk too, so looking up its own number must lead back
    // to it.
    for (const TSportRules *r = SportRulesBegin(); r != SportRulesEnd(); ++r) {
        // insert reports false in second when the number is already present, which exposes two
        // entries for one sport.
        EXPECT_TRUE(seen.insert(r->Sport).second) << "sport " << r->Sport;
        // Compares addresses, not contents, so it proves that the lookup reaches this very entry.
        EXPECT_EQ(&SportRules(r->Sport), r);
    }
    EXPECT_EQ(SportRulesEnd()[-1].Sport, -1);
    // Covers gaps within the range (12, 14), numbers above it (17, 99) and a negative one.
    // HasDefaults is false for them, which tells a sport without an entry from one that has it.
    for (int sport : {12, 14, 17, 99, -5}) {
        EXPECT_EQ(&SportRules(sport), &SportRulesEnd()[-1]) << "sport " << sport;
        EXPECT_FALSE(SportRules(sport).HasDefaults);
    }
    for (int sport : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 16})
        EXPECT_TRUE(SportRules(sport).HasDefaults) << "sport " << sport;
}

TEST_F(SportEntriesTest, SetCountIsTheFormatsElseTheTournamentsAndACardAlwaysHasAColumn)
{
    TScoringFormat *format = T.ScoringFormats->Add();
    T.NumSets = 5;
    struct TCase {
        bool WithFormat;
        int FormatSets;
        bool WithTournament;
        int SetCount, CardColumns;
    };
    // A format decides even when its count is 0 or negative: -2 comes back as -2. Without a format
    // the tournament's 5 counts, and without both the result is 0. Card columns come from the
    // format alone and never drop below 1, so the first case gives 5 sets but 1 column.
    const TCase cases[] = {
        {false, 0, true, 5, 1}, {false, 0, false, 0, 1}, {true, 3, true, 3, 3},
        {true, 0, true, 0, 1},  {true, -2, true, -2, 1}, {true, 7, false, 7, 7},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.WithFormat << " " << c.FormatSets << " " << c.WithTournament);
        // One format object serves all cases. It is also written in the cases that pass null,
        // where it must have no effect.
        format->NumSets = c.FormatSets;
        const TScoringFormat *f = c.WithFormat ? format : nullptr;
        EXPECT_EQ(SetCountOf(f, c.WithTournament ? &T : nullptr), c.SetCount);
        EXPECT_EQ(CardSetColumns(f), c.CardColumns);
    }
}
