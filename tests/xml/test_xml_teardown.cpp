// A parsed tree goes with its document as a whole: strings copied out of
// it outlive it, elements changed after the parse free what they were
// given, and elements taken out of the tree one by one are freed once.
// (The sanitizer run of these tests reports any leak or double free.)
#include "xml/simple_xml.h"

#include <gtest/gtest.h>

#include <QBuffer>

#include <memory>
#include <vector>

namespace {

const QByteArray Utf8Mark("\xEF\xBB\xBF", 3);

// A document of records as the host writes them, in both of the sources a
// load parses (UTF-8 bytes and a string).
QString Records(int count)
{
    QString text = QStringLiteral("<DRAVOXML><GROUP ID=\"Players\">");
    for (int i = 0; i < count; ++i)
        text += QStringLiteral("<GROUP ID=\"Player\"><ITEM ID=\"ID\" TYPE=\"Integer\">%1</ITEM>"
                               "<ITEM ID=\"LastName\" TYPE=\"String\">de Vries &amp; Zn %1</ITEM>"
                               "<ITEM ID=\"City\" TYPE=\"String\">M\u00fcnster</ITEM>"
                               "<ITEM ID=\"Note\" TYPE=\"String\" X=\"a long value that no table keeps %1\"/>"
                               "<ITEM ID=\"Birth\" TYPE=\"DateTime\"><DATETIME Y=\"2001\" MM=\"2\" D=\"3\"/></ITEM>"
                               "</GROUP>")
                    .arg(i);
    return text + QStringLiteral("</GROUP><EMPTY A=\"\"></EMPTY><![CDATA[x]]></DRAVOXML>");
}

enum class TSource { Utf8, String };

void LoadSource(TSimpleXML &doc, const QString &text, TSource source)
{
    if (source == TSource::String) {
        doc.LoadFromString(text);
        return;
    }
    QBuffer in;
    in.setData(Utf8Mark + text.toUtf8());
    in.open(QIODevice::ReadOnly);
    doc.LoadFromStream(in);
}

class XmlTeardown : public testing::TestWithParam<TSource> {};

TXMLNode *FirstPlayer(const TSimpleXML &doc)
{
    TXMLNode *players = doc.FindNode(u"DRAVOXML\\GROUP");
    return players ? players->Nodes().Items(0) : nullptr;
}

// Every string a reader takes out of a parsed tree is its own: it reads
// the same after the tree is gone, and changing it leaves the tree alone.
TEST_P(XmlTeardown, StringsTakenOutOutliveTheTree)
{
    QString name, id, type, text, encoded, longValue, city, empty;
    {
        TSimpleXML doc;
        LoadSource(doc, Records(3), GetParam());
        const TXMLNode *player = FirstPlayer(doc);
        ASSERT_NE(player, nullptr);
        const TXMLNode *last = player->Nodes().Items(1);
        name = last->Name();
        id = last->AttributeAsString(u"ID");
        type = last->FindAttribute(u"TYPE")->Value;
        text = last->Text();
        encoded = last->EncodedText();
        longValue = player->Nodes().Items(3)->AttributeAsString(u"X");
        city = player->Nodes().Items(2)->Text();
        empty = doc.FindNode(u"DRAVOXML\\EMPTY")->AttributeAsString(u"A");

        // A copy changed is a string of its own.
        QString changed = id;
        changed[0] = u'X';
        EXPECT_EQ(last->AttributeAsString(u"ID"), "LastName");
        EXPECT_EQ(doc.FindNode(u"DRAVOXML\\GROUP")->Nodes().Items(1)->Nodes().Items(1)->AttributeAsString(u"ID"),
                  "LastName");
    }
    EXPECT_EQ(name, "ITEM");
    EXPECT_EQ(id, "LastName");
    EXPECT_EQ(type, "String");
    EXPECT_EQ(text, "de Vries & Zn 0");
    EXPECT_EQ(encoded, "de Vries &amp; Zn 0");
    EXPECT_EQ(longValue, "a long value that no table keeps 0");
    EXPECT_EQ(city, QStringLiteral("M\u00fcnster"));
    EXPECT_TRUE(empty.isEmpty());
    // Reading a taken string where it must end in a zero allocates no
    // differently from any other string.
    EXPECT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t *>(empty.utf16())), "");
    EXPECT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t *>(type.utf16())), "String");
}

