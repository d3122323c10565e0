#pragma once
// TLeagueScoringFormatItem: a row of a league scoring format, and its collection TLeagueScoringFormatItems.

#include "model/record_base.h"

FX_SIMPLE_RECORD(TLeagueScoringFormatItem, TLeagueScoringFormatItems, -1)
