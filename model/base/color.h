#pragma once
// TColor: a display colour as the host stores it, 0x00BBGGRR.

using TColor = int;

constexpr TColor clWhite = 0xFFFFFF;
