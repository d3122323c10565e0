// Deferred element content: an element a load leaves unparsed gives, on
// every way of reaching it, the tree a full load gives.
#include "xml/simple_xml.h"

#include "common/text_compare.h"

#include <gtest/gtest.h>

#include <QBuffer>

#include <functional>
#include <utility>
#include <vector>

namespace {

// GROUP ID="Tournament" at any depth.
bool IsTournament(const TXMLNode &element, int)
{
    // FindAttribute may give null, so id is tested before its value is read. The depth is ignored,
    // which is why a Tournament group nested in another one matches as well.
    const TXMLAttribute *id = element.FindAttribute(u"ID");
    return SameText(element.Name(), u"GROUP") && id && SameText(id->Value, u"Tournament");
}

const QByteArray Mark("\xEF\xBB\xBF", 3);

void Load(TSimpleXML &doc, const QByteArray &utf8, TSimpleXML::TDeferContentRule rule = {})
{
    // The rule must be in place before the load. It is taken away afterwards so that it does not
    // reach a later load; content already put off keeps the rule it was loaded with, as the test
    // on nested rules shows. An empty rule gives the full load that the tests compare with.
    doc.SetDeferContent(std::move(rule));
    QBuffer in;
    // The data goes in before the buffer is opened, because an open QBuffer does not accept
    // setData. The mark in front makes the stream read as UTF-8.
    in.setData(Mark + utf8);
    in.open(QIODevice::ReadOnly);
    doc.LoadFromStream(in);
    doc.SetDeferContent({});
}

// The child indices from the document node to the first element whose
// content is deferred, found without parsing it; empty when there is none.
bool FindDeferred(const TXMLNode &node, std::vector<int> &path)
{
    // This question must come before Nodes(), which would parse the content and end the very state
    // being looked for.
    if (node.ContentDeferred())
        return true;
    for (int i = 0; i < node.Nodes().Count(); ++i) {
        // The path is extended on the way down and shortened again after a vain search, so it
        // comes back as it was when nothing is found. It must be empty at the start; for a
        // Tournament group directly inside the first root element it ends as 0, 0.
        path.push_back(i);
        if (FindDeferred(*node.Nodes().Items(i), path))
            return true;
        path.pop_back();
    }
    return false;
}

TXMLNode *At(const TSimpleXML &doc, const std::vector<int> &path)
{
    TXMLNode *node = doc.Document();
    // Only the parents' Nodes() are called, so the node reached is itself still unparsed. The same
    // path fits a full load of the same text, since both trees have the same shape.
    for (int i : path)
        node = node->Nodes().Items(i);
    return node;
}

QByteArray Utf8(const char16_t *text)
{
    return QString::fromUtf16(text).toUtf8();
}

// A null Deferred and an empty one differ here: the test asks isNull, so a case parsed during the
// load must give QByteArray().
struct DocCase {
    const char *Name;
    QByteArray Text;
    // What the Tournament group keeps unparsed; null when it is parsed in
    // the load (empty, or holding what acts beyond it).
    QByteArray Deferred;
};

std::vector<DocCase> Documents()
{
    // These tags are never closed and go five levels past the limit, so the group cannot be put
    // off and has to be parsed during the load.
    const QByteArray deep = QByteArray("<a>").repeated(TSimpleXML::MaxDepth + 5);
    // The expected contents follow the parser's own reading of tags. In the case of values with
    // "/>", the content stops after y: the "/>" inside the value already ends that ITEM as an
    // empty one, so the next end tag closes the group, whatever its name.
    return {
        {"nested same names",
         R"(<R><GROUP ID="Tournament"><GROUP ID="Tournament"><GROUP ID="x"/></GROUP><GROUP ID="y">t</GROUP></GROUP><ITEM ID="after">1</ITEM></R>)",
         R"(<GROUP ID="Tournament"><GROUP ID="x"/></GROUP><GROUP ID="y">t</GROUP>)"},
        {"values with > and />",
         R"(<R><GROUP ID="Tournament"><ITEM ID="a>b">x</ITEM><ITEM V="/>">y</ITEM><ITEM V='x/>'/></GROUP><ITEM>after</ITEM></R>)",
         R"(<ITEM ID="a>b">x</ITEM><ITEM V="/>">y)"},
        {"comment, CDATA, declaration tags",
         R"(<R><GROUP ID="Tournament"><!-- > </GROUP> --><A><![CDATA[ > </GROUP> ]]></A><!DOCTYPE x><B/></GROUP><C/></R>)",
         R"(<!-- > </GROUP> --><A><![CDATA[ > </GROUP> ]]></A><!DOCTYPE x><B/>)"},
        {"unterminated comment and CDATA",
         R"(<R><GROUP ID="Tournament"><!-- a > b</GROUP><GROUP ID="Tournament"><![CDATA[ c > d</GROUP><E/></R>)",
         R"(<!-- a > b)"},
        {"processing instruction inside",
         R"(<R><GROUP ID="Tournament"><?xml version="2.0" encoding="x"?><A/></GROUP></R>)", QByteArray()},
        {"empty element", R"(<R><GROUP ID="Tournament"/><GROUP ID="Tournament"></GROUP><A/></R>)", QByteArray()},
        {"unclosed at the end", R"(<R><GROUP ID="Tournament"><ITEM>1</ITEM><ITEM>2)", R"(<ITEM>1</ITEM><ITEM>2)"},
        {"unclosed tag at the end", R"(<R><GROUP ID="Tournament"><ITEM>1</ITEM><ITEM ID="x)",
         R"(<ITEM>1</ITEM><ITEM ID="x)"},
        {"stray close ends the text", R"(<GROUP ID="Tournament"><A>1</A></GROUP></R><B/>)", R"(<A>1</A>)"},
        {"text and entities", "<R><GROUP ID=\"Tournament\">  a &amp; b &lt; &#65; \r\n</GROUP></R>",
         "  a &amp; b &lt; &#65; \r\n"},
        {"CDATA as its text", R"(<R><GROUP ID="Tournament"><![CDATA[x<y]]></GROUP></R>)", R"(<![CDATA[x<y]]>)"},
        {"mixed content", R"(<R><GROUP ID="Tournament">text<A/>more</GROUP></R>)", R"(text<A/>more)"},
        {"non-ASCII",
         Utf8(u"<R><GROUP ID=\"Tournament\"><ITEM ID=\"N\u00e4me\">Zo\u00eb \u65e5\u672c</ITEM></GROUP></R>"),
         Utf8(u"<ITEM ID=\"N\u00e4me\">Zo\u00eb \u65e5\u672c</ITEM>")},
        {"too deep to defer", "<R><GROUP ID=\"Tournament\">" + deep + "</GROUP></R>", QByteArray()},
        {"case of the words", R"(<r><group id="tournament"><item ID="i">v</item></group></r>)",
         R"(<item ID="i">v</item>)"},
    };
}

