#pragma once
// TDrawStats: the progress counters that a draw and a stage keep of their
// matches, and TEventStatus, the progress of an event derived from them.

enum TEventStatus : unsigned char {
    esNoRoster = 0,
    esNoDraws = 1,
    esNoPlayersInDraw = 2,
    esNoSchedule = 3,
    esPartialSchedule = 4,
    esScheduled = 5,
    esFinished = 6,
};

class TDrawStats {
public:
    // Percentage of the counted matches that have a result.
    int Progress = 0;
    // Distinct entries standing on the cells.
    int NumEntriesInDraw = 0;
    // Real, playable matches, and of those the completed ones.
    int NumMatches = 0;
    int NumResults = 0;
    // Not completed, with and without a play time.
    int NumScheduled = 0;
    int NumNotScheduled = 0;
    // Stage entries of a stage; 0 for a draw.
    int NumEntries = 0;
    // Draws counted: 1 for a draw, the draw count for a stage.
    int NumDraws = 0;
};
