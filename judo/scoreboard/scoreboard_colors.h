#pragma once
// The colours of the judo scoreboard: the judo match holds the set of its
// mat (TJudoMatch::ScoreboardColors) and changes the side 2 colour and the
// clock colour; the scoreboard painter and the operator window's side 2
// buttons read the match's. Values are display colours 0x00BBGGRR
// (model/base/color.h).

#include "model/base/color.h"

struct TScoreboardColors {
    // The values the judo match's creation sets.
    static constexpr TColor DefaultSide2Color = 14242348; // RGB 44, 82, 217
    static constexpr TColor OpponentRed = 255;            // RGB 255, 0, 0
    static constexpr TColor ClockRunningColor = 2672425;  // RGB 41, 199, 40
    static constexpr TColor ClockStoppedColor = 255;      // RGB 255, 0, 0
    static constexpr TColor GoldenScoreColor = 3651831;   // RGB 247, 184, 55

    // Band of side 1.
    TColor Side1Background = 16777215;
    // Band of side 2, side 2's hold-down bar, the side 2 buttons.
    TColor Side2Color = DefaultSide2Color;
    // Background of the clock area.
    TColor ClockColor = 255;
    TColor InfoBackground = 0;
    // Side 1 name, district and scores; the clock digits.
    TColor Side1Text = 0;
    TColor Side2Text = 16777215;
    TColor InfoText = 11250607; // RGB 175, 171, 171
    TColor ClockRunning = ClockRunningColor;
    TColor ClockStopped = ClockStoppedColor;
    // Clock colour in golden score and the golden score banner.
    TColor GoldenScore = GoldenScoreColor;
};
