#pragma once
// The typed collections of the tournament and the record base they fill.
//
// TRecord: what every record kind of the tournament shares, the tournament
// it belongs to. A TRecordCollection sets it on each record it adds or
// adopts; a record made outside a collection has none until someone sets
// it, and then its Save and Delete reach no tournament at all.

#include "model/base/collections.h"

#include <memory>
#include <type_traits>
#include <utility>

class TTournament;

class TRecord {
public:
    explicit TRecord(TTournament *tournament = nullptr) : FTournament(tournament) {}
    // The tournament the record belongs to; null outside a collection.
    TTournament *Tournament() const { return FTournament; }
    void SetTournament(TTournament *tournament) { FTournament = tournament; }

private:
    TTournament *FTournament;
};

template <typename T>
class TRecordCollection : public TOwnedCollection<T> {
public:
    explicit TRecordCollection(TTournament *owner = nullptr) : FTournament(owner) {}
    TTournament *Tournament() const { return FTournament; }

    // Appends a new record of this collection's tournament.
    template <typename... Args>
    T *Add(Args &&...args)
    {
        return Own(TOwnedCollection<T>::Add(std::forward<Args>(args)...));
    }
    // Takes ownership of a record made elsewhere; it now belongs to this
    // collection's tournament.
    T *Adopt(std::unique_ptr<T> item) { return Own(TOwnedCollection<T>::Adopt(std::move(item))); }
    // The collection, and every record in it, now belongs to owner (the
    // tournament that took the collection over).
    void SetTournament(TTournament *owner)
    {
        FTournament = owner;
        if constexpr (std::is_base_of_v<TRecord, T>)
            for (T *item : *this)
                item->SetTournament(owner);
    }

private:
    T *Own(T *item)
    {
        if constexpr (std::is_base_of_v<TRecord, T>)
            item->SetTournament(FTournament);
        return item;
    }

    TTournament *FTournament;
};
