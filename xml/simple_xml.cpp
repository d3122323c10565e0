/*
 * Holds the XML tree in memory: it escapes and decodes text, finds elements and attributes by
 * name, turns their text into typed values and frees the storage behind them. Nodes come from two
 * places: parsed ones lie in the document's arena and may show text still in the parsed source,
 * while those added through the API are made on the heap. Lookups materialize a node before
 * walking its children, take the first match, and hand it to the NodeAs readers, which decode it
 * through Text and fall back to a default. Teardown has a fixed order: BeginRelease, drop the
 * tree, then Release, because the node deleter asks the arena whether it is releasing.
 */
#include "xml/simple_xml.h"

#include "xml/xml_arena.h"

#include "common/currency.h"
#include "common/datetime.h"
#include "common/text_compare.h"

#include <algorithm>
#include <cstring>

namespace {

// Writes four fixed hexadecimal digits, highest first, as shift runs 12, 8, 4, 0: 0x0B becomes
// "&#x000B;". NumericReference reads this form back.
void AppendHex(QString &out, char16_t c)
{
    static const char hex[] = "0123456789ABCDEF";
    out += u"&#x";
    for (int shift = 12; shift >= 0; shift -= 4)
        out += QLatin1Char(hex[(c >> shift) & 0xF]);
    out += u';';
}

// Attribute values as written: & < > and " escaped.
void AppendAttributeValue(QString &out, const QString &value)
{
    const char16_t *s = reinterpret_cast<const char16_t *>(value.constData());
    const qsizetype n = value.size();
    // run is the first character not yet written, so plain stretches are copied in one piece. For
    // a<b the "<" at index 1 flushes "a", appends "&lt;" and sets run to 2; the "b" goes out after
    // the loop.
    qsizetype run = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = s[i];
        const char16_t *rep;
        switch (c) {
        case u'&':
            rep = u"&amp;";
            break;
        case u'<':
            rep = u"&lt;";
            break;
        case u'>':
            rep = u"&gt;";
            break;
        case u'"':
            rep = u"&quot;";
            break;
        default:
            // Goes on with the for loop, past the flush below, so rep is set whenever it is used.
            continue;
        }
        out.append(QStringView(s + run, i - run));
        out.append(rep);
        run = i + 1;
    }
    out.append(QStringView(s + run, n - run));
}

using XmlText::FullDateTime;
using XmlText::TimeOnly;
using XmlText::ZeroDate;

// A missing or malformed attribute counts as 0, because AttributeAsInteger falls back to 0.
TDateParts ReadDateParts(const TXMLNode &node)
{
    return XmlText::ReadDateParts([&node](QStringView name) { return node.AttributeAsInteger(name); });
}

// Builds the one-step predicate that SelectSingleNode takes apart again, such as
// ITEM[@ID="Total"].
QString KeyPath(const QString &path, const QString &key, const QString &value)
{
    return path + QStringLiteral("[@") + key + QStringLiteral("=\"") + value + QStringLiteral("\"]");
}

} // namespace

// Escapes element text so that XMLUnescape restores the same UTF-16 code units, including control
// characters and lone surrogates, which are written as numeric references.
QString XMLEscape(QStringView value)
{
    QString out;
    out.reserve(value.size() + 8);
    const char16_t *s = value.utf16();
    const qsizetype n = value.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = s[i];
        // Pairs must be recognised before the range test below, which rejects D800 to DFFF:
        // U+1F600 arrives as D83D DE00 and is copied unchanged. A half without its partner, also
        // one at the very end, falls through and becomes a reference.
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(s[i + 1])) {
            out += QChar(c);
            out += QChar(s[i + 1]);
            ++i;
            continue;
        }
        // False for control characters other than tab, line feed and carriage return, for lone
        // surrogates, and for FFFE and FFFF. 0x01, for example, is written as "&#x0001;".
        const bool xmlChar =
            c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD);
        if (!xmlChar) {
            AppendHex(out, c);
            continue;
        }
        switch (c) {
        case u'"':
            out += u"&quot;";
            break;
        case u'&':
            out += u"&amp;";
            break;
        case u'\'':
            out += u"&apos;";
            break;
        case u'<':
            out += u"&lt;";
            break;
        case u'>':
            out += u"&gt;";
            break;
        default:
            out += QChar(c);
        }
    }
    return out;
}

