#pragma once
// The model's colours (TColor, 0x00BBGGRR) as Qt's.

#include "model/base/color.h"

#include <QColor>

// The colour of an RGB TColor; a system colour (below 0) needs the
// palette that gives it its value (the grid control's ToQColor).
inline QColor ToQColor(TColor c)
{
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}
