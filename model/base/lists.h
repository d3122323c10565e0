#pragma once
// The model's typed pointer lists. They point to records that the
// tournament's collections own and never free them. TPlayerList,
// TCourtList, TSubMatchList, TPaymentList and TMatchWarningList (and
// TMatchList, model/match_list.h) carry a recursive lock for the lists that
// are shared with the host link's sender thread; no operation of a list
// takes its own lock.

#include "common/currency.h"
#include "common/datetime.h"
#include "model/base/collections.h"
#include "model/base/list_error.h"

class TAvailability;
class TClub;
class TCodeViolation;
class TCourt;
class TDraw;
class TEntry;
// The entry list: model/competition/entry_list.h.
class TEntryList;
class TEvent;
class TEventPart;
class TEventPrizeMoney;
class TEventSubMatch;
class TLeague;
class TLink;
class TMatch;
class TMatchOfficial;
class TMatchWarning;
class TMessageMatch;
class TOnlineEntry;
class TOrderOfPlayItem;
class TPayment;
class TPlayer;
class TPlayerEntryFormItem;
class TPlayerLevel;
class TPlayerLevelEntry;
class TPlayerPrizeMoney;
class TPlayerUTR;
class TPlayerWTN;
class TRankingCategory;
class TRankingEntry;
class TRatingEntry;
class TRatingSection;
class TReplacement;
class TReportColumn;
class TRule;
class TStage;
class TStageEntry;
class TStat;
class TSubMatch;
class TTeamPlayer;
class TTournamentMessage;
class TTournamentSchedule;
class TWithDrawal;

// Typed access with the list-index error for an index out of range.
template <typename T, bool Locked = false>
class TTypedList : public TPointerList<T, Locked> {
public:
    T *Get(int index) const
    {
        if (index < 0 || index >= this->Count())
            throw EListError::IndexOutOfBounds(index);
        return this->FItems[static_cast<size_t>(index)];
    }
    void Put(int index, T *item)
    {
        if (index < 0 || index >= this->Count())
            throw EListError::IndexOutOfBounds(index);
        this->FItems[static_cast<size_t>(index)] = item;
    }
    // Removes the first occurrence.
    void RemoveItem(const T *item) { this->Remove(item); }
};

#define FX_TYPED_LIST(List, Item, Getter, Locked)                                                                      \
    class List : public TTypedList<Item, Locked> {                                                                     \
    public:                                                                                                            \
        Item *Getter(int index) const { return Get(index); }                                                           \
    };

FX_TYPED_LIST(TStatList, TStat, GetStat, false)
FX_TYPED_LIST(TRuleList, TRule, GetRule, false)
// The columns a user chose for a report, pointing into a TReportColumns.
class TReportColumnList : public TTypedList<TReportColumn> {
public:
    TReportColumn *GetEntryColumn(int index) const { return Get(index); }
    void SetEntryColumn(int index, TReportColumn *column) { Put(index, column); }
};
// Events; the comparers and sorts are defined in
// model/competition/event_list.cpp. Every sort is an exchange sort; text
// keys compare without regard to the case of A to Z.
class TEventList : public TTypedList<TEvent> {
public:
    TEvent *GetEvent(int index) const { return Get(index); }
    void SetEvent(int index, TEvent *event) { Put(index, event); }

    // Comparers for callers (negative: the first goes first).
    // The events' positions in the tournament's event collection.
    static int CompareEventOrder(const TEvent *event1, const TEvent *event2);
    static int CompareJudoStartTime(const TEvent *event1, const TEvent *event2);
    // NumWeightChecked.
    static int CompareNumApproved(const TEvent *event1, const TEvent *event2);
    static int CompareNumEntries(const TEvent *event1, const TEvent *event2);

    // Exchange the event with its neighbour in the list (nothing for the
    // first, the last or an event not listed), then give every listed
    // event whose SortOrder differs from its position that position and
    // save it.
    void MoveUp(TEvent *event);
    void MoveDown(TEvent *event);

