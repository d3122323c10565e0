#pragma once
// TPlayerUTR: a player's UTR figures.

class TPlayerUTR {
public:
    int ID = -1;
};
