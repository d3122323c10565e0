#pragma once
// The two collection shapes of the model.
//
// TOwnedCollection<T>: the tournament's typed collections. They own their
// records (std::unique_ptr) in collection order.
//
// TPointerList<T>: ordered lists that point to records owned elsewhere and
// never free them. A list made with TPointerList<T, true> carries a
// recursive lock shared with other threads (Lock/Unlock, or TListGuard).

#include "common/text_compare.h"

#include <QString>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

template <typename T>
class TOwnedCollection {
public:
    TOwnedCollection() = default;
    TOwnedCollection(const TOwnedCollection &) = delete;
    TOwnedCollection &operator=(const TOwnedCollection &) = delete;
    virtual ~TOwnedCollection() = default;

    int Count() const { return static_cast<int>(FItems.size()); }
    T *Items(int index) const
    {
        return (index >= 0 && index < Count()) ? FItems[static_cast<size_t>(index)].get() : nullptr;
    }
    T *GetItem(int index) const { return Items(index); }
    T *operator[](int index) const { return Items(index); }

    // Appends a new default record and returns it.
    template <typename... Args>
    T *Add(Args &&...args)
    {
        FItems.push_back(std::make_unique<T>(std::forward<Args>(args)...));
        return FItems.back().get();
    }
    // Takes ownership of a record made elsewhere.
    T *Adopt(std::unique_ptr<T> item)
    {
        FItems.push_back(std::move(item));
        return FItems.back().get();
    }
    // Room for count records in all, for a caller about to add many.
    void Reserve(int count)
    {
        if (count > 0)
            FItems.reserve(static_cast<size_t>(count));
    }

    int IndexOf(const T *item) const
    {
        for (size_t i = 0; i < FItems.size(); ++i)
            if (FItems[i].get() == item)
                return static_cast<int>(i);
        return -1;
    }

    // Takes the record out of the collection and frees it.
    bool Remove(const T *item)
    {
        int i = IndexOf(item);
        if (i < 0)
            return false;
        FItems.erase(FItems.begin() + i);
        return true;
    }
    // Takes the record out without freeing it.
    std::unique_ptr<T> Extract(const T *item)
    {
        int i = IndexOf(item);
        if (i < 0)
            return nullptr;
        std::unique_ptr<T> p = std::move(FItems[static_cast<size_t>(i)]);
        FItems.erase(FItems.begin() + i);
        return p;
    }
    void Move(int from, int to)
    {
        if (from < 0 || from >= Count() || to < 0 || to >= Count() || from == to)
            return;
        auto p = std::move(FItems[static_cast<size_t>(from)]);
        FItems.erase(FItems.begin() + from);
        FItems.insert(FItems.begin() + to, std::move(p));
    }
    void Clear() { FItems.clear(); }

    // Null for ID 0, else the first record in collection order with that ID.
    T *ItemByID(int id) const requires requires(T t) { t.ID; }
    {
        if (id == 0)
            return nullptr;
        for (const auto &p : FItems)
            if (p->ID == id)
                return p.get();
        return nullptr;
    }
    // Null for an empty GUID, else the first record whose whole GUID equals
    // it without regard to the case of A to Z.
    T *ItemByGUID(const QString &guid) const requires requires(T t) { t.GUID; }
    {
        if (guid.isEmpty())
            return nullptr;
        for (const auto &p : FItems)
            if (SameText(p->GUID, guid))
                return p.get();
        return nullptr;
    }

    T *FindIf(const std::function<bool(const T *)> &pred) const
    {
        for (const auto &p : FItems)
            if (pred(p.get()))
                return p.get();
        return nullptr;
    }

    // Range-for over the records as T*.
    class const_iterator {
    public:
        using base = typename std::vector<std::unique_ptr<T>>::const_iterator;
        explicit const_iterator(base it) : FIt(it) {}
        T *operator*() const { return FIt->get(); }
        const_iterator &operator++()
        {
            ++FIt;
            return *this;
        }
        bool operator!=(const const_iterator &o) const { return FIt != o.FIt; }
        bool operator==(const const_iterator &o) const { return FIt == o.FIt; }

