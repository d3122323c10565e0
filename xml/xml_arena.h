#pragma once
// Memory of the nodes a parse makes: blocks of a fixed size taken from the
// heap and given back all at once when the document is cleared. Fixed,
// moderate blocks are reused by the heap from one document to the next
// instead of being mapped afresh like ever-growing ones.
//
// The arena also holds the strings of its parsed nodes (their names,
// attributes and the texts they were given), each once: a parsed node's
// strings refer to these without a reference count of their own, so that
// a parsed node holds nothing outside the arena and the whole tree goes
// with the blocks, without a destructor run per node. A string copied out
// of a node takes a reference as any copy does and outlives the document.
// A parsed node that is changed through the API (renamed, given
// attributes, children or a text) first takes references of its own and
// is kept here: its destructor runs when the arena is released.

#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory_resource>
#include <new>
#include <vector>

class TXMLNode;

class TXMLArena final : public std::pmr::memory_resource {
public:
    TXMLArena() = default;
    TXMLArena(const TXMLArena &) = delete;
    TXMLArena &operator=(const TXMLArena &) = delete;
    ~TXMLArena() override { Release(); }

    // From here on until Release, freeing a parsed node does nothing: the
    // release frees them all (for the document node's list, cleared
    // first).
    void BeginRelease() { FReleasing = true; }
    bool Releasing() const { return FReleasing; }
    // Runs the destructors of the kept nodes, drops the held strings and
    // frees every block.
    void Release();

    // Holds a string for the parsed nodes and gives the held one, which
    // has storage of its own (never raw data, so that no read of it
    // allocates in place).
    const QString &Hold(QString &&text);

    // A held string in a parsed node's field, without a reference of the
    // field's own. The field must hold no reference either: empty, raw
    // data or another such string.
    static void Show(QString &field, const QString &held)
    {
        auto &data = const_cast<QString &>(held).data_ptr();
        ::new (static_cast<void *>(&field)) QString(QString::DataPointer(data.d_ptr(), data.data(), data.size));
    }
    // Lets go of such a field without giving back a reference.
    static void Drop(QString &field) { ::new (static_cast<void *>(&field)) QString(); }

    // A parsed node that owns something outside the arena now; its index
    // here, for Forget when it is freed before the arena.
    uint32_t Keep(TXMLNode *node);
    void Forget(uint32_t index) { FKept[index] = nullptr; }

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
    std::vector<QString> FWords;
    QString FEmpty; // the held empty string, made on first need
    std::vector<TXMLNode *> FKept;
    bool FReleasing = false;
};
