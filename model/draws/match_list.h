#pragma once
// TMatchList: the model's ordered list of matches. It never owns them.
// Besides typed access it has finders by ID and by draw and planning, the
// sort orders selected by MatchSort (model/match_sort.cpp), a random order,
// a filter by planning half and source state, an HTML table and the
// recursive lock of the lists shared with the sender thread.

#include "model/base/lists.h"

#include <QStringList>

enum TMatchSort : unsigned char {
    msTime = 0,
    msTimeMatchOrder = 1,
    msMatchNrTime = 2,
    msEventDrawTime = 3,
    msDrawEventTime = 4,
    msCourt = 5,
    msLocation = 6,
    msTeam1 = 7,
    msTeam2 = 8,
    msEndtime = 9,
};

class TMatchList : public TTypedList<TMatch, true> {
public:
    TMatchList();
    TMatchList(const TMatchList &other);
    TMatchList &operator=(const TMatchList &other);
    ~TMatchList() override;

    bool SortAscending = true;
    TMatchSort MatchSort = msTime;

    TMatch *GetMatch(int index) const { return Get(index); }
    void SetMatch(int index, TMatch *match) { Put(index, match); }

    // Null for ID 0; else the first match in list order with that ID.
    TMatch *ItemByID(int id) const;
    // Null for planning 0; else the first match with that planning number
    // whose draw has the ID drawID.
    TMatch *ItemByDrawPlanning(int drawID, int planning) const;

    // The order named by MatchSort.
    void Sort();
    void SortTime();
    void SortTimeMatchOrder();
    void SortMatchNrTime();
    void SortEventDrawTime();
    void SortDrawEventTime();
    void SortCourt();
    void SortLocation();
    void SortLocationTime();
    void SortTeam1();
    void SortTeam2();
    void SortEndTime();
    void SortEventRound();
    void SortPlanning();
    void SortPlanningAsc();
    void SortPriority();
    void SortOrderOfPlay();
    void SortMatchOrder();
    void SortDateCourtTime();
    void SortRoundNr();
    void SortInitMatchNr();
    // Gives every match a RandomTag of 1..10000, then sorts by it.
    void SortRandom();

    // Single-key comparers: negative when m1 goes first.
    int CompareEvent(const TMatch *m1, const TMatch *m2) const;
    int CompareDrawStage(const TMatch *m1, const TMatch *m2) const;
    int CompareEventName(const TMatch *m1, const TMatch *m2) const;
    int CompareEventOrder(const TMatch *m1, const TMatch *m2) const;
    int CompareDraw(const TMatch *m1, const TMatch *m2) const;
    int CompareDrawName(const TMatch *m1, const TMatch *m2) const;
    int CompareTeam1(const TMatch *m1, const TMatch *m2) const;
    int CompareTeam2(const TMatch *m1, const TMatch *m2) const;
    int CompareCourt(const TMatch *m1, const TMatch *m2) const;
    int CompareLocation(const TMatch *m1, const TMatch *m2) const;
    int CompareTime(const TMatch *m1, const TMatch *m2) const;
    int ComparePriority(const TMatch *m1, const TMatch *m2) const;
    int CompareID(const TMatch *m1, const TMatch *m2) const;
    int CompareMatchNr(const TMatch *m1, const TMatch *m2) const;
    int CompareMatchOrder(const TMatch *m1, const TMatch *m2) const;
    int ComparePlanning(const TMatch *m1, const TMatch *m2) const;
    int CompareRoundNr(const TMatch *m1, const TMatch *m2) const;
    int CompareMatchDrawType(const TMatch *m1, const TMatch *m2) const;
    int CompareOrderOfPlay(const TMatch *m1, const TMatch *m2) const;

    // Removes matches in place: 0 keeps all, 1/2 by players of the previous
    // week, 3/4 by planning half, 5/6 by linked sources; any other value
    // removes all. Completed matches always go.
    void FilterMatches(int matchFilter);

    // Appends an HTML table of the listed matches, one line per string.
    void AsHTML(QStringList &html) const;

private:
    // A match with the keys that sorts read most, taken once per sort.
    struct TSortKey;
    template <typename Compare>
    void SortBy(Compare compare, unsigned extraKeys = 0);
    int CompareEndTime(const TMatch *m1, const TMatch *m2) const;
    int CompareSection(const TMatch *m1, const TMatch *m2) const;
};