    // SortOrder, the MaxLevel's ID (0 without), MinAge, MaxAge, EventType,
    // Gender, MinWeight, MaxWeight, Grading, SubGrading, Name.
    void SortDisplayOrder();
    // Gender, MinAge, MaxAge, EventType, Name.
    void SortGenderAge();
    // MinWeight, MaxWeight, Gender, Name.
    void SortWeight();
    // MinAge, MaxAge, MinWeight, MaxWeight, Name.
    void SortAgeWeight();
    // The number of entries, most first; no further key.
    void SortNumEntries();

private:
    void RenumberSortOrder();
};

// Links; defined in model/competition/small_lists.cpp.
class TLinkList : public TTypedList<TLink> {
public:
    TLink *GetLink(int index) const { return Get(index); }
    void SetLink(int index, TLink *link) { Put(index, link); }
    // The first link whose SourceRanking is the ranking; null when none.
    TLink *FindRanking(int ranking) const;
    // Positive source rankings first, then zero, then negative; then the
    // absolute ranking; then the source draw's name.
    void SortPosition();
};
// Tournament messages; defined in model/tournament/tournament_message.cpp.
class TTournamentMessageList : public TTypedList<TTournamentMessage> {
public:
    TTournamentMessage *GetTournamentMessage(int index) const { return Get(index); }
    void SetTournamentMessage(int index, TTournamentMessage *message) { Put(index, message); }
    // Newest Created first (exchange sort).
    void SortCreated_Desc();
    // Comparers (negative: the first is earlier or smaller). Created and
    // Sent compare as date-times (less than a millisecond apart: equal),
    // Status by value, the players' LFName (empty without player) and the
    // subjects ignoring case.
    static int CompareCreated(const TTournamentMessage *message1, const TTournamentMessage *message2);
    static int CompareSent(const TTournamentMessage *message1, const TTournamentMessage *message2);
    static int CompareStatus(const TTournamentMessage *message1, const TTournamentMessage *message2);
    static int ComparePlayer(const TTournamentMessage *message1, const TTournamentMessage *message2);
    static int CompareSubject(const TTournamentMessage *message1, const TTournamentMessage *message2);
};
class TMessageMatchList : public TTypedList<TMessageMatch> {
public:
    TMessageMatch *GetMessageMatch(int index) const { return Get(index); }
    void SetMessageMatch(int index, TMessageMatch *link) { Put(index, link); }
};
// Clubs; defined in model/competition/small_lists.cpp.
class TClubList : public TTypedList<TClub> {
public:
    TClub *GetClub(int index) const { return Get(index); }
    void SetClub(int index, TClub *club) { Put(index, club); }
    // The name (an empty slot counts as the empty name), then the ID.
    void Sort();
};
// Tournament schedules; defined in model/schedule/tournament_schedule.cpp.
class TTournamentScheduleList : public TTypedList<TTournamentSchedule> {
public:
    TTournamentSchedule *GetTournamentSchedule(int index) const { return Get(index); }
    // The location's ID (only when both have a location), then SortOrder.
    void SortDisplayOrder();
};
class TMatchOfficialList : public TTypedList<TMatchOfficial> {
public:
    TMatchOfficial *GetMatchOfficial(int index) const { return Get(index); }
    void SetMatchOfficial(int index, TMatchOfficial *official) { Put(index, official); }
};
// Online entries; defined in model/competition/online_entry.cpp.
class TOnlineEntryList : public TTypedList<TOnlineEntry> {
public:
    TOnlineEntry *GetOnlineEntry(int index) const { return Get(index); }
    TOnlineEntry *OnlineEntries(int index) const { return Get(index); }
    // The first listed online entry of the event; null for null.
    TOnlineEntry *FindEvent(const TEvent *event) const;
};
// Prize money; defined in model/people/player_prize_money.cpp and
// model/competition/event_prize_money.cpp. Sums start at 0 and add in
// list order.
class TPlayerPrizeMoneyList : public TTypedList<TPlayerPrizeMoney> {
public:
    TPlayerPrizeMoney *GetPrizeMoney(int index) const { return Get(index); }
    void SetPrizeMoney(int index, TPlayerPrizeMoney *prizeMoney) { Put(index, prizeMoney); }
    // The first row of the event; null when none.
    TPlayerPrizeMoney *FindEvent(const TEvent *event) const;
    // Rows of events that are not doubles events.
    Currency SinglesPrizeMoney() const;
    // Rows of doubles events whose Gender is not 3 (mixed).
    Currency DoublesPrizeMoney() const;
    // Rows of mixed doubles events.
    Currency MixedPrizeMoney() const;
    // Every row, with or without an event.
    Currency Total() const;
    // The event's SortOrder, its Name (ignoring case), Position1,
    // Position2 (exchange sort); rows without an event first.
    void Sort();
};
class TEventPrizeMoneyList : public TTypedList<TEventPrizeMoney> {
public:
    TEventPrizeMoney *GetPrizeMoney(int index) const { return Get(index); }
    void SetPrizeMoney(int index, TEventPrizeMoney *prizeMoney) { Put(index, prizeMoney); }
    // The first row for the positions position1 to position2 (a row whose
    // Position2 is 0 stands for Position1 alone); null when none.
    TEventPrizeMoney *FindPosition(int position1, int position2) const;
    // Position1, then Position2 (exchange sort).
    void Sort();
};
// Parts of the judo day plan; defined in model/competition/event_part.cpp.
class TEventPartList : public TTypedList<TEventPart> {
public:
    TEventPart *GetEventPart(int index) const { return Get(index); }
    // The sum of ActualDuration.
    int TotalActualDuration() const;
    // The event's location ID (highest first, 0 without), its Duration
    // (longest first), MinAge, MaxAge, Gender, its ID, then PartNr.
    void Sort();
};
class TWithdrawalList : public TTypedList<TWithDrawal> {
public:
    TWithDrawal *GetWithdrawal(int index) const { return Get(index); }
    TWithDrawal *Withdrawals(int index) const { return Get(index); }
    // Leaves the order as it is: the withdrawal lists keep the order in
    // which the withdrawals were made.
    void Sort() {}
};

