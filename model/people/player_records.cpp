// The deletes of the small records that hang on a player (payments,
// warnings, violations, answers, messages, prize money, withdrawals,
// online entries, ranking, level and rating entries, availability, WTN
// and UTR). Each reports the deletion on the tournament and frees the
// record; none leaves a player's or match's list pointing at it.

#include "model/schedule/availability.h"
#include "model/people/club.h"
#include "model/draws/code_violation.h"
#include "model/competition/event.h"
#include "model/draws/match.h"
#include "model/draws/match_warning.h"
#include "model/competition/online_entry.h"
#include "model/people/payment.h"
#include "model/people/player.h"
#include "model/competition/player_entry_form_item.h"
#include "model/people/player_level_entry.h"
#include "model/people/player_prize_money.h"
#include "model/people/player_utr.h"
#include "model/people/player_wtn.h"
#include "model/people/ranking_entry.h"
#include "model/people/rating_entry.h"
#include "model/tournament/tournament.h"
#include "model/tournament/tournament_message.h"
#include "model/tournament/transaction.h"
#include "model/competition/withdrawal.h"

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

template <typename T>
void Report(const std::function<void(T *)> &onDelete, T *record)
{
    if (onDelete)
        onDelete(record);
}

void AddOnce(std::vector<int> &ids, int id)
{
    if (std::find(ids.begin(), ids.end(), id) == ids.end())
        ids.push_back(id);
}

}  // namespace

void TPayment::Delete()
{
    TTournament *t = CurrentTournament;
    if (!t)
        return;
    if (Player)
        Player->Payments.RemoveAll(this);
    if (Club)
        Club->Payments.RemoveAll(this);
    Report(t->OnDeletePayment, this);
    t->Transaction->PaymentListSave.RemoveAll(this);
    t->Payments->Remove(this);
}

void TCodeViolation::Delete()
{
    TTournament *t = CurrentTournament;
    if (!t)
        return;
    for (TMatch *m : *t->Matches)
        m->CodeViolations.RemoveAll(this);
    RemoveFromPlayers(t, this, &TPlayer::CodeViolations);
    Report(t->OnDeleteCodeViolation, this);
    t->CodeViolations->Remove(this);
}

void TPlayerEntryFormItem::Delete()
{
    TTournament *t = CurrentTournament;
    if (!t)
        return;
    if (Player)
        Player->PlayerEntryFormItems.RemoveAll(this);
    Report(t->OnDeletePlayerEntryFormItem, this);
    t->Transaction->PlayerEntryFormItemListSave.RemoveAll(this);
    t->PlayerEntryFormItems->Remove(this);
}

void TTournamentMessage::Delete()
{
    TTournament *t = CurrentTournament;
    if (!t)
        return;
    if (Player)
        Player->TournamentMessages.RemoveAll(this);
    Report(t->OnDeleteTournamentMessage, this);
    t->Transaction->TournamentMessageListSave.RemoveAll(this);
    t->TournamentMessages->Remove(this);
}

void TPlayerPrizeMoney::Delete()
{
    TTournament *t = CurrentTournament;
    if (!t)
        return;
    RemoveFromPlayers(t, this, &TPlayer::PlayerPrizeMoneys);
    RemoveFromEvents(t, this, &TEvent::PlayerPrizeMoneys);
    Report(t->OnDeletePlayerPrizeMoney, this);
    t->PlayerPrizeMoneys->Remove(this);
}

void TWithDrawal::Delete()
{
    TTournament *t = CurrentTournament;
    if (!t)
        return;
    RemoveFromPlayers(t, this, &TPlayer::Withdrawals);
    Report(t->OnDeleteWithdrawal, this);
    t->Withdrawals->Remove(this);
}

void TOnlineEntry::Delete()
{
    TTournament *t = CurrentTournament;
    if (!t)
        return;
    RemoveFromPlayers(t, this, &TPlayer::OnlineEntries);
    RemoveFromEvents(t, this, &TEvent::OnlineEntries);
    Report(t->OnDeleteOnlineEntry, this);
    t->OnlineEntries->Remove(this);
}

void TRankingEntry::Delete()
{
    TTournament *t = CurrentTournament;
    if (!t)
        return;
    RemoveFromPlayers(t, this, &TPlayer::RankingEntries);
    TDravoTransaction &batch = *t->Transaction;
    if (batch.InTransaction())
        AddOnce(batch.RankingEntryListDelete, ID);
    else
        Report(t->OnDeleteRankingEntry, this);
    batch.RankingEntryListSave.RemoveAll(this);
    t->RankingEntries->Remove(this);
}

void TPlayerLevelEntry::Delete()
{
    TTournament *t = CurrentTournament;
    if (!t)
        return;
    RemoveFromPlayers(t, this, &TPlayer::PlayerLevelEntries);
    Report(t->OnDeletePlayerLevelEntry, this);
    t->Transaction->PlayerLevelEntryListSave.RemoveAll(this);
    t->PlayerLevelEntries->Remove(this);
}

void TRatingEntry::Delete()
{
    TTournament *t = CurrentTournament;
    if (!t)
        return;
    RemoveFromPlayers(t, this, &TPlayer::RatingEntries);
    Report(t->OnDeleteRatingEntry, this);
    t->Transaction->RatingEntryListSave.RemoveAll(this);
    t->RatingEntries->Remove(this);
}

void TPlayerWTN::Delete()
{
    TTournament *t = CurrentTournament;
    if (!t)
        return;
    t->Transaction->PlayerWTNListSave.RemoveAll(this);
    Report(t->OnDeletePlayerWTN, this);
}

void TPlayerUTR::Delete()
{
    TTournament *t = CurrentTournament;
    if (!t)
        return;
    t->Transaction->PlayerUTRListSave.RemoveAll(this);
    Report(t->OnDeletePlayerUTR, this);
}
