#pragma once
// TClock: where the station reads the time of day. The rules that depend
// on the time take it as an argument; the station's session reads it from
// its one clock, so that a test can set the time the rules see.

#include "common/datetime.h"

class TClock {
public:
    virtual ~TClock() = default;
    // The local date and time now.
    virtual TDateTime Now() const;
};

// The computer's own clock.
const TClock &SystemClock();

// A clock that shows the time it is set to (for tests and tools).
class TFixedClock : public TClock {
public:
    explicit TFixedClock(TDateTime now = 0) : Time(now) {}
    TDateTime Now() const override { return Time; }
    TDateTime Time;
};
