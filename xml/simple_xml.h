#pragma once
// The program's small XML document model: an element tree with attributes,
// lookup by a backslash path of element names, a small XPath subset with
// one attribute predicate, typed readers with defaults, and the escaping
// of element text. The tolerant parser and the writers are in
// simple_xml_io.cpp.
//
// Element text is kept in its stored (escaped) form, EncodedText; Text
// unescapes on reading and escapes on writing. Attribute values are kept
// as plain text: the writer escapes them and the parser unescapes them.
// Names, predicate values and the word "true" compare without regard to
// the case of A to Z; every lookup takes the first match in order.
//
// A document may leave the content of chosen elements unparsed when it
// loads UTF-8 bytes (TSimpleXML::SetDeferContent): such an element keeps
// its content's bytes and parses them the first time anything reaches its
// children or text, giving the same elements a full load gives.

#include "common/currency.h"
#include "common/fx_error.h"
#include "xml/xml_list.h"
#include "xml/xml_text.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <functional>
#include <memory>
#include <memory_resource>
#include <stdexcept>
#include <vector>

class QIODevice;
class TXMLArena;
class TXMLNode;
struct TXMLDeferredContent;
class TXMLParser;
class TXMLWriter;

// Frees a node: parsed nodes live in their document's arena and are only
// destroyed there (not at all while the arena releases them as a whole);
// nodes made through the API are deleted.
struct TXMLNodeDeleter {
    void operator()(TXMLNode *node) const;
};
using TXMLNodePtr = std::unique_ptr<TXMLNode, TXMLNodeDeleter>;

// Errors of loading and saving documents (a file that cannot be opened, a
// stream that cannot be read or written).
class EXMLError : public EFXError {
public:
    using EFXError::EFXError;
};

// Stored form of a text: XML 1.0 characters with the five entities
// escaped, any other code unit as a numeric reference (&#x0001;).
QString XMLEscape(QStringView value);
// The five entity references and the numeric ones (&#x0001;, &#65;, as
// XMLEscape writes them and other writers do) back to their characters, in
// one pass; a numeric reference beyond U+10FFFF, or without digits or its
// ";", stays as it stands.
QString XMLUnescape(QStringView value);

class TXMLAttribute {
public:
    TXMLAttribute() = default;
    TXMLAttribute(const QString &name, const QString &value) : Name(name), Value(value) {}
    TXMLAttribute(TXMLAttribute &&) = default;
    TXMLAttribute &operator=(TXMLAttribute &&) = default;

    QString Name;
    QString Value;

    // name="value", the value escaped for the attribute.
    QString AsString() const;
    void AppendTo(QString &out) const;
    int32_t ValueAsInteger() const; // 0 when not a 32-bit integer
    bool ValueAsBoolean() const;    // "true" in any case of letters
};

// Attributes are kept in place: a pointer to one stays valid until the
// next attribute is added to or deleted from the same element.
class TXMLAttributes {
public:
    explicit TXMLAttributes(std::pmr::memory_resource *memory = std::pmr::new_delete_resource()) : FItems(memory) {}
    TXMLAttributes(const TXMLAttributes &) = delete;
    TXMLAttributes &operator=(const TXMLAttributes &) = delete;

    TXMLAttribute *Add();
    TXMLAttribute *AddAttribute(const QString &name, const QString &value);
    TXMLAttribute *AddAttribute(const QString &name, const char *value)
    {
        return AddAttribute(name, QString::fromUtf8(value));
    }
    TXMLAttribute *AddAttribute(const QString &name, int value);
    TXMLAttribute *AddAttribute(const QString &name, bool value);

    int Count() const { return int(FItems.size()); }
    TXMLAttribute *Items(int index);
    const TXMLAttribute *Items(int index) const;
    void Delete(int index);
    void Clear() { FItems.clear(); }
    // The first attribute of that name, or nullptr.
    TXMLAttribute *Find(QStringView name);
    const TXMLAttribute *Find(QStringView name) const;

    // Each attribute's AsString, separated by one blank.
    QString AsString() const;
    void AppendTo(QString &out) const;

private:
    friend class TSimpleXML;
    friend class TXMLNode;
    friend class TXMLParser;
    friend class TXMLWriter;
    TXMLList<TXMLAttribute> FItems;
};

class TXMLNodes {
public:
    explicit TXMLNodes(TXMLNode *node, std::pmr::memory_resource *memory = std::pmr::new_delete_resource())
        : Node(node), FItems(memory)
    {
    }
    TXMLNodes(const TXMLNodes &) = delete;
    TXMLNodes &operator=(const TXMLNodes &) = delete;
    ~TXMLNodes();

