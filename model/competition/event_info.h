#pragma once
// TEventInfo: the figures of one event for the statistics report, and the
// report collection TEventInfoList.

#include "model/base/record_base.h"

#include <QString>
#include <vector>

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
    std::vector<int> MatchesPerDay;
};

class TEventInfoList : public TRecordCollection<TEventInfo> {
public:
    using TRecordCollection<TEventInfo>::TRecordCollection;
};
