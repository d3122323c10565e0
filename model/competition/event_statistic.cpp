/*
 * Condenses the per-round match times into slot 0, with sums, an average that is 0 when no match
 * was counted, and extremes in which minimums of 0 or less are ignored.
 */
#include "model/competition/event_statistic.h"

#include <algorithm>

TEventStatistic::TEventStatistic()
{
    std::fill(std::begin(Minimum), std::end(Minimum), NoMinimum);
}

void TEventStatistic::Totalize()
{
    Matches[0] = 0;
    TotalTime[0] = 0;
    for (int i = 1; i < NumSlots; ++i) {
        Matches[0] += Matches[i];
        TotalTime[0] += TotalTime[i];
        Average[0] = Matches[0] != 0 ? static_cast<double>(TotalTime[0]) / Matches[0] : 0.0;
        if (Minimum[i] > 0 && Minimum[i] < Minimum[0])
            Minimum[0] = Minimum[i];
        if (Maximum[i] > Maximum[0])
            Maximum[0] = Maximum[i];
    }
}
