/*
 * Keeps the draw formats of a tournament, whose items tell which draw composition suits a number
 * of entries in the main or the qualifying stage. The tournament's DrawFormatItems collection
 * creates and frees the items, while the two lists of a format refer to the same objects, so the
 * setters must keep item and lists in step. FindItem picks the smallest item that fits.
 * DefaultDrawFormat creates a format when there is none and has InitDefaultItems fill it. Both
 * Delete methods unlink first and free the object last.
 */
#include "model/draws/draw_format.h"

#include "model/vocabulary/draw_compositions.h"
#include "model/vocabulary/organisations.h"
#include "model/vocabulary/sports.h"
#include "model/vocabulary/stage_types.h"

#include "model/base/list_sort.h"
#include "model/competition/event.h"
#include "model/competition/league.h"
#include "model/tournament/record_protocol.h"
#include "model/tournament/tournament.h"
#include "model/vocabulary/code_texts.h"

#include <QCoreApplication>

#include <span>

// ---------------------------------------------------------------------------
// TDrawFormatItem

void TDrawFormatItem::SetDrawFormat(TDrawFormat *value)
{
    // The item is taken out of both lists because SetStageType has already changed FStageType when
    // it calls this, so the stage no longer tells which list holds the item.
    if (FDrawFormat) {
        FDrawFormat->MainDrawFormatItems.RemoveAll(this);
        FDrawFormat->QualDrawFormatItems.RemoveAll(this);
    }
    FDrawFormat = value;
    if (FDrawFormat) {
        if (FStageType == StageTypeMain)
            FDrawFormat->MainDrawFormatItems.Add(this);
        else
            FDrawFormat->QualDrawFormatItems.Add(this);
    }
}

void TDrawFormatItem::SetStageType(int value)
{
    FStageType = value == 0 ? StageTypeMain : value;
    SetDrawFormat(FDrawFormat); // into the list of its stage
}

void TDrawFormatItem::SetGroupMethod(int value)
{
    // 0 asks for the default, which depends on the sport: 1 for judo, otherwise 2, also when there
    // is no tournament.
    if (value == 0) {
        const TTournament *t = Tournament();
        value = t && t->Sport == SportJudo ? 1 : 2;
    }
    FGroupMethod = value;
}

void TDrawFormatItem::SetNumQualifiers(int value)
{
    // 0 is never stored; it stands for the default of 4.
    FNumQualifiers = value == 0 ? 4 : value;
}

void TDrawFormatItem::SetNumToPlayoff(int value)
{
    FNumToPlayoff = value == 0 ? 1 : value;
}

bool TDrawFormatItem::IsRoundRobin() const
{
    return IsRoundRobinComposition(DrawComposition);
}

QString TDrawFormatItem::FullName() const
{
    QString name = DrawTypeName(DrawComposition);
    if (Consolation > 0)
        name += QStringLiteral(" (") + ConsolationTypeName(Consolation) + u')';
    return name;
}

void TDrawFormatItem::Save()
{
    SaveRecord(this, &TTournamentEvents::OnSaveDrawFormatItem);
}

void TDrawFormatItem::Delete()
{
    // Unlinking comes first, so that neither list of the format keeps a pointer to the freed item.
    // Nothing may use the item after the Remove below.
    SetDrawFormat(nullptr);
    DeleteRecord(this, &TTournamentEvents::OnDeleteDrawFormatItem);
    if (TTournament *t = Tournament())
        t->DrawFormatItems->Remove(this); // frees this item
}

void TDrawFormatItemList::Sort()
{
    // The comparison returns 1 only when a pair has to be swapped; items with equal MaxEntries
    // give 0.
    ListExchangeSort(*this, [](const TDrawFormatItem *a, const TDrawFormatItem *b) {
        return a->MaxEntries > b->MaxEntries ? 1 : 0;
    });
}

// ---------------------------------------------------------------------------
// TDrawFormat

