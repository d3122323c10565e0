#pragma once
// TOfficialfunction: a function of officials, and its collection TOfficialFunctions.

#include "model/record_base.h"

FX_SIMPLE_RECORD(TOfficialfunction, TOfficialFunctions, 0)
