#pragma once
// TOnlineEntry: an entry made online, and its collection TOnlineEntries.

#include "model/record_base.h"

FX_SIMPLE_RECORD(TOnlineEntry, TOnlineEntries, -1)
