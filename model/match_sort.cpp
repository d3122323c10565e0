// The sort orders of TMatchList: the single-key comparers and the key
// chains of each sort. All sorts use the one quicksort of the match and
// player lists.

#include "model/match_list.h"

#include "model/court.h"
#include "model/draw.h"
#include "model/event.h"
#include "model/list_sort.h"
#include "model/location.h"
#include "model/match.h"
#include "model/order_of_play_item.h"
#include "model/stage.h"
#include "model/text_compare.h"
#include "model/tournament.h"

#include <QRandomGenerator>

#include <unordered_map>

namespace {
// Sign of a - b without overflow.
inline int Diff(long long a, long long b)
{
    // Each comparison gives 0 or 1, so the result is exactly -1, 0 or 1: for 3 and 5 it is 0 - 1 =
    // -1. Callers can therefore negate it or multiply it by a sign.
    return (a > b) - (a < b);
}

// A match without a draw, or whose draw has no event, counts as event 0, so such matches tie with
// each other.
int EventID(const TMatch *m)
{
    const TDraw *d = m->Draw();
    return d && d->Event ? d->Event->ID : 0;
}

// Answers 0 when there is no round to compare; CompareTime then leaves the round out.
int OrderOfPlayRound(const TMatch *m)
{
    if (m->OrderOfPlayItems.Count() == 0)
        return 0;
    const TOrderOfPlayItem *item = m->OrderOfPlayItems.LastScheduledItem();
    return item ? item->RoundNr() : 0;
}

// Section of a compass draw from the planning number.
int CompassSectionKey(const TMatch *m)
{
    // The index is the section and the value its place in the sort, so the sections come in the
    // order 0, 1, 4, 2, 5, 6, 3, 7.
    static const int keys[] = {0, 1, 3, 6, 2, 4, 5, 7};
    // Integer division keeps the leading part: Planning 412003 gives section 4 and so key 2. A
    // section outside 0 to 7 sorts like section 0.
    const int s = m->Planning / 100000;
    return (s >= 0 && s <= 7) ? keys[s] : 0;
}

// Repechage of the semi-finalists: the consolation rounds fall between the
// main rounds they are fed from.
int RepechageKey(const TMatch *m)
{
    // Main rounds get keys in tens, which leaves room for the consolation keys: main round 3 is 30
    // and main round 4 is 40, with 31 and 32 free between them.
    if (m->Planning < 100000)
        return m->RoundNr * 10;
    const int size = m->Draw() ? m->Draw()->DrawSize : 0;
    const int r = m->RoundNr;
    static const struct {
        int Size;
        int Keys[6];
    } table[] = {
        {8, {21, 22, 0, 0, 0, 0}},
        {16, {21, 31, 32, 0, 0, 0}},
        {32, {31, 32, 41, 42, 0, 0}},
        {64, {41, 42, 43, 51, 52, 0}},
        {128, {51, 52, 53, 54, 61, 62}},
    };
    // In a draw of 16, consolation round 1 has key 21 and falls between main rounds 2 (20) and 3
    // (30); rounds 2 and 3 have 31 and 32 and fall after main round 3.
    for (const auto &row : table) {
        if (row.Size != size)
            continue;
        // A 0 in Keys marks a round the table has no key for. The plain round number is then the
        // key: round 3 in a draw of 8 gives 3, which sorts before main round 1 at 10.
        if (r >= 1 && r <= 6 && row.Keys[r - 1] != 0)
            return row.Keys[r - 1];
        return r;
    }
    // No row fits the size, or the match has no draw: all such consolation matches tie here and
    // the later keys of the sort order them.
    return 0;
}

// Repechage of all rounds.
int AllRoundsRepechageKey(const TMatch *m)
{
    if (m->Planning < 100000)
        return m->RoundNr * 10;
    // Two consolation rounds follow each main round from the second on, whatever the draw size:
    // rounds 3 and 4 have keys 31 and 32, just after main round 3 at 30.
    static const int keys[] = {21, 22, 31, 32, 41, 42, 51, 52};
    const int r = m->RoundNr;
    return (r >= 1 && r <= 8) ? keys[r - 1] : r;
}

// The first non-zero key decides.
template <typename... Keys>
int Chain(const TMatch *a, const TMatch *b, Keys... keys)
{
    // The fold over || stops at the first comparer that is not 0, and the later ones are not
    // called. With results 0, -1, 1 the answer is -1 and the third comparer never runs. The
    // argument order is thus the priority of the keys, and 0 means that all of them tie.
    int r = 0;
    (void)(((r = keys(a, b)) != 0) || ...);
    return r;
}
}  // namespace

