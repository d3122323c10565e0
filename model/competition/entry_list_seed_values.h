#pragma once
// The per-entry values the entry list's senior seed comparers compare, for
// the sorts that read each entry's values once: the singles chain (seed
// points, age group, seed rank) and the pair's doubles points. Built with
// those comparers (model/competition/entry_list_comparers.cpp).

#include "common/datetime.h"

class TEntry;
class TPlayer;
class TTournament;

// Players' entry age groups (TPlayer::entryAgeGroup) for a whole sort: the
// tournament's reference date is read once, not once per player.
class TEntryAgeGroups {
public:
    int Of(const TPlayer *player);

private:
    const TTournament *FTournament = nullptr;
    TDateTime FReference = 0;
};

struct TSeniorSeedValues {
    double Points = 0;
    int AgeGroup = 0;
    int Rank = 0;
};

struct TSeniorDoublesValues {
    double Points1 = 0;
    double Points2 = 0;
};

TSeniorSeedValues SeniorSeedValues(const TEntry *entry, TEntryAgeGroups &ageGroups);
TSeniorDoublesValues SeniorDoublesValues(const TEntry *entry);
// What TEntryList::CompareSeedPointsSenior, CompareAgeGroup and
// CompareSeedRankingSenior in turn answer for the entries of the values.
int CompareSeniorSeedValues(const TSeniorSeedValues &values1, const TSeniorSeedValues &values2);
// What TEntryList::CompareSeedPointsSeniorDoubles answers for the entries
// of the values.
int CompareSeniorDoublesValues(const TSeniorDoublesValues &values1, const TSeniorDoublesValues &values2);
