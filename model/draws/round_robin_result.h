#pragma once
// A result entered by a click on a pool's sheet (the round-robin results
// window): a click on a pairing cell gives the player (or team) of the
// cell's row a 1-0 win over the player of its column. Every set and
// tie-break of the pairing is cleared first, so no old set stays under the
// new winner; the score status is kept. The result takes the one road of
// every result (EnterMatchResult): winner processing fills the mirror
// cell, re-ranks the pool and saves the match, so the save hooks send it.
//
// Two steps, because the window may have to ask in between:
//   const TRoundRobinClick click = RoundRobinClick(cellMatch);
//   if (!click.Match || click.AlreadyWon) return;           // nothing to do
//   if (click.AskOverwrite && !ask(...)) return;             // refused
//   const TRoundRobinResultOutcome done = EnterRoundRobinWin(click, now);
//   if (done.Tied) warn();                                   // once per click

#include "common/datetime.h"

#include <QString>

class TMatch;

// What a click on one cell of a pool's sheet means.
struct TRoundRobinClick {
    // The pairing's real match (the clicked cell, or the cell it mirrors);
    // null: the click does nothing (no cell, an entry line's name or
    // number, a standings cell, a cell of another kind of draw, a pairing
    // whose real match is missing or does not hold the clicked row).
    TMatch *Match = nullptr;
    // The side of Match the click makes the winner: the one whose line is
    // the clicked cell's row.
    int Side = 0;
    // Match already has that winner: nothing is asked and nothing written.
    bool AlreadyWon = false;
    // Match has another result: it is overwritten only when the operator
    // agrees.
    bool AskOverwrite = false;
};

// Reads a click on the cell bound to ACell (the sheet's match of the
// clicked cell; null for a cell without one). Changes nothing.
TRoundRobinClick RoundRobinClick(TMatch *ACell);

struct TRoundRobinResultOutcome {
    // The result was written and the match processed (and saved).
    bool Entered = false;
    // Not empty when the model refused the result before writing anything:
    // what the operator is told.
    QString Refusal;
    // The pool is finished now and some of its lines share a rank.
    bool Tied = false;
};

// Writes the click's result: every set and tie-break cleared, set 1 1-0
// for the click's side, the winner, then winner processing. Nothing for a
// click without a match or whose side has already won.
TRoundRobinResultOutcome EnterRoundRobinWin(const TRoundRobinClick &AClick, TDateTime ANow);
