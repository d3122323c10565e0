// The flat read-only document: every reader gives what the typed readers
// give on the element tree of the same text; what it cannot read the same
// it refuses; the writers' text it takes.
#include "common/datetime.h"
#include "xml/dravo_flat_testing.h"
#include "xml/dravo_xml.h"
#include "xml/simple_xml.h"

#include <gtest/gtest.h>

#include <QBuffer>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

const QByteArray Bom("\xEF\xBB\xBF");

// Runs each task on a thread of its own, as the host link's runner does.
TFlatRunner ThreadRunner()
{
    return [](TFlatTask task) -> TFlatWait {
        auto thread = std::make_shared<std::thread>(std::move(task));
        return [thread] { thread->join(); };
    };
}

// The element tree of content as the host link loads it (UTF-8 with its
// byte-order mark, from a stream).
void LoadTree(TDravoXml &dom, const QByteArray &content)
{
    QByteArray bytes = content.startsWith(Bom) ? content : Bom + content;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    dom.LoadFromStream(buffer);
}

void Preorder(TXMLNode *node, std::vector<TXMLNode *> &out)
{
    out.push_back(node);
    for (int i = 0; i < node->Nodes().Count(); ++i)
        Preorder(node->Nodes().Items(i), out);
}

bool SameDouble(double a, double b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

// The IDs of the tree (those Latin-1 can spell) and some that are not there.
std::vector<QByteArray> IdsOf(const std::vector<TXMLNode *> &nodes)
{
    std::vector<QByteArray> ids = {"", "missing", "ID", "a/b", "x\"", "[", "Y"};
    for (TXMLNode *n : nodes)
        for (int k = 0; k < n->Attributes().Count(); ++k) {
            const QString v = n->Attributes().Items(k)->Value;
            bool latin = true;
            for (QChar c : v)
                latin &= c.unicode() < 0x100;
            if (latin) {
                ids.push_back(v.toLatin1());
                ids.push_back(v.toUpper().toLatin1());
            }
        }
    return ids;
}

// Parses content both ways and compares every reader on every element
// with every ID, in document order and then backwards (the look-up hint
// must not change what is found).
void ExpectSameAsTree(const QByteArray &content, int alcid = 127)
{
    SCOPED_TRACE(content.left(200).toStdString());
    TDravoFlatTestDoc flat(alcid);
    ASSERT_TRUE(flat.Parse(content));
    TDravoXml dom(alcid);
    LoadTree(dom, content);
    std::vector<TXMLNode *> nodes;
    Preorder(dom.XmlDoc()->Document(), nodes);
    ASSERT_EQ(flat.Count(), int(nodes.size()));
    auto indexOf = [&nodes](const TXMLNode *n) -> TDravoFlatDoc::TNode {
        for (size_t i = 0; i < nodes.size(); ++i)
            if (nodes[i] == n)
                return TDravoFlatDoc::TNode(i);
        return TDravoFlatDoc::NoNode;
    };
    for (size_t i = 1; i < nodes.size(); ++i) {
        const auto node = TDravoFlatDoc::TNode(i);
        ASSERT_EQ(QString::fromUtf8(flat.Name(node)), nodes[i]->Name()) << i;
        EXPECT_EQ(flat.NextSibling(node) == TDravoFlatDoc::NoNode,
                  nodes[i]->Parent()->Nodes().Items(nodes[i]->Parent()->Nodes().Count() - 1) == nodes[i]);
    }
    const std::vector<QByteArray> ids = IdsOf(nodes);
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < nodes.size(); ++i) {
            TXMLNode *n = nodes[i];
            const auto node = TDravoFlatDoc::TNode(i);
            EXPECT_EQ(flat.ItemAsString(node), dom.ItemAsString(n)) << i;
            EXPECT_EQ(flat.ItemAsInteger(node, -7), dom.ItemAsInteger(n, -7)) << i;
            EXPECT_EQ(flat.ItemAsBoolean(node, true), dom.ItemAsBoolean(n, true)) << i;
            EXPECT_TRUE(SameDouble(flat.ItemAsFloat(node), dom.ItemAsFloat(n))) << i;
            EXPECT_TRUE(SameDouble(flat.ItemAsDateTime(node), dom.ItemAsDateTime(n))) << i;
            for (size_t k = 0; k < ids.size(); ++k) {
                const QByteArray &raw = ids[pass == 0 ? k : ids.size() - 1 - k];
                const QLatin1StringView id(raw);
                const QString wide = QString::fromLatin1(raw);
                SCOPED_TRACE(raw.toStdString());
                EXPECT_EQ(flat.Item(node, id),
                          indexOf(n->FindNode(QStringLiteral("ITEM"), QStringLiteral("ID"), wide)));
                EXPECT_EQ(flat.Group(node, id), indexOf(dom.GetGroup(n, wide)));
                EXPECT_EQ(flat.GetItemAsString(node, id), dom.GetItemAsString(n, wide));
                EXPECT_EQ(flat.GetItemAsInteger(node, id, 5), dom.GetItemAsInteger(n, wide, 5));
                EXPECT_EQ(flat.GetItemAsBoolean(node, id, true), dom.GetItemAsBoolean(n, wide, true));
                EXPECT_TRUE(SameDouble(flat.GetItemAsFloat(node, id), dom.GetItemAsFloat(n, wide)));
                EXPECT_TRUE(SameDouble(flat.GetItemAsDateTime(node, id), dom.GetItemAsDateTime(n, wide)));
            }
        }
}

const char *const Record = //
    "<DRAVOXML><GROUP ID=\"Player\">"
    "<ITEM ID=\"FirstName\" TYPE=\"String\">Jan &amp; Piet</ITEM>"
    "<ITEM ID=\"Age\" TYPE=\"Integer\">42</ITEM>"
    "<ITEM ID=\"Hex\" TYPE=\"Integer\">$1F</ITEM>"
    "<ITEM ID=\"Big\" TYPE=\"Integer\">99999999999</ITEM>"
    "<ITEM ID=\"Present\" TYPE=\"Bool\">TRUE</ITEM>"
    "<ITEM ID=\"Absent\" TYPE=\"Bool\">false</ITEM>"
    "<ITEM ID=\"Weight\" TYPE=\"Float\">60.5</ITEM>"
    "<ITEM ID=\"Comma\" TYPE=\"Float\">1,5</ITEM>"
    "<ITEM ID=\"Birth\" TYPE=\"DateTime\"><DATETIME Y=\"1990\" MM=\"5\" D=\"17\" H=\"13\" M=\"45\" S=\"30\" "
    "MS=\"250\"/></ITEM>"
    "<ITEM ID=\"Clock\" TYPE=\"DateTime\"><DATETIME Y=\"0\" MM=\"0\" D=\"0\" H=\"13\" M=\"5\" S=\"0\" MS=\"0\" "
    "/></ITEM>"
    "<ITEM ID=\"Bad\" TYPE=\"DateTime\"><DATETIME Y=\"2020\" MM=\"13\" D=\"1\"/></ITEM>"
    "<ITEM ID=\"Odd\" TYPE=\"DateTime\"><TIME d=\"3\" y=\"67556\" mm=\"$2\" Y=\"1\" H=\" 7\"/><X/></ITEM>"
    "<ITEM ID=\"Empty\" TYPE=\"String\" />"
    "<ITEM ID=\"Shut\" TYPE=\"String\"></ITEM>"
    "</GROUP></DRAVOXML>";