// Positions of the courts in the tournament's court collection, taken once
// per sort.
class TMatchList::CourtOrder {
public:
    CourtOrder()
    {
        // Without a tournament the index stays empty and Position answers -1 for every court.
        if (!CurrentTournament)
            return;
        const TCourts &courts = *CurrentTournament->Courts;
        FIndex.reserve(static_cast<size_t>(courts.Count()));
        // Runs from the back so that lower positions overwrite higher ones: a court listed at 5
        // and at 2 ends up with 2.
        for (int i = courts.Count() - 1; i >= 0; --i)
            FIndex[courts.Items(i)] = i;  // the first position wins
    }
    int Position(const TCourt *court) const
    {
        // A court that is not in the collection gets -1 and so sorts before the one at position 0.
        auto it = FIndex.find(court);
        return it == FIndex.end() ? -1 : it->second;
    }

private:
    // The pointers serve only as keys and are not followed. Changes to the court collection after
    // construction are not seen.
    std::unordered_map<const TCourt *, int> FIndex;
};

// Uses the index that SortBy installs while a sort runs; outside a sort it asks the tournament's
// collection directly.
int TMatchList::CourtPosition(const TMatch *m) const
{
    if (FCourtOrder)
        return FCourtOrder->Position(m->Court());
    return CurrentTournament ? CurrentTournament->Courts->IndexOf(m->Court()) : -1;
}

// The sorts below all run through here. The comparer answers negative, 0 or positive, and may use
// CompareCourt, which finds the court index through FCourtOrder for as long as the sort lasts.
template <typename Compare>
void TMatchList::SortBy(Compare compare)
{
    // Leaves before the court index is built, as there is nothing to order.
    if (Count() <= 1)
        return;
    CourtOrder order;
    // Kept so that a sort started on this list while another one is running hands the outer index
    // back instead of clearing it.
    const CourtOrder *previous = FCourtOrder;
    FCourtOrder = &order;
    // The destructor puts the old pointer back on every way out, an exception included. It must be
    // declared after order: locals are destroyed in reverse, so FCourtOrder lets go of the index
    // before the index is gone.
    struct Restore {
        TMatchList *List;
        const CourtOrder *Previous;
        ~Restore() { List->FCourtOrder = Previous; }
    } restore{this, previous};
    ListQuickSort(*this, compare);
}

// ---------------------------------------------------------------------------
// Single-key comparers

int TMatchList::CompareTime(const TMatch *m1, const TMatch *m2) const
{
    if (int r = CompareDateTimeDayEnd(m1->PlayTime(), m2->PlayTime()))
        return r;
    const int r1 = OrderOfPlayRound(m1);
    const int r2 = OrderOfPlayRound(m2);
    // The round counts only when both matches have one; otherwise the times decide alone and the
    // match goes on to the next key. Both values are positive here, so the subtraction cannot
    // overflow.
    return (r1 > 0 && r2 > 0) ? r1 - r2 : 0;
}

// Groups by the event's ID; CompareEventOrder is the one that follows the event's SortOrder.
int TMatchList::CompareEvent(const TMatch *m1, const TMatch *m2) const
{
    return Diff(EventID(m1), EventID(m2));
}

int TMatchList::CompareEventOrder(const TMatch *m1, const TMatch *m2) const
{
    auto order = [](const TMatch *m) {
        const TDraw *d = m->Draw();
        return d && d->Event ? d->Event->SortOrder : 0;
    };
    return Diff(order(m1), order(m2));
}

