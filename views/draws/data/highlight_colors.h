#pragma once
// The highlight colours of matches (codes 1 to 6), as the draw sheets and
// the station's match lists paint them. The station makes its highlight
// swatches from them at start.

#include "model/base/color.h"

// The colour of highlight code 1 to 6 (0x00BBGGRR: $38D8FF, $AB79FF,
// $4BADFB, $E6AC1D, $B8E15C, $FF6BC5); 0 for any other code. Darker
// scales each channel to 65 %, rounded half to even.
TColor HighlightColor(int ACode, bool ADarker = false);
