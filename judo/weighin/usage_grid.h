#pragma once
// TWeightUsage: the weigh-in's overview of the judo weight classes of a
// tournament, on the grid control. One row per league (column 0 holds the
// names), one column per distinct weight class, a pair of lower and upper
// bound (row 0 holds the captions, written downwards); each crossing shows
// how many players the league's event of that class has, counted as
// approved, not approved or entered. A crossing whose league has no such
// event is dark grey; an event without a player of the counted kind is
// light green. The counts and colours are worked out at every paint.
//
// The grid keeps lists of the tournament's events and leagues from one
// rebuild to the next: when the tournament is cleared or reloaded the
// station calls ClearLists first, and sets Tournament again to show it.

#include "model/base/lists.h"
#include "views/grid/grid_control.h"

class TEvent;
class TTournament;

enum TWeightUsageType { wuApproved, wuNotApproved, wuEntered };

class TWeightUsage : public TCustomDravoGrid {
public:
    static constexpr TColor DefaultColorNoEvent = 4210752;    // RGB 64, 64, 64
    static constexpr TColor DefaultColorNoEntries = 10551200; // RGB 160, 255, 160

    explicit TWeightUsage(QWidget *parent = nullptr);

    // Background of a crossing whose league has no event of that class.
    TColor ColorNoEvent = DefaultColorNoEvent;
    // Background of a crossing whose event has no player of the counted kind.
    TColor ColorNoEntries = DefaultColorNoEntries;

    TTournament *Tournament() const { return FTournament; }
    // Rebuilds the grid from the tournament; null empties it (ClearLists).
    void SetTournament(TTournament *value);
    TWeightUsageType WeightUsageType() const { return FWeightUsageType; }
    // With a tournament shown, fires OnChange.
    void SetWeightUsageType(TWeightUsageType value);

    // Forgets the tournament and its events and leagues and leaves one
    // empty cell: nothing of the tournament is painted or looked up until
    // Tournament is set again.
    void ClearLists();

    // One event per weight class, in column order (column c: position
    // c - 1).
    const TEventList &Weights() const { return FWeights; }
    // The leagues in row order (row r: position r - 1).
    const TLeagueList &LeagueList() const { return FLeagueList; }

    // The event of the current crossing, or null.
    TEvent *SelectedEvent() const { return EventAt(Col(), Row()); }
    // The first event of the tournament, in collection order, of the row's
    // league with the column's bounds; null outside the body or the lists.
    TEvent *EventAt(int col, int row) const;

    // " 55-60 kg", " -50 kg", " +100 kg": the caption of a class.
    static QString WeightCaption(int minWeight, int maxWeight);

protected:
    void UpdateCellInformation(TDravoGridCell *cell) override;

private:
    void FillLeagues();
    void FillWeightClasses();
    void Rebuild();
    int Count(const TEvent *event) const;

    TEventList FWeights;
    TLeagueList FLeagueList;
    TTournament *FTournament = nullptr;
    TWeightUsageType FWeightUsageType = wuApproved;
};
