// Tournament days, their time slots and the slots' capacity records per
// location.

#include "model/schedule/tournament_day.h"

#include "model/base/date_texts.h"
#include "model/draws/match.h"
#include "model/schedule/daily_match_data.h"
#include "model/schedule/event_schedule.h"
#include "model/schedule/location.h"
#include "model/schedule/location_capacity.h"
#include "model/schedule/order_of_play.h"
#include "model/schedule/tournament_schedule.h"
#include "model/tournament/record_protocol.h"
#include "model/tournament/tournament.h"

// ---------------------------------------------------------------------------
// TTournamentDay

TTournamenttime *TTournamentDay::AddTime(TDateTime aTime)
{
    TTournamenttime *slot = TournamentTimes.Add();
    // The value is stored as passed; DateTime drops a date part when it reads it.
    slot->Time = aTime;
    slot->TournamentDay = this;
    return slot;
}

// A slot without a time reads as 0 courts available, yet its used count is still subtracted. One
// slot with 4 available and 1 used and a timeless one with 2 used give 3 - 2 = 1.
int TTournamentDay::FreeCourts() const
{
    int n = 0;
    for (const TTournamenttime *slot : TournamentTimes)
        n += slot->PlanCourtsFree();
    return n;
}

int TTournamentDay::UsedCourts() const
{
    const TTournament *t = Tournament();
    // A day outside a tournament counts as mode 0, so its slots are still summed.
    const int mode = t ? t->CourtAvailability : 0;
    if (mode < 0 || mode > 2)
        return 0;
    int n = 0;
    for (const TTournamenttime *slot : TournamentTimes)
        n += slot->PlanCourtsUsed;
    return n;
}

QString TTournamentDay::AsString() const
{
    if (Date == 0)
        return QString();
    const TTournament *t = Tournament();
    return FormatDisplayDate(Date, t ? t->DateDisplayStyle : 0);
}

bool TTournamentDay::CanDelete() const
{
    const TTournament *t = Tournament();
    if (!t)
        return true;
    // Both sides are cut to the date, so a match at 18:30 blocks its day. Unplanned matches hold 0
    // and are passed over first; otherwise they would block a day that has no date.
    const int day = DateOf(Date);
    for (const TMatch *m : *t->Matches)
        if (m->PlayTime() != 0 && DateOf(m->PlayTime()) == day)
            return false;
    return true;
}

void TTournamentDay::Save()
{
    SaveRecord(this, &TTournamentEvents::OnSaveTournamentDay);
}

void TTournamentDay::Delete()
{
    TTournament *t = Tournament();
    if (t) {
        // Each deletion takes the record out of its collection: the same
        // index is looked at again.
        for (int i = 0; i < t->OrderOfPlays->Count();) {
            TOrderOfPlay *o = t->OrderOfPlays->Items(i);
            if (o->TournamentDay == this)
                o->Delete();
            else
                ++i;
        }
        for (int i = 0; i < t->EventSchedules->Count();) {
            TEventSchedule *s = t->EventSchedules->Items(i);
            if (s->TournamentDay == this)
                s->Delete();
            else
                ++i;
        }
        for (int i = 0; i < t->TournamentSchedules->Count();) {
            TTournamentSchedule *s = t->TournamentSchedules->Items(i);
            if (s->TournamentDay == this)
                s->Delete();
            else
                ++i;
        }
    }
    // A slot leaves this collection through its own TournamentDay pointer, so the loop ends only
    // if every slot in it has that pointer set.
    while (TTournamenttime *slot = TournamentTimes.Items(0))
        slot->Delete();
    // Without a tournament there is no collection to be freed from: the slots are gone, but the
    // day itself remains.
    if (!t)
        return;
    DeleteRecord(this, &TTournamentEvents::OnDeleteTournamentDay);
    // Nothing else may keep pointing at the day.
    for (TOrderOfPlay *o : *t->OrderOfPlays)
        if (o->TournamentDay == this)
            o->TournamentDay = nullptr;
    for (TEventSchedule *s : *t->EventSchedules)
        if (s->TournamentDay == this)
            s->TournamentDay = nullptr;
    // Daily match data outlives the day: none of the loops above deletes it, so it only loses its
    // reference here.
    for (TDailyMatchData *d : *t->DailyMatchDatas)
        if (d->TournamentDay == this)
            d->TournamentDay = nullptr;
    // This frees the day, so it must stay the last step.
    t->TournamentDays->Remove(this);
}

// ---------------------------------------------------------------------------
// TTournamentDays

