#pragma once
// The winners' list that TTournament::MakeEventWinnerList fills: one item
// per entry at a final position of an event's last-stage draw.

#include "model/base/collections.h"

class TDraw;
class TEntry;
class TEvent;

class TEventWinner {
public:
    // 1, 2 (3, 4 with the semi-finalists); -1 and -2 the consolation's
    // winner and runner-up.
    int Position = 0;
    TEntry *Entry = nullptr;
    TEvent *Event = nullptr;
    TDraw *Draw = nullptr;
};

class TEventWinnerList : public TOwnedCollection<TEventWinner> {
public:
    using TOwnedCollection<TEventWinner>::TOwnedCollection;
};
