#pragma once
// The entry age group (TTournament::CalcEntryAgeGroup) in two steps, for
// callers that band many players at once: the reference date is read once
// (without tournament days it is today's date, which is not free to read)
// and each player is banded against it.

#include "common/datetime.h"

class TTournament;

// The date ages are counted at: the last tournament day's date, or today
// when the tournament has no days.
TDateTime EntryAgeGroupReference(const TTournament &tournament);
// The entry age group of a player born on dob, counted at reference.
int EntryAgeGroupAt(const TTournament &tournament, TDateTime dob, int gender, TDateTime reference);