int TMatchList::CompareEventName(const TMatch *m1, const TMatch *m2) const
{
    auto name = [](const TMatch *m) {
        const TDraw *d = m->Draw();
        return d && d->Event ? d->Event->FullName() : QString();
    };
    return CompareText(name(m1), name(m2));
}

int TMatchList::CompareDraw(const TMatch *m1, const TMatch *m2) const
{
    auto id = [](const TMatch *m) { return m->Draw() ? m->Draw()->ID : 0; };
    return Diff(id(m1), id(m2));
}

int TMatchList::CompareDrawName(const TMatch *m1, const TMatch *m2) const
{
    auto name = [](const TMatch *m) { return m->Draw() ? m->Draw()->Name : QString(); };
    return CompareText(name(m1), name(m2));
}

int TMatchList::CompareDrawStage(const TMatch *m1, const TMatch *m2) const
{
    auto order = [](const TMatch *m) {
        const TDraw *d = m->Draw();
        return d && d->Stage ? d->Stage->DisplayOrder : 0;
    };
    return Diff(order(m1), order(m2));
}

int TMatchList::CompareTeam1(const TMatch *m1, const TMatch *m2) const
{
    return CompareText(m1->Team1(false, false, false), m2->Team1(false, false, false));
}

int TMatchList::CompareTeam2(const TMatch *m1, const TMatch *m2) const
{
    return CompareText(m1->Team2(false, false, false), m2->Team2(false, false, false));
}

// Orders by the position of the court in the tournament's collection, not by its name. Two courts
// that are both missing from the collection tie at -1.
int TMatchList::CompareCourt(const TMatch *m1, const TMatch *m2) const
{
    const bool has1 = m1->Court() != nullptr;
    const bool has2 = m2->Court() != nullptr;
    if (has1 && has2)
        return Diff(CourtPosition(m1), CourtPosition(m2));
    // A match with a court comes before one without. A descending sort flips this too, and then
    // the matches without a court come first.
    if (has1 != has2)
        return has1 ? -1 : 1;
    return 0;
}

int TMatchList::CompareLocation(const TMatch *m1, const TMatch *m2) const
{
    const TLocation *l1 = m1->CalcLocation();
    const TLocation *l2 = m2->CalcLocation();
    // Compares by name, so two different locations of the same name tie.
    if (l1 && l2)
        return CompareText(l1->Name, l2->Name);
    if ((l1 != nullptr) != (l2 != nullptr))
        return l1 ? -1 : 1;
    return 0;
}

int TMatchList::ComparePriority(const TMatch *m1, const TMatch *m2) const
{
    // The arguments are swapped to put the higher priority first: 5 against 2 becomes Diff(2, 5) =
    // -1.
    return Diff(m2->SchedulePriority, m1->SchedulePriority);
}

int TMatchList::CompareID(const TMatch *m1, const TMatch *m2) const
{
    return Diff(m1->ID, m2->ID);
}

int TMatchList::CompareMatchNr(const TMatch *m1, const TMatch *m2) const
{
    return Diff(m1->matchNr, m2->matchNr);
}

int TMatchList::CompareMatchOrder(const TMatch *m1, const TMatch *m2) const
{
    return Diff(m1->matchOrder, m2->matchOrder);
}

int TMatchList::ComparePlanning(const TMatch *m1, const TMatch *m2) const
{
    return Diff(m1->Planning, m2->Planning);
}

int TMatchList::CompareRoundNr(const TMatch *m1, const TMatch *m2) const
{
    return Diff(m1->RoundNr, m2->RoundNr);
}

int TMatchList::CompareMatchDrawType(const TMatch *m1, const TMatch *m2) const
{
    return Diff(m1->MatchDrawType(), m2->MatchDrawType());
}

int TMatchList::CompareOrderOfPlay(const TMatch *m1, const TMatch *m2) const
{
    // A match without a scheduled item counts as 0 and so comes before those with a positive
    // Planning.
    auto planning = [](const TMatch *m) {
        const TOrderOfPlayItem *item = m->OrderOfPlayItems.LastScheduledItem();
        return item ? item->Planning : 0;
    };
    return Diff(planning(m1), planning(m2));
}

