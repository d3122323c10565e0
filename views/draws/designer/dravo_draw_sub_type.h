#pragma once
// The kinds of sheet a draw is shown on: the main sheet, its play-off and
// consolation sheets, the plates of the places further down and the
// compass sections.

enum TDravoDrawSubType : unsigned char {
    ddMain,
    ddPlayOff,
    ddConsolation,
    ddConsolationPlayoff,
    ddPlate,
    ddSpecialPlate,
    ddConsolationPlate,
    ddPlate5_8,
    ddPlate17_32,
    ddPlate33_36,
    ddPlate37_48,
    ddPlate49_64,
    ddPlate65_128,
    ddPlate69_80,
    ddPlate81_96,
    ddPlate97_100,
    ddPlate101_112,
    ddPlate113_128,
    ddCompassW,
    ddCompassS,
    ddCompassN,
    ddCompassSW,
    ddCompassSE,
    ddCompassNW,
    ddCompassNE,
};

constexpr int DravoDrawSubTypeCount = 25;