// Ways of reaching an element's content; each gives what it read.
struct Touch {
    // Read turns whatever it finds into a string, so that one comparison serves all the ways. Some
    // of them change the node, so each needs freshly loaded documents.
    const char *Name;
    std::function<QString(TSimpleXML &doc, TXMLNode &node)> Read;
};

std::vector<Touch> Touches()
{
    auto count = [](const TXMLNode &n) { return QString::number(n.Nodes().Count()); };
    return {
        {"Nodes", [count](TSimpleXML &, TXMLNode &n) { return count(n); }},
        {"const Nodes", [count](TSimpleXML &, TXMLNode &n) { return count(std::as_const(n)); }},
        {"EncodedText", [](TSimpleXML &, TXMLNode &n) { return n.EncodedText(); }},
        {"Text", [](TSimpleXML &, TXMLNode &n) { return n.Text(); }},
        {"WithText", [](TSimpleXML &, TXMLNode &n) { return n.WithText([](QStringView v) { return v.toString(); }); }},
        {"IsEmpty", [](TSimpleXML &, TXMLNode &n) { return QString::number(n.IsEmpty()); }},
        {"FindNode",
         [](TSimpleXML &, TXMLNode &n) {
             const TXMLNode *f = n.FindNode(u"ITEM");
             return f ? f->AsString() : QString();
         }},
        {"FindNode by key",
         [](TSimpleXML &, TXMLNode &n) {
             const TXMLNode *f = n.FindNode(QStringLiteral("GROUP"), QStringLiteral("ID"), QStringLiteral("y"));
             return f ? f->AsString() : QString();
         }},
        {"SelectSingleNode",
         [](TSimpleXML &, TXMLNode &n) {
             const TXMLNode *f = n.SelectSingleNode(u"GROUP[@ID=\"x\"]");
             return f ? f->AsString() : QString();
         }},
        {"path through it",
         [](TSimpleXML &doc, TXMLNode &n) {
             // The first of each name is the way to the node in these texts.
             QString path = QStringLiteral("A");
             // Climbs from the node to the root element and stops at the document node, which has
             // no parent. For a GROUP inside R the path grows from A to GROUP\A and then to
             // R\GROUP\A, so the look-up has to pass through the unparsed element.
             for (const TXMLNode *p = &n; p->Parent(); p = p->Parent())
                 path = p->Name() + u'\\' + path;
             const TXMLNode *f = doc.FindNode(path);
             return path + (f ? f->AsString() : QString());
         }},
        {"FindNodeName",
         [](TSimpleXML &doc, TXMLNode &) {
             TXMLNodeList list;
             doc.FindNodeName(u"ITEM", list);
             QString out;
             for (const TXMLNode *i : list)
                 out += i->AsString();
             return out;
         }},
        {"NodeAs readers",
         [](TSimpleXML &, TXMLNode &n) {
             // The results are joined into one string, so a difference in a single reader is
             // enough to fail the comparison.
             return n.NodeAsString(u"ITEM") + QString::number(n.NodeAsInteger(u"A")) +
                    QString::number(n.NodeAsBoolean(u"ITEM")) + QString::number(n.NodeAsFloat(u"ITEM"));
         }},
        {"dates", [](TSimpleXML &, TXMLNode &n) { return QString::number(n.FirstChildAsDateTime()); }},
        {"AsString", [](TSimpleXML &, TXMLNode &n) { return n.AsString(); }},
        {"AsFormattedString", [](TSimpleXML &, TXMLNode &n) { return n.AsFormattedString(); }},
        {"document AsFormattedString", [](TSimpleXML &doc, TXMLNode &) { return doc.AsFormattedString(); }},
        {"SaveToStream",
         [](TSimpleXML &doc, TXMLNode &) {
             QBuffer out;
             out.open(QIODevice::WriteOnly);
             doc.SaveToStream(out);
             return QString::fromUtf8(out.data());
         }},
        {"SetText",
         [](TSimpleXML &, TXMLNode &n) {
             // A change has to settle the unparsed content too: if it were kept, the old elements
             // could come back beside the new text.
             n.SetText(u"new");
             return n.AsString();
         }},
        {"Add", [](TSimpleXML &, TXMLNode &n) { return n.Nodes().Add(QStringLiteral("Z"))->AsString(); }},
        {"Delete",
         [](TSimpleXML &, TXMLNode &n) {
             n.Nodes().Delete(0);
             return n.AsString();
         }},
        {"Clear",
         [](TSimpleXML &, TXMLNode &n) {
             n.Nodes().Clear();
             return n.AsString();
         }},
        {"Materialize", [](TSimpleXML &, TXMLNode &n) { return QString::number(n.Materialize()); }},
    };
}

