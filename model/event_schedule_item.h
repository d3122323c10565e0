#pragma once
// TEventScheduleItem: a start time of the day plan, and its collection TEventScheduleItems.

#include "model/record_base.h"

FX_SIMPLE_RECORD(TEventScheduleItem, TEventScheduleItems, -1)
