// Availability records: their texts, their links to players, courts,
// events and venues, and their mapping onto a day's time slots.

#include "model/schedule/availability.h"

#include "model/base/date_texts.h"
#include "model/base/lists.h"
#include "model/competition/event.h"
#include "model/people/player.h"
#include "model/schedule/court.h"
#include "model/schedule/location.h"
#include "model/schedule/tournament_day.h"
#include "model/schedule/tournament_time.h"
#include "model/tournament/record_protocol.h"
#include "model/tournament/tournament.h"
#include "model/tournament/transaction.h"

#include <cmath>

namespace {
// Seconds and milliseconds are dropped, so 13:45:59 gives 13 * 60 + 45 = 825.
int MinuteOfDay(TDateTime value)
{
    int h, m, s, ms;
    DecodeTime(value, h, m, s, ms);
    return h * 60 + m;
}

// Rounds to the nearest quarter hour instead of cutting off: minute 607 gives 40, minute 608 gives
// 41. From 23:53 on the rounding reaches 96, one past the last bit, hence the cap at 95.
int QuarterIndex(int minutes)
{
    const int q = static_cast<int>(std::nearbyint(minutes / 15.0));
    return q > 95 ? 95 : q;
}
} // namespace

QString TAvailability::AsBitString() const
{
    // Character i stands for quarter hour i, so character 36 is the quarter that starts at 9:00.
    QString text(AvailabilityBitCount, QLatin1Char('0'));
    for (int i = 0; i < AvailabilityBitCount; ++i)
        if (TestAvailabilityBit(AvailabilityBits, i))
            text[i] = QLatin1Char('1');
    return text;
}

QString TAvailability::AsString() const
{
    const TTournament *t = Tournament();
    const uint8_t style = t ? t->TimeDisplayStyle : 0;
    QString text;
    int i = 0;
    while (i < AvailabilityBitCount) {
        if (!TestAvailabilityBit(AvailabilityBits, i)) {
            ++i;
            continue;
        }
        // The inner loop leaves i on the first clear bit after the stretch, which makes the end
        // exclusive: bits 36 to 39 stop at i = 40, minute 600, and read 9:00 to 10:00.
        const int start = i;
        while (i < AvailabilityBitCount && TestAvailabilityBit(AvailabilityBits, i))
            ++i;
        const int endMinutes = i * 15;
        // A stretch through bit 95 ends at minute 1440, which is no time of the same day, so it is
        // written as 23:59.
        const TDateTime end = endMinutes >= 24 * 60 ? EncodeTime(23, 59) : EncodeTime(endMinutes / 60, endMinutes % 60);
        text += FormatDisplayTime(EncodeTime(start * 15 / 60, start * 15 % 60), style) + QLatin1Char('-') +
                FormatDisplayTime(end, style) + QLatin1Char(' ');
    }
    return text;
}

void TAvailability::LinkToObject()
{
    TTournament *t = Tournament();
    if (!t)
        return;
    TAvailabilityList *list = nullptr;
    switch (ObjectType) {
    case AvailabilityObjectPlayer:
        if (TPlayer *p = t->Players->ItemByID(ObjectID))
            list = &p->Availability;
        break;
    case AvailabilityObjectCourt:
        if (TCourt *c = t->Courts->ItemByID(ObjectID))
            list = &c->Availability;
        break;
    case AvailabilityObjectEvent:
        if (TEvent *e = t->Events->ItemByID(ObjectID))
            list = &e->Availability;
        break;
    case AvailabilityObjectLocation:
        if (TLocation *l = t->Locations->ItemByID(ObjectID))
            list = &l->Availability;
        break;
    default:
        break;
    }
    if (list)
        list->Add(this);
}

void TAvailability::Save()
{
    SaveRecord(this, &TDravoTransaction::AvailabilityListSave, &TTournamentEvents::OnSaveAvailability);
}

