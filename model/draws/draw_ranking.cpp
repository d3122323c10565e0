// TDraw: the pool standings. Every ranking recomputes the standing values
// of each entry line from the pool's matches, gives every line the first
// place of the pool (an empty or excluded line the last), and then lets a
// chain of tie-break steps split the lines that still share a rank. Each
// step puts a key on the lines (SortValue, lower ranks first) and calls
// RankBySortValue, which only ever splits a group of equal rank: lines of
// other groups stay where they are.

#include "model/base/utils.h"
#include "model/draws/draw.h"

#include "model/vocabulary/draw_types.h"
#include "model/vocabulary/entry_statuses.h"
#include "model/vocabulary/score_statuses.h"
#include "model/vocabulary/standing_rules.h"
#include "model/vocabulary/winners.h"

#include "model/base/lists.h"
#include "model/competition/entry.h"
#include "model/competition/stage_entry.h"
#include "model/competition/stage_lists.h"
#include "model/draws/entry_stats.h"
#include "model/draws/match.h"
#include "model/draws/sub_match.h"
#include "model/draws/tie_break_chains.h"
#include "model/tournament/tournament.h"
#include "model/vocabulary/rule.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <span>

namespace {

// The figures of a document's matches may lie anywhere in the int range: a
// total of them is added up in 64 bits and held to the int range.
void AddHeld(int &total, qint64 value)
{
    // The int is widened before the addition, so the sum does not wrap for values of int size:
    // 2147483647 plus 1 stays 2147483647.
    total = HeldToInt(total + value);
}

// Round to the nearest integer, halves to even, kept within int.
int RoundKey(double value)
{
    if (std::isnan(value))
        return 0;
    // The bounds are tested before the cast because casting a double outside the int range is
    // undefined. With halves going to the even neighbour, 2.5 gives 2 and 3.5 gives 4.
    const double r = std::nearbyint(value);
    if (r >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (r <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(r);
}

// f / (f + a) as a share; 0 when nothing was played (or the sum is 0).
double Share(int f, int a)
{
    const double sum = static_cast<double>(f) + a;
    return sum == 0 ? 0.0 : f / sum;
}

double Ratio(int f, int a)
{
    return a == 0 ? TEntryStats::MaxRatio : static_cast<double>(f) / a;
}

// Seen from the line: side 1 when it is the cell's Source1, else side 2.
int SideOf(const TMatch *m, const TMatch *line)
{
    // Whatever is not Source1 is taken for side 2, so the line must be one of the two; the callers
    // pass matches from the line's own GetPouleMatches.
    return m->Source1 == line ? 1 : 2;
}

TMatch *OpponentOf(const TMatch *m, const TMatch *line)
{
    return m->Source1 == line ? m->Source2 : m->Source1;
}

int GamesWon(const TMatch *m, int side)
{
    // The For and Against totals of a match are kept from side 1's view, so for side 2 the pair is
    // swapped, here and in the next three helpers.
    return side == 1 ? m->GamesFor() : m->GamesAgainst();
}

int GamesLost(const TMatch *m, int side)
{
    return side == 1 ? m->GamesAgainst() : m->GamesFor();
}

int SetsWon(const TMatch *m, int side)
{
    return side == 1 ? m->SetsFor() : m->SetsAgainst();
}

int SetsLost(const TMatch *m, int side)
{
    return side == 1 ? m->SetsAgainst() : m->SetsFor();
}

int SetDifference(const TMatch *m, int side)
{
    return side == 1 ? m->SetSaldo() : -m->SetSaldo();
}

int GameDifference(const TMatch *m, int side)
{
    return side == 1 ? m->GameSaldo() : -m->GameSaldo();
}

int PointTotal(const TScore &score, int side)
{
    qint64 total = 0;
    for (int set = 1; set <= TScore::SetCount; ++set)
        total += score.Get(set, side);
    return HeldToInt(total);
}

// The score statuses by which a loss makes a line's results void when
// exclusion flag A is set.
bool IsVoidingLoss(int scoreStatus)
{
    switch (scoreStatus) {
    case ScoreStatusWalkover:
    case ScoreStatusDisqualified:
    case ScoreStatusWalkoverOnAcceptance:
    case ScoreStatusDefault:
    case ScoreStatusDefaultMisconduct:
    case ScoreStatusDefaultOther:
    case ScoreStatusMedicalWalkover:
        return true;
    // ScoreStatusRetired falls here too, since GetExcludedEntryMatches tests it apart under flag
    // b.
    default:
        return false;
    }
}

// How often each pairing meets in a pool of the draw type.
int MeetingsPerPairing(int drawType)
{
    switch (drawType) {
    case DrawTypeRoundRobin:
    case DrawTypeSwiss:
        return 1;
    case DrawTypeRoundRobin2Times:
        return 2;
    case DrawTypeRoundRobin3Times:
        return 3;
    case DrawTypeRoundRobin4Times:
        return 4;
    case DrawTypeRoundRobin5Times:
        return 5;
    case DrawTypeRoundRobin6Times:
        return 6;
    // A 0 makes the number of matches required in RankAllMatchesWon 0 as well, which gives each
    // line the same key and so splits nothing.
    default:
        return 0;
    }
}

bool Counts(const TMatch *m, const TMatchList &excluded)
{
    // One excluded side is enough, so the opponent loses what it gained in that match as well.
    return !excluded.Contains(m->Source1) && !excluded.Contains(m->Source2);
}

bool RuleActive(const TTournament *t, int ruleID)
{
    const TRule *rule = t && t->Rules ? t->Rules->ItemByID(ruleID) : nullptr;
    return rule && rule->Active;
}

// Sets SortValue of every entry line from its stats (and the line).
void KeyLines(TMatchList &lines, const std::function<int(TMatch *, TEntryStats &)> &key)
{
    // Each line must already have its stats; CalculateRanking sees to that through AddRankingStats
    // before a step runs.
    for (TMatch *line : lines)
        line->EntryStats()->SortValue = key(line, *line->EntryStats());
}

} // namespace

// ---------------------------------------------------------------------------
// Entry lines

void TDraw::GetRoundRobinEntryMatches(TMatchList &matchList) const
{
    // An entry line is a cell without a Source1 whose Planning is a multiple of 1000: 3000 is one,
    // 3001 is not.
    matchList.Clear();
    for (TMatch *m : Matches)
        if (m && !m->Source1 && m->Planning % 1000 == 0)
            matchList.Add(m);
}

bool TDraw::IsCalculated() const
{
    // Only the first ranking line is asked, so a manual rank further down does not make the
    // ranking manual. An empty list or a first line without stats gives false.
    const TMatch *first = RankingList.First();
    return first && first->EntryStats() && first->EntryStats()->ManualRanking == 0;
}

void TDraws::CalculateRanking()
{
    for (TDraw *d : *this)
        d->CalculateRanking();
}

// ---------------------------------------------------------------------------
// The chains

void TDraw::RefreshCalcScores()
{
    // Each cell's, and each rubber's of a team match.
    for (TMatch *m : Matches) {
        if (!m)
            continue;
        m->InitCalcSore();
        for (TSubMatch *rubber : m->SubMatches)
            if (rubber)
                rubber->InitCalcScore();
    }
}

void TDraw::CalculateRanking()
{
    if (!IsRoundRobin()) {
        // There are no standings to work out here, so the calculated scores are refreshed and that
        // is all; the pool paths get the same refresh through CalculateEntryStats.
        RefreshCalcScores();
        return;
    }
    // Every entry line carries its standings record; the import makes one
    // for each line it reads, a line made here gets one now.
    TMatchList lines;
    GetRoundRobinEntryMatches(lines);
    for (TMatch *line : lines)
        line->AddRankingStats();

    if (DrawType == DrawTypeSwiss) {
        // Swiss leaves here, so it takes its own chain whatever PointsType says, and no manual
        // ranking is applied to it.
        CalculateSwissRanking();
        return;
    }

    const TTournament *t = Tournament();
    TMatchList excluded;
    // A points type with a fixed chain settles the steps by itself; a null chain leaves them to
    // the tournament's active rules. Without a tournament the lookup runs on
    // PointsTypeResultValues.
    if (const TTieBreakChain *chain = FixedTieBreakChain(t ? t->PointsType : PointsTypeResultValues)) {
        RunTieBreakChain(*chain, excluded);
        ApplyManualRanking();
        return;
    }
    CalculateRuleRanking(excluded);
}

void TDraw::RunTieBreakChain(const TTieBreakChain &chain, TMatchList &excluded)
{
    // This has to come first: it fills excluded, puts each line on its starting rank and works out
    // the values the steps read.
    CalculateEntryStats(chain.ExcludeVoidingLosses, chain.ExcludeRetiredLosses, chain.ExcludeWithdrawn, excluded);
    const std::span<const TTieBreakStep> steps = chain.StepList();
    const auto passes = std::find(steps.begin(), steps.end(), TTieBreakStep::Passes);
    for (auto step = steps.begin(); step != passes; ++step)
        RunTieBreakStep(*step, excluded);
    // Without the marker the loop above has run the whole chain, and passes + 1 would lie beyond
    // its end.
    if (passes == steps.end())
        return;
    // The rest in passes: each pass runs the steps until one changes a
    // rank; a pass without change ends them.
    for (int pass = 0; pass < TieBreakPassLimit; ++pass) {
        bool changed = false;
        // A change stops the pass, and the next one starts again from the first step after the
        // marker. When a later step splits three tied lines into one and two, the two left thus
        // get the earlier criteria again among themselves. A step that answers 0 although it
        // changed ranks does not stop the pass.
        for (auto step = passes + 1; step != steps.end() && !changed; ++step)
            changed = RunTieBreakStep(*step, excluded) > 0;
        if (!changed)
            return;
    }
}

// Answers how many lines changed rank, as far as the step reports it; the passes of
// RunTieBreakChain depend on this number. End and Passes are marks in the chain and change
// nothing.
int TDraw::RunTieBreakStep(TTieBreakStep step, const TMatchList &excluded)
{
    switch (step) {
    case TTieBreakStep::MatchPoints:
        return RankMatchPoints();
    case TTieBreakStep::NumPlayed:
        return RankNumPlayed();
    case TTieBreakStep::BHZ:
        return RankBHZ();
    case TTieBreakStep::MatchesWon:
        return RankMatchesWon();
    case TTieBreakStep::RubbersWon:
        return RankRubbersWon();
    case TTieBreakStep::RubberPointsDifference:
        return RankRubberPointsDifference();
    case TTieBreakStep::RubberPercentage:
        return RankRubberPercentage();
    case TTieBreakStep::GameRatio:
        return RankGameRatio();
    case TTieBreakStep::SetRatio:
        return RankSetRatio();
    case TTieBreakStep::GamePercentage:
        return RankGamePercentage();
    case TTieBreakStep::SetPercentage:
        return RankSetPercentage();
    case TTieBreakStep::GameDifference:
        return RankGameDifference(excluded);
    case TTieBreakStep::SetDifference:
        return RankSetDifference(excluded);
    case TTieBreakStep::GamesFor:
        return RankGamesFor();
    case TTieBreakStep::SetsFor:
        return RankSetsFor();
    case TTieBreakStep::HeadToHead:
        return RankHeadToHead();
    case TTieBreakStep::RelativeMatchPoints:
        return RankRelativeMatchPoints();
    case TTieBreakStep::RelativeSetDifference:
        return RankRelativeSetDifference();
    case TTieBreakStep::RelativeGameDifference:
        return RankRelativeGameDifference();
    case TTieBreakStep::RelativeRubberPoints:
        return RankRelativeRubberPoints();
    case TTieBreakStep::RelativeSetRatio:
        return RankRelativeSetRatio();
    case TTieBreakStep::RelativeGameRatio:
        return RankRelativeGameRatio();
    case TTieBreakStep::GroupSetRatio:
        return RankGroupSetRatio();
    case TTieBreakStep::GroupGameRatio:
        return RankGroupGameRatio();
    case TTieBreakStep::RelativeSetPercentage:
        return RankRelativeSetPercentage();
    case TTieBreakStep::RelativeGamePercentage:
        return RankRelativeGamePercentage();
    case TTieBreakStep::End:
    case TTieBreakStep::Passes:
        break;
    }
    return 0;
}

void TDraw::CalculateRuleRanking(TMatchList &excluded)
{
    // The order of RuleList is the order of the tie-breaks. Each active rule runs once; unlike in
    // the passes of a chain, a change does not start the steps again.
    const TTournament *t = Tournament();
    const bool retired = RuleActive(t, StandingRuleIgnoreRetired);
    CalculateEntryStats(retired, retired, RuleActive(t, StandingRuleTeamRetired), excluded);
    // Runs ahead of the listed rules, so lines that won everything or nothing are set apart before
    // a criterion compares the rest.
    if (RuleActive(t, StandingRuleAllMatchesWon))
        RankAllMatchesWon(excluded);
    // The flag rules and unknown IDs select no step.
    if (t)
        for (const TRule *rule : t->RuleList)
            if (rule && rule->Active)
                RunTieBreakStep(StandingRuleStep(rule->RuleID), excluded);
    // Comes last, since each ranking step replaces RankingList and would undo the manual order.
    ApplyManualRanking();
}

void TDraw::CalculateSwissRanking()
{
    TMatchList excluded;
    RunTieBreakChain(TieBreakChainSteps::Swiss, excluded);
}

// ---------------------------------------------------------------------------
// Standing values

void TDraw::GetExcludedEntryMatches(bool a, bool b, bool c, TMatchList &excluded)
{
    // Flag a excludes a line for a loss named by IsVoidingLoss, b for a loss by retirement and c
    // for a withdrawn entry. A disqualified entry is excluded whatever the flags say.
    excluded.Clear();
    TMatchList lines;
    GetRoundRobinEntryMatches(lines);
    TMatchList pool;
    for (TMatch *line : lines) {
        int status = EntryStatusNone;
        // The status is the one the entry has in this draw's stage. Without an entry, a stage or a
        // stage entry it stays at none, and only the line's matches can exclude it.
        if (line->Entry() && Stage)
            if (const TStageEntry *se = line->Entry()->StageEntries.FindStage(Stage))
                status = se->Status;
        bool exclude = status == EntryStatusDisqualified || (c && status == EntryStatusWithdrawn);
        if (!exclude && (a || b)) {
            line->GetPouleMatches(pool);
            for (const TMatch *m : pool) {
                const int side = SideOf(m, line);
                // It must be the line's own loss: whoever wins by a walkover is not excluded for
                // it. One such loss is enough, hence the break.
                const bool lost = m->Winner() == (side == 1 ? WinnerSide2 : WinnerSide1);
                if (lost && ((b && m->ScoreStatus() == ScoreStatusRetired) || (a && IsVoidingLoss(m->ScoreStatus())))) {
                    exclude = true;
                    break;
                }
            }
        }
        if (exclude && !excluded.Contains(line))
            excluded.Add(line);
    }
}

void TDraw::CalculateEntryStats(bool a, bool b, bool c, TMatchList &excluded)
{
    GetExcludedEntryMatches(a, b, c, excluded);
    RefreshCalcScores();

    const TTournament *t = Tournament();
    const bool partijPunten = t && t->PointsType == PointsTypePointTotals;
    TMatchList lines;
    GetRoundRobinEntryMatches(lines);
    TMatchList pool;
    for (TMatch *line : lines) {
        line->AddRankingStats();
        TEntryStats &s = *line->EntryStats();
        // The steps split lines that share a rank, so the lines to be compared start together on
        // Position. On LastRank() a line stays put, because RankBySortValue caps new ranks there;
        // that keeps empty and excluded lines out of the tie-breaks.
        s.CalcRanking = !line->Entry() || excluded.Contains(line) ? LastRank() : Position;
        s.ResetValues();

        line->GetPouleMatches(pool);
        for (const TMatch *m : pool) {
            if (!Counts(m, excluded))
                continue;
            const int side = SideOf(m, line);
            const int other = 3 - side;
            // Penalties and, for point totals, the points are booked before the winner is looked
            // at, so a match still open counts for them. The rubber penalty lowers GamesFor as
            // well: 5 games won with a penalty of 2 leave 3.
            const int penalty = side == 1 ? m->Team1PenaltyPoints : m->Team2PenaltyPoints;
            const int rubberPenalty = side == 1 ? m->Team1PenaltyPointsRubbers : m->Team2PenaltyPointsRubbers;
            AddHeld(s.PenaltyPoints, -static_cast<qint64>(penalty));
            AddHeld(s.MatchPoints, -static_cast<qint64>(penalty));
            AddHeld(s.PenaltyPointsRubbers, -static_cast<qint64>(rubberPenalty));
            AddHeld(s.GamesFor, -static_cast<qint64>(rubberPenalty));
            if (partijPunten) {
                AddHeld(s.PartijPuntenVoor, PointTotal(m->Scores(), side));
                AddHeld(s.PartijPuntenTegen, PointTotal(m->Scores(), other));
            }
            const int winner = m->Winner();
            if (winner == WinnerNone)
                continue;
            AddHeld(s.MatchPoints, m->StandingPoints(side == 2));
            s.NumPlayed += 1;
            AddHeld(s.SetSaldo, SetDifference(m, side));
            AddHeld(s.GameSaldo, GameDifference(m, side));
            AddHeld(s.SetsFor, SetsWon(m, side));
            AddHeld(s.SetsAgainst, SetsLost(m, side));
            AddHeld(s.GamesFor, GamesWon(m, side));
            AddHeld(s.GamesAgainst, GamesLost(m, side));
            // The team totals over the rubbers, seen from the line's side.
            const int teamSets1 = m->TeamSetsFor(), teamSets2 = m->TeamSetsAgainst();
            const int teamGames1 = m->TeamGamesFor(), teamGames2 = m->TeamGamesAgainst();
            AddHeld(s.TeamSetsFor, side == 1 ? teamSets1 : teamSets2);
            AddHeld(s.TeamSetsAgainst, side == 1 ? teamSets2 : teamSets1);
            AddHeld(s.TeamGamesFor, side == 1 ? teamGames1 : teamGames2);
            AddHeld(s.TeamGamesAgainst, side == 1 ? teamGames2 : teamGames1);
            // The bonuses come on top of the match's own standing points. A win worth 2 with a
            // BonusPointsWon of 1, a ShootoutBonus of 1 and a penalty of 1 gives -1 + 2 + 1 + 1 =
            // 3.
            if (t && m->ShootOutWinner == side)
                AddHeld(s.MatchPoints, t->ShootoutBonus);
            // The winner value is compared with the side number itself, so WinnerSide1 has to be 1
            // and WinnerSide2 has to be 2.
            if (winner == side) {
                s.MatchesWon += 1;
                AddHeld(s.MatchPoints, t ? t->BonusPointsWon : 0);
            } else if (winner == other) {
                s.MatchesLost += 1;
                AddHeld(s.MatchPoints, t ? t->BonusPointsLost : 0);
            } else if (winner == WinnerLevel) {
                s.MatchesDraw += 1;
                AddHeld(s.MatchPoints, t ? t->BonusPointsDraw : 0);
            }
        }
        // Swiss byes count as won but not as played. They are added before the loop below, so they
        // also show in the BHZ of the line's opponents.
        if (DrawType == DrawTypeSwiss) {
            TMatchList byes;
            line->GetSwissByeMatches(byes);
            s.MatchesWon += byes.Count();
        }
        s.GameRatio = Ratio(s.GamesFor, s.GamesAgainst);
        s.SetRatio = Ratio(s.SetsFor, s.SetsAgainst);
        s.SetPercentage = Share(s.SetsFor, s.SetsAgainst);
        s.GamePercentage = Share(s.GamesFor, s.GamesAgainst);
        s.MatchPercentage = s.NumPlayed == 0 ? 0.0 : static_cast<double>(s.MatchesWon) / s.NumPlayed;
    }

    // A second loop, because an opponent's MatchesWon is final only when each line has been
    // through the first. Decided matches against opponents with 3, 1 and 2 wins give a BHZ of 6;
    // an opponent met twice counts twice.
    for (TMatch *line : lines) {
        line->GetPouleMatches(pool);
        for (const TMatch *m : pool) {
            if (m->Winner() == WinnerNone)
                continue;
            const TMatch *opponent = OpponentOf(m, line);
            if (opponent && opponent->EntryStats())
                line->EntryStats()->BHZ += opponent->EntryStats()->MatchesWon;
        }
    }
    // Puts the lines in the order of their starting ranks and fills RankingList, even if no step
    // follows.
    RankBySortValue(lines);
}

// ---------------------------------------------------------------------------
// Re-ranking

int TDraw::RankBySortValue(TMatchList &lines)
{
    const int n = lines.Count();
    auto stats = [&lines](int i) -> TEntryStats & { return *lines.Items(i)->EntryStats(); };
    // Orders by the present rank first and the key second, so a line cannot pass one of a better
    // rank however good its key.
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j) {
            const TEntryStats &si = stats(i), &sj = stats(j);
            if (sj.CalcRanking < si.CalcRanking || (sj.CalcRanking == si.CalcRanking && sj.SortValue < si.SortValue))
                lines.Exchange(i, j);
        }

    int changes = 0;
    if (n > 0) {
        int g = stats(0).CalcRanking;
        int r = g;
        int k = 0;
        // Within a group of equal old rank g, r is the rank being handed out and k the number of
        // lines since it last changed. Example with rank 1 four times and keys -6, -4, -4, -2: the
        // second line differs, so r becomes 1 + 1 = 2; the third has the same key and gets 2, with
        // k at 1; the fourth brings k to 2 and r to 2 + 2 = 4. The ranks are 1, 2, 2, 4 and three
        // changes are counted.
        for (int i = 1; i < n; ++i) {
            TEntryStats &x = stats(i);
            if (x.CalcRanking == g) {
                k += 1;
                // The line before may already have its new rank, so the keys are compared and not
                // the ranks.
                if (x.SortValue != stats(i - 1).SortValue) {
                    // The cap keeps a rank from running past LastRank(); a group already on it
                    // stays whole.
                    r = std::min(r + k, LastRank());
                    k = 0;
                }
                if (x.CalcRanking != r) {
                    x.CalcRanking = r;
                    ++changes;
                }
            } else {
                g = r = x.CalcRanking;
                k = 0;
            }
        }
    }
    RankingList = lines;
    return changes;
}

void TDraw::ApplyManualRanking()
{
    // Only the order of RankingList changes below; CalcRanking keeps its computed value. A line
    // without stats counts as manual rank 0.
    if (IsCalculated())
        return;
    // Lines with an entry go first, each kind in the order of its manual
    // ranks.
    TMatchList &lines = RankingList;
    const int n = lines.Count();
    auto manual = [](const TMatch *m) { return m->EntryStats() ? m->EntryStats()->ManualRanking : 0; };
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j) {
            const TMatch *li = lines.Items(i), *lj = lines.Items(j);
            const bool iHas = li->Entry() != nullptr, jHas = lj->Entry() != nullptr;
            if ((!iHas && jHas) || (iHas == jHas && manual(lj) < manual(li)))
                lines.Exchange(i, j);
        }
}

