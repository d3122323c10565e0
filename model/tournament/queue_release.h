#pragma once
// TQueueRelease: how a record about to be freed leaves the queues of
// records waiting to go to the host. Every kind the host link queues has
// its hook: matches, courts, players (teams too), match warnings and
// payments. The model does not know who keeps such queues; the host link
// installs the hooks on the tournament (TTournament::QueueRelease) and
// takes the record out of each of its queues there, under that queue's own
// lock. Delete calls the hook after the record has been announced and
// before it is freed; an empty hook means nobody queues records.

#include "model/base/collections.h"

#include <functional>

class TCourt;
class TMatch;
class TMatchWarning;
class TPayment;
class TPlayer;

struct TQueueRelease {
    std::function<void(TMatch *)> ReleaseMatch;
    std::function<void(TCourt *)> ReleaseCourt;
    std::function<void(TPlayer *)> ReleasePlayer;
    std::function<void(TPayment *)> ReleasePayment;
    std::function<void(TMatchWarning *)> ReleaseMatchWarning;
};

// Calls the release hook when one is installed.
template <typename T>
void ReleaseFromQueues(const std::function<void(T *)> &hook, T *record)
{
    if (hook)
        hook(record);
}

// Takes every occurrence of the record out of a locked list, holding the
// list's lock while doing so: what a queue keeper's hook does per queue.
template <typename List, typename T>
void RemoveFromLockedList(List &list, const T *record)
{
    TListGuard<List> guard(list);
    list.RemoveAll(record);
}