void TAvailability::SetConvertedBits(bool applyMatchDuration)
{
    // Cleared before the early returns, so a record without a tournament or without a matching day
    // keeps no bits from an earlier run.
    ClearAvailabilityBits(ConvertedBits);
    TTournament *t = Tournament();
    if (!t)
        return;
    TTournamentDay *day = t->TournamentDays->ItemByDate(Date);
    if (!day)
        return;
    const int slotCount = day->TournamentTimes.Count();
    // Slots past the 96th have no bit to hold them and are left out.
    for (int j = 0; j < slotCount && j < AvailabilityBitCount; ++j) {
        const TTournamenttime *slot = day->TournamentTimes.Items(j);
        if (slot->Time == 0)
            continue;
        const int s = MinuteOfDay(slot->Time);
        int e;
        bool endBeforeStart;
        if (j + 1 < slotCount) {
            const TDateTime next = day->TournamentTimes.Items(j + 1)->Time;
            e = MinuteOfDay(next);
            endBeforeStart = slot->Time > next;
        } else {
            // The last slot runs an hour, at most to 23:59.
            e = s / 60 >= 23 ? 23 * 60 + 59 : s + 60;
            endBeforeStart = false;
        }
        // A following slot with an earlier clock time, such as 0:00 after 22:00, gives no usable
        // end. The slot then counts as one hour, here 22:00 to 23:00, cut at minute 1439.
        if (endBeforeStart)
            e = s + 60 > 1439 ? 1439 : s + 60;
        const int start = QuarterIndex(s);
        const int end = QuarterIndex(e);
        // The end quarter belongs to the next slot: 10:00 to 11:00 covers 40 to 43. When both ends
        // round to the same quarter, as with 10:00 and 10:05, that one quarter is still examined.
        const int last = end > start ? end - 1 : start;
        int examined = 0, set = 0;
        for (int q = start; q <= last; ++q) {
            ++examined;
            if (!TestAvailabilityBit(AvailabilityBits, q))
                continue;
            ++set;
            // Only the first quarter of a blocked stretch counts here, since the quarter before it
            // must be clear.
            if (applyMatchDuration && q >= 2 && j >= 1 && !TestAvailabilityBit(AvailabilityBits, q - 1)) {
                // The latest start that still finishes in time. With a block from 10:00 (q = 40)
                // and a duration of 60, the limit is 540: a slot at 9:00 stays free and one at
                // 9:30 is marked. The walk back stops at the first slot early enough, so it relies
                // on slots in ascending time order.
                const int limit = 15 * q - t->ScheduleMatchDuration;
                for (int k = j - 1; k >= 0; --k) {
                    if (MinuteOfDay(day->TournamentTimes.Items(k)->Time) <= limit)
                        break;
                    SetAvailabilityBit(ConvertedBits, k);
                }
            }
        }
        // The tenth is tested in whole numbers: one set quarter is enough for up to ten examined,
        // while eleven need two. Bits are only ever added in this loop, so marks made by the walk
        // back from a later slot stay.
        if (examined > 0 && set * 10 >= examined)
            SetAvailabilityBit(ConvertedBits, j);
    }
}

void TAvailability::Delete()
{
    TTournament *t = Tournament();
    if (t) {
        // Callers take the record off its owner's list; no other event,
        // court, player, team or venue may keep it either.
        for (TEvent *e : *t->Events)
            e->Availability.RemoveAll(this);
        for (TCourt *c : *t->Courts)
            c->Availability.RemoveAll(this);
        for (const auto *players : {t->Players.get(), t->Teams.get()})
            for (TPlayer *p : *players)
                p->Availability.RemoveAll(this);
        for (TLocation *l : *t->Locations)
            l->Availability.RemoveAll(this);
        DeleteRecord(this, &TDravoTransaction::AvailabilityListDelete, &TDravoTransaction::AvailabilityListSave,
                     &TTournamentEvents::OnDeleteAvailability);
        // Has to come last, because removal from the collection frees this record and no member
        // may be used afterwards.
        t->Availabilities->Remove(this);
    }
}
