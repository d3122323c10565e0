#pragma once
// TEventPart: a part of an event in the day plan, and its collection TEventParts.

#include "model/record_base.h"

FX_SIMPLE_RECORD(TEventPart, TEventParts, -1)