// Rubber definitions of a team event; the sorts are defined with the
// record (model/competition/event_sub_match.cpp), exchange sorts ascending.
class TEventSubMatchList : public TTypedList<TEventSubMatch> {
public:
    TEventSubMatch *GetEventSubMatch(int index) const { return Get(index); }
    // matchOrder, then MatchType, then MatchTypeNo.
    void SortMatchOrder();
    // MatchType, then MatchTypeNo.
    void SortMatchType();
};
// The lists of rankings, ratings and levels; defined with their records
// (model/people/rankings.cpp).
class TPlayerLevelEntryList : public TTypedList<TPlayerLevelEntry> {
public:
    TPlayerLevelEntry *GetPlayerLevelEntry(int index) const { return Get(index); }
    void SetPlayerLevelEntry(int index, TPlayerLevelEntry *entry) { Put(index, entry); }
    // The first entry of the level type; null when none.
    TPlayerLevelEntry *FindPlayerLevelType(int levelType) const;
    // Without an entry of the level type, a new one of the player's
    // tournament is given the player and the level type. The level is not
    // stored: which of the three slots it belongs to is not known here.
    void SetPlayerLevel(TPlayer *player, int levelType, TPlayerLevel *playerLevel);
};
class TRatingEntryList : public TTypedList<TRatingEntry> {
public:
    TRatingEntry *GetRatingEntry(int index) const { return Get(index); }
    void SetRatingEntry(int index, TRatingEntry *entry) { Put(index, entry); }
    // The first entry of the rating type; null when none.
    TRatingEntry *FindRatingType(int ratingType) const;
    // As TPlayerLevelEntryList::SetPlayerLevel, for a rating entry; the
    // rating is not stored.
    void SetRating(TPlayer *player, int ratingType, double rating);
};
class TRankingEntryList : public TTypedList<TRankingEntry> {
public:
    TRankingEntry *GetRankingEntry(int index) const { return Get(index); }
    void SetRankingEntry(int index, TRankingEntry *entry) { Put(index, entry); }
    // The first entry of the ranking list; null for none.
    TRankingEntry *FindCategory(const TRankingCategory *rankingCategory) const;
    // The first entry whose ranking list has exactly this gender and game
    // type (no gender reduction); null when none.
    TRankingEntry *FindCategory(int gender, int gameType) const;
    // The rank / points of the first entry of the ranking list; 0 when none.
    int RankingCategoryRank(const TRankingCategory *rankingCategory) const;
    double RankingCategoryPoints(const TRankingCategory *rankingCategory) const;
};
FX_TYPED_LIST(TPlayerWTNList, TPlayerWTN, GetPlayerWTN, false)
FX_TYPED_LIST(TPlayerUTRList, TPlayerUTR, GetPlayerUTR, false)
class TRatingSectionList : public TTypedList<TRatingSection> {
public:
    TRatingSection *GetRatingSection(int index) const { return Get(index); }
    void SetRatingSection(int index, TRatingSection *section) { Put(index, section); }
    // By Rating1, lowest first (exchange sort).
    void Sort();
    // The first section with Rating1 <= rating <= Rating2; null when none.
    TRatingSection *FindSection(double rating) const;
    // Null for ID 0, else the first section with the ID.
    TRatingSection *ItemByID(int id) const;
};
FX_TYPED_LIST(TReplacementList, TReplacement, GetReplacement, false)

