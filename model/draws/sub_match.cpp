#include "model/draws/sub_match.h"

#include "model/draws/code_violation.h"
#include "model/draws/match.h"
#include "model/people/official.h"
#include "model/people/player.h"
#include "model/schedule/court.h"
#include "model/schedule/order_of_play_item.h"
#include "model/tournament/record_protocol.h"
#include "model/tournament/tournament.h"
#include "model/tournament/transaction.h"
#include "model/vocabulary/code_texts.h"

void TSubMatch::ShowWomenFirst() {}

QString TSubMatch::MatchTypeName() const
{
    QString s = MatchTypeAbbreviation(MatchType);
    if (MatchTypeNo != 0)
        s += QString::number(MatchTypeNo);
    return s;
}

void TSubMatch::Clear()
{
    // The rubber's result fields come with the rubber record.
    StartTime = 0;
}

void TSubMatch::Save()
{
    SaveRecord(this, &TDravoTransaction::SubMatchListSave, &TTournamentEvents::OnSaveSubMatch);
}

void TSubMatch::Delete()
{
    TTournament *t = Tournament();
    if (Match)
        Match->SubMatches.RemoveAll(this);
    Match = nullptr;
    // Each by its own Delete, which also takes it off its match and player.
    while (TCodeViolation *v = CodeViolations.First()) {
        CodeViolations.RemoveAll(v);
        if (t)
            v->Delete();
    }
    if (!t)
        return;
    // No court, order-of-play cell or batch list may keep the rubber.
    for (TCourt *c : *t->Courts) {
        if (c->SubMatch == this)
            c->SubMatch = nullptr;
        c->SubMatches.RemoveAll(this);
    }
    for (TOrderOfPlayItem *item : *t->OrderOfPlayItems) {
        if (item->SubMatch == this) {
            item->SubMatch = nullptr;
            item->Save();
        }
    }
    // Nor the lists of the players, teams and officials who took part.
    for (const auto *players : {t->Players.get(), t->Teams.get()})
        for (TPlayer *p : *players)
            p->SubMatches.RemoveAll(this);
    for (TOfficial *o : *t->Officials)
        o->SubMatches.RemoveAll(this);
    DeleteRecord(this, &TDravoTransaction::SubMatchListSave, &TTournamentEvents::OnDeleteSubMatch);
    t->SubMatches->Remove(this);
}
