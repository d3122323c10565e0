#pragma once
// TRatingEntry: a player's rating by kind, and its collection TRatingEntries.

#include "model/record_base.h"

FX_SIMPLE_RECORD(TRatingEntry, TRatingEntries, -1)
