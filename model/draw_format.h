#pragma once
// TDrawFormat: a draw format, and its collection TDrawFormats.

#include "model/record_base.h"

FX_SIMPLE_RECORD(TDrawFormat, TDrawFormats, -1)
