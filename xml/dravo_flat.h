#pragma once
// A read-only form of a DRAVOXML text for a reader that takes a large
// document whole, once (the tournament fetch): one pass over the UTF-8
// text makes one array of elements, each keeping its name, its ID
// attribute, its attributes and its text as positions in the text. Nothing
// is made per element but its entry in the array, and nothing is freed
// element by element.
//
// Its readers give exactly what TDravoXml's readers give on the element
// tree the tolerant parser makes of the same text (the first ITEM or GROUP
// child with that ID without regard to the case of A to Z, the same
// conversions, the same defaults). It takes only the strict form that the
// writers write and the host sends; for anything else it keeps nothing and
// says so, and the caller reads the text through the element tree instead
// (ParseChildrenOf takes the children of a tree's element).
//
// It starts no thread of its own: the thread that reads a large content's
// second part is its caller's, given as a runner (the host link's,
// hostlink/wire/read_runner.h).

#include "xml/xml_text.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QLatin1StringView>
#include <QString>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <vector>

class TXMLNode;

// Work the flat document hands to a thread that its caller supplies: the
// document itself starts none. A runner runs the task on some thread and
// gives back a wait, which returns once the task has ended (the document
// calls it exactly once); an empty wait when no thread can be had (the
// task is then not run). It may be called from the thread of a task it
// runs. The document's tasks let no exception out.
using TFlatTask = std::function<void()>;
using TFlatWait = std::function<void()>;
using TFlatRunner = std::function<TFlatWait(TFlatTask)>;

class TDravoFlatDoc {
    // An ID made ready for Item look-ups, once (at compile time for an
    // ID of the reader's code) rather than on every look-up.
    struct TKey {
        QLatin1StringView Id;
        uint32_t Hash = 0;
        bool Plain = false; // none of the characters a path look-up reads apart
    };
    [[gnu::always_inline]] static constexpr TKey Key(QLatin1StringView id)
    {
        bool plain = true;
        for (const char c : id)
            plain &= c != '/' && c != '[' && c != ']' && c != '@' && c != '=' && c != '"';
        return {id, IdHash(id.data(), size_t(id.size())), plain};
    }

public:
    // An element: its index in the array. NoNode for none; readers take
    // NoNode and give their defaults.
    using TNode = int32_t;
    static constexpr TNode NoNode = -1;

    // Float items use the number format given, as TDravoXml does. With a
    // runner, a large content is read in two parts side by side (the
    // second on a thread of the runner's); without one, every read is one
    // pass on the caller's thread. What is read is the same either way.
    explicit TDravoFlatDoc(const TFormatSettings &format = {}, TFlatRunner runner = {});
    ~TDravoFlatDoc();
    TDravoFlatDoc(const TDravoFlatDoc &) = delete;
    TDravoFlatDoc &operator=(const TDravoFlatDoc &) = delete;

    // Reads the UTF-8 text of one element's content (a sequence of
    // elements, with blanks between them; a byte-order mark and an XML
    // declaration at its start are passed over) that starts at text[from]
    // and ends where an end tag closes more than the content opened (its
    // element's): end is that tag's "<". Nothing after it is read as
    // content. Its elements become the children of Root(); text is kept
    // (shared, not copied; bytes over storage of the caller's,
    // fromRawData, are copied first). False, with nothing kept, for text
    // outside the strict form: a construct other than elements,
    // attributes, character data, CDATA sections in elements without
    // children and the five entity references or numeric ones (comments,
    // processing instructions, DOCTYPE), a CDATA section beside child
    // elements, a tag that is not closed by its own name, text that is not
    // UTF-8, elements nested deeper than MaxDepth. It never allocates more than
    // a bounded multiple of the text's size. A content of 2 MB or more is
    // read in two parts when the document has a runner (see SplitSize).
    bool ParseContent(const QByteArray &text, qsizetype from, qsizetype &end);
    // The children of node, written as text and read as one content. The
    // writer's text is always taken (its texts, Html items' CDATA sections
    // among them, are of the strict form); false, with nothing kept, only
    // for a text the strict form refuses.
    bool ParseChildrenOf(const TXMLNode &node);

    // The text read (shared with the caller's); after a read refused for
    // its size (OverBudget), the text refused.
    const QByteArray &Text() const { return FText; }
    // The bytes the document holds: its text and its elements (the room
    // kept for elements not read takes none).
    qint64 MemoryUse() const { return qint64(FText.size()) + qint64(FNodes.size() * sizeof(TEntry)); }