// Contents of every kind the flat document takes.
const std::vector<QByteArray> &Samples()
{
    static const std::vector<QByteArray> docs = {
        Record,
        // Declaration, byte-order mark, indentation with CR LF.
        Bom + "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<DRAVOXML>\r\n <GROUP ID=\"R\">\r\n  <ITEM ID=\"a\" "
              "TYPE=\"Integer\">\r\n   12 \t\r\n  </ITEM>\r\n  <ITEM\tID = \"b\"\r\n TYPE=\"Bool\" >true</ITEM >\r\n "
              "</GROUP>\r\n</DRAVOXML>\r\n",
        // References in texts and values, numeric ones among them.
        "<G><ITEM ID=\"a&amp;b\">x &#x41; &#65; &lt;&gt;&quot;&apos;</ITEM><ITEM ID=\"&apos;q&apos;\">1</ITEM>"
        "<ITEM ID=\"'q'\">2</ITEM><ITEM ID=\"''\">3</ITEM><ITEM ID=\"'\">4</ITEM><ITEM ID=\"&#x41;\">5</ITEM>"
        "<ITEM ID=\"n\">&#x0001;&#xD800;</ITEM></G>",
        // Non-ASCII texts and IDs, a long text.
        "<G><ITEM ID=\"Caf\xC3\xA9\">Zo\xC3\xAB \xE2\x82\xAC \xF0\x9D\x84\x9E</ITEM><ITEM ID=\"N\">na\xC3\xAFve and a "
        "text of more than thirty-two characters</ITEM><ITEM ID=\"L\">  000000000000000000000000000000000042 "
        "</ITEM><ITEM ID=\"B\">\xEF\xBB\xBFtrue</ITEM></G>",
        // Repeated IDs, other cases of letters, names in other case.
        "<G><ITEM ID=\"x\">1</ITEM><ITEM ID=\"X\">2</ITEM><ITEM ID=\"y\">3</ITEM><item id=\"Low\">4</item>"
        "<Group Id=\"g\"><ITEM ID=\"z\">5</ITEM></Group><GROUP ID=\"G\"/><ITEM ID=\"x\">6</ITEM></G>",
        // The first ID attribute decides; an item without ID; "=" in values.
        "<G><ITEM TYPE=\"String\">0</ITEM><ITEM ID=\"first\" id=\"second\">1</ITEM><ITEM id=\"second\">2</ITEM>"
        "<ITEM ID=\"a=b\" TYPE=\"String\">3</ITEM><ITEM TYPE=\"x=y\" ID=\"k\">4</ITEM>"
        "<ITEM TYPE=\"p\" ID=\"q=r\" X=\"s\">5</ITEM><ITEM ID=\"=\">6</ITEM></G>",
        // Texts beside nothing but blanks, a child with blanks around it,
        // a CR LF inside a text.
        "<G>\r\n\t<ITEM ID=\"t\">  12  </ITEM>\r\n<ITEM ID=\"p\">  <X/>  </ITEM><ITEM ID=\"c\">line1\r\nline2</ITEM>"
        "<ITEM ID=\"ctl\">\x01\x02 x \x1F</ITEM></G>",
        // Start tags met again, some alike in their first 32 bytes, one of
        // exactly 32 bytes, long ones.
        QByteArray("<G>") +
            QByteArray("<ITEM ID=\"LongIdentifier1\" TYPE=\"Integer\">1</ITEM>"
                       "<ITEM ID=\"LongIdentifier2\" TYPE=\"Integer\">2</ITEM><ITEM ID=\"abcde\" "
                       "TYPE=\"Integer\">3</ITEM><ITEM ID=\"abcde\" TYPE=\"Integer\">5</ITEM>"
                       "<ITEM ID=\"LongIdentifier1\" TYPE=\"Integer\"/><ITEM ID=\"q\" TYPE=\"Bool\" X=\"a=b\">4</ITEM>"
                       "<GROUP ID=\"") +
            QByteArray(60, 'g') + "\"><ITEM ID=\"q\" TYPE=\"Bool\" X=\"a=b\">true</ITEM></GROUP><GROUP ID=\"" +
            QByteArray(60, 'g') + "\"/></G>",
        // CDATA sections: markup and "&" inside, blank ones, several, text
        // and "]]" beside them, non-ASCII, a CR LF.
        "<G><ITEM ID=\"h\" TYPE=\"Html\"><![CDATA[<b>bold</b> & more &amp; &lt;]]></ITEM>"
        "<ITEM ID=\"e\"><![CDATA[]]></ITEM><ITEM ID=\"sp\"> <![CDATA[ \t ]]> </ITEM>"
        "<ITEM ID=\"pad\">  <![CDATA[  pad  ]]>  </ITEM><ITEM ID=\"two\"><![CDATA[one]]><![CDATA[two]]></ITEM>"
        "<ITEM ID=\"last\"><![CDATA[one]]> x <![CDATA[ ]]></ITEM><ITEM ID=\"br\"><![CDATA[a]]b]]></ITEM>"
        "<ITEM ID=\"gt\"><![CDATA[a]]>b]]></ITEM><ITEM ID=\"lt\"><![CDATA[a>b<c]]></ITEM>"
        "<ITEM ID=\"n\" TYPE=\"Integer\"><![CDATA[42]]></ITEM><ITEM ID=\"f\"><![CDATA[ 1.5]]></ITEM>"
        "<ITEM ID=\"b\"><![CDATA[true]]></ITEM><ITEM ID=\"u\"><![CDATA[Zo\xC3\xAB \xE2\x82\xAC]]></ITEM>"
        "<ITEM ID=\"t\">x &amp; <![CDATA[y]]> z</ITEM><ITEM ID=\"crlf\"><![CDATA[a\r\nb]]></ITEM>"
        "<ITEM ID=\"in\"><![CDATA[<![CDATA[x]]></ITEM><ITEM ID=\"q\"><![CDATA[]]]></ITEM>"
        "<ITEM ID=\"lf\"><![CDATA[x]]>\n</ITEM><ITEM ID=\"lo\"><![CDATA[]]>&amp;\xC3\xA9</ITEM></G>",
        // Groups: found and missing, one whose ID compares only decoded,
        // one beside items of the same ID.
        "<R><ITEM ID=\"Sets\">1</ITEM><GROUP ID=\"Sets\"><ITEM ID=\"T1\">3</ITEM></GROUP><GROUP ID=\"a&amp;b\"/>"
        "<GROUP ID=\"Caf\xC3\xA9\"/><GROUP/></R><R><ITEM ID=\"x\">1</ITEM><GROUP ID=\"SETS\"/></R>",
        // Numbers and flags at the edges of their short forms.
        "<G><ITEM ID=\"n9\">123456789</ITEM><ITEM ID=\"n10\">2147483647</ITEM><ITEM ID=\"o\">2147483648</ITEM>"
        "<ITEM ID=\"z\">007</ITEM><ITEM ID=\"neg\">-5</ITEM><ITEM ID=\"d\">4a</ITEM><ITEM ID=\"t\">TRUE</ITEM>"
        "<ITEM ID=\"t2\"> True </ITEM><ITEM ID=\"tx\">truex</ITEM><ITEM ID=\"tr\">tru</ITEM></G>",
        // Items at the top, nothing at all.
        "<ITEM ID=\"top\">7</ITEM><ITEM ID=\"top\">8</ITEM>",
        "",
        "<?xml version=\"1.0\"?>",
    };
    return docs;
}

// A content's element and what follows it in the document.
const QByteArray ContentBefore = "<DRAVOXML><GROUP ID=\"Result\"><GROUP ID=\"Tournament\">";
const QByteArray ContentAfter = "</GROUP><GROUP ID=\"After\"><ITEM ID=\"a\">1</ITEM></GROUP></GROUP></DRAVOXML>";

// The samples, contents that end early (an end tag too many, text beside
// an end tag of another name) and more.
std::vector<QByteArray> SamplesAnd(std::initializer_list<QByteArray> more)
{
    std::vector<QByteArray> contents = Samples();
    contents.insert(contents.end(), {"<A><B></B><C></C></A></X>", "<A><B></B>x</G>"});
    contents.insert(contents.end(), more);
    return contents;
}

