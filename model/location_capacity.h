#pragma once
// TLocationCapacity: the courts of a location in a time slot, and its collection TLocationCapacities.

#include "model/record_base.h"

FX_SIMPLE_RECORD(TLocationCapacity, TLocationCapacities, -1)