    // What a read may hold at once, its text included (0: no bound). The
    // elements alone never take more than six times their text; a content
    // read in two parts also holds the second part's elements twice while
    // it joins them to the first, and is refused (OverBudget) when that
    // would pass the bound.
    void SetMemoryBudget(qint64 bytes) { FMemoryBudget = bytes; }
    // The last read was refused for its size: nothing is kept but the text,
    // and the content is no content to read another way within the bound.
    bool OverBudget() const { return FOverBudget; }
    // Elements nested deeper than this (a top element of the content 1)
    // are refused; TooDeep: the last read was refused for that.
    static constexpr int MaxDepth = 256;
    bool TooDeep() const { return FTooDeep; }

    // The element whose children are the content's top-level elements.
    TNode Root() const { return 0; }
    template <typename Fn>
    void ForEachChild(TNode node, Fn &&fn) const
    {
        for (TNode c = FirstChild(node); c != NoNode; c = NextSibling(c))
            fn(c);
    }

    // The bytes of the text that an element spells: from its start tag to
    // the start tag of the element that follows it and its children (to
    // the end of the text when none follows), so its children, its end
    // tag and the blanks after it; 0 for NoNode and the root.
    qsizetype Span(TNode node) const;

    // The first GROUP (ITEM) child of node whose ID equals id without
    // regard to the case of A to Z. Item finds a record's items in
    // constant time when they are asked for in the order they stand.
    TNode Group(TNode node, QLatin1StringView id) const;
    [[gnu::always_inline]] TNode Item(TNode node, QLatin1StringView id) const { return Item(node, Key(id)); }
    // An item's ID written in a reader's code: its look-up key is worked
    // out by the compiler (a string literal converts to it), so that a
    // look-up of the item that follows the last one found is a compare of
    // a known number of bytes.
    class TItemId {
    public:
        template <size_t N>
        consteval TItemId(const char (&id)[N]) : FKey(Key(QLatin1StringView(id, qsizetype(N - 1))))
        {
        }
        QLatin1StringView Id() const { return FKey.Id; }

    private:
        friend class TDravoFlatDoc;
        TKey FKey;
    };
    [[gnu::always_inline]] TNode Item(TNode node, const TItemId &id) const { return Item(node, id.FKey); }
    // Group by an ID of the reader's code: a group the element lacks is
    // known absent at once.
    [[gnu::always_inline]] TNode Group(TNode node, const TItemId &id) const
    {
        if (Valid(node) && id.FKey.Plain && !id.FKey.Id.isEmpty()) {
            const TEntry &parent = FNodes[size_t(node)];
            if ((parent.Flags & (RepeatsId | HasChildren)) == HasChildren &&
                !(MaskOf(parent) & IdBit(GroupHash(id.FKey.Hash))))
                return NoNode;
        }
        return Group(node, id.FKey.Id);
    }

    // The readers of TDravoXml on an item found (NoNode gives the default).
    QString ItemAsString(TNode item) const;
    // The bytes of an item's text as they stand in the text, references
    // not replaced; empty for NoNode and an element with children (whose
    // string is empty, as it is for empty bytes). Items of the same bytes
    // read the same string: a reader may remember what it made of them.
    QByteArrayView ItemBytes(TNode item) const
    {
        if (!Valid(item) || (FNodes[size_t(item)].Flags & HasChildren))
            return {};
        const TEntry &e = FNodes[size_t(item)];
        return QByteArrayView(FText.constData() + e.Text, qsizetype(e.TextSize));
    }
    // (Inline for the common case: one to nine decimal digits.)
    [[gnu::always_inline]] int32_t ItemAsInteger(TNode item, int32_t def = 0) const
    {
        if (item >= 0 && size_t(item) < FNodes.size()) {
            const TEntry &e = FNodes[size_t(item)];
            if ((e.Flags & (TextPlain | HasChildren)) == TextPlain && e.TextSize - 1 < 9) {
                const char *const p = FText.constData() + e.Text;
                int32_t v = 0;
                uint32_t i = 0;
                for (; i < e.TextSize && uint8_t(p[i] - '0') < 10; ++i)
                    v = v * 10 + (p[i] - '0');
                if (i == e.TextSize)
                    return v;
            }
        }
        return IntegerOf(item, def);
    }
    bool ItemAsBoolean(TNode item, bool def = false) const;
    double ItemAsFloat(TNode item) const;
    double ItemAsDateTime(TNode item) const;