class TLeagueList : public TTypedList<TLeague> {
public:
    TLeague *GetLeague(int index) const { return Get(index); }
    void SetLeague(int index, TLeague *league) { Put(index, league); }
    // MinAge, MaxAge, then name ignoring case.
    void SortAge();
    // Gender, MinAge, MaxAge, then name ignoring case.
    void SortGenderAge();
};

// Players; the finder, comparers and sorts are defined in
// model/people/player_list.cpp. Every sort but SortPostalCode is the
// model's quicksort; none is stable, so most end with the name and the ID.
// Unless its comment says otherwise a sort's chain is its key, then
// CompareName, then the ID, and the whole order is reversed while
// SortAscending is false. Text keys compare without regard to the case of
// A to Z; doubles, dates and money by value.
class TPlayerList : public TTypedList<TPlayer, true> {
public:
    // The event whose rankings SortEventRanking compares.
    TEvent *RankingEvent = nullptr;
    bool SortAscending = true;

    TPlayer *GetPlayer(int index) const { return Get(index); }
    void SetPlayer(int index, TPlayer *player) { Put(index, player); }
    // Null for a text that is empty after trimming; else the first player
    // whose MemberID equals the untrimmed text without regard to case.
    TPlayer *ItemByMemberID(const QString &memberID) const;

