#pragma once
// TEntryList: the model's ordered list of entries. It never owns them.
// Each player, each event and each acceptance or seeding view keeps one.
// Besides typed access and finders it carries the acceptance and seeding
// orders of the entries: the sorts (model/competition/entry_list_sorts.cpp)
// and the list's own comparers (model/competition/entry_list_comparers.cpp).
//
// Every sort is the model's exchange sort over a key chain: for each
// position i and each later position j the keys are asked about (item i,
// item j) in order; the first non-zero answer decides and the two are
// exchanged when it is positive. The sort is not stable and no sort has a
// direction flag. Its order is found with n log n comparisons
// (ExchangeSortOrder, model/base/list_sort.h).
//
// Every comparer answers negative when the first entry sorts first, 0 when
// both are equal for its key and positive otherwise, and is a strict weak
// order over the entries of one tournament. Unless said otherwise a
// ranking of 0 counts as 999999 (unranked last) and the lower value goes
// first; "player 1" is the entry's Player1. Texts compared "as text"
// compare by character code; doubles compare with CompareValue.

#include "model/base/lists.h"

#include <QString>

#include <functional>
#include <vector>

class TEntry;
class TEvent;
class TPlayer;
class TStage;

class TEntryList : public TTypedList<TEntry> {
public:
    TEntryList() = default;
    TEntryList(const TEntryList &) = default;
    TEntryList(TEntryList &&) = default;
    TEntryList &operator=(const TEntryList &) = default;
    TEntryList &operator=(TEntryList &&) = default;
    virtual ~TEntryList() = default;

    // False after creation.
    bool Visible = false;
    // The kind of list (TEntryListType: complete, import, ITF import,
    // acceptance, status list, sign-in, event); handed to the acceptance
    // comparers.
    int EntryListType = 0;
    // The stage whose stage entries (seeds, chips, tie-breaks) some sorts
    // consult; null after creation.
    TStage *Stage = nullptr;

    TEntry *GetEntry(int index) const { return Get(index); }
    void SetEntry(int index, TEntry *entry) { Put(index, entry); }

    // ---- finders (model/competition/entry_list.cpp) ----
    // Null for null; else the first entry whose player 1 or 2 is the player.
    TEntry *FindPlayer(const TPlayer *player) const;
    // The first entry with these two players in either order (a null
    // partner matches an empty slot); null when none or when both are null.
    TEntry *FindPlayer(const TPlayer *player1, const TPlayer *player2) const;
    // The entry when the list holds it; null otherwise.
    TEntry *FindEntry(const TEntry *entry) const;
    // The first entry of the event; null for no event or none.
    TEntry *FindEvent(const TEvent *event) const;
    // The first doubles entry whose players' member IDs are id1 and id2 in
    // either order (both given), or the first singles entry of member id1
    // (id2 empty). Member IDs compare exactly.
    TEntry *FindMemberID(const QString &id1, const QString &id2) const;
    // The listed entries' events' full names in list order, one blank
    // apart.
    QString EventNames() const;
    int NumSingles() const;
    int NumDoubles() const;

    // SortCountry, then numbers the entries of each pair of country codes
    // 1, 2, 3 ... in NationalOrder.
    void CalculateNationalOrder();
    // Random seed tie-breaks: each group of entries with equal ranking
    // group (1 .. 998), junior and pro seed ranking is shuffled, and with
    // a Stage its stage entries get SeedTB 1, 2, 3 ... (each saved).
    void CheckSeedTB();
    // Reorders the list for printing in numPerPage columns read down
    // first; slots past the end are null (the only operation that leaves
    // null slots). numPerPage below 1 leaves the list as it is.
    void SortStacked(int numPerPage);

    // ---- sorts (model/competition/entry_list_sorts.cpp) ----
    void SortName();
    void SortPlayerName();
    void SortNr();
    void SortState();
    void SortEntryDate();
    void SortClub();
    void SortClubPlayer();
    void SortCountry();
    void SortCounty();
    void SortDistrict();
    // By the position of each entry's event in the tournament's events.
    void SortEventOrder();
    void SortNationalRanking();
    void SortITFOrder();
    void SortAcceptType();
    void SortAcceptMethod();
    void SortStatusAcceptMethod();
    void SortQStatusAcceptMethod();
    void SortLevel();
    void SortFinalPosition();
    void SortSeedRanking();
    void SortSeedPoints();
    void SortSeedRating();
    void SortRanking();
    void SortRatingRanking();
    void SortRatingRecentForm();
    void SortPoints();
    void SortWTN();
    void SortAvgRating();
    void SortITFRanking();
    void SortEuropeSeedOrder();
    void SortSeedSeniorPoints();
    void SortSeniorSeedPoints();
    void SortChip();
    void SortQChip();
    void SortLuckyLoser();
    void SortVAVCombinedRanking();
    // By each entry's final position in the stage (Position1, Position2).
    void SortDrawFinalPosition(TStage *stage);
    // By each entry's pool ranking in the stage (999 without), lower first.
    void SortRoundRobinRanking(TStage *drawStage);
    // Every entry draws a RandomTag of 1 .. 10000; then by RandomTag.
    void SortRandom();
    // New random tags; then by weight (lighter first), then RandomTag.
    void SortWeightRandom();

