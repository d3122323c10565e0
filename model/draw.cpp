#include "model/draw.h"

bool TDraw::IsRoundRobin() const
{
    switch (DrawType) {
    case 2: case 4: case 8: case 9: case 12: case 13: case 17:
        return true;
    default:
        return false;
    }
}

void TDraw::InitRoundNrs()
{
    // The round numbering of pools comes with the draw structure.
}