TEST(DravoFlatDoc, AnHtmlValueHoldingTheSectionEndReadsBackWholeInBothReaders)
{
    // The writer splits a "]]>" of a value across sections that follow one
    // another; a value ending in "]]" ends its section with "]]]]>".
    const QString values[] = {"a]]>b", "]]>", "x]]]>y", "<b>]]></b>]]>", "]]>]]>", "abc]]", "a]]b", "]]"};
    for (const QString &value : values) {
        SCOPED_TRACE(value.toStdString());
        TDravoXml x;
        TXMLNode *root = x.XmlRoot()->Nodes().Add("DRAVOXML");
        x.AddHtmlItem(root, "H", value);
        x.AddStringItem(root, "After", "z");
        const QByteArray text = x.XmlDoc()->AsString().toUtf8();
        TDravoXml tree;
        LoadTree(tree, text);
        EXPECT_EQ(tree.GetItemAsString(tree.XmlRoot()->Nodes().Items(0), "H"), value);
        EXPECT_EQ(tree.GetItemAsString(tree.XmlRoot()->Nodes().Items(0), "After"), "z");
        TDravoFlatTestDoc flat;
        ASSERT_TRUE(flat.Parse(text));
        const TDravoFlatDoc::TNode top = flat.FirstChild(0);
        EXPECT_EQ(flat.GetItemAsString(top, QLatin1StringView("H")), value);
        EXPECT_EQ(flat.GetItemAsString(top, QLatin1StringView("After")), "z");
        ExpectSameAsTree(text);
    }
    // Sections apart are not one text (the last wins), nor are blank ones
    // that follow one another read as anything but the tree reads them.
    for (const QByteArray &content :
         {QByteArray("<G><ITEM ID=\"a\"><![CDATA[x]]> <![CDATA[y]]></ITEM></G>"),
          QByteArray("<G><ITEM ID=\"a\"><![CDATA[ ]]><![CDATA[ ]]></ITEM></G>"),
          QByteArray("<G><ITEM ID=\"a\"><![CDATA[1]]><![CDATA[2]]><![CDATA[3&amp;]]>x<![CDATA[4]]></ITEM></G>")}) {
        TDravoFlatTestDoc flat;
        if (flat.Parse(content))
            ExpectSameAsTree(content);
    }
}

TEST(DravoFlatDoc, ReadsAsTheElementTree)
{
    for (const QByteArray &doc : Samples())
        ExpectSameAsTree(doc);
    // A locale with a decimal comma.
    ExpectSameAsTree(Record, 1031);
}

// A content read in two parts, cut anywhere, gives what one pass gives
// (elements, links, flags and IDs masks entry for entry), or the same
// refusal; a cut after an element's end is taken.
TEST(DravoFlatDoc, ReadsInTwoPartsAsInOne)
{
    std::vector<QByteArray> docs = Samples();
    const QByteArray deep = QByteArray("<a>").repeated(TDravoFlatTestDoc::MaxDepth - 2) + "<b/><c><d/></c>" +
                            QByteArray("</a>").repeated(TDravoFlatTestDoc::MaxDepth - 2);
    docs.insert(docs.end(), {
                                // The same ID on both sides of a cut, the second differently cased.
                                "<G><ITEM ID=\"x\">1</ITEM><ITEM ID=\"y\">2</ITEM><ITEM ID=\"X\">3</ITEM></G><ITEM "
                                "ID=\"t\"/><ITEM ID=\"T\"/>",
                                "<G><ITEM ID=\"a&amp;\">1</ITEM><ITEM ID=\"b\">2</ITEM></G>",
                                // Refused: an end tag of another name, one too many, one missing,
                                // text beside elements, CDATA beside elements, a CR alone.
                                "<A><B></B><C></C></X>",
                                "<A><B></B><C></C></AB>",
                                "<A><B></B></A></A>",
                                "<A><B></B><C></C>",
                                "<A><B></B>x<C></C></A>",
                                "<A><B></B><![CDATA[x]]><C/></A>",
                                "<A><B></B><C>\ra</C></A>",
                                // Deep: one level short of the limit, and at it.
                                deep,
                                "<x>" + deep + "</x>",
                                "<y><x>" + deep + "</x></y>",
                            });
    for (const QByteArray &text : docs) {
        SCOPED_TRACE(text.left(120).toStdString());
        TDravoFlatTestDoc whole;
        const bool read = whole.Parse(text);
        int cuts = 0;
        // A start tag right after an end tag or an empty element's tag.
        auto afterEndTag = [&text](qsizetype at) {
            if (at < 1 || at + 1 >= text.size() || text[at - 1] != '>' || text[at] != '<' || text[at + 1] == '/')
                return false;
            const qsizetype lt = text.lastIndexOf('<', at - 1);
            return lt >= 0 && (text[lt + 1] == '/' || text[at - 2] == '/');
        };
        for (qsizetype at = 0; at <= text.size(); ++at) {
            TDravoFlatTestDoc parts;
            ASSERT_EQ(parts.ParseInTwo(text, 0, text.size(), at), read) << at;
            if (read) {
                ASSERT_TRUE(parts.SameElements(whole)) << at;
                if (afterEndTag(at)) {
                    EXPECT_TRUE(parts.ReadInParts()) << at;
                }
            }
            cuts += parts.ReadInParts();
        }
        if (read && text.count("</") >= 2) {
            EXPECT_GT(cuts, 0);
        }
    }
}

// A content read up to its element's end tag, with more of the document
// after it: read as the content between known bounds is, in one pass or
// cut in two anywhere, and nothing after the end tag is taken.
TEST(DravoFlatDoc, ReadsAContentUpToItsEndTag)
{
    const QByteArray &before = ContentBefore;
    const std::vector<QByteArray> afters = {
        "</GROUP></GROUP></DRAVOXML>\r\n",
        ContentAfter,
        "</GROUP></GROUP></DRAVOXML><?pi?>",
    };
    for (const QByteArray &after : afters)
        for (const QByteArray &content : SamplesAnd({})) {
            const QByteArray text = before + content + after;
            SCOPED_TRACE(text.left(160).toStdString());
            TDravoFlatTestDoc whole;
            qsizetype end = -1;
            const bool read = whole.ParseContent(text, before.size(), end);
            TDravoFlatTestDoc bounded;
            const qsizetype expected = before.size() + content.size();
            if (bounded.Parse(text, before.size(), expected)) {
                ASSERT_TRUE(read);
                EXPECT_EQ(end, expected);
                EXPECT_TRUE(whole.SameElements(bounded));
            }
            int cuts = 0;
            for (qsizetype at = text.indexOf('<', before.size()); at >= 0; at = text.indexOf('<', at + 1)) {
                TDravoFlatTestDoc parts;
                qsizetype partsEnd = -1;
                ASSERT_EQ(parts.ParseInTwo(text, before.size(), 0, at, &partsEnd), read) << at;
                if (read) {
                    ASSERT_TRUE(parts.SameElements(whole)) << at;
                    EXPECT_EQ(partsEnd, end) << at;
                }
                cuts += parts.ReadInParts();
            }
            // (The tail reads on to the end of the text, and takes no "<?".)
            if (read && content.count("</") >= 2 && !after.contains("<?")) {
                EXPECT_GT(cuts, 0);
            }
        }
}

// A content read in chunks, each ending before a "<" and the next taking
// up there, the last one also in two parts: what one pass reads, or a
// refusal (never a different read), with one cut anywhere (and the last
// chunk cut anywhere after it) or a cut before every "<"; cuts after
// elements' ends are taken.
TEST(DravoFlatDoc, ReadsAContentInChunksAsInOnePass)
{
    const QByteArray &before = ContentBefore;
    for (const QByteArray &content :
         SamplesAnd({"<A><B></B><C></C>", "<A><B></B><![CDATA[x]]><C/></A>", "<A><![CDATA[</b><c>]]></A>"})) {
        const QByteArray text = before + content + ContentAfter;
        SCOPED_TRACE(text.left(160).toStdString());
        TDravoFlatTestDoc whole;
        qsizetype end = -1;
        const bool read = whole.ParseContent(text, before.size(), end);
        int splitsTaken = 0;
        auto check = [&](const std::vector<qsizetype> &cuts, bool mustTake, qsizetype split = -1) {
            SCOPED_TRACE(::testing::Message() << cuts.size() << " cuts, split at " << split);
            TDravoFlatTestDoc chunks;
            qsizetype chunksEnd = -1;
            const bool taken = chunks.ParseContentInChunks(text, before.size(), cuts, chunksEnd, split);
            if (!read) {
                EXPECT_FALSE(taken);
            } else if (taken) {
                EXPECT_TRUE(chunks.SameElements(whole));
                EXPECT_EQ(chunksEnd, end);
                splitsTaken += chunks.ReadInParts();
            } else {
                EXPECT_FALSE(mustTake);
            }
        };
        std::vector<qsizetype> every, afterEnds;
        for (qsizetype at = text.indexOf('<', before.size()); at >= 0; at = text.indexOf('<', at + 1)) {
            SCOPED_TRACE(at);
            // Right after an end tag, and not inside a CDATA section.
            const bool afterEnd = text[at - 1] == '>' && text.lastIndexOf('<', at - 1) >= 0 &&
                                  text[text.lastIndexOf('<', at - 1) + 1] == '/' && !content.contains("CDATA");
            check({at}, afterEnd);
            // The last chunk in two parts, cut anywhere after.
            for (qsizetype split = text.indexOf('<', at + 1); split >= 0; split = text.indexOf('<', split + 1))
                check({at}, false, split);
            every.push_back(at);
            if (afterEnd)
                afterEnds.push_back(at);
        }
        check(every, false);
        check(afterEnds, true);
        check({}, true);
        if (read && content.count("</") >= 2) {
            EXPECT_GT(splitsTaken, 0);
        }
    }
}