TEST(DeferredContent, EveryWayToTheContentGivesWhatAFullLoadGives)
{
    for (const DocCase &d : Documents()) {
        SCOPED_TRACE(d.Name);
        TSimpleXML eager;
        Load(eager, d.Text);
        const QString expected = eager.AsString();
        {
            TSimpleXML deferred;
            Load(deferred, d.Text, IsTournament);
            std::vector<int> path;
            // With nothing put off there is no node to reach, so the ways of touching are skipped
            // for such a case once the trees have been compared.
            if (d.Deferred.isNull()) {
                EXPECT_FALSE(FindDeferred(*deferred.Document(), path));
                EXPECT_EQ(deferred.AsString(), expected);
                continue;
            }
            ASSERT_TRUE(FindDeferred(*deferred.Document(), path));
            const TXMLNode *node = At(deferred, path);
            EXPECT_EQ(node->DeferredContent(), d.Deferred);
            EXPECT_TRUE(node->ContentDeferred());
            // The same bytes where they stand in the document's source.
            qsizetype from = -1;
            qsizetype to = -1;
            // Both bounds start at -1, so a call that left them unset could not pass for a range
            // starting at 0.
            const QByteArray source = node->DeferredSource(from, to);
            ASSERT_FALSE(source.isNull());
            EXPECT_EQ(source.mid(from, to - from), d.Deferred);
            // Comparing the addresses, not just the bytes, shows that the content is a view into
            // the source and not a second copy.
            EXPECT_EQ(source.constData() + from, node->DeferredContent().constData());
            EXPECT_TRUE(to == source.size() || source[to] == '<');
        }
        for (const Touch &t : Touches()) {
            SCOPED_TRACE(t.Name);
            // A new pair of documents for each way, because the first touch parses the content and
            // a few of the ways alter it.
            TSimpleXML full;
            Load(full, d.Text);
            TSimpleXML deferred;
            Load(deferred, d.Text, IsTournament);
            std::vector<int> path;
            ASSERT_TRUE(FindDeferred(*deferred.Document(), path));
            TXMLNode *node = At(deferred, path);
            EXPECT_EQ(t.Read(deferred, *node), t.Read(full, *At(full, path)));
            // One touch ends the deferred state for good: the flag, the kept bytes and the place
            // in the source must all be gone, while the whole document still equals the full load,
            // also after a change.
            EXPECT_FALSE(node->ContentDeferred());
            EXPECT_TRUE(node->DeferredContent().isEmpty());
            qsizetype from = -1;
            qsizetype to = -1;
            EXPECT_TRUE(node->DeferredSource(from, to).isNull());
            EXPECT_EQ(deferred.AsString(), full.AsString());
            EXPECT_EQ(deferred.Version, full.Version);
            EXPECT_FALSE(deferred.OverBudget());
        }
    }
}

