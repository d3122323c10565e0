#pragma once
// TPlayerLevel: a playing level, and its collection TPlayerLevels.

#include "model/record_base.h"

FX_SIMPLE_RECORD(TPlayerLevel, TPlayerLevels, -1)