    // The element that owns the collection; it is the Parent of every node
    // added here.
    TXMLNode *const Node;

    TXMLNode *Add();
    TXMLNode *Add(const QString &name);
    // Appends a node whose Text is set to text (stored escaped).
    TXMLNode *Add(const QString &name, const QString &text);
    TXMLNode *AddFirst();
    TXMLNode *AddFirst(const QString &name);

    int Count() const { return int(FItems.size()); }
    TXMLNode *Items(int index) const;
    void Delete(int index);
    void Clear();

    QString AsString() const;
    QString AsFormattedString() const;
    void ToStringBuilder(QString &builder) const;

private:
    friend class TXMLNode;
    friend class TSimpleXML;
    friend class TXMLParser;
    friend class TXMLWriter;
    TXMLList<TXMLNodePtr> FItems;
};

// Every element of a document with a name, in document order; points to
// nodes it does not own.
using TXMLNodeList = QList<TXMLNode *>;

class TXMLNode {
public:
    // A node of the collection (which gives it its parent), or a free node
    // without parent when collection is nullptr. The collection appends
    // the node itself; see TXMLNodes::Add.
    explicit TXMLNode(TXMLNodes *collection = nullptr,
                      std::pmr::memory_resource *memory = std::pmr::new_delete_resource());
    TXMLNode(const TXMLNode &) = delete;
    TXMLNode &operator=(const TXMLNode &) = delete;
    ~TXMLNode();

    // The element name. (A parsed element's strings are the document's;
    // see xml_arena.h. Changing one goes through the node.)
    const QString &Name() const { return FName; }
    void SetName(const QString &name)
    {
        KeepOwn();
        FName = name;
    }

    const QString &EncodedText() const
    {
        Materialize();
        if (FTextInSource || FText8 || (FInArena && !FText.data_ptr().isMutable()))
            OwnText();
        return FText;
    }
    void SetEncodedText(const QString &text)
    {
        Materialize();
        KeepOwn();
        FText = text;
        FTextInSource = false;
        FText8 = nullptr;
    }
    QString Text() const;
    // Calls fn with a view of Text(), without a string of its own where
    // the stored text is plain (a number or a word read from the source).
    template <typename Fn>
    auto WithText(Fn &&fn) const
    {
        Materialize();
        char16_t buffer[PlainTextLimit];
        const QStringView plain = PlainText(buffer);
        if (!plain.isNull())
            return fn(plain);
        return fn(QStringView(Text()));
    }
    void SetText(QStringView value)
    {
        Materialize();
        KeepOwn();
        FText = XMLEscape(value);
        FTextInSource = false;
        FText8 = nullptr;
    }

    TXMLNodes &Nodes()
    {
        Materialize();
        return FNodes;
    }
    const TXMLNodes &Nodes() const
    {
        Materialize();
        return FNodes;
    }
    // (The attributes of a parsed element given for change: the element
    // takes references of its own to its strings first.)
    TXMLAttributes &Attributes()
    {
        KeepOwn();
        return FAttributes;
    }
    const TXMLAttributes &Attributes() const { return FAttributes; }
    TXMLNode *Parent() const { return FParent; }
    // 1 without a parent (the document node), a top element 2, ...
    int Level() const;

    // No children and no stored text (blanks count as text here).
    bool IsEmpty() const
    {
        Materialize();
        return FNodes.Count() == 0 && FText.isEmpty() && !FText8;
    }

    // Content left unparsed by the load (see TSimpleXML::SetDeferContent):
    // true until something reaches the element's children or text.
    bool ContentDeferred() const { return FContentDeferred; }
    // The unparsed content, the UTF-8 bytes between the start tag's ">"
    // and the end tag's "<" (to the end of the text for an element left
    // open there); empty when the content is not deferred. The bytes are
    // the document's own source, not a copy (a raw-data array over them):
    // they stay valid until the document is cleared or destroyed.
    QByteArray DeferredContent() const;
    // The document's own source that holds the unparsed content (shared,
    // not copied), with the content's range in it [from, to): the byte at
    // to is the end tag's "<", or to is the source's size. Empty when the
    // content is not deferred.
    QByteArray DeferredSource(qsizetype &from, qsizetype &to) const;
    // Parses deferred content into the element now, with the rules and
    // the memory budget of the load that deferred it; nothing for an
    // element without deferred content. False when that content took the
    // document over its budget (now or at an earlier call): the element
    // then keeps the children read up to that point, as a full load over
    // its budget keeps what it read, and the document is OverBudget.
    bool Materialize() const
    {
        if (FContentDeferred)
            MaterializeContent();
        return !FContentOverBudget;
    }
    // The content of this element went over the memory budget when it was
    // parsed late (see Materialize).
    bool ContentOverBudget() const { return FContentOverBudget; }
    // The parser met the element's end tag (or the element closed itself,
    // <X/>); false for an element the text ended inside. The tolerant
    // parse keeps such an element with what was read, and this tells a
    // whole element from a cut one. Elements made through the API count
    // as closed.
    bool EndTagSeen() const { return FEndTagSeen; }