TEST(DeferredContent, RulesAreAskedWithDepthAndParentAndAppliedInsideDeferredContent)
{
    const QByteArray text = R"(<R><A><B><C>1</C></B></A><A><B/></A></R>)";
    // The rule holds a reference to this list and is asked again when content is parsed later, so
    // the list is declared before the document and outlives it.
    std::vector<QString> asked;
    auto rule = [&asked](const TXMLNode &e, int depth) {
        asked.push_back(e.Name() + QString::number(depth) + (e.Parent() ? e.Parent()->Name() : QString()));
        return e.Name() == u"A" || e.Name() == u"B";
    };
    TSimpleXML doc;
    Load(doc, text, rule);
    // Elements inside deferred content are asked when it is parsed; empty
    // elements never.
    EXPECT_EQ(asked, (std::vector<QString>{"R1Document", "A2R", "A2R"}));
    TXMLNode *r = doc.Document()->Nodes().Items(0);
    EXPECT_FALSE(r->ContentDeferred());
    TXMLNode *a = r->Nodes().Items(0);
    EXPECT_TRUE(a->ContentDeferred());
    EXPECT_TRUE(r->Nodes().Items(1)->ContentDeferred());
    // Reaching into A parses it, and the rule then puts off B in its turn. Reading C below parses
    // B and asks the rule at depth 4.
    TXMLNode *b = a->Nodes().Items(0);
    EXPECT_TRUE(b->ContentDeferred());
    EXPECT_EQ(b->DeferredContent(), "<C>1</C>");
    EXPECT_EQ(b->NodeAsInteger(u"C"), 1);
    EXPECT_EQ(asked.back(), "C4B");

    TSimpleXML eager;
    Load(eager, text);
    EXPECT_EQ(doc.AsString(), eager.AsString());
}