// ---------------------------------------------------------------------------
// Whole-pool steps

// Each sets SortValue of every entry line from its standing values.
#define FX_WHOLE_POOL_STEP(Name, Key)                                                                                  \
    int TDraw::Name()                                                                                                  \
    {                                                                                                                  \
        TMatchList lines;                                                                                              \
        GetRoundRobinEntryMatches(lines);                                                                              \
        KeyLines(lines, [](TMatch *, TEntryStats &s) { return (Key); });                                               \
        return RankBySortValue(lines);                                                                                 \
    }

// The lowest key ranks first, so values where more is better are negated; NumPlayed is not, which
// puts the line with fewer matches ahead. Shares are compared to four decimals: 0.75 becomes
// -7500, while 0.66671 and 0.66674 both become -6667 and stay tied. Ratios are compared to three
// decimals.
FX_WHOLE_POOL_STEP(RankMatchPoints, -s.MatchPoints)
FX_WHOLE_POOL_STEP(RankNumPlayed, s.NumPlayed)
FX_WHOLE_POOL_STEP(RankBHZ, -s.BHZ)
FX_WHOLE_POOL_STEP(RankMatchesWon, -s.MatchesWon)
FX_WHOLE_POOL_STEP(RankRubbersWon, -s.GamesFor)
FX_WHOLE_POOL_STEP(RankRubberPointsDifference, s.GamesAgainst - s.GamesFor)
FX_WHOLE_POOL_STEP(RankRubberPercentage, -RoundKey(Share(s.GamesFor, s.GamesAgainst) * 10000))
FX_WHOLE_POOL_STEP(RankGameRatio, s.GameRatio < TEntryStats::MaxRatio ? -RoundKey(s.GameRatio * 1000) : -1)
FX_WHOLE_POOL_STEP(RankSetRatio, s.SetRatio < TEntryStats::MaxRatio ? -RoundKey(s.SetRatio * 1000) : -1)
FX_WHOLE_POOL_STEP(RankGamePercentage, -RoundKey(s.GamePercentage * 10000))
FX_WHOLE_POOL_STEP(RankSetPercentage, -RoundKey(s.SetPercentage * 10000))

