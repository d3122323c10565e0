#pragma once
// TReplacement: a replacement of a team player recorded for a draw, and
// its collection TReplacements.

#include "model/base/record_base.h"

class TDraw;

class TReplacement : public TRecord {
public:
    int ID = -1;

    // The writer keeps the draws' Replacements lists.
    TDraw *Draw() const { return FDraw; }
    void SetDraw(TDraw *value);
    // Leaves its draw, fires OnDeleteReplacement and frees itself.
    void Delete();

private:
    TDraw *FDraw = nullptr;
};

class TReplacements : public TRecordCollection<TReplacement> {
public:
    using TRecordCollection<TReplacement>::TRecordCollection;
};