    // Path of names separated by "\": the first child of each name, with
    // no backtracking.
    TXMLNode *FindNode(QStringView path) const;
    // SelectSingleNode of path followed by [@key="value"].
    TXMLNode *FindNode(const QString &path, const QString &key, const QString &value) const;
    // The XPath subset: names separated by "/", each with an optional
    // predicate [@key="value"].
    TXMLNode *SelectSingleNode(QStringView xpath) const;
    TXMLAttribute *FindAttribute(QStringView name)
    {
        KeepOwn();
        return FAttributes.Find(name);
    }
    const TXMLAttribute *FindAttribute(QStringView name) const { return FAttributes.Find(name); }
    // Appends every descendant of that name, depth first in document order.
    void FindNodeName(QStringView name, TXMLNodeList &list) const;

    QString NodeAsString(QStringView path) const;
    QString NodeAsString(const QString &path, const QString &key, const QString &value) const;
    int32_t NodeAsInteger(QStringView path) const;
    int32_t NodeAsInteger(const QString &path, const QString &key, const QString &value) const;
    int32_t NodeAsInteger(const QString &path, const QString &key, const QString &value, int32_t def) const;
    double NodeAsFloat(QStringView path) const;
    double NodeAsFloat(QStringView path, const TFormatSettings &fs) const;
    double NodeAsFloat(const QString &path, const QString &key, const QString &value) const;
    double NodeAsFloat(const QString &path, const QString &key, const QString &value, const TFormatSettings &fs) const;
    // Money as the raw amount x 10000 (four decimals, halves to even).
    Currency NodeAsCurrency(QStringView path) const;
    Currency NodeAsCurrency(QStringView path, const TFormatSettings &fs) const;
    Currency NodeAsCurrency(const QString &path, const QString &key, const QString &value) const;
    Currency NodeAsCurrency(const QString &path, const QString &key, const QString &value,
                            const TFormatSettings &fs) const;
    bool NodeAsBoolean(QStringView path) const;
    bool NodeAsBoolean(const QString &path, const QString &key, const QString &value) const;
    bool NodeAsBoolean(const QString &path, const QString &key, const QString &value, bool def) const;
    // Date and time from the attributes Y, MM, D, H, M, S, MS of the found
    // node's first child; 0 when missing or not a valid date and time.
    double NodeAsDateTime(QStringView path) const;
    // The same attributes on the found node itself; a zero date is taken
    // as 1 January 2000.
    double NodeAsDateTime_WithoutSubNode(QStringView path) const;
    // By key; a zero date gives the time of day alone.
    double NodeAsDateTime(const QString &path, const QString &key, const QString &value) const;
    // What NodeAsDateTime by key reads on the node it found: the date and
    // time of this node's first child (0 without children).
    double FirstChildAsDateTime() const;
    // Today's date with H, M, S, MS of the first child.
    double NodeAsTime(const QString &path, const QString &key, const QString &value) const;
    QString AttributeAsString(QStringView name) const;
    int32_t AttributeAsInteger(QStringView name) const;
    bool AttributeAsBoolean(QStringView name) const;

