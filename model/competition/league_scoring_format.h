#pragma once
// TLeagueScoringFormat: the scoring formats of a team event's rubbers by
// match type, and its collection TLeagueScoringFormats.

#include "model/base/lists.h"
#include "model/base/record_base.h"
#include "model/competition/league_scoring_format_item.h"

#include <QString>

class TScoringFormat;

class TLeagueScoringFormat : public TRecord {
public:
    explicit TLeagueScoringFormat(TTournament *tournament = nullptr) : TRecord(tournament) {}

    int ID = -1;
    QString Name;
    bool IsDefault = false;
    // Events using it (kept by the events).
    TEventList Events;
    // Its lines (kept by the lines).
    TLeagueScoringFormatItemList LeagueScoringFormatItems;

    void Save();
    // Detaches every event, deletes every line, fires
    // OnDeleteLeagueScoringFormat and frees the record.
    void Delete();
    bool CanDelete() const { return true; }
    // The scoring format of the first line with the match type; null when
    // no line has it or the line has no format.
    TScoringFormat *MatchTypeScoringFormat(int matchType) const;
    // Adds a saved line (without a format) for each of the usual match
    // types that has none yet.
    void InitDefaultItems();

private:
    void DetachEvents();
};

class TLeagueScoringFormats : public TRecordCollection<TLeagueScoringFormat> {
public:
    using TRecordCollection<TLeagueScoringFormat>::TRecordCollection;
    TLeagueScoringFormat *Add();
    // The first default one, else the first; on an empty collection a new
    // default one named "Default", saved.
    TLeagueScoringFormat *DefaultScoring();
};
