#pragma once
// The lists of an element (its children, its attributes): items in order,
// in memory of a memory resource (the document's arena for parsed
// elements, the heap for elements made through the API). The parser hands
// a list memory of the exact size that it filled itself (Adopt), so that a
// parsed element costs no call through the resource; lists in the arena
// are left there when their element goes (Abandon).

#include <cstddef>
#include <cstdint>
#include <memory_resource>
#include <new>
#include <type_traits>
#include <utility>

template <typename T>
class TXMLList {
    static_assert(std::is_nothrow_move_constructible_v<T>);

public:
    explicit TXMLList(std::pmr::memory_resource *memory) : FMemory(memory) {}
    TXMLList(const TXMLList &) = delete;
    TXMLList &operator=(const TXMLList &) = delete;
    ~TXMLList()
    {
        clear();
        Release();
    }

    size_t size() const { return FSize; }
    size_t capacity() const { return FCapacity; }
    bool empty() const { return FSize == 0; }
    T *begin() { return FData; }
    T *end() { return FData + FSize; }
    const T *begin() const { return FData; }
    const T *end() const { return FData + FSize; }
    T &operator[](size_t i) { return FData[i]; }
    const T &operator[](size_t i) const { return FData[i]; }
    T &front() { return FData[0]; }
    T &back() { return FData[FSize - 1]; }
    std::pmr::memory_resource *Memory() const { return FMemory; }

    void reserve(size_t n)
    {
        if (n > FCapacity)
            Grow(n);
    }
    template <typename... Args>
    T &emplace_back(Args &&...args)
    {
        if (FSize == FCapacity)
            Grow(NextCapacity());
        T *item = ::new (FData + FSize) T(std::forward<Args>(args)...);
        ++FSize;
        return *item;
    }
    // Puts an item in front of the others.
    template <typename... Args>
    T &emplace_front(Args &&...args)
    {
        T item(std::forward<Args>(args)...);
        if (FSize == FCapacity)
            Grow(NextCapacity());
        if (FSize > 0) {
            ::new (FData + FSize) T(std::move(FData[FSize - 1]));
            for (size_t i = FSize - 1; i > 0; --i)
                FData[i] = std::move(FData[i - 1]);
            FData[0] = std::move(item);
        } else {
            ::new (FData) T(std::move(item));
        }
        ++FSize;
        return FData[0];
    }
    void erase(size_t index)
    {
        for (size_t i = index; i + 1 < FSize; ++i)
            FData[i] = std::move(FData[i + 1]);
        FData[--FSize].~T();
    }
    void clear()
    {
        for (size_t i = 0; i < FSize; ++i)
            FData[i].~T();
        FSize = 0;
    }

    // Takes memory of this list's resource that the caller got for it:
    // room for capacity items, the first size of them made. The list must
    // own no memory (capacity 0).
    void Adopt(T *data, uint32_t size, uint32_t capacity)
    {
        FData = data;
        FSize = size;
        FCapacity = capacity;
    }
    // Destroys the items and forgets the memory without giving it back,
    // for a list in an arena that is freed as a whole.
    void Abandon()
    {
        clear();
        FData = nullptr;
        FCapacity = 0;
    }

private:
    size_t NextCapacity() const { return FCapacity < 4 ? 4 : size_t(FCapacity) * 2; }
    void Grow(size_t capacity)
    {
        if (capacity > UINT32_MAX)
            throw std::bad_alloc();
        T *data = static_cast<T *>(FMemory->allocate(capacity * sizeof(T), alignof(T)));
        for (size_t i = 0; i < FSize; ++i) {
            ::new (data + i) T(std::move(FData[i]));
            FData[i].~T();
        }
        Release();
        FData = data;
        FCapacity = uint32_t(capacity);
    }
    void Release()
    {
        if (FData)
            FMemory->deallocate(FData, size_t(FCapacity) * sizeof(T), alignof(T));
        FData = nullptr;
        FCapacity = 0;
    }

    T *FData = nullptr;
    uint32_t FSize = 0;
    uint32_t FCapacity = 0;
    std::pmr::memory_resource *FMemory;
};
