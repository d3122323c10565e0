#pragma once
// TPlayerPrizeMoney: the prize money of a player, and its collection TPlayerPrizeMoneys.

#include "model/record_base.h"

FX_SIMPLE_RECORD(TPlayerPrizeMoney, TPlayerPrizeMoneys, -1)