TDrawFormatItem *TDrawFormat::FindItem(int numEntries, int stageType)
{
    TDrawFormatItemList *items = nullptr;
    if (stageType == StageTypeMain)
        items = &MainDrawFormatItems;
    else if (stageType == StageTypeQualifying)
        items = &QualDrawFormatItems;
    if (!items)
        return nullptr;
    // The search below needs ascending MaxEntries, and the sort changes the format's own list.
    // With items for 5, 8 and 256, 6 entries get the item for 8, while 257 entries get null.
    items->Sort();
    if (numEntries < 2)
        return nullptr;
    // Sorted by MaxEntries: the first that allows as many is the smallest.
    for (TDrawFormatItem *item : *items)
        if (item->MaxEntries >= numEntries)
            return item;
    return nullptr;
}

namespace {
struct TDefaultItem {
    int Composition;
    int Consolation;
    int MaxEntries;
    int MaxGroupSize;
    int GroupMethod;
};

// Each table runs in ascending MaxEntries, so a row serves the numbers above the previous row's
// limit: here up to 10 entries the first row, from 11 to 256 the second.
constexpr TDefaultItem JudoItems[] = {
    {DrawCompositionRoundRobinPlayoff, 0, 10, 5, 2},
    {DrawCompositionElimination, 7, 256, 5, 2},
};
constexpr TDefaultItem Organization123Items[] = {
    {DrawCompositionRoundRobin, 0, 6, 6, 1},
    {DrawCompositionRoundRobinPlayoff, 0, 256, 4, 1},
};
constexpr TDefaultItem OrdinaryItems[] = {
    {DrawCompositionRoundRobin, 0, 5, 5, 2},
    {DrawCompositionRoundRobinPlayoff, 0, 8, 4, 2},
    {DrawCompositionElimination, 0, 256, 5, 2},
};
} // namespace

void TDrawFormat::InitDefaultItems()
{
    TTournament *t = Tournament();
    // A format that already has main items is left alone, so a second call adds nothing.
    if (!t || MainDrawFormatItems.Count() > 0)
        return;
    // The span lets tables of different length share one loop. Judo is tested first and so wins
    // over the organisation.
    std::span<const TDefaultItem> items = OrdinaryItems;
    if (t->Sport == SportJudo)
        items = JudoItems;
    else if (t->Organization == OrganisationOwnDrawFormats)
        items = Organization123Items;
    for (const TDefaultItem &d : items) {
        TDrawFormatItem *item = t->DrawFormatItems->Add();
        item->SetDrawFormat(this);
        item->DrawComposition = d.Composition;
        item->Consolation = d.Consolation;
        item->MaxEntries = d.MaxEntries;
        item->MaxGroupSize = d.MaxGroupSize;
        item->SetGroupMethod(d.GroupMethod);
        item->SetNumToPlayoff(1);
        // Saving comes last in the loop, when the fields from the table are set.
        item->Save();
    }
}

void TDrawFormat::Save()
{
    SaveRecord(this, &TTournamentEvents::OnSaveDrawFormat);
}

void TDrawFormat::Delete()
{
    // Each pass takes the first event, so the list must shrink every time or the loop would not
    // end; the RemoveAll makes sure of that.
    while (TEvent *e = Events.First()) {
        e->SetDrawFormat(nullptr);
        Events.RemoveAll(e); // an event that did not leave by its writer
    }
    while (TLeague *l = Leagues.First()) {
        l->SetDrawFormat(nullptr);
        Leagues.RemoveAll(l);
    }
    for (TDrawFormatItemList *items : {&MainDrawFormatItems, &QualDrawFormatItems}) {
        while (TDrawFormatItem *item = items->First()) {
            item->Delete();
            items->RemoveAll(item); // an item outside the collection
        }
    }
    DeleteRecord(this, &TTournamentEvents::OnDeleteDrawFormat);
    if (TTournament *t = Tournament())
        t->DrawFormats->Remove(this); // frees this format
}

// ---------------------------------------------------------------------------
// TDrawFormats

TDrawFormat *TDrawFormats::DefaultDrawFormat()
{
    // A format marked as default comes first, then simply the first in the list, which is not
    // marked by this. Only an empty collection gets a new one.
    if (TDrawFormat *f = FindIf([](const TDrawFormat *f) { return f->IsDefault; }))
        return f;
    if (Count() > 0)
        return Items(0);
    TDrawFormat *f = Add();
    f->IsDefault = true;
    f->Name = QCoreApplication::translate("TDrawFormats", "Default");
    // The format is saved before InitDefaultItems saves the items that belong to it.
    f->Save();
    f->InitDefaultItems();
    return f;
}
