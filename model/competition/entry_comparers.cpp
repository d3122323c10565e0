/*
 * Orders entries and stage entries by one key at a time, so that a list can chain the comparers
 * and let a later one decide where an earlier one answers 0. Entry comparers reduce both entries
 * to plain keys through small helpers that accept a null entry, player or event, then hand the
 * keys to CompareOrder or OrderDouble. Descending order comes from swapping the arguments or
 * negating the result. The ranking-group routines work in two steps: a group is computed for each
 * record first, and the matching comparer then takes both groups with the rankings behind them.
 * Nothing here keeps state between calls.
 */
#include "model/competition/entry_comparers.h"

#include "common/text_compare.h"
#include "model/base/string_utils.h"
#include "model/base/utils.h"
#include "model/competition/entry.h"
#include "model/competition/event.h"
#include "model/competition/ranking_order.h"
#include "model/competition/stage_entry.h"
#include "model/draws/draw_final_position.h"
#include "model/people/club.h"
#include "model/people/country.h"
#include "model/people/district.h"
#include "model/people/player.h"
#include "model/people/player_level.h"
#include "model/tournament/tournament.h"

#include <QDate>
#include <QLocale>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

namespace {

// Doubles compare by value; a value that is not a number sorts after all
// others, so that the order stays a strict weak order.
int OrderDouble(double a, double b)
{
    // A plain < is false whenever one side is not a number, so such a value would seem equal to
    // both 1 and 2 although 1 sorts before 2, and a sort needs equality to carry over.
    const bool nanA = std::isnan(a), nanB = std::isnan(b);
    // The flags compare as 0 and 1, so a real number comes first and two values that are not
    // numbers are equal.
    if (nanA || nanB)
        return CompareOrder(int(nanA), int(nanB));
    return CompareOrder(a, b);
}

// This and the next two helpers turn a null entry into a null player or event, which lets the
// comparers build a key without testing the entry themselves.
const TPlayer *Player1Of(const TEntry *e)
{
    return e ? e->Player1() : nullptr;
}

const TPlayer *Player2Of(const TEntry *e)
{
    return e ? e->Player2() : nullptr;
}

const TEvent *EventOf(const TEntry *e)
{
    return e ? e->Event() : nullptr;
}

// An entry without an event counts as singles here.
bool IsDoublesEntry(const TEntry *e)
{
    const TEvent *event = EventOf(e);
    return event && event->IsDoubles();
}

// A missing player or club gives an empty text, the same key as a club with an empty name.
QString ClubName(const TPlayer *p)
{
    return p && p->Club() ? p->Club()->Name : QString();
}

QString CountyCode(const TPlayer *p)
{
    return p && p->County ? p->County->Code : QString();
}

QString CountryCode(const TPlayer *p)
{
    return p && p->Country ? p->Country->Code : QString();
}

// The pair of codes with player 2's first when it sorts before player 1's
// by character code; then first codes, then second codes, ignoring case.
int ComparePairCodes(QString a1, QString a2, QString b1, QString b2)
{
    // The codes arrive by value because they are swapped here: NED and GER become GER and NED, so
    // the pair gets the same key whichever player is entered first. An empty second code is left
    // in place, since it would otherwise sort ahead of player 1's code and become the leading key.
    if (!a2.isEmpty() && CompareStr(a2, a1) < 0)
        std::swap(a1, a2);
    if (!b2.isEmpty() && CompareStr(b2, b1) < 0)
        std::swap(b1, b2);
    // The second codes matter only when the first ones are equal: GER/NED against GER/SUI is
    // decided by NED and SUI.
    if (const int r = CompareOrder(CompareText(a1, b1), 0))
        return r;
    return CompareOrder(CompareText(a2, b2), 0);
}

// The better ranking of an entry's players: the smaller non-zero event
// ranking of a doubles pair, player 1's of a singles entry; 999999 when
// unranked.
int BestPlayerRanking(const TEntry *e)
{
    const TEvent *event = EventOf(e);
    auto ranking = [event](const TPlayer *p) {
        // A ranking of 0 means none and is replaced before the minimum is taken; a pair ranked 0
        // and 40 therefore yields 40 and not 0.
        const int r = p ? p->EventRanking(event) : 0;
        return r == 0 ? Unranked : r;
    };
    if (!IsDoublesEntry(e))
        return ranking(Player1Of(e));
    return std::min(ranking(Player1Of(e)), ranking(Player2Of(e)));
}

int LevelID(const TPlayer *p, int matchType)
{
    // The first argument is fixed at level type 1; the match type is 1 for singles, 2 for doubles
    // and 3 for mixed.
    const TPlayerLevel *level = p ? p->FindPlayerLevel(1, matchType) : nullptr;
    return level ? level->ID : NoLevel;
}

// The levels' IDs of the pair as a 64-bit sum (a level ID may be large).
long long PairLevel(const TEntry *e, int matchType)
{
    // One operand is widened before the addition, so the sum itself is done in 64 bits. With a
    // missing level counting 99999, a pair of level 5 and no level gives 100004 and sorts after
    // pairs whose levels are both known and small.
    return static_cast<long long>(LevelID(Player1Of(e), matchType)) + LevelID(Player2Of(e), matchType);
}

// The level key of an entry as its own event decides it.
long long EntryLevelKey(const TEntry *e)
{
    const TEvent *event = EventOf(e);
    // An entry without an event gets the singles key. Past this line the entry is known to be
    // non-null, because its event was reached through it.
    if (!event || !event->IsDoubles())
        return LevelID(Player1Of(e), 1);
    const TTournament *t = e->Tournament();
    // Both conditions are needed for match type 3; a mixed event in a tournament that does not use
    // mixed levels falls through to the doubles levels.
    if (t && t->UseMixedLevel && event->Gender == 3)
        return PairLevel(e, 3);
    return PairLevel(e, 2);
}

} // namespace