// Where the work runs: without a runner every read is one pass on the
// caller's thread; with one, a large content's second part is a task
// handed to it; a runner with no thread to give leaves each read to one
// pass. What is read is the same in every case.
TEST(DravoFlatDoc, HandsItsPartsToTheRunner)
{
    const QByteArray before = "<DRAVOXML><GROUP ID=\"Result\"><GROUP ID=\"Tournament\">";
    QByteArray content;
    for (int i = 0; content.size() < TDravoFlatTestDoc::SplitSize + 4096; ++i)
        content += "<GROUP ID=\"Player\"><ITEM ID=\"ID\" TYPE=\"Integer\">" + QByteArray::number(i) +
                   "</ITEM><ITEM ID=\"Name\" TYPE=\"String\">Name " + QByteArray::number(i * 7) + "</ITEM></GROUP>";
    const QByteArray text = before + content + "</GROUP></GROUP></DRAVOXML>";
    const qsizetype from = before.size();
    TDravoFlatTestDoc bounded;
    ASSERT_TRUE(bounded.Parse(text, from, from + content.size()));
    ASSERT_FALSE(bounded.ReadInParts());

    struct TCase {
        const char *Name;
        bool HasRunner;
        bool HasThreads;
        bool InParts;     // ParseContent read two parts side by side
        int ContentTasks; // the tasks ParseContent handed to the runner
    };
    const TCase cases[] = {
        {"no runner", false, false, false, 0},
        {"threads", true, true, true, 1},
        {"no thread to give", true, false, false, 1},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        std::atomic<int> tasks{0};
        TFlatRunner runner;
        if (c.HasRunner)
            runner = [&tasks, threads = c.HasThreads](TFlatTask task) -> TFlatWait {
                ++tasks;
                return threads ? ThreadRunner()(std::move(task)) : TFlatWait();
            };

        TDravoFlatTestDoc doc(127, runner);
        qsizetype end = -1;
        ASSERT_TRUE(doc.ParseContent(text, from, end));
        EXPECT_EQ(end, from + content.size());
        EXPECT_TRUE(doc.SameElements(bounded));
        EXPECT_EQ(doc.ReadInParts(), c.InParts);
        EXPECT_EQ(tasks.load(), c.ContentTasks);
    }
}

TEST(DravoFlatDoc, RefusesWhatItCannotReadTheSame)
{
    QByteArray deep;
    for (int i = 0; i <= TDravoFlatTestDoc::MaxDepth; ++i)
        deep += "<A>";
    const QByteArray docs[] = {
        "<!-- c --><A/>",
        "<![CDATA[x]]><A/>",
        "<A><![CDATA[x]]><B/></A>",
        "<A><B/><![CDATA[x]]></A>",
        "<A><![CDATA[x]></A>",
        "<A><![CDATA[x</A>",
        "<A><![CDATA[a\nb]]></A>",
        "<A><![CDATA[a\rb]]></A>",
        "<A><![CDATA[\xC3]]></A>",
        "<A><![CDATA[x]]>&y</A>",
        "<A><![CDATA[]]>a\nb</A>",
        "<A><![CDATA[ ]]>\xFF</A>",
        "<A><![CDATA x]]></A>",
        "<A><!-- c --></A>",
        "<?pi x?><A/>",
        "<A/><?xml version=\"1.0\"?>",
        "<!DOCTYPE A><A/>",
        "<A></B>",
        "<A></AB>",
        "<A>",
        "<A><B></A></B>",
        "</A>",
        "<A/></A>",
        "a<A/>",
        "<A/>b",
        "<A>x<B/></A>",
        "<A><B/>x</A>",
        "<A>1 < 2</A>",
        "<A>x &amp y</A>",
        "<A>&foo;</A>",
        "<A>&#;</A>",
        "<A>&#xZ;</A>",
        "<A B='x'/>",
        "<A B=x/>",
        "<A B=\"x\"C=\"y\"/>",
        "<A B=\"a<b\"/>",
        "<A B=\"x\" y/>",
        "<A B=\"x/>",
        "<A/ >",
        "<A//>",
        "<A x/>",
        "< A/>",
        "<1A/>",
        "<>",
        "<A",
        "<A>x</A",
        "<\xC3\x89/>",
        "<A>\xC3</A>",
        "<A>\xC0\xAF</A>",
        "<A>\xED\xA0\x80</A>",
        "<A>\xF4\x90\x80\x80</A>",
        "<A B=\"\xFF\"/>",
        "<A>a\nb</A>",
        "<A>a\rb</A>",
        "<A>a\r\rb</A>",
        "<A B=\"a\nb\"/>",
        "<A B=\"a=b\"\r\n C=\"d\"/>",
        "<?xml version=\"1.0\"><A/>",
        deep + "</A>",
        "<A ID=\"" + QByteArray(70000, 'x') + "\"/>",
    };
    for (const QByteArray &doc : docs) {
        TDravoFlatTestDoc flat;
        ASSERT_TRUE(flat.Parse("<X><Y/></X>"));
        EXPECT_FALSE(flat.Parse(doc)) << doc.toStdString();
        EXPECT_EQ(flat.Count(), 0) << doc.toStdString();
        EXPECT_EQ(flat.FirstChild(flat.Root()), TDravoFlatDoc::NoNode);
        EXPECT_EQ(flat.GetItemAsInteger(flat.Root(), QLatin1StringView("a"), 3), 3);
    }
    // As deep as allowed is fine.
    QByteArray deepest;
    for (int i = 0; i < TDravoFlatTestDoc::MaxDepth; ++i)
        deepest += "<A>";
    for (int i = 0; i < TDravoFlatTestDoc::MaxDepth; ++i)
        deepest += "</A>";
    TDravoFlatTestDoc flat;
    EXPECT_TRUE(flat.Parse(deepest));
    EXPECT_EQ(flat.Count(), TDravoFlatTestDoc::MaxDepth + 1);
}

TEST(DravoFlatDoc, KeepsItsOwnCopyOfBorrowedBytes)
{
    std::string text = "<G><ITEM ID=\"a\">12</ITEM><ITEM ID=\"b\">x</ITEM></G>";
    TDravoFlatTestDoc flat;
    ASSERT_TRUE(flat.Parse(QByteArray::fromRawData(text.data(), qsizetype(text.size()) - 4)) == false);
    ASSERT_TRUE(flat.Parse(QByteArray::fromRawData(text.data(), qsizetype(text.size()))));
    text.assign(text.size(), '?');
    const auto g = flat.FirstChild(flat.Root());
    EXPECT_EQ(flat.GetItemAsInteger(g, QLatin1StringView("A")), 12);
    EXPECT_EQ(flat.GetItemAsString(g, QLatin1StringView("b")), "x");
    EXPECT_EQ(flat.Name(g), "G");
    EXPECT_EQ(flat.RawId(flat.Item(g, QLatin1StringView("b"))), "b");

    // A range of borrowed bytes: the content is copied.
    std::string wrapped = "<R>" + std::string(text.size(), ' ') + "</R>";
    wrapped.replace(3, text.size(), "<G><ITEM ID=\"a\">12</ITEM><ITEM ID=\"b\">x</ITEM></G>");
    ASSERT_TRUE(flat.Parse(QByteArray::fromRawData(wrapped.data(), qsizetype(wrapped.size())), 3,
                           qsizetype(wrapped.size()) - 4));
    wrapped.assign(wrapped.size(), '?');
    const auto g2 = flat.FirstChild(flat.Root());
    EXPECT_EQ(flat.GetItemAsInteger(g2, QLatin1StringView("a")), 12);
    EXPECT_EQ(flat.GetItemAsString(g2, QLatin1StringView("B")), "x");
    EXPECT_EQ(flat.Name(g2), "G");
}

