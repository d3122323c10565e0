#pragma once
// The parts of a draw that one sheet shows (the main part, play-off and
// plate parts, the consolation part, the directions of a compass draw),
// in their wire order: the ordinal is written into the sheet's XML.

enum TDravoDrawSubType {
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

constexpr int DravoDrawSubTypeCount = ddCompassNE + 1;

// The draw kinds whose sheets are pools (cells as a grid of pairings).
constexpr bool IsPoolSheetDrawType(int drawType)
{
    return drawType == 2 || drawType == 4 || drawType == 8 || drawType == 9 || drawType == 12 || drawType == 13;
}

// The first planning number of the block a part of a draw lies in (the
// consolation, plate and compass parts have a block of 100000 each); 0 for
// the parts in the main block.
int SubTypePlanningOffset(TDravoDrawSubType subType);
