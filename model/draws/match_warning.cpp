/*
 * Keeps warnings about a match's play time, each tied to one match and one player, and turns them
 * into short texts. The setters keep the warning's pointers and the lists held by match and player
 * in step, and the methods that look for related warnings search the player's list. Deleting
 * undoes these links before the record itself is removed. The list's finders first sort by time
 * stamp and then search backwards, so they return the newest fit and leave the list reordered.
 */
#include "model/draws/match_warning.h"

#include "model/base/date_texts.h"
#include "model/base/list_sort.h"
#include "model/base/utils.h"
#include "model/draws/draw.h"
#include "model/draws/match.h"
#include "model/people/player.h"
#include "model/tournament/record_protocol.h"
#include "model/tournament/tournament.h"
#include "model/tournament/transaction.h"

TMatchWarning::TMatchWarning() : GUID(NewGUIDString()) {}

// The warning leaves the old match's list before the pointer changes, since afterwards that list
// could no longer be reached. Null only detaches it.
void TMatchWarning::SetMatch(TMatch *value)
{
    if (FMatch)
        FMatch->MatchWarnings.Remove(this);
    FMatch = value;
    if (FMatch)
        FMatch->MatchWarnings.Add(this);
}

// IsLastWarning and LastConfirmation search the player's list, so a player set without this method
// would leave the warning out of their results.
void TMatchWarning::SetPlayer(TPlayer *value)
{
    if (FPlayer)
        FPlayer->MatchWarnings.Remove(this);
    FPlayer = value;
    if (FPlayer)
        FPlayer->MatchWarnings.Add(this);
}

// The highest ID among the player's warnings for the same match decides, not the time stamp. Equal
// IDs do not count as later, and a warning without a player is its own last.
bool TMatchWarning::IsLastWarning() const
{
    if (!FPlayer)
        return true;
    for (const TMatchWarning *w : FPlayer->MatchWarnings)
        if (w && w != this && w->FMatch == FMatch && w->ID > ID)
            return false;
    return true;
}

// Any status but mwsNew counts here, unlike in the list's method of the same name, which accepts
// mwsConfirmed only. The loop runs to the end, so list order decides, and the result can be this
// warning itself.
TMatchWarning *TMatchWarning::LastConfirmation() const
{
    if (!FMatch || !FPlayer)
        return nullptr;
    TMatchWarning *last = nullptr;
    for (TMatchWarning *w : FPlayer->MatchWarnings)
        if (w && w->FMatch == FMatch && w->Status != mwsNew)
            last = w;
    return last;
}

QString TMatchWarning::ShortDescription() const
{
    const TTournament *t = Tournament();
    const uint8_t dateStyle = t ? t->DateDisplayStyle : 0;
    const uint8_t timeStyle = t ? t->TimeDisplayStyle : 0;
    auto when = [&](TDateTime value) { return FormatDisplayDateTime(value, dateStyle, timeStyle); };

    QString text;
    if (FMatch) {
        const QString drawName = FMatch->Draw() ? FMatch->Draw()->DrawName() : QString();
        text = drawName + QLatin1Char(' ') + FMatch->RoundName + QStringLiteral(": ");
    }
    const TMatchWarning *confirmation = LastConfirmation();
    if (PlayTime != 0) {
        // A PlayTime of 0 means no time, so a move is reported only when both times are set.
        // Passing both texts in one arg call keeps a percent sign in the first from being taken as
        // a placeholder.
        if (confirmation && confirmation->PlayTime != 0)
            text += QStringLiteral("Match %1 moved to %2").arg(when(confirmation->PlayTime), when(PlayTime));
        else
            text += QStringLiteral("Match scheduled %1").arg(when(PlayTime));
    } else if (confirmation) {
        text += QStringLiteral("Match %1 cancelled").arg(when(confirmation->PlayTime));
    } else {
        text += QStringLiteral("Not scheduled");
    }
    return text;
}