TEST(DeferredContent, DeferredContentCostsNothingUntilParsed)
{
    // (Names and values of the host link's own words only: their strings
    // cost nothing, so that the counts of both loads compare exactly.)
    QByteArray content;
    for (int i = 0; i < 1000; ++i)
        content += QByteArrayLiteral("<GROUP ID=\"GROUP\"><ITEM ID=\"ID\" TYPE=\"String\">P") + QByteArray::number(i) +
                   "</ITEM></GROUP>";
    auto reply = [](const QByteArray &tournament) {
        return "<DRAVOXML><GROUP ID=\"Action\"><ITEM ID=\"Result\">1</ITEM></GROUP><GROUP ID=\"Result\">"
               "<GROUP ID=\"Tournament\">" +
               tournament + "</GROUP></GROUP></DRAVOXML>";
    };
    const QByteArray big = reply(content);
    // An empty Tournament group would not be put off, so the small reply holds one element to be
    // treated like the big one.
    const QByteArray small = reply("<X/>");
    TSimpleXML bigDoc, smallDoc, eager;
    Load(bigDoc, big, IsTournament);
    Load(smallDoc, small, IsTournament);
    Load(eager, big);
    // Only the kept text differs.
    EXPECT_EQ(bigDoc.MemoryUsed() - big.size(), smallDoc.MemoryUsed() - small.size());
    EXPECT_LT(bigDoc.MemoryUsed(), big.size() + 10 * TSimpleXML::ElementCost() + 2048);

    TXMLNode *tournament = bigDoc.FindNode(u"DRAVOXML\\GROUP");
    ASSERT_TRUE(tournament);
    tournament = bigDoc.SelectSingleNode(u"DRAVOXML/GROUP[@ID=\"Result\"]/GROUP[@ID=\"Tournament\"]");
    ASSERT_TRUE(tournament);
    EXPECT_TRUE(tournament->ContentDeferred());
    EXPECT_EQ(tournament->Nodes().Count(), 1000);
    // Once parsed, the content costs what it costs in a full load, so the text kept for it is no
    // longer counted on top.
    EXPECT_EQ(bigDoc.MemoryUsed(), eager.MemoryUsed());
    EXPECT_EQ(bigDoc.AsString(), eager.AsString());
}

TEST(DeferredContent, ContentOverTheBudgetKeepsWhatAFullLoadKeeps)
{
    QByteArray content;
    for (int i = 0; i < 2000; ++i)
        content += "<ITEM ID=\"ID\" TYPE=\"String\">P" + QByteArray::number(i) + "</ITEM>";
    const QByteArray text =
        "<DRAVOXML><GROUP ID=\"Result\"><GROUP ID=\"Tournament\">" + content + "</GROUP></GROUP></DRAVOXML>";
    TSimpleXML probe;
    Load(probe, text);
    // Half of what the whole tree costs is sure to run out during a full load, which is what the
    // test needs for its comparison.
    const qint64 budget = probe.MemoryUsed() / 2;

    TSimpleXML eager;
    eager.SetMemoryBudget(budget);
    Load(eager, text);
    ASSERT_TRUE(eager.OverBudget());

    TSimpleXML deferred;
    deferred.SetMemoryBudget(budget);
    Load(deferred, text, IsTournament);
    EXPECT_FALSE(deferred.OverBudget());
    // The budget the load had holds even when the document's is gone.
    deferred.SetMemoryBudget(0);
    TXMLNode *tournament = deferred.FindNode(u"DRAVOXML\\GROUP\\GROUP");
    ASSERT_TRUE(tournament);
    ASSERT_TRUE(tournament->ContentDeferred());
    // Parsing stops where the budget runs out and reports false. The part read so far stays, the
    // content no longer counts as deferred, and a second call gives the same answer.
    EXPECT_FALSE(tournament->Materialize());
    EXPECT_TRUE(deferred.OverBudget());
    EXPECT_TRUE(tournament->ContentOverBudget());
    EXPECT_FALSE(tournament->ContentDeferred());
    EXPECT_FALSE(tournament->Materialize());
    const int kept = tournament->Nodes().Count();
    // The bounds show that the content was really cut: some elements were kept, but not all 2,000.
    // The exact number has to match the full load's.
    EXPECT_GT(kept, 100);
    EXPECT_LT(kept, 2000);
    EXPECT_EQ(kept, eager.FindNode(u"DRAVOXML\\GROUP\\GROUP")->Nodes().Count());
    EXPECT_EQ(deferred.AsString(), eager.AsString());
    EXPECT_EQ(deferred.MemoryUsed(), eager.MemoryUsed());

    // Clear forgets the state with the elements.
    deferred.Clear();
    EXPECT_FALSE(deferred.OverBudget());
    // The document's budget is 0 by now, and this load takes it over, so the same content is
    // parsed whole and equals the load without a budget.
    Load(deferred, text, IsTournament);
    EXPECT_TRUE(deferred.FindNode(u"DRAVOXML\\GROUP\\GROUP")->Materialize());
    EXPECT_EQ(deferred.AsString(), probe.AsString());
}

