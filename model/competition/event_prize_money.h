#pragma once
// TEventPrizeMoney: the prize money of an event's final positions, and its collection TEventPrizeMoneys.

#include "model/base/record_base.h"

FX_PLACEHOLDER_RECORD(TEventPrizeMoney, TEventPrizeMoneys, -1)
