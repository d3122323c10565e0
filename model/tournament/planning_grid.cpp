// The planning grid of the tournament: the days are its rows, each day's
// time slots its columns. Date-times are placed in the grid, and every
// slot's court capacity is computed from the courts' availability (or the
// locations' capacities) and the planned matches.

#include "model/draws/draw.h"
#include "model/draws/match.h"
#include "model/schedule/court.h"
#include "model/schedule/location.h"
#include "model/schedule/location_capacity.h"
#include "model/schedule/tournament_day.h"
#include "model/schedule/tournament_time.h"
#include "model/tournament/tournament.h"

#include <QPoint>

namespace {
// The time of day in milliseconds (exact comparison of slot times).
int TimeMSecs(TDateTime value)
{
    int h, m, s, ms;
    DecodeTime(value, h, m, s, ms);
    // Fits an int, as the last millisecond of a day gives 86,399,999. For example, 09:30 gives (9
    // * 60 + 30) * 60 * 1000 = 34,200,000.
    return ((h * 60 + m) * 60 + s) * 1000 + ms;
}

// Whole minutes of the day with the seconds dropped: 10:00:45 gives 600, the same as 10:00.
int HourMinute(TDateTime value)
{
    int h, m, s, ms;
    DecodeTime(value, h, m, s, ms);
    return h * 60 + m;
}

bool SameDay(TDateTime a, TDateTime b)
{
    return DateOf(a) == DateOf(b);
}

constexpr int Unlimited = 999999;
} // namespace

// x is the slot's column, y the day's row. A zero date-time or a day outside the grid gives (-1,
// -1); a known day without a slot at exactly that time gives (-1, y), so x and y have to be tested
// separately.
QPoint TTournament::DateTimeToXY(TDateTime aDateTime) const
{
    QPoint result(-1, -1);
    if (aDateTime == 0)
        return result;
    const int at = TimeMSecs(aDateTime);
    for (int y = 0; y < TournamentDays->Count(); ++y) {
        const TTournamentDay *day = TournamentDays->Items(y);
        if (!SameDay(day->Date, aDateTime))
            continue;
        result = QPoint(-1, y);
        // Midnight counts as a date without a time, so the slots are not searched.
        if (at == 0)
            return result;
        for (int x = 0; x < day->TournamentTimes.Count(); ++x)
            if (TimeMSecs(day->TournamentTimes.Items(x)->Time) == at)
                return QPoint(x, y);
    }
    return result;
}

// Finds the last slot in list order that starts at or before the time. With slots at 09:00 and
// 10:00, 09:30 gives column 0, while 08:00 falls back to the last column of the row above.
QPoint TTournament::DateTimeToNotBeforeXY(TDateTime aDateTime) const
{
    if (aDateTime == 0)
        return QPoint(-1, -1);
    const double at = TimeOf(aDateTime);
    for (int y = 0; y < TournamentDays->Count(); ++y) {
        const TTournamentDay *day = TournamentDays->Items(y);
        if (!SameDay(day->Date, aDateTime))
            continue;
        int found = -1;
        for (int x = 0; x < day->TournamentTimes.Count(); ++x)
            if (TimeOf(day->TournamentTimes.Items(x)->Time) <= at)
                found = x;
        if (found >= 0)
            return QPoint(found, y);
        if (y == 0)
            return QPoint(-1, -1);
        // The row above is the previous entry of the list, whatever its date; if it has no slots,
        // x becomes -1.
        return QPoint(TournamentDays->Items(y - 1)->TournamentTimes.Count() - 1, y - 1);
    }
    return QPoint(-1, -1);
}

// Finds the first slot that starts at or after the time, compared by whole minutes, so 10:00:30
// still hits the 10:00 slot. Past the day's last slot it gives column 0 of the next row, or (-1,
// -1) if there is none.
QPoint TTournament::DateTimeToNotAfterXY(TDateTime aDateTime) const
{
    if (aDateTime == 0)
        return QPoint(-1, -1);
    const int at = HourMinute(aDateTime);
    for (int y = 0; y < TournamentDays->Count(); ++y) {
        const TTournamentDay *day = TournamentDays->Items(y);
        if (!SameDay(day->Date, aDateTime))
            continue;
        int found = -1;
        for (int x = day->TournamentTimes.Count() - 1; x >= 0; --x)
            if (HourMinute(day->TournamentTimes.Items(x)->Time) >= at)
                found = x;
        if (found >= 0)
            return QPoint(found, y);
        if (y + 1 < TournamentDays->Count())
            return QPoint(0, y + 1);
        return QPoint(-1, -1);
    }
    return QPoint(-1, -1);
}

// Has no special case for midnight, unlike DateTimeToXY: a slot at 00:00 is found. Null means a
// zero date-time, a day outside the grid or no slot at exactly that time;
// CalculateCourtAvailability skips such matches.
TTournamenttime *TTournament::DateTimeToTournamentTime(TDateTime aDateTime) const
{
    if (aDateTime == 0)
        return nullptr;
    const TTournamentDay *day = TournamentDays->ItemByDate(aDateTime);
    if (!day)
        return nullptr;
    const int at = TimeMSecs(aDateTime);
    for (TTournamenttime *slot : day->TournamentTimes)
        if (TimeMSecs(slot->Time) == at)
            return slot;
    return nullptr;
}