TEST(DeferredContent, OnlyUtf8LoadsDefer)
{
    const QByteArray text = R"(<R><GROUP ID="Tournament"><A/></GROUP></R>)";
    TSimpleXML doc;
    doc.SetDeferContent(IsTournament);
    doc.LoadFromString(QString::fromUtf8(text));
    // UTF-16 with its mark.
    const QString wide = QString::fromUtf8(text);
    QBuffer utf16;
    // The text's 16-bit units are taken as they lie in memory, two bytes each, behind the
    // little-endian mark.
    utf16.setData(QByteArray("\xFF\xFE", 2) +
                  QByteArray(reinterpret_cast<const char *>(wide.utf16()), wide.size() * 2));
    utf16.open(QIODevice::ReadOnly);
    doc.LoadFromStream(utf16);
    std::vector<int> path;
    EXPECT_FALSE(FindDeferred(*doc.Document(), path));
    // A load adds to what the document already holds, so two roots show that both texts arrived
    // and that the search above did not pass on an empty document.
    EXPECT_EQ(doc.Document()->Nodes().Count(), 2);

    // No mark and not UTF-8: code page 1252 (here with an e acute, 0xE9,
    // which UTF-8 would not read so), read as its UTF-8.
    TSimpleXML ansi;
    ansi.SetDeferContent(IsTournament);
    QBuffer ansiText;
    // The byte 0xE9 stands in a literal of its own because a raw string does not read escapes. As
    // UTF-8 it becomes the two bytes C3 A9 expected below.
    ansiText.setData(R"(<R><GROUP ID="Tournament"><A B=")" + QByteArray("\xE9") + R"("/></GROUP></R>)");
    ansiText.open(QIODevice::ReadOnly);
    ansi.LoadFromStream(ansiText);
    std::vector<int> ansiPath;
    ASSERT_TRUE(FindDeferred(*ansi.Document(), ansiPath));
    EXPECT_EQ(At(ansi, ansiPath)->DeferredContent(), QByteArray(R"(<A B=")"
                                                                "\xC3\xA9"
                                                                R"("/>)"));
    // No mark and ASCII alone: the same text in either, read as UTF-8.
    TSimpleXML ascii;
    ascii.SetDeferContent(IsTournament);
    QBuffer asciiText;
    asciiText.setData(text);
    asciiText.open(QIODevice::ReadOnly);
    ascii.LoadFromStream(asciiText);
    std::vector<int> asciiPath;
    EXPECT_TRUE(FindDeferred(*ascii.Document(), asciiPath));

    // A file of UTF-8 with line feeds: the content is the text as loaded,
    // with CR LF.
    QBuffer utf8;
    utf8.setData(Mark + "<R><GROUP ID=\"Tournament\">\n<A/>\n</GROUP></R>");
    utf8.open(QIODevice::ReadOnly);
    doc.LoadFromStream(utf8);
    // The path is empty again after the vain search above. The two earlier roots are still in the
    // document, so it now leads through the third one.
    ASSERT_TRUE(FindDeferred(*doc.Document(), path));
    EXPECT_EQ(At(doc, path)->DeferredContent(), "\r\n<A/>\r\n");
}

} // namespace