    // The same on the item of node named id.
    QString GetItemAsString(TNode node, QLatin1StringView id) const { return ItemAsString(Item(node, id)); }
    int32_t GetItemAsInteger(TNode node, QLatin1StringView id, int32_t def = 0) const
    {
        return ItemAsInteger(Item(node, id), def);
    }
    bool GetItemAsBoolean(TNode node, QLatin1StringView id, bool def = false) const
    {
        return ItemAsBoolean(Item(node, id), def);
    }
    double GetItemAsFloat(TNode node, QLatin1StringView id) const { return ItemAsFloat(Item(node, id)); }
    double GetItemAsDateTime(TNode node, QLatin1StringView id) const { return ItemAsDateTime(Item(node, id)); }

private:
    // Tests and the fuzzer reach the ways of reading below, and what they
    // compare, through xml/dravo_flat_testing.h.
    friend class TDravoFlatTestDoc;

    // A content of SplitSize bytes or more is read in two parts side by
    // side (with a runner), cut where an element ends and the next starts
    // near its middle; what is read is the same as in one pass.
    static constexpr qsizetype SplitSize = qsizetype(1) << 21;

    // The content text[from, to) (all of content), read in place: text[to]
    // is the "<" of the end tag that closes the content's element, or to
    // is text's size. Nothing at or after to is read as content: a
    // construct that runs on past to is refused.
    bool Parse(const QByteArray &content);
    bool Parse(const QByteArray &text, qsizetype from, qsizetype to);
    // Forgets the text and every element.
    void Clear();
    // Clear after a refused read; the text stays when it was refused for
    // its size.
    void Refuse();
    // ParseContent on the content at text[from] read in chunks that end at
    // the rising positions cuts, one after the other, the last one cut in
    // two parts at split when that is after the last cut (it must read
    // what one pass reads, or refuse). Without a runner the two parts are
    // read one after the other on the caller's thread.
    bool ParseContentInChunks(const QByteArray &text, qsizetype from, const std::vector<qsizetype> &cuts,
                              qsizetype &end, qsizetype split = -1);
    // Parse with the cut at split (a position in text: any cut must read
    // as one pass does, or the text is read in one pass). With contentEnd,
    // as ParseContent (to is not used). Without a runner the two parts are
    // read one after the other on the caller's thread.
    bool ParseInTwo(const QByteArray &text, qsizetype from, qsizetype to, qsizetype split,
                    qsizetype *contentEnd = nullptr);
    // Both hold the same elements, entry for entry.
    bool SameElements(const TDravoFlatDoc &other) const;
    // The last Parse read its content in two parts.
    bool ReadInParts() const { return FReadInParts; }
    int Count() const { return int(FNodes.size()); }
    TNode FirstChild(TNode node) const
    {
        return Valid(node) && (FNodes[size_t(node)].Flags & HasChildren) ? node + 1 : NoNode;
    }
    TNode NextSibling(TNode node) const { return Valid(node) ? FNodes[size_t(node)].Next : NoNode; }
    // The element's name and its first ID attribute's value, as they
    // stand in the text (the value as it is stored, before its references
    // are replaced).
    QByteArrayView Name(TNode node) const;
    QByteArrayView RawId(TNode node) const;

    // (The common case inline: the item right after the last one found,
    // its ID written as asked for.)
    [[gnu::always_inline]] TNode Item(TNode node, const TKey &key) const
    {
        if (FLastParent == node && node >= 0 && key.Plain && !(FNodes[size_t(node)].Flags & RepeatsId)) {
            const TNode next = FNodes[size_t(FLastItem)].Next;
            if (next != NoNode && IsItemWritten(FNodes[size_t(next)], key)) {
                FLastItem = next;
                return next;
            }
        }
        // What FindItem gives without a call: the first of a record's
        // items asked for first, and an item the record lacks (its bit
        // missing from the mask of IDs).
        if (Valid(node) && key.Plain && !key.Id.isEmpty()) {
            const TEntry &parent = FNodes[size_t(node)];
            if ((parent.Flags & (RepeatsId | HasChildren)) == HasChildren) {
                if (!(MaskOf(parent) & IdBit(key.Hash)))
                    return NoNode;
                if (FLastParent != node && IsItemWritten(FNodes[size_t(node) + 1], key)) {
                    FLastParent = node;
                    FLastItem = node + 1;
                    return node + 1;
                }
            }
        }
        return FindItem(node, key);
    }

