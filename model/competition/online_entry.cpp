/*
 * Keeps an online entry and the OnlineEntries lists of its event and player pointing at each
 * other, and looks up a player's or other list's entry by event.
 */
#include "model/competition/online_entry.h"

#include "model/competition/event.h"
#include "model/people/player.h"
#include "model/tournament/record_protocol.h"
#include "model/tournament/tournament.h"

void TOnlineEntry::SetEvent(TEvent *value)
{
    if (FEvent)
        FEvent->OnlineEntries.Remove(this);
    FEvent = value;
    if (FEvent)
        FEvent->OnlineEntries.Add(this);
}

void TOnlineEntry::SetPlayer(TPlayer *value)
{
    if (FPlayer)
        FPlayer->OnlineEntries.Remove(this);
    FPlayer = value;
    if (FPlayer)
        FPlayer->OnlineEntries.Add(this);
}

void TOnlineEntry::Save()
{
    SaveRecord(this, &TTournamentEvents::OnSaveOnlineEntry);
}

TOnlineEntry *TOnlineEntryList::FindEvent(const TEvent *event) const
{
    if (!event)
        return nullptr;
    // Events are compared by pointer, and the first hit is returned if the list holds several.
    for (TOnlineEntry *e : *this)
        if (e && e->Event() == event)
            return e;
    return nullptr;
}