    // Compact form: no line breaks, no indentation.
    QString AsString() const;
    // Indented form: one blank per level below the top element, CR LF
    // after every line.
    QString AsFormattedString() const;
    void ToStringBuilder(QString &builder) const { AppendCompact(builder); }

private:
    friend class TXMLNodes;
    friend class TSimpleXML;
    friend struct TXMLNodeDeleter;
    friend class TXMLParser;
    friend class TXMLWriter;
    void AppendCompact(QString &out) const;
    void AppendFormatted(QString &out) const;
    // The text as it reads when it needs no decoding: a short ASCII text
    // of the UTF-8 source widened into buffer, or a text of the UTF-16
    // source; each without a reference. A null view otherwise.
    static constexpr int PlainTextLimit = 32;
    QStringView PlainText(char16_t (&buffer)[PlainTextLimit]) const;
    // Replaces a text that still points into the parsed source by a copy
    // of its own (for a parsed node held by the document's arena).
    void OwnText() const;
    // A parsed node about to own something outside its arena (a string
    // set through the API, a child made through it): it takes references
    // of its own to the arena's strings it shows and is kept by the arena,
    // which runs its destructor when it releases the tree. Nothing for
    // other nodes.
    void KeepOwn()
    {
        if (FInArena && !FKept)
            Keep();
    }
    void Keep();
    TXMLArena *Arena() const;
    void MaterializeContent() const;
    // The record of deferred content, kept in place of the UTF-8 text (an
    // element whose content waits has no text yet).
    TXMLDeferredContent *Deferred() const
    {
        return reinterpret_cast<TXMLDeferredContent *>(const_cast<char *>(FText8));
    }

    // Text read by the parser points into the source its document keeps:
    // FText over its UTF-16 code units (FTextInSource), or the UTF-8 bytes
    // FText8 (FText empty). Text() decodes it for the caller, and
    // EncodedText() first makes it a string with storage of its own (held
    // by the arena for a parsed node), so that no string outside the
    // document refers to the source. While FContentDeferred, FText8 holds
    // the TXMLDeferredContent record instead (FText8Size 0). A parsed
    // node's FName, FText and attribute strings are the arena's (see
    // xml_arena.h) until the node is kept.
    QString FName;
    mutable QString FText;
    TXMLNodes FNodes;
    TXMLAttributes FAttributes;
    TXMLNode *FParent = nullptr;
    mutable const char *FText8 = nullptr; // never set for an empty text
    mutable uint32_t FText8Size = 0;
    bool FInArena = false;
    bool FKept = false;      // (parsed nodes) owns what it shows, see KeepOwn
    uint32_t FKeptIndex = 0; // its place among the arena's kept nodes
    mutable bool FTextInSource = false;
    mutable bool FContentDeferred = false;
    mutable bool FContentOverBudget = false;
    bool FEndTagSeen = true;
};

class TSimpleXML {
public:
    TSimpleXML();
    TSimpleXML(const TSimpleXML &) = delete;
    TSimpleXML &operator=(const TSimpleXML &) = delete;
    ~TSimpleXML();

    // Elements nested deeper than this end the parse there; what was read
    // up to that point stays, and NestedTooDeep says so (until Clear).
    static constexpr int MaxDepth = 1000;
    bool NestedTooDeep() const { return FNestedTooDeep; }

    QString Version = QStringLiteral("1.0");
    QString Encoding = QStringLiteral("UTF-8");

    TXMLNode *Document() const { return FDocument.get(); }

    // Removes every element; Version, Encoding and the document node's own
    // text and attributes stay. The memory count starts again at 0.
    void Clear();

    // A bound on the memory that loads may give this document (the texts
    // it keeps, its elements, attributes and the names and values made for
    // them), in bytes; 0 (the default) sets none. A load that reaches it
    // stops there, keeps what was read so far and sets OverBudget. Set it
    // for documents whose bytes come from outside: the memory an element
    // costs is many times the few bytes that can spell one.
    void SetMemoryBudget(qint64 bytes) { FMemoryBudget = bytes > 0 ? bytes : 0; }
    qint64 MemoryBudget() const { return FMemoryBudget; }
    // The bound within which the content that a load defers (see
    // SetDeferContent) is parsed later, for content that holds more than
    // the rest of the document; 0 (the default): the load's own budget.
    void SetDeferredMemoryBudget(qint64 bytes) { FDeferredMemoryBudget = bytes > 0 ? bytes : 0; }
    // What the loads since the last Clear took, as the budget counts it.
    qint64 MemoryUsed() const { return FMemoryUsed; }
    // Counts bytes held for the document elsewhere (what a reader of
    // deferred content made of it, see TContentReader) against the
    // budget: a load goes on within what is left.
    void ChargeMemory(qint64 bytes) { FMemoryUsed += bytes > 0 ? bytes : 0; }
    bool OverBudget() const { return FOverBudget; }
    // What the budget counts for one parsed element, besides its
    // attributes and strings (the node and its places in the lists).
    static qint64 ElementCost();
    // What it counts for one attribute, besides its strings.
    static qint64 AttributeCost();

