/*
 * Checks whether a match can go on a court, puts it there and frees courts again. The check only
 * reports and changes nothing; the caller decides and then calls the put, which itself first
 * releases the courts holding the match. The link kept up here is the court's current match, which
 * is separate from the court a match is scheduled on.
 */
#include "model/schedule/court_assignment.h"

#include "model/competition/entry.h"
#include "model/draws/match.h"
#include "model/people/player.h"
#include "model/schedule/court.h"
#include "model/tournament/tournament.h"

#include <algorithm>
#include <cmath>

TCourtAssignmentCheck CheckCourtAssignment(const TMatch &AMatch, const TCourt &ACourt, const TLocation *AShownLocation)
{
    TCourtAssignmentCheck check;
    // With no location shown nothing is refused; with one shown, a court that has no location is
    // refused too.
    check.OtherLocation = AShownLocation && ACourt.Location() != AShownLocation;
    for (const TEntry *entry : {AMatch.Entry1(), AMatch.Entry2()}) {
        if (!entry)
            continue;
        for (TPlayer *player : {entry->Player1(), entry->Player2()}) {
            if (!player)
                continue;
            if (TCourt *court = player->IsOnCourt())
                check.PlayersElsewhere.push_back({player, court});
        }
    }
    check.CourtBusy = ACourt.Match != nullptr;
    if (TCourt *scheduled = AMatch.Court(); scheduled && scheduled != &ACourt)
        check.ScheduledCourt = scheduled;
    return check;
}

std::vector<TCourt *> AssignMatchToCourt(TTournament &ATournament, TMatch &AMatch, TCourt &ACourt, TDateTime ANow)
{
    // Releasing comes first, or the court just given the match would lose it again. If ACourt
    // already held the match, it is in the returned list as well.
    std::vector<TCourt *> released = ReleaseCourtsOfMatch(ATournament, AMatch);
    ACourt.Match = &AMatch;
    ACourt.Save();
    AMatch.SetCourt(&ACourt);
    AMatch.StartTime = ANow;
    return released;
}

TCourtRelease ReleaseCourt(TCourt &ACourt, TDateTime ANow)
{
    TCourtRelease release;
    release.Match = ACourt.Match;
    ACourt.Match = nullptr;
    ACourt.Save();
    TMatch *match = release.Match;
    if (match && match->Duration() == 0 && match->StartTime != 0) {
        // A start at 10:00 freed at 11:25 gives 85.
        match->SetDuration(int(std::min<long long>(MinutesSinceStart(match->StartTime, ANow), 999)));
        match->Save();
        release.DurationSet = true;
    }
    return release;
}

std::vector<TCourt *> ReleaseCourtsOfMatch(TTournament &ATournament, const TMatch &AMatch)
{
    std::vector<TCourt *> released;
    // Goes through all courts without stopping at the first hit, as several may hold the same
    // match.
    for (TCourt *court : *ATournament.Courts) {
        if (court->Match == &AMatch) {
            court->Match = nullptr;
            court->Save();
            released.push_back(court);
        }
    }
    return released;
}

long long MinutesSinceStart(TDateTime AStart, TDateTime ANow)
{
    // Date values count in days, so a difference of 0.0625 becomes 90 minutes.
    const long long minutes = std::llround((ANow - AStart) * MinsPerDay);
    return minutes < 0 ? 0 : minutes;
}
