#pragma once
// TDrawFinalPosition: an entry's final position range in a stage, and the
// list of them that a draw owns.

#include "model/base/collections.h"

class TDrawFinalPosition {
public:
    int Position1 = 0;
    int Position2 = 0;
};

class TDrawFinalPositionList : public TOwnedCollection<TDrawFinalPosition> {};