// Elements changed after the parse own what they were given; the tree
// writes what the changes made and the next Clear frees all of it.
TEST_P(XmlTeardown, ElementsChangedAfterTheParse)
{
    TSimpleXML doc;
    for (int round = 0; round < 2; ++round) {
        LoadSource(doc, Records(2), GetParam());
        TXMLNode *player = FirstPlayer(doc);
        ASSERT_NE(player, nullptr);
        TXMLNode *id = player->Nodes().Items(0);
        TXMLNode *last = player->Nodes().Items(1);
        TXMLNode *birth = player->Nodes().Items(4);
        const QString before = last->EncodedText();
        id->SetName(QStringLiteral("RENAMED element name longer than a word"));
        id->SetText(QStringLiteral("7 & 8"));
        last->Attributes().Items(0)->Value = QStringLiteral("Surname");
        last->Attributes().AddAttribute(QStringLiteral("EXTRA"), 1);
        birth->Nodes().Items(0)->FindAttribute(u"Y")->Value += QStringLiteral("9");
        birth->Nodes()
            .Add(QStringLiteral("ADDED"), QStringLiteral("under a parsed element"))
            ->Attributes()
            .AddAttribute(QStringLiteral("k"), QStringLiteral("v"));
        player->Nodes().AddFirst(QStringLiteral("FIRST"));
        player->Nodes().Items(4)->SetEncodedText(QStringLiteral("&lt;note&gt;"));
        EXPECT_EQ(before, "de Vries &amp; Zn 0");
        EXPECT_EQ(player->AsString(),
                  "<GROUP ID=\"Player\"><FIRST />"
                  "<RENAMED element name longer than a word ID=\"ID\" TYPE=\"Integer\">7 &amp; 8"
                  "</RENAMED element name longer than a word>"
                  "<ITEM ID=\"Surname\" TYPE=\"String\" EXTRA=\"1\">de Vries &amp; Zn 0</ITEM>"
                  "<ITEM ID=\"City\" TYPE=\"String\">M\u00fcnster</ITEM>"
                  "<ITEM ID=\"Note\" TYPE=\"String\" X=\"a long value that no table keeps 0\">&lt;note&gt;</ITEM>"
                  "<ITEM ID=\"Birth\" TYPE=\"DateTime\"><DATETIME Y=\"20019\" MM=\"2\" D=\"3\" />"
                  "<ADDED k=\"v\">under a parsed element</ADDED></ITEM></GROUP>");
        // The second player, not changed, shares the words the first one had.
        EXPECT_EQ(FirstPlayer(doc)->Parent()->Nodes().Items(1)->Nodes().Items(1)->AttributeAsString(u"ID"), "LastName");
        doc.Clear();
        EXPECT_EQ(doc.Document()->Nodes().Count(), 0);
    }
}

// Elements deleted one by one, changed or not, with their subtrees, and
// the document cleared or destroyed after that.
TEST_P(XmlTeardown, ElementsDeletedBeforeTheTree)
{
    for (int destroy = 0; destroy < 2; ++destroy) {
        auto doc = std::make_unique<TSimpleXML>();
        LoadSource(*doc, Records(4), GetParam());
        TXMLNode *players = doc->FindNode(u"DRAVOXML\\GROUP");
        ASSERT_NE(players, nullptr);
        // One changed (so it owns its strings), then deleted with a child
        // made through the API.
        TXMLNode *first = players->Nodes().Items(0);
        first->SetName(QStringLiteral("Changed"));
        first->Nodes().Add(QStringLiteral("made"));
        players->Nodes().Delete(0);
        // One not changed, deleted with its parsed subtree.
        players->Nodes().Delete(0);
        // A changed element inside a subtree that goes whole.
        players->Nodes().Items(0)->Nodes().Items(2)->SetText(QStringLiteral("Köln"));
        players->Nodes().Items(0)->Nodes().Items(2)->Attributes().Delete(0);
        const QString kept = players->Nodes().Items(1)->Nodes().Items(3)->AttributeAsString(u"X");
        doc->FindNode(u"DRAVOXML")->Nodes().Delete(0);
        EXPECT_EQ(doc->AsString().count(QStringLiteral("<GROUP")), 0);
        if (destroy)
            doc.reset();
        else
            doc->Clear();
        EXPECT_EQ(kept, "a long value that no table keeps 3");
    }
}

