#pragma once
// The comparers of entries and stage entries from which the entry and
// stage-entry lists build their sort chains, and the small module-level
// routines beside them (priority groups by ranking bands, a gender
// reduction, ages, a short date, final positions, Booleans, the text that
// places a player).
//
// Every comparer answers negative when the first record sorts first, 0
// when both are equal for its key and positive otherwise; callers use the
// sign only. Each is a strict weak order over the records of one
// tournament: the key of a record depends on that record alone (an entry
// without players or event, and a null entry, have keys of their own), so
// a sort never sees a before b and b before a. Texts compare without
// regard to the case of a to z, by character code.

#include "common/datetime.h"
#include "model/base/utils.h"

#include <QString>

class TDrawFinalPosition;
class TEntry;
class TPlayer;
class TStageEntry;

using TEntryCompare = int (*)(const TEntry *, const TEntry *);

// ---- entry comparers ----
// The event's SortOrder, then its ID (entries without an event first).
int CompareEntryEvents(const TEntry *entry1, const TEntry *entry2);
// Player 1's last-first name without diacritics.
int CompareEntryNames(const TEntry *entry1, const TEntry *entry2);
// The key CompareEntryNames compares without regard to case, for sorts
// that read it once per entry.
QString EntryNameKey(const TEntry *entry);
// The larger ID of each entry's players.
int CompareEntryPlayerIDs(const TEntry *entry1, const TEntry *entry2);
// TEntry::Rating, lowest first; highest first when the tournament's
// ratings run from low to high.
int CompareEntryRatings(const TEntry *entry1, const TEntry *entry2);
// TEntry::WTN lowest first, then WTNConfidence highest first.
int CompareEntryWTN(const TEntry *entry1, const TEntry *entry2);
// TEntry::Ranking lowest first; then each entry's best player ranking (of
// a doubles pair the smaller non-zero event ranking of its players).
int CompareEntryRankings(const TEntry *entry1, const TEntry *entry2);
int CompareEntryRandomTags(const TEntry *entry1, const TEntry *entry2);
// Highest first.
int CompareEntryRecentForm(const TEntry *entry1, const TEntry *entry2);
int CompareEntryPoints(const TEntry *entry1, const TEntry *entry2);
// By each entry's levels: singles, mixed (when the tournament uses mixed
// levels and the event is mixed) or doubles, as its event says.
int CompareEntryLevels(const TEntry *entry1, const TEntry *entry2);
// The level IDs of level type 1 for singles / doubles / mixed, summed over
// the pair; a missing player or level counts 99999.
int CompareEntrySinglesLevels(const TEntry *entry1, const TEntry *entry2);
int CompareEntryDoublesLevels(const TEntry *entry1, const TEntry *entry2);
int CompareEntryMixedLevels(const TEntry *entry1, const TEntry *entry2);
int CompareEntryClubs(const TEntry *entry1, const TEntry *entry2);
// The pair's county codes in order (player 2's first when it sorts before
// player 1's by character code), the first codes, then the second.
int CompareEntryCounties(const TEntry *entry1, const TEntry *entry2);
int CompareEntryStates(const TEntry *entry1, const TEntry *entry2);
int CompareEntryDistricts(const TEntry *entry1, const TEntry *entry2);
int CompareEntryCountries(const TEntry *entry1, const TEntry *entry2);
// The later entry date of each entry's players.
int CompareEntryDates(const TEntry *entry1, const TEntry *entry2);

// ---- stage-entry comparers ----
// Seed1, then Seed2; unseeded (0) last. 0 when either is null.
int CompareStageEntrySeeds(const TStageEntry *stageEntry1, const TStageEntry *stageEntry2);
int CompareStageEntrySeedTieBreaks(const TStageEntry *stageEntry1, const TStageEntry *stageEntry2);
// No chip (0) last; 0 when either is null.
int CompareStageEntryChips(const TStageEntry *stageEntry1, const TStageEntry *stageEntry2);
// EntryStatusPriority of the statuses; 0 when either is null.
int CompareStageEntryStatus(const TStageEntry *stageEntry1, const TStageEntry *stageEntry2);
// The rank of a stage-entry status in status sorts: ">MD" 0, the direct
// acceptances 1 ... ">Med" 11, any other 100.
int EntryStatusPriority(int status);

// An entry comparer asked about the entries of two stage entries.
template <TEntryCompare Compare>
int CompareStageEntryEntries(const TStageEntry *stageEntry1, const TStageEntry *stageEntry2);

// ---- other comparisons ----
// Position1 * 100000 + Position2, as -1, 0 or 1.
int CompareFinalPositions(const TDrawFinalPosition *a, const TDrawFinalPosition *b);
// 1 with a pro ranking, else 2 with a ranking, else 999.
int ProRankingPriority(int proRanking, int ranking, int gender);
int CompareProRankingPriority(int group1, int group2, int pro1, int pro2, int rank1, int rank2, int gender);
// The interleaved seeding group: odd groups from the junior ranking, even
// ones from the pro ranking by the bands of the gender; the smaller of the
// two, 0 when both are 999 or the gender is neither 1 nor 2.
int JuniorProPriorityGroup(int juniorRanking, int proRanking, int gender);
int CompareJuniorProPriority(int group1, int group2, int junior1, int junior2, int pro1, int pro2, int gender);

// ---- module-level routines ----
// Kind 1 country code, 2 county name, 3 state, 4 club display name; empty
// otherwise or when missing.
QString PlayerOriginText(const TPlayer *player, int kind);
// 1 for 4 (boys), 2 for 5 (girls), the gender itself otherwise.
int BaseGender(int gender);
// Whole years from the birth date to the reference date by the calendar.
int AgeOnDate(TDateTime birthDate, TDateTime refDate);
// The locale's short date; empty for 0.
QString FormatShortDate(TDateTime date);

#include "model/competition/stage_entry.h"

template <TEntryCompare Compare>
int CompareStageEntryEntries(const TStageEntry *stageEntry1, const TStageEntry *stageEntry2)
{
    return Compare(stageEntry1 ? stageEntry1->Entry() : nullptr, stageEntry2 ? stageEntry2->Entry() : nullptr);
}
