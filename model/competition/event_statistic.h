#pragma once
// TEventStatistic: match figures per round of an event's draws (match
// durations in minutes, or the shuttles used, as the tournament fills
// them); slot 1 is the final, 2 the semi-finals ... up to 10, and slot 0
// holds the totals (Totalize). TEventStatistics: the report collection.

#include "model/base/record_base.h"

#include <QString>

class TEventStatistic : public TRecord {
public:
    // The minimum of a slot without any figure yet.
    static constexpr int NoMinimum = 9999;
    static constexpr int NumSlots = 11;

    TEventStatistic();

    QString Caption;
    int TotalTime[NumSlots] = {};
    int Matches[NumSlots] = {};
    double Average[NumSlots] = {};
    int Maximum[NumSlots] = {};
    int Minimum[NumSlots];

    // Slot 0 from slots 1 to 10: the sums of Matches and TotalTime, their
    // average (0 without matches), the least positive Minimum and the
    // largest Maximum; slot 0's own Minimum and Maximum take part.
    void Totalize();
};

class TEventStatistics : public TRecordCollection<TEventStatistic> {
public:
    using TRecordCollection<TEventStatistic>::TRecordCollection;
};