    // An element: positions in FText, its tree links and what the parse
    // learnt of it.
    struct TEntry {
        uint32_t Name = 0; // the name, NameSize bytes
        uint32_t Id = 0;   // the first ID attribute's value, IdSize bytes
        // An element without children: its trimmed text. One with
        // children (they follow it): a bit mask of its ITEM and GROUP
        // children's IDs (see IdBit), none when RepeatsId.
        uint32_t Text = 0;
        uint32_t TextSize = 0;
        TNode Next = NoNode; // the next sibling
        uint16_t IdSize = 0;
        uint8_t NameSize = 0;
        uint8_t Flags = 0;
    };
    // The elements, in one block: room for as many as a text can hold is
    // taken before it is read (EntriesFor), so that the block never grows
    // by copying itself while the text is read, and only what is written of
    // it takes memory. An element is added in place, without a call.
    class TEntries {
    public:
        TEntries() = default;
        TEntries(TEntries &&other) noexcept { Take(other); }
        TEntries &operator=(TEntries &&other) noexcept
        {
            if (this != &other) {
                ::operator delete(FData);
                FData = nullptr;
                Take(other);
            }
            return *this;
        }
        ~TEntries() { ::operator delete(FData); }
        size_t size() const { return FSize; }
        TEntry &operator[](size_t i) { return FData[i]; }
        const TEntry &operator[](size_t i) const { return FData[i]; }
        const TEntry *data() const { return FData; }
        TEntry *begin() { return FData; }
        void clear() { FSize = 0; }
        void reserve(size_t count)
        {
            if (count > FCapacity)
                Grow(count);
        }
        [[gnu::always_inline]] TEntry &emplace_back()
        {
            if (FSize == FCapacity) [[unlikely]]
                Grow(FSize < 8 ? 16 : 2 * FSize);
            return *::new (static_cast<void *>(FData + FSize++)) TEntry();
        }
        TEntry &emplace_back(const TEntry &e)
        {
            if (FSize == FCapacity) [[unlikely]]
                Grow(FSize < 8 ? 16 : 2 * FSize);
            return *::new (static_cast<void *>(FData + FSize++)) TEntry(e);
        }

    private:
        void Take(TEntries &other)
        {
            FData = other.FData;
            FSize = other.FSize;
            FCapacity = other.FCapacity;
            other.FData = nullptr;
            other.FSize = other.FCapacity = 0;
        }
        void Grow(size_t count);

        TEntry *FData = nullptr;
        size_t FSize = 0;
        size_t FCapacity = 0;
    };
    enum : uint8_t {
        IsItem = 1,    // named ITEM (any case of letters)
        IsGroup = 2,   // named GROUP
        HasId = 4,     // has an ID attribute
        IdDecoded = 8, // the ID compares only decoded (references, non-ASCII)
        // Two ITEM children may share an ID, or an ITEM or GROUP child has
        // an ID that compares only decoded: look-ups start at the first
        // child and the mask of IDs is not kept.
        RepeatsId = 16,
        // The text is its bytes as they stand (no reference, ASCII only):
        // the readers of numbers and flags take them without decoding. A
        // start tag's flags begin with it; the end tag clears it.
        TextPlain = 32,
        TagSimple = 64, // no attribute value holds "=": read in one step
        HasChildren = 128,
    };