TTournamentDay *TTournamentDays::Add()
{
    // Only the new day is given its slots: a day whose slots were laid
    // out one by one keeps them.
    TTournamentDay *day = TRecordCollection<TTournamentDay>::Add();
    // These slots start with Time 0, so they offer no courts until they are given a time.
    for (int i = 0; i < FNrOfTimesPerDay; ++i)
        day->TournamentTimes.Add()->TournamentDay = day;
    return day;
}

void TTournamentDays::SetNrOfTimesPerDay(int value)
{
    FNrOfTimesPerDay = value < 0 ? 0 : value;
    for (TTournamentDay *day : *this) {
        while (day->TournamentTimes.Count() < FNrOfTimesPerDay)
            day->TournamentTimes.Add()->TournamentDay = day;
        // Slots go from the end, so the earlier ones keep their index and data: going from 5 to 3
        // deletes index 4, then 3. Each deletion fires the slot's delete event, while adding a
        // slot fires nothing.
        while (day->TournamentTimes.Count() > FNrOfTimesPerDay)
            day->TournamentTimes.Items(day->TournamentTimes.Count() - 1)->Delete();
    }
}

// A date of 0 finds the first day that has no date yet.
TTournamentDay *TTournamentDays::ItemByDate(TDateTime date) const
{
    const int day = DateOf(date);
    for (TTournamentDay *d : *this)
        if (DateOf(d->Date) == day)
            return d;
    return nullptr;
}

TTournamenttime *TTournamentDays::TimeByID(int id) const
{
    // Slots start with ID -1, not 0, so looking for -1 would find the first slot that has no ID of
    // its own yet.
    if (id == 0)
        return nullptr;
    for (const TTournamentDay *d : *this)
        for (TTournamenttime *slot : d->TournamentTimes)
            if (slot->ID == id)
                return slot;
    return nullptr;
}

namespace {

// Exchanges the items at i < j of an owned collection.
template <typename T>
void ExchangeItems(TOwnedCollection<T> &c, int i, int j)
{
    // The first move puts j's item at i and shifts the old one to i + 1, from where the second
    // takes it to j. With A B C D, i = 0 and j = 2 this gives C A B D, then C B A D. For
    // neighbours the first move is already the whole exchange.
    c.Move(j, i);
    c.Move(i + 1, j);
}

} // namespace

// Days with the same date may change their relative order: 3a, 3b, 1 becomes 1, 3b, 3a, as the
// exchange carries 3a past 3b.
void TTournamentDays::Sort()
{
    for (int i = 0; i < Count(); ++i)
        for (int j = i + 1; j < Count(); ++j)
            if (DateOf(Items(i)->Date) > DateOf(Items(j)->Date))
                ExchangeItems(*this, i, j);
}

void SortTournamentTimes(TOwnedCollection<TTournamenttime> &times)
{
    // A time of day is a fraction of a day (18:00 is 0.75), so 1.0 comes after each of them. This
    // needs Time to hold no date part.
    auto key = [](const TTournamenttime *slot) { return slot->Time == 0 ? 1.0 : slot->Time; };
    for (int i = 0; i < times.Count(); ++i)
        for (int j = i + 1; j < times.Count(); ++j)
            if (key(times.Items(i)) > key(times.Items(j)))
                ExchangeItems(times, i, j);
}

// ---------------------------------------------------------------------------
// TTournamenttime

namespace {
// A slot reaches the tournament only through its day; the callers must cope with null for a slot
// without one.
TTournament *SlotTournament(const TTournamenttime *slot)
{
    return slot->TournamentDay ? slot->TournamentDay->Tournament() : nullptr;
}
} // namespace

QString TTournamenttime::AsString() const
{
    // Midnight is also 0, so a slot at exactly 00:00 counts as having no time.
    if (Time == 0)
        return QString();
    const TTournament *t = SlotTournament(this);
    return FormatDisplayTime(Time, t ? t->TimeDisplayStyle : 0);
}

TDateTime TTournamenttime::DateTime() const
{
    // Without a day the result is the bare time of day; without a time it is the day's midnight.
    const TDateTime date = TournamentDay ? DateOf(TournamentDay->Date) : 0;
    return date + TimeOf(Time);
}

void TTournamenttime::Save()
{
    TTournament *t = SlotTournament(this);
    if (t && t->OnSaveTournamentTime)
        t->OnSaveTournamentTime(this);
}

