// The tolerant parser, the compact and indented writers, loads and saves.
#include "xml/simple_xml.h"

#include "common/cp1252.h"
#include "xml/xml_tag_cut.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

namespace {

// The text mixes both quote styles, an entity and an empty element, so that one input reaches each
// of these rules; the next two tests read it and write it back.
const QString Example =
    QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><a x=\"1\" y='2'><b>t &amp; u</b><c/></a>");

// The defaults are what a new document writes when nothing has been loaded or set, so tests on
// such documents can call Decl() bare. The CR LF belongs to the declaration, also in the compact
// form.
QString Decl(const QString &version = "1.0", const QString &encoding = "UTF-8")
{
    return "<?xml version=\"" + version + "\" encoding=\"" + encoding + "\"?>\r\n";
}

TEST(XmlParser, ExampleDocument)
{
    TSimpleXML doc;
    // Both fields start with values that Example does not hold, so the last two checks pass only
    // if the load really replaced them.
    doc.Version = "x";
    doc.Encoding = "y";
    doc.LoadFromString(Example);
    ASSERT_EQ(doc.Document()->Nodes().Count(), 1);
    TXMLNode *a = doc.Document()->Nodes().Items(0);
    EXPECT_EQ(a->Name(), "a");
    ASSERT_EQ(a->Attributes().Count(), 2);
    EXPECT_EQ(a->Attributes().Items(0)->Name, "x");
    EXPECT_EQ(a->Attributes().Items(0)->Value, "1");
    EXPECT_EQ(a->Attributes().Items(1)->Name, "y");
    EXPECT_EQ(a->Attributes().Items(1)->Value, "2");
    ASSERT_EQ(a->Nodes().Count(), 2);
    // EncodedText gives the text as it stands in the markup, entity included, while Text decodes
    // it on reading.
    EXPECT_EQ(a->Nodes().Items(0)->EncodedText(), "t &amp; u");
    EXPECT_EQ(a->Nodes().Items(0)->Text(), "t & u");
    EXPECT_EQ(a->Nodes().Items(1)->Name(), "c");
    EXPECT_TRUE(a->Nodes().Items(1)->IsEmpty());
    EXPECT_EQ(doc.Version, "1.0");
    EXPECT_EQ(doc.Encoding, "UTF-8");
}

TEST(XmlParser, ExampleWrittenCompactAndIndented)
{
    TSimpleXML doc;
    doc.LoadFromString(Example);
    // Writing settles on double quotes whatever the source used: y='2' comes back as y="2". An
    // empty element has a blank before the slash here and none in the indented form below.
    EXPECT_EQ(doc.AsString(), Decl() + "<a x=\"1\" y=\"2\"><b>t &amp; u</b><c /></a>");
    EXPECT_EQ(doc.AsFormattedString(), Decl() + "<a x=\"1\" y=\"2\">\r\n <b>t &amp; u</b>\r\n <c/>\r\n</a>\r\n");
    // The builder starts filled to show that ToStringBuilder appends rather than replaces. It also
    // adds a closing NUL character, which AsString does not give.
    QString builder = "pre:";
    doc.ToStringBuilder(builder);
    EXPECT_EQ(builder, "pre:" + doc.AsString() + QChar(0));

    // The compact text parses back to the same text.
    TSimpleXML again;
    again.LoadFromString(doc.AsString());
    EXPECT_EQ(again.AsString(), doc.AsString());
    EXPECT_EQ(again.AsFormattedString(), doc.AsFormattedString());
}

// Parse a text and give the compact form of its elements (without the
// declaration), the shape the cases below compare.
QString Shape(const QString &text)
{
    TSimpleXML doc;
    doc.LoadFromString(text);
    return doc.Document()->Nodes().AsString();
}

