// The deletes of the small records that hang on a player (withdrawals,
// online entries). Each reports the deletion on the tournament and frees
// the record; none leaves a player's or match's list pointing at it. The
// ranking, level and rating records are in model/people/rankings.cpp.

#include "model/competition/event.h"
#include "model/competition/online_entry.h"
#include "model/competition/player_entry_form_item.h"
#include "model/competition/withdrawal.h"
#include "model/draws/code_violation.h"
#include "model/draws/match.h"
#include "model/people/club.h"
#include "model/people/player.h"
#include "model/people/player_prize_money.h"
#include "model/schedule/availability.h"
#include "model/tournament/record_protocol.h"
#include "model/tournament/tournament.h"
#include "model/tournament/tournament_message.h"
#include "model/tournament/transaction.h"

#include <algorithm>

namespace {

// Takes the record off that list of every person and team.
template <typename T, typename List>
void RemoveFromPlayers(TTournament *t, T *record, List TPlayer::*list)
{
    for (TPlayer *p : *t->Players)
        (p->*list).RemoveAll(record);
    for (TPlayer *p : *t->Teams)
        (p->*list).RemoveAll(record);
}

// Takes the record off that list of every event.
template <typename T, typename List>
void RemoveFromEvents(TTournament *t, T *record, List TEvent::*list)
{
    for (TEvent *e : *t->Events)
        (e->*list).RemoveAll(record);
}
} // namespace

void TWithDrawal::Delete()
{
    Event = nullptr;
    SetPlayer(nullptr);
    TTournament *t = Tournament();
    if (!t)
        return;
    // Also off a list it was put in by hand, past its setter.
    RemoveFromPlayers(t, this, &TPlayer::Withdrawals);
    DeleteRecord(this, &TTournamentEvents::OnDeleteWithdrawal);
    t->Withdrawals->Remove(this);
}

void TOnlineEntry::Delete()
{
    SetPlayer(nullptr);
    SetEvent(nullptr);
    TTournament *t = Tournament();
    if (!t)
        return;
    // Also off lists it was put in by hand, past its setters.
    RemoveFromPlayers(t, this, &TPlayer::OnlineEntries);
    RemoveFromEvents(t, this, &TEvent::OnlineEntries);
    DeleteRecord(this, &TTournamentEvents::OnDeleteOnlineEntry);
    t->OnlineEntries->Remove(this);
}
