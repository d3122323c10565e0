#pragma once
// Memory of the nodes a parse makes: blocks of a fixed size taken from the
// heap and given back all at once when the document is cleared. Fixed,
// moderate blocks are reused by the heap from one document to the next
// instead of being mapped afresh like ever-growing ones.

#include <cstddef>
#include <memory_resource>
#include <vector>

class TXMLArena final : public std::pmr::memory_resource {
public:
    TXMLArena() = default;
    TXMLArena(const TXMLArena &) = delete;
    TXMLArena &operator=(const TXMLArena &) = delete;
    ~TXMLArena() override { Release(); }

    // Frees every block.
    void Release();

    // allocate without the virtual call, for the parser's nodes.
    void *Allocate(size_t bytes, size_t alignment)
    {
        const size_t pad = (alignment - reinterpret_cast<size_t>(FNext) % alignment) % alignment;
        if (FNext && pad + bytes <= FLeft) {
            char *p = FNext + pad;
            FLeft -= pad + bytes;
            FNext = p + bytes;
            return p;
        }
        return do_allocate(bytes, alignment);
    }

private:
    static constexpr size_t BlockSize = 256 * 1024;

    void *do_allocate(size_t bytes, size_t alignment) override;
    // Memory goes back only with Release.
    void do_deallocate(void *, size_t, size_t) override {}
    bool do_is_equal(const std::pmr::memory_resource &other) const noexcept override { return this == &other; }

    std::vector<void *> FBlocks;
    char *FNext = nullptr;
    size_t FLeft = 0;
};
