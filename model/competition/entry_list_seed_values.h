#pragma once
// The per-entry values the entry list's senior seed comparers compare, for
// the sorts that read each entry's values once: the singles chain (seed
// points, age group, seed rank) and the pair's doubles points. Built with
// those comparers (model/competition/entry_list_comparers.cpp).

class TEntry;

struct TSeniorSeedValues {
    double Points = 0;
    int AgeGroup = 0;
    int Rank = 0;
};

struct TSeniorDoublesValues {
    double Points1 = 0;
    double Points2 = 0;
};

TSeniorSeedValues SeniorSeedValues(const TEntry *entry);
TSeniorDoublesValues SeniorDoublesValues(const TEntry *entry);
// What TEntryList::CompareSeedPointsSenior, CompareAgeGroup and
// CompareSeedRankingSenior in turn answer for the entries of the values.
int CompareSeniorSeedValues(const TSeniorSeedValues &values1, const TSeniorSeedValues &values2);
// What TEntryList::CompareSeedPointsSeniorDoubles answers for the entries
// of the values.
int CompareSeniorDoublesValues(const TSeniorDoublesValues &values1, const TSeniorDoublesValues &values2);
