#pragma once
// TDrawFormatItem: a row of a draw format, and its collection TDrawFormatItems.

#include "model/base/record_base.h"

FX_PLACEHOLDER_RECORD(TDrawFormatItem, TDrawFormatItems, -1)
