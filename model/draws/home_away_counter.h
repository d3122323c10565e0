#pragma once
// Home and away counters of a club: per tournament day, and per playing
// time of that day. TClub::CountHomeAway adds the club's team matches to
// them; Init starts them at zero.

#include "common/datetime.h"
#include "model/base/collections.h"

#include <QList>

class TTournament;
class TTournamentDay;

class TTimeHomeAwayCounter {
public:
    TDateTime Time = 0;
    int Home = 0;
    int Away = 0;
};

class TDayHomeAwayCounter {
public:
    TOwnedCollection<TTimeHomeAwayCounter> TimeHomeAwayCounters;
    TTournamentDay *TournamentDay = nullptr;
    int Home = 0;
    int Away = 0;
};

class TDayHomeAwayCounters : public TOwnedCollection<TDayHomeAwayCounter> {
public:
    // Empties the list, then one counter per tournament day in collection
    // order, each with one time counter per time of timeList (in its
    // order) that falls on that day's date; all counts 0.
    void Init(const TTournament *tournament, const QList<TDateTime> &timeList);
};
