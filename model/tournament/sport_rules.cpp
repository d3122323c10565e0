// The entry of each sport, and TTournament::InitSport: what differs per
// sport at the tournament level (points word, number of sets, usual
// winning score, the standing rules a pool offers in order and the
// statistic columns of pool and Swiss tables).

#include "model/tournament/sport_rules.h"

#include "model/competition/scoring_format.h"
#include "model/tournament/tournament.h"

#include "model/base/message_service.h"
#include "model/vocabulary/organisations.h"
#include "model/vocabulary/rule.h"
#include "model/vocabulary/sports.h"
#include "model/vocabulary/stat.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <utility>

namespace {

using TCaptions = std::initializer_list<std::pair<int, const char *>>;

// The lists of one sport (or group of sports) and tournament type.
struct TSportLists {
    // One row can serve several sports that share everything below, as {5, 6, 8, 9} does.
    std::initializer_list<int> Sports;
    int TournamentType; // -1: any type
    // Vocabulary IDs in the order the tournament offers them; InitSport carries this order into
    // RuleList.
    std::initializer_list<int> Rules;
    std::initializer_list<int> Stats;
    // Pairs of ID and caption. A caption may name an ID outside the row's own list: sport 4
    // captions statistics 9 and 10, which its Stats leave out.
    TCaptions RuleCaptions;
    TCaptions StatCaptions;
};

// InitSport takes the first fitting row, so a row with this type hides later rows of the same
// sport.
constexpr int kAnyType = -1;

// Sports 0 and 15 depend on the organisation as well; their lists are
// built in ApplyTennisLists.
const TSportLists kSportLists[] = {
    {{1},
     ttRacquet,
     {1, 2, 3, 4, 17, 5, 6, 7, 16, 18, 15, 10, 19},
     {2, 3, 51, 52},
     {{2, "Game Difference"},
      {3, "Point Difference"},
      {6, "Relative Game Difference"},
      {7, "Relative Point Difference"},
      {17, "Games For"},
      {4, "Points For"}},
     {{51, "Games"}, {52, "Points"}}},
    {{1},
     ttRacquetLeague,
     {1, 11, 2, 17, 3, 4, 5, 12, 6, 7, 16, 18, 10},
     {2, 3, 4, 5, 6, 53, 54, 55},
     {{2, "Game Difference"},
      {17, "Games For"},
      {3, "Point Difference"},
      {4, "Points For"},
      {6, "Relative Game Difference"},
      {7, "Relative Point Difference"}},
     {{54, "Games"}, {55, "Points"}}},
    {{2, 16},
     ttRacquet,
     {1, 2, 3, 5, 6, 7, 15, 10},
     {2, 3, 51, 52},
     {{2, "Game Difference"},
      {3, "Point Difference"},
      {6, "Relative Game Difference"},
      {7, "Relative Point Difference"}},
     {{51, "Games"}, {52, "Points"}}},
    {{2, 16},
     ttRacquetLeague,
     {1, 11, 2, 17, 3, 4, 5, 12, 6, 7, 16, 18, 10, 19, 15},
     {3, 4, 5, 6, 2, 53, 54, 55},
     {{2, "Game Difference"},
      {3, "Point Difference"},
      {6, "Relative Game Difference"},
      {7, "Relative Point Difference"},
      {17, "Games For"},
      {4, "Points For"}},
     {{54, "Games"}, {55, "Points"}}},
    {{3},
     ttRacquet,
     {1, 2, 3, 4, 5, 6, 7, 15},
     {2, 3, 51, 52},
     {{2, "Game Difference"},
      {3, "Point Difference"},
      {4, "Points For"},
      {6, "Relative Game Difference"},
      {7, "Relative Point Difference"}},
     {{51, "Games"}, {52, "Points"}}},
    {{3},
     ttRacquetLeague,
     {1, 11, 2, 3, 4, 5, 12, 6, 7, 16, 18, 19},
     {2, 3, 53, 54, 55},
     {{2, "Game Difference"},
      {3, "Point Difference"},
      {4, "Points For"},
      {6, "Relative Game Difference"},
      {7, "Relative Point Difference"}},
     {{54, "Games"}, {55, "Points"}}},
    {{4},
     kAnyType,
     {1, 2, 3, 4, 5, 6, 7, 8, 9, 23, 24, 16},
     {2, 3, 4, 6, 51, 13, 52, 14},
     {{3, "Point Difference"},
      {4, "Points For"},
      {7, "Relative Point Difference"},
      {9, "Point Ratio"},
      {24, "Relative Point Ratio"}},
     {{9, "P+"}, {10, "P-"}, {14, "PRatio"}, {52, "Points"}}},
    {{5, 6, 8, 9},
     kAnyType,
     {1, 3, 4, 5, 7, 9, 16},
     {2, 3, 4, 5, 6, 52},
     {{3, "Goal Difference"}, {4, "Goals For"}, {7, "Relative Goal Difference"}, {9, "Goal Ratio"}},
     {{52, "Goals"}}},
    {{7},
     kAnyType,
     {1, 3, 4, 5, 7, 9, 24},
     {2, 3, 4, 5, 6, 52},
     {{3, "Point Difference"},
      {4, "Points For"},
      {7, "Relative Point Difference"},
      {9, "Point Ratio"},
      {24, "Relative Point Ratio"}},
     {{9, "P+"}, {10, "P-"}, {52, "Points"}}},
    {{10},
     ttRacquet,
     {1, 2, 3, 5, 6, 7, 15, 10},
     {2, 3, 51, 52},
     {{2, "Game Difference"},
      {3, "Point Difference"},
      {6, "Relative Game Difference"},
      {7, "Relative Point Difference"}},
     {{51, "Games"}, {52, "Points"}}},
    {{10},
     ttRacquetLeague,
     {1, 11, 2, 17, 3, 4, 5, 12, 6, 7, 16, 18, 10, 19},
     {2, 3, 53, 54, 55},
     {{2, "Game Difference"},
      {3, "Point Difference"},
      {6, "Relative Game Difference"},
      {7, "Relative Point Difference"},
      {17, "Games For"},
      {4, "Points For"}},
     {{54, "Games"}, {55, "Points"}}},
    {{11}, ttRacquet, {1, 2, 3, 4, 5, 6, 7, 10, 15, 13, 14}, {2, 3, 51, 52}, {}, {{52, "Legs"}}},
    {{11}, ttRacquetLeague, {1, 11, 2, 17, 3, 4, 5, 12, 6, 7, 16, 18, 10, 19}, {2, 3, 4, 5, 6, 53}, {}, {{53, "Legs"}}},
    {{13}, ttRacquet, {1, 2, 3, 4, 5, 6, 7, 10, 15, 13, 14}, {2, 3, 9}, {}, {}},
    {{13}, ttRacquetLeague, {1, 11, 2, 17, 3, 4, 5, 12, 6, 7, 16, 18, 10, 19}, {2, 3, 4, 5, 6, 53}, {}, {}},
};

// One entry per sport that has rules of its own; every other sport gets
// kOtherSport.
constexpr TSportRules kSports[] = {
    {.Sport = SportTennis,
     .HasDefaults = true,
     .PointsName = "Games",
     .NumSets = 3,
     .DefaultScore = 6,
     .TieBreakRowInDialog = true,
     .Validity = TSetValidity::Tennis,
     .Completion = TScoreCompletion::Tennis,
     .CompletesDecidedScores = true,
     .ScoreSheet = TScoreSheetLayout::Tennis},
    {.Sport = SportSquash,
     .HasDefaults = true,
     .PointsName = "Points",
     .NumSets = 5,
     .DefaultScore = 11,
     .FirstOfficialColumn = "Referee",
     .SecondOfficialColumn = "Marker",
     .SecondOfficialListCaption = "Marker",
     .SecondOfficialLabel = "Marker",
     .HasSecondOfficial = true,
     .Validity = TSetValidity::Squash,
     .Completion = TScoreCompletion::Squash,
     .CompletesDecidedScores = true,
     .ScoreSheet = TScoreSheetLayout::Squash,
     .PortraitScoreSheet = true},
    {.Sport = SportBadminton,
     .HasDefaults = true,
     .PointsName = "Points",
     .NumSets = 3,
     .DefaultScore = 21,
     .SecondOfficialListCaption = "S. Judge",
     .HasSecondOfficial = true,
     .OffersIdField = true,
     .HasShuttles = true,
     .Validity = TSetValidity::Badminton,
     .Completion = TScoreCompletion::Badminton,
     .CompletesDecidedScores = true,
     .ScoreSheet = TScoreSheetLayout::Badminton},
    {.Sport = SportTableTennis,
     .HasDefaults = true,
     .PointsName = "Points",
     .NumSets = 7,
     .DefaultScore = 11,
     .CourtWords = {"Table", "table", "Tables", "tables"},
     .SecondOfficialColumn = "Assistant-Umpire",
     .SecondOfficialListCaption = "Assistant-Umpire",
     .SecondOfficialLabel = "Assistant-Umpire",
     .HasSecondOfficial = true,
     .Validity = TSetValidity::TableTennis,
     .Completion = TScoreCompletion::TableTennis,
     .CompletesDecidedScores = true,
     .ScoreSheet = TScoreSheetLayout::TableTennis,
     .PortraitScoreSheet = true,
     .ResultColumnOnCard = true},
    {.Sport = SportVolleyball,
     .HasDefaults = true,
     .PointsName = "Points",
     .NumSets = 5,
     .DefaultScore = 0,
     .Validity = TSetValidity::Volleyball,
     .Completion = TScoreCompletion::Volleyball,
     .ScoreSheet = TScoreSheetLayout::Volleyball,
     .PortraitScoreSheet = true},
    {.Sport = 5, .HasDefaults = true, .PointsName = "Goals", .NumSets = 1, .DefaultScore = 0, .Show0_0 = true},
    {.Sport = 6, .HasDefaults = true, .PointsName = "Goals", .NumSets = 1, .DefaultScore = 0, .Show0_0 = true},
    {.Sport = 7, .HasDefaults = true, .PointsName = "Points", .NumSets = 1, .DefaultScore = 0, .Show0_0 = true},
    {.Sport = 8, .HasDefaults = true, .PointsName = "Goals", .NumSets = 1, .DefaultScore = 0, .Show0_0 = true},
    {.Sport = 9, .HasDefaults = true, .PointsName = "Goals", .NumSets = 1, .DefaultScore = 0, .Show0_0 = true},
    {.Sport = 10, .HasDefaults = true, .PointsName = "Points", .NumSets = 5, .DefaultScore = 16},
    {.Sport = 11, .HasDefaults = true, .PointsName = "Legs", .NumSets = 5, .DefaultScore = 6},
    {.Sport = SportJudo,
     .HasDefaults = true,
     .NumSets = 1,
     .DefaultScore = 10,
     .CourtWords = {"Mat", "mat", "Mats", "mats"},
     .SidesArePlayers = true,
     .Validity = TSetValidity::Judo,
     .Completion = TScoreCompletion::None,
     .NameWithoutScoreSheet = "judo"},
    {.Sport = SportTennisVariant,
     .HasDefaults = true,
     .PointsName = "Games",
     .NumSets = 3,
     .DefaultScore = 6,
     .Validity = TSetValidity::Tennis,
     .Completion = TScoreCompletion::Tennis,
     .CompletesDecidedScores = true},
    {.Sport = SportBadmintonVariant,
     .HasDefaults = true,
     .PointsName = "Points",
     .NumSets = 3,
     .DefaultScore = 21,
     .CompletesDecidedScores = true},
    // Any other sport.
    {},
};

// Takes whatever entry stands last, so the empty one must stay at the end; a sport added below it
// would become the fallback for every unknown code.
constexpr const TSportRules &kOtherSport = kSports[std::size(kSports) - 1];

bool Has(std::initializer_list<int> values, int value)
{
    for (int v : values)
        if (v == value)
            return true;
    return false;
}

// Appends the rules of the vocabulary with these IDs, in this order.
void FillRuleList(const TRules &rules, TRuleList &list, std::initializer_list<int> ruleIDs)
{
    // Does not clear the list, so InitSport empties RuleList beforehand. An ID the vocabulary
    // lacks is skipped silently and the rest close up: {1, 2, 3} without rule 2 gives 1, 3.
    for (int id : ruleIDs)
        if (TRule *r = rules.ItemByID(id))
            list.Add(r);
}

// Replaces the list by the statistics with these IDs, in this order.
void FillStatList(const TStats &stats, TStatList &list, std::initializer_list<int> statIDs)
{
    // Clearing here lets InitSport fill the same list again when an organisation needs other
    // columns.
    list.Clear();
    for (int id : statIDs)
        if (TStat *s = stats.ItemByID(id))
            list.Add(s);
}

} // namespace

