#pragma once
// The badminton sample (40 players) with an entry form: dinner tickets
// (12.50 a ticket), parking (4.00 once, yes or no) and a name on the
// shirt (a text answer; the form names a fee of 3.00, which the total
// fee does not charge). The first four players with entries answer it in
// different ways and get an address; the second has a discount of 5, the
// fourth an entry more that has no matches yet.
// The tests of the receipt and the screenshot program read it.

#include "model/base/lists.h"
#include "model/tournament/tournament.h"

struct TReceiptSample {
    TReceiptSample();
    TTournament Tournament;
    // The four players, in the order above.
    TPlayerList Players;
};
