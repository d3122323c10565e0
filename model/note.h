#pragma once
// TNote: a note, and its collection TNotes.

#include "model/record_base.h"

FX_SIMPLE_RECORD(TNote, TNotes, -1)
