// A player's scheduling conflicts and first matches: which of the matches
// still to play are booked against each other, and per entry the next match
// the player has to be told of.

#include "model/people/player.h"

#include "model/base/date_texts.h"
#include "model/base/message_service.h"
#include "model/competition/entry.h"
#include "model/competition/event.h"
#include "model/competition/first_match.h"
#include "model/draws/draw.h"
#include "model/draws/draw_stats.h"
#include "model/draws/match.h"
#include "model/draws/match_list.h"
#include "model/tournament/tournament.h"

namespace {

// A match without a draw gives an empty name, so the conflict line then shows nothing at that
// place between its brackets.
QString DrawNameOf(const TMatch *match)
{
    return match->Draw() ? match->Draw()->DrawName() : QString();
}

// The warned flags of the match's Status (bits 4 to 7, players 1 to 4)
// that stand for this player in this entry.
int WarnedBits(const TMatch *match, const TEntry *entry, const TPlayer *player)
{
    // Both sides are looked at separately, since the entry may stand on either one. Its second
    // player on the side of Source2, for example, gives 0x80, and the same player on the side of
    // Source1 gives 0x20.
    int bits = 0;
    if (match->Source1 && match->Source1->Entry() == entry) {
        if (entry->Player1() == player)
            bits |= 0x10;
        if (entry->Player2() == player)
            bits |= 0x20;
    }
    if (match->Source2 && match->Source2->Entry() == entry) {
        if (entry->Player1() == player)
            bits |= 0x40;
        if (entry->Player2() == player)
            bits |= 0x80;
    }
    return bits;
}

} // namespace

// Rebuilds Conflicts from nothing on each call, so a player whose clashes are resolved ends with
// an empty text. The return value tells whether a clash was found, whatever showMsg says.
bool TPlayer::CheckConflicts(bool showMsg)
{
    Conflicts.clear();
    TMatchList matches;
    MatchesToPlay(matches, false, false);
    // The line names only the play time of the first match of a pair, so the order made here
    // decides which of the two times is shown.
    matches.Sort();
    const TTournament *t = Tournament();
    const uint8_t dateStyle = t ? t->DateDisplayStyle : 0;
    const uint8_t timeStyle = t ? t->TimeDisplayStyle : 0;
    bool found = false;
    for (int i = 0; i < matches.Count(); ++i) {
        // Starting at i + 1 takes each pair once and never a match with itself. Three matches that
        // all clash with each other give three lines.
        for (int j = i + 1; j < matches.Count(); ++j) {
            const TMatch *a = matches[i];
            const TMatch *b = matches[j];
            if (!a->Conflicts(b))
                continue;
            found = true;
            if (!Conflicts.isEmpty())
                Conflicts += QStringLiteral("\r\n");
            Conflicts += QStringLiteral("%1 has a conflicting match on %2 [%3 and %4]")
                             .arg(FLName(), FormatDisplayDateTime(a->PlayTime(), dateStyle, timeStyle), DrawNameOf(a),
                                  DrawNameOf(b));
        }
    }
    if (found && showMsg)
        ShowModelMessage(Conflicts);
    return found;
}

// Adds one record per entry to FirstMatches and leaves the records already there. An entry that
// has matches but is no longer active gets none.
void TPlayer::MakeFirstMatches(bool setWarnedStatus)
{
    for (TEntry *entry : Entries) {
        if (!entry || (entry->Matches.Count() != 0 && !entry->Active()))
            continue;
        TFirstMatch *fm = FirstMatches.Add();
        fm->Player = this;
        fm->Entry = entry;
        if (entry->Matches.Count() == 0) {
            const TEvent *event = entry->Event();
            // An entry without an event is treated as esNoRoster and so ends as fmNotInDraw.
            // fmNoDrawMade needs an event without draws or without players in them, and an entry
            // that is not on the exclude list.
            const TEventStatus status = event ? event->Status() : esNoRoster;
            const bool noDraw = status == esNoDraws || status == esNoPlayersInDraw;
            fm->Status = !noDraw || entry->IsOnExcludeList() ? fmNotInDraw : fmNoDrawMade;
            continue;
        }
        // Has to run before ScheduledMatches is read, because the count, the sort and First()
        // below all work on the list it prepares.
        entry->GetScheduledMatches_FirstMatch();
        if (entry->ScheduledMatches.Count() == 0) {
            fm->Status = fmNotScheduled;
            continue;
        }
        entry->ScheduledMatches.Sort();
        TMatch *match = entry->ScheduledMatches.First();
        fm->Match = match;
        fm->Status = fmScheduled;
        if (!setWarnedStatus)
            continue;
        // The new bits are added to the old ones, so the flags of the other players survive: 0x10
        // with 0x20 becomes 0x30. The match is saved only if a bit was really new.
        const int status = match->Status | WarnedBits(match, entry, this);
        if (status != match->Status) {
            match->Status = status;
            match->Save();
        }
        // Called even when the bits were already set and the match was not saved.
        match->SetPlayerWarned(this, true);
    }
}