// The text is stored in one of three forms: UTF-8 bytes in the source (FText8), UTF-16 shown from
// the source (FTextInSource), or a string in FText alone. References stay encoded in the node and
// are decoded anew on each call.
QString TXMLNode::Text() const
{
    Materialize();
    // A text still in the parsed source is decoded for the caller alone:
    // the node keeps no second copy of it.
    if (FText8) {
        QString text = XmlText::DecodeUtf8Text(FText8, FText8Size);
        // Searching the raw bytes is enough: in UTF-8 a byte below 0x80 is never part of a longer
        // sequence, so a '&' byte is a real ampersand.
        return std::memchr(FText8, '&', FText8Size) ? XMLUnescape(text) : text;
    }
    if (FText.contains(u'&'))
        return XMLUnescape(FText);
    // Copies the characters instead of sharing FText, since they belong to the parsed source,
    // which Clear drops while the caller may still hold the result.
    if (FTextInSource)
        return QString(FText.constData(), FText.size());
    // Most texts hold no reference at all: share the stored string.
    return FText;
}

// Gives the text without allocating, where that is possible. A null view means "use Text()
// instead"; an empty text gives an empty view that is not null. The result may point into buffer
// or into the source, so it must not outlive either.
QStringView TXMLNode::PlainText(char16_t (&buffer)[PlainTextLimit]) const
{
    if (FText8) {
        if (FText8Size > uint32_t(PlainTextLimit))
            return {};
        // An ASCII byte widens to the same UTF-16 unit. A byte from 0x80 up belongs to a longer
        // sequence and '&' may start a reference, so both need the full decoding in Text.
        for (uint32_t i = 0; i < FText8Size; ++i) {
            const auto c = static_cast<unsigned char>(FText8[i]);
            if (c >= 0x80 || c == '&')
                return {};
            buffer[i] = char16_t(c);
        }
        return QStringView(buffer, qsizetype(FText8Size));
    }
    // A null FText is turned into a non-null empty view, or the caller would take an empty text
    // for a refusal.
    if (FTextInSource && !FText.contains(u'&'))
        return FText.isNull() ? QStringView(u"") : QStringView(FText);
    return {};
}

// Makes the text independent of the parsed source, with its references still encoded. A parsed
// node that is not kept holds no string references of its own and may go without a destructor
// call, so the arena holds the copy and the node merely shows it; other nodes own the copy
// directly.
void TXMLNode::OwnText() const
{
    QString own = FText8 ? XmlText::DecodeUtf8Text(FText8, FText8Size) : QString(FText.constData(), FText.size());
    if (FInArena && !FKept)
        TXMLArena::Show(FText, Arena()->Hold(std::move(own)));
    else
        FText = std::move(own);
    // Text and PlainText test FText8 first, so it has to be reset before they will use the new
    // FText.
    FText8 = nullptr;
    FText8Size = 0;
    FTextInSource = false;
}

// Heap nodes are deleted. A parsed node has its destructor run, but its memory stays in the
// arena's block until the release; during a release it is left untouched, since its block goes as
// a whole.
void TXMLNodeDeleter::operator()(TXMLNode *node) const
{
    if (!node)
        return;
    if (node->FInArena) {
        if (!node->Arena()->Releasing())
            node->~TXMLNode();
    } else {
        delete node;
    }
}