#undef FX_WHOLE_POOL_STEP

namespace {

// Minus the sum of value(match, side) over the line's pool matches, those
// that do not count left out when `excluded` is given.
int SumOverPool(const TMatch *line, const TMatchList *excluded, int (*value)(const TMatch *, int))
{
    TMatchList pool;
    line->GetPouleMatches(pool);
    qint64 sum = 0;
    for (const TMatch *m : pool)
        if (!excluded || Counts(m, *excluded))
            sum += value(m, SideOf(m, line));
    return -HeldToInt(sum);
}

} // namespace

int TDraw::RankGameDifference(const TMatchList &excluded)
{
    TMatchList lines;
    GetRoundRobinEntryMatches(lines);
    KeyLines(lines, [&](TMatch *line, TEntryStats &) { return SumOverPool(line, &excluded, GameDifference); });
    return RankBySortValue(lines);
}

int TDraw::RankSetDifference(const TMatchList &excluded)
{
    TMatchList lines;
    GetRoundRobinEntryMatches(lines);
    KeyLines(lines, [&](TMatch *line, TEntryStats &) { return SumOverPool(line, &excluded, SetDifference); });
    return RankBySortValue(lines);
}

int TDraw::RankGamesFor()
{
    TMatchList lines;
    GetRoundRobinEntryMatches(lines);
    // Passing no excluded list lets matches against excluded lines count, and the rubber penalties
    // taken off in the stats play no part. RankRubbersWon, which reads GamesFor from the stats,
    // can therefore order the same pool differently.
    KeyLines(lines, [](TMatch *line, TEntryStats &) { return SumOverPool(line, nullptr, GamesWon); });
    return RankBySortValue(lines);
}

