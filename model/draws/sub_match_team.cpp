// TMatch: the team side of a match played as rubbers: making the rubbers
// from the event's rubber definitions, their play order, the team score
// and totals, and the state queries over the rubbers.

#include "model/draws/match.h"

#include "model/base/utils.h"
#include "model/competition/event.h"
#include "model/competition/event_sub_match.h"
#include "model/draws/draw.h"
#include "model/draws/sub_match.h"
#include "model/schedule/court.h"
#include "model/tournament/tournament.h"
#include "model/vocabulary/sports.h"
#include "model/vocabulary/winners.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

// The rubber types CreateSubMatches makes, in the order it walks them.
constexpr std::array<int, 12> CreatedTypes = {1, 2, 3, 4, 5, 101, 102, 103, 11, 12, 13, 14};

bool HasAnyPlayer(const TSubMatch *s)
{
    return s->Team1Player1 || s->Team1Player2 || s->Team1Player3 || s->Team2Player1 || s->Team2Player2 ||
           s->Team2Player3;
}

// The set points of margin d (the sub points type 1 table).
int SetPoints(const TTournamentSettings &t, int d)
{
    // Margins beyond three either way earn the same as three. The caller passes a - b for one side
    // and b - a for the other, so a 6-4 set gives PointsSetWon2 to the first and PointsSetLost2 to
    // the second.
    if (d >= 3)
        return t.PointsSetWon3;
    if (d == 2)
        return t.PointsSetWon2;
    if (d == 1)
        return t.PointsSetWon1;
    if (d == 0)
        return t.PointsSetDraw;
    if (d == -1)
        return t.PointsSetLost1;
    if (d == -2)
        return t.PointsSetLost2;
    return t.PointsSetLost3;
}

// A play order named by (type, number) pairs, position n = play order n.
struct TOrderStep {
    int type, number;
};

// The place of a call matters: AutoOrderMatches takes the first list, in the order added, that
// CheckMatch accepts.
void AddList(TMatchPlayerOrderListCollection &lists, std::initializer_list<TOrderStep> steps, bool isDefault = false)
{
    TMatchPlayerOrderList *list = lists.Add();
    list->IsDefault = isDefault;
    int order = 0;
    for (const TOrderStep &s : steps)
        list->AddPlayOrder(s.type, s.number, ++order);
}

// Five rubbers of one of each type 1..5.
void AddGroupA(TMatchPlayerOrderListCollection &lists)
{
    const int orders[][5] = {{3, 2, 1, 4, 5}, {1, 2, 3, 4, 5}, {5, 1, 3, 2, 4}, {5, 1, 2, 3, 4},
                             {5, 2, 1, 4, 3}, {2, 1, 4, 3, 5}, {3, 4, 1, 2, 5}};
    for (const auto &order : orders) {
        TMatchPlayerOrderList *list = lists.Add();
        // Only the row 1, 2, 3, 4, 5 starts with type 1, so it alone is the default; another row
        // starting with 1 would make a second one.
        list->IsDefault = order[0] == 1;
        // A row holds types in playing sequence: in 3, 2, 1, 4, 5 the type 3 rubber gets play
        // order 1. The number is 0 because CreateSubMatches gives that to a type with a single
        // definition.
        for (int i = 0; i < 5; ++i)
            list->AddPlayOrder(order[i], 0, i + 1);
    }
}

// Three singles of type s and two doubles of type d.
void AddGroupB(TMatchPlayerOrderListCollection &lists, int s, int d)
{
    // Numbers start at 1, as CreateSubMatches numbers a type with two or more definitions. With s
    // = 1 and d = 3 the first list reads (1,1), (3,1), (1,2), (3,2), (1,3).
    const TOrderStep S1{s, 1}, S2{s, 2}, S3{s, 3}, D1{d, 1}, D2{d, 2};
    AddList(lists, {S1, D1, S2, D2, S3});
    AddList(lists, {S1, D2, S2, D1, S3});
    AddList(lists, {S1, S2, D1, S3, D2});
    AddList(lists, {S1, S2, D2, S3, D1});
    AddList(lists, {S1, S2, S3, D1, D2}, true);
    AddList(lists, {S1, S2, S3, D2, D1});
    AddList(lists, {S1, D1, S2, S3, D2});
    AddList(lists, {S1, D2, S2, S3, D1});
}

} // namespace

