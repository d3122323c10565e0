#pragma once
// TEvent: a category of the tournament (singles, doubles, a weight class),
// and its collection TEvents.

#include "model/currency.h"
#include "model/lists.h"
#include "model/record_base.h"

#include <QString>

class TLeague;
class TLeagueScoringFormat;

class TEvent {
public:
    int ID = -1;
    QString Name;
    int SortOrder = 0;
    int EventType = 0;
    int Gender = 0;
    // The entry fee of the event.
    Currency Fee;
    TLeague *League = nullptr;
    TEntryList Entries;
    TDrawList Draws;
    TStageList Stages;

    TLeagueScoringFormat *LeagueScoringFormat() const { return FLeagueScoringFormat; }
    // Leaves the old format's event list and joins the new one's.
    void SetLeagueScoringFormat(TLeagueScoringFormat *value);

    // The league's name, a blank and the event's name when the league's
    // name differs (ignoring case); else the event's name.
    QString FullName() const;
    bool IsDoubles() const { return EventType == 2; }

private:
    TLeagueScoringFormat *FLeagueScoringFormat = nullptr;
};

class TEvents : public TRecordCollection<TEvent> {
public:
    using TRecordCollection<TEvent>::TRecordCollection;
};