int TDraw::RankSetsFor()
{
    TMatchList lines;
    GetRoundRobinEntryMatches(lines);
    KeyLines(lines, [](TMatch *line, TEntryStats &) { return SumOverPool(line, nullptr, SetsWon); });
    return RankBySortValue(lines);
}

int TDraw::RankAllMatchesWon(const TMatchList &excluded)
{
    TMatchList lines;
    GetRoundRobinEntryMatches(lines);
    int n = 0;
    for (const TMatch *line : lines)
        n += excluded.Contains(line) ? 0 : 1;
    // The number of matches a line has to play. Four lines that count, meeting once, give 3: with
    // 3 played and 3 won the key is -1, with 3 played and none won it is 1, and the others get 0
    // and stay tied.
    const int m = (n - 1) * MeetingsPerPairing(DrawType);
    KeyLines(lines, [m](TMatch *, TEntryStats &s) {
        if (s.NumPlayed < m)
            return 0;
        if (s.MatchesWon >= m)
            return -1;
        return s.MatchesWon == 0 ? 1 : 0;
    });
    return RankBySortValue(lines);
}

// ---------------------------------------------------------------------------
// Group steps

namespace {

enum class TGroupMatches { HeadToHead, All };

// The key of a member from its matches (those among the group, or all its
// pool matches); 0 when it has none.
using TGroupKey = std::function<int(const TMatch *line, const std::vector<const TMatch *> &matches)>;

// Visits the ranks from the last up; for each, keys the group of lines
// sharing it and re-ranks. `pairsOnly` skips every group but one of two.
int RankGroups(TDraw &draw, TMatchList &lines, TGroupMatches which, bool pairsOnly, const TGroupKey &key,
               const std::function<int(TMatchList &)> &rank)
{
    int changes = 0;
    TMatchList pool;
    // Goes from the last rank up because a split only hands out ranks after r, which have been
    // visited already. Three lines on rank 1 that split into 1, 2, 2 are thus keyed once in this
    // call, and the two still tied are left to a later step or pass.
    for (int r = draw.LastRank(); r >= draw.Position; --r) {
        std::vector<TMatch *> group;
        for (TMatch *line : lines) {
            TEntryStats &s = *line->EntryStats();
            // Reset on each line and not just on the group: keys left over from an earlier group
            // or step would make RankBySortValue split lines of other groups. TempFor and
            // TempAgainst have to be zero because the ratio and percentage keys add to them.
            s.SortValue = 0;
            s.TempFor = 0;
            s.TempAgainst = 0;
            if (s.CalcRanking == r)
                group.push_back(line);
        }
        if (pairsOnly && group.size() != 2)
            continue;
        for (TMatch *member : group) {
            member->GetPouleMatches(pool);
            std::vector<const TMatch *> matches;
            for (const TMatch *m : pool) {
                const TMatch *opponent = OpponentOf(m, member);
                if (which == TGroupMatches::All || std::find(group.begin(), group.end(), opponent) != group.end())
                    matches.push_back(m);
            }
            member->EntryStats()->SortValue = key(member, matches);
        }
        changes += rank(lines);
    }
    return changes;
}

int SumKey(const TMatch *line, const std::vector<const TMatch *> &matches, int (*value)(const TMatch *, int))
{
    qint64 sum = 0;
    for (const TMatch *m : matches)
        sum += value(m, SideOf(m, line));
    return HeldToInt(sum);
}

int StandingPointsOf(const TMatch *m, int side)
{
    return m->StandingPoints(side == 2);
}

// Lost minus won is already lower for the better line, so this key is used with the sign 1 where
// the other sums take -1.
int GamesLostMinusWon(const TMatch *m, int side)
{
    return HeldToInt(static_cast<qint64>(GamesLost(m, side)) - GamesWon(m, side));
}

// TempFor and TempAgainst of the member as the sums of won and lost over
// its matches, and the ratio key (0 without matches).
TGroupKey RatioKey(int (*won)(const TMatch *, int), int (*lost)(const TMatch *, int))
{
    return [won, lost](const TMatch *line, const std::vector<const TMatch *> &matches) {
        TEntryStats &s = *line->EntryStats();
        int key = 0;
        // The key is worked out anew from the running totals after each match, so the last one
        // stands. Games of 4-2 and 2-2 give 6 / 4 = 1.5 and the key -1500.
        for (const TMatch *m : matches) {
            const int side = SideOf(m, line);
            AddHeld(s.TempFor, won(m, side));
            AddHeld(s.TempAgainst, lost(m, side));
            key = s.TempAgainst == 0 ? 999999 : -RoundKey(static_cast<double>(s.TempFor) / s.TempAgainst * 1000);
        }
        return key;
    };
}

TGroupKey PercentageKey(int (*won)(const TMatch *, int), int (*lost)(const TMatch *, int))
{
    return [won, lost](const TMatch *line, const std::vector<const TMatch *> &matches) {
        TEntryStats &s = *line->EntryStats();
        // Sets of 2-1 and 1-2 give a share of 3 / 6 and the key -5000. A member without matches
        // keeps 0 and so comes behind it.
        int key = 0;
        for (const TMatch *m : matches) {
            const int side = SideOf(m, line);
            AddHeld(s.TempFor, won(m, side));
            AddHeld(s.TempAgainst, lost(m, side));
            key = -RoundKey(Share(s.TempFor, s.TempAgainst) * 10000);
        }
        return key;
    };
}

} // namespace

