#pragma once
// TEventScheduleBlock: a block of the day plan, and its collection TEventScheduleBlocks.

#include "model/record_base.h"

FX_SIMPLE_RECORD(TEventScheduleBlock, TEventScheduleBlocks, -1)
