// Feeds arbitrary bytes to the XML loader, then writes, re-parses and
// queries what it built; loads that defer content must read the same.
// Any crash, sanitizer report or hang is a fault.
#include "xml/dravo_flat.h"
#include "xml/dravo_xml.h"
#include "xml/simple_xml.h"

#include <QBuffer>
#include <QByteArray>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);

    TSimpleXML doc;
    doc.LoadFromStream(buffer);
    const QString compact = doc.AsString();
    const QString formatted = doc.AsFormattedString();

    // Content left unparsed by the load reads as the whole load read it:
    // every top element's, or every element's one level below, its end
    // found by the parser's scan or by a flat read of it.
    for (int run = 0; run < 4; ++run) {
        const int depth = 1 + run % 2;
        TSimpleXML deferred;
        TSimpleXML::TContentReader reader;
        if (run >= 2)
            reader = [](const TXMLNode &, const QByteArray &source, qsizetype from) {
                TDravoFlatDoc flat;
                qsizetype end = -1;
                return flat.ParseContent(source, from, end) ? end : qsizetype(-1);
            };
        deferred.SetDeferContent([depth](const TXMLNode &, int d) { return d == depth; }, reader);
        QBuffer again;
        again.setData(bytes);
        again.open(QIODevice::ReadOnly);
        deferred.LoadFromStream(again);
        if (deferred.AsString() != compact || deferred.Version != doc.Version || deferred.Encoding != doc.Encoding)
            std::abort();
    }

    // What the writer produced parses again. (Stored text is written raw,
    // so a text holding "<" may parse into another shape: no equality.)
    TSimpleXML again;
    again.LoadFromString(compact);
    again.AsFormattedString();

    // Text from the input used as paths and names.
    const QString text = QString::fromUtf8(bytes.left(64));
    doc.FindNode(text);
    doc.SelectSingleNode(text);
    TXMLNodeList list;
    doc.FindNodeName(text, list);
    TXMLNode *root = doc.Document();
    for (int i = 0; i < root->Nodes().Count() && i < 4; ++i) {
        TXMLNode *n = root->Nodes().Items(i);
        n->Text();
        n->NodeAsDateTime(n->Name());
        n->NodeAsDateTime_WithoutSubNode(n->Name());
        n->NodeAsFloat(n->Name());
        n->NodeAsCurrency(n->Name());
        for (int k = 0; k < n->Nodes().Count() && k < 8; ++k) {
            TXMLNode *c = n->Nodes().Items(k);
            const QString id = c->AttributeAsString(u"ID");
            TDravoXml typed;
            typed.GetItemAsDateTime(n, id);
            typed.GetItemAsTime(n, id);
            typed.GetItemAsInteger(n, id, -1);
            typed.GetItemAsFloat(n, id);
            typed.GetItemAsBinaryItemString(n, id);
        }
    }

    // The same bytes taken directly as UTF-16 text.
    TSimpleXML wide;
    wide.LoadFromString(QString(reinterpret_cast<const QChar *>(data), qsizetype(size / 2)));
    wide.AsFormattedString();
    return 0;
}