// A top element made through the API beside the parsed ones, and a
// parsed element that gets children later, in two loads.
TEST_P(XmlTeardown, ParsedAndMadeElementsTogether)
{
    TSimpleXML doc;
    doc.Document()->Nodes().Add(QStringLiteral("made"))->Nodes().Add(QStringLiteral("inner"), QStringLiteral("t"));
    LoadSource(doc, QStringLiteral("<a x=\"1\"><b>t</b></a>"), GetParam());
    LoadSource(doc, QStringLiteral("<c/>"), GetParam());
    doc.FindNode(u"a\\b")->Nodes().Add(QStringLiteral("late"))->Nodes().Add(QStringLiteral("later"));
    doc.FindNode(u"c")->Attributes().AddAttribute(QStringLiteral("y"), QStringLiteral("2"));
    EXPECT_EQ(doc.Document()->Nodes().AsString(),
              "<made><inner>t</inner></made><a x=\"1\"><b><late><later /></late></b></a><c y=\"2\" />");
    doc.Clear();
    LoadSource(doc, QStringLiteral("<d>e</d>"), GetParam());
    EXPECT_EQ(doc.Document()->Nodes().AsString(), "<d>e</d>");
}

INSTANTIATE_TEST_SUITE_P(Sources, XmlTeardown, testing::Values(TSource::Utf8, TSource::String));

// Deferred content parsed after its element was changed: the element owns
// its strings and the parsed content goes with the tree.
TEST(XmlTeardownDeferred, ContentParsedIntoAChangedElement)
{
    TSimpleXML doc;
    doc.SetDeferContent([](const TXMLNode &element, int depth) { return depth == 1 && element.Name() == u"T"; });
    QBuffer in;
    in.setData(Utf8Mark + QByteArray("<T a=\"1\"><U b=\"2\">text</U><V>w</V></T>"));
    in.open(QIODevice::ReadOnly);
    doc.LoadFromStream(in);
    TXMLNode *t = doc.FindNode(u"T");
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(t->ContentDeferred());
    t->Attributes().AddAttribute(QStringLiteral("c"), QStringLiteral("3"));
    EXPECT_EQ(t->NodeAsString(u"U"), "text");
    const QString b = t->FindNode(u"U")->AttributeAsString(u"b");
    t->Nodes().Add(QStringLiteral("W"));
    EXPECT_EQ(t->AsString(), "<T a=\"1\" c=\"3\"><U b=\"2\">text</U><V>w</V><W /></T>");
    doc.Clear();
    EXPECT_EQ(b, "2");
}

// A text of many distinct words: the memory budget counts each made
// string, so a load under a budget stops where it is reached, and the
// strings the document holds go with it.
TEST(XmlTeardownHostile, ManyDistinctWordsStayWithinTheBudget)
{
    QByteArray text = "<r>";
    for (int i = 0; i < 200000; ++i)
        text +=
            "<n" + QByteArray::number(i) + " v" + QByteArray::number(i) + "=\"w" + QByteArray::number(i * 7) + "\"/>";
    text += "</r>";
    // (The source counts too: the budget leaves 4 MB beside it.)
    const qint64 budget = text.size() + 4 * 1024 * 1024;
    TSimpleXML doc;
    doc.SetMemoryBudget(budget);
    QBuffer in;
    in.setData(Utf8Mark + text);
    in.open(QIODevice::ReadOnly);
    doc.LoadFromStream(in);
    EXPECT_TRUE(doc.OverBudget());
    const TXMLNode *r = doc.FindNode(u"r");
    ASSERT_NE(r, nullptr);
    const int read = r->Nodes().Count();
    EXPECT_GT(read, 1000);
    EXPECT_LT(read, 200000);
    // What was read is whole: names and values as they stood.
    const TXMLNode *last = r->Nodes().Items(read - 1);
    EXPECT_EQ(last->Name(), "n" + QString::number(read - 1));
    EXPECT_EQ(last->Attributes().Items(0)->Value, "w" + QString::number((read - 1) * 7));
    // Each element, its attribute and its three distinct strings count:
    // the document took no more than its budget and what one element
    // costs.
    EXPECT_LE(doc.MemoryUsed(), budget + TSimpleXML::ElementCost() + TSimpleXML::AttributeCost() + 3 * 64);
    doc.Clear();
    EXPECT_EQ(doc.MemoryUsed(), 0);
}

} // namespace
