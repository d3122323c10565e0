#pragma once
// The highlight colours of matches (codes 1 to 6), as the draw sheet and
// the table views paint them. The station makes its highlight swatches
// from them at start. These belong with the draw-sheet views; until that
// library exists the station keeps this one routine here, and the views
// take it over unchanged (same name, same values).

#include "model/base/color.h"

// The colour of highlight code 1 to 6 (0x00BBGGRR: $38D8FF, $AB79FF,
// $4BADFB, $E6AC1D, $B8E15C, $FF6BC5); 0 for any other code. Darker
// scales each channel to 65 %, rounded.
TColor HighlightColor(int ACode, bool ADarker = false);