    // ---- comparers (negative: the first goes first) ----
    // Name, then FirstName.
    static int CompareName(TPlayer *p1, TPlayer *p2);
    static int CompareBackNr(TPlayer *p1, TPlayer *p2);
    static int ComparePostalCode(TPlayer *p1, TPlayer *p2);
    // The codes of the country and the county, the club's name; empty
    // text for none.
    static int CompareCountry(TPlayer *p1, TPlayer *p2);
    static int CompareCounty(TPlayer *p1, TPlayer *p2);
    static int CompareClub(TPlayer *p1, TPlayer *p2);
    static int CompareState(TPlayer *p1, TPlayer *p2);
    static int CompareContact(TPlayer *p1, TPlayer *p2);
    static int ComparePhoneHome(TPlayer *p1, TPlayer *p2);
    static int ComparePhoneOffice(TPlayer *p1, TPlayer *p2);
    static int CompareMobile(TPlayer *p1, TPlayer *p2);
    static int CompareEmail(TPlayer *p1, TPlayer *p2);
    static int CompareMemberID(TPlayer *p1, TPlayer *p2);
    static int CompareForeignID(TPlayer *p1, TPlayer *p2);
    static int CompareEntryDate(TPlayer *p1, TPlayer *p2);
    static int CompareDOB(TPlayer *p1, TPlayer *p2);
    static int CompareYOB(TPlayer *p1, TPlayer *p2);
    static int CompareGender(TPlayer *p1, TPlayer *p2);
    static int CompareTotalFee(TPlayer *p1, TPlayer *p2);
    static int CompareAmountDue(TPlayer *p1, TPlayer *p2);
    // The total of the player's payments.
    static int ComparePaid(TPlayer *p1, TPlayer *p2);
    // The full names of the player's events in the tournament's event
    // order, joined by "; " (this re-sorts each player's Entries).
    static int CompareEvents(TPlayer *p1, TPlayer *p2);
    // The names of the player's teams joined by "; ".
    static int CompareTeam(TPlayer *p1, TPlayer *p2);
    static int CompareNumPlayers(TPlayer *p1, TPlayer *p2);
    static int CompareMatchCount(TPlayer *p1, TPlayer *p2);
    static int CompareRandom(TPlayer *p1, TPlayer *p2);
    // Ranking1, unranked (0) last.
    static int CompareRanking1(TPlayer *p1, TPlayer *p2);
    // The rating of type 1 for singles, doubles, mixed: lower first with
    // none (0) last, or higher first when the tournament rates low to high.
    static int CompareRating1(TPlayer *p1, TPlayer *p2);
    static int CompareRating2(TPlayer *p1, TPlayer *p2);
    static int CompareRating3(TPlayer *p1, TPlayer *p2);
    // Higher points first.
    static int ComparePoints1(TPlayer *p1, TPlayer *p2);
    static int ComparePoints2(TPlayer *p1, TPlayer *p2);
    static int ComparePoints3(TPlayer *p1, TPlayer *p2);
    // The ID of the level of level type 1 for singles, doubles, mixed (of
    // level type 2 for singles: kids), no level last.
    static int CompareLevel1(TPlayer *p1, TPlayer *p2);
    static int CompareLevel2(TPlayer *p1, TPlayer *p2);
    static int CompareLevel3(TPlayer *p1, TPlayer *p2);
    static int CompareLevelKids(TPlayer *p1, TPlayer *p2);

    // ---- sorts ----
    // CompareName, then the ID.
    void SortName();
    // The ID alone.
    void SortNr();
    // PostalCode, then the ID; an exchange sort; SortAscending ignored.
    void SortPostalCode();
    // Company, then CompareName (no ID); SortAscending ignored.
    void SortCompany();
    // DrawID, then CompareName (no ID).
    void SortDraw();
    void SortClub();
    void SortState();
    void SortMemo();
    void SortTotalFee();
    void SortAmountDue();
    void SortEvents();
    void SortCountry();
    void SortCounty();
    void SortDOB();
    void SortBackNr();
    void SortEntryDate();
    void SortEmail();
    void SortTeam();
    void SortContact();
    void SortPhoneHome();
    void SortPhoneOffice();
    void SortMobile();
    void SortNumPlayers();
    void SortGender();
    // Gender, then PaymentIssued, then CompareName and the ID.
    void SortGenderIssued();
    void SortRanking1();
    // Keeps the event in RankingEvent; by the ranking in it, unranked last
    // (only name and ID decide without an event).
    void SortEventRanking(TEvent *event);
    // WTN singles and doubles points, none (0) last.
    void SortWTN1();
    void SortWTN2();
    void SortRating1();
    void SortRating2();
    void SortRating3();
    void SortLevel1();
    void SortLevel2();
    void SortLevel3();
    void SortLevelKids();
    void SortMatchCount();
    // Players not checked in first.
    void SortCheckedIn();
    void SortMemberID();
    void SortForeignID();
    // The key, then CompareRandom, then the ID (no name).
    void SortClubRandom();
    void SortYOBRandom();
    void SortGenderRandom();
    void SortLevelRandom();
};

