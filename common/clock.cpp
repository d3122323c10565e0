/*
 * Passes the time on through one shared clock object.
 */
#include "common/clock.h"

TDateTime TClock::Now() const
{
    // Without the :: this would call itself endlessly.
    return ::Now();
}

const TClock &SystemClock()
{
    static const TClock clock;
    return clock;
}
