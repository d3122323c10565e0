#pragma once
// TDistrict: a district that groups clubs, and its collection TDistricts.

#include "model/record_base.h"

FX_SIMPLE_RECORD(TDistrict, TDistricts, -1)
