#pragma once
// The threads the host link lends the flat document (xml/dravo_flat.h),
// which starts none of its own: a large content's second half is read on
// one while the first is read where the read was asked for.

#include "xml/dravo_flat.h"

// Runs each task on a thread of its own, started for it; its wait joins
// that thread. An empty wait when no thread can be started, and when the
// calling thread may run on one core only (a second thread there would
// only wait for its turn: the caller reads in one pass instead).
TFlatRunner ReadRunner();