// ---------------------------------------------------------------------------
// Rubbers from the event's definitions

void TMatch::CreateSubMatches()
{
    TTournament *t = Tournament();
    TEvent *event = FDraw ? FDraw->Event : nullptr;
    if (!t || !event)
        return;
    TEventSubMatchList &definitions = event->EventSubMatches;
    definitions.SortMatchType();
    SubMatches.SortMatchTypeOrder();

    bool added = false;
    // Each type is brought towards its number of definitions on its own, k being the definitions
    // and l the rubbers present. With k = 2 and rubbers numbered 1 to 4, numbers 3 and 4 are
    // deleted if still free, so a type can stay above k. Equal counts change nothing.
    for (int type : CreatedTypes) {
        int k = 0;
        for (const TEventSubMatch *d : definitions)
            if (d && d->MatchType == type)
                ++k;
        std::vector<TSubMatch *> ofType;
        for (TSubMatch *s : SubMatches)
            if (s && s->MatchType == type)
                ofType.push_back(s);
        const int l = static_cast<int>(ofType.size());
        if (l < k) {
            int number = 0;
            // Present rubbers are renumbered before new ones are added, so the numbers run without
            // gaps. With k = 3 and l = 1 the present rubber becomes 1 and the new ones 2 and 3;
            // with k = 1 the single new one gets 0.
            for (TSubMatch *s : ofType)
                s->MatchTypeNo = k < 2 ? 0 : ++number;
            for (int i = l; i < k; ++i) {
                TSubMatch *s = t->SubMatches->Add();
                s->SetMatch(this);
                s->MatchType = type;
                s->Code = NewGUIDText();
                s->MatchTypeNo = k < 2 ? 0 : ++number;
                added = true;
            }
        } else if (l > k) {
            // Only rubbers nobody has played or been put into go.
            for (TSubMatch *s : ofType)
                if (s->Winner == WinnerNone && !HasAnyPlayer(s) && (k == 0 || s->MatchTypeNo > k))
                    s->Delete();
        }
    }

    // Match orders are brought in line only when a rubber was made. Type and number tie a rubber
    // to its definition, so the numbering above has to come first.
    if (added) {
        definitions.SortMatchOrder();
        for (const TEventSubMatch *d : definitions) {
            if (!d)
                continue;
            for (TSubMatch *s : SubMatches) {
                if (s->MatchType == d->MatchType && s->MatchTypeNo == d->MatchTypeNo &&
                    s->MatchOrder != d->matchOrder) {
                    s->MatchOrder = d->matchOrder;
                    if (s->ID > 0)
                        s->Save();
                }
            }
        }
    }
    SubMatches.SortPlayOrder();
}

// ---------------------------------------------------------------------------
// Play order

void TMatch::AutoOrderMatches()
{
    // Indexed directly by type, so slot 0 stays unused. Rubbers of types above 5 are not counted
    // and do not prevent an order from being chosen.
    int count[6] = {};
    for (const TSubMatch *s : SubMatches)
        if (s && s->MatchType >= 1 && s->MatchType <= 5)
            ++count[s->MatchType];

    TMatchPlayerOrderListCollection lists;
    auto singleOfEach = [&] {
        for (int type = 1; type <= 5; ++type)
            if (count[type] != 1 || !SubMatches.ItemByMatchType(type, 0))
                return false;
        return true;
    };
    if (singleOfEach())
        AddGroupA(lists);
    else if (count[1] == 3 && count[3] == 2 && count[2] == 0 && count[4] == 0 && count[5] == 0)
        AddGroupB(lists, 1, 3);
    else if (count[2] == 3 && count[4] == 2 && count[1] == 0 && count[3] == 0 && count[5] == 0)
        AddGroupB(lists, 2, 4);
    else
        return;

    const TMatchPlayerOrderList *chosen = nullptr;
    for (int i = 0; i < lists.Count() && !chosen; ++i)
        if (lists.Items(i)->CheckMatch(this))
            chosen = lists.Items(i);
    // The default steps in only when no list passes CheckMatch. Line-ups outside the three groups
    // have already returned with their play order untouched.
    if (!chosen)
        chosen = lists.GetDefault();
    if (chosen)
        chosen->SetMatchPlayOrder(this);
}

