#pragma once
// TStageEntry: an entry's place in a stage, and its collection TStageEntries.

#include "model/record_base.h"

FX_SIMPLE_RECORD(TStageEntry, TStageEntries, -1)
