#pragma once
// TDraw: a knock-out draw or round-robin pool of an event's stage, with the
// list of its matches, and its collection TDraws.

#include "model/match_list.h"
#include "model/record_base.h"

#include <QString>

class TEvent;
class TStage;
class TLocation;
class TCourt;

class TDraw {
public:
    int ID = -1;
    QString Name;
    TEvent *Event = nullptr;
    TStage *Stage = nullptr;
    // Draw type 0..20: pools 2, 4, 8, 9, 12, 13, 17; 1 elimination, 5
    // compass, 14 elimination with consolation in the same rows ...
    int DrawType = 0;
    int DrawSize = 0;
    // Consolation kind 1..7 (6 and 7 the two repechage kinds).
    int Consolation = 0;
    int PlayOffSize = 0;
    int Position = 0;
    int DisplayOrder = 0;
    TLocation *Location = nullptr;
    TCourt *Court = nullptr;
    // Kept by TMatch::SetDraw.
    TMatchList Matches;

    // Pool draw types 2, 4, 8, 9, 12, 13 and 17.
    bool IsRoundRobin() const;
    bool IsElimination() const { return !IsRoundRobin(); }
    // Renumbers the rounds of a pool.
    void InitRoundNrs();

    // Set while the draw is being read; no reprint mark, no re-linking.
    bool DrawLoading = false;
    bool PrintModified() const { return FPrintModified; }
    // Ignored while loading or when unchanged; else stored and saved.
    void SetPrintModified(bool value);
    // Fires OnSaveDraw (draws never join the save batch).
    void Save();
    // Re-links the consolations that depend on results (kinds 5 and 6).
    void UpdateDrawStructure();
    // Re-ranks the pool.
    void CalculateRanking();
    // Asks the views to repaint the draw (OnInvalidateDraw).
    void Invalidate();

private:
    bool FPrintModified = false;
};

class TDraws : public TRecordCollection<TDraw> {
public:
    using TRecordCollection<TDraw>::TRecordCollection;
};
