#pragma once
// TMessageMatch: the link of a tournament message to a match, and its collection TMessageMatches.

#include "model/base/record_base.h"

FX_PLACEHOLDER_RECORD(TMessageMatch, TMessageMatches, -1)
