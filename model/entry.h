#pragma once
// TEntry: a player or pair entered in an event, and its collection TEntries.

#include "model/lists.h"
#include "model/match_list.h"
#include "model/record_base.h"

#include <QString>

class TPlayer;
class TEvent;
class TStage;
class TDrawFinalPosition;

class TEntry {
public:
    int ID = -1;
    bool PartnerWanted = false;
    // The lines of draws that hold this entry (kept by TMatch::SetEntry).
    TMatchList Matches;
    TStageEntryList StageEntries;

    TPlayer *Player1() const { return FPlayer1; }
    void SetPlayer1(TPlayer *value);
    TPlayer *Player2() const { return FPlayer2; }
    void SetPlayer2(TPlayer *value);
    TEvent *Event() const { return FEvent; }
    void SetEvent(TEvent *value);

    // Player 1's display name, " (%s)" with the country code when asked,
    // then "+" and player 2's name, or "+<Partner Wanted>".
    QString Caption(bool showCountry) const;
    // The entry's final-position record in the stage; null when none.
    TDrawFinalPosition *StageFinalPosition(const TStage *stage) const;
    // Matches with a winner that were neither walkovers nor no-matches.
    int NumMatchesPlayedExclWalkovers() const;
    // Put the partners in alphabetical order / the woman first.
    void ShowPartnersAlpha();
    void ShowWomenFirst();
    // Into the open batch, else OnSaveEntry.
    void Save();
    // Detaches the entry from its players, event, stage entries and draw
    // positions, reports the deletion and frees it.
    void Delete();

private:
    TPlayer *FPlayer1 = nullptr;
    TPlayer *FPlayer2 = nullptr;
    TEvent *FEvent = nullptr;
};

class TEntries : public TRecordCollection<TEntry> {
public:
    using TRecordCollection<TEntry>::TRecordCollection;
};