// Draws; defined in model/competition/small_lists.cpp. The sorts expect
// every draw to have an event and a stage.
class TDrawList : public TTypedList<TDraw> {
public:
    TDraw *GetDraw(int index) const { return Get(index); }
    void SetDraw(int index, TDraw *draw) { Put(index, draw); }
    // The first draw of that name, ignoring case; null when none.
    TDraw *ItemByName(const QString &name) const;
    // By event ID, stage display order, draw position, then name.
    void Sort();
    void SortFinalPositions();
    // By event ID; a draw that sends players on to the other before it;
    // stage display order; name.
    void SortPlayOrder();
    // DrawSize, event ID, name.
    void SortSize();
    // DrawSize (largest first), event ID, name.
    void SortSizeDesc();
};

// Courts; the sorts and moves are defined with the court
// (model/schedule/court.cpp).
class TCourtList : public TTypedList<TCourt, true> {
public:
    TCourt *GetCourt(int index) const { return Get(index); }
    void SetCourt(int index, TCourt *court) { Put(index, court); }
    // By the location's name (none first) without regard to case, then
    // SortOrder, the name without regard to case, then the ID.
    void Sort();
    // Exchange the court with its neighbour (nothing at the end or for a
    // court not listed), then give every listed court whose SortOrder
    // differs from its position that position and save it.
    void MoveUp(TCourt *court);
    void MoveDown(TCourt *court);

private:
    void RenumberSortOrder();
};

// Rubbers. The match of a rubber is its parent Match; the match-type order
// ranks 1, 2, 3, 4, 5 as they are in badminton and as 2, 1, 4, 3, 5 in
// every other sport, then 101, 102 and every other type.
class TSubMatchList : public TTypedList<TSubMatch, true> {
public:
    TSubMatch *GetSubMatch(int index) const { return Get(index); }
    void SetSubMatch(int index, TSubMatch *subMatch) { Put(index, subMatch); }
    // Null for match type 0 or when none.
    TSubMatch *ItemByMatchType(int matchType, int matchTypeNo) const;
    // The matches' play times (a time of 00:00 at the end of its day), the
    // match ID, the match type.
    void Sort();
    // The match ID, MatchOrder, the match-type order, MatchTypeNo.
    void SortPlayOrder();
    // The matches' play times to the millisecond, the match ID, the
    // match-type order, MatchTypeNo, MatchOrder.
    void SortMatchTypeOrder();
    // The play dates; on one day, when both are on a court, the courts'
    // SortOrder and name; then the time of day.
    void SortDateCourtTime();
};

// Defined with the payment (model/people/payment.cpp).
class TPaymentList : public TTypedList<TPayment, true> {
public:
    TPayment *GetPayment(int index) const { return Get(index); }
    void SetPayment(int index, TPayment *payment) { Put(index, payment); }
    // The sum of the amounts, exact; 0 for an empty list.
    Currency Total() const;
    // By the player's LFName without regard to case, then the player's ID.
    void SortPlayerName();
};

// Defined with the warning (model/draws/match_warning.cpp). The finders
// sort the list they search, so they must not run on a send queue that
// another thread may use.
class TMatchWarningList : public TTypedList<TMatchWarning, true> {
public:
    TMatchWarning *GetMatchWarning(int index) const { return Get(index); }
    void SetMatchWarning(int index, TMatchWarning *warning) { Put(index, warning); }
    // By time stamp, oldest first (less than a millisecond apart: equal).
    void Sort();
    // By each warning's time (the earlier of its own and its last
    // confirmation's), then the match ID.
    void SortWarningTime();
    // After Sort: the newest warning of the match with status 100; null
    // for no match or none.
    TMatchWarning *LastConfirmation(const TMatch *match);
    // After Sort: the newest warning of the match with status 9, 10 or 100.
    TMatchWarning *FindLastSent(const TMatch *match);
    // After Sort: the newest warning of the match for exactly the match's
    // present play time.
    TMatchWarning *FindMatchPlayTime(const TMatch *match);
};

