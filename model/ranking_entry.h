#pragma once
// TRankingEntry: a player's rank in a ranking list, and its collection TRankingEntries.

#include "model/record_base.h"

FX_SIMPLE_RECORD(TRankingEntry, TRankingEntries, -1)
