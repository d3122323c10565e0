#pragma once
// Putting a match on a court and freeing a court. The rules are here; the
// window asks the questions a check returns (in their order, each Yes
// going on to the next), shows the refusal, logs, and then calls the put.
// Every court and match changed is saved through its own Save, so the
// save hooks queue it for the host. The time is an argument.

#include "common/datetime.h"

#include <vector>

class TCourt;
class TLocation;
class TMatch;
class TPlayer;
class TTournament;

// A player of the match who is playing on another court now.
struct TPlayerElsewhere {
    TPlayer *Player = nullptr;
    TCourt *Court = nullptr;
};

// What stands between a match and a court, in the order the window deals
// with it: a court of another location is refused before anything is
// asked; then the players elsewhere, the busy court and the other court
// the match is scheduled on are each one question.
struct TCourtAssignmentCheck {
    // The court lies outside the location shown: refused.
    bool OtherLocation = false;
    // Side 1's players, then side 2's, each one on a court now.
    std::vector<TPlayerElsewhere> PlayersElsewhere;
    // The court holds a match already (this one included).
    bool CourtBusy = false;
    // The court the match is scheduled on when it is another one.
    TCourt *ScheduledCourt = nullptr;

    bool Refused() const { return OtherLocation; }
};

// The questions and the refusal for putting AMatch on ACourt while the
// court overview shows AShownLocation (none: every location).
TCourtAssignmentCheck CheckCourtAssignment(const TMatch &AMatch, const TCourt &ACourt, const TLocation *AShownLocation);

// Puts the match on the court (after the window's questions): every court
// that held the match lets go of it and is saved, then the court takes the
// match and is saved; the match is scheduled on the court and starts now
// (the match itself is not saved). Returns the courts that let go of it.
std::vector<TCourt *> AssignMatchToCourt(TTournament &ATournament, TMatch &AMatch, TCourt &ACourt, TDateTime ANow);

// What freeing a court did.
struct TCourtRelease {
    // The match that was on the court, or none.
    TMatch *Match = nullptr;
    // The match had started and had no duration: it got the minutes since
    // its start and was saved.
    bool DurationSet = false;
};

// Frees the court: it lets go of its match and is saved; a match that was
// started and has no duration gets the minutes since its start (at most
// 999) and is saved.
TCourtRelease ReleaseCourt(TCourt &ACourt, TDateTime ANow);

// Every court holding the match lets go of it and is saved; returns them.
std::vector<TCourt *> ReleaseCourtsOfMatch(TTournament &ATournament, const TMatch &AMatch);

// Whole minutes from the start to now, rounded; never below 0 (a start
// time ahead of this station's clock is no negative duration).
long long MinutesSinceStart(TDateTime AStart, TDateTime ANow);
