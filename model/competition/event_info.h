#pragma once
// TEventInfo: the overview figures of one event for the statistics report,
// and the report collection TEventInfoList. TEventWinner: a placed entry of
// an event's draw, and its collection TEventWinnerList. The tournament
// clears and refills both.

#include "model/base/record_base.h"

#include <QString>
#include <vector>

class TDraw;
class TEntry;
class TEvent;

class TEventInfo : public TRecord {
public:
    TEvent *Event = nullptr;
    QString EventName;
    int NumEntries = 0;
    int Entered = 0;
    int NotInDraw = 0;
    int NumMatches = 0;
    int NumPlayed = 0;
    int NumPlan = 0;
    int Walkovers = 0;
    int Sets = 0;
    int Games = 0;
    int Minutes = 0;
    double AvgMinutes = 0;
    int SubMatchType = 0;
    int NumSubMatches = 0;
    int NumSubPlayed = 0;
    // The event's matches per day, as the tournament fills it.
    std::vector<int> MatchesPerDay;
};

class TEventInfoList : public TRecordCollection<TEventInfo> {
public:
    using TRecordCollection<TEventInfo>::TRecordCollection;
};

class TEventWinner : public TRecord {
public:
    int Position = 0;
    TEntry *Entry = nullptr;
    TEvent *Event = nullptr;
    TDraw *Draw = nullptr;
};

class TEventWinnerList : public TRecordCollection<TEventWinner> {
public:
    using TRecordCollection<TEventWinner>::TRecordCollection;
};
