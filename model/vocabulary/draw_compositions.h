#pragma once
// Draw composition codes of a draw format item
// (TDrawFormatItem::DrawComposition): how an event of a given size is
// drawn. The words are DrawTypeName's (model/vocabulary/code_texts.h).

constexpr int DrawCompositionElimination = 0;
constexpr int DrawCompositionRoundRobinPlayoff = 1;
constexpr int DrawCompositionMonrad = 2;
constexpr int DrawCompositionRoundRobin = 3;
constexpr int DrawCompositionRoundRobinAllPositions = 4;
constexpr int DrawCompositionRoundRobinHomeAway = 6;
constexpr int DrawCompositionRoundRobin3Times = 7;
constexpr int DrawCompositionQualifying = 9;
constexpr int DrawCompositionCompass = 10;
constexpr int DrawCompositionRoundRobinCompass = 11;
constexpr int DrawCompositionRoundRobinPlayoff2 = 12; // two per group to the play-off

// The compositions that draw pools.
constexpr bool IsRoundRobinComposition(int composition)
{
    switch (composition) {
    case DrawCompositionRoundRobinPlayoff:
    case DrawCompositionRoundRobin:
    case DrawCompositionRoundRobinAllPositions:
    case DrawCompositionRoundRobinHomeAway:
    case DrawCompositionRoundRobin3Times:
        return true;
    default:
        return false;
    }
}