// ---------------------------------------------------------------------------
// Entry comparers

int CompareEntryEvents(const TEntry *entry1, const TEntry *entry2)
{
    const TEvent *a = EventOf(entry1), *b = EventOf(entry2);
    // Only the presence of an event is compared here: a missing one counts 0 and sorts before 1,
    // and two missing ones are equal. The lines below can then dereference both.
    if (!a || !b)
        return CompareOrder(a != nullptr, b != nullptr);
    if (const int r = CompareOrder(a->SortOrder, b->SortOrder))
        return r;
    // The ID separates events that share a SortOrder, so their entries do not mix in the sorted
    // list.
    return CompareOrder(a->ID, b->ID);
}

QString EntryNameKey(const TEntry *entry)
{
    const TPlayer *p = Player1Of(entry);
    return p ? RemoveDiacritics(p->LFName()) : QString();
}

int CompareEntryNames(const TEntry *entry1, const TEntry *entry2)
{
    // Both keys are built anew on each call, diacritics included, which is the cost a long sort
    // avoids by reading EntryNameKey once per entry.
    return CompareOrder(CompareText(EntryNameKey(entry1), EntryNameKey(entry2)), 0);
}

int CompareEntryPlayerIDs(const TEntry *entry1, const TEntry *entry2)
{
    auto id = [](const TEntry *e) {
        // The starting value stays when there are no players, so such an entry sorts before those
        // with a larger ID. A pair with IDs 12 and 40 gets 40.
        int value = INT_MIN;
        for (const TPlayer *p : {Player1Of(e), Player2Of(e)})
            if (p)
                value = std::max(value, p->ID);
        return value;
    };
    return CompareOrder(id(entry1), id(entry2));
}

int CompareEntryRatings(const TEntry *entry1, const TEntry *entry2)
{
    auto rating = [](const TEntry *e) { return e ? e->Rating() : double(Unranked); };
    const int r = OrderDouble(rating(entry1), rating(entry2));
    // The second entry supplies the tournament when the first is null. The direction is thus the
    // same whichever side is null, as long as both records belong to one tournament.
    const TTournament *t = entry1 ? entry1->Tournament() : entry2 ? entry2->Tournament() : nullptr;
    return t && t->RatingLowToHigh ? -r : r;
}

int CompareEntryWTN(const TEntry *entry1, const TEntry *entry2)
{
    auto wtn = [](const TEntry *e) { return e ? e->WTN() : double(Unranked); };
    if (const int r = OrderDouble(wtn(entry1), wtn(entry2)))
        return r;
    auto confidence = [](const TEntry *e) { return e ? e->WTNConfidence() : Unranked; };
    // The arguments are swapped so that the higher confidence comes first among equal WTN values.
    return CompareOrder(confidence(entry2), confidence(entry1));
}