int TMatchList::CompareEndTime(const TMatch *m1, const TMatch *m2) const
{
    return CompareDateTimeDayEnd(m1->EndTime, m2->EndTime);
}

int TMatchList::CompareSection(const TMatch *m1, const TMatch *m2) const
{
    return Diff(m1->EliminationSection(), m2->EliminationSection());
}

// ---------------------------------------------------------------------------
// Sorts

#define FX_KEY(Name) [this](const TMatch *a, const TMatch *b) { return Name(a, b); }

// Runs the sort that MatchSort selects, and SortTime for a value without a case. SortEventRound,
// SortPlanning, SortRoundNr and the other sorts not named here have to be called directly.
void TMatchList::Sort()
{
    switch (MatchSort) {
    case msTimeMatchOrder: SortTimeMatchOrder(); break;
    case msMatchNrTime: SortMatchNrTime(); break;
    case msEventDrawTime: SortEventDrawTime(); break;
    case msDrawEventTime: SortDrawEventTime(); break;
    case msCourt: SortCourt(); break;
    case msLocation: SortLocation(); break;
    case msTeam1: SortTeam1(); break;
    case msTeam2: SortTeam2(); break;
    case msEndtime: SortEndTime(); break;
    case msTime:
    default: SortTime(); break;
    }
}

void TMatchList::SortTime()
{
    // The sign is read once, before sorting, and applies to the result of the whole chain.
    // Descending therefore reverses every key, the closing ID included.
    const int sign = SortAscending ? 1 : -1;
    SortBy([=, this](const TMatch *a, const TMatch *b) {
        return sign * Chain(a, b, FX_KEY(CompareTime), FX_KEY(CompareCourt), FX_KEY(CompareID));
    });
}

// For sport 3 the court ranks ahead of the match order, and for sport 13 the match number ranks
// ahead of the round. For other sports these two keys answer 0 and drop out of the chain.
void TMatchList::SortTimeMatchOrder()
{
    const int sign = SortAscending ? 1 : -1;
    SortBy([=, this](const TMatch *a, const TMatch *b) {
        // The sport is read at each comparison.
        const int sport = CurrentTournament ? CurrentTournament->Sport : 0;
        auto courtForTables = [&](const TMatch *x, const TMatch *y) { return sport == 3 ? CompareCourt(x, y) : 0; };
        auto matchNrForJudo = [&](const TMatch *x, const TMatch *y) { return sport == 13 ? CompareMatchNr(x, y) : 0; };
        return sign * Chain(a, b, FX_KEY(CompareTime), FX_KEY(CompareOrderOfPlay), courtForTables,
                            FX_KEY(CompareMatchOrder), FX_KEY(CompareCourt), FX_KEY(CompareDraw),
                            matchNrForJudo, FX_KEY(CompareRoundNr), FX_KEY(CompareMatchNr), FX_KEY(CompareID));
    });
}

void TMatchList::SortMatchNrTime()
{
    const int sign = SortAscending ? 1 : -1;
    SortBy([=, this](const TMatch *a, const TMatch *b) {
        return sign * Chain(a, b, FX_KEY(CompareMatchNr), FX_KEY(CompareTime), FX_KEY(CompareCourt), FX_KEY(CompareID));
    });
}

void TMatchList::SortEventDrawTime()
{
    const int sign = SortAscending ? 1 : -1;
    SortBy([=, this](const TMatch *a, const TMatch *b) {
        // The name separates events that share a SortOrder, so that their matches are not mixed by
        // draw ID.
        return sign * Chain(a, b, FX_KEY(CompareEventOrder), FX_KEY(CompareEventName), FX_KEY(CompareDraw),
                            FX_KEY(CompareTime), FX_KEY(CompareMatchNr), FX_KEY(CompareCourt), FX_KEY(CompareID));
    });
}

