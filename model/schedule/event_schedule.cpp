// The judo day plan: schedules, blocks, schedule items and free mat times,
// and the planning that cuts a block's events into parts and places them.
// The planning works in times of day: a block's StartTime counts by its
// time of day, and the items it makes hold times of day.

#include "model/schedule/event_schedule.h"

#include "common/text_compare.h"
#include "model/base/date_texts.h"
#include "model/base/list_sort.h"
#include "model/base/utils.h"
#include "model/competition/event.h"
#include "model/competition/event_part.h"
#include "model/schedule/court.h"
#include "model/schedule/event_schedule_block.h"
#include "model/schedule/event_schedule_item.h"
#include "model/schedule/location.h"
#include "model/schedule/tournament_day.h"
#include "model/tournament/record_protocol.h"
#include "model/tournament/tournament.h"

#include <QLocale>
#include <QTime>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Plans a block by turning its events into parts and finding each event a common start on
// neighbouring mats. MakeSchedule deletes the old parts, cuts the events anew, then handles one
// event at a time: FindAvailableCourtTimes rebuilds the free stretches from the items already
// booked, and PlaceEventParts books new items in them. That order matters, because an event sees
// the mats taken by the events placed before it. The setters keep the lists on both sides of a
// link in step, and the Delete methods rely on this to empty those lists.
constexpr double MinutesPerDay = 24.0 * 60.0;

// Date-times less than a millisecond apart are the same moment.
bool Before(TDateTime a, TDateTime b)
{
    // Goes through CompareDateTime rather than a plain less-than, since times built by adding
    // fractions of a day seldom match to the last bit.
    return CompareDateTime(a, b) < 0;
}
bool NotBefore(TDateTime a, TDateTime b)
{
    return CompareDateTime(a, b) >= 0;
}

TDateTime AddMinutes(TDateTime t, int minutes)
{
    // A TDateTime counts days, so minutes become a fraction of one: 90 minutes add 90 / 1440 =
    // 0.0625.
    return t + minutes / MinutesPerDay;
}

TDateTime LastStart()
{
    // Caps TEventSchedule::StartTime and also ends the last free stretch of a mat, so no new part
    // is planned to run past 23:45.
    return EncodeTime(23, 45);
}

// The text of a schedule's day; empty without a day or a date.
QString DayText(const TEventSchedule *schedule)
{
    const TTournamentDay *day = schedule ? schedule->TournamentDay : nullptr;
    return day ? day->AsString() : QString();
}

int DayOf(const TEventScheduleBlock *b)
{
    const TEventSchedule *s = b->EventSchedule();
    // A block without schedule or day counts as day 0, which keeps the comparison defined for
    // blocks not yet linked.
    return s && s->TournamentDay ? DateOf(s->TournamentDay->Date) : 0;
}

int CompareBlocks(const TEventScheduleBlock *b1, const TEventScheduleBlock *b2)
{
    if (int r = CompareOrder(DayOf(b1), DayOf(b2)))
        return r;
    // Only the time of day counts here, because the day was already compared through the schedule;
    // a date inside StartTime has no effect.
    return CompareDateTime(TimeOf(b1->StartTime), TimeOf(b2->StartTime));
}

int CompareCourts(const TCourt *c1, const TCourt *c2)
{
    if (c1 == c2)
        return 0;
    // A missing court sorts before a real one; both missing was settled by the equality test
    // above.
    if (!c1 || !c2)
        return c1 ? 1 : -1;
    if (int r = CompareOrder(c1->SortOrder, c2->SortOrder))
        return r;
    if (int r = CompareText(c1->Name, c2->Name))
        return r;
    // The ID settles courts with equal order and name, so that the sorted order does not depend on
    // the order they came in.
    return CompareOrder(c1->ID, c2->ID);
}

} // namespace

// ---------------------------------------------------------------------------
// TEventScheduleBlockList, TEventScheduleBlocks

void TEventScheduleBlockList::Sort()
{
    ListExchangeSort(*this, CompareBlocks);
}

void TEventScheduleBlocks::Sort()
{
    // Swaps the collection's own slots in place. Blocks that compare equal may change their
    // relative order: with starts 10:00 a, 10:00 b, 09:00, the first swap gives 09:00, b, a.
    const int n = Count();
    for (int i = 0; i < n - 1; ++i)
        for (int j = i + 1; j < n; ++j)
            if (CompareBlocks(Items(i), Items(j)) > 0)
                std::swap(FItems[static_cast<size_t>(i)], FItems[static_cast<size_t>(j)]);
}