int CompareEntryRankings(const TEntry *entry1, const TEntry *entry2)
{
    auto ranking = [](const TEntry *e) { return e ? e->Ranking() : Unranked; };
    if (const int r = CompareOrder(ranking(entry1), ranking(entry2)))
        return r;
    // Entries with equal rankings of their own, including two unranked ones, are still separated
    // by their players' event rankings.
    return CompareOrder(BestPlayerRanking(entry1), BestPlayerRanking(entry2));
}

int CompareEntryRandomTags(const TEntry *entry1, const TEntry *entry2)
{
    return CompareOrder(entry1 ? entry1->RandomTag : 0, entry2 ? entry2->RandomTag : 0);
}

int CompareEntryRecentForm(const TEntry *entry1, const TEntry *entry2)
{
    // Swapped arguments put the highest value first; a null entry counts 0.
    return CompareOrder(entry2 ? entry2->RecentForm : 0, entry1 ? entry1->RecentForm : 0);
}

int CompareEntryPoints(const TEntry *entry1, const TEntry *entry2)
{
    return OrderDouble(entry2 ? entry2->Points() : 0, entry1 ? entry1->Points() : 0);
}

int CompareEntryLevels(const TEntry *entry1, const TEntry *entry2)
{
    // Each key follows the entry's own event and not the other entry's. Were the kind of level
    // chosen per pair of entries, three entries from different events could sort in a circle.
    return CompareOrder(EntryLevelKey(entry1), EntryLevelKey(entry2));
}

int CompareEntrySinglesLevels(const TEntry *entry1, const TEntry *entry2)
{
    return CompareOrder(LevelID(Player1Of(entry1), 1), LevelID(Player1Of(entry2), 1));
}

int CompareEntryDoublesLevels(const TEntry *entry1, const TEntry *entry2)
{
    return CompareOrder(PairLevel(entry1, 2), PairLevel(entry2, 2));
}

int CompareEntryMixedLevels(const TEntry *entry1, const TEntry *entry2)
{
    return CompareOrder(PairLevel(entry1, 3), PairLevel(entry2, 3));
}

int CompareEntryClubs(const TEntry *entry1, const TEntry *entry2)
{
    // Player 2's club plays no part, so a doubles entry sorts by player 1's club alone.
    return CompareOrder(CompareText(ClubName(Player1Of(entry1)), ClubName(Player1Of(entry2))), 0);
}

int CompareEntryCounties(const TEntry *entry1, const TEntry *entry2)
{
    return ComparePairCodes(CountyCode(Player1Of(entry1)), CountyCode(Player2Of(entry1)), CountyCode(Player1Of(entry2)),
                            CountyCode(Player2Of(entry2)));
}

int CompareEntryStates(const TEntry *entry1, const TEntry *entry2)
{
    auto state = [](const TEntry *e) {
        const TPlayer *p = Player1Of(e);
        return p ? p->State : QString();
    };
    return CompareOrder(CompareText(state(entry1), state(entry2)), 0);
}

int CompareEntryDistricts(const TEntry *entry1, const TEntry *entry2)
{
    auto district = [](const TEntry *e) {
        const TPlayer *p = Player1Of(e);
        // The district is reached through player 1's club, so a player without a club has an empty
        // district.
        const TDistrict *d = p && p->Club() ? p->Club()->District() : nullptr;
        return d ? d->Name : QString();
    };
    return CompareOrder(CompareText(district(entry1), district(entry2)), 0);
}

int CompareEntryCountries(const TEntry *entry1, const TEntry *entry2)
{
    return ComparePairCodes(CountryCode(Player1Of(entry1)), CountryCode(Player2Of(entry1)),
                            CountryCode(Player1Of(entry2)), CountryCode(Player2Of(entry2)));
}

int CompareEntryDates(const TEntry *entry1, const TEntry *entry2)
{
    auto date = [](const TEntry *e) {
        // Minus infinity lies below any real date and marks an entry without a usable one, which
        // therefore sorts first.
        double value = -std::numeric_limits<double>::infinity();
        // The negated test also lets in a date that is not a number, and the assignment then keeps
        // the old value, so such a date never replaces a real one.
        for (const TPlayer *p : {Player1Of(e), Player2Of(e)})
            if (p && !(p->entryDate <= value))
                value = std::isnan(p->entryDate) ? value : p->entryDate;
        return value;
    };
    return OrderDouble(date(entry1), date(entry2));
}

