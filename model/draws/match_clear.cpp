/*
 * Wraps TMatch::Clear in the steps that depend on it, in a fixed order: the cache text is taken
 * before the match is emptied, while the event status and the entries' conflicts are worked out
 * afterwards, from the cleared state.
 */
#include "model/draws/match_clear.h"

#include "model/competition/entry.h"
#include "model/competition/event.h"
#include "model/draws/draw.h"
#include "model/draws/match.h"
#include "model/tournament/tournament.h"
#include "model/vocabulary/sports.h"

bool ClearDrawMatch(TMatch &AMatch)
{
    if (!AMatch.Source1)
        return false;
    AMatch.CacheUpdate();
    AMatch.Clear();
    TDraw *draw = AMatch.Draw();
    if (TEvent *event = draw ? draw->Event : nullptr)
        event->UpdateStatus();
    // A judo result leaves no conflict to tell of.
    const TTournament *tournament = AMatch.Tournament();
    if (tournament && tournament->Sport != SportJudo && AMatch.Planning != 0)
        for (const TMatch *source : {AMatch.Source1, AMatch.Source2})
            if (source && source->Entry())
                source->Entry()->CheckConflicts(true);
    return true;
}