// ---------------------------------------------------------------------------
// TEventSchedule

void TEventSchedule::Clear()
{
    // Deleting items leaves Blocks itself unchanged, so this plain loop over it holds.
    for (TEventScheduleBlock *b : Blocks)
        b->Clear();
}

bool TEventSchedule::IsUsed() const
{
    for (const TEventScheduleBlock *b : Blocks)
        for (const TEventScheduleItem *item : b->EventScheduleItems)
            if (item->EventParts.Count() > 0)
                return true;
    return false;
}

TDateTime TEventSchedule::StartTime() const
{
    if (Blocks.Count() == 0)
        return EncodeTime(9, 0);
    // Blocks need not be sorted, so all of them are looked at for the earliest start.
    TDateTime earliest = Blocks.GetBlock(0)->StartTime;
    for (const TEventScheduleBlock *b : Blocks)
        if (Before(b->StartTime, earliest))
            earliest = b->StartTime;
    return Before(LastStart(), earliest) ? LastStart() : earliest;
}

TDateTime TEventSchedule::EndTime() const
{
    return EncodeTime(23, 0);
}

void TEventSchedule::Save()
{
    SaveRecord(this, &TTournamentEvents::OnSaveEventSchedule);
}

void TEventSchedule::Delete()
{
    // A block's Delete leaves the schedule through SetEventSchedule(nullptr), which shortens
    // Blocks; that is what ends the loop.
    while (Blocks.Count() > 0) {
        TEventScheduleBlock *b = Blocks.GetBlock(0);
        if (!b->Tournament()) {
            Blocks.RemoveAll(b); // a block outside the collection
            continue;
        }
        b->Delete();
    }
    // The tournament is fetched first and Remove comes last, because Remove frees this object and
    // no member may be touched after it.
    TTournament *t = Tournament();
    DeleteRecord(this, &TTournamentEvents::OnDeleteEventSchedule);
    if (t)
        t->EventSchedules->Remove(this);
}

TEventSchedule *TEventSchedules::ItemByDay(const TTournamentDay *tournamentDay) const
{
    return FindIf([&](const TEventSchedule *s) { return s->TournamentDay == tournamentDay; });
}

// ---------------------------------------------------------------------------
// TAvailableCourtTime and its lists

int TAvailableCourtTime::Duration() const
{
    // Counts in milliseconds and drops the rest of a started minute: 09:00:00 to 09:29:59 gives
    // 29, so a 30-minute part does not fit.
    return static_cast<int>((ToMSecs(EndTime) - ToMSecs(StartTime)) / 60000);
}

bool TAvailableCourtTime::IsAvailable(TDateTime aStartTime, TDateTime aEndTime) const
{
    // Both ends are inclusive: a stretch from 09:00 to 10:00 holds a part from 09:00 to 10:00
    // exactly.
    return NotBefore(aStartTime, StartTime) && NotBefore(EndTime, aEndTime);
}

void TAvailableCourtTimesList::SortTime()
{
    ListExchangeSort(*this, [](const TAvailableCourtTime *a, const TAvailableCourtTime *b) {
        // Stretches with the same start are ordered by court, which decides the mat when a single
        // part could go on several.
        if (int r = CompareDateTime(a->StartTime, b->StartTime))
            return r;
        return CompareCourts(a->Court, b->Court);
    });
}

void TAvailableCourtTimesList::SortCourt()
{
    ListExchangeSort(*this, [](const TAvailableCourtTime *a, const TAvailableCourtTime *b) {
        return CompareCourts(a->Court, b->Court);
    });
}

// ---------------------------------------------------------------------------
// TEventScheduleItemList, TEventScheduleItem

void TEventScheduleItemList::SortTime()
{
    ListExchangeSort(*this, [](const TEventScheduleItem *a, const TEventScheduleItem *b) {
        return CompareDateTime(a->StartTime, b->StartTime);
    });
}

void TEventScheduleItem::SetBlock(TEventScheduleBlock *value)
{
    // Setting the same block again must do nothing, or the item would be taken off and added again
    // at another place in the list.
    if (FBlock == value)
        return;
    if (FBlock)
        FBlock->EventScheduleItems.RemoveItem(this);
    FBlock = value;
    if (FBlock)
        FBlock->EventScheduleItems.Add(this);
}