// Two parses read the same elements.
void ExpectSameDocs(const TDravoFlatTestDoc &a, const TDravoFlatTestDoc &b)
{
    ASSERT_EQ(a.Count(), b.Count());
    for (TDravoFlatDoc::TNode n = 0; n < a.Count(); ++n) {
        EXPECT_EQ(a.Name(n), b.Name(n)) << n;
        EXPECT_EQ(a.RawId(n), b.RawId(n)) << n;
        EXPECT_EQ(a.FirstChild(n), b.FirstChild(n)) << n;
        EXPECT_EQ(a.NextSibling(n), b.NextSibling(n)) << n;
        EXPECT_EQ(a.ItemAsString(n), b.ItemAsString(n)) << n;
        EXPECT_EQ(a.ItemAsInteger(n, -3), b.ItemAsInteger(n, -3)) << n;
        EXPECT_TRUE(SameDouble(a.ItemAsDateTime(n), b.ItemAsDateTime(n))) << n;
        const QByteArray id = a.RawId(n).toByteArray();
        EXPECT_EQ(a.Item(a.Root(), QLatin1StringView(id)), b.Item(b.Root(), QLatin1StringView(id))) << n;
    }
}

TEST(DravoFlatDoc, ReadsAContentInPlace)
{
    const QByteArray before = "<DRAVOXML><GROUP ID=\"Result\"><GROUP ID=\"Tournament\">";
    const QByteArray afters[] = {"</GROUP></GROUP></DRAVOXML>", "<A><B/>x</GROUP>", "<"};
    for (const QByteArray &content : Samples())
        for (const QByteArray &after : afters) {
            SCOPED_TRACE(content.left(100).toStdString() + " | " + after.toStdString());
            const QByteArray text = before + content + after;
            TDravoFlatTestDoc copied;
            ASSERT_TRUE(copied.Parse(content));
            TDravoFlatTestDoc inPlace;
            ASSERT_TRUE(inPlace.Parse(text, before.size(), before.size() + content.size()));
            ExpectSameDocs(inPlace, copied);
            // To the end of the text, too.
            TDravoFlatTestDoc toEnd;
            ASSERT_TRUE(toEnd.Parse(before + content, before.size(), before.size() + content.size()));
            ExpectSameDocs(toEnd, copied);
        }
}

TEST(DravoFlatDoc, RefusesAContentThatRunsOnPastItsEnd)
{
    // Each would be read whole if its scan went on into what follows.
    const std::pair<QByteArray, QByteArray> cases[] = {
        {"<A B=\"x", "<\"/></G>"},
        {"<A B=\"x\"", "</G>"},
        {"<A", "<B/>"},
        {"<A>", "</A>"},
        {"<A>x", "</A>"},
        {"<A></A", "<A>"},
        {"<A><![CDATA[x", "<]]></A>"},
        {"<A>x</", "</A>"},
        {"<A>&amp", "<;</A>"},
        {"<A>\xC3", "<\xA9</A>"},
    };
    for (const auto &[content, after] : cases) {
        SCOPED_TRACE(content.toStdString());
        const QByteArray text = "<G>" + content + after;
        TDravoFlatTestDoc flat;
        ASSERT_TRUE(flat.Parse("<X/>"));
        EXPECT_FALSE(flat.Parse(text, 3, 3 + content.size()));
        EXPECT_EQ(flat.Count(), 0);
    }
    // A range that does not end at a "<" or at the end, or lies outside.
    const QByteArray text = "<G><A/></G>";
    TDravoFlatTestDoc flat;
    EXPECT_FALSE(flat.Parse(text, 3, 6));
    EXPECT_FALSE(flat.Parse(text, 3, text.size() + 1));
    EXPECT_FALSE(flat.Parse(text, 4, 3));
    EXPECT_FALSE(flat.Parse(text, -1, 3));
    EXPECT_TRUE(flat.Parse(text, 3, 3));
    EXPECT_EQ(flat.Count(), 1);
    EXPECT_TRUE(flat.Parse(text, 3, 7));
    EXPECT_EQ(flat.Count(), 2);
}

TEST(DravoFlatDoc, TakesWhatTheWriterWrites)
{
    TDravoXml x;
    TXMLNode *root = x.XmlRoot()->Nodes().Add("DRAVOXML");
    TXMLNode *g = x.AddGroup(root, "Awkward");
    const QString texts[] = {
        "<tag> & \"quotes\" 'apos'",
        QString::fromUtf8("Zo\xC3\xAB \xE2\x98\x83 \xF0\x9D\x84\x9E"),
        QString("a\x01") + QChar(0x1F) + "b",
        QString(QChar(0xD800)) + "lone",
        "two\nlines\rand\r\nmore",
        "  padded  ",
        "&amp; written as text",
    };
    for (int i = 0; i < int(std::size(texts)); ++i)
        x.AddStringItem(g, "T" + QString::number(i), texts[i]);
    x.AddStringItem(g, "a=b", "equals");
    x.AddStringItem(g, "q\"uote", "quote");
    x.AddStringItem(g, "amp&<>", "amp");
    x.AddStringItem(g, QString::fromUtf8("Caf\xC3\xA9"), "cafe");
    x.AddStringItem(g, "line\nbreak", "lf");
    x.AddIntegerItem(g, "Int", -17);
    x.AddBooleanItem(g, "Yes", true);
    x.AddFloatItem(g, "Third", 1.0 / 3);
    x.AddDateTimeItem(g, "When", 45400.75);
    x.AddTimeItem(g, "Clock", 0.25);
    TXMLNode *inner = x.AddGroup(g, "Inner");
    x.AddIntegerItem(inner, "Int", 4);
    const QString html[] = {
        "<b>bold</b> & more",
        "x<y>z &amp; &#65;",
        "a]]b",
        "]",
        "",
        "  padded  ",
        " ",
        QString::fromUtf8("Zo\xC3\xAB \xE2\x98\x83"),
        "two\nlines",
        "a]]>b",
    };
    for (int i = 0; i < int(std::size(html)); ++i)
        x.AddHtmlItem(g, "H" + QString::number(i), html[i], false);

    TDravoFlatTestDoc flat;
    ASSERT_TRUE(flat.ParseChildrenOf(*x.XmlRoot()));
    ASSERT_GT(flat.Count(), 1);
    const auto top = flat.FirstChild(flat.Root());
    const auto group = flat.Group(top, QLatin1StringView("awkward"));
    ASSERT_NE(group, TDravoFlatDoc::NoNode);
    // What survives a save and a load reads the same as the tree made.
    for (int i : {0, 1, 6})
        EXPECT_EQ(flat.GetItemAsString(group, QLatin1StringView(QByteArray("T") + QByteArray::number(i))),
                  x.GetItemAsString(g, "T" + QString::number(i)));
    // (An ID holding "=" the element tree itself reads back cut up; the
    // comparison below covers it.)
    EXPECT_EQ(flat.GetItemAsString(group, QLatin1StringView("AMP&<>")), "amp");
    EXPECT_EQ(flat.GetItemAsString(group, QLatin1StringView("caf\xE9")), "cafe");
    EXPECT_EQ(flat.GetItemAsInteger(group, QLatin1StringView("Int")), -17);
    EXPECT_EQ(flat.GetItemAsInteger(flat.Group(group, QLatin1StringView("Inner")), QLatin1StringView("Int")), 4);
    EXPECT_TRUE(flat.GetItemAsBoolean(group, QLatin1StringView("Yes")));
    EXPECT_EQ(flat.GetItemAsFloat(group, QLatin1StringView("Third")), x.GetItemAsFloat(g, "Third"));
    EXPECT_EQ(flat.GetItemAsDateTime(group, QLatin1StringView("When")), 45400.75);
    EXPECT_EQ(flat.GetItemAsString(group, QLatin1StringView("H0")), "<b>bold</b> & more");
    EXPECT_EQ(flat.GetItemAsString(group, QLatin1StringView("H1")), "x<y>z & A");
    EXPECT_EQ(flat.GetItemAsString(group, QLatin1StringView("H5")), "  padded  ");
    EXPECT_EQ(flat.GetItemAsString(group, QLatin1StringView("H7")), html[7]);

    // And all of it as the element tree reads the saved text.
    QBuffer saved;
    saved.open(QIODevice::ReadWrite);
    x.SaveToStream(saved);
    ExpectSameAsTree(saved.data());
}

