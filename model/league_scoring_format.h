#pragma once
// TLeagueScoringFormat: a scoring format of a league, and its collection TLeagueScoringFormats.

#include "model/record_base.h"

FX_SIMPLE_RECORD(TLeagueScoringFormat, TLeagueScoringFormats, -1)
