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

    // Index 0 from rounds 1 to 10: the sums, their average, the smallest
    // positive minimum and the largest maximum.
    void Totalize()
    {
        TotalTime[0] = 0;
        Matches[0] = 0;
        Maximum[0] = 0;
        Minimum[0] = INT_MAX;
        for (int r = 1; r <= 10; ++r) {
            TotalTime[0] += TotalTime[r];
            Matches[0] += Matches[r];
            if (Maximum[r] > Maximum[0])
                Maximum[0] = Maximum[r];
            if (Minimum[r] > 0 && Minimum[r] < Minimum[0])
                Minimum[0] = Minimum[r];
        }
        Average[0] = Matches[0] > 0 ? static_cast<double>(TotalTime[0]) / Matches[0] : 0;
    }
};

class TEventStatistics : public TRecordCollection<TEventStatistic> {
public:
    using TRecordCollection<TEventStatistic>::TRecordCollection;
};