    private:
        base FIt;
    };
    const_iterator begin() const { return const_iterator(FItems.begin()); }
    const_iterator end() const { return const_iterator(FItems.end()); }

protected:
    std::vector<std::unique_ptr<T>> FItems;
};

// The seed of every TIDIndex of the run, drawn at its first use.
uint32_t IDIndexSeed();

// An index by ID over an owned collection, for callers that look up many
// IDs at once. Built from a collection in O(n), Find answers what ItemByID
// answers at the time of building: null for ID 0, else the first record in
// collection order with that ID. The index does not follow later changes
// of the collection; a record it names must not be freed while it is used.
// A reader that makes the records itself can fill an empty index with Add
// as it goes, in collection order, and so never walk the records again.
// One flat table with open addressing (ID 0 marks a free slot), at most
// half full: a look-up touches one or two neighbouring slots. The ID is
// mixed with a seed drawn once per run before it is hashed, so that IDs
// read from outside (a host's document) cannot be chosen to crowd into
// neighbouring slots and make every look-up a long walk.
template <typename T>
class TIDIndex {
public:
    TIDIndex() { Allocate(0); }
    explicit TIDIndex(const TOwnedCollection<T> &collection)
    {
        Allocate(static_cast<size_t>(collection.Count()));
        for (T *item : collection)
            Insert(item->ID, item);
    }
    // Indexes the record by its present ID unless the ID is 0 or has a
    // record already (the first one stays).
    void Add(T *item)
    {
        if (!item || item->ID == 0)
            return;
        if (2 * static_cast<size_t>(FCount + 1) > FSlots.size()) {
            std::vector<TSlot> old = std::move(FSlots);
            Allocate(static_cast<size_t>(FCount + 1));
            FCount = 0;
            for (const TSlot &s : old) // by the IDs they were indexed with
                if (s.ID != 0)
                    Insert(s.ID, s.Item);
        }
        Insert(item->ID, item);
    }
    T *Find(int id) const
    {
        if (id == 0)
            return nullptr;
        for (size_t i = SlotOf(id);; i = (i + 1) & FMask) {
            if (FSlots[i].ID == id)
                return FSlots[i].Item;
            if (FSlots[i].ID == 0)
                return nullptr;
        }
    }
    int Count() const { return FCount; }

private:
    struct TSlot {
        int ID = 0;
        T *Item = nullptr;
    };
    // Room for at least twice count slots.
    void Allocate(size_t count)
    {
        size_t size = 16;
        int bits = 4;
        while (size < 2 * count) {
            size *= 2;
            ++bits;
        }
        FShift = 32 - bits;
        FMask = size - 1;
        FSlots.assign(size, TSlot{});
    }
    void Insert(int id, T *item)
    {
        if (id == 0)
            return;
        size_t i = SlotOf(id);
        while (FSlots[i].ID != 0 && FSlots[i].ID != id)
            i = (i + 1) & FMask;
        if (FSlots[i].ID == 0) { // the first one stays
            FSlots[i] = TSlot{id, item};
            ++FCount;
        }
    }
    // The seeded ID's bits mixed, then Fibonacci hashing: consecutive IDs
    // spread over the whole table.
    size_t SlotOf(int id) const
    {
        uint32_t h = static_cast<uint32_t>(id) ^ FSeed;
        h ^= h >> 16;
        h *= 0x85EBCA6Bu;
        h ^= h >> 13;
        h *= 0xC2B2AE35u;
        h ^= h >> 16;
        return (h * 2654435769u) >> FShift;
    }

    std::vector<TSlot> FSlots;
    size_t FMask = 0;
    int FShift = 28;
    int FCount = 0;
    uint32_t FSeed = IDIndexSeed();
};

// The lock part of a locked list; empty for unlocked lists.
template <bool Locked>
class TListLockPart {
public:
    void Lock() {}
    void Unlock() {}
};

