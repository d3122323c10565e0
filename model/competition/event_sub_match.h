#pragma once
// TEventSubMatch: one rubber of a team event's matches (its match type,
// its number within that type and its play order), and its collection
// TEventSubMatches. A team match makes its rubbers from its event's list
// of them (TMatch::CreateSubMatches).
//
// TMatchPlayerOrderList: one candidate play order of the rubbers of a team
// match, as (match type, number, play order) triples; a
// TMatchPlayerOrderListCollection holds the candidates that
// TMatch::AutoOrderMatches tries.

#include "model/base/record_base.h"

#include <QString>

#include <memory>
#include <vector>

class TEvent;
class TMatch;

class TEventSubMatch : public TRecord {
public:
    int ID = -1;
    // Play order of the rubber within the team match.
    int matchOrder = 0;
    // The rubber's match type (1, 2, 11, 12 and 101 are singles rubbers).
    int MatchType = 0;
    // Number within its match type; 0 when the type occurs once.
    int MatchTypeNo = 0;

    // The writer keeps the events' EventSubMatches lists.
    TEvent *Event() const { return FEvent; }
    void SetEvent(TEvent *value);
    // The match type's abbreviation, followed by MatchTypeNo when that is
    // not 0 ("MD2").
    QString MatchTypeName() const;

    // Into the open batch (once) or OnSaveEventSubMatch.
    void Save();
    // Leaves its event and the batch, fires OnDeleteEventSubMatch and frees
    // itself.
    void Delete();

private:
    TEvent *FEvent = nullptr;
};

class TEventSubMatches : public TRecordCollection<TEventSubMatch> {
public:
    using TRecordCollection<TEventSubMatch>::TRecordCollection;
};

struct TMatchPlayOrder {
    int MatchType = 0;
    int MatchTypeNo = 0;
    int PlayOrder = 0;
};

class TMatchPlayerOrderList {
public:
    bool IsDefault = false;

    void AddPlayOrder(int matchType, int matchTypeNo, int playOrder);
    int Count() const { return static_cast<int>(FItems.size()); }
    const TMatchPlayOrder &Items(int index) const { return FItems.at(static_cast<size_t>(index)); }
    // Each listed rubber of the match takes its play order (saved when it
    // changed); then the match's rubbers are sorted by play order.
    void SetMatchPlayOrder(TMatch *match) const;
    // True when every two neighbouring triples name rubbers of the match
    // that exist and share no player.
    bool CheckMatch(const TMatch *match) const;

private:
    std::vector<TMatchPlayOrder> FItems;
};

class TMatchPlayerOrderListCollection {
public:
    TMatchPlayerOrderList *Add();
    int Count() const { return static_cast<int>(FItems.size()); }
    TMatchPlayerOrderList *Items(int index) const { return FItems.at(static_cast<size_t>(index)).get(); }
    // The first list marked default; null when none.
    TMatchPlayerOrderList *GetDefault() const;

private:
    std::vector<std::unique_ptr<TMatchPlayerOrderList>> FItems;
};
