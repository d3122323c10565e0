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
class TPlayerLevelEntry;
class TPlayerPrizeMoney;
class TPlayerUTR;
class TPlayerWTN;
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

FX_TYPED_LIST(TCourtList, TCourt, GetCourt, true)
FX_TYPED_LIST(TStatList, TStat, GetStat, false)
FX_TYPED_LIST(TRuleList, TRule, GetRule, false)
FX_TYPED_LIST(TReportColumnList, TReportColumn, GetReportColumn, false)
FX_TYPED_LIST(TEventList, TEvent, GetEvent, false)
FX_TYPED_LIST(TLinkList, TLink, GetLink, false)
FX_TYPED_LIST(TTournamentMessageList, TTournamentMessage, GetTournamentMessage, false)
FX_TYPED_LIST(TMessageMatchList, TMessageMatch, GetMessageMatch, false)
FX_TYPED_LIST(TClubList, TClub, GetClub, false)
FX_TYPED_LIST(TTournamentScheduleList, TTournamentSchedule, GetTournamentSchedule, false)
FX_TYPED_LIST(TMatchOfficialList, TMatchOfficial, GetMatchOfficial, false)
FX_TYPED_LIST(TOnlineEntryList, TOnlineEntry, GetOnlineEntry, false)
FX_TYPED_LIST(TPlayerPrizeMoneyList, TPlayerPrizeMoney, GetPrizeMoney, false)
FX_TYPED_LIST(TEventPrizeMoneyList, TEventPrizeMoney, GetPrizeMoney, false)
FX_TYPED_LIST(TEventPartList, TEventPart, GetEventPart, false)
FX_TYPED_LIST(TWithdrawalList, TWithDrawal, GetWithdrawal, false)

FX_TYPED_LIST(TEventSubMatchList, TEventSubMatch, GetEventSubMatch, false)
FX_TYPED_LIST(TPlayerLevelEntryList, TPlayerLevelEntry, GetPlayerLevelEntry, false)
FX_TYPED_LIST(TRatingEntryList, TRatingEntry, GetRatingEntry, false)
FX_TYPED_LIST(TRankingEntryList, TRankingEntry, GetRankingEntry, false)
FX_TYPED_LIST(TPlayerWTNList, TPlayerWTN, GetPlayerWTN, false)
FX_TYPED_LIST(TPlayerUTRList, TPlayerUTR, GetPlayerUTR, false)
FX_TYPED_LIST(TRatingSectionList, TRatingSection, GetRatingSection, false)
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

class TPlayerList : public TTypedList<TPlayer, true> {
public:
    bool SortAscending = true;
    TPlayer *GetPlayer(int index) const { return Get(index); }
    // By singles (1) or doubles (2) rating of type 1, then name, then ID;
    // a rating of 0 counts as 999999 unless the tournament rates low to high.
    void SortRating1();
    void SortRating2();
    // By the players' ranking in the event, then name, then ID.
    void SortEventRanking(TEvent *event);

private:
    void SortRating(int matchType);
};

class TEntryList : public TTypedList<TEntry> {
public:
    TEntry *GetEntry(int index) const { return Get(index); }
    // The first entry of the event; null for no event or none.
    TEntry *FindEvent(const TEvent *event) const;
    // The first entry with these two players in either order; null when
    // none or when both are null.
    TEntry *FindPlayer(const TPlayer *player1, const TPlayer *player2) const;
    // By the position of each entry's event in the tournament's events.
    void SortEventOrder();
    // By each entry's final position in the stage (Position1, Position2).
    void SortDrawFinalPosition(TStage *stage);
};

class TDrawList : public TTypedList<TDraw> {
public:
    TDraw *GetDraw(int index) const { return Get(index); }
    // By event ID, stage display order, draw position, then name.
    void SortFinalPositions();
};

class TSubMatchList : public TTypedList<TSubMatch, true> {
public:
    TSubMatch *GetSubMatch(int index) const { return Get(index); }
    // Null for match type 0 or when none.
    TSubMatch *ItemByMatchType(int matchType, int matchTypeNo) const;
    void SortPlayOrder();
    void SortMatchTypeOrder();
};

class TPaymentList : public TTypedList<TPayment, true> {
public:
    TPayment *GetPayment(int index) const { return Get(index); }
    Currency Total() const;
};

class TMatchWarningList : public TTypedList<TMatchWarning, true> {
public:
    TMatchWarning *GetMatchWarning(int index) const { return Get(index); }
    // By time stamp, oldest first.
    void Sort();
    // Sorts the list and answers the newest warning of the match with
    // status 100; null for no match or none.
    TMatchWarning *LastConfirmation(const TMatch *match);
};

class TCodeViolationList : public TTypedList<TCodeViolation> {
public:
    TCodeViolation *GetCodeViolation(int index) const { return Get(index); }
    Currency TotalFines() const;
};

class TPlayerEntryFormItemList : public TTypedList<TPlayerEntryFormItem> {
public:
    TPlayerEntryFormItem *GetPlayerEntryFormItem(int index) const { return Get(index); }
    Currency TotalFee() const;
};

class TOrderOfPlayItemList : public TTypedList<TOrderOfPlayItem> {
public:
    TOrderOfPlayItem *GetOrderOfPlayItem(int index) const { return Get(index); }
    // The first item whose day has the date of the argument; null when none.
    TOrderOfPlayItem *ItemByDate(TDateTime date) const;
    // The item whose day has the latest date (the first such); null when empty.
    TOrderOfPlayItem *LastScheduledItem() const;
};

class TTeamPlayerList : public TTypedList<TTeamPlayer> {
public:
    TTeamPlayer *GetTeamPlayer(int index) const { return Get(index); }
    TTeamPlayer *FindPlayer(const TPlayer *player) const;
};

class TAvailabilityList : public TTypedList<TAvailability> {
public:
    TAvailability *GetAvailability(int index) const { return Get(index); }
    // The first record on the same day as the date; null when none.
    TAvailability *ItemByDate(TDateTime date) const;
};