void TEventScheduleItem::Split()
{
    TTournament *t = Tournament();
    if (EventParts.Count() < 2 || !t)
        return;
    // Lays the parts end to end. With a start of 09:00 and durations 30, 15 and 45, this item ends
    // at 09:30 and the new ones run 09:30 to 09:45 and 09:45 to 10:30.
    EndTime = AddMinutes(StartTime, EventParts.GetEventPart(0)->Duration);
    Save();
    TEventScheduleItem *previous = this;
    while (EventParts.Count() > 1) {
        // Index 1 is read each time because SetEventScheduleItem below moves the part out of this
        // list, and the following part slides into its place.
        TEventPart *part = EventParts.GetEventPart(1);
        TEventScheduleItem *next = t->EventScheduleItems->Add();
        next->SetBlock(FBlock);
        next->Court = Court;
        next->StartTime = previous->EndTime;
        next->EndTime = AddMinutes(next->StartTime, part->Duration);
        // The new item is saved before the part that refers to it.
        next->Save();
        part->SetEventScheduleItem(next);
        part->Save();
        previous = next;
    }
}

void TEventScheduleItem::Save()
{
    SaveRecord(this, &TTournamentEvents::OnSaveEventScheduleItem);
}

void TEventScheduleItem::Delete()
{
    // Leaving the block here is what lets TEventScheduleBlock::Clear run to its end, as it keeps
    // taking the first item of the list.
    SetBlock(nullptr);
    Court = nullptr;
    while (EventParts.Count() > 0) {
        TEventPart *part = EventParts.GetEventPart(0);
        // The part itself survives without an item, and is saved so that the lost link is
        // recorded.
        part->SetEventScheduleItem(nullptr);
        EventParts.RemoveAll(part); // a part that named another item
        part->Save();
    }
    TTournament *t = Tournament();
    DeleteRecord(this, &TTournamentEvents::OnDeleteEventScheduleItem);
    if (t)
        t->EventScheduleItems->Remove(this);
}

// ---------------------------------------------------------------------------
// TEventScheduleBlock

void TEventScheduleBlock::SetEventSchedule(TEventSchedule *value)
{
    if (FEventSchedule == value)
        return;
    // The old list is left before the new one is joined, so a block never stands in two schedules;
    // null only detaches it.
    if (FEventSchedule)
        FEventSchedule->Blocks.RemoveItem(this);
    FEventSchedule = value;
    if (FEventSchedule)
        FEventSchedule->Blocks.Add(this);
}

QString TEventScheduleBlock::AsString() const
{
    return QLocale().toString(ToQTime(StartTime), QLocale::ShortFormat);
}

QString TEventScheduleBlock::AsDateString() const
{
    return DayText(FEventSchedule) + QLatin1Char(' ') + AsString();
}

void TEventScheduleBlock::Clear()
{
    while (EventScheduleItems.Count() > 0) {
        TEventScheduleItem *item = EventScheduleItems.GetEventScheduleItem(0);
        // An item without a tournament is only dropped from the list, not deleted.
        if (!item->Tournament()) {
            EventScheduleItems.RemoveAll(item);
            continue;
        }
        item->Delete();
    }
}

int TEventScheduleBlock::TotalDuration() const
{
    int total = 0;
    for (const TEvent *e : Events)
        total += e->Duration;
    return total;
}

double TEventScheduleBlock::Progress() const
{
    int results = 0;
    int matches = 0;
    for (const TEvent *e : Events) {
        results += e->DrawStats.NumResults;
        matches += e->DrawStats.NumMatches;
    }
    // Weighs events by their matches instead of averaging their percentages: 3 of 4 and 0 of 12
    // give 3 / 16 = 0.1875. The test avoids dividing by zero.
    return matches > 0 ? static_cast<double>(results) / matches : 0.0;
}

namespace {

// The number of parts an event is cut into: 1, 2 or 4.
int PartCount(int duration, int maxDuration)
{
    // Doubles at most twice while a part would still be too long. For 100 minutes and a maximum of
    // 40, 100 and then 50 are too long, so n becomes 4; 25 is the result. With a maximum of 60 it
    // stops at 2. After the second doubling the length is not tested again, so parts may stay
    // longer than the maximum.
    int n = 1;
    for (int test = 0; test < 2; ++test)
        if (maxDuration < std::nearbyint(static_cast<double>(duration) / n))
            n *= 2;
    return n;
}

// Deletes every part of the list through its own Delete.
void DeleteParts(TEventPartList &parts)
{
    while (parts.Count() > 0) {
        TEventPart *part = parts.GetEventPart(0);
        if (!part->Tournament()) {
            parts.RemoveAll(part);
            continue;
        }
        part->Delete();
    }
}

} // namespace

