#pragma once
// The typed collections of the tournament: an owned collection that knows
// the tournament it belongs to. Small record kinds that only carry their ID
// so far are declared with FX_SIMPLE_RECORD; each kind keeps its own header.

#include "model/base/collections.h"

class TTournament;

template <typename T>
class TRecordCollection : public TOwnedCollection<T> {
public:
    explicit TRecordCollection(TTournament *owner = nullptr) : FTournament(owner) {}
    TTournament *Tournament() const { return FTournament; }

private:
    TTournament *FTournament;
};

// A record with its host ID (DefaultID until the host's ID is set) and its
// typed collection.
#define FX_SIMPLE_RECORD(Record, Collection, DefaultID)                   \
    class Record {                                                        \
    public:                                                               \
        int ID = DefaultID;                                               \
    };                                                                    \
    class Collection : public TRecordCollection<Record> {                 \
    public:                                                               \
        using TRecordCollection<Record>::TRecordCollection;               \
    };
