#pragma once
// TTournamentSchedule: how many matches of a round are planned on a day at
// a location; a reference match stands for its round. TTourmamentSchedules:
// its collection. A match's TournamentSchedule is the record whose Match
// it is (kept by SetMatch).

#include "model/base/record_base.h"

class TLocation;
class TMatch;
class TMatchList;
class TTournamentDay;
class TTournamentScheduleList;

class TTournamentSchedule : public TRecord {
public:
    int ID = -1;
    int SortOrder = 0;
    int MatchOrder = 0;
    // The filter applied to the round's matches (TMatchList::FilterMatches).
    int MatchFilter = 0;
    // The day and venue the record counts for (deleting either deletes it).
    TTournamentDay *TournamentDay = nullptr;
    TLocation *Location = nullptr;
    // Filled by Calculate: the round's playable matches, and how many of
    // them have a play time.
    int NumMatches = 0;
    int NumScheduled = 0;

    TMatch *Match() const { return FMatch; }
    // The old match no longer points here; the new one does.
    void SetMatch(TMatch *value);

    // The list afresh: the matches of the reference match's round name,
    // filtered by MatchFilter; empty without a match.
    void GetMatches(TMatchList &matchList) const;
    void Calculate();

    // Into the open batch, else OnSaveTournamentSchedule.
    void Save();
    // Clears its match's reference, fires OnDeleteTournamentSchedule and
    // frees the record.
    void Delete();

private:
    TMatch *FMatch = nullptr;
};

class TTourmamentSchedules : public TRecordCollection<TTournamentSchedule> {
public:
    using TRecordCollection<TTournamentSchedule>::TRecordCollection;
    // The list afresh: every record whose match is in the match's draw
    // with exactly its round name; empty without a match.
    void Find(const TMatch *match, TTournamentScheduleList &tournamentScheduleList) const;
    // The day's date, the location's ID (only when both have a location),
    // then SortOrder.
    void Sort();
};
