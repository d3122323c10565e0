#pragma once
// TEventStatistic: match times per round (index 1 the final ... 10), and
// the report collection TEventStatistics.

#include "model/base/record_base.h"

#include <QString>
#include <climits>

class TEventStatistic : public TRecord {
public:
    QString Caption;
    int TotalTime[11] = {};
    int Matches[11] = {};
    double Average[11] = {};
    int Maximum[11] = {};
    int Minimum[11] = {INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX,
                       INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX};
};

class TEventStatistics : public TRecordCollection<TEventStatistic> {
public:
    using TRecordCollection<TEventStatistic>::TRecordCollection;
};
