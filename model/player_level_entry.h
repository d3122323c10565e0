#pragma once
// TPlayerLevelEntry: a player's level by kind, and its collection TPlayerLevelEntries.

#include "model/record_base.h"

FX_SIMPLE_RECORD(TPlayerLevelEntry, TPlayerLevelEntries, -1)