// With Counted false the step answers 0 even after it changed ranks. The new ranks stand, but a
// pass in RunTieBreakChain then goes on to the next step instead of starting over.
#define FX_GROUP_STEP(Name, Which, PairsOnly, Key, Counted)                                                            \
    int TDraw::Name()                                                                                                  \
    {                                                                                                                  \
        TMatchList lines;                                                                                              \
        GetRoundRobinEntryMatches(lines);                                                                              \
        const int changes = RankGroups(*this, lines, TGroupMatches::Which, PairsOnly, Key,                             \
                                       [this](TMatchList &l) { return RankBySortValue(l); });                          \
        return (Counted) ? changes : 0;                                                                                \
    }

#define FX_SUM_KEY(Value, Sign)                                                                                        \
    [](const TMatch *line, const std::vector<const TMatch *> &matches) { return (Sign)*SumKey(line, matches, Value); }

// Head to head acts on pairs alone: two lines sharing rank 1 whose match gave them 2 and 0 points
// get the keys -2 and 0 and the ranks 1 and 2. A tie of three is left as it is; the relative steps
// take groups of any size.
FX_GROUP_STEP(RankHeadToHead, HeadToHead, true, FX_SUM_KEY(StandingPointsOf, -1), false)
FX_GROUP_STEP(RankRelativeMatchPoints, HeadToHead, false, FX_SUM_KEY(StandingPointsOf, -1), true)
FX_GROUP_STEP(RankRelativeSetDifference, HeadToHead, false, FX_SUM_KEY(SetDifference, -1), true)
FX_GROUP_STEP(RankRelativeGameDifference, HeadToHead, false, FX_SUM_KEY(GameDifference, -1), true)
FX_GROUP_STEP(RankRelativeRubberPoints, HeadToHead, false, FX_SUM_KEY(GamesLostMinusWon, 1), false)
FX_GROUP_STEP(RankRelativeSetRatio, HeadToHead, false, RatioKey(SetsWon, SetsLost), true)
FX_GROUP_STEP(RankRelativeGameRatio, HeadToHead, false, RatioKey(GamesWon, GamesLost), true)
FX_GROUP_STEP(RankGroupSetRatio, All, false, RatioKey(SetsWon, SetsLost), true)
FX_GROUP_STEP(RankGroupGameRatio, All, false, RatioKey(GamesWon, GamesLost), true)
FX_GROUP_STEP(RankRelativeSetPercentage, HeadToHead, false, PercentageKey(SetsWon, SetsLost), true)
FX_GROUP_STEP(RankRelativeGamePercentage, HeadToHead, false, PercentageKey(GamesWon, GamesLost), true)

#undef FX_SUM_KEY
#undef FX_GROUP_STEP