void TEventScheduleBlock::MakeSchedule()
{
    TTournament *t = Tournament();
    if (!t)
        return;
    // Sets the order in which the events are cut and their parts are added.
    Events.SortNumEntries();
    DeleteParts(EventParts);
    // Walks a copy of the list, so changes to Events during the loop cannot upset it.
    for (TEvent *event : TEventList(Events)) {
        // Comes before the match test, so an event without matches also loses its old parts and
        // gets no new ones.
        DeleteParts(event->EventParts);
        if (event->TotalMatches == 0)
            continue;
        const int n = PartCount(event->Duration, MaxDuration);
        const int actual = event->Duration / n;
        // Rounds up to a full quarter of an hour: 100 minutes in 4 parts give 25 actual and (25 +
        // 14) / 15 * 15 = 30 planned. A value of 30 stays 30. Placing uses the planned length.
        const int planned = (actual + 14) / 15 * 15;
        for (int k = 1; k <= n; ++k) {
            TEventPart *part = t->EventParts->Add();
            part->SetBlock(this);
            part->SetEvent(event);
            part->PartNr = k;
            part->TotalParts = n;
            part->Duration = planned;
            part->ActualDuration = actual;
            part->Save();
        }
    }

    EventParts.Sort();
    // A working copy of the sorted list; taking parts off it leaves the block's own EventParts
    // whole.
    TEventPartList pending = EventParts;
    const int numCourts = FEventSchedule ? FEventSchedule->NumCourts : 0;
    while (pending.Count() > 0) {
        TEventPart *first = pending.GetEventPart(0);
        const TEvent *event = first->Event();
        TEventPartList group;
        // Gathers all parts of the first pending event, wherever they stand, so that they are
        // placed together. At least the first one is found, so pending shrinks on each pass.
        for (TEventPart *p : pending)
            if (p->Event() == event)
                group.Add(p);
        for (TEventPart *p : group)
            pending.RemoveAll(p);

        TCourtList courts;
        if (event && event->Location) {
            // A venue offers all its courts, and NumCourts is not applied. Without a venue the
            // first NumCourts of the tournament are used; a block without a schedule then has
            // none, and its parts stay unplaced.
            courts.Assign(event->Location->Courts);
        } else {
            for (TCourt *c : *t->Courts) {
                if (courts.Count() >= numCourts)
                    break;
                courts.Add(c);
            }
        }
        // Must run again for each event, since the items just booked have used up some of the
        // stretches.
        FindAvailableCourtTimes(courts);
        PlaceEventParts(group);
    }
}

void TEventScheduleBlock::FindAvailableCourtTimes(const TCourtList &courts)
{
    AvailableCourtTimes.Clear();
    const TDateTime blockStart = TimeOf(StartTime);
    const TDateTime limit = LastStart();
    for (TCourt *court : courts) {
        if (!court)
            continue;
        TEventScheduleItemList items;
        auto collect = [&](const TEventScheduleBlock *block) {
            // Items that ended before the block starts cannot take any of its time.
            for (TEventScheduleItem *item : block->EventScheduleItems)
                if (item->Court == court && NotBefore(item->EndTime, blockStart))
                    items.Add(item);
        };
        if (FEventSchedule) {
            // Mats are shared by the whole day, so the items of the other blocks count as booked
            // too.
            for (const TEventScheduleBlock *block : FEventSchedule->Blocks)
                collect(block);
            if (!FEventSchedule->Blocks.Contains(this))
                collect(this);
        } else {
            collect(this);
        }
        items.SortTime();

        auto addFree = [&](TDateTime from, TDateTime to) {
            TAvailableCourtTime *free = AvailableCourtTimes.Add();
            free->Court = court;
            free->StartTime = from;
            free->EndTime = to;
        };
        // The walk's free point only moves forwards, so that an item that
        // ends before an earlier one cannot open a stretch that is booked.
        TDateTime free = blockStart;
        // Walks the booked items by start and notes the gaps. For a block start of 09:00 and items
        // 09:30 to 10:00 and 11:00 to 12:00, the free stretches are 09:00 to 09:30, 10:00 to 11:00
        // and, after the loop, 12:00 to 23:45.
        for (const TEventScheduleItem *item : items) {
            const TDateTime s = TimeOf(item->StartTime);
            // The item starts at or before the free point, so there is no gap ahead of it; it can
            // only push the point on.
            if (NotBefore(free, s)) {
                free = std::max(free, item->EndTime);
                continue;
            }
            // An item starting at the limit or later bounds nothing, as the closing stretch ends
            // at the limit anyway.
            if (NotBefore(s, limit))
                continue;
            addFree(free, s);
            free = std::max(free, item->EndTime);
        }
        if (Before(free, limit))
            addFree(free, limit);
    }
}

