// Document model: escaping, lookup by path and predicate, typed readers.
#include "common/datetime.h"
#include "xml/simple_xml.h"

#include <gtest/gtest.h>

#include <QBuffer>

#include <QDate>

namespace {

// Checks the XML document model from single characters up: escaping and numeric references, lookup
// by path and attribute, the shape of the tree, conversion between text and numbers, typed
// readers, and line breaks in loaded bytes. Many tests walk a table of cases and put the failing
// input into the message. Two fixtures build a fresh tree for each test, one node by node and the
// other by parsing a text. In this first test the text is held in escaped form and unescaped on
// reading, so its table lists both forms.
TEST(XmlEscape, TextIsStoredEscapedAndReadsBack)
{
    struct Case {
        QString Value;
        QString Stored;
        QString ReadBack;
    };
    // Control characters, U+FFFE and a lone surrogate are stored as four-digit hexadecimal
    // references, while a proper surrogate pair stays as it is. Tab, CR and LF are not escaped
    // either.
    const Case cases[] = {
        {"a&b<c", "a&amp;b&lt;c", "a&b<c"},
        {"\"q\" 'a' >", "&quot;q&quot; &apos;a&apos; &gt;", "\"q\" 'a' >"},
        {QString(QChar(1)), "&#x0001;", QString(QChar(1))},
        {QString(QChar(0)), "&#x0000;", QString(QChar(0))},
        {QString(QChar(0xFFFE)), "&#xFFFE;", QString(QChar(0xFFFE))},
        {QString(QChar(0xD800)) + "x", "&#xD800;x", QString(QChar(0xD800)) + "x"},
        {QString::fromUcs4(U"\U0001F600"), QString::fromUcs4(U"\U0001F600"), QString::fromUcs4(U"\U0001F600")},
        {"tab\tcr\rlf\n", "tab\tcr\rlf\n", "tab\tcr\rlf\n"},
    };
    for (const Case &c : cases) {
        TXMLNode node;
        node.SetText(c.Value);
        EXPECT_EQ(node.EncodedText(), c.Stored) << c.Value.toStdString();
        EXPECT_EQ(node.Text(), c.ReadBack) << c.Value.toStdString();
    }
}

TEST(XmlEscape, UnescapeReplacesOnlyWholeEntitiesInOnePass)
{
    EXPECT_EQ(XMLUnescape(u"&amp; &amx;"), "& &amx;");
    // The result of a replacement is not scanned again: "&amp;" becomes "&", and the "&lt;" this
    // forms must not turn into "<".
    EXPECT_EQ(XMLUnescape(u"&amp;lt;"), "&lt;");
    // "&lt" lacks its semicolon and stays; the scan then has to pick up the "&gt;" that follows
    // directly.
    EXPECT_EQ(XMLUnescape(u"&#65; &lt&gt;"), "A &lt>");
    EXPECT_EQ(XMLUnescape(u"&"), "&");
}

TEST(XmlEscape, NumericReferencesReadBackAsTheirCharacters)
{
    struct Case {
        const char16_t *Stored;
        QString Text;
    };
    // References may be decimal or hexadecimal, with x in either case. U+10FFFF is the last code
    // point, so 110000 in hexadecimal is left as text, as is a number too large to hold.
    const Case cases[] = {
        {u"&#x0009;&#x000A;&#x000D;", "\t\n\r"},
        {u"&#65;&#x41;&#X41;&#x0041;", "AAAA"},
        {u"&#x1F600;", QString::fromUcs4(U"\U0001F600")},
        {u"&#x10FFFF;", QString::fromUcs4(U"\U0010FFFF")},
        {u"&#xDC00;", QString(QChar(0xDC00))},
        {u"&#x26;amp;", "&amp;"},
        // Not references: they stay as they stand.
        {u"&#x110000;", "&#x110000;"},
        {u"&#99999999999999999999;", "&#99999999999999999999;"},
        {u"&#; &#x; &#65 &#xG; &#-1;", "&#; &#x; &#65 &#xG; &#-1;"},
        {u"&#", "&#"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(XMLUnescape(QStringView(c.Stored)), c.Text) << QString::fromUtf16(c.Stored).toStdString();

    // What the writer escapes, the parser reads back unchanged.
    QString every;
    // Covers the control characters and the signs up to "/", among them the ampersand (0x26) and
    // both quotes (0x22 and 0x27).
    for (char16_t u = 0; u < 0x30; ++u)
        every += QChar(u);
    // The "x" keeps the surrogate unpaired. The text begins with NUL and ends with U+FFFF, both
    // stored as references, so no white space stands at its ends where trimming on load could
    // remove it.
    every += QChar(0xD800) + QString("x") + QChar(0xFFFF);
    TSimpleXML doc;
    doc.Document()->Nodes().Add("A", every);
    TSimpleXML back;
    // Lone CR and LF must come back unchanged from a string; loading from bytes turns them into CR
    // LF, as the last test shows.
    back.LoadFromString(doc.AsString());
    ASSERT_EQ(back.Document()->Nodes().Count(), 1);
    EXPECT_EQ(back.Document()->Nodes().Items(0)->Text(), every);
}

// Builds a small tree whose twins tell lookup rules apart: two "A" nodes with different children
// show that the first match is final, and two "ITEM" nodes whose IDs differ only in case and
// apostrophes show how values are compared.
class XmlLookup : public ::testing::Test {
protected:
    void SetUp() override
    {
        TXMLNode *root = doc.Document()->Nodes().Add("ROOT");
        TXMLNode *a1 = root->Nodes().Add("A");
        a1->Nodes().Add("C", "first");
        TXMLNode *a2 = root->Nodes().Add("A");
        a2->Nodes().Add("B", "second");
        TXMLNode *item = root->Nodes().Add("ITEM", "caps");
        item->Attributes().AddAttribute("ID", "NAME");
        TXMLNode *item2 = root->Nodes().Add("ITEM", "quoted");
        // The apostrophes are part of the value. Predicates treat only double quotes as
        // delimiters, so [@ID='name'] finds this node and not the one before it.
        item2->Attributes().AddAttribute("ID", "'name'");
        TXMLNode *g = root->Nodes().Add("GROUP");
        g->Attributes().AddAttribute("ID", "G");
        g->Nodes().Add("leaf", "deep");
    }
    TSimpleXML doc;
};

TEST_F(XmlLookup, PathTakesFirstChildOfEachNameWithoutBacktracking)
{
    // FindNode separates path steps with a backslash, SelectSingleNode with a slash. Names match
    // without regard to case in both.
    EXPECT_EQ(doc.FindNode(u"ROOT\\A\\C")->Text(), "first");
    EXPECT_EQ(doc.FindNode(u"root\\a\\c")->Text(), "first");
    EXPECT_EQ(doc.FindNode(u"ROOT\\A\\B"), nullptr); // the second A has it, but is not looked at
    EXPECT_EQ(doc.FindNode(u"ROOT\\"), nullptr);     // an empty segment wants an empty name
    EXPECT_EQ(doc.FindNode(u"NOPE"), nullptr);
}

// A child by one attribute: the node the path with that predicate names.
TEST_F(XmlLookup, FindNodeByAttributeIsThePredicatePath)
{
    TXMLNode *root = doc.FindNode(u"ROOT");
    // GROUP has no text of its own, so its two rows expect the same empty text as a row that finds
    // nothing. For them the comparison of pointers is what shows that both lookups agree.
    const struct {
        const char *Name;
        const char *Key;
        const char *Value;
        const char *Text; // "": not found
    } cases[] = {
        {"ITEM", "ID", "name", "caps"},     {"item", "id", "NAME", "caps"}, {"ITEM", "ID", "", "caps"},
        {"ITEM", "ID", "'name'", "quoted"}, {"ITEM", "ID", "other", ""},    {"GROUP", "ID", "g", ""},
        {"GROUP", "ID", "G", ""},           {"ITEM", "ID", "na/me", ""},    {"ITEM", "ID", "\"name\"", ""},
    };
    for (const auto &c : cases) {
        const QString name = QString::fromLatin1(c.Name), key = QString::fromLatin1(c.Key),
                      value = QString::fromLatin1(c.Value);
        const TXMLNode *n = root->FindNode(name, key, value);
        // Compares node addresses, not contents, so both ways of asking must reach the same node,
        // or both return null.
        EXPECT_EQ(n, root->SelectSingleNode(QStringLiteral("%1[@%2=\"%3\"]").arg(name, key, value))) << c.Value;
        EXPECT_EQ(n ? n->Text() : QString(), QString::fromLatin1(c.Text)) << c.Value;
    }
}

TEST_F(XmlLookup, SelectSingleNodeWithPredicate)
{
    TXMLNode *root = doc.FindNode(u"ROOT");
    struct Case {
        QString XPath;
        QString Text; // empty: not found
    };
    // The predicate value may stand in double quotes or bare. A path is relative to the node it is
    // asked of, so these start below ROOT.
    const Case cases[] = {
        {"ITEM[@ID=\"name\"]", "caps"},
        {"item[@id=name]", "caps"},
        {"ITEM[@ID='name']", "quoted"},
        {"ITEM[@ID=\"other\"]", ""},
        {"ITEM[@ID=\"\"]", "caps"}, // empty value: the predicate is ignored
        {"ITEM[1]", "caps"},        // other predicate forms are ignored
        {"ITEM", "caps"},
        {"GROUP[@ID=\"g\"]/LEAF", "deep"},
        {"A/B", ""},   // no backtracking to the second A
        {"/ITEM", ""}, // a leading slash wants an empty name
    };
    for (const Case &c : cases) {
        const TXMLNode *n = root->SelectSingleNode(c.XPath);
        if (c.Text.isEmpty()) {
            EXPECT_EQ(n, nullptr) << c.XPath.toStdString();
        } else {
            // Stops the test here, because going on with a null node would leave the text
            // unchecked.
            ASSERT_NE(n, nullptr) << c.XPath.toStdString();
        }
        if (n && !c.Text.isEmpty()) {
            EXPECT_EQ(n->Text(), c.Text) << c.XPath.toStdString();
        }
    }
    EXPECT_EQ(root->FindNode("ITEM", "ID", "Name")->Text(), "caps");
    // Asked of the document, the path has to begin with the top element.
    EXPECT_EQ(doc.SelectSingleNode(u"ROOT/GROUP[@ID=\"G\"]/leaf")->Text(), "deep");
}

TEST_F(XmlLookup, FindNodeNameAppendsDepthFirstWithoutEmptyingTheList)
{
    TSimpleXML d;
    TXMLNode *r = d.Document()->Nodes().Add("x");
    TXMLNode *a = r->Nodes().Add("x");
    a->Nodes().Add("x");
    r->Nodes().Add("X");
    TXMLNodeList list;
    r->FindNodeName(u"x", list);
    // The search covers descendants but not the starting node: "a", its child and the sibling "X"
    // make 3, in document order with children before the next sibling.
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[0], a);
    EXPECT_EQ(list[1], a->Nodes().Items(0));
    EXPECT_EQ(list[2], r->Nodes().Items(1));
    r->FindNodeName(u"x", list);
    // The second call adds the same 3 nodes again, so a caller who wants a fresh result must clear
    // the list first.
    EXPECT_EQ(list.size(), 6);
    TXMLNodeList all;
    d.FindNodeName(u"X", all);
    // From the document the top node is a descendant too, which makes 4.
    EXPECT_EQ(all.size(), 4);
}

TEST(XmlNode, TreeShape)
{
    TSimpleXML doc;
    EXPECT_EQ(doc.Document()->Name(), "Document");
    // Levels count from 1 at the document node, so "top" is 2 and its children are 3. A node
    // without a parent is also at level 1.
    EXPECT_EQ(doc.Document()->Level(), 1);
    TXMLNode *top = doc.Document()->Nodes().Add("top");
    TXMLNode *child = top->Nodes().Add("b");
    // Inserting in front moves "b" to index 1, while the pointer to it stays valid.
    top->Nodes().AddFirst("a");
    EXPECT_EQ(top->Parent(), doc.Document());
    EXPECT_EQ(top->Level(), 2);
    EXPECT_EQ(child->Level(), 3);
    EXPECT_EQ(top->Nodes().Items(0)->Name(), "a");
    EXPECT_EQ(top->Nodes().Items(1), child);
    // An index past the end gives null instead of failing.
    EXPECT_EQ(top->Nodes().Items(2), nullptr);
    TXMLNode free;
    EXPECT_EQ(free.Parent(), nullptr);
    EXPECT_EQ(free.Level(), 1);

    TXMLNode blank;
    // White space counts as content, so this node is not empty although it has no visible text.
    blank.SetEncodedText("   ");
    EXPECT_FALSE(blank.IsEmpty());
    EXPECT_TRUE(free.IsEmpty());
}

TEST(XmlNode, ClearKeepsVersionEncodingAndDocumentNode)
{
    TSimpleXML doc;
    doc.LoadFromString("<?xml version=\"1.1\" encoding=\"ISO-8859-1\"?><a/>");
    // Set on the document node itself, which Clear keeps along with its attributes; only the child
    // nodes go.
    doc.Document()->Attributes().AddAttribute("k", "v");
    doc.Clear();
    EXPECT_EQ(doc.Document()->Nodes().Count(), 0);
    EXPECT_EQ(doc.Version, "1.1");
    EXPECT_EQ(doc.Encoding, "ISO-8859-1");
    EXPECT_EQ(doc.Document()->Attributes().Count(), 1);
}

TEST(XmlAttributes, ValuesAndForms)
{
    TXMLAttributes attrs;
    attrs.AddAttribute("ID", "7");
    attrs.AddAttribute("N", 42);
    attrs.AddAttribute("B", true);
    // Adding does not replace: both "ID" entries stay in order, and Find returns the first of
    // them.
    attrs.AddAttribute("ID", "dup");
    EXPECT_EQ(attrs.AsString(), "ID=\"7\" N=\"42\" B=\"true\" ID=\"dup\"");
    EXPECT_EQ(attrs.Find(u"id")->Value, "7");
    EXPECT_EQ(attrs.Items(1)->ValueAsInteger(), 42);
    EXPECT_TRUE(attrs.Items(2)->ValueAsBoolean());
    EXPECT_EQ(attrs.Items(3)->ValueAsInteger(), 0);

    TXMLAttribute special("V", "a&b<c>\"d'");
    // The apostrophe stays plain because attribute values are written in double quotes. In node
    // text it becomes "&apos;".
    EXPECT_EQ(special.AsString(), "V=\"a&amp;b&lt;c&gt;&quot;d'\"");
}

TEST(XmlConversion, IntegersAsTheClassLibraryReadsThem)
{
    struct Case {
        QString Text;
        bool Ok;
        int32_t Value;
    };
    // Blanks are accepted in front but not behind. Hexadecimal may start with "$", "0x" or "x",
    // also after a sign, and may fill all 32 bits, so "$FFFFFFFF" is -1, whereas the decimal
    // 2147483648 is out of range.
    const Case cases[] = {
        {"12", true, 12},
        {"  -7", true, -7},
        {"+3", true, 3},
        {"$1F", true, 31},
        {"0x10", true, 16},
        {"x10", true, 16},
        {"-$10", true, -16},
        {"$FFFFFFFF", true, -1},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, INT32_MIN},
        {"2147483648", false, 0},
        {"12 ", false, 0},
        {"1.5", false, 0},
        {"", false, 0},
        {"-", false, 0},
        {"abc", false, 0},
        {"99999999999999999999", false, 0},
    };
    for (const Case &c : cases) {
        int32_t v = 0;
        EXPECT_EQ(XmlText::TryStrToInt(c.Text, v), c.Ok) << c.Text.toStdString();
        // The value is compared only on success; what a failed conversion leaves in it is not
        // fixed here.
        if (c.Ok) {
            EXPECT_EQ(v, c.Value) << c.Text.toStdString();
        }
    }
}

TEST(XmlConversion, FloatsWithTheDecimalSeparatorOfTheSettings)
{
    TFormatSettings point;
    TFormatSettings comma;
    comma.DecimalSeparator = u',';
    struct Case {
        QString Text;
        const TFormatSettings *Fs;
        bool Ok;
        double Value;
    };
    // Unlike integers, floats may have blanks on both sides. Only the separator of the settings is
    // accepted, and an exponent without digits or a value too large for a double is a failure.
    const Case cases[] = {
        {"2.5", &point, true, 2.5},      {" -2.5 ", &point, true, -2.5}, {"2,5", &comma, true, 2.5},
        {"2,5", &point, false, 0},       {"2.5", &comma, false, 0},      {"1E3", &point, true, 1000},
        {"1.5e-2", &point, true, 0.015}, {".5", &point, true, 0.5},      {"5.", &point, true, 5},
        {"1e", &point, false, 0},        {"", &point, false, 0},         {"abc", &point, false, 0},
        {"1e999", &point, false, 0},
    };
    for (const Case &c : cases) {
        double v = 0;
        EXPECT_EQ(XmlText::TryStrToFloat(c.Text, *c.Fs, v), c.Ok) << c.Text.toStdString();
        if (c.Ok) {
            EXPECT_DOUBLE_EQ(v, c.Value) << c.Text.toStdString();
        }
    }
}

TEST(XmlConversion, FloatToStrGeneralForm)
{
    TFormatSettings point;
    TFormatSettings comma;
    comma.DecimalSeparator = u',';
    struct Case {
        double Value;
        QString Text;
    };
    // At most 15 significant digits are kept, so 12345678901234567 is rounded to
    // 1.23456789012346E16. Plain notation reaches from 0.0001 up to 15 digits before the point;
    // 1e15 would need 16 and switches to an exponent, written without a plus sign or leading
    // zeros.
    const Case cases[] = {
        {0, "0"},
        {2.5, "2.5"},
        {-2.5, "-2.5"},
        {100, "100"},
        {0.1, "0.1"},
        {1.0 / 3, "0.333333333333333"},
        {0.0001, "0.0001"},
        {0.00001, "1E-5"},
        {1e14, "100000000000000"},
        {1e15, "1E15"},
        {123456.789, "123456.789"},
        {1.5e-7, "1.5E-7"},
        {12345678901234567.0, "1.23456789012346E16"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(XmlText::FloatToStr(c.Value, point), c.Text) << c.Value;
    EXPECT_EQ(XmlText::FloatToStr(2.5, comma), "2,5");
}

// Parses one document with good and bad values side by side, in plain elements for the readers by
// path and in ITEM elements for the readers by attribute.
class XmlReaders : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc.LoadFromString("<r>"
                           "<s>a &amp; b</s><i>42</i><bad>4x</bad><f>2.5</f><b>TRUE</b><one>1</one>"
                           "<ITEM ID=\"Num\">17</ITEM><ITEM ID=\"Word\">x</ITEM><ITEM ID=\"Flag\">1</ITEM>"
                           "<ITEM ID=\"Yes\">true</ITEM><ITEM ID=\"F\">0.25</ITEM><ITEM "
                           "ID=\"Money\">1.03125</ITEM><ITEM ID=\"Money2\">1.09375</ITEM>"
                           "<dt><DATETIME Y=\"2024\" MM=\"5\" D=\"17\" H=\"13\" M=\"45\" S=\"30\" MS=\"250\"/></dt>"
                           "<nodt/>"
                           "<zero><DATETIME Y=\"0\" MM=\"0\" D=\"0\" H=\"6\"/></zero>"
                           "<flat H=\"10\"/>"
                           "<ITEM ID=\"Bad\"><DATETIME Y=\"2024\" MM=\"13\" D=\"1\"/></ITEM>"
                           "<ITEM ID=\"TimeOnly\"><DATETIME Y=\"0\" MM=\"0\" D=\"0\" H=\"6\" M=\"30\"/></ITEM>"
                           "<ITEM ID=\"Wrap\"><DATETIME Y=\"67520\" MM=\"1\" D=\"1\"/></ITEM>"
                           "<ITEM ID=\"T\"><TIME H=\"8\" M=\"15\"/></ITEM>"
                           "<ITEM ID=\"T24\"><TIME H=\"24\"/></ITEM>"
                           "</r>");
        r = doc.FindNode(u"r");
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // pointer without checking it.
        ASSERT_NE(r, nullptr);
    }
    TSimpleXML doc;
    // Points into the tree owned by doc, so it is valid only until doc is cleared or loaded again.
    TXMLNode *r = nullptr;
};

TEST_F(XmlReaders, TextNumbersAndBooleans)
{
    EXPECT_EQ(r->NodeAsString(u"s"), "a & b");
    EXPECT_EQ(r->NodeAsString(u"missing"), "");
    EXPECT_EQ(r->NodeAsString("ITEM", "ID", "word"), "x");
    EXPECT_EQ(r->NodeAsInteger(u"i"), 42);
    EXPECT_EQ(r->NodeAsInteger(u"bad"), 0);
    EXPECT_EQ(r->NodeAsInteger("ITEM", "ID", "num"), 17);
    // The item exists but holds "x", so the default 5 comes back as it does for a missing one.
    EXPECT_EQ(r->NodeAsInteger("ITEM", "ID", "Word", 5), 5);
    EXPECT_EQ(r->NodeAsInteger("ITEM", "ID", "Missing", 5), 5);
    EXPECT_DOUBLE_EQ(r->NodeAsFloat(u"f", TFormatSettings()), 2.5);
    EXPECT_DOUBLE_EQ(r->NodeAsFloat("ITEM", "ID", "F", TFormatSettings()), 0.25);
    TFormatSettings comma;
    comma.DecimalSeparator = u',';
    EXPECT_DOUBLE_EQ(r->NodeAsFloat(u"f", comma), 0);
    // Raw counts ten-thousandths. 1.03125 gives 10312.5 and goes down to 10312; 1.09375 gives
    // 10937.5 and goes up to 10938. Both values are exact in binary, so they are true ties.
    EXPECT_EQ(r->NodeAsCurrency("ITEM", "ID", "Money", TFormatSettings()).Raw(), 10312); // halves to even
    EXPECT_EQ(r->NodeAsCurrency("ITEM", "ID", "Money2", TFormatSettings()).Raw(), 10938);
    EXPECT_EQ(r->NodeAsCurrency(u"f", TFormatSettings()).Raw(), 25000);
    EXPECT_TRUE(r->NodeAsBoolean(u"b"));
    EXPECT_FALSE(r->NodeAsBoolean(u"one"));
    EXPECT_FALSE(r->NodeAsBoolean(u"missing"));
    EXPECT_TRUE(r->NodeAsBoolean("ITEM", "ID", "yes"));
    EXPECT_FALSE(r->NodeAsBoolean("ITEM", "ID", "Flag", true)); // found: only "true" counts
    EXPECT_TRUE(r->NodeAsBoolean("ITEM", "ID", "Missing", true));
}

TEST_F(XmlReaders, DatesAndTimes)
{
    const double expected = EncodeDate(2024, 5, 17) + (13 * 3600 + 45 * 60 + 30.25) / 86400.0;
    EXPECT_NEAR(r->NodeAsDateTime(u"dt"), expected, 1e-9);
    EXPECT_EQ(r->NodeAsDateTime(u"nodt"), 0);
    EXPECT_EQ(r->NodeAsDateTime(u"missing"), 0);
    // The same kind of element read by attribute further down does give a bare time: 6 hours 30
    // minutes is 6.5 / 24.
    EXPECT_EQ(r->NodeAsDateTime(u"zero"), 0); // a date is required by path
    // Reads the parts from the node's own attributes instead of a DATETIME child. The missing date
    // parts become 2000-01-01.
    EXPECT_NEAR(r->NodeAsDateTime_WithoutSubNode(u"flat"), EncodeDate(2000, 1, 1) + 10 / 24.0, 1e-9);
    // Month 13 makes the whole value invalid; it does not run over into the next year.
    EXPECT_EQ(r->NodeAsDateTime("ITEM", "ID", "Bad"), 0);
    EXPECT_NEAR(r->NodeAsDateTime("ITEM", "ID", "TimeOnly"), 6.5 / 24.0, 1e-9);
    // Only the low 16 bits count: 67520 is read as 1984.
    EXPECT_NEAR(r->NodeAsDateTime("ITEM", "ID", "Wrap"), EncodeDate(1984, 1, 1), 1e-9);
    // Today as days since 1899-12-30, the day zero of these values; a time read alone is placed on
    // this day.
    const double today = double(QDate(1899, 12, 30).daysTo(QDate::currentDate()));
    EXPECT_NEAR(r->NodeAsTime("ITEM", "ID", "T"), today + 8.25 / 24.0, 1e-9);
    // Hour 24 is out of range and gives 0, not midnight of the next day.
    EXPECT_EQ(r->NodeAsTime("ITEM", "ID", "T24"), 0);
    EXPECT_EQ(r->NodeAsTime("ITEM", "ID", "Num"), 0); // no child
}

TEST_F(XmlReaders, AttributeReaders)
{
    TXMLNode *item = r->FindNode("ITEM", "ID", "Num");
    EXPECT_EQ(item->AttributeAsString(u"id"), "Num");
    EXPECT_EQ(item->AttributeAsString(u"none"), "");
    EXPECT_EQ(item->AttributeAsInteger(u"ID"), 0);
    EXPECT_FALSE(item->AttributeAsBoolean(u"ID"));
    // The path leads to the first ITEM, whose ID is "Num".
    EXPECT_EQ(doc.FindAttributeAsString(u"r\\ITEM", u"ID"), "Num");
    // A path that finds no node gives null, the same as a missing attribute would.
    EXPECT_EQ(doc.FindAttribute(u"r\\none", u"ID"), nullptr);
}

} // namespace