void TMatchList::SortDrawEventTime()
{
    const int sign = SortAscending ? 1 : -1;
    SortBy([=, this](const TMatch *a, const TMatch *b) {
        // Draws of the same name stand together across events, and the event ID then splits them.
        return sign * Chain(a, b, FX_KEY(CompareDrawName), FX_KEY(CompareEvent), FX_KEY(CompareTime),
                            FX_KEY(CompareMatchNr), FX_KEY(CompareCourt), FX_KEY(CompareID));
    });
}

void TMatchList::SortCourt()
{
    const int sign = SortAscending ? 1 : -1;
    SortBy([=, this](const TMatch *a, const TMatch *b) {
        // The court comes first, so the location only matters where the courts tie, as for matches
        // without a court.
        return sign * Chain(a, b, FX_KEY(CompareCourt), FX_KEY(CompareLocation), FX_KEY(CompareTime),
                            FX_KEY(CompareOrderOfPlay), FX_KEY(CompareMatchOrder), FX_KEY(CompareID));
    });
}

void TMatchList::SortLocation()
{
    const int sign = SortAscending ? 1 : -1;
    SortBy([=, this](const TMatch *a, const TMatch *b) {
        return sign * Chain(a, b, FX_KEY(CompareLocation), FX_KEY(CompareCourt), FX_KEY(CompareTime),
                            FX_KEY(CompareMatchOrder), FX_KEY(CompareID));
    });
}

// Differs from SortLocation in putting the time ahead of the court: within a location the matches
// run by time across all courts.
void TMatchList::SortLocationTime()
{
    const int sign = SortAscending ? 1 : -1;
    SortBy([=, this](const TMatch *a, const TMatch *b) {
        return sign * Chain(a, b, FX_KEY(CompareLocation), FX_KEY(CompareTime), FX_KEY(CompareCourt),
                            FX_KEY(CompareMatchOrder), FX_KEY(CompareID));
    });
}

void TMatchList::SortTeam1()
{
    const int sign = SortAscending ? 1 : -1;
    SortBy([=, this](const TMatch *a, const TMatch *b) {
        return sign * Chain(a, b, FX_KEY(CompareTeam1), FX_KEY(CompareTeam2), FX_KEY(CompareID));
    });
}

void TMatchList::SortTeam2()
{
    const int sign = SortAscending ? 1 : -1;
    SortBy([=, this](const TMatch *a, const TMatch *b) {
        return sign * Chain(a, b, FX_KEY(CompareTeam2), FX_KEY(CompareTeam1), FX_KEY(CompareID));
    });
}

void TMatchList::SortEndTime()
{
    const int sign = SortAscending ? 1 : -1;
    SortBy([=, this](const TMatch *a, const TMatch *b) {
        return sign * Chain(a, b, FX_KEY(CompareEndTime), FX_KEY(CompareID));
    });
}

void TMatchList::SortEventRound()
{
    const int sign = SortAscending ? 1 : -1;
    SortBy([=, this](const TMatch *a, const TMatch *b) {
        // Higher stage display order first.
        auto stageDescending = [this](const TMatch *x, const TMatch *y) { return -CompareDrawStage(x, y); };
        // The negated stage key stays within the chain, so a descending sort turns it round again
        // and puts the lowest display order first.
        return sign * Chain(a, b, FX_KEY(CompareEvent), stageDescending, FX_KEY(CompareRoundNr),
                            FX_KEY(CompareMatchNr), FX_KEY(CompareID));
    });
}

// Highest Planning first while SortAscending is set, and lowest first when it is not;
// SortPlanningAsc runs the other way.
void TMatchList::SortPlanning()
{
    const int sign = SortAscending ? 1 : -1;
    SortBy([=, this](const TMatch *a, const TMatch *b) {
        auto planningDescending = [](const TMatch *x, const TMatch *y) { return Diff(y->Planning, x->Planning); };
        return sign * Chain(a, b, planningDescending, FX_KEY(CompareID));
    });
}

void TMatchList::SortPlanningAsc()
{
    const int sign = SortAscending ? 1 : -1;
    SortBy([=, this](const TMatch *a, const TMatch *b) {
        return sign * Chain(a, b, FX_KEY(ComparePlanning), FX_KEY(CompareID));
    });
}