void TMatchWarning::Save()
{
    SaveRecord(this, &TDravoTransaction::MatchWarningListSave, &TTournamentEvents::OnSaveMatchWarning);
}

void TMatchWarning::Delete()
{
    // Every occurrence goes, also one that was added past the setter.
    if (FMatch)
        FMatch->MatchWarnings.RemoveAll(this);
    // The pointer is cleared only after RemoveAll, which needs it to reach the match's list.
    SetMatch(nullptr);
    if (FPlayer)
        FPlayer->MatchWarnings.RemoveAll(this);
    SetPlayer(nullptr);
    TTournament *t = Tournament();
    // Without a tournament the links are already undone, but no record is deleted.
    if (!t)
        return;
    DeleteRecord(this, &TDravoTransaction::MatchWarningListDelete, &TDravoTransaction::MatchWarningListSave,
                 &TTournamentEvents::OnDeleteMatchWarning);
    ReleaseFromQueues(t->QueueRelease.ReleaseMatchWarning, this);
    // The tournament's list lets go last, after DeleteRecord and ReleaseFromQueues have been given
    // the object.
    t->MatchWarnings->Remove(this);
}

// ---------------------------------------------------------------------------
// TMatchWarningList

void TMatchWarningList::Sort()
{
    ListExchangeSort(*this, [](const TMatchWarning *w1, const TMatchWarning *w2) {
        return CompareDateTime(w1->TimeStamp, w2->TimeStamp);
    });
}

namespace {
// The warning's time, or the earlier of it and its last confirmation's
// time; the confirmation's time alone when the warning has none.
TDateTime EffectiveWarningTime(const TMatchWarning *w)
{
    TDateTime time = w->PlayTime;
    const TMatchWarning *confirmation = w->LastConfirmation();
    // A confirmation without a time must be left out, as its 0 would win the minimum. A match
    // moved from 10:00 to 14:00 on one day sorts at 10:00.
    if (confirmation && confirmation->PlayTime != 0)
        time = time == 0 ? confirmation->PlayTime : std::min(time, confirmation->PlayTime);
    return time;
}
} // namespace

void TMatchWarningList::SortWarningTime()
{
    ListExchangeSort(*this, [](const TMatchWarning *w1, const TMatchWarning *w2) {
        int r = CompareDateTime(EffectiveWarningTime(w1), EffectiveWarningTime(w2));
        // Equal times fall back to the match ID, which keeps the warnings of one match together.
        if (r == 0 && w1->Match() && w2->Match())
            r = w1->Match()->ID - w2->Match()->ID;
        return r;
    });
}

TMatchWarning *TMatchWarningList::LastConfirmation(const TMatch *match)
{
    // The sort comes before the null test, so the list is reordered even when no match is given.
    Sort();
    if (!match)
        return nullptr;
    for (int i = Count() - 1; i >= 0; --i) {
        TMatchWarning *w = Get(i);
        if (w && w->Match() == match && w->Status == mwsConfirmed)
            return w;
    }
    return nullptr;
}

TMatchWarning *TMatchWarningList::FindLastSent(const TMatch *match)
{
    Sort();
    if (!match)
        return nullptr;
    for (int i = Count() - 1; i >= 0; --i) {
        TMatchWarning *w = Get(i);
        if (w && w->Match() == match && IsSentWarningStatus(w->Status))
            return w;
    }
    return nullptr;
}

TMatchWarning *TMatchWarningList::FindMatchPlayTime(const TMatch *match)
{
    Sort();
    if (!match)
        return nullptr;
    for (int i = Count() - 1; i >= 0; --i) {
        TMatchWarning *w = Get(i);
        // The time must equal the match's present one, so warnings about an earlier schedule are
        // passed over.
        if (w && w->Match() == match && w->PlayTime == match->PlayTime())
            return w;
    }
    return nullptr;
}
