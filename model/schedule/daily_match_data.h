#pragma once
// TDailyMatchData: the match figures of one court on one day, and the
// report collection TDailyMatchDatas.

#include "common/datetime.h"
#include "model/base/record_base.h"

class TTournamentDay;
class TCourt;

class TDailyMatchData : public TRecord {
public:
    TTournamentDay *TournamentDay = nullptr;
    TCourt *Court = nullptr;
    TDateTime StartTime = 0;
    TDateTime EndTime = 0;
    int EmptyTime = 0;
    int Duration = 0;
    int Delay = 0;
    int NumMatches = 0;
    int NumDelay = 0;
    int NumEmpty = 0;

    // Minutes per match, per delay and per empty stretch, each rounded to
    // the nearest whole number (a half to the even one); 0 without any.
    int AvgDuration() const;
    int AvgDelay() const;
    int AvgEmpty() const;
};

class TDailyMatchDatas : public TRecordCollection<TDailyMatchData> {
public:
    using TRecordCollection<TDailyMatchData>::TRecordCollection;
    // The record of that day and court, added when there is none yet; null
    // when either is null.
    TDailyMatchData *Find(TTournamentDay *tournamentDay, TCourt *court);
};
