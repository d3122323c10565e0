#pragma once
// TTournamentSchedule: a schedule record of a match, and its collection TTourmamentSchedules.

#include "model/record_base.h"

FX_SIMPLE_RECORD(TTournamentSchedule, TTourmamentSchedules, -1)