// Takes no notice of SortAscending, and has no ID key to settle equal priorities. SortOrderOfPlay
// does the same with its own key.
void TMatchList::SortPriority()
{
    SortBy([this](const TMatch *a, const TMatch *b) { return ComparePriority(a, b); });
}

void TMatchList::SortOrderOfPlay()
{
    SortBy([this](const TMatch *a, const TMatch *b) { return CompareOrderOfPlay(a, b); });
}

void TMatchList::SortMatchOrder()
{
    SortBy([this](const TMatch *a, const TMatch *b) {
        return Chain(a, b, FX_KEY(CompareTime), FX_KEY(CompareMatchOrder));
    });
}

// The day is a key of its own ahead of the court, so each day lists court by court, and each court
// by time. SortAscending has no effect.
void TMatchList::SortDateCourtTime()
{
    SortBy([this](const TMatch *a, const TMatch *b) {
        auto day = [](const TMatch *x, const TMatch *y) { return Diff(DateOf(x->PlayTime()), DateOf(y->PlayTime())); };
        return Chain(a, b, day, FX_KEY(CompareCourt), FX_KEY(CompareTime));
    });
}

void TMatchList::SortRoundNr()
{
    const int sign = SortAscending ? 1 : -1;
    SortBy([=, this](const TMatch *a, const TMatch *b) {
        // The draw of the first match decides which keys apply.
        const TDraw *draw = a->Draw();
        // Each step below runs only while the ones before it tie, so c always holds the first key
        // that differs.
        int c = CompareMatchDrawType(a, b);
        if (c == 0 && draw && draw->DrawType == 5)
            c = CompassSectionKey(a) - CompassSectionKey(b);
        // Dropping the last four digits groups the matches: Planning 31002 and 31007 both give 3
        // and go on to the round, while 42001 gives 4 and comes later.
        if (c == 0 && draw && draw->IsElimination())
            c = Diff(a->Planning / 10000, b->Planning / 10000);
        if (c == 0)
            c = Chain(a, b, FX_KEY(CompareRoundNr), FX_KEY(CompareMatchNr), FX_KEY(ComparePlanning));
        return sign * c;
    });
}

// Unlike SortRoundNr, this one ignores the match draw type, uses the repechage keys for
// Consolation 6 and 7, and puts the elimination section ahead of the match number.
void TMatchList::SortInitMatchNr()
{
    const int sign = SortAscending ? 1 : -1;
    SortBy([=, this](const TMatch *a, const TMatch *b) {
        const TDraw *draw = a->Draw();
        int c = 0;
        if (draw && draw->DrawType == 5)
            c = CompassSectionKey(a) - CompassSectionKey(b);
        if (c == 0 && draw && draw->IsElimination()) {
            // The repechage keys replace the Planning group here, because consolation rounds have
            // to be woven in between the main rounds.
            if (draw->Consolation == 6)
                c = RepechageKey(a) - RepechageKey(b);
            else if (draw->Consolation == 7)
                c = AllRoundsRepechageKey(a) - AllRoundsRepechageKey(b);
            else
                c = Diff(a->Planning / 10000, b->Planning / 10000);
        }
        if (c == 0) {
            // Higher elimination section first.
            auto sectionDescending = [this](const TMatch *x, const TMatch *y) { return -CompareSection(x, y); };
            c = Chain(a, b, FX_KEY(CompareRoundNr), sectionDescending, FX_KEY(CompareMatchNr), FX_KEY(ComparePlanning));
        }
        return sign * c;
    });
}

void TMatchList::SortRandom()
{
    // The tags are drawn before the sort and not in the comparer, since a pair must compare the
    // same way each time. They run from 1 to 10000, as the upper bound is exclusive, and two
    // matches may draw the same one.
    for (TMatch *m : *this)
        if (m)
            m->RandomTag = QRandomGenerator::global()->bounded(1, 10001);
    SortBy([](const TMatch *a, const TMatch *b) { return Diff(a->RandomTag, b->RandomTag); });
}

#undef FX_KEY
