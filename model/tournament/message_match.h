#pragma once
// TMessageMatch: the link of a tournament message to one match it
// concerns, with the match's time when the message was made; and
// TMessageMatches, the tournament's collection that owns every link.
//
// A link is in its message's and its match's MessageMatches exactly when
// its TournamentMessage and Match are those: both are written only through
// their setters.

#include "common/datetime.h"
#include "model/base/record_base.h"

class TMatch;
class TTournamentMessage;

class TMessageMatch : public TRecord {
public:
    // The host's ID.
    int ID = 0;
    // The match's time when the message was made.
    TDateTime PlayTime = 0;

    TTournamentMessage *TournamentMessage() const { return FTournamentMessage; }
    // Leaves the old message's MessageMatches and joins the end of the new
    // one's.
    void SetTournamentMessage(TTournamentMessage *value);
    TMatch *Match() const { return FMatch; }
    // The same for the matches' MessageMatches.
    void SetMatch(TMatch *value);

    // Into the open batch (MessageMatchListSave, once), else
    // OnSaveMessageMatch.
    void Save();
    // Leaves its message and match, leaves the batch, fires
    // OnDeleteMessageMatch (never batched) and is freed.
    void Delete();

private:
    TTournamentMessage *FTournamentMessage = nullptr;
    TMatch *FMatch = nullptr;
};

class TMessageMatches : public TRecordCollection<TMessageMatch> {
public:
    using TRecordCollection<TMessageMatch>::TRecordCollection;
};
