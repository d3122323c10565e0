#include "model/schedule/tournament_day.h"

#include "model/schedule/location_capacity.h"
#include "model/tournament/tournament.h"

TTournamenttime *TTournamentDay::AddTime(TDateTime aTime)
{
    TTournamenttime *slot = TournamentTimes.Add();
    slot->Time = aTime;
    slot->TournamentDay = this;
    return slot;
}

TTournamentDay *TTournamentDays::ItemByDate(TDateTime date) const
{
    const int day = DateOf(date);
    for (TTournamentDay *d : *this)
        if (DateOf(d->Date) == day)
            return d;
    return nullptr;
}

void TTournamenttime::ResetPlanCourts()
{
    PlanCourtsAvailable = 0;
    PlanCourtsUsed = 0;
    for (TLocationCapacity *c : LocationCapacityList) {
        c->PlanCourtsAvailable = c->NumCourts;
        c->PlanCourtsUsed = 0;
        c->UsedCourts.Clear();
    }
}

int TTournamenttime::GetLocationCapacity(const TLocation *location) const
{
    int sum = 0;
    for (const TLocationCapacity *c : LocationCapacityList) {
        if (!location)
            sum += c->NumCourts;
        else if (c->Location == location)
            return c->NumCourts;
    }
    return location ? 0 : sum;
}

void TTournamenttime::SetLocationCapacity(TLocation *location, int capacity)
{
    if (!location)
        return;
    if (TLocationCapacity *c = FindLocationCapacity(location))
        c->NumCourts = capacity;
}

TLocationCapacity *TTournamenttime::FindLocationCapacity(TLocation *location)
{
    for (TLocationCapacity *c : LocationCapacityList)
        if (c->Location == location)
            return c;
    TTournament *t = TournamentDay ? TournamentDay->Tournament() : nullptr;
    TLocationCapacity *c = t ? t->LocationCapacities->Add() : nullptr;
    if (!c)
        return nullptr;
    c->TournamentTime = this;
    c->Location = location;
    LocationCapacityList.Add(c);
    return c;
}
