#pragma once
// TOnlineEntry: an entry a player made online, naming the partner; and its
// collection TOnlineEntries. An online entry stands in its player's and its
// event's OnlineEntries lists exactly when it names them (kept by the
// setters).

#include "model/base/record_base.h"

#include <QString>

class TEvent;
class TPlayer;

class TOnlineEntry : public TRecord {
public:
    int ID = -1;
    QString PartnerMemberID;
    // The partner's name as entered.
    QString Partner;

    TEvent *Event() const { return FEvent; }
    void SetEvent(TEvent *value);
    TPlayer *Player() const { return FPlayer; }
    void SetPlayer(TPlayer *value);

    // Fires OnSaveOnlineEntry.
    void Save();
    // Drops the player and the event, fires OnDeleteOnlineEntry and frees
    // the record: the pointer is invalid afterwards.
    void Delete();

private:
    TEvent *FEvent = nullptr;
    TPlayer *FPlayer = nullptr;
};

class TOnlineEntries : public TRecordCollection<TOnlineEntry> {
public:
    using TRecordCollection<TOnlineEntry>::TRecordCollection;
};