// ---------------------------------------------------------------------------
// Stage-entry comparers

namespace {
int SeedOrLast(int seed)
{
    // Moves 0 behind the seeds below 99999: seed 3 against no seed compares 3 with 99999. Chips
    // use the same rule.
    return seed == 0 ? 99999 : seed;
}
} // namespace

int CompareStageEntrySeeds(const TStageEntry *stageEntry1, const TStageEntry *stageEntry2)
{
    if (!stageEntry1 || !stageEntry2)
        return 0;
    if (const int r = CompareOrder(SeedOrLast(stageEntry1->Seed1), SeedOrLast(stageEntry2->Seed1)))
        return r;
    return CompareOrder(SeedOrLast(stageEntry1->Seed2), SeedOrLast(stageEntry2->Seed2));
}

int CompareStageEntrySeedTieBreaks(const TStageEntry *stageEntry1, const TStageEntry *stageEntry2)
{
    if (!stageEntry1 || !stageEntry2)
        return 0;
    return CompareOrder(stageEntry1->SeedTB, stageEntry2->SeedTB);
}

int CompareStageEntryChips(const TStageEntry *stageEntry1, const TStageEntry *stageEntry2)
{
    if (!stageEntry1 || !stageEntry2)
        return 0;
    return CompareOrder(SeedOrLast(stageEntry1->Chip), SeedOrLast(stageEntry2->Chip));
}

int CompareStageEntryStatus(const TStageEntry *stageEntry1, const TStageEntry *stageEntry2)
{
    if (!stageEntry1 || !stageEntry2)
        return 0;
    return CompareOrder(EntryStatusPriority(stageEntry1->Status), EntryStatusPriority(stageEntry2->Status));
}

int EntryStatusPriority(int status)
{
    // Statuses sharing a rank, such as 4 and 22, compare equal and are left to the next comparer
    // in the chain. The gap before 100 keeps unlisted statuses behind the listed ones.
    switch (status) {
    case 6:
        return 0;
    case 4:
    case 5:
    case 21:
    case 22:
        return 1;
    case 8:
    case 9:
    case 10:
        return 2;
    case 23:
    case 33:
        return 3;
    case 24:
    case 30:
        return 4;
    case 3:
        return 5;
    case 2:
    case 25:
        return 6;
    case 1:
        return 7;
    case 26:
        return 8;
    case 29:
        return 9;
    case 27:
        return 10;
    case 28:
        return 11;
    default:
        return 100;
    }
}

// ---------------------------------------------------------------------------
// Other comparisons

int CompareFinalPositions(const TDrawFinalPosition *a, const TDrawFinalPosition *b)
{
    auto key = [](const TDrawFinalPosition *p) {
        // Positions 3 and 4 give 300004, so Position1 decides first as long as Position2 stays
        // below 100000. The widening comes before the multiplication, since from 21475 upwards the
        // product would exceed a 32-bit int. A null position has key 0.
        return p ? static_cast<long long>(p->Position1) * 100000 + p->Position2 : 0LL;
    };
    return CompareOrder(key(a), key(b));
}

int ProRankingPriority(int proRanking, int ranking, int)
{
    if (proRanking > 0)
        return 1;
    if (ranking > 0)
        return 2;
    return 999;
}

int CompareProRankingPriority(int group1, int group2, int pro1, int pro2, int rank1, int rank2, int)
{
    // Different groups settle the order at once. Two records in 999 have no ranking to compare and
    // must stop here as equal, because 999 is odd and would otherwise be treated like group 1.
    if (group1 != group2 || group1 == 999)
        return CompareOrder(group1, group2);
    // Of the groups ProRankingPriority gives, 1 compares pro rankings and 2 compares the other
    // ranking.
    if (group1 % 2 != 0)
        return CompareOrder(OrUnranked(pro1), OrUnranked(pro2));
    return CompareOrder(OrUnranked(rank1), OrUnranked(rank2));
}

namespace {
struct TGroupBand {
    int From, To, Group;
};

template <size_t N>
int GroupOf(const TGroupBand (&bands)[N], int ranking)
{
    // Both ends of a band belong to it. A ranking of 0, or one beyond the last band, matches
    // nothing and gives 999.
    for (const TGroupBand &b : bands)
        if (ranking >= b.From && ranking <= b.To)
            return b.Group;
    return 999;
}
} // namespace