// Can be run again at any time, since step 1 clears the earlier counts. planCourts selects the
// courts that count in the plan figures, and with null no court is a planned one; location matters
// only when CourtAvailability is 0.
void TTournament::CalculateCourtAvailability(const TCourtList *planCourts, TLocation *location)
{
    auto planned = [planCourts](const TCourt *c) { return c && planCourts && planCourts->Contains(c); };

    // 1. Reset.
    for (TTournamentDay *day : *TournamentDays) {
        for (TTournamenttime *slot : day->TournamentTimes) {
            slot->UsedCourts.Clear();
            slot->CourtsOfSameRound = 0;
            slot->SetTotalCourtsAvailable(0);
            slot->TotalCourtsUsed = 0;
            slot->ResetPlanCourts();
        }
    }

    // 2. Capacity.
    if (CourtAvailability == 2) {
        for (TTournamentDay *day : *TournamentDays) {
            for (TTournamenttime *slot : day->TournamentTimes) {
                slot->SetTotalCourtsAvailable(Unlimited);
                slot->SetPlanCourtsAvailable(Unlimited);
                for (TLocation *l : *Locations)
                    slot->SetLocationCapacity(l, Unlimited);
            }
        }
    } else if (CourtAvailability == 0) {
        for (TTournamentDay *day : *TournamentDays) {
            for (TTournamenttime *slot : day->TournamentTimes) {
                const int capacity = slot->GetLocationCapacity(location);
                slot->SetTotalCourtsAvailable(capacity);
                slot->SetPlanCourtsAvailable(capacity);
            }
        }
    } else {
        for (TCourt *c : *Courts)
            c->SetConvertedBits();
        for (TCourt *c : *Courts) {
            for (int d = 0; d < TournamentDays->Count(); ++d) {
                TTournamentDay *day = TournamentDays->Items(d);
                // A day beyond the court's availability data has no bits, and the court then
                // counts as available in all its slots.
                const TAvailabilityBits *bits = d < static_cast<int>(c->PlanAvailability.size())
                                                    ? &c->PlanAvailability[static_cast<size_t>(d)]
                                                    : nullptr;
                for (int s = 0; s < day->TournamentTimes.Count(); ++s) {
                    // A set bit blocks the court: with only bit 2 set, a day of four slots gains
                    // one court in slots 0, 1 and 3.
                    if (bits && TestAvailabilityBit(*bits, s))
                        continue;
                    TTournamenttime *slot = day->TournamentTimes.Items(s);
                    slot->SetTotalCourtsAvailable(slot->TotalCourtsAvailable() + 1);
                    if (planned(c))
                        slot->SetPlanCourtsAvailable(slot->PlanCourtsAvailable() + 1);
                    if (c->Location())
                        slot->SetLocationCapacity(c->Location(), slot->GetLocationCapacity(c->Location()) + 1);
                }
            }
        }
    }

    // 3. Usage of the planned, open matches: by their own court, their own
    // location, their draw's court, their draw's location, or any court.
    std::vector<TMatch *> groups[5];
    for (TMatch *m : *Matches) {
        if (m->Completed() || m->PlayTime() == 0 || !m->IsMatch())
            continue;
        const TDraw *d = m->Draw();
        // The first test that holds decides: a match with its own court and a draw location lands
        // in group 0.
        int g = 4;
        if (m->Court())
            g = 0;
        else if (m->Location())
            g = 1;
        else if (d && d->Court)
            g = 2;
        else if (d && d->Location)
            g = 3;
        groups[g].push_back(m);
    }

    // Books one match. TotalCourtsUsed counts matches, not distinct courts: two matches on one
    // court in the same slot add 2. The location's own count rises even when countPlan is false.
    auto useCourt = [&](TTournamenttime *slot, TCourt *court, TLocation *capacityLocation, bool countPlan) {
        if (court)
            slot->UsedCourts.Add(court);
        ++slot->TotalCourtsUsed;
        if (countPlan)
            ++slot->PlanCourtsUsed;
        if (TLocationCapacity *cap = slot->FindLocationCapacity(capacityLocation)) {
            if (court)
                cap->UsedCourts.Add(court);
            ++cap->PlanCourtsUsed;
        }
    };
    // The first court of the list that the slot does not use yet.
    auto freeCourt = [](const TTournamenttime *slot, const auto &courts) -> TCourt * {
        for (TCourt *c : courts)
            if (c && !slot->UsedCourts.Contains(c))
                return c;
        return nullptr;
    };

    // Named courts are booked before free choices are made. If one match names the first court and
    // another at the same time may go anywhere, the second match gets a different free court,
    // whatever their order in Matches.
    for (int g = 0; g < 5; ++g) {
        for (TMatch *m : groups[g]) {
            TTournamenttime *slot = DateTimeToTournamentTime(m->PlayTime());
            if (!slot)
                continue;
            if (g == 0 || g == 2) {
                TCourt *court = g == 0 ? m->Court() : m->Draw()->Court;
                useCourt(slot, court, court->Location(), planned(court));
            } else if (g == 1 || g == 3) {
                TLocation *l = g == 1 ? m->Location() : m->Draw()->Location;
                TCourt *court = freeCourt(slot, l->Courts);
                // A full location still takes the match, on its first court, so use can exceed
                // capacity: three matches at a location with two courts count 3.
                if (!court)
                    court = l->Courts.First();
                useCourt(slot, court, l, planned(court));
            } else {
                TCourt *court = freeCourt(slot, *Courts);
                // The free court is the first in list order, planned or not; only a planned one
                // raises the slot's plan count.
                bool countPlan = planned(court);
                if (!court) {
                    court = Courts->Items(0);
                    countPlan = planned(court) || Courts->Count() == 0;
                }
                useCourt(slot, court, court ? court->Location() : m->CalcLocation(), countPlan);
            }
        }
    }
}
