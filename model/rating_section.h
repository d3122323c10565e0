#pragma once
// TRatingSection: a band of an event's entries by rating, and its collection TRatingSections.

#include "model/record_base.h"

FX_SIMPLE_RECORD(TRatingSection, TRatingSections, -1)