int JuniorProPriorityGroup(int juniorRanking, int proRanking, int gender)
{
    // Junior bands carry odd groups and pro bands even ones, and CompareJuniorProPriority relies
    // on that parity. A changed table must keep it, and must keep bands free of overlap, since the
    // first match wins.
    static constexpr TGroupBand menJunior[] = {{1, 1, 1}, {2, 2, 3}, {3, 4, 5}, {5, 6, 7}, {7, 15, 9}, {16, 99999, 11}};
    static constexpr TGroupBand menPro[] = {{1, 250, 2}, {251, 350, 4}, {351, 450, 6}, {451, 500, 8}, {501, 550, 10}};
    static constexpr TGroupBand womenJunior[] = {{1, 1, 1},    {2, 2, 3},    {3, 4, 5},    {5, 6, 7},
                                                 {7, 8, 9},    {9, 11, 11},  {12, 14, 13}, {15, 19, 15},
                                                 {20, 24, 17}, {25, 29, 19}, {30, 35, 21}, {36, 99999, 23}};
    static constexpr TGroupBand womenPro[] = {{1, 150, 2},    {151, 175, 4},  {176, 200, 6},  {201, 225, 8},
                                              {226, 250, 10}, {251, 275, 12}, {276, 300, 14}, {301, 325, 16},
                                              {326, 350, 18}, {351, 375, 20}, {376, 400, 22}};
    int junior, pro;
    if (gender == 1) {
        junior = GroupOf(menJunior, juniorRanking);
        pro = GroupOf(menPro, proRanking);
    } else if (gender == 2) {
        junior = GroupOf(womenJunior, juniorRanking);
        pro = GroupOf(womenPro, proRanking);
    } else {
        return 0;
    }
    if (junior == 999 && pro == 999)
        return 0;
    // The better of the two groups counts. For gender 1, junior ranking 5 gives group 7 and pro
    // ranking 300 gives group 4, so the result is 4 and ties are then broken by pro ranking.
    return std::min(junior, pro);
}

int CompareJuniorProPriority(int group1, int group2, int junior1, int junior2, int pro1, int pro2, int gender)
{
    if (group1 != group2 || group1 == 999)
        return CompareOrder(group1, group2);
    if (gender != 1 && gender != 2)
        return 0;
    // An odd group came from a junior band and an even one from a pro band, so the tie is broken
    // by the ranking that placed both players in the group.
    if (group1 % 2 != 0)
        return CompareOrder(OrUnranked(junior1), OrUnranked(junior2));
    return CompareOrder(OrUnranked(pro1), OrUnranked(pro2));
}

// ---------------------------------------------------------------------------
// Module-level routines

QString PlayerOriginText(const TPlayer *player, int kind)
{
    if (!player)
        return QString();
    switch (kind) {
    case 1:
        return player->Country ? player->Country->Code : QString();
    case 2:
        // This text shows the county's name, whereas CompareEntryCounties sorts by its code, so
        // the two can follow different alphabetical orders.
        return player->County ? player->County->Name : QString();
    case 3:
        return player->State;
    case 4:
        return player->Club() ? player->Club()->DisplayName() : QString();
    default:
        return QString();
    }
}

int BaseGender(int gender)
{
    switch (gender) {
    case 4:
        return 1;
    case 5:
        return 2;
    default:
        return gender;
    }
}

int AgeOnDate(TDateTime birthDate, TDateTime refDate)
{
    int by, bm, bd, ry, rm, rd;
    DecodeDate(birthDate, by, bm, bd);
    DecodeDate(refDate, ry, rm, rd);
    if (by == ry && bm == rm && bd == rd)
        return 0;
    int age = ry - by;
    // The year difference is one too high until the birthday is reached: ten years on, someone
    // born on the 15th is 9 on the 14th and 10 on the 15th. A birthday on 29 February counts from
    // 1 March in a common year.
    if (bm > rm || (bm == rm && bd > rd))
        --age;
    return age;
}

QString FormatShortDate(TDateTime date)
{
    if (date == 0)
        return QString();
    // A default-constructed QLocale takes the application's default locale, so the text varies
    // with that setting and suits display, not storage or comparison.
    return QLocale().toString(ToQDate(date), QLocale::ShortFormat);
}
