/*
 * Turns the totals kept per tournament day and court into averages, and finds the record for such
 * a pair, adding it on first use.
 */
#include "model/schedule/daily_match_data.h"

#include "common/currency.h"

namespace {
int Average(int total, int count)
{
    // A count of zero gives 0 and avoids a division by zero.
    if (count == 0)
        return 0;
    return static_cast<int>(DivRoundHalfEven(total, count));
}
} // namespace

int TDailyMatchData::AvgDuration() const
{
    return Average(Duration, NumMatches);
}

int TDailyMatchData::AvgDelay() const
{
    return Average(Delay, NumDelay);
}

int TDailyMatchData::AvgEmpty() const
{
    return Average(EmptyTime, NumEmpty);
}

TDailyMatchData *TDailyMatchDatas::Find(TTournamentDay *tournamentDay, TCourt *court)
{
    if (!tournamentDay || !court)
        return nullptr;
    if (TDailyMatchData *d =
            FindIf([&](const TDailyMatchData *d) { return d->TournamentDay == tournamentDay && d->Court == court; }))
        return d;
    // Looking up a new pair therefore grows the collection; null comes back only when the day or
    // the court is null.
    TDailyMatchData *d = Add();
    d->TournamentDay = tournamentDay;
    d->Court = court;
    return d;
}
