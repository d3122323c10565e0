/*
 * Keeps a part linked to its event, block and schedule item, and orders parts for planning. The
 * three setters share one helper that updates the owner's EventParts together with the part's own
 * pointer, so both sides must be changed through them. Delete undoes these links before the
 * tournament's collection drops the part. Both sorts put parts of longer events first, and the
 * list sort ranks the event's location above that.
 */
#include "model/competition/event_part.h"

#include "model/base/list_sort.h"
#include "model/base/utils.h"
#include "model/competition/event.h"
#include "model/schedule/event_schedule_block.h"
#include "model/schedule/event_schedule_item.h"
#include "model/schedule/location.h"
#include "model/tournament/record_protocol.h"
#include "model/tournament/tournament.h"

#include <utility>

namespace {

// Leave the old owner's parts, store, join the new owner's parts.
template <typename Owner>
void RelinkPart(TEventPart *part, Owner *&field, Owner *value)
{
    // Setting the same owner again changes nothing, so the part keeps its place in the owner's
    // list.
    if (field == value)
        return;
    if (field)
        field->EventParts.RemoveItem(part);
    field = value;
    if (field)
        field->EventParts.Add(part);
}

int EventDuration(const TEventPart *p)
{
    // A part without an event counts as 0 minutes and so sorts behind parts of events with a
    // duration.
    return p->Event() ? p->Event()->Duration : 0;
}

int EventID(const TEventPart *p)
{
    return p->Event() ? p->Event()->ID : 0;
}

} // namespace

void TEventPart::SetEvent(TEvent *value)
{
    RelinkPart(this, FEvent, value);
}

void TEventPart::SetBlock(TEventScheduleBlock *value)
{
    RelinkPart(this, FBlock, value);
}

void TEventPart::SetEventScheduleItem(TEventScheduleItem *value)
{
    RelinkPart(this, FEventScheduleItem, value);
}

void TEventPart::Save()
{
    SaveRecord(this, &TTournamentEvents::OnSaveEventPart);
}

void TEventPart::Delete()
{
    // The owners' lists must let go of the part first, or they would keep a pointer to a freed
    // object.
    SetEvent(nullptr);
    SetEventScheduleItem(nullptr);
    SetBlock(nullptr);
    // Fetched before the deletion is reported; the removal from the collection comes last because
    // it frees this part.
    TTournament *t = Tournament();
    DeleteRecord(this, &TTournamentEvents::OnDeleteEventPart);
    if (t)
        t->EventParts->Remove(this);
}

void TEventParts::Sort()
{
    auto compare = [](const TEventPart *p1, const TEventPart *p2) {
        // The operands are swapped for longest first: durations 60, 90, 60 become 90, 60, 60, and
        // event ID and PartNr then order the two equal ones.
        if (int r = CompareOrder(EventDuration(p2), EventDuration(p1)))
            return r;
        if (int r = CompareOrder(EventID(p1), EventID(p2)))
            return r;
        return CompareOrder(p1->PartNr, p2->PartNr);
    };
    const int n = Count();
    for (int i = 0; i < n - 1; ++i)
        for (int j = i + 1; j < n; ++j)
            if (compare(Items(i), Items(j)) > 0)
                std::swap(FItems[static_cast<size_t>(i)], FItems[static_cast<size_t>(j)]);
}

// ---------------------------------------------------------------------------
// TEventPartList

int TEventPartList::TotalActualDuration() const
{
    int total = 0;
    for (const TEventPart *p : *this)
        if (p)
            total += p->ActualDuration;
    return total;
}

void TEventPartList::Sort()
{
    ListExchangeSort(*this, [](const TEventPart *p1, const TEventPart *p2) {
        const TEvent *e1 = p1->Event();
        const TEvent *e2 = p2->Event();
        // A part with no event or no location gets 0, and since the higher ID goes first,
        // locations 1, none, 3 end up as 3, 1, none.
        const int location1 = e1 && e1->Location ? e1->Location->ID : 0;
        const int location2 = e2 && e2->Location ? e2->Location->ID : 0;
        if (int r = CompareOrder(location2, location1))
            return r;
        if (int r = CompareOrder(EventDuration(p2), EventDuration(p1)))
            return r;
        // Ages and gender are compared just when both parts have an event; otherwise the
        // null-tolerant ID key below decides.
        if (e1 && e2) {
            const int keys[][2] = {{e1->MinAge, e2->MinAge}, {e1->MaxAge, e2->MaxAge}, {e1->Gender, e2->Gender}};
            for (const auto &k : keys)
                if (int r = CompareOrder(k[0], k[1]))
                    return r;
        }
        if (int r = CompareOrder(EventID(p1), EventID(p2)))
            return r;
        return CompareOrder(p1->PartNr, p2->PartNr);
    });
}
