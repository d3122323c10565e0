#pragma once
// TOfficial: an official (umpire, referee), and its collection TOfficials.

#include "model/record_base.h"

FX_SIMPLE_RECORD(TOfficial, TOfficials, 0)
