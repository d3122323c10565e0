#pragma once
// TDrawFinalPosition: an entry's final position range in a stage.

class TDrawFinalPosition {
public:
    int Position1 = 0;
    int Position2 = 0;
};