    // ---- comparers (model/competition/entry_list_comparers.cpp) ----
    static int CompareGender(const TEntry *entry1, const TEntry *entry2);
    static int CompareEntryType(const TEntry *entry1, const TEntry *entry2);
    // The later date of birth of the pair; earlier first.
    static int CompareDOB(const TEntry *entry1, const TEntry *entry2);
    static int CompareNotAvailable(const TEntry *entry1, const TEntry *entry2);
    // The players' entries, summed over the pair.
    static int CompareNumEvents(const TEntry *entry1, const TEntry *entry2);
    static int CompareRandom(const TEntry *entry1, const TEntry *entry2);
    static int CompareMemberID(const TEntry *entry1, const TEntry *entry2);
    static int CompareLTAPseudoRating(const TEntry *entry1, const TEntry *entry2);
    static int CompareAvgRating(const TEntry *entry1, const TEntry *entry2);
    static int CompareTeamRating(const TEntry *entry1, const TEntry *entry2);
    // Highest first.
    static int CompareRecentForm(const TEntry *entry1, const TEntry *entry2);
    // Entries in the age group of the first entry's event first.
    static int CompareOwnAgeGroup(const TEntry *entry1, const TEntry *entry2);
    // No reserve number (0) last.
    static int CompareReserve(const TEntry *entry1, const TEntry *entry2);
    static int CompareRGJUAK(const TEntry *entry1, const TEntry *entry2);
    static int CompareRGSEN(const TEntry *entry1, const TEntry *entry2);
    static int CompareNumWins(const TEntry *entry1, const TEntry *entry2);
    static int CompareNumMatches(const TEntry *entry1, const TEntry *entry2);
    // Lighter first.
    static int CompareWeight(const TEntry *entry1, const TEntry *entry2);
    // The first stage entry's stage type: main, qualifying, pre-qualifying,
    // reserve, exclude, then any other or none.
    static int CompareStagetype(const TEntry *entry1, const TEntry *entry2);
    // Position2, then Position1.
    static int CompareFinalPosition(const TEntry *entry1, const TEntry *entry2);
    // The acceptance text for the main (qualifying) stage, none last.
    static int CompareAcceptMethod(const TEntry *entry1, const TEntry *entry2);
    static int CompareQAcceptMethod(const TEntry *entry1, const TEntry *entry2);
    // Player 1's WTN in the entry's event, none last.
    static int CompareWTN(const TEntry *entry1, const TEntry *entry2);
    static int CompareAcceptTB(const TEntry *entry1, const TEntry *entry2);
    // Entries not entered first.
    static int CompareEntered(const TEntry *entry1, const TEntry *entry2);
    // The highest qualifying round the entry played, none last.
    static int CompareLostInRound(const TEntry *entry1, const TEntry *entry2);
    // Signed in (3) first, then the other sign-in states, then not signed
    // in (0 or unknown).
    static int CompareSignedIn(const TEntry *entry1, const TEntry *entry2, int entryListType = 0, int stageType = 0);
    static int CompareSignedInConsolation(const TEntry *entry1, const TEntry *entry2);
    // Player 1's ranking country code ("ZZZ" without), then the ranking.
    static int CompareNationalRanking(const TEntry *entry1, const TEntry *entry2);
    static int CompareAcceptNationalRanking(const TEntry *entry1, const TEntry *entry2);
    // Player 1's rankings.
    static int CompareAcceptanceProRanking(const TEntry *entry1, const TEntry *entry2);
    static int CompareAcceptanceRanking(const TEntry *entry1, const TEntry *entry2);
    static int CompareProRanking7Day(const TEntry *entry1, const TEntry *entry2);
    static int CompareRanking7Day(const TEntry *entry1, const TEntry *entry2);
    static int CompareAcceptRankingPro(const TEntry *entry1, const TEntry *entry2);
    static int CompareSeedRankingITFPro(const TEntry *entry1, const TEntry *entry2);
    static int CompareSeedRankingITFJunior(const TEntry *entry1, const TEntry *entry2);
    // The entry's combined rankings.
    static int CompareBestPro_or_ITFRanking(const TEntry *entry1, const TEntry *entry2);
    static int CompareBestProRanking(const TEntry *entry1, const TEntry *entry2);
    static int CompareCombinedRanking(const TEntry *entry1, const TEntry *entry2);
    static int CompareCombinedSeedRanking(const TEntry *entry1, const TEntry *entry2);
    static int CompareBestSinglesRanking(const TEntry *entry1, const TEntry *entry2);
    static int CompareBestDoublesRanking(const TEntry *entry1, const TEntry *entry2);
    static int CompareVirtualJuniorDoublesSeedRanking(const TEntry *entry1, const TEntry *entry2);
    static int CompareJuniorDoublesSeedRanking(const TEntry *entry1, const TEntry *entry2);
    // Fewer protected doubles rankings, then the pair's better 7-day
    // rankings (pro singles, pro doubles, singles, doubles).
    static int CompareBestDoublesAcceptRanking(const TEntry *entry1, const TEntry *entry2);
    // By the main-draw merits of pairs accepted by "A" or "B".
    static int CompareNumRankingsMD(const TEntry *entry1, const TEntry *entry2);
    // Every pair compares equal.
    static int CompareAcceptRankingJunior(const TEntry *entry1, const TEntry *entry2);
    static int CompareSeedRankingJunior(const TEntry *entry1, const TEntry *entry2);
    // Highest first.
    static int CompareSeedPointsSenior(const TEntry *entry1, const TEntry *entry2);
    static int CompareSeedRankingSenior(const TEntry *entry1, const TEntry *entry2);
    // The wheelchair seed rank, then the gender.
    static int CompareSeedRankWheel(const TEntry *entry1, const TEntry *entry2);
    static int CompareSeedRankBeachDoubles(const TEntry *entry1, const TEntry *entry2);
    static int CompareSeedRankWheelDoubles(const TEntry *entry1, const TEntry *entry2);
    // The pair's senior seed points, highest first; then more players with
    // points first.
    static int CompareSeedPointsSeniorDoubles(const TEntry *entry1, const TEntry *entry2);
    static int CompareAgeGroup(const TEntry *entry1, const TEntry *entry2);
    static int CompareSeedRankingPROItfDoubles(const TEntry *entry1, const TEntry *entry2);
    static int CompareSeedRankingPROItf(const TEntry *entry1, const TEntry *entry2);
    static int CompareJuniorDoublesGroupRanking(const TEntry *entry1, const TEntry *entry2);
    // No ITF order (0) last.
    static int CompareITFOrder(const TEntry *entry1, const TEntry *entry2);
    // Entries of accept type 11 first.
    static int CompareHasOSWC(const TEntry *entry1, const TEntry *entry2);
    // The accept position, none (0) last; level between two entries of
    // accept type 4 or 11, whose positions carry no order.
    static int CompareAcceptPosition(const TEntry *entry1, const TEntry *entry2);
    // Non-quad players first.
    static int CompareQuad(const TEntry *entry1, const TEntry *entry2);
    // Accept types mapped 0 -> 99, 5 -> 2, 6 and 7 -> 3.
    static int CompareAcceptType(const TEntry *entry1, const TEntry *entry2);
    // Accept types mapped 5 -> 1, 2 -> 2, 6 and 7 -> 11, 3 -> 12, others 0.
    static int CompareAcceptTypeEuropeImport(const TEntry *entry1, const TEntry *entry2);