void TTournamenttime::Delete()
{
    TTournament *t = SlotTournament(this);
    // The handler runs first, while the slot still has its day and its capacity records.
    if (t && t->OnDeleteTournamentTime)
        t->OnDeleteTournamentTime(this);
    // Clearing the slot reference takes the record out of this list, so First moves on until the
    // list is empty. Clearing the location as well keeps the location's own list from counting a
    // record that has no slot.
    while (TLocationCapacity *c = LocationCapacityList.First()) {
        c->SetTournamentTime(nullptr);
        c->SetLocation(nullptr);
    }
    // The removal frees the slot, so nothing may touch it afterwards.
    if (TTournamentDay *day = TournamentDay)
        day->TournamentTimes.Remove(this);
}

void TTournamenttime::ResetPlanCourts()
{
    // The slot's own count starts at 0 while its records start at NumCourts; the records' sum is
    // not carried over to the slot here.
    FPlanCourtsAvailable = 0;
    PlanCourtsUsed = 0;
    for (TLocationCapacity *c : LocationCapacityList) {
        c->SetPlanCourtsAvailable(c->NumCourts);
        c->PlanCourtsUsed = 0;
        c->UsedCourts.Clear();
    }
}

int TTournamenttime::GetLocationCapacity(const TLocation *location) const
{
    if (location) {
        const TLocationCapacity *c = LocationCapacityList.ItemByLocation(location);
        return c ? c->NumCourts : 0;
    }
    int sum = 0;
    for (const TLocationCapacity *c : LocationCapacityList)
        if (c->Location())
            sum += c->NumCourts;
    return sum;
}

void TTournamenttime::SetLocationCapacity(TLocation *location, int capacity)
{
    if (!location)
        return;
    TLocationCapacity *c = LocationCapacityList.ItemByLocation(location);
    if (!c) {
        // This yields null only when the slot has no tournament to hold a new record.
        c = FindLocationCapacity(location);
        if (!c)
            return;
        c->Updated = true;
    }
    // Updated reflects the latest call alone: changing 4 to 6 sets it, and passing 6 again clears
    // it.
    if (capacity == c->NumCourts) {
        c->Updated = false;
    } else {
        c->NumCourts = capacity;
        c->Updated = true;
    }
}

TLocationCapacity *TTournamenttime::FindLocationCapacity(TLocation *location)
{
    // The location must not be null: the lookup finds nothing for null, so each such call would
    // add another record.
    if (TLocationCapacity *c = LocationCapacityList.ItemByLocation(location))
        return c;
    TTournament *t = SlotTournament(this);
    if (!t)
        return nullptr;
    // The tournament's collection holds the record; the two setters enter it in the slot's and the
    // location's lists, which is how the next lookup finds it.
    TLocationCapacity *c = t->LocationCapacities->Add();
    c->SetTournamentTime(this);
    c->SetLocation(location);
    return c;
}

// Not a pure read: asking about a location without a record adds one to the tournament.
int TTournamenttime::LocationPlanCourtsFree(TLocation *location)
{
    const TLocationCapacity *c = FindLocationCapacity(location);
    return c ? c->PlanCourtsFree() : 0;
}

// ---------------------------------------------------------------------------
// TLocationCapacityList, TLocationCapacity

TLocationCapacity *TLocationCapacityList::ItemByLocation(const TLocation *location) const
{
    if (!location)
        return nullptr;
    for (TLocationCapacity *c : *this)
        if (c->Location() == location)
            return c;
    return nullptr;
}

int TLocationCapacityList::TotalCapacity() const
{
    int sum = 0;
    // In a location's list the records belong to different slots; those with no slot or a timeless
    // one add nothing.
    for (const TLocationCapacity *c : *this)
        if (c->TournamentTime() && c->TournamentTime()->Time != 0)
            sum += c->NumCourts;
    return sum;
}

void TLocationCapacity::SetTournamentTime(TTournamenttime *value)
{
    // Leaving the old list before joining the new one keeps the record from being listed twice,
    // even when the same slot is set again.
    if (FTournamentTime)
        FTournamentTime->LocationCapacityList.Remove(this);
    FTournamentTime = value;
    if (FTournamentTime)
        FTournamentTime->LocationCapacityList.Add(this);
}

void TLocationCapacity::SetLocation(TLocation *value)
{
    if (FLocation)
        FLocation->LocationCapacityList.Remove(this);
    FLocation = value;
    if (FLocation)
        FLocation->LocationCapacityList.Add(this);
}

int TLocationCapacity::PlanCourtsAvailable() const
{
    // A timeless slot hides the stored count without erasing it, so it shows again once the slot
    // gets a time. A record without a slot gives its stored count.
    return FTournamentTime && FTournamentTime->Time == 0 ? 0 : FPlanCourtsAvailable;
}

// This only unlinks the record from both lists; it does not free it.
void TLocationCapacity::Delete()
{
    SetTournamentTime(nullptr);
    SetLocation(nullptr);
}
