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
};

class TDailyMatchDatas : public TRecordCollection<TDailyMatchData> {
public:
    using TRecordCollection<TDailyMatchData>::TRecordCollection;

    // The item of the day and court, added when missing; null without day
    // or court.
    TDailyMatchData *Find(TTournamentDay *tournamentDay, TCourt *court)
    {
        if (!tournamentDay || !court)
            return nullptr;
        for (TDailyMatchData *d : *this)
            if (d->TournamentDay == tournamentDay && d->Court == court)
                return d;
        TDailyMatchData *d = Add();
        d->TournamentDay = tournamentDay;
        d->Court = court;
        return d;
    }
};
