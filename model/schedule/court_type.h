#pragma once
// TCourtType: a kind of court, and its collection TCourtTypes.

#include "model/record_base.h"

FX_SIMPLE_RECORD(TCourtType, TCourtTypes, -1)
