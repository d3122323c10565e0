// Feeds arbitrary bytes to the flat document. Whatever it takes, every
// reader is called on every element, and each must give what the typed
// readers give on the element tree of the same bytes; a difference
// aborts. The same bytes read in place between the start and end tags of
// an element must be taken or refused alike and read the same (also in
// chunks, as a text still being written is read: or refused). Any
// crash, sanitizer report or hang is a fault, too.
#include "xml/dravo_flat_testing.h"
#include "xml/dravo_xml.h"
#include "xml/simple_xml.h"

#include <QBuffer>
#include <QByteArray>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

void Preorder(TXMLNode *node, std::vector<TXMLNode *> &out)
{
    out.push_back(node);
    for (int i = 0; i < node->Nodes().Count(); ++i)
        Preorder(node->Nodes().Items(i), out);
}

void Check(bool same, const char *what, size_t node)
{
    if (same)
        return;
    std::fprintf(stderr, "flat document differs from the element tree: %s at element %zu\n", what, node);
    std::abort();
}

bool SameDouble(double a, double b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

// The bytes read in place inside more markup, as a deferred content is.
void CheckInPlace(const QByteArray &bytes, const TDravoFlatTestDoc &plain, bool taken)
{
    const QByteArray before = "<DRAVOXML><GROUP ID=\"Result\"><GROUP ID=\"Tournament\">";
    const QByteArray text = before + bytes + "</GROUP></GROUP></DRAVOXML>";
    TDravoFlatTestDoc flat;
    const bool inPlace = flat.Parse(text, before.size(), before.size() + bytes.size());
    Check(inPlace == taken, "taken in place", 0);
    if (!taken) {
        // What is refused in place is refused in chunks.
        for (qsizetype at = text.indexOf('<', before.size() + 1), n = 0; at >= 0 && n < 8;
             at = text.indexOf('<', at + 1), ++n) {
            TDravoFlatTestDoc chunks;
            qsizetype chunksEnd = -1;
            if (chunks.ParseContentInChunks(text, before.size(), {at}, chunksEnd) &&
                chunksEnd == before.size() + bytes.size())
                Check(false, "taken in chunks", size_t(at));
        }
        return;
    }
    // Read up to the element's end tag, it is the same content.
    TDravoFlatTestDoc content;
    qsizetype end = -1;
    Check(content.ParseContent(text, before.size(), end) && end == before.size() + bytes.size() &&
              content.SameElements(flat),
          "read up to its end tag", 0);
    // Read in chunks as a text still being written is: cut before each
    // of the first "<"s after the start, then also the last chunk in two.
    int cuts = 0;
    for (qsizetype at = text.indexOf('<', before.size() + 1); at >= 0 && cuts < 16;
         at = text.indexOf('<', at + 1), ++cuts) {
        for (const qsizetype split : {qsizetype(-1), text.indexOf('<', at + 1)}) {
            TDravoFlatTestDoc chunks;
            qsizetype chunksEnd = -1;
            if (chunks.ParseContentInChunks(text, before.size(), {at}, chunksEnd, split))
                Check(chunksEnd == end && chunks.SameElements(content), "read in chunks", size_t(at));
        }
    }
    Check(flat.Count() == plain.Count(), "count in place", 0);
    for (TDravoFlatDoc::TNode n = 0; n < plain.Count(); ++n) {
        Check(flat.Name(n) == plain.Name(n) && flat.RawId(n) == plain.RawId(n), "name in place", size_t(n));
        Check(flat.FirstChild(n) == plain.FirstChild(n) && flat.NextSibling(n) == plain.NextSibling(n),
              "links in place", size_t(n));
        Check(flat.ItemAsString(n) == plain.ItemAsString(n), "text in place", size_t(n));
        Check(SameDouble(flat.ItemAsDateTime(n), plain.ItemAsDateTime(n)), "date in place", size_t(n));
    }
}

// The bytes cut in two at each of their first "<"s.
void CheckInTwo(const QByteArray &bytes, const TDravoFlatTestDoc &plain, bool taken)
{
    int cuts = 0;
    for (qsizetype at = bytes.indexOf('<', 1); at >= 0 && cuts < 64; at = bytes.indexOf('<', at + 1), ++cuts) {
        TDravoFlatTestDoc parts;
        Check(parts.ParseInTwo(bytes, 0, bytes.size(), at) == taken, "taken in two parts", size_t(at));
        Check(!taken || parts.SameElements(plain), "elements in two parts", size_t(at));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    TDravoFlatTestDoc flat;
    const bool taken = flat.Parse(bytes);
    CheckInPlace(bytes, flat, taken);
    CheckInTwo(bytes, flat, taken);
    if (!taken)
        return 0;

    QByteArray withBom = bytes.startsWith("\xEF\xBB\xBF") ? bytes : QByteArray("\xEF\xBB\xBF") + bytes;
    QBuffer buffer(&withBom);
    buffer.open(QIODevice::ReadOnly);
    TDravoXml dom;
    dom.LoadFromStream(buffer);
    std::vector<TXMLNode *> nodes;
    Preorder(dom.XmlDoc()->Document(), nodes);
    Check(flat.Count() == int(nodes.size()), "count", 0);

    // The IDs to look for: each element's ID attribute as the tree holds
    // it (where Latin-1 spells it), a few fixed ones.
    std::vector<QByteArray> ids = {"", "ID", "a/b", "x"};
    for (size_t i = 1; i < nodes.size() && ids.size() < 40; ++i) {
        const QString v = nodes[i]->AttributeAsString(u"ID");
        bool latin = true;
        for (QChar c : v)
            latin &= c.unicode() < 0x100;
        if (latin && !v.isEmpty())
            ids.push_back(v.toLatin1());
    }
    auto indexOf = [&nodes](const TXMLNode *n) -> TDravoFlatDoc::TNode {
        for (size_t i = 0; i < nodes.size(); ++i)
            if (nodes[i] == n)
                return TDravoFlatDoc::TNode(i);
        return TDravoFlatDoc::NoNode;
    };
    for (size_t i = 0; i < nodes.size(); ++i) {
        TXMLNode *n = nodes[i];
        const auto node = TDravoFlatDoc::TNode(i);
        if (i > 0)
            Check(QString::fromUtf8(flat.Name(node)) == n->Name(), "name", i);
        flat.RawId(node);
        Check(flat.ItemAsString(node) == dom.ItemAsString(n), "text", i);
        Check(flat.ItemAsInteger(node, -7) == dom.ItemAsInteger(n, -7), "integer", i);
        Check(flat.ItemAsBoolean(node, true) == dom.ItemAsBoolean(n, true), "boolean", i);
        Check(SameDouble(flat.ItemAsFloat(node), dom.ItemAsFloat(n)), "float", i);
        Check(SameDouble(flat.ItemAsDateTime(node), dom.ItemAsDateTime(n)), "date", i);
        int children = 0;
        flat.ForEachChild(node, [&children](TDravoFlatDoc::TNode) { ++children; });
        Check(children == n->Nodes().Count(), "children", i);
        if (n->Nodes().Count() == 0)
            continue;
        for (const QByteArray &raw : ids) {
            const QLatin1StringView id(raw);
            const QString wide = QString::fromLatin1(raw);
            Check(flat.Item(node, id) == indexOf(n->FindNode(QStringLiteral("ITEM"), QStringLiteral("ID"), wide)),
                  "item", i);
            Check(flat.Group(node, id) == indexOf(dom.GetGroup(n, wide)), "group", i);
            Check(flat.GetItemAsInteger(node, id, 3) == dom.GetItemAsInteger(n, wide, 3), "item integer", i);
            Check(SameDouble(flat.GetItemAsDateTime(node, id), dom.GetItemAsDateTime(n, wide)), "item date", i);
        }
    }
    return 0;
}