namespace {

// The numeric reference at the start of rest ("&#" then decimal digits, or
// "&#x" then hexadecimal ones, and ";"): its length, and its value in
// code; 0 when rest holds none the reader takes.
qsizetype NumericReference(QStringView rest, char32_t &code)
{
    // Four characters is the shortest form, as in "&#9;". The caller has already found the '&' at
    // rest[0].
    if (rest.size() < 4 || rest[1] != u'#')
        return 0;
    const bool hex = rest[2] == u'x' || rest[2] == u'X';
    qsizetype i = hex ? 3 : 2;
    const qsizetype digits = i;
    char32_t value = 0;
    for (; i < rest.size(); ++i) {
        const char16_t c = rest[i].unicode();
        int digit;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (hex && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (hex && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        else
            break;
        // For "&#x41;" value goes 4, then 4 * 16 + 1 = 65; the loop stops at the ";" at index 5
        // and the length returned is 6.
        value = value * (hex ? 16 : 10) + char32_t(digit);
        // Testing after each digit also keeps the next multiplication within 32 bits, however many
        // digits follow.
        if (value > 0x10FFFF)
            return 0;
    }
    // Refuses a reference without digits, such as "&#x;", and one that does not end in ";".
    if (i == digits || i >= rest.size() || rest[i] != u';')
        return 0;
    code = value;
    return i + 1;
}

} // namespace

// Decodes in a single pass and does not scan its own output again: "&amp;lt;" gives "&lt;", not
// "<". The five named entities are matched in lower case, and a reference it does not recognise
// stays as written.
QString XMLUnescape(QStringView value)
{
    qsizetype amp = value.indexOf(u'&');
    if (amp < 0)
        return value.toString();
    struct Entity {
        QStringView Text;
        QChar Char;
    };
    static const Entity entities[] = {
        {u"&amp;", u'&'}, {u"&lt;", u'<'}, {u"&gt;", u'>'}, {u"&apos;", u'\''}, {u"&quot;", u'"'},
    };
    QString out;
    out.reserve(value.size());
    // As in AppendAttributeValue, run is the start of the input not yet copied.
    qsizetype run = 0;
    while (amp >= 0) {
        const QStringView rest = value.sliced(amp);
        const Entity *hit = nullptr;
        for (const Entity &e : entities)
            if (rest.startsWith(e.Text)) {
                hit = &e;
                break;
            }
        char32_t code = 0;
        const qsizetype numeric = hit ? 0 : NumericReference(rest, code);
        if (hit || numeric > 0) {
            out.append(value.sliced(run, amp - run));
            if (hit) {
                out.append(hit->Char);
                run = amp + hit->Text.size();
            } else {
                // A code unit the writer wrote as a reference (a lone
                // surrogate among them) comes back as that code unit.
                if (code > 0xFFFF) {
                    // A code above FFFF needs two UTF-16 units: "&#x1F600;" becomes D83D DE00.
                    out.append(QChar(QChar::highSurrogate(code)));
                    out.append(QChar(QChar::lowSurrogate(code)));
                } else {
                    out.append(QChar(char16_t(code)));
                }
                run = amp + numeric;
            }
            amp = value.indexOf(u'&', run);
        } else {
            // run stays where it is, so the unrecognised '&' is copied along with the text around
            // it: "a & b" comes back unchanged.
            amp = value.indexOf(u'&', amp + 1);
        }
    }
    out.append(value.sliced(run));
    return out;
}

// --- TXMLAttribute / TXMLAttributes ---------------------------------------

QString TXMLAttribute::AsString() const
{
    QString out;
    AppendTo(out);
    return out;
}

void TXMLAttribute::AppendTo(QString &out) const
{
    out += Name;
    out += u"=\"";
    AppendAttributeValue(out, Value);
    out += u'"';
}

int32_t TXMLAttribute::ValueAsInteger() const
{
    return XmlText::StrToIntDef(Value, 0);
}

// Accepts "true" in either case; other values, "1" among them, are false.
bool TXMLAttribute::ValueAsBoolean() const
{
    return SameText(Value, u"true");
}

TXMLAttribute *TXMLAttributes::Add()
{
    return &FItems.emplace_back();
}

TXMLAttribute *TXMLAttributes::AddAttribute(const QString &name, const QString &value)
{
    return &FItems.emplace_back(name, value);
}

TXMLAttribute *TXMLAttributes::AddAttribute(const QString &name, int value)
{
    return AddAttribute(name, QString::number(value));
}

TXMLAttribute *TXMLAttributes::AddAttribute(const QString &name, bool value)
{
    return AddAttribute(name, value ? QStringLiteral("true") : QStringLiteral("false"));
}

// An index out of range gives nullptr, and Delete ignores one, so callers may probe without
// checking Count first.
TXMLAttribute *TXMLAttributes::Items(int index)
{
    return (index >= 0 && index < Count()) ? &FItems[size_t(index)] : nullptr;
}

const TXMLAttribute *TXMLAttributes::Items(int index) const
{
    return (index >= 0 && index < Count()) ? &FItems[size_t(index)] : nullptr;
}

void TXMLAttributes::Delete(int index)
{
    if (index >= 0 && index < Count())
        FItems.erase(size_t(index));
}

// The first match wins. Adding does not look for an existing name, so a later duplicate is written
// out by AppendTo but not found here.
TXMLAttribute *TXMLAttributes::Find(QStringView name)
{
    for (TXMLAttribute &a : FItems)
        if (SameText(a.Name, name))
            return &a;
    return nullptr;
}

const TXMLAttribute *TXMLAttributes::Find(QStringView name) const
{
    for (const TXMLAttribute &a : FItems)
        if (SameText(a.Name, name))
            return &a;
    return nullptr;
}

QString TXMLAttributes::AsString() const
{
    QString out;
    AppendTo(out);
    return out;
}

// Puts one space between attributes and none before the first, so the caller supplies the space
// after the element name.
void TXMLAttributes::AppendTo(QString &out) const
{
    for (size_t i = 0; i < FItems.size(); ++i) {
        if (i > 0)
            out += u' ';
        FItems[i].AppendTo(out);
    }
}

// --- TXMLNodes -------------------------------------------------------------

TXMLNodes::~TXMLNodes() = default;

// The list holds owning pointers, so the returned node keeps its address while siblings come and
// go; it dies with its entry. KeepOwn comes before the insert because the arena's release runs
// destructors just for the nodes registered with it, and a heap child depends on its parent's.
TXMLNode *TXMLNodes::Add()
{
    // (A parsed parent owns the new node: the arena frees it.)
    Node->KeepOwn();
    FItems.emplace_back(new TXMLNode(this));
    return FItems.back().get();
}

TXMLNode *TXMLNodes::Add(const QString &name)
{
    TXMLNode *node = Add();
    node->FName = name;
    return node;
}

TXMLNode *TXMLNodes::Add(const QString &name, const QString &text)
{
    TXMLNode *node = Add(name);
    node->SetText(text);
    return node;
}

// Shifts the index of the existing children by one. Since lookups take the first match, a node
// added here hides a later sibling of the same name.
TXMLNode *TXMLNodes::AddFirst()
{
    Node->KeepOwn();
    FItems.emplace_front(new TXMLNode(this));
    return FItems.front().get();
}

TXMLNode *TXMLNodes::AddFirst(const QString &name)
{
    TXMLNode *node = AddFirst();
    node->FName = name;
    return node;
}

TXMLNode *TXMLNodes::Items(int index) const
{
    return (index >= 0 && index < Count()) ? FItems[size_t(index)].get() : nullptr;
}

// Pointers to the removed node and to nodes below it are invalid afterwards, also for a parsed
// node whose memory stays in the arena.
void TXMLNodes::Delete(int index)
{
    if (index >= 0 && index < Count())
        FItems.erase(size_t(index));
}

void TXMLNodes::Clear()
{
    FItems.clear();
}

// --- TXMLNode ----------------------------------------------------------------

TXMLNode::TXMLNode(TXMLNodes *collection, std::pmr::memory_resource *memory)
    : FNodes(this, memory), FAttributes(memory), FParent(collection ? collection->Node : nullptr)
{
}

TXMLNode::~TXMLNode()
{
    // The lists of a parsed node are in the arena, freed with it; so are
    // the strings it shows, unless it took references of its own.
    if (FInArena) {
        // A kept node is registered with the arena; Forget ends that, so that a later Release does
        // not destroy it a second time.
        if (FKept) {
            Arena()->Forget(FKeptIndex);
        } else {
            // Must happen before the member destructors run, which would otherwise give back
            // string references this node never took.
            TXMLArena::Drop(FName);
            TXMLArena::Drop(FText);
            for (TXMLAttribute &a : FAttributes.FItems) {
                TXMLArena::Drop(a.Name);
                TXMLArena::Drop(a.Value);
            }
        }
        FNodes.FItems.Abandon();
        FAttributes.FItems.Abandon();
    }
}

// The cast holds for parsed nodes alone, so test FInArena before calling this.
TXMLArena *TXMLNode::Arena() const
{
    // (A parsed node's lists take their memory from the arena.)
    return static_cast<TXMLArena *>(FNodes.FItems.Memory());
}

// Turns the strings a parsed node shows into strings it owns, by taking the references that its
// member destructors will later give back. If the registration throws, no count has changed yet
// and the node is as before.
void TXMLNode::Keep()
{
    // (Kept first: the references taken below are then given back by the
    // release, however the node is changed afterwards.)
    FKeptIndex = Arena()->Keep(this);
    FKept = true;
    FName.data_ptr().ref();
    FText.data_ptr().ref();
    for (TXMLAttribute &a : FAttributes.FItems) {
        a.Name.data_ptr().ref();
        a.Value.data_ptr().ref();
    }
}

// Counts the node itself, so the document node is at level 1 and the elements directly below it at
// level 2.
int TXMLNode::Level() const
{
    int level = 1;
    for (const TXMLNode *p = FParent; p; p = p->FParent)
        ++level;
    return level;
}

// Follows names separated by backslashes, one level per name. It commits to the first match at
// each level and does not go back: for A\B with two A children, a B under the second is not found.
TXMLNode *TXMLNode::FindNode(QStringView path) const
{
    const TXMLNode *node = this;
    for (;;) {
        node->Materialize();
        const qsizetype sep = path.indexOf(u'\\');
        const QStringView segment = sep < 0 ? path : path.first(sep);
        TXMLNode *child = nullptr;
        for (const auto &c : node->FNodes.FItems)
            if (SameText(c->FName, segment)) {
                child = c.get();
                break;
            }
        if (!child || sep < 0)
            return child;
        node = child;
        path = path.sliced(sep + 1);
    }
}

namespace {

// Text that reads the same inside a path predicate: none of the
// characters that delimit its parts.
bool IsPlainPathText(QStringView s)
{
    // An empty text passes, so an empty value still takes the short way in FindNode, where it
    // means that the attribute is not tested.
    for (const QChar c : s)
        if (c == u'/' || c == u'[' || c == u']' || c == u'@' || c == u'=' || c == u'"')
            return false;
    return true;
}

} // namespace

TXMLNode *TXMLNode::FindNode(const QString &path, const QString &key, const QString &value) const
{
    // Text holding a delimiter takes the general route, so that it is split just as a path written
    // by hand would be.
    if (!IsPlainPathText(path) || !IsPlainPathText(key) || !IsPlainPathText(value))
        return SelectSingleNode(KeyPath(path, key, value));
    // One step with one attribute, as SelectSingleNode reads it, without
    // building the path and reading it back: the typed document looks up
    // every item of every record this way.
    Materialize();
    for (const auto &c : FNodes.FItems) {
        if (!SameText(c->FName, path))
            continue;
        // With an empty value the first child of the right name is returned, whatever its
        // attributes. SelectSingleNode has the same rule, and the two must stay in step.
        if (!value.isEmpty()) {
            const TXMLAttribute *a = c->FAttributes.Find(key);
            if (!a || !SameText(a->Value, value))
                continue;
        }
        return c.get();
    }
    return nullptr;
}

// Splits one step off xpath per pass and searches the children of the node found so far. Like
// FindNode it keeps to the first match of a step, even if a later sibling would have satisfied the
// rest of the path.
TXMLNode *TXMLNode::SelectSingleNode(QStringView xpath) const
{
    const TXMLNode *node = this;
    for (;;) {
        QStringView rest;
        const XmlText::TXPathStep step = XmlText::SplitXPathStep(xpath, rest);
        const QStringView name = step.Name;
        const QStringView key = step.Key;
        const QStringView value = step.Value;

        TXMLNode *child = nullptr;
        node->Materialize();
        for (const auto &c : node->FNodes.FItems) {
            if (!SameText(c->FName, name))
                continue;
            if (!value.isEmpty()) {
                const TXMLAttribute *a = c->FAttributes.Find(key);
                if (!a || !SameText(a->Value, value))
                    continue;
            }
            child = c.get();
            break;
        }
        if (!child || rest.isEmpty())
            return child;
        node = child;
        xpath = rest;
    }
}

// Collects matching descendants at any depth in document order, a parent before its children; the
// node itself is not tested. It appends to list without clearing it, and recurses as deep as the
// tree.
void TXMLNode::FindNodeName(QStringView name, TXMLNodeList &list) const
{
    Materialize();
    for (const auto &c : FNodes.FItems) {
        if (SameText(c->FName, name))
            list.append(c.get());
        c->FindNodeName(name, list);
    }
}

// A missing element and an empty one both give an empty string; use FindNode where the difference
// matters.
QString TXMLNode::NodeAsString(QStringView path) const
{
    const TXMLNode *n = FindNode(path);
    return n ? n->Text() : QString();
}

QString TXMLNode::NodeAsString(const QString &path, const QString &key, const QString &value) const
{
    const TXMLNode *n = FindNode(path, key, value);
    return n ? n->Text() : QString();
}

int32_t TXMLNode::NodeAsInteger(QStringView path) const
{
    const TXMLNode *n = FindNode(path);
    return n ? XmlText::StrToIntDef(n->Text(), 0) : 0;
}

int32_t TXMLNode::NodeAsInteger(const QString &path, const QString &key, const QString &value) const
{
    return NodeAsInteger(path, key, value, 0);
}

// def stands in for a missing element as well as for text that is not an integer.
int32_t TXMLNode::NodeAsInteger(const QString &path, const QString &key, const QString &value, int32_t def) const
{
    const TXMLNode *n = FindNode(path, key, value);
    return n ? XmlText::StrToIntDef(n->Text(), def) : def;
}

double TXMLNode::NodeAsFloat(QStringView path) const
{
    return NodeAsFloat(path, ProgramFormatSettings());
}

// v counts only when the conversion succeeds, so malformed text gives 0 and cannot be told from a
// stored 0.
double TXMLNode::NodeAsFloat(QStringView path, const TFormatSettings &fs) const
{
    const TXMLNode *n = FindNode(path);
    double v = 0;
    return n && XmlText::TryStrToFloat(n->Text(), fs, v) ? v : 0;
}

double TXMLNode::NodeAsFloat(const QString &path, const QString &key, const QString &value) const
{
    return NodeAsFloat(path, key, value, ProgramFormatSettings());
}

double TXMLNode::NodeAsFloat(const QString &path, const QString &key, const QString &value,
                             const TFormatSettings &fs) const
{
    const TXMLNode *n = FindNode(path, key, value);
    double v = 0;
    return n && XmlText::TryStrToFloat(n->Text(), fs, v) ? v : 0;
}

Currency TXMLNode::NodeAsCurrency(QStringView path) const
{
    return NodeAsCurrency(path, ProgramFormatSettings());
}

// Works as NodeAsFloat does, with a default-constructed Currency for missing or malformed text.
Currency TXMLNode::NodeAsCurrency(QStringView path, const TFormatSettings &fs) const
{
    const TXMLNode *n = FindNode(path);
    Currency v;
    return n && XmlText::TryStrToCurrency(n->Text(), fs, v) ? v : Currency();
}

Currency TXMLNode::NodeAsCurrency(const QString &path, const QString &key, const QString &value) const
{
    return NodeAsCurrency(path, key, value, ProgramFormatSettings());
}

Currency TXMLNode::NodeAsCurrency(const QString &path, const QString &key, const QString &value,
                                  const TFormatSettings &fs) const
{
    const TXMLNode *n = FindNode(path, key, value);
    Currency v;
    return n && XmlText::TryStrToCurrency(n->Text(), fs, v) ? v : Currency();
}

bool TXMLNode::NodeAsBoolean(QStringView path) const
{
    const TXMLNode *n = FindNode(path);
    return n && SameText(n->Text(), u"true");
}

bool TXMLNode::NodeAsBoolean(const QString &path, const QString &key, const QString &value) const
{
    return NodeAsBoolean(path, key, value, false);
}

// def applies just to a missing element. One that is present with text other than "true" reads as
// false even when def is true, unlike the integer reader, which uses its default for malformed
// text too.
bool TXMLNode::NodeAsBoolean(const QString &path, const QString &key, const QString &value, bool def) const
{
    const TXMLNode *n = FindNode(path, key, value);
    return n ? SameText(n->Text(), u"true") : def;
}

// The date parts are attributes of the element's first child, whatever that child is called.
// Without a child the result is 0.
double TXMLNode::NodeAsDateTime(QStringView path) const
{
    const TXMLNode *n = FindNode(path);
    if (!n || n->Nodes().Count() == 0)
        return 0;
    return FullDateTime(ReadDateParts(*n->FNodes.Items(0)));
}

// Reads the attributes of the element itself. A zero date is replaced by 1 January 2000, so an
// element holding just the time 08:30 gives that day at 08:30; a missing element gives 0.
double TXMLNode::NodeAsDateTime_WithoutSubNode(QStringView path) const
{
    const TXMLNode *n = FindNode(path);
    if (!n)
        return 0;
    TDateParts p = ReadDateParts(*n);
    if (ZeroDate(p)) {
        p.Y = 2000;
        p.MM = 1;
        p.D = 1;
    }
    return FullDateTime(p);
}

double TXMLNode::NodeAsDateTime(const QString &path, const QString &key, const QString &value) const
{
    const TXMLNode *n = FindNode(path, key, value);
    return n ? n->FirstChildAsDateTime() : 0;
}

// When the date parts are zero the result is the time of day alone, where NodeAsDateTime by plain
// path passes them to FullDateTime unchanged.
double TXMLNode::FirstChildAsDateTime() const
{
    if (Nodes().Count() == 0)
        return 0;
    const TDateParts p = ReadDateParts(*FNodes.Items(0));
    return ZeroDate(p) ? TimeOnly(p) : FullDateTime(p);
}

// Takes the time parts of the first child, ignores its date and adds today's. An impossible time,
// such as hour 25, gives plain 0 and not today's date.
double TXMLNode::NodeAsTime(const QString &path, const QString &key, const QString &value) const
{
    const TXMLNode *n = FindNode(path, key, value);
    if (!n || n->Nodes().Count() == 0)
        return 0;
    const TDateParts p = ReadDateParts(*n->FNodes.Items(0));
    double time = 0;
    if (!TryEncodeTime(p.H, p.M, p.S, p.MS, time))
        return 0;
    return Today() + time;
}

// A missing attribute gives an empty string here, and 0 or false in the two readers below.
QString TXMLNode::AttributeAsString(QStringView name) const
{
    const TXMLAttribute *a = FAttributes.Find(name);
    return a ? a->Value : QString();
}

int32_t TXMLNode::AttributeAsInteger(QStringView name) const
{
    const TXMLAttribute *a = FAttributes.Find(name);
    return a ? a->ValueAsInteger() : 0;
}

bool TXMLNode::AttributeAsBoolean(QStringView name) const
{
    const TXMLAttribute *a = FAttributes.Find(name);
    return a && a->ValueAsBoolean();
}

// --- TSimpleXML (model part; parsing and writing in simple_xml_io.cpp) -----

TSimpleXML::TSimpleXML() : FArena(std::make_unique<TXMLArena>()), FDocument(new TXMLNode())
{
    // The document node is made on the heap, outside the arena, which is why it can outlive the
    // release in Clear.
    FDocument->FName = QStringLiteral("Document");
}

TSimpleXML::~TSimpleXML()
{
    // The parsed tree goes with the arena, as in Clear.
    FArena->BeginRelease();
    // Has to come between the two arena calls: the deleters read FInArena in the parsed nodes,
    // whose memory Release frees.
    FDocument.reset();
    FArena->Release();
}

void TSimpleXML::Clear()
{
    // Every parsed node hangs below the document node: the arena frees
    // them all at once (the elements made through the API are deleted);
    // the document node itself keeps its text.
    FArena->BeginRelease();
    FDocument->FNodes.Clear();
    FArena->Release();
    // The document node's text may still lie in the sources cleared below, so it is copied out
    // first.
    if (FDocument->FTextInSource || FDocument->FText8)
        FDocument->OwnText();
    FSources.clear();
    FByteSources.clear();
    FLoads.clear();
    // The memory count and the two load flags start afresh, so the next load is not judged by the
    // previous one.
    FMemoryUsed = 0;
    FOverBudget = false;
    FNestedTooDeep = false;
}

qint64 TSimpleXML::ElementCost()
{
    // The node, its pointer in its parent's list and its place on the
    // parser's stack of waiting children.
    return qint64(sizeof(TXMLNode) + 2 * sizeof(TXMLNodePtr));
}

// Counts the attribute's record alone, not the characters of its name and value.
qint64 TSimpleXML::AttributeCost()
{
    return qint64(sizeof(TXMLAttribute));
}

// nullptr stands for a missing element as well as for a missing attribute.
TXMLAttribute *TSimpleXML::FindAttribute(QStringView path, QStringView attribute) const
{
    TXMLNode *n = FindNode(path);
    return n ? n->FindAttribute(attribute) : nullptr;
}

QString TSimpleXML::FindAttributeAsString(QStringView path, QStringView attribute) const
{
    const TXMLNode *n = FindNode(path);
    const TXMLAttribute *a = n ? n->FindAttribute(attribute) : nullptr;
    return a ? a->Value : QString();
}

// --- TXMLArena -----------------------------------------------------------------

void *TXMLArena::do_allocate(size_t bytes, size_t alignment)
{
    // The outer remainder turns a full step into none. With alignment 8, address 13 gives (8 - 5)
    // % 8 = 3 and moves to 16, while 16 gives (8 - 0) % 8 = 0 and stays.
    auto align = [alignment](char *p) {
        return p + (alignment - reinterpret_cast<uintptr_t>(p) % alignment) % alignment;
    };
    if (FNext) {
        char *p = align(FNext);
        if (size_t(p - FNext) + bytes <= FLeft) {
            FLeft -= size_t(p - FNext) + bytes;
            FNext = p + bytes;
            return p;
        }
    }
    // Reserving first means that push_back cannot throw once the block is allocated, which would
    // leak it.
    FBlocks.reserve(FBlocks.size() + 1);
    // Adding alignment leaves room for the worst padding. The limit also bounds waste: a request
    // that gets past this test needs at most a quarter of a block, so less than that is left
    // unused in the block it replaces.
    if (bytes + alignment > BlockSize / 4) {
        // A large request gets a block of its own; the current block stays.
        char *block = static_cast<char *>(::operator new(bytes + alignment));
        FBlocks.push_back(block);
        return align(block);
    }
    char *block = static_cast<char *>(::operator new(BlockSize));
    FBlocks.push_back(block);
    char *p = align(block);
    FNext = p + bytes;
    FLeft = BlockSize - size_t(p - block) - bytes;
    return p;
}

void TXMLArena::Release()
{
    // Stays set while the kept nodes' destructors run, so that TXMLNodeDeleter passes over their
    // parsed children.
    FReleasing = true;
    // (A kept node's destructor frees only what it owns outside the arena:
    // its parsed children are left to this release.)
    for (size_t i = 0; i < FKept.size(); ++i)
        if (TXMLNode *node = FKept[i])
            node->~TXMLNode();
    // Kept nodes lie in the blocks and may show strings held in FWords, so neither may go before
    // their destructors have run.
    FKept.clear();
    FWords.clear();
    for (void *block : FBlocks)
        ::operator delete(block);
    FBlocks.clear();
    // With no current block, the next allocation starts a new one; the arena can be used again
    // after a release.
    FNext = nullptr;
    FLeft = 0;
    FReleasing = false;
}

// Stores a string for nodes that show it without holding a reference, so its characters last until
// Release clears FWords.
const QString &TXMLArena::Hold(QString &&text)
{
    if (text.isEmpty()) {
        // Empty texts share the one FEmpty, which gets storage of its own on first use, and add
        // nothing to FWords.
        if (!FEmpty.data_ptr().isMutable())
            FEmpty.reserve(1);
        return FEmpty;
    }
    // isMutable is false for characters without an allocated header, such as a QStringLiteral or
    // raw data; these are copied so that FWords owns what it holds.
    if (!text.data_ptr().isMutable())
        text = QString(text.constData(), text.size());
    return FWords.emplace_back(std::move(text));
}

// Registers a node whose destructor Release must run, and returns its position for the later
// Forget. The position is stored in 32 bits, so a list that has outgrown them is refused before
// anything is added.
uint32_t TXMLArena::Keep(TXMLNode *node)
{
    if (FKept.size() >= UINT32_MAX)
        throw std::bad_alloc();
    FKept.push_back(node);
    return uint32_t(FKept.size() - 1);
}