TEST(DravoFlatDoc, TakesTheWritersTextAlsoWhenAnHtmlValueHoldsTheSectionEnd)
{
    TDravoXml x;
    TXMLNode *root = x.XmlRoot()->Nodes().Add("DRAVOXML");
    TXMLNode *item = x.AddHtmlItem(root, "H", "a]]><b>");
    TDravoFlatTestDoc flat;
    ASSERT_TRUE(flat.Parse("<X/>"));
    ASSERT_TRUE(flat.ParseChildrenOf(*x.XmlRoot()));
    // The value is split across two sections that follow one another;
    // like the element tree, the reader joins them into the value.
    const auto top = flat.FirstChild(flat.Root());
    EXPECT_EQ(flat.GetItemAsString(top, QLatin1StringView("H")), "a]]><b>");
    TDravoXml back;
    back.LoadFromString(x.XmlDoc()->AsString());
    EXPECT_EQ(back.GetItemAsString(back.XmlRoot()->Nodes().Items(0), "H"), "a]]><b>");
    EXPECT_NE(item, nullptr);
}

// Start tags of 33 to 64 bytes that begin alike and differ in one byte
// after their first 32 (each tag length, the differing byte at the start,
// middle and end of the rest) are each read by all their bytes, near the
// end of the text as well as far from it: one whose value holds a "<"
// after a tag like it is refused, one with another letter reads as the
// element tree does.
TEST(DravoFlatDoc, ReadsLongStartTagsMetAgainByAllTheirBytes)
{
    const QByteArray head = "<ITEM ID=\"x\" TYPE=\"String\" ABC=\"";
    ASSERT_EQ(head.size(), 32);
    for (int rest = 3; rest <= 32; ++rest) {
        // The rest: value bytes, the value's closing quote and the tag's ">".
        const QByteArray same = QByteArray(rest - 2, 'v') + "\">";
        for (const int at : {0, (rest - 3) / 2, rest - 3}) {
            for (const char byte : {'<', 'w'}) {
                QByteArray other = same;
                other[at] = byte;
                for (const QByteArray &after : {QByteArray(), QByteArray(80, ' ')}) {
                    const QByteArray text =
                        "<G>" + head + same + "1</ITEM>" + head + other + "2</ITEM>" + "</G>" + after;
                    SCOPED_TRACE(text.toStdString());
                    TDravoFlatTestDoc flat;
                    if (byte == '<')
                        EXPECT_FALSE(flat.Parse(text));
                    else
                        ExpectSameAsTree(text);
                }
            }
        }
    }
}

// An end tag closes its element only by the element's own name, byte for
// byte: names of 1 to 12 characters, an end tag that differs in any one of
// them (or in the letter case of one) is refused, near the end of the text
// as well as far from it.
TEST(DravoFlatDoc, AnEndTagClosesOnlyByItsElementsWholeName)
{
    const QByteArray letters = "abcdefghijkl";
    for (int size = 1; size <= letters.size(); ++size) {
        const QByteArray name = letters.left(size);
        for (const QByteArray &after : {QByteArray(), QByteArray(16, ' ')}) {
            const QByteArray same = "<G><" + name + ">1</" + name + "></G>" + after;
            SCOPED_TRACE(same.toStdString());
            ExpectSameAsTree(same);
            for (int at = 0; at < size; ++at)
                for (const char byte : {'x', char(name[at] - 32)}) {
                    QByteArray other = name;
                    other[at] = byte;
                    TDravoFlatTestDoc flat;
                    EXPECT_FALSE(flat.Parse("<G><" + name + ">1</" + other + "></G>" + after)) << other.toStdString();
                    EXPECT_FALSE(flat.Parse("<G><" + name + "><I/></" + other + "></G>" + after))
                        << other.toStdString();
                }
        }
    }
}

// A group and an item looked for by an ID of the reader's code (its key
// worked out by the compiler) are those found by the same ID given at run
// time, on every element of the samples, in document order and backwards.
TEST(DravoFlatDoc, LooksUpByAnIdOfTheCodeAsByOneGivenAtRunTime)
{
    for (const QByteArray &doc : Samples()) {
        TDravoFlatTestDoc flat;
        ASSERT_TRUE(flat.Parse(doc));
        for (int pass = 0; pass < 2; ++pass)
            for (int i = 0; i < flat.Count(); ++i) {
                const auto n = TDravoFlatDoc::TNode(pass == 0 ? i : flat.Count() - 1 - i);
                SCOPED_TRACE(doc.left(80).toStdString());
                EXPECT_EQ(flat.Group(n, TDravoFlatDoc::TItemId("Sets")), flat.Group(n, QLatin1StringView("Sets")));
                EXPECT_EQ(flat.Group(n, TDravoFlatDoc::TItemId("G")), flat.Group(n, QLatin1StringView("G")));
                EXPECT_EQ(flat.Group(n, TDravoFlatDoc::TItemId("g")), flat.Group(n, QLatin1StringView("g")));
                EXPECT_EQ(flat.Group(n, TDravoFlatDoc::TItemId("Player")), flat.Group(n, QLatin1StringView("Player")));
                EXPECT_EQ(flat.Group(n, TDravoFlatDoc::TItemId("a/b")), flat.Group(n, QLatin1StringView("a/b")));
                EXPECT_EQ(flat.Group(n, TDravoFlatDoc::TItemId("")), flat.Group(n, QLatin1StringView("")));
                EXPECT_EQ(flat.Item(n, TDravoFlatDoc::TItemId("x")), flat.Item(n, QLatin1StringView("x")));
                EXPECT_EQ(flat.Item(n, TDravoFlatDoc::TItemId("Age")), flat.Item(n, QLatin1StringView("Age")));
                EXPECT_EQ(flat.Item(n, TDravoFlatDoc::TItemId("missing")), flat.Item(n, QLatin1StringView("missing")));
            }
    }
}

// An item's string is what decoding its bytes gives (references
// replaced), a short plain one too: empty texts, ASCII of 1, 64 and 65
// bytes, a reference, non-ASCII and control characters at either end,
// CDATA sections.
TEST(DravoFlatDoc, AnItemsStringIsItsBytesDecoded)
{
    const QByteArray texts[] = {"",
                                "a",
                                QByteArray(64, 'x'),
                                QByteArray(65, 'x'),
                                QByteArray(63, 'x') + "&amp;",
                                "a &amp; b",
                                "&#65;",
                                "Zo\xC3\xAB",
                                QByteArray(63, 'x') + "\xC3\xAB",
                                "\x01x\x1F",
                                "<![CDATA[<b>&amp;</b>]]>",
                                "<![CDATA[]]>"};
    QByteArray doc = "<G>";
    for (const QByteArray &t : texts)
        doc += "<ITEM ID=\"t\">" + t + "</ITEM><ITEM ID=\"e\"/>";
    doc += "</G>";
    TDravoFlatTestDoc flat;
    ASSERT_TRUE(flat.Parse(doc));
    int i = 0;
    flat.ForEachChild(flat.FirstChild(flat.Root()), [&](TDravoFlatDoc::TNode n) {
        SCOPED_TRACE(i++);
        const QByteArrayView bytes = flat.ItemBytes(n);
        const QString decoded = XmlText::DecodeUtf8Text(bytes.data(), bytes.size());
        const QString expected = bytes.contains('&') ? XMLUnescape(decoded) : decoded;
        const QString got = flat.ItemAsString(n);
        EXPECT_EQ(got, expected);
        EXPECT_EQ(got.isNull(), expected.isNull());
    });
    EXPECT_EQ(i, 2 * int(std::size(texts)));
}

