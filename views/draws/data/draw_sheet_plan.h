#pragma once
// The sheets a draw is shown on, in order, and the layout each is made
// with: the list the draws page lays out as tab pages (one TDravoDraw per
// entry). No widget: the page builds the sheets from it.

#include "views/draws/data/draw_sheet_types.h"

#include <vector>

class TDraw;

enum class TDrawSheetLayout {
    None,                   // an empty sheet
    Generic,                // Size, Tab
    Elimination,            // Size
    EliminationConsolation, // Size
    RoundRobin,             // Size, Tab = the number of meetings
    Compass,                // Size, Tab
    Matchplay,              // Size
    Continuous,             // Size, Tab
    Template,               // the tournament's template text for the draw
    SwissLadder,            // Size, Tab = the number of rounds
};

struct TDrawSheetPlan {
    TDravoDrawSubType SubType = ddMain;
    TDrawSheetLayout Layout = TDrawSheetLayout::None;
    int Size = 0;
    int Tab = 0;
    bool IsConsolation = false;
    // 1 for the main-part sheets, 3 for the consolation-part sheets.
    int SheetID = 1;
};

// The sheets of the draw by its type, size, play-off and consolation.
std::vector<TDrawSheetPlan> DrawSheetPlans(const TDraw &draw);
