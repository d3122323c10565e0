#pragma once
// TDrawFinalPosition: where an entry finished in a draw (a place, or a
// shared range such as 5-8), and the list of them that a draw owns
// (TDraw::DrawFinalPositionList, rebuilt by TDraw::CalculateFinalPositions).

#include "model/base/collections.h"

class TDraw;
class TEntry;

class TDrawFinalPosition {
public:
    TEntry *Entry = nullptr;
    TDraw *Draw = nullptr;
    // First and last place of the range; equal when the place is not shared.
    int Position1 = 0;
    int Position2 = 0;
};

class TDrawFinalPositionList : public TOwnedCollection<TDrawFinalPosition> {
public:
    // The first record of the entry; null when none.
    TDrawFinalPosition *FindEntry(const TEntry *entry) const
    {
        return entry ? FindIf([entry](const TDrawFinalPosition *f) { return f->Entry == entry; }) : nullptr;
    }
    // Exchange sort by Position1, then Position2.
    void Sort()
    {
        for (int i = 0; i < Count(); ++i)
            for (int j = i + 1; j < Count(); ++j) {
                const TDrawFinalPosition *a = Items(i);
                const TDrawFinalPosition *b = Items(j);
                if (a->Position1 > b->Position1 || (a->Position1 == b->Position1 && a->Position2 > b->Position2))
                    std::swap(FItems[static_cast<size_t>(i)], FItems[static_cast<size_t>(j)]);
            }
    }
};