    bool Valid(TNode node) const { return node >= 0 && size_t(node) < FNodes.size(); }
    // The bit of the 64-bit mask of a record's IDs that an ID sets, and
    // the mask of an element with children.
    static constexpr uint64_t IdBit(uint32_t hash) { return uint64_t(1) << (hash >> 26); }
    static uint64_t MaskOf(const TEntry &e) { return uint64_t(e.Text) | uint64_t(e.TextSize) << 32; }
    // e is an ITEM whose ID is written as key's, byte for byte.
    [[gnu::always_inline]] bool IsItemWritten(const TEntry &e, const TKey &key) const
    {
        return (e.Flags & (IsItem | HasId | IdDecoded)) == (IsItem | HasId) && e.IdSize == key.Id.size() &&
               std::memcmp(FText.constData() + e.Id, key.Id.data(), size_t(key.Id.size())) == 0;
    }
    TNode FindItem(TNode node, const TKey &key) const;
    int32_t IntegerOf(TNode item, int32_t def) const;
    // A hash of an ID that IDs equal without regard to the case of A to Z
    // share: its length and first, middle and last characters.
    static constexpr uint32_t IdHash(const char *s, size_t n)
    {
        if (n == 0)
            return 0;
        auto fold = [](char c) { return uint32_t(uint8_t(c >= 'A' && c <= 'Z' ? c + 32 : c)); };
        uint32_t h = uint32_t(n) * 0x9E3779B1u;
        h ^= fold(s[0]) * 0x85EBCA6Bu;
        h ^= fold(s[n / 2]) * 0xC2B2AE35u;
        h ^= fold(s[n - 1]) * 0x27D4EB2Fu;
        return h ^ (h >> 15);
    }
    // The same for a GROUP child's ID (kept in the same mask), also from
    // the ID's own hash.
    static constexpr uint32_t GroupHash(uint32_t idHash) { return idHash ^ 0xA5B35705u; }
    static constexpr uint32_t GroupIdHash(const char *s, size_t n) { return GroupHash(IdHash(s, n)); }
    class TParser;
    // Where a content's elements start: after a byte-order mark and an XML
    // declaration at p; nullptr for a declaration the strict form refuses.
    static const unsigned char *ContentStart(const unsigned char *p, const unsigned char *end);
    // Reads the content at p into the elements in chunks: cut(p) gives
    // where the chunk that starts at p ends (a "<", or the text's end),
    // nullptr to give up; split(p) where to cut the last chunk in two
    // parts read side by side (nullptr: not). Sets the content's end.
    template <typename Cut, typename Split>
    bool ReadInChunks(const unsigned char *p, Cut &&cut, Split &&split, qsizetype &contentEnd);
    // Clear, then keep all of text (shared) for a read of the content at
    // from, with room for its elements; false for text that cannot be read
    // in place.
    bool TakeWhole(const QByteArray &text, qsizetype from);
    // split: where to cut the content in two, -1: where SplitPoint says.
    // contentEnd: as ParseContent, where to set the content's end.
    bool Parse(const QByteArray &text, qsizetype from, qsizetype to, qsizetype split, qsizetype *contentEnd);
    bool ParseText(qsizetype from, qsizetype to, qsizetype split, qsizetype *contentEnd);
    qsizetype SplitPoint(qsizetype from, qsizetype to) const;
    // The first start tag at or after at (up to to) that follows an end
    // tag, or -1.
    qsizetype SplitPoint(qsizetype from, qsizetype to, qsizetype at) const;
    bool ParseInParts(TParser &head, const unsigned char *p, const unsigned char *split, const unsigned char *end,
                      qsizetype *contentEnd);
    void FinishRoot(uint64_t ids);
    static void SetIdMask(TEntry &e, uint64_t ids);
    // Where the attributes that follow the element's name end.
    const unsigned char *AttributesEnd(const TEntry &e) const;
    TNode FindChild(TNode node, uint8_t kind, QLatin1StringView id) const;
    TNode FindByPath(TNode node, QStringView xpath) const;
    bool SameId(const TEntry &e, QLatin1StringView id) const;
    QString Decoded(uint32_t at, uint32_t size) const;
    // An element's text: Decoded, a run of CDATA sections joined.
    QString DecodedText(uint32_t at, uint32_t size) const;
    QString TextOf(TNode item) const;
    template <typename Fn>
    auto WithText(TNode item, Fn &&fn) const;
    template <typename Fn>
    void ForEachAttribute(const TEntry &e, Fn &&fn) const;

    TFormatSettings FFormat;
    QByteArray FText;
    TEntries FNodes;
    // Where the last Item look-up found its item, to start the next one
    // after it (the one thing a look-up changes: readers of one document
    // take turns).
    mutable TNode FLastParent = NoNode;
    mutable TNode FLastItem = NoNode;
    bool FReadInParts = false;
    qint64 FMemoryBudget = 0;
    bool FOverBudget = false;
    bool FTooDeep = false;
    // Where the parts run; none: one pass here.
    TFlatRunner FRunner;
};
