#pragma once
// TReplacement: a replacement of a team player recorded for a draw, and
// its collection TReplacements.

#include "model/base/record_base.h"

class TDraw;
class TPlayer;

class TReplacement : public TRecord {
public:
    int ID = -1;
    // The two players of the draw and the two replacing them.
    TPlayer *Player1 = nullptr;
    TPlayer *Player2 = nullptr;
    TPlayer *Replacing1 = nullptr;
    TPlayer *Replacing2 = nullptr;

    // The writer keeps the draws' Replacements lists.
    TDraw *Draw() const { return FDraw; }
    void SetDraw(TDraw *value);
    // OnSaveReplacement.
    void Save();
    // Leaves its draw, fires OnDeleteReplacement and frees itself.
    void Delete();

private:
    TDraw *FDraw = nullptr;
};

class TReplacements : public TRecordCollection<TReplacement> {
public:
    using TRecordCollection<TReplacement>::TRecordCollection;
};