TEST(DravoFlatDoc, ItemHintKeepsTheFirstMatch)
{
    QByteArray text = "<R>";
    for (int i = 0; i < 12; ++i)
        text += "<ITEM ID=\"I" + QByteArray::number(i) + "\">" + QByteArray::number(i) + "</ITEM>";
    text += "</R><D><ITEM ID=\"a\">1</ITEM><ITEM ID=\"b\">2</ITEM><ITEM ID=\"A\">3</ITEM><ITEM ID=\"b\">4</ITEM></D>";
    TDravoFlatTestDoc flat;
    ASSERT_TRUE(flat.Parse(text));
    const auto r = flat.FirstChild(flat.Root());
    const auto d = flat.NextSibling(r);
    const int order[] = {0, 1, 2, 5, 4, 4, 11, 0, 3, 7, 6, 10, 9, 8, 1};
    for (int i : order) {
        const QByteArray id = "i" + QByteArray::number(i);
        EXPECT_EQ(flat.GetItemAsInteger(r, QLatin1StringView(id), -1), i);
        // Look-ups in another record in between.
        EXPECT_EQ(flat.GetItemAsInteger(d, QLatin1StringView("B")), 2);
    }
    EXPECT_EQ(flat.GetItemAsInteger(r, QLatin1StringView("I12"), -1), -1);
    for (const char *id : {"b", "a", "b", "A", "a", "B"})
        EXPECT_EQ(flat.GetItemAsInteger(d, QLatin1StringView(id)), *id == 'a' || *id == 'A' ? 1 : 2) << id;
    EXPECT_EQ(flat.Item(flat.Root(), QLatin1StringView("I0")), TDravoFlatDoc::NoNode);
    EXPECT_EQ(flat.Item(TDravoFlatDoc::NoNode, QLatin1StringView("I0")), TDravoFlatDoc::NoNode);
    EXPECT_EQ(flat.Item(flat.Count(), QLatin1StringView("I0")), TDravoFlatDoc::NoNode);
}

} // namespace

namespace {

// The ways a content is read: in one pass, cut in two near its middle (side
// by side), and in chunks and the last one in two parts.
enum class TReadWay { OnePass, TwoParts, Chunks };

bool ReadWithin(TDravoFlatTestDoc &doc, const QByteArray &text, qsizetype from, TReadWay way)
{
    qsizetype end = -1;
    const qsizetype middle = text.indexOf("<", from + (text.size() - from) / 2);
    switch (way) {
    case TReadWay::OnePass:
        return doc.ParseContent(text, from, end);
    case TReadWay::TwoParts:
        return doc.ParseInTwo(text, from, 0, middle, &end);
    case TReadWay::Chunks:
        return doc.ParseContentInChunks(text, from, {text.indexOf("<", from + (middle - from) / 2)}, end, middle);
    }
    return false;
}

} // namespace

// Elements count against the document's budget as they are read: a content
// of more, tinier elements than its budget leaves room for is refused
// early, whichever way it is read, and says so (keeping its text, so that
// the reply it came from can be told); the same content without a budget,
// and the sample contents within a budget of a few times their text, read
// as they do without one.
TEST(DravoFlatDoc, RefusesAContentOfMoreElementsThanItsBudgetLeavesRoomFor)
{
    const QByteArray tiny =
        ContentBefore + "<GROUP ID=\"Events\">" + QByteArray("<E/>").repeated(20000) + "</GROUP>" + ContentAfter;
    for (const TReadWay way : {TReadWay::OnePass, TReadWay::TwoParts, TReadWay::Chunks}) {
        SCOPED_TRACE(int(way));
        {
            TDravoFlatTestDoc doc(127, ThreadRunner());
            // Room for about 2,000 elements beside the text.
            doc.SetMemoryBudget(tiny.size() + 2 * 2000 * 24);
            EXPECT_FALSE(ReadWithin(doc, tiny, ContentBefore.size(), way));
            EXPECT_TRUE(doc.OverBudget());
            EXPECT_EQ(doc.Text().constData(), tiny.constData());
            EXPECT_EQ(TDravoFlatTestDoc::CountOf(doc), 0);
        }
        {
            TDravoFlatTestDoc doc(127, ThreadRunner());
            EXPECT_TRUE(ReadWithin(doc, tiny, ContentBefore.size(), way));
            EXPECT_FALSE(doc.OverBudget());
            EXPECT_EQ(TDravoFlatTestDoc::CountOf(doc), 20002);
            // What it holds: the text and the elements read, not the room
            // kept for more.
            EXPECT_EQ(doc.MemoryUse(), tiny.size() + 20002 * 24);
        }
        for (const QByteArray &content : Samples()) {
            const QByteArray text = ContentBefore + content + ContentAfter;
            TDravoFlatTestDoc free;
            qsizetype end = -1;
            if (!free.ParseContent(text, ContentBefore.size(), end))
                continue;
            TDravoFlatTestDoc bounded(127, ThreadRunner());
            bounded.SetMemoryBudget(8 * text.size());
            TDravoFlatTestDoc unbounded(127, ThreadRunner());
            if (!ReadWithin(unbounded, text, ContentBefore.size(), way))
                continue;
            ASSERT_TRUE(ReadWithin(bounded, text, ContentBefore.size(), way)) << content.left(80).toStdString();
            EXPECT_FALSE(bounded.OverBudget());
            EXPECT_TRUE(bounded.SameElements(free));
        }
    }
}

