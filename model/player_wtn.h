#pragma once
// TPlayerWTN: a player's WTN figures.

class TPlayerWTN {
public:
    int ID = -1;
    double WTNSinglesPoints = 0;
    double WTNDoublesPoints = 0;
};