    // Which elements a load of UTF-8 bytes leaves with their content
    // unparsed: asked for each element that has content, after its start
    // tag is read (the element has its name, its attributes and its
    // parent, but no children yet), with its depth (a top element 1, its
    // children 2, ...). An empty rule (the default) defers nothing; loads
    // of UTF-16 and strings parse everything (a stream of code page 1252
    // is read as its UTF-8). Each load keeps the rule it was made with,
    // for the content it deferred.
    //
    // Deferred content costs the memory budget nothing until it is parsed;
    // then it counts what it would have counted in the load (give or take
    // a name or value it shares with the rest of the document, whose
    // string it makes again), within the budget that load had for it
    // (SetDeferredMemoryBudget, else its own). A load is
    // therefore not OverBudget for what its deferred content will take:
    // that shows when the content is parsed (TXMLNode::Materialize,
    // ContentOverBudget), and the rest of the document, read by then,
    // stays.
    //
    // Parsing late changes the element, as any edit does: a document read
    // by one thread after another (loaded on a worker, read on the main
    // thread) needs no more than that hand-over.
    using TDeferContentRule = std::function<bool(const TXMLNode &element, int depth)>;
    // A reader of deferred content may read it as it is met (in a form of
    // its own) and so find where it ends: given the element, the bytes
    // holding its content and the position the content starts at, it
    // gives the position of the "<" of the element's end tag, or -1 to
    // leave the content to the parser's own scan.
    using TContentReader = std::function<qsizetype(const TXMLNode &element, const QByteArray &source, qsizetype from)>;
    void SetDeferContent(TDeferContentRule rule, TContentReader reader = {})
    {
        FDeferContent = std::move(rule);
        FContentReader = std::move(reader);
    }
    const TDeferContentRule &DeferContent() const { return FDeferContent; }

    TXMLNode *FindNode(QStringView path) const { return FDocument->FindNode(path); }
    TXMLNode *SelectSingleNode(QStringView xpath) const { return FDocument->SelectSingleNode(xpath); }
    TXMLAttribute *FindAttribute(QStringView path, QStringView attribute) const;
    QString FindAttributeAsString(QStringView path, QStringView attribute) const;
    void FindNodeName(QStringView name, TXMLNodeList &list) const { FDocument->FindNodeName(name, list); }

    // The declaration line and the compact form of every top element.
    QString AsString() const;
    // The declaration line and the indented form of every top element.
    QString AsFormattedString() const;
    // AsString appended to builder, then one character of code 0.
    void ToStringBuilder(QString &builder) const;

    // Loads append after the elements already there; call Clear first.
    // Stream and file loads decode by byte-order mark (UTF-8, UTF-16 LE or
    // BE; none: UTF-8 when the bytes are UTF-8, else code page 1252) and
    // turn every line break into CR LF.
    void LoadFromString(const QString &xml);
    void LoadFromStream(QIODevice &stream);
    void LoadFromFile(const QString &fileName);
    void LoadFromFile(const QString &fileName, TXMLEncoding encoding);

    // The compact form as UTF-8 with byte-order mark, CR LF after every line.
    void SaveToStream(QIODevice &stream) const;
    void SaveToFile(const QString &fileName, bool formatted) const;
    void SaveToFile(const QString &fileName, TXMLEncoding encoding, bool formatted) const;

private:
    friend class TXMLParser;
    friend struct TXMLDeferredContent;
    // What a load that deferred content keeps for parsing it later.
    struct TLoad {
        TDeferContentRule Rule;
        qint64 Budget = 0;
        TContentReader Reader;
    };
    void Parse(const QString &text);
    // UTF-8 bytes from position from on.
    void ParseUtf8(const QByteArray &bytes, qsizetype from);
    void ParseDeclaration(QStringView tag);
    // The bytes from position from on, decoded by their byte-order mark.
    void LoadFromBytes(const QByteArray &bytes, qsizetype from = 0);
    QString DeclarationLine() const;

    // Memory of the parsed nodes, released when the document is cleared;
    // declared first so that it outlives the tree.
    std::unique_ptr<TXMLArena> FArena;
    // The texts parsed since the last Clear: parsed element texts point
    // into them.
    std::vector<QString> FSources;
    std::vector<QByteArray> FByteSources;
    // The loads since the last Clear that were made with a rule.
    std::vector<std::unique_ptr<TLoad>> FLoads;
    TXMLNodePtr FDocument;
    TDeferContentRule FDeferContent;
    TContentReader FContentReader;
    qint64 FMemoryBudget = 0;
    qint64 FDeferredMemoryBudget = 0;
    qint64 FMemoryUsed = 0;
    bool FOverBudget = false;
    bool FNestedTooDeep = false;
};
