#pragma once
// TOrderOfPlayItem: one cell of an order of play, placing a match (or a
// rubber of a team match) at a court and round of the day, and
// TOrderOfPlayItems.
//
// A cell's Planning is round x 1000 + court ID, so only courts with IDs up
// to 999 can be placed (TOrderOfPlay::ReportUnplaceableCourts names the
// others).

#include "common/datetime.h"
#include "model/base/record_base.h"

#include <QString>

class TCourt;
class TMatch;
class TOrderOfPlay;
class TPlayer;
class TSubMatch;

enum TOOPViewStyle { vsNormal, vsSchedule };

class TOrderOfPlayItem : public TRecord {
public:
    int ID = -1;
    int Planning = 0;
    // The three references; read freely, set through SetOrderOfPlay,
    // SetMatch and SetSubMatch, which keep the owners' cell lists in step.
    TOrderOfPlay *OrderOfPlay = nullptr;
    TMatch *Match = nullptr;
    TSubMatch *SubMatch = nullptr;
    // The note kind 0 .. 14 (OrderOfPlayNoteText) and its time.
    int OrderOfPlayType = 0;
    TDateTime Time = EncodeTime(10, 0);
    // Free text of the cell.
    QString Text;
    bool ToFinish = false;
    // Conflict marking of the cell (not stored): 0 none, 4 a conflict in
    // the same round, 3 one round apart, 2 two apart, 1 further apart.
    int Highlight = 0;
    // The players of the cell's four lines, two each, filled by
    // DetectPlayers: Players[line - 1][k - 1].
    TPlayer *Players[4][2] = {};

    // Each leaves the old owner's list (first occurrence) and joins the
    // new one's.
    void SetOrderOfPlay(TOrderOfPlay *value);
    void SetMatch(TMatch *value);
    void SetSubMatch(TSubMatch *value);

    int RoundNr() const { return Planning / 1000; }
    // The tournament court with ID Planning mod 1000, or none.
    TCourt *Court() const;
    QString CourtName() const;
    QString LocationName() const;
    // "3rd match on Court 12".
    QString Name() const;

    // Both cells hold a match, the matches can meet the same entry and
    // share a potential player.
    bool Conflicts(const TOrderOfPlayItem *other) const;

    void DetectPlayers();
    TPlayer *GetPlayerOnLine(int lineNr) const;
    // The players' initials, each with its other active events.
    QString PlayerScheduleDisPlayName(const TPlayer *player1, const TPlayer *player2) const;
    // One text line of the cell (1 note, 2 title, 3 and 4 side 1, 5 "vs.",
    // 6 and 7 side 2, 8 score and umpire, 9 second official, 10 draw, 11
    // team line); the fonts start plain.
    QString GetString(int itemType, bool &fontBold, bool &fontItalic, TOOPViewStyle viewStyle) const;

    // Fires OnOOPCellProperties.
    void CellProperties();
    // Fires OnOOPMatchProperties for a match, then for a rubber
    // OnOOPSubMatchProperties (OnOOPMatchProperties with Ctrl held).
    void MatchProperties(bool ctrlDown = false);
    // Shows the cell's ID, planning, match and rubber through the message
    // service.
    void ShowDebugInfo() const;

    // Into the open batch (OOPItemListSave) or OnSaveOrderOfPlayItem.
    void Save();
    // Unlinks the cell, fires OnDeleteOrderOfPlayItem and frees it.
    void Delete();
};

class TOrderOfPlayItems : public TRecordCollection<TOrderOfPlayItem> {
public:
    using TRecordCollection<TOrderOfPlayItem>::TRecordCollection;
    // None for a planning of 0 or less; else the first cell of the order
    // of play with the ID at that planning.
    TOrderOfPlayItem *OOPItemByOOPPlanning(int aOOP, int aPlanning) const;
};

// "1st", "2nd", "3rd", "4th" ... "11th", "12th", "13th", "21st", "22nd".
QString OrdinalText(int n);