// Every line break of a text loaded from bytes reads as CR LF wherever it
// stands in a long text (before, in and after the scan's blocks of 16, 64
// and 128 bytes, near its end), and so does one that is CR LF already.
TEST(XmlLoad, LineBreaksReadAsCrLfWhereverTheyStand)
{
    // Positions near both ends are tried one by one and those between in steps of 7, which still
    // reach different places within a block of 16. The 130 characters after the break leave more
    // than a 128-byte block to scan; with 0 the closing tag follows at once.
    for (const QByteArray &line : {QByteArray("\n"), QByteArray("\r"), QByteArray("\r\n")})
        for (int before = 0; before <= 300; before += (before < 20 || before > 240 ? 1 : 7))
            for (const int after : {0, 1, 31, 130}) {
                const QByteArray text = QByteArray(before, 'x') + line + QByteArray(after, 'y');
                // The mark and the opening tag put 6 bytes before the text, so the break stands at
                // byte 6 + before.
                QByteArray bytes = "\xEF\xBB\xBF<a>" + text + "</a>";
                // The buffer works on bytes directly and does not own it, so bytes has to live as
                // long as the buffer.
                QBuffer buffer(&bytes);
                buffer.open(QIODevice::ReadOnly);
                TSimpleXML doc;
                doc.LoadFromStream(buffer);
                ASSERT_EQ(doc.Document()->Nodes().Count(), 1);
                const QString expected = QString(before, u'x') + QStringLiteral("\r\n") + QString(after, u'y');
                // Loading trims the text, so a break at its very start or end disappears; the
                // expected text is trimmed in the same way.
                ASSERT_EQ(doc.Document()->Nodes().Items(0)->Text(), expected.trimmed())
                    << line.size() << " " << before << " " << after;
            }
}
