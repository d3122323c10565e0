#pragma once
// The typed pointer lists of stages and stage entries, with their finds,
// display-order upkeep and sorts. They point to records that the
// tournament's Stages and StageEntries own.
//
// Every sort here is the model's exchange sort over a key chain: for each
// position i and each later position j the comparers of the chain are
// asked about (item i, item j) in order; the first non-zero answer decides
// and the two are exchanged when it is positive.

#include "model/base/lists.h"

#include <functional>
#include <initializer_list>

class TEntry;
class TStage;
class TStageEntry;

// A comparer of two stage entries: negative when the first sorts first.
using TStageEntryCompare = int (*)(const TStageEntry *, const TStageEntry *);

// The three ranking keys by which CheckSeedTB finds stage entries that the
// seeding cannot tell apart.
struct TSeedTieKeys {
    int RankingGroup = 0;
    int SeedRankingJunior = 0;
    int SeedRankingPro = 0;
    bool operator==(const TSeedTieKeys &) const = default;
};

// An entry's keys: of a doubles entry the pair's combined values, else
// those of its first player. None without an entry.
TSeedTieKeys EntrySeedTieKeys(const TEntry *entry);

class TStageEntryList : public TTypedList<TStageEntry> {
public:
    TStageEntry *GetStageEntry(int index) const { return Get(index); }
    void SetStageEntry(int index, TStageEntry *stageEntry) { Put(index, stageEntry); }
    // The first stage entry of the entry; null when none.
    TStageEntry *FindEntry(const TEntry *entry) const;
    // The first stage entry of the stage; null for no stage or none.
    TStageEntry *FindStage(const TStage *stage) const;
    // The first stage entry whose stage has the type; null for 0 or none.
    TStageEntry *FindStageType(int stageType) const;
    // The stage entries whose entry is complete.
    int NumCompleteEntries() const;

    // ---- comparers of the list's own keys ----
    static int CompareSeedTB(const TStageEntry *a, const TStageEntry *b);
    // Seed1, then Seed2; an unseeded 0 counts as 999.
    static int CompareSeed(const TStageEntry *a, const TStageEntry *b);
    // The entries' accept types mapped 0 -> 99, 5 -> 2, 6 and 7 -> 3.
    static int CompareAcceptType(const TStageEntry *a, const TStageEntry *b);
    // The entries' accept positions (0 counts as 99999); level when both
    // accept types are 4 or 11.
    static int CompareAcceptPosition(const TStageEntry *a, const TStageEntry *b);
    // The accept types mapped 2 -> 2, 3 -> 12, 5 -> 1, 6 and 7 -> 11,
    // anything else -> 0.
    static int CompareAcceptTypeEuropeImport(const TStageEntry *a, const TStageEntry *b);

    // ---- sorts ----
    // The exchange sort over a key chain of stage-entry comparers (the
    // entry comparers of model/competition/entry_comparers.h reach the
    // stage entries' entries through CompareStageEntryEntries).
    void SortChain(std::initializer_list<TStageEntryCompare> chain);
    // The display and seeding sorts (model/competition/stage_entry_sorts.cpp).
    // Most start with the entries' events, so that one event's stage
    // entries stay together.
    // Chip (none last), then SeedTB.
    void SortChip();
    // Club, then name.
    void SortClub();
    // Country codes, ranking, state, name.
    void SortCountry();
    // County codes, ranking, state, name.
    void SortCounty();
    // District, club, name.
    void SortDistrict();
    // Entry date, then player IDs.
    void SortEntryDate();
    // Seeds, then levels.
    void SortLevel();
    // Name, then player IDs.
    void SortName();
    // Player IDs.
    void SortNr();
    // Recent form (best first), then the entries' random tags; no event key.
    void SortRecentForm();
    // Seeds, points (most first), ranking.
    void SortSeedPoints();
    // The events' SortOrder and, within one, CompareSeed; then ranking and
    // rating.
    void SortSeedRanking();
    // Seeds, then levels under organisation 17 and ratings otherwise, then
    // ranking.
    void SortSeedRating();
    // Seeds, levels, ranking.
    void SortSeedLevel();
    // Seeds, then WTN.
    void SortSeedWTN();
    // State, then name.
    void SortState();
    // By the stages' DisplayOrder.
    void Sort();
    // CompareAcceptType, then CompareAcceptPosition.
    void SortAcceptType();
    // Every stage entry draws a RandomTag of 1 .. 10000; then by RandomTag.
    void SortRandom();

    // Tie-breaks for seeding: each group of stage entries with equal keys
    // and a ranking group of 1 .. 998 is put in random order and numbered
    // SeedTB 1, 2, 3 ... (each saved). `keys` gives the ranking keys of a
    // stage entry: those of the pair in a doubles event, else the entry's
    // ranking group and player 1's seed rankings.
    void CheckSeedTB(const std::function<TSeedTieKeys(const TStageEntry *)> &keys);
    // CheckSeedTB over SeedTieKeys.
    void CheckSeedTB();
    // The ranking keys of a stage entry: in a doubles event the pair's
    // CombinedJuniorRankingGroup, CombinedSeedRankingJunior and
    // CombinedSeedRankingPro; otherwise the entry's RankingGroup and player
    // 1's SeedRankingJunior and SeedRankingPro. All 0 without an entry.
    static TSeedTieKeys SeedTieKeys(const TStageEntry *stageEntry);
};

class TStageList : public TTypedList<TStage> {
public:
    TStage *GetStage(int index) const { return Get(index); }
    void SetStage(int index, TStage *stage) { Put(index, stage); }
    // Null for ID 0, else the first stage with the ID.
    TStage *ItemByID(int id) const;
    // The first stage of the type; null when none.
    TStage *ItemByStageType(int stageType) const;
    // One more than the highest display order of the stages other than
    // reserve and exclude, at least 1.
    int NewStageOrder() const;
    // By the stages' events' SortOrder, then DisplayOrder.
    void Sort();
    // Sort, then every stage gets its position counted from 1 (reserve and
    // exclude their type) as DisplayOrder; the changed ones are saved.
    void CheckDisplayOrder();
    // Exchange with the neighbour above / below, then every stage but
    // reserve and exclude gets its position counted from 0 as DisplayOrder
    // (the changed ones saved). Refused with a message when the stage or
    // that neighbour is the reserve or exclude stage; nothing for the first
    // (last) stage or one not in the list.
    void MoveUp(TStage *stage);
    void MoveDown(TStage *stage);
    // The first stage that can have draws and is no consolation (types 5,
    // 6, 9); with ignoreNoDraws only one with draws. Null when none.
    TStage *LastStage(bool ignoreNoDraws) const;

private:
    void MoveBy(TStage *stage, int step);
};