// Code violations; the finder and sorts are defined in
// model/draws/code_violation.cpp. Both sorts are exchange sorts; a
// violation without a player sorts by empty names.
class TCodeViolationList : public TTypedList<TCodeViolation> {
public:
    TCodeViolation *GetCodeViolation(int index) const { return Get(index); }
    void SetCodeViolation(int index, TCodeViolation *violation) { Put(index, violation); }
    // The first entry offence of the player in the event; null when none.
    TCodeViolation *FindEntryOffence(const TPlayer *player, const TEvent *event) const;
    // The sum of the fines; 0 for an empty list.
    Currency TotalFines() const;
    // The player's Name, FirstName (ignoring case), the match's ID (0
    // without), SortOrder.
    void Sort();
    // ITFReportSection (ignoring case), the day of Date, then as Sort.
    void SortITF();
};

// Players' answers to the entry form; defined in
// model/competition/entry_form_item.cpp.
class TPlayerEntryFormItemList : public TTypedList<TPlayerEntryFormItem> {
public:
    TPlayerEntryFormItem *GetPlayerEntryFormItem(int index) const { return Get(index); }
    void SetPlayerEntryFormItem(int index, TPlayerEntryFormItem *answer) { Put(index, answer); }
    // Over the answers that have a question: a quantity question (type 1)
    // adds its Fee times the Quantity, a yes/no question (type 3) its Fee
    // once when answered yes (Quantity above 0); a text question nothing.
    Currency TotalFee() const;
};

class TOrderOfPlayItemList : public TTypedList<TOrderOfPlayItem> {
public:
    TOrderOfPlayItem *GetOrderOfPlayItem(int index) const { return Get(index); }
    // The first item whose day has the date of the argument; items without
    // an order of play or day are passed over; null when none.
    TOrderOfPlayItem *ItemByDate(TDateTime date) const;
    // The item whose day has the latest date (the first such); items
    // without an order of play or day are passed over; null when none.
    TOrderOfPlayItem *LastScheduledItem() const;
    TOrderOfPlayItem *ItemByPlanning(int planning) const;
    TOrderOfPlayItem *ItemByCourtRound(const TCourt *court, int roundNr) const;
    // Later days first, then the higher court ID first; items without a
    // day go last.
    void SortDate();
    // By round, then by the court's place in the earlier item's order of
    // play (-1 when not there).
    void SortRound();
};

// Team memberships; the sorts are defined in
// model/competition/small_lists.cpp and expect every member to have a
// player. "Withdrawn last" puts withdrawn members after the others; a
// PlayerOrder of 0 counts as 9999 and a Ranking1 of 0 as 999999.
class TTeamPlayerList : public TTypedList<TTeamPlayer> {
public:
    TTeamPlayer *GetTeamPlayer(int index) const { return Get(index); }
    void SetTeamPlayer(int index, TTeamPlayer *member) { Put(index, member); }
    // Null for no player; else the first member whose player it is.
    TTeamPlayer *FindPlayer(const TPlayer *player) const;
    // Null for no team; else the first member of that team.
    TTeamPlayer *FindTeam(const TPlayer *team) const;
    // How many members are players (TTeamPlayer::IsPlayer).
    int PlayerCount() const;
    // The player's name.
    void SortName();
    // Withdrawn last, PlayerOrder, Name, FirstName.
    void SortPlayerOrder();
    // Withdrawn last, Ranking1, PlayerOrder, Name, FirstName.
    void SortPlayerRankOrder();
    // Withdrawn last, the WTN singles points of a ranked player (999999
    // for an unranked one), PlayerOrder, Name, FirstName.
    void SortPlayerWTNOrder();
    // The player's Gender (skipped for an event of gender 6 or 7),
    // PlayerOrder, Name, FirstName.
    void SortGenderPlayerOrder(const TEvent *event);
    // Gender, then Ranking1.
    void SortGenderRankingOrder();
};

class TAvailabilityList : public TTypedList<TAvailability> {
public:
    TAvailability *GetAvailability(int index) const { return Get(index); }
    // The first record on the same day as the date; null when none.
    TAvailability *ItemByDate(TDateTime date) const;
    // Exchange sort by Date (with its time), earliest first.
    void Sort();
    // Sorts, then writes each run of consecutive days as the first day,
    // " - ", the last day and a carriage return (CR), in the short date.
    QString DaysAsString();
};
