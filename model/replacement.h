#pragma once
// TReplacement: a replacement of a team player, and its collection TReplacements.

#include "model/record_base.h"

FX_SIMPLE_RECORD(TReplacement, TReplacements, -1)