// ---------------------------------------------------------------------------
// Team score

void TMatch::CalculateTeamScore(int &score1, int &score2, int &result)
{
    // Set before the early return, so a caller gets 0, 0 and WinnerNone when there is no
    // tournament or this is not a match.
    score1 = score2 = 0;
    result = WinnerNone;
    const TTournament *t = Tournament();
    if (!t || !IsMatch())
        return;

    int won1 = 0, won2 = 0;
    int teamPoints1 = 0, teamPoints2 = 0;
    int setPoints1 = 0, setPoints2 = 0;
    int firstSet1 = 0, firstSet2 = 0;
    int sets1 = 0, sets2 = 0, games1 = 0, games2 = 0;
    for (TSubMatch *s : SubMatches) {
        if (!s)
            continue;
        s->InitCalcScore();
        if (s->Winner == WinnerSide1)
            ++won1;
        else if (s->Winner == WinnerSide2)
            ++won2;
        // Added before the check for a winner: an undecided rubber still brings its team points,
        // while its sets and games stay out of the totals below.
        teamPoints1 += s->TeamPoints1();
        teamPoints2 += s->TeamPoints2();
        if (s->Winner == WinnerNone)
            continue;
        for (int set = 1; set <= TScore::SetCount; ++set) {
            const int a = s->GetCalcScores(set, 1), b = s->GetCalcScores(set, 2);
            // Without this skip each set standing at 0-0 would bring both sides PointsSetDraw.
            if (a == 0 && b == 0)
                continue;
            setPoints1 += SetPoints(*t, a - b);
            setPoints2 += SetPoints(*t, b - a);
        }
        // Assigned, not added: after the loop these hold the first set of the last decided rubber
        // in list order.
        firstSet1 = s->GetCalcScores(1, 1);
        firstSet2 = s->GetCalcScores(1, 2);
        sets1 += s->SetsFor();
        sets2 += s->SetsAgainst();
        games1 += s->GamesFor();
        games2 += s->GamesAgainst();
    }

    // Rubbers won decide first, then sets, then games, each only when the one before is level. At
    // two rubbers each and 5-4 in sets side 1 wins, whatever the games. A level rubber adds to
    // neither won count, but its sets and games do count.
    if (won1 != won2)
        result = won1 > won2 ? WinnerSide1 : WinnerSide2;
    else if (sets1 != sets2)
        result = sets1 > sets2 ? WinnerSide1 : WinnerSide2;
    else if (games1 != games2)
        result = games1 > games2 ? WinnerSide1 : WinnerSide2;
    else {
        if (t->Sport == SportSquash)
            for (const TSubMatch *s : SubMatches)
                if (s && s->MatchTypeNo == 1 && IsSideWinner(s->Winner))
                    result = s->Winner;
        // Also reached when no rubber is decided: all totals are 0, so the result is WinnerLevel
        // and the draw bonus applies.
        if (result == WinnerNone)
            result = WinnerLevel;
    }

    int bonus1 = 0, bonus2 = 0;
    if (result == WinnerSide1) {
        bonus1 = t->BonusPointsRubbersWon;
        bonus2 = t->BonusPointsRubbersLost;
    } else if (result == WinnerSide2) {
        bonus1 = t->BonusPointsRubbersLost;
        bonus2 = t->BonusPointsRubbersWon;
    } else {
        bonus1 = bonus2 = t->BonusPointsRubbersDraw;
    }

    switch (t->SubPointsType) {
    case 0:
        score1 = teamPoints1 + bonus1;
        score2 = teamPoints2 + bonus2;
        break;
    case 1:
        score1 = setPoints1 + bonus1;
        score2 = setPoints2 + bonus2;
        break;
    case 4:
        score1 = games1 + bonus1;
        score2 = games2 + bonus2;
        break;
    case 106:
        score1 = firstSet1;
        score2 = firstSet2;
        break;
    // Any other points type leaves both scores at 0, though the result is still set.
    default:
        break;
    }
}