// Numbers and dates in the forms the writers use are read by short ways;
// every value, the edge cases beside those forms included, reads bit for
// bit what the element tree reads, under a point and a comma locale.
TEST(DravoFlatDoc, ReadsNumbersFlagsAndDatesAsTheElementTree)
{
    const char *const floats[] = {"0",
                                  "-0",
                                  "+0",
                                  "60.5",
                                  "-60.5",
                                  "+7.25",
                                  "0.1",
                                  "0.3",
                                  "1.005",
                                  "123456789012345",
                                  "1234567890123456",
                                  "12345678.9012345",
                                  "1234567.89012345678",
                                  "0.000000000000001",
                                  "9007199254740993",
                                  "00012.50",
                                  "-.5",
                                  "5.",
                                  ".",
                                  "-",
                                  "+",
                                  "1e3",
                                  "1E-2",
                                  "2.5e+1",
                                  "1,5",
                                  "1.5.5",
                                  "--1",
                                  "1 ",
                                  " 1",
                                  "1 5",
                                  "12a",
                                  "&#49;2",
                                  "1&#x32;",
                                  "&#49;&#46;5",
                                  "<![CDATA[12]]>",
                                  "<![CDATA[1&#50;]]>",
                                  "&#116;rue",
                                  "tru&#101;",
                                  "TRUE",
                                  "true",
                                  "\302\2401", // a no-break space, then 1

                                  "4294967296.5",
                                  "99999999999999.9",
                                  "1.7976931348623157e308",
                                  "1e400",
                                  "0x10",
                                  "1_0",
                                  ""};
    const char *const dates[] = {R"(<DATETIME Y="2024" MM="5" D="17" H="13" M="45" S="30" MS="250"/>)",
                                 R"(<DATETIME Y="0" MM="0" D="0" H="13" M="45" S="30" MS="250"/>)",
                                 R"(<DATETIME Y="1" MM="1" D="1" H="0" M="0" S="0" MS="0"/>)",
                                 R"(<DATETIME Y="9999" MM="12" D="31" H="23" M="59" S="59" MS="999"/>)",
                                 R"(<DATETIME Y="10000" MM="1" D="1" H="0" M="0" S="0" MS="0"/>)",
                                 R"(<DATETIME Y="65537" MM="1" D="1" H="0" M="0" S="0" MS="0"/>)",
                                 R"(<DATETIME Y="123456" MM="1" D="1" H="0" M="0" S="0" MS="0"/>)",
                                 R"(<DATETIME Y="2023" MM="2" D="29" H="0" M="0" S="0" MS="0"/>)",
                                 R"(<DATETIME Y="2024" MM="2" D="29" H="24" M="0" S="0" MS="0"/>)",
                                 R"(<DATETIME Y="2024" MM="13" D="1" H="0" M="0" S="0" MS="0"/>)",
                                 R"(<DATETIME Y="02024" MM="05" D="07" H="0" M="0" S="0" MS="0"></DATETIME>)",
                                 R"(<DATETIME Y="2024" MM="5" D="17" H="13" M="45" S="30" MS="250" />)",

                                 R"(<DATETIME  Y="2024" MM="5" D="17" H="13" M="45" S="30" MS="250"/>)",
                                 R"(<DATETIME y="2024" mm="5" d="17" h="13" m="45" s="30" ms="250"/>)",
                                 R"(<DATETIME MM="5" Y="2024" D="17" H="13" M="45" S="30" MS="250"/>)",
                                 R"(<DATETIME Y="2024" MM="5" D="17"/>)",
                                 R"(<DATETIME Y="" MM="5" D="17" H="13" M="45" S="30" MS="250"/>)",
                                 R"(<DATETIME Y="-1" MM="5" D="17" H="13" M="45" S="30" MS="250"/>)",
                                 R"(<DATETIME Y=" 2024" MM="5" D="17" H="13" M="45" S="30" MS="250"/>)",
                                 R"(<DATETIME Y="2O24" MM="5" D="17" H="13" M="45" S="30" MS="250"/>)",
                                 R"(<DATETIME Y="&#50;024" MM="5" D="17" H="13" M="45" S="30" MS="250"/>)",

                                 R"(<DATETIME Y="2024" MM="5" D="17" H="13" M="45" S="30" MS="250"><X/></DATETIME>)",
                                 R"(<TIME H="13" M="45" S="30" MS="250"/>)"};
    QByteArray content = "<DRAVOXML><GROUP ID=\"Record\">";
    for (const char *f : floats)
        content += QByteArray("<ITEM ID=\"F\" TYPE=\"Float\">") + f + "</ITEM>";
    for (const char *d : dates)
        content += QByteArray("<ITEM ID=\"D\" TYPE=\"DateTime\">") + d + "</ITEM>";
    content += "</GROUP></DRAVOXML>";
    for (const int alcid : {127, 1031}) {
        SCOPED_TRACE(alcid);
        TDravoFlatTestDoc flat(alcid);
        ASSERT_TRUE(flat.Parse(content));
        TDravoXml dom(alcid);
        LoadTree(dom, content);
        std::vector<TXMLNode *> nodes;
        Preorder(dom.XmlDoc()->Document(), nodes);
        ASSERT_EQ(flat.Count(), int(nodes.size()));
        int items = 0;
        for (size_t i = 0; i < nodes.size(); ++i) {
            if (nodes[i]->Name() != QStringLiteral("ITEM"))
                continue;
            ++items;
            const auto node = TDravoFlatDoc::TNode(i);
            const double a = flat.ItemAsFloat(node), b = dom.ItemAsFloat(nodes[i]);
            const double c = flat.ItemAsDateTime(node), d = dom.ItemAsDateTime(nodes[i]);
            SCOPED_TRACE(i);
            EXPECT_EQ(flat.ItemAsInteger(node, -7), dom.ItemAsInteger(nodes[i], -7));
            EXPECT_EQ(flat.ItemAsBoolean(node), dom.ItemAsBoolean(nodes[i]));
            EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << a << " " << b;
            EXPECT_EQ(std::memcmp(&c, &d, sizeof c), 0) << c << " " << d;
        }
        EXPECT_EQ(items, int(std::size(floats) + std::size(dates)));
    }
    // The short ways give the values themselves, not only what the tree gives.
    TDravoFlatTestDoc flat;
    ASSERT_TRUE(flat.Parse(content));
    const TDravoFlatDoc::TNode group = flat.FirstChild(flat.FirstChild(flat.Root()));
    std::vector<TDravoFlatDoc::TNode> items;
    for (TDravoFlatDoc::TNode n = flat.FirstChild(group); n != TDravoFlatDoc::NoNode; n = flat.NextSibling(n))
        items.push_back(n);
    EXPECT_EQ(flat.ItemAsFloat(items[3]), 60.5);
    EXPECT_TRUE(std::signbit(flat.ItemAsFloat(items[1])));
    EXPECT_EQ(flat.ItemAsFloat(items[7]), 0.3);
    const size_t firstDate = std::size(floats);
    EXPECT_EQ(flat.ItemAsDateTime(items[firstDate]), EncodeDateTime(2024, 5, 17, 13, 45, 30, 250));
    EXPECT_EQ(flat.ItemAsDateTime(items[firstDate + 3]), EncodeDateTime(9999, 12, 31, 23, 59, 59, 999));
}

// A date's parts make the value the calendar's own encoding makes of them:
// every day of years at the calendar's edges and turns (1, 4, 100, 400,
// 1582, 1899 to 1901, 2000, 2100, 9999), days 0 and past each month's
// end, times at their edges and past them, and parts out of range.
TEST(DravoFlatDoc, DatePartsMakeTheCalendarsValue)
{
    auto expected = [](const TDateParts &p) {
        double v = 0;
        return TryEncodeDateTime(p.Y, p.MM, p.D, p.H, p.M, p.S, p.MS, v) ? v : 0;
    };
    const int years[] = {0,    1,    2,    3,    4,    99,   100,  101,  399,  400,  401,   1582, 1600, 1899,
                         1900, 1901, 1999, 2000, 2001, 2024, 2100, 2400, 9998, 9999, 10000, -1,   65535};
    const TDateParts times[] = {{0, 0, 0, 0, 0, 0, 0},  {0, 0, 0, 23, 59, 59, 999}, {0, 0, 0, 12, 30, 0, 500},
                                {0, 0, 0, 24, 0, 0, 0}, {0, 0, 0, 0, 60, 0, 0},     {0, 0, 0, 0, 0, 0, 1000},
                                {0, 0, 0, -1, 0, 0, 0}};
    for (const int y : years)
        for (int m = -1; m <= 14; ++m)
            for (int d = -1; d <= 32; ++d)
                for (const TDateParts &t : times) {
                    const TDateParts p{y, m, d, t.H, t.M, t.S, t.MS};
                    const double got = XmlText::FullDateTime(p);
                    const double want = expected(p);
                    ASSERT_EQ(got, want) << y << "-" << m << "-" << d << " " << t.H << ":" << t.M << ":" << t.S << "."
                                         << t.MS;
                }
}

TEST(DravoFlatDoc, AnElementSpansItsChildrenAndWhatFollowsThemUpToTheNextElement)
{
    // Content of a group: two records, the last one followed by the
    // group's end.
    const QByteArray content = "<G><ITEM ID=\"ID\">1</ITEM><X><Y/></X></G>  <G/></R>";
    const QByteArray text = "<R>" + content;
    TDravoFlatDoc doc;
    qsizetype end = -1;
    ASSERT_TRUE(doc.ParseContent(text, 3, end));
    std::vector<TDravoFlatDoc::TNode> records;
    doc.ForEachChild(doc.Root(), [&](TDravoFlatDoc::TNode n) { records.push_back(n); });
    ASSERT_EQ(records.size(), 2u);
    // The first: from its "<" to the next record's, its children and the
    // blanks after it included.
    EXPECT_EQ(doc.Span(records[0]), content.indexOf("<G/>"));
    // The last: to the end of the text.
    EXPECT_EQ(doc.Span(records[1]), text.size() - (3 + content.indexOf("<G/>")));
    // A last child spans to the element after its parent's children.
    TDravoFlatDoc::TNode x = TDravoFlatDoc::NoNode;
    doc.ForEachChild(records[0], [&](TDravoFlatDoc::TNode n) { x = n; });
    EXPECT_EQ(doc.Span(x), content.indexOf("<G/>") - content.indexOf("<X>"));
    EXPECT_EQ(doc.Span(doc.Root()), 0);
    EXPECT_EQ(doc.Span(TDravoFlatDoc::NoNode), 0);
}
