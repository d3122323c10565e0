#pragma once
// TScoringFormat: a scoring format, and its collection TScoringFormats.

#include "model/record_base.h"

FX_SIMPLE_RECORD(TScoringFormat, TScoringFormats, -1)
