#pragma once
// TEventSubMatch: a rubber of an event's team matches, and its collection TEventSubMatches.

#include "model/base/record_base.h"

FX_PLACEHOLDER_RECORD(TEventSubMatch, TEventSubMatches, -1)
