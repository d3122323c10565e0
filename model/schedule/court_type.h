#pragma once
// TCourtType: a kind of court, and its collection TCourtTypes.

#include "model/base/record_base.h"

FX_PLACEHOLDER_RECORD(TCourtType, TCourtTypes, -1)