// Searches the table from the front, so of two entries with one code the first would win. The
// reference points into a constant table and stays valid for the whole run.
const TSportRules &SportRules(int sport)
{
    for (const TSportRules &rules : kSports)
        if (rules.Sport == sport)
            return rules;
    return kOtherSport;
}

// Together with SportRulesEnd it spans the table as a half-open range. The last entry has Sport
// -1, so a loop meant for real sports has to pass over it.
const TSportRules *SportRulesBegin()
{
    return std::begin(kSports);
}

const TSportRules *SportRulesEnd()
{
    return std::end(kSports);
}

// A format decides even when its count is 0; the tournament is asked only without a format. A
// format of 5 sets in a tournament of 3 gives 5, and no format gives 3.
int SetCountOf(const TScoringFormat *format, const TTournament *tournament)
{
    if (format)
        return format->NumSets;
    return tournament ? tournament->NumSets : 0;
}

int CardSetColumns(const TScoringFormat *format)
{
    // The maximum also covers a format whose NumSets is 0, which still gets one column.
    return std::max(1, format ? format->NumSets : 1);
}

// Clears the lists, copies the entry's defaults, chooses rules and statistics by sport, tournament
// type and organisation, and then announces the change. It reads Organization and writes captions
// into the Rules and Stats vocabularies, so all three must be set up before the call.
void TTournament::InitSport(int aSport, TTournamentType tournamentType)
{
    // The field keeps one byte, so a code must lie in 0 to 255; the lookups below use the uncut
    // aSport.
    Sport = static_cast<unsigned char>(aSport);
    RuleList.Clear();
    StatList.Clear();
    SwissStatList.Clear();

    const TSportRules &defaults = SportRules(aSport);
    // Without defaults PointsName, NumSets and DefaultScore keep their earlier values, and
    // RuleList and StatList stay empty.
    if (!defaults.HasDefaults) {
        ShowModelMessage(QStringLiteral("Sport not initialized"));
    } else {
        // Judo's entry has no points word, so the tournament keeps the one it had.
        if (defaults.PointsName)
            PointsName = QString::fromLatin1(defaults.PointsName);
        NumSets = defaults.NumSets;
        DefaultScore = defaults.DefaultScore;
        if (defaults.Show0_0)
            Show0_0 = true;

        // Writes into the vocabulary's own entry, so the caption shows wherever that statistic is
        // listed, SwissStatList included.
        auto setStatCaption = [this](int id, const char *caption) {
            if (TStat *s = Stats->ItemByID(id))
                s->Caption = QString::fromLatin1(caption);
        };

        // Tennis scoring is handled in code because its columns vary with the organisation, for
        // which the table has no field. A tournament type other than the two below leaves RuleList
        // and StatList empty.
        if (IsTennisScored(aSport)) {
            if (tournamentType == ttRacquet) {
                FillRuleList(*Rules, RuleList, {1, 2, 3, 4, 5, 6, 7, 10, 15, 13, 14, 25, 26});
                // The starting choice; each of the two tests below replaces it whole when it
                // holds.
                FillStatList(*Stats, StatList, {3, 2, 51, 52});
                if (HasWinsStatistics(Organization)) {
                    FillStatList(*Stats, StatList, {4, 3, 21, 22});
                    setStatCaption(4, "Wins");
                }
                // Tested after the wins statistics and not as an alternative to them, so if both
                // hold, this list stays.
                if (Organization == OrganisationGradedNrt) {
                    FillStatList(*Stats, StatList, {3, 2, 51, 52, 21, 22});
                    // Statistic 4 is not in the list just filled, but SwissStatList below holds it
                    // and shows this caption.
                    setStatCaption(4, "Wins");
                }
            } else if (tournamentType == ttRacquetLeague) {
                FillRuleList(*Rules, RuleList, {1, 11, 2, 17, 3, 4, 5, 12, 6, 7, 16, 18, 10, 19, 21, 13, 14, 22, 15});
                // League totals put statistic 21 after 54 and 22 after 55; the other columns are
                // the same in both lists.
                if (HasLeagueTotals(Organization))
                    FillStatList(*Stats, StatList, {3, 4, 5, 6, 2, 53, 54, 21, 55, 22});
                else
                    FillStatList(*Stats, StatList, {3, 4, 5, 6, 2, 53, 54, 55});
            }
        } else {
            // Sport 1 in a ttRacquetLeague tournament passes over its ttRacquet row and stops at
            // the second row; sport 4 fits its single row whatever the type. If no row fits, both
            // lists stay empty.
            for (const TSportLists &row : kSportLists) {
                if (!Has(row.Sports, aSport))
                    continue;
                if (row.TournamentType != kAnyType && row.TournamentType != tournamentType)
                    continue;
                FillRuleList(*Rules, RuleList, row.Rules);
                FillStatList(*Stats, StatList, row.Stats);
                // The ID is looked up in the whole vocabulary, and a rule without a pair keeps the
                // caption it has. For sport 5, rule 3 becomes "Goal Difference" while rule 1 is
                // untouched.
                for (const auto &[id, caption] : row.RuleCaptions)
                    if (TRule *r = Rules->ItemByID(id))
                        r->Caption = QString::fromLatin1(caption);
                for (const auto &[id, caption] : row.StatCaptions)
                    setStatCaption(id, caption);
                // A second fitting row would append its rules to those already in RuleList.
                break;
            }
        }
    }

    // The Swiss columns are the same for every sport and are filled even when the sport has no
    // defaults.
    FillStatList(*Stats, SwissStatList, {3, 4, 23, 51, 52});
    // Fired last, so a handler finds the lists and defaults complete; it also fires for a sport
    // without defaults, after the message.
    if (OnChangeSport)
        OnChangeSport(this);
}
