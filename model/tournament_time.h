#pragma once
// TTournamenttime: one time slot of a tournament day.

#include "model/datetime.h"

class TTournamentDay;

class TTournamenttime {
public:
    int ID = -1;
    TDateTime Time = 0;
    TTournamentDay *TournamentDay = nullptr;
};
