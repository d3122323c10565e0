/*
 * Builds the report cell texts of a withdrawal, keeps it in step with its player's list and finds
 * one by player and event. The texts are made on demand from the record's fields, its player and
 * the tournament's date style, so nothing is cached.
 */
#include "model/competition/withdrawal.h"

#include "model/base/date_texts.h"
#include "model/people/player.h"
#include "model/tournament/record_protocol.h"
#include "model/tournament/tournament.h"
#include "model/vocabulary/code_texts.h"

#include <QCoreApplication>

TWithDrawal::TWithDrawal() : Date(Now()) {}

void TWithDrawal::SetPlayer(TPlayer *value)
{
    // The old list is left before FPlayer changes, so that the withdrawal does not stand in two
    // players' lists. Null only detaches it.
    if (FPlayer)
        FPlayer->Withdrawals.Remove(this);
    FPlayer = value;
    if (FPlayer)
        FPlayer->Withdrawals.Add(this);
}

QString TWithDrawal::GetStringValue(int value) const
{
    switch (value) {
    case 2:
        return FPlayer ? FPlayer->LFName() : QString();
    case 3:
        return FPlayer ? FPlayer->MemberID : QString();
    case 4: {
        // Without a tournament the date takes display style 0.
        const TTournament *t = Tournament();
        return FormatDisplayDate(Date, t ? t->DateDisplayStyle : 0);
    }
    case 5:
        return Round;
    case 6:
        return Reason;
    case 7:
        return NextTournamentKey;
    case 8:
        return WithdrawalTypeName(WithdrawalType);
    case 9:
        return WithdrawalTypeAbbreviation(WithdrawalType);
    case 10:
        return MedicalCertificate ? QCoreApplication::translate("Withdrawal", "Yes")
                                  : QCoreApplication::translate("Withdrawal", "No");
    default:
        return {};
    }
}

void TWithDrawal::Save()
{
    SaveRecord(this, &TTournamentEvents::OnSaveWithdrawal);
}

TWithDrawal *TWithdrawals::ItemByPlayerEvent(const TPlayer *player, const TEvent *event) const
{
    // Without this guard a null event would match withdrawals that have no event.
    if (!player || !event)
        return nullptr;
    return FindIf([&](const TWithDrawal *w) { return w->Player() == player && w->Event == event; });
}
