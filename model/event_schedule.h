#pragma once
// TEventSchedule: the day plan of events, and its collection TEventSchedules.

#include "model/record_base.h"

FX_SIMPLE_RECORD(TEventSchedule, TEventSchedules, -1)