void TEventScheduleBlock::PlaceEventParts(const TEventPartList &parts)
{
    TTournament *t = Tournament();
    const int n = parts.Count();
    if (n == 0 || !t)
        return;
    // The parts of one event share one planned duration, so the first speaks for all.
    const int duration = parts.GetEventPart(0)->Duration;

    TAvailableCourtTimesList candidates;
    // Stretches too short for a part can never be chosen, whatever the start.
    for (TAvailableCourtTime *free : AvailableCourtTimes)
        if (free->Duration() >= duration)
            candidates.Add(free);
    if (candidates.Count() == 0)
        return;
    candidates.SortTime();

    // Only the starts of stretches are tried. The earliest moment at which several mats are free
    // together is always the start of one of them, so no earlier solution is missed.
    TDateTime start = candidates.GetAvailableCourtTime(0)->StartTime;
    TDateTime end = AddMinutes(start, duration);
    TAvailableCourtTimesList chosen;
    for (;;) {
        chosen.Clear();
        for (TAvailableCourtTime *free : candidates)
            if (free->IsAvailable(start, end))
                chosen.Add(free);
        if (n > 1) {
            // Court order brings neighbours together for the run test. A single part skips this
            // and keeps the time order, so it gets the earliest stretch that fits.
            chosen.SortCourt();
            // The first run of n mats that stand next to each other in the
            // tournament's court collection.
            auto runAtFront = [&] {
                for (int k = 1; k < n; ++k) {
                    const int previous = t->Courts->IndexOf(chosen.GetAvailableCourtTime(k - 1)->Court);
                    const int current = t->Courts->IndexOf(chosen.GetAvailableCourtTime(k)->Court);
                    if (previous < 0 || current != previous + 1)
                        return false;
                }
                return true;
            };
            // Drops mats from the front until the first n are neighbours. For n = 2 and mats at
            // positions 0, 2 and 3, the pair 0, 2 fails, 0 is dropped and 2, 3 is taken.
            while (chosen.Count() >= n && !runAtFront())
                chosen.Delete(0);
        }
        if (chosen.Count() >= n)
            break;
        // On to the next later start among all candidates, the last one
        // included.
        const TAvailableCourtTime *next = nullptr;
        // The candidates are sorted by time, so the first later one is the nearest. It must be
        // strictly later, which makes the outer loop move on and end.
        for (const TAvailableCourtTime *free : candidates)
            if (Before(start, free->StartTime)) {
                next = free;
                break;
            }
        // No start has room for all parts, so none is placed; an event is never placed in part.
        if (!next)
            return;
        start = next->StartTime;
        end = AddMinutes(start, duration);
    }

    // Part k goes on the k-th mat of the run, and all share the same start and end.
    for (int k = 0; k < n; ++k) {
        TEventScheduleItem *item = t->EventScheduleItems->Add();
        item->SetBlock(this);
        item->StartTime = start;
        item->EndTime = end;
        item->Court = chosen.GetAvailableCourtTime(k)->Court;
        item->Save();
        TEventPart *part = parts.GetEventPart(k);
        part->SetEventScheduleItem(item);
        part->Save();
    }
}

void TEventScheduleBlock::Save()
{
    SaveRecord(this, &TTournamentEvents::OnSaveEventScheduleBlock);
}

void TEventScheduleBlock::Delete()
{
    // Items go first, which frees the parts from them, and then the parts are deleted while the
    // block still has its links.
    Clear();
    DeleteParts(EventParts);
    SetEventSchedule(nullptr);
    while (Events.Count() > 0) {
        TEvent *event = Events.GetEvent(0);
        // The event itself stays and is saved without a block.
        event->SetBlock(nullptr);
        Events.RemoveAll(event); // an event that named another block
        event->Save();
    }
    AvailableCourtTimes.Clear();
    TTournament *t = Tournament();
    DeleteRecord(this, &TTournamentEvents::OnDeleteEventScheduleBlock);
    if (t)
        t->EventScheduleBlocks->Remove(this);
}
