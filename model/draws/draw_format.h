#pragma once
// TDrawFormat: how an event or a league is drawn depending on its number
// of entries, as rules (TDrawFormatItem) for the main draw and for the
// qualifying; and its collection TDrawFormats with the tournament's
// default format.

#include "model/base/lists.h"
#include "model/base/record_base.h"
#include "model/draws/draw_format_item.h"

#include <QString>

class TDrawFormat : public TRecord {
public:
    int ID = -1;
    QString Name;
    // Kept by TEvent::SetDrawFormat and TLeague::SetDrawFormat.
    TEventList Events;
    TLeagueList Leagues;
    // Kept by the items' DrawFormat and StageType writers: the items of
    // stage type 1, and those of any other stage type.
    TDrawFormatItemList MainDrawFormatItems;
    // The tournament's default format.
    bool IsDefault = false;
    TDrawFormatItemList QualDrawFormatItems;

    // The item for an event of numEntries entries in the stage: of the
    // main-draw items for stage type 1, of the qualifying items for 2,
    // none for any other type. Sorts that list by MaxEntries and answers
    // the first item whose MaxEntries is at least numEntries; null for
    // fewer than 2 entries or when every item allows fewer.
    TDrawFormatItem *FindItem(int numEntries, int stageType);
    // Gives a format without main-draw items the tournament's standard
    // items (judo, organisation 123, any other), each saved.
    void InitDefaultItems();
    bool CanDelete() const { return true; }

    // OnSaveDrawFormat; draw formats do not go through the save batch.
    void Save();
    // Its events and leagues lose it, its items are deleted, then
    // OnDeleteDrawFormat fires and the format is freed.
    void Delete();
};

class TDrawFormats : public TRecordCollection<TDrawFormat> {
public:
    using TRecordCollection<TDrawFormat>::TRecordCollection;

    // The first default format, else the first format; on an empty
    // collection a new default format named "Default", saved and given its
    // default items.
    TDrawFormat *DefaultDrawFormat();
};
