#pragma once
// TMatchOfficial: an official assigned to a match, and its collection TMatchOfficials.

#include "model/record_base.h"

FX_SIMPLE_RECORD(TMatchOfficial, TMatchOfficials, 0)