    // The acceptance-method family: the entries' acceptance texts (none
    // last) and the keys that break their ties.
    static int CompareAcceptMethodMS(const TEntry *entry1, const TEntry *entry2, int entryListType, int stageType);
    static int CompareAcceptMethodWS(const TEntry *entry1, const TEntry *entry2, int entryListType, int stageType);
    static int CompareAcceptMethodMD(const TEntry *entry1, const TEntry *entry2, int entryListType, int stageType);
    static int CompareAcceptMethodWD(const TEntry *entry1, const TEntry *entry2, int entryListType, int stageType);
    static int CompareJuniorAcceptMethod(const TEntry *entry1, const TEntry *entry2, int entryListType, int stageType);
    static int CompareJuniorAcceptMethodDoubles(const TEntry *entry1, const TEntry *entry2, int entryListType,
                                                int stageType);
    static int CompareSeniorAcceptMethod(const TEntry *entry1, const TEntry *entry2);
    static int CompareSeniorAcceptMethodDoubles(const TEntry *entry1, const TEntry *entry2);
    static int CompareWheelsAcceptMethod(const TEntry *entry1, const TEntry *entry2);
    static int CompareWheelsAcceptMethodDoubles(const TEntry *entry1, const TEntry *entry2);
    static int CompareBeachAcceptMethod(const TEntry *entry1, const TEntry *entry2, int entryListType, int stageType);
    static int CompareBeachAcceptMethodDoubles(const TEntry *entry1, const TEntry *entry2, int entryListType,
                                               int stageType);
    static int CompareEuropeAcceptMethod(const TEntry *entry1, const TEntry *entry2, int entryListType, int stageType);
    static int CompareEuropeAcceptMethodDoubles(const TEntry *entry1, const TEntry *entry2, int entryListType,
                                                int stageType);

    // The rank of a text of the junior acceptance method: "F" 7, "E" 6,
    // "D" 5, "C" 4, "bQ" 3, "A" 2, "bM" 1 (ignoring case), any other 99.
    static int JuniorAcceptGroup(const QString &text);

protected:
    // The order of a sort: order[k] is the position before the sort of the
    // entry that ends at position k, where compare(a, b) is the sort's key
    // chain over positions. ExchangeSortOrder here.
    virtual std::vector<int> SortOrder(int count, const std::function<int(int, int)> &compare) const;

private:
    template <typename... Keys>
    void SortBy(Keys... keys);
};
