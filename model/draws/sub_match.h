#pragma once
// TSubMatch: a rubber of a team match, and its collection TSubMatches.

#include "common/datetime.h"
#include "model/base/lists.h"
#include "model/base/record_base.h"

#include <QString>

class TMatch;
class TCourt;
class TPlayer;

class TSubMatch : public TRecord {
public:
    int ID = -1;
    TMatch *Match = nullptr;
    int MatchType = 0;
    int MatchTypeNo = 0;
    int MatchOrder = 0;
    TCourt *Court = nullptr;
    TPlayer *Team1Player1 = nullptr;
    TPlayer *Team1Player2 = nullptr;
    TPlayer *Team1Player3 = nullptr;
    TPlayer *Team2Player1 = nullptr;
    TPlayer *Team2Player2 = nullptr;
    TPlayer *Team2Player3 = nullptr;
    // When the rubber started on its court; 0 until then.
    TDateTime StartTime = 0;
    // Kept by TCodeViolation::SetSubMatch; they point to records owned by
    // the tournament.
    TCodeViolationList CodeViolations;

    // The match type's abbreviation, followed by MatchTypeNo when that is
    // not 0 ("MD2").
    QString MatchTypeName() const;
    QString GetMatchTypeName() const { return MatchTypeName(); }

    // Put the woman of a mixed pair first.
    void ShowWomenFirst();
    // Back to a fresh rubber in place.
    void Clear();
    // Into the open batch (SubMatchListSave) or OnSaveSubMatch.
    void Save();
    // Deletes its code violations; off its court and the batch; fires
    // OnDeleteSubMatch and frees it.
    void Delete();
};

class TSubMatches : public TRecordCollection<TSubMatch> {
public:
    using TRecordCollection<TSubMatch>::TRecordCollection;
};
