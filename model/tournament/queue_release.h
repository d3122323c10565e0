#pragma once
// TQueueRelease: how a payment or match warning about to be freed leaves
// the queues of records waiting to go to the host. The model does not know
// who keeps such queues; the host link installs these two hooks on the
// tournament (TTournament::QueueRelease) and takes the record out of each
// of its queues there, under that queue's own lock. Delete calls the hook
// after the record has been announced and before it is freed; an empty
// hook means nobody queues records.

#include "model/base/collections.h"

#include <functional>

class TMatchWarning;
class TPayment;

struct TQueueRelease {
    std::function<void(TPayment *)> ReleasePayment;
    std::function<void(TMatchWarning *)> ReleaseMatchWarning;
};

// Takes every occurrence of the record out of a locked list, holding the
// list's lock while doing so: what a queue keeper's hook does per queue.
template <typename List, typename T>
void RemoveFromLockedList(List &list, const T *record)
{
    TListGuard<List> guard(list);
    list.RemoveAll(record);
}