TEST(XmlParser, TolerantCases)
{
    struct Case {
        const char *Text;
        const char *Shape;
    };
    // The parser repairs by position, not by name. In "<a><b>1</x>2</a>" the tag </x> closes b,
    // the innermost open element; "2" then follows a child of a and is dropped, and </a> closes a.
    // In "<a/></z><b/>" nothing is open when </z> comes, so reading stops there and b is never
    // made.
    const Case cases[] = {
        {"<a>  text  </a>", "<a>text</a>"},
        {"<a>x<b/>y</a>", "<a><b /></a>"},       // mixed content dropped
        {"<a><b></a>", "<a><b /></a>"},          // </a> closes b; a stays open
        {"<a><b>1</x>2</a>", "<a><b>1</b></a>"}, // closing names are not compared
        {"<a/></z><b/>", "<a />"},               // stray closing tag ends the parse
        {"<a><![CDATA[1 &amp; 2]]></a>", "<a>1 &amp; 2</a>"},
        {"<a><!-- note --></a>", "<a>!-- note --</a>"},
        {"<a><b/><!-- late --></a>", "<a><b /></a>"}, // "!" tags after a child are skipped
        {"<a><!DOCTYPE x></a>", "<a>!DOCTYPE x</a>"},
        {"<a><![CDATA[x > y]]></a>", "<a>x > y</a>"}, // a CDATA section ends at "]]>"
        {"<a><!-- a > b --><b/></a>", "<a><b /></a>"},
        {"<a x=1 y=2/>", "<a x=\"1\" y=\"2\" />"}, // unquoted values between white space
        {"<a x = \"1\"\ty='two words'/>", "<a x=\"1\" y=\"two words\" />"},
        {"<a x=\"&lt;&amp;&quot;&gt;&apos;\"/>", "<a x=\"&lt;&amp;&quot;&gt;'\" />"},
        {"<a\r\nx=\"1\"></a>", "<a x=\"1\" />"},
        {"<a></a>", "<a />"},
        {"<a>   </a>", "<a />"},
        {"<>", ""},
        {"<a><></a>", "<a><></a>"}, // "<>" is skipped and stays in the raw text
        {"<a", ""},
        {"<a>text", "<a />"}, // the text ends inside a: no text taken
        {"plain text", ""},
        {"<a><b>1</b>", "<a><b>1</b></a>"},
        {"<a/><b/>", "<a /><b />"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Shape(c.Text), c.Shape) << c.Text;
}

TEST(XmlParser, AttributeValuesRoundTrip)
{
    TSimpleXML doc;
    TXMLNode *n = doc.Document()->Nodes().Add("n");
    // AddAttribute takes the plain value, so the writer has to escape it. The value holds both
    // quote kinds, since an unescaped double quote would end the attribute early when read back.
    const QString value = "a & b < c > d \"e\" 'f'";
    n->Attributes().AddAttribute("v", value);
    TSimpleXML back;
    back.LoadFromString(doc.AsString());
    ASSERT_NE(back.FindNode(u"n"), nullptr);
    EXPECT_EQ(back.FindNode(u"n")->AttributeAsString(u"v"), value);
}

TEST(XmlParser, DeclarationForms)
{
    struct Case {
        const char *Text;
        const char *Version;
        const char *Encoding;
    };
    // The word "keep" in a row means that the declaration does not mention that field, and the
    // load must then leave the earlier value alone instead of falling back to a default.
    const Case cases[] = {
        {"<?xml version=\"1.1\" encoding=\"windows-1252\"?>", "1.1", "windows-1252"},
        {"<?xml version='1.0' encoding='utf-8'?>", "1.0", "utf-8"},
        {"<?xml version=\"1.0\"?>", "1.0", "keep"},
        {"<?xml encoding=\"ISO\"?>", "keep", "ISO"},
        {"<?pi something?>", "keep", "keep"},
    };
    for (const Case &c : cases) {
        TSimpleXML doc;
        doc.Version = "keep";
        doc.Encoding = "keep";
        doc.LoadFromString(c.Text);
        EXPECT_EQ(doc.Version, c.Version) << c.Text;
        EXPECT_EQ(doc.Encoding, c.Encoding) << c.Text;
    }
}

TEST(XmlParser, LoadingAppendsAfterExistingElements)
{
    // A load does not empty the document first. Code that reuses a document for another text has
    // to call Clear between the loads.
    TSimpleXML doc;
    doc.LoadFromString("<a/>");
    doc.LoadFromString("<b/>");
    EXPECT_EQ(doc.Document()->Nodes().AsString(), "<a /><b />");
}

TEST(XmlParser, DeepNestingIsCutOffWithoutRecursion)
{
    QString text;
    // The depth lies far beyond MaxDepth, and no tag is closed, so the parser must both limit the
    // nesting and cope with a text that ends with everything open.
    const int depth = 200000;
    for (int i = 0; i < depth; ++i)
        text += "<a>";
    TSimpleXML doc;
    doc.LoadFromString(text);
    int levels = 0;
    // The walk follows first children from the document node, which is not counted itself, so
    // levels is the number of nested elements.
    for (const TXMLNode *n = doc.Document(); n->Nodes().Count() > 0; n = n->Nodes().Items(0))
        ++levels;
    EXPECT_EQ(levels, TSimpleXML::MaxDepth);
    // Both writers must also get through a tree of full depth, as must the destructor at the end
    // of the test.
    EXPECT_FALSE(doc.AsString().isEmpty());
    EXPECT_FALSE(doc.AsFormattedString().isEmpty());

    // Right at the limit everything is read.
    QString exact;
    for (int i = 0; i < TSimpleXML::MaxDepth; ++i)
        exact += "<a>";
    exact += "deep";
    for (int i = 0; i < TSimpleXML::MaxDepth; ++i)
        exact += "</a>";
    // The b after the last closing tag shows that the levels were counted back down correctly: the
    // top level must hold the outermost a and b, which makes 2. A parse that lost one closing tag
    // would put b inside a.
    exact += "<b/>";
    TSimpleXML ok;
    ok.LoadFromString(exact);
    EXPECT_EQ(ok.Document()->Nodes().Count(), 2);
}

// Parsed texts stay valid however the strings they came from and the
// document change afterwards.
TEST(XmlParser, TextsOutliveTheirSourceAndTheDocument)
{
    // These are declared outside the block so that they are compared after the document has been
    // destroyed.
    QString encoded, text, name, value, rootText;
    {
        // The storage must be at least as long as the markup, because std::copy below does not
        // check the room; the markup has 53 characters.
        std::vector<char16_t> storage(100, u' ');
        const QString markup = QStringLiteral("<!DOCTYPE d><a k=\"v\"><b>x &amp; y</b><c>plain</c></a>");
        std::copy(markup.utf16(), markup.utf16() + markup.size(), storage.begin());
        TSimpleXML doc;
        // The caller's storage is gone after the load.
        doc.LoadFromString(QString::fromRawData(reinterpret_cast<const QChar *>(storage.data()), markup.size()));
        // fromRawData makes a string that points into storage without copying, so this overwrites
        // the very characters the load was given. A node that still referred to them would now
        // read as '#'.
        std::fill(storage.begin(), storage.end(), u'#');
        // The backslash separates levels in a path: this looks for c below a.
        ASSERT_NE(doc.FindNode(u"a\\c"), nullptr);
        encoded = doc.FindNode(u"a\\b")->EncodedText();
        text = doc.FindNode(u"a\\c")->Text();
        name = doc.FindNode(u"a")->Name();
        value = doc.FindNode(u"a")->AttributeAsString(u"k");
        doc.Clear();
        // The document node keeps the text it read before its elements.
        rootText = doc.Document()->EncodedText();
        // Loading again after Clear lets new content take over any memory the first tree used, so
        // strings that still leaned on it would show in the checks after the block.
        doc.LoadFromString("<z>1</z>");
        EXPECT_EQ(doc.AsString(), Decl() + "<z>1</z>");
    }
    EXPECT_EQ(encoded, "x &amp; y");
    EXPECT_EQ(text, "plain");
    EXPECT_EQ(name, "a");
    EXPECT_EQ(value, "v");
    // A "!" tag that comes before any element becomes text of the document node, without its angle
    // brackets. It does not show in AsString, as the check after the second load proves.
    EXPECT_EQ(rootText, "!DOCTYPE d");

    // A buffer read by a load may change later.
    QByteArray bytes("<a>one</a>");
    // The buffer works directly on bytes, so the fill below changes the same data that the load
    // read from.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    TSimpleXML doc;
    doc.LoadFromStream(buffer);
    EXPECT_TRUE(buffer.atEnd());
    bytes.fill('#');
    EXPECT_EQ(doc.FindNode(u"a")->Text(), "one");
}

TEST(XmlParser, RepeatedTagsGiveNodesOfTheirOwn)
{
    TSimpleXML doc;
    // The three start tags repeat the same names and values, so a parser could be tempted to share
    // their attributes. Whatever it shares inside, an edit to one element must not show in
    // another.
    doc.LoadFromString("<r><ITEM ID=\"FirstName\" TYPE=\"String\">a</ITEM>"
                       "<ITEM ID=\"FirstName\" TYPE=\"String\"/><ITEM ID=\"FirstName\" TYPE=\"String\">c</ITEM></r>");
    const TXMLNodes &items = doc.FindNode(u"r")->Nodes();
    ASSERT_EQ(items.Count(), 3);
    // The first element gets a new value, the second a new attribute and a new name. The third is
    // left alone and must still read FirstName.
    items.Items(0)->Attributes().Items(0)->Value = "changed";
    items.Items(1)->Attributes().AddAttribute("extra", 1);
    items.Items(1)->SetName("OTHER");
    EXPECT_EQ(doc.Document()->Nodes().AsString(),
              "<r><ITEM ID=\"changed\" TYPE=\"String\">a</ITEM><OTHER ID=\"FirstName\" TYPE=\"String\" extra=\"1\" />"
              "<ITEM ID=\"FirstName\" TYPE=\"String\">c</ITEM></r>");
}

// Parsed elements keep their lists in the document's memory; edits grow,
// shrink and reorder them like those of elements made through the API.
TEST(XmlParser, ParsedElementsCanBeEdited)
{
    TSimpleXML doc;
    doc.LoadFromString("<r><a x=\"1\" y=\"2\"/><b/><c>t</c></r><s/><s/><s/><s/><s/>");
    TXMLNode *r = doc.FindNode(u"r");
    ASSERT_NE(r, nullptr);
    // The children go from a, b, c to first, a, b, c, and the Delete leaves first, a, c.
    r->Nodes().AddFirst("first");
    r->Nodes().Delete(2); // a is at 1 now, b at 2
    // Five additions take the list from three to eight children, well past the size it had after
    // parsing.
    for (int i = 0; i < 5; ++i)
        r->Nodes().Add("n", QString::number(i));
    TXMLNode *a = r->Nodes().Items(1);
    a->Attributes().AddAttribute("z", 3);
    // The attributes go from x, y, z to y, z: removing the first one moves the others down and
    // keeps their order.
    a->Attributes().Delete(0);
    a->Nodes().AddFirst("inner")->Attributes().AddAttribute("k", "v");
    // Index 2 is c, which has the text "t". Once it has a child the writer gives only the child,
    // so the expected output shows <under /> and no "t".
    r->Nodes().Items(2)->Nodes().Add("under");
    doc.Document()->Nodes().AddFirst("top");
    // The top level is now top, r and five s, so index 3 is the second s, and four of them remain.
    doc.Document()->Nodes().Delete(3);
    EXPECT_EQ(doc.Document()->Nodes().AsString(),
              "<top /><r><first /><a y=\"2\" z=\"3\"><inner k=\"v\" /></a><c><under /></c>"
              "<n>0</n><n>1</n><n>2</n><n>3</n><n>4</n></r><s /><s /><s /><s />");
    // The edited tree goes with the next Clear.
    doc.Clear();
    doc.LoadFromString("<z>1</z>");
    EXPECT_EQ(doc.AsString(), Decl() + "<z>1</z>");
}

// Start tags in the form writers give them are read on a short way; every
// tag, in that form or near it, must give what the tolerant cut gives.
TEST(XmlParser, AttributesOfEveryFormAsTheTolerantCutReadsThem)
{
    // Each entry is pasted straight after "<e", so it has to begin with white space; without it
    // the first characters would become part of the element name.
    const QStringList tags = {
        u" Y=\"2024\" MM=\"4\" D=\"15\" H=\"10\" M=\"0\" S=\"0\" MS=\"0\""_qs,
        u" Y=\"1998\" MM=\"7\" D=\"24\" H=\"0\" M=\"0\" S=\"0\" MS=\"0\" "_qs, // same names
        u" Y=\"1998\" MX=\"7\" D=\"24\""_qs,                                   // one name differs
        u" Y=\"1998\""_qs,
        u" a=\"\" b=\" x y \"\t\r\nc=\"3\"  "_qs,
        u" a=\"1\"b=\"2\""_qs,    // no white space between
        u" a = \"1\" b=\"2\""_qs, // blanks around "="
        u" a='1' b=\"2\""_qs,
        u" a=\"'1'\" b=\"x'\""_qs,
        u" a=\"1 & 2\" b=\"&lt;\""_qs,
        u" a=\"1=2\" b=\"3\""_qs,
        u" a=1 b=2"_qs,
        u" a=\"1\" junk"_qs,
        u" a=\"1\" b"_qs,
        u" =\"1\" b=\"2\""_qs,
        u" a\"b=\"1\""_qs,
        u" \x01a=\"1\"\x02"_qs,
        u" a=\"1\" b=\"2\" c=\"3\" d=\"4\" e=\"5\" f=\"6\" g=\"7\" h=\"8\" i=\"9\" j=\"10\" k=\"11\" "
        u"l=\"12\" m=\"13\""_qs,
        u" \u00e9=\"\u00fc\" b=\"\u20ac\""_qs,
        u" a=\"1\""_qs,
    };
    QString markup = "<r>";
    // Each tag gets an element of its own in list order, so child i of r belongs to tags[i] in the
    // comparison below.
    for (const QString &t : tags)
        markup += "<e" + t + "/>";
    markup += "</r>";
    TSimpleXML fromString;
    fromString.LoadFromString(markup);
    TSimpleXML fromBytes;
    // The same markup goes in once as a string and once as UTF-8 bytes with a mark, since the two
    // loads may take different ways through the parser.
    QByteArray bytes = "\xEF\xBB\xBF" + markup.toUtf8() + "\r\n";
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    fromBytes.LoadFromStream(buffer);
    for (const TSimpleXML *doc : {&fromString, &fromBytes}) {
        const TXMLNode *r = doc->FindNode(u"r");
        ASSERT_NE(r, nullptr);
        ASSERT_EQ(r->Nodes().Count(), tags.size());
        for (int i = 0; i < tags.size(); ++i) {
            // Both lists are flat, with a name followed by its value, so one comparison covers the
            // count, the order and the contents of the attributes.
            QStringList expected;
            // The callback receives begin and end pointers into the tag text, with the value still
            // escaped. Attributes of a parsed node hold the decoded value, hence the XMLUnescape:
            // b="&lt;" must give "b" and then "<".
            XmlTagCut::ForEachAttribute(
                reinterpret_cast<const char16_t *>(tags[i].utf16()), tags[i].size(),
                [&](const char16_t *nb, const char16_t *ne, const char16_t *vb, const char16_t *ve) {
                    expected << QString(reinterpret_cast<const QChar *>(nb), ne - nb)
                             << XMLUnescape(QStringView(vb, ve - vb));
                    return true;
                });
            QStringList got;
            const TXMLAttributes &attributes = r->Nodes().Items(i)->Attributes();
            for (int k = 0; k < attributes.Count(); ++k)
                got << attributes.Items(k)->Name << attributes.Items(k)->Value;
            EXPECT_EQ(got, expected) << tags[i].toStdString();
        }
    }
}

TEST(XmlWriter, BlankTextIsWrittenCompactButEmptyWhenIndented)
{
    TSimpleXML doc;
    TXMLNode *x = doc.Document()->Nodes().Add("x");
    // The blanks are set through the API because the parser would drop them: "<a>   </a>" loads as
    // an empty element. The compact writer keeps such text, while the indented one treats it as
    // none.
    x->SetEncodedText("   ");
    EXPECT_EQ(doc.AsString(), Decl() + "<x>   </x>");
    EXPECT_EQ(doc.AsFormattedString(), Decl() + "<x/>\r\n");
}

TEST(XmlWriter, IndentationFollowsLevels)
{
    TSimpleXML doc;
    TXMLNode *a = doc.Document()->Nodes().Add("a");
    TXMLNode *b = a->Nodes().Add("b");
    b->Nodes().Add("c", "1");
    a->Nodes().Add("d");
    EXPECT_EQ(a->AsFormattedString(), "<a>\r\n <b>\r\n  <c>1</c>\r\n </b>\r\n <d/>\r\n</a>\r\n");
    // A node written on its own keeps the indentation of its place in the document, one blank for
    // each level below the top, and gets no declaration.
    EXPECT_EQ(b->AsFormattedString(), " <b>\r\n  <c>1</c>\r\n </b>\r\n");
    EXPECT_EQ(a->Nodes().AsString(), "<b><c>1</c></b><d />");
    EXPECT_EQ(a->Nodes().AsFormattedString(), b->AsFormattedString() + " <d/>\r\n");
}

// Gives the exact bytes of a stream save, mark included. The buffer must be open before the call,
// since SaveToStream throws on a closed device.
QByteArray Saved(const TSimpleXML &doc)
{
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    doc.SaveToStream(buffer);
    return buffer.data();
}

TEST(XmlStreams, SaveToStreamWritesBomDeclarationAndCrLfLines)
{
    TSimpleXML doc;
    doc.Document()->Nodes().Add("a");
    // The stream form is the mark, the text of AsString and one more CR LF at the end.
    EXPECT_EQ(Saved(doc), QByteArray("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<a />\r\n"));

    // Line breaks inside stored text are written as CR LF.
    TSimpleXML text;
    text.Document()->Nodes().Add("t")->SetEncodedText("1\n2\r3");
    EXPECT_TRUE(Saved(text).endsWith("<t>1\r\n2\r\n3</t>\r\n"));
}

TEST(XmlStreams, LoadDecodesByByteOrderMarkAndNormalisesLineBreaks)
{
    const QString body = QString::fromUtf8("<a>\xC3\xA9\n\xE2\x82\xAC\r\x31</a>");
    // The lone LF and the lone CR in body must both arrive as CR LF, whichever encoding carried
    // them.
    const QString expectedText = QString::fromUtf8("\xC3\xA9\r\n\xE2\x82\xAC\r\n\x31");
    QByteArray utf16le("\xFF\xFE", 2);
    utf16le.append(reinterpret_cast<const char *>(body.utf16()), body.size() * 2);
    QByteArray utf16be("\xFE\xFF", 2);
    for (QChar c : body) {
        // The high byte goes first: the euro sign U+20AC becomes 0x20 0xAC.
        utf16be += char(c.unicode() >> 8);
        utf16be += char(c.unicode() & 0xFF);
    }
    struct Case {
        const char *Name;
        QByteArray Bytes;
        QString Text;
    };
    // In the last row 0xC3 0xA9 alone would be a valid UTF-8 é, but 0xE9 needs two continuation
    // bytes and is followed by "<". The whole text is therefore read as code page 1252, one
    // character per byte: Ã, ©, é.
    const Case cases[] = {
        {"utf-8", QByteArray("\xEF\xBB\xBF") + body.toUtf8(), expectedText},
        {"utf-16le", utf16le, expectedText},
        {"utf-16be", utf16be, expectedText},
        // Without a mark, bytes that are UTF-8 are UTF-8; others are code
        // page 1252: 0x80 is the euro sign.
        {"utf-8 without its mark", body.toUtf8(), expectedText},
        {"ansi", QByteArray("<a>\xE9\x80</a>"), QString::fromUtf8("\xC3\xA9\xE2\x82\xAC")},
        {"ansi with line breaks", EncodeCp1252(body), expectedText},
        // One byte that UTF-8 does not take makes the whole text code page
        // 1252, also where other bytes would be UTF-8.
        {"ansi that looks like utf-8 in part", QByteArray("<a>\xC3\xA9\xE9</a>"),
         QString::fromUtf8("\xC3\x83\xC2\xA9\xC3\xA9")},
    };
    for (const Case &c : cases) {
        QBuffer buffer;
        buffer.setData(c.Bytes);
        buffer.open(QIODevice::ReadOnly);
        TSimpleXML doc;
        doc.LoadFromStream(buffer);
        ASSERT_NE(doc.FindNode(u"a"), nullptr) << c.Name;
        EXPECT_EQ(doc.FindNode(u"a")->Text(), c.Text) << c.Name;
    }

    // The stream is read from its position.
    QBuffer offset;
    offset.setData("junk<b/>");
    offset.open(QIODevice::ReadOnly);
    // The position is moved past the four bytes of "junk", so the load starts at the tag.
    offset.seek(4);
    TSimpleXML doc;
    doc.LoadFromStream(offset);
    EXPECT_NE(doc.FindNode(u"b"), nullptr);
}

// UTF-8 input is parsed as its bytes; what it gives is what the decoded
// text gives.
TEST(XmlStreams, Utf8BytesParseAsTheirDecodedText)
{
    const char *const cases[] = {
        "<a k=\"\xC3\xA9t\xC3\xA9\">caf\xC3\xA9 \xE2\x82\xAC</a>",
        "<\xC3\xA9l \xC3\xA4=\"1\"><x>\xF0\x9F\x98\x80</x></\xC3\xA9l>",
        "<a>\xE2\x82</a><b v=\"\xC3\">\xED\xA0\x80 \xFF</b>", // malformed bytes
        "<a>\xEF\xBB\xBFx</a><b k=\"\xEF\xBB\xBF\">y</b>",    // marks inside
        "\xEF\xBB\xBF</z>",                                   // a second mark
        "<a>1\r2\n3\r\n</a><b><![CDATA[\r\n\xC3\xA9]]></b>",
    };
    for (const char *c : cases) {
        // The mark settles the encoding. Without it the malformed rows would fail the UTF-8 test
        // and be read as code page 1252, and the comparison with fromUtf8 would no longer hold.
        const QByteArray bytes = QByteArray("\xEF\xBB\xBF") + c;
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        TSimpleXML fromBytes;
        fromBytes.LoadFromStream(buffer);
        TSimpleXML fromText;
        // The other side is prepared by hand: the three bytes of the mark are cut off, the rest is
        // decoded, and the line breaks are brought to the CR LF that a stream load gives.
        fromText.LoadFromString(XmlText::NormaliseLineBreaks(QString::fromUtf8(bytes.mid(3))));
        EXPECT_EQ(fromBytes.AsFormattedString(), fromText.AsFormattedString()) << c;
        // The document node's own text is compared separately because the row with only </z>
        // yields no element in which a difference could show.
        EXPECT_EQ(fromBytes.Document()->EncodedText(), fromText.Document()->EncodedText()) << c;
        TXMLNodeList bytesNodes, textNodes;
        fromBytes.FindNodeName(u"b", bytesNodes);
        fromText.FindNodeName(u"b", textNodes);
        // The sizes must agree before the lists are indexed together. Rows without a b give two
        // empty lists, and the loop is skipped.
        ASSERT_EQ(bytesNodes.size(), textNodes.size()) << c;
        for (qsizetype i = 0; i < bytesNodes.size(); ++i) {
            EXPECT_EQ(bytesNodes[i]->Text(), textNodes[i]->Text()) << c;
            EXPECT_EQ(bytesNodes[i]->AttributeAsString(u"k"), textNodes[i]->AttributeAsString(u"k")) << c;
        }
        QBuffer out1, out2;
        out1.open(QIODevice::WriteOnly);
        out2.open(QIODevice::WriteOnly);
        fromBytes.SaveToStream(out1);
        fromText.SaveToStream(out2);
        EXPECT_EQ(out1.data(), out2.data()) << c;
    }
}

TEST(XmlStreams, LineBreakNormalisation)
{
    struct Case {
        QString In;
        QString Out;
    };
    // Text that is not empty always ends with a break, which is added only if it is lacking. In
    // "\r\r\n" the first CR stands alone and the second pairs with the LF, which makes two breaks,
    // not three.
    const Case cases[] = {
        {"", ""},
        {"a", "a\r\n"},
        {"a\r\n", "a\r\n"},
        {"a\nb", "a\r\nb\r\n"},
        {"a\rb\r", "a\r\nb\r\n"},
        {"\r\r\n", "\r\n\r\n"},
        {"\n", "\r\n"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(XmlText::NormaliseLineBreaks(c.In), c.Out) << c.In.toStdString();
}

TEST(XmlFiles, SaveAndLoadInEveryEncoding)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TSimpleXML doc;
    TXMLNode *a = doc.Document()->Nodes().Add("a");
    // Both é and the euro sign exist in code page 1252, so the ANSI row can return them unchanged.
    // A character outside that page could not survive that row.
    a->Nodes().Add("b", QString::fromUtf8("caf\xC3\xA9 \xE2\x82\xAC"));
    a->Attributes().AddAttribute("k", "v&w");

    struct Case {
        TXMLEncoding Encoding;
        QByteArray Bom;
    };
    const Case cases[] = {
        {TXMLEncoding::UTF8, QByteArray("\xEF\xBB\xBF")},
        {TXMLEncoding::Unicode, QByteArray("\xFF\xFE", 2)},
        {TXMLEncoding::BigEndianUnicode, QByteArray("\xFE\xFF", 2)},
        {TXMLEncoding::ANSI, QByteArray()},
    };
    for (bool formatted : {false, true}) {
        for (const Case &c : cases) {
            // All eight saves use the same path, so each must replace the old content completely.
            // The ANSI file is shorter than the UTF-16 one before it, and a leftover tail would
            // spoil the load.
            const QString path = dir.filePath("doc.xml");
            doc.SaveToFile(path, c.Encoding, formatted);
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QByteArray bytes = f.readAll();
            EXPECT_TRUE(bytes.startsWith(c.Bom));
            TSimpleXML withEncoding;
            withEncoding.LoadFromFile(path, c.Encoding);
            // The comparison uses the compact text even for the indented file, which shows that
            // the blanks and breaks between its tags do not become content.
            EXPECT_EQ(withEncoding.AsString(), doc.AsString());
            TSimpleXML byMark;
            // No encoding is given here, so the load has to find it. The ANSI file has no mark and
            // is recognised because its 0xE9 is followed by a blank, which is not valid UTF-8.
            byMark.LoadFromFile(path);
            EXPECT_EQ(byMark.AsString(), doc.AsString());
        }
    }
    // The short form writes UTF-8 with a mark.
    doc.SaveToFile(dir.filePath("plain.xml"), false);
    QFile plain(dir.filePath("plain.xml"));
    ASSERT_TRUE(plain.open(QIODevice::ReadOnly));
    EXPECT_EQ(plain.readAll(), Saved(doc));
}

TEST(XmlFiles, MissingFileRaisesAndKeepsTheDocument)
{
    TSimpleXML doc;
    doc.LoadFromString("<keep/>");
    EXPECT_THROW(doc.LoadFromFile("/nonexistent/dir/file.xml"), EXMLError);
    EXPECT_THROW(doc.SaveToFile("/nonexistent/dir/file.xml", false), EXMLError);
    EXPECT_NE(doc.FindNode(u"keep"), nullptr);
    // A buffer that was never opened can be neither read nor written, and both directions must
    // report it.
    QBuffer closed;
    EXPECT_THROW(doc.LoadFromStream(closed), EXMLError);
    EXPECT_THROW(doc.SaveToStream(closed), EXMLError);
}

} // namespace

TEST(XmlParser, AMemoryBudgetStopsTheLoadAndKeepsWhatWasRead)
{
    // UTF-8 with its mark: the bytes are kept as they are.
    const QByteArray text = "\xEF\xBB\xBF<r>" + QByteArray("<a/>").repeated(10000) + "</r>";
    TSimpleXML free;
    {
        QBuffer in;
        in.setData(text);
        in.open(QIODevice::ReadOnly);
        free.LoadFromStream(in);
    }
    ASSERT_EQ(free.Document()->Nodes().Items(0)->Nodes().Count(), 10000);
    EXPECT_FALSE(free.OverBudget());
    // The count covers the kept text and every element.
    EXPECT_GE(free.MemoryUsed(), text.size() + 10001 * TSimpleXML::ElementCost());

    TSimpleXML bounded;
    // The budget pays for the whole text and 100 elements, so the load must stop early among the
    // 10000.
    bounded.SetMemoryBudget(text.size() + 100 * TSimpleXML::ElementCost());
    QBuffer in;
    in.setData(text);
    in.open(QIODevice::ReadOnly);
    bounded.LoadFromStream(in);
    EXPECT_TRUE(bounded.OverBudget());
    // The count may pass the budget, but by no more than the cost of one element.
    EXPECT_LE(bounded.MemoryUsed(), bounded.MemoryBudget() + TSimpleXML::ElementCost());
    ASSERT_EQ(bounded.Document()->Nodes().Count(), 1);
    const int kept = bounded.Document()->Nodes().Items(0)->Nodes().Count();
    EXPECT_GT(kept, 90);
    // The r takes one of the 100 element costs itself, so fewer than 100 are left for its
    // children. It stays in the tree although its closing tag was not reached.
    EXPECT_LT(kept, 100);

    // A text alone beyond the budget is not parsed at all; Clear starts
    // the count again.
    bounded.Clear();
    EXPECT_FALSE(bounded.OverBudget());
    EXPECT_EQ(bounded.MemoryUsed(), 0);
    bounded.SetMemoryBudget(10);
    // Even at one byte per character, the 11 characters of this text exceed a budget of 10.
    bounded.LoadFromString(QStringLiteral("<r><a/></r>"));
    EXPECT_TRUE(bounded.OverBudget());
    EXPECT_EQ(bounded.Document()->Nodes().Count(), 0);
}

TEST(XmlParser, TheBudgetCountsTheStringsMadeForAttributes)
{
    // Long and escaped values get strings of their own; the budget sees them.
    const QString longValue = QString(200, u'x');
    const QString doc = "<r>" + QStringLiteral("<a v=\"%1\" w=\"&amp;\"/>").arg(longValue).repeated(50) + "</r>";
    TSimpleXML xml;
    xml.LoadFromString(doc);
    // The sum holds what is counted without separate strings: two bytes per character of the text,
    // 51 elements (r and 50 a) and 100 attributes (two on each a).
    const qint64 withoutStrings = 2 * doc.size() + 51 * TSimpleXML::ElementCost() + 100 * TSimpleXML::AttributeCost();
    // Each of the 50 long values must add its own 200 characters at two bytes each, 20000 bytes in
    // all, on top of that sum.
    EXPECT_GE(xml.MemoryUsed(), withoutStrings + 50 * 2 * longValue.size());
}
