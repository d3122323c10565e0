#pragma once
// TLeagueScoringFormatItem: one line of a league scoring format (a rubber
// match type and the scoring format it is played with), its collection
// TLeagueScoringFormatItems and the list TLeagueScoringFormatItemList.

#include "model/base/lists.h"
#include "model/base/record_base.h"

class TLeagueScoringFormat;
class TScoringFormat;

class TLeagueScoringFormatItem : public TRecord {
public:
    explicit TLeagueScoringFormatItem(TTournament *tournament = nullptr) : TRecord(tournament) {}

    int ID = -1;
    // Rubber match type code.
    int MatchType = 0;

    TLeagueScoringFormat *LeagueScoringFormat() const { return FLeagueScoringFormat; }
    // Leaves the old format's line list and joins the new one's.
    void SetLeagueScoringFormat(TLeagueScoringFormat *value);
    TScoringFormat *ScoringFormat() const { return FScoringFormat; }
    void SetScoringFormat(TScoringFormat *value);

    void Save();
    // Leaves both formats, fires OnDeleteLeagueScoringFormatItem and frees
    // the line.
    void Delete();

private:
    TScoringFormat *FScoringFormat = nullptr;
    TLeagueScoringFormat *FLeagueScoringFormat = nullptr;
};

class TLeagueScoringFormatItems : public TRecordCollection<TLeagueScoringFormatItem> {
public:
    using TRecordCollection<TLeagueScoringFormatItem>::TRecordCollection;
    TLeagueScoringFormatItem *Add();
};

class TLeagueScoringFormatItemList : public TTypedList<TLeagueScoringFormatItem> {
public:
    TLeagueScoringFormatItem *GetItem(int index) const { return Get(index); }
    // The first line with that match type; null when none.
    TLeagueScoringFormatItem *FindMatchType(int matchType) const;
};
