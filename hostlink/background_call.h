#pragma once
// RunWhileWaiting: runs one blocking call (an exchange with the host) on a
// worker thread of its own while the calling thread goes on processing its
// events, so that a window keeps repainting (and the sender's hand-overs
// keep running) while the host is slow. Returns when the call has ended;
// an exception of the call is caught on the worker and raised again on the
// calling thread. The call must not touch widgets or live model records.
// Where no thread can be made, the call runs on the calling thread.

#include <functional>

void RunWhileWaiting(const std::function<void()> &call);