// Each call works out the whole team score again and keeps one side, so asking for both sides runs
// over the rubbers twice.
int TMatch::Team1CalcScore()
{
    int score1 = 0, score2 = 0, result = 0;
    CalculateTeamScore(score1, score2, result);
    return score1;
}

int TMatch::Team2CalcScore()
{
    int score1 = 0, score2 = 0, result = 0;
    CalculateTeamScore(score1, score2, result);
    return score2;
}

// ---------------------------------------------------------------------------
// Team totals and states

int TMatch::TeamGamesFor() const
{
    // Summed in 64 bits so that large game counts cannot overflow on the way. Undecided rubbers
    // count here, unlike in CalculateTeamScore.
    qint64 n = 0;
    for (const TSubMatch *s : SubMatches)
        n += s ? s->GamesFor() : 0;
    return HeldToInt(n);
}

int TMatch::TeamGamesAgainst() const
{
    qint64 n = 0;
    for (const TSubMatch *s : SubMatches)
        n += s ? s->GamesAgainst() : 0;
    return HeldToInt(n);
}

int TMatch::TeamGameSaldo() const
{
    qint64 n = 0;
    for (const TSubMatch *s : SubMatches)
        n += s ? static_cast<qint64>(s->GamesFor()) - s->GamesAgainst() : 0;
    return HeldToInt(n);
}

int TMatch::TeamSetsFor() const
{
    int n = 0;
    for (const TSubMatch *s : SubMatches)
        n += s ? s->SetsFor() : 0;
    return n;
}

int TMatch::TeamSetsAgainst() const
{
    int n = 0;
    for (const TSubMatch *s : SubMatches)
        n += s ? s->SetsAgainst() : 0;
    return n;
}

int TMatch::TeamSetSaldo() const
{
    int n = 0;
    for (const TSubMatch *s : SubMatches)
        n += s ? s->SetsFor() - s->SetsAgainst() : 0;
    return n;
}

bool TMatch::TeamMatchCompleted() const
{
    // Null items are passed over, and a match without rubbers counts as completed.
    for (const TSubMatch *s : SubMatches)
        if (s && !s->Completed())
            return false;
    return true;
}

bool TMatch::SubMatchesComplete() const
{
    for (const TSubMatch *s : SubMatches)
        if (s && !s->PlayersComplete())
            return false;
    return true;
}

bool TMatch::SubMatchesFinished() const
{
    // A rubber that ended level counts as finished too, since only WinnerNone means open.
    for (const TSubMatch *s : SubMatches)
        if (s && s->Winner == WinnerNone)
            return false;
    return true;
}

bool TMatch::SubMatchesInProgress() const
{
    if (FWinner != WinnerNone)
        return false;
    // One decided rubber is enough, so this stays true with all of them decided until the team
    // match itself has a winner. A rubber without a result yet does not count.
    for (const TSubMatch *s : SubMatches)
        if (s && s->Winner != WinnerNone)
            return true;
    return false;
}

bool TMatch::SubMatchOnCourt() const
{
    // Without this check a rubber with no court would equal the null FCourt in the comparison
    // below.
    if (!FCourt)
        return false;
    for (const TSubMatch *s : SubMatches)
        if (s && s->Court == FCourt && s->OnCourt())
            return true;
    return false;
}
