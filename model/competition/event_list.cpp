// TEventList: the comparers, moves and sorts of event lists. Every sort
// is an exchange sort over a chain of keys; text keys compare without
// regard to the case of A to Z.

#include "common/text_compare.h"
#include "model/base/list_sort.h"
#include "model/base/lists.h"
#include "model/base/utils.h"
#include "model/competition/event.h"
#include "model/people/player_level.h"
#include "model/tournament/tournament.h"

namespace {

// Gives -1 for a null event and for one without a tournament, so such events compare as equal to
// one another and come before the listed ones.
int IndexInTournament(const TEvent *event)
{
    const TTournament *t = event ? event->Tournament() : nullptr;
    return t ? t->Events->IndexOf(event) : -1;
}

// An event without a MaxLevel counts as level ID 0, so the display sort needs no null check.
int MaxLevelID(const TEvent *e)
{
    return e->MaxLevel ? e->MaxLevel->ID : 0;
}

} // namespace

int TEventList::CompareEventOrder(const TEvent *event1, const TEvent *event2)
{
    return IndexInTournament(event1) - IndexInTournament(event2);
}

int TEventList::CompareJudoStartTime(const TEvent *event1, const TEvent *event2)
{
    return CompareDateTime(event1->JudoStartTime(), event2->JudoStartTime());
}

int TEventList::CompareNumApproved(const TEvent *event1, const TEvent *event2)
{
    return event1->NumWeightChecked() - event2->NumWeightChecked();
}

int TEventList::CompareNumEntries(const TEvent *event1, const TEvent *event2)
{
    return event1->NumEntries() - event2->NumEntries();
}

void TEventList::MoveUp(TEvent *event)
{
    const int i = IndexOf(event);
    // Covers the first event and also one that is not in the list, whose index is -1.
    if (i <= 0)
        return;
    Exchange(i, i - 1);
    // SortOrder has to follow the new positions: it is the first key of SortDisplayOrder, which
    // would otherwise undo the move.
    RenumberSortOrder();
}

void TEventList::MoveDown(TEvent *event)
{
    const int i = IndexOf(event);
    if (i < 0 || i >= Count() - 1)
        return;
    Exchange(i, i + 1);
    RenumberSortOrder();
}

void TEventList::RenumberSortOrder()
{
    for (int i = 0; i < Count(); ++i) {
        TEvent *e = GetEvent(i);
        // Saves just the events whose number changes. With SortOrder 0, 5, 9, moving the last
        // event up leaves 0, 9, 5 in the list, renumbered to 0, 1, 2 with two saves. An empty slot
        // is skipped but still uses up its number.
        if (e && e->SortOrder != i) {
            e->SortOrder = i;
            e->Save();
        }
    }
}

void TEventList::SortDisplayOrder()
{
    ListExchangeSort(*this, [](const TEvent *a, const TEvent *b) {
        // The first pair that differs decides. The keys after SortOrder therefore matter just
        // between events that share a number.
        const int keys[][2] = {{a->SortOrder, b->SortOrder},  {MaxLevelID(a), MaxLevelID(b)}, {a->MinAge, b->MinAge},
                               {a->MaxAge, b->MaxAge},        {a->EventType, b->EventType},   {a->Gender, b->Gender},
                               {a->MinWeight, b->MinWeight},  {a->MaxWeight, b->MaxWeight},   {a->Grading, b->Grading},
                               {a->SubGrading, b->SubGrading}};
        for (const auto &k : keys)
            if (int r = CompareOrder(k[0], k[1]))
                return r;
        return CompareText(a->Name, b->Name);
    });
}

void TEventList::SortGenderAge()
{
    ListExchangeSort(*this, [](const TEvent *a, const TEvent *b) {
        const int keys[][2] = {
            {a->Gender, b->Gender}, {a->MinAge, b->MinAge}, {a->MaxAge, b->MaxAge}, {a->EventType, b->EventType}};
        for (const auto &k : keys)
            if (int r = CompareOrder(k[0], k[1]))
                return r;
        return CompareText(a->Name, b->Name);
    });
}

void TEventList::SortWeight()
{
    // The weight limits lead and Gender separates equal classes; ages play no part here.
    ListExchangeSort(*this, [](const TEvent *a, const TEvent *b) {
        const int keys[][2] = {{a->MinWeight, b->MinWeight}, {a->MaxWeight, b->MaxWeight}, {a->Gender, b->Gender}};
        for (const auto &k : keys)
            if (int r = CompareOrder(k[0], k[1]))
                return r;
        return CompareText(a->Name, b->Name);
    });
}

void TEventList::SortAgeWeight()
{
    ListExchangeSort(*this, [](const TEvent *a, const TEvent *b) {
        const int keys[][2] = {
            {a->MinAge, b->MinAge}, {a->MaxAge, b->MaxAge}, {a->MinWeight, b->MinWeight}, {a->MaxWeight, b->MaxWeight}};
        for (const auto &k : keys)
            if (int r = CompareOrder(k[0], k[1]))
                return r;
        return CompareText(a->Name, b->Name);
    });
}

void TEventList::SortNumEntries()
{
    // The swapped operands put the larger count first, the reverse of CompareNumEntries: 8 entries
    // against 20 gives 12, so the event with 20 goes ahead. Equal counts have no further key.
    ListExchangeSort(*this, [](const TEvent *a, const TEvent *b) { return b->NumEntries() - a->NumEntries(); });
}
