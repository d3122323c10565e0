#pragma once
// The badminton sample with matches on two days: the sample's first day
// (its order of play, the first slots played) and, instead of the
// sample's second day, a few of its unscheduled matches put on that day
// at 10:00 and 10:30, the first of them on a court and played by side 2. The tests of the match
// lists, the screenshot program and the benchmark read it.

class TTournament;

// Unscheduled matches moved onto the second day.
constexpr int MatchesSampleSecondDay = 6;

void BuildMatchesSample(TTournament &ATournament);
