#pragma once
// TLink: a link that places entries of an earlier draw on lines of a later
// one, and its collection TLinks.

#include "model/base/record_base.h"
#include "model/draws/match_list.h"

#include <QString>

class TDraw;

class TLink : public TRecord {
public:
    int ID = -1;
    QString Name;
    // Kept by TMatch::SetLink.
    TMatchList Matches;

    // The draw the link leaves; the writer keeps the draws' Links lists.
    TDraw *SourceDraw() const { return FSourceDraw; }
    void SetSourceDraw(TDraw *value);
    // Leaves its draw and its target lines (each saved), reports itself
    // through the open save batch or OnDeleteLink and frees itself.
    void Delete();

private:
    TDraw *FSourceDraw = nullptr;
};

class TLinks : public TRecordCollection<TLink> {
public:
    using TRecordCollection<TLink>::TRecordCollection;
};