template <>
class TListLockPart<true> {
public:
    void Lock() { FLock.lock(); }
    void Unlock() { FLock.unlock(); }
    std::recursive_mutex &Mutex() { return FLock; }

private:
    std::recursive_mutex FLock;
};

template <typename T, bool Locked = false>
class TPointerList : public TListLockPart<Locked> {
public:
    TPointerList() = default;
    TPointerList(const TPointerList &o) : TListLockPart<Locked>(), FItems(o.FItems) {}
    TPointerList &operator=(const TPointerList &o)
    {
        if (this != &o)
            FItems = o.FItems;
        return *this;
    }
    virtual ~TPointerList() = default;

    int Count() const { return static_cast<int>(FItems.size()); }
    T *Items(int index) const { return (index >= 0 && index < Count()) ? FItems[static_cast<size_t>(index)] : nullptr; }
    T *operator[](int index) const { return Items(index); }
    T *First() const { return FItems.empty() ? nullptr : FItems.front(); }
    T *Last() const { return FItems.empty() ? nullptr : FItems.back(); }
    void SetItems(int index, T *item)
    {
        if (index >= 0 && index < Count())
            FItems[static_cast<size_t>(index)] = item;
    }

    int Add(T *item)
    {
        FItems.push_back(item);
        return Count() - 1;
    }
    // Room for count items in all, for a caller about to add many.
    void Reserve(int count)
    {
        if (count > 0)
            FItems.reserve(static_cast<size_t>(count));
    }
    void Insert(int index, T *item)
    {
        index = std::clamp(index, 0, Count());
        FItems.insert(FItems.begin() + index, item);
    }
    int IndexOf(const T *item) const
    {
        auto it = std::find(FItems.begin(), FItems.end(), item);
        return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
    }
    bool Contains(const T *item) const { return IndexOf(item) >= 0; }
    // Removes the first occurrence; answers its former index or -1.
    int Remove(const T *item)
    {
        int i = IndexOf(item);
        if (i >= 0)
            FItems.erase(FItems.begin() + i);
        return i;
    }
    // Removes every occurrence.
    void RemoveAll(const T *item) { FItems.erase(std::remove(FItems.begin(), FItems.end(), item), FItems.end()); }
    void Delete(int index)
    {
        if (index >= 0 && index < Count())
            FItems.erase(FItems.begin() + index);
    }
    void Exchange(int i, int j)
    {
        if (i >= 0 && j >= 0 && i < Count() && j < Count())
            std::swap(FItems[static_cast<size_t>(i)], FItems[static_cast<size_t>(j)]);
    }
    void Move(int from, int to)
    {
        if (from < 0 || from >= Count() || to < 0 || to >= Count() || from == to)
            return;
        T *p = FItems[static_cast<size_t>(from)];
        FItems.erase(FItems.begin() + from);
        FItems.insert(FItems.begin() + to, p);
    }
    void Clear() { FItems.clear(); }
    void Assign(const TPointerList &o) { FItems = o.FItems; }

    T *ItemByID(int id) const requires requires(T t) { t.ID; }
    {
        if (id == 0)
            return nullptr;
        for (T *p : FItems)
            if (p && p->ID == id)
                return p;
        return nullptr;
    }

    typename std::vector<T *>::const_iterator begin() const { return FItems.begin(); }
    typename std::vector<T *>::const_iterator end() const { return FItems.end(); }
    std::vector<T *> &Raw() { return FItems; }
    const std::vector<T *> &Raw() const { return FItems; }

protected:
    std::vector<T *> FItems;
};

// RAII hold of a locked list's lock.
template <typename List>
class TListGuard {
public:
    explicit TListGuard(List &list) : FList(list) { FList.Lock(); }
    ~TListGuard() { FList.Unlock(); }
    TListGuard(const TListGuard &) = delete;
    TListGuard &operator=(const TListGuard &) = delete;

private:
    List &FList;
};
