// The typed document: groups and items of the nine types, written and read
// back, through the text form as well.
#include "common/datetime.h"
#include "xml/dravo_xml.h"
#include "xml/simple_xml.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDate>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <vector>

namespace {

// Checks the typed XML document: values written and read back, the exact element text, the results
// for missing or unreadable items, and the clearing done by loads. The round-trip fixture writes
// one group of items and reads it either from the same object or from a second one loaded with its
// text, so one set of expectations serves both runs. Dates are day counts with the time as a
// fraction of a day. The helper here gives today's date in that form, because time items read back
// on the current day.
double Today()
{
    return EncodeDate(QDate::currentDate().year(), QDate::currentDate().month(), QDate::currentDate().day());
}

// Counts calls of the AfterLoad hook, so a test can tell that a load from string, stream or file
// raises it exactly once.
class CountingXml : public TDravoXml {
public:
    using TDravoXml::TDravoXml;
    int Loads = 0;

protected:
    void AfterLoad() override { ++Loads; }
};

// Writes one document with every kind of item, then reads it back either
// directly or after a trip through its text.
class DravoXmlRoundTrip : public ::testing::TestWithParam<bool> {
protected:
    void Write(TDravoXml &x)
    {
        TXMLNode *g = x.AddGroup(x.XmlRoot(), "Match");
        x.AddStringItem(g, "Name", "A & B <C>");
        x.AddStringItem(g, "Empty", "");
        // The last argument turns off the skipping of empty text, so unlike "Empty" this item must
        // exist afterwards.
        x.AddStringItem(g, "EmptyKept", "", false);
        x.AddIntegerItem(g, "PlayerID", -17);
        // A value equal to the default passed last is not written; here 0 meets the default 0.
        x.AddIntegerItem(g, "Skipped", 0, 0);
        x.AddBooleanItem(g, "Yes", true);
        x.AddBooleanItem(g, "No", false);
        x.AddBooleanItem(g, "NotWritten", false, false);
        x.AddFloatItem(g, "Amount", 2.5);
        x.AddFloatItem(g, "Third", 1.0 / 3);
        x.AddFloatItem(g, "Zero", 0, 0);
        // 13:45:30.25 is 49530.25 seconds, divided by the 86400 of a day; the quarter second
        // checks that milliseconds survive.
        x.AddDateTimeItem(g, "Start", EncodeDate(2024, 5, 17) + (13 * 3600 + 45 * 60 + 30.25) / 86400.0);
        x.AddDateTimeItem(g, "TimeOfDay", 0.75);
        x.AddDateTimeItem(g, "Never", 0);
        // Lies before day zero, 1899-12-30, so the sign has to survive the trip through separate
        // date and time parts.
        x.AddDateTimeItem(g, "Old", -1.25);
        // Noon and one second on a day in 2020. The date part is lost on purpose: the reader puts
        // the time on today's date.
        x.AddTimeItem(g, "Clock", EncodeDate(2020, 1, 1) + 0.5 + 1.0 / 86400);
        x.AddHtmlItem(g, "Html", "<b>bold</b> & more");
        QBuffer bytes;
        // The length is given because the data starts with a zero byte, which would otherwise end
        // the literal at once.
        bytes.setData(QByteArray("\x00\x01\xFF binary", 10));
        bytes.open(QIODevice::ReadOnly);
        x.AddBinaryItem(g, "Blob", bytes);
        // Five characters that take seven bytes in UTF-8, plus 60 more, make 67 bytes and so 92
        // Base64 characters. That is longer than one line of 76, so reading must cope with a line
        // break as well.
        x.AddBinaryItem(g, "Utf8", QString::fromUtf8("gr\xC3\xBC\xC3\x9F ") + QString(60, u'x'));
        x.AddGroup(g, "Sets");
    }

    // Returns a reference to one of the caller's two documents, so both must outlive its use. With
    // the parameter false the second document stays empty and unused.
    TDravoXml &Read(TDravoXml &written, TDravoXml &reread)
    {
        if (!GetParam())
            return written;
        reread.LoadFromString(written.AsUnicodeString());
        return reread;
    }
};

TEST_P(DravoXmlRoundTrip, ItemsReadBackWhatWasWritten)
{
    TDravoXml w(1033);
    Write(w);
    TDravoXml r2(1033);
    TDravoXml &x = Read(w, r2);
    // The group was written as "Match"; this lookup and those of "playerID" and "SETS" below show
    // that IDs match without regard to case.
    TXMLNode *g = x.GetGroup(x.XmlRoot(), "match");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(x.GetItemAsString(g, "Name"), "A & B <C>");
    EXPECT_FALSE(x.NodeExists(g, "Empty"));
    EXPECT_EQ(x.GetItemAsString(g, "Empty"), "");
    EXPECT_TRUE(x.NodeExists(g, "EmptyKept"));
    EXPECT_EQ(x.GetItemAsInteger(g, "playerID"), -17);
    EXPECT_FALSE(x.NodeExists(g, "Skipped"));
    EXPECT_EQ(x.GetItemAsInteger(g, "Skipped", -1), -1);
    EXPECT_TRUE(x.GetItemAsBoolean(g, "Yes"));
    // The default is the opposite of the stored value, so a reader that failed to find the item
    // would be noticed.
    EXPECT_FALSE(x.GetItemAsBoolean(g, "No", true));
    EXPECT_TRUE(x.GetItemAsBoolean(g, "NotWritten", true));
    EXPECT_DOUBLE_EQ(x.GetItemAsFloat(g, "Amount"), 2.5);
    // The stored text keeps 15 significant digits, so the value comes back close to a third but
    // not bit for bit.
    EXPECT_NEAR(x.GetItemAsFloat(g, "Third"), 1.0 / 3, 1e-15);
    EXPECT_FALSE(x.NodeExists(g, "Zero"));
    EXPECT_NEAR(x.GetItemAsDateTime(g, "Start"), EncodeDate(2024, 5, 17) + (13 * 3600 + 45 * 60 + 30.25) / 86400.0,
                1e-9);
    EXPECT_NEAR(x.GetItemAsDateTime(g, "TimeOfDay"), 0.75, 1e-9);
    EXPECT_FALSE(x.NodeExists(g, "Never"));
    EXPECT_EQ(x.GetItemAsDateTime(g, "Never"), 0);
    EXPECT_NEAR(x.GetItemAsDateTime(g, "Old"), -1.25, 1e-9);
    EXPECT_NEAR(x.GetItemAsTime(g, "Clock"), Today() + 0.5 + 1.0 / 86400, 1e-9);
    EXPECT_EQ(x.GetItemAsBinaryItemString(g, "Utf8"), QString::fromUtf8("gr\xC3\xBC\xC3\x9F ") + QString(60, u'x'));
    EXPECT_NE(x.GetGroup(g, "SETS"), nullptr);
    // "Name" exists, but as an item, and a group lookup must not return it.
    EXPECT_EQ(x.GetGroup(g, "Name"), nullptr);
    // The value is written as a CDATA section that the parser unwraps, so it is compared in the
    // run that parses the text.
    if (GetParam()) {
        EXPECT_EQ(x.GetItemAsHtml(g, "Html"), "<b>bold</b> & more");
    }
}

INSTANTIATE_TEST_SUITE_P(DirectAndThroughText, DravoXmlRoundTrip, ::testing::Bool());

// Pins the exact text of each kind of element, since documents stored earlier or read elsewhere
// depend on it. The second half checks that a writer returns null when it skips a value, so
// callers may not use the result unchecked.
TEST(DravoXml, ElementForms)
{
    TDravoXml x;
    TXMLNode *root = x.XmlRoot();
    EXPECT_EQ(x.AddGroup(root, "G")->AsString(), "<GROUP ID=\"G\" />");
    EXPECT_EQ(x.AddStringItem(root, "S", "a<b")->AsString(), "<ITEM ID=\"S\" TYPE=\"String\">a&lt;b</ITEM>");
    EXPECT_EQ(x.AddIntegerItem(root, "I", 12)->AsString(), "<ITEM ID=\"I\" TYPE=\"Integer\">12</ITEM>");
    EXPECT_EQ(x.AddBooleanItem(root, "B", true)->AsString(), "<ITEM ID=\"B\" TYPE=\"Bool\">true</ITEM>");
    EXPECT_EQ(x.AddFloatItem(root, "F", 2.5)->AsString(), "<ITEM ID=\"F\" TYPE=\"Float\">2.5</ITEM>");
    // Half a day after day zero is noon on 1899-12-30.
    EXPECT_EQ(x.AddDateTimeItem(root, "D", 0.5)->AsString(),
              "<ITEM ID=\"D\" TYPE=\"DateTime\"><DATETIME Y=\"1899\" MM=\"12\" D=\"30\" H=\"12\" M=\"0\" S=\"0\" "
              "MS=\"0\" /></ITEM>");
    // Midnight is a real time and is written, whereas a date-time of 0 is skipped, as the last
    // check of this test shows.
    EXPECT_EQ(x.AddTimeItem(root, "T", 0)->AsString(),
              "<ITEM ID=\"T\" TYPE=\"Time\"><TIME H=\"0\" M=\"0\" S=\"0\" MS=\"0\" /></ITEM>");
    EXPECT_EQ(x.AddHtmlItem(root, "H", "<p>")->AsString(), "<ITEM ID=\"H\" TYPE=\"Html\"><![CDATA[<p>]]></ITEM>");
    // A section cannot contain its own end mark, so each "]]>" is cut after the brackets: the
    // pieces are "a]]", ">b]]" and ">", which join up to the original value.
    EXPECT_EQ(x.AddHtmlItem(root, "H", "a]]>b]]>")->AsString(),
              "<ITEM ID=\"H\" TYPE=\"Html\"><![CDATA[a]]]]><![CDATA[>b]]]]><![CDATA[>]]></ITEM>");
    EXPECT_EQ(x.AddBinaryItem(root, "U", QString("hi"))->AsString(), "<ITEM ID=\"U\" TYPE=\"Base64UTF8\">aGk=</ITEM>");
    EXPECT_EQ(x.AddStringItem(root, "E", ""), nullptr);
    EXPECT_EQ(x.AddHtmlItem(root, "E", ""), nullptr);
    EXPECT_EQ(x.AddBinaryItem(root, "E", QString()), nullptr);
    EXPECT_EQ(x.AddIntegerItem(root, "E", 3, 3), nullptr);
    EXPECT_EQ(x.AddBooleanItem(root, "E", true, true), nullptr);
    EXPECT_EQ(x.AddFloatItem(root, "E", 1.5, 1.5), nullptr);
    EXPECT_EQ(x.AddDateTimeItem(root, "E", 0), nullptr);
}

// Uses Qt's own parser as an independent judge of the output, instead of reading it back with the
// class under test.
TEST(DravoXml, HtmlValuesHoldingTheSectionEndStayWellFormed)
{
    const QString values[] = {"a]]>b", "]]>", "x]]]>y", "<b>]]></b>]]>", "]]>]]>"};
    for (const QString &value : values) {
        TDravoXml x;
        // A well-formed document needs a single top element, so the item is not put directly under
        // the document node.
        TXMLNode *root = x.XmlRoot()->Nodes().Add("DRAVOXML");
        x.AddHtmlItem(root, "H", value);
        QXmlStreamReader reader(x.XmlDoc()->AsString());
        QString text;
        // A parse error also makes atEnd true, so the loop ends on bad input and the error check
        // below reports it.
        while (!reader.atEnd())
            if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == u"ITEM")
                text = reader.readElementText();
        EXPECT_FALSE(reader.hasError()) << value.toStdString() << " " << reader.errorString().toStdString();
        EXPECT_EQ(text, value);
    }
}

TEST(DravoXml, Base64InLinesOf76)
{
    TDravoXml x;
    QBuffer bytes;
    bytes.setData(QByteArray(100, 'z'));
    bytes.open(QIODevice::ReadOnly);
    bytes.seek(50); // the whole stream is encoded, wherever it stands
    const QString stored = x.AddBinaryItem(x.XmlRoot(), "B", bytes)->EncodedText();
    const QString b64 = QString::fromLatin1(QByteArray(100, 'z').toBase64());
    // 100 bytes give 136 Base64 characters: a line of 76, CR LF, then 60 with no line break after
    // them.
    EXPECT_EQ(stored, b64.left(76) + "\r\n" + b64.mid(76));
    // Through the text form the lines survive with their CR LF.
    TDravoXml back;
    back.LoadFromString(x.AsUnicodeString());
    EXPECT_EQ(back.GetItemAsString(back.XmlRoot(), "B"), stored);
}

TEST(DravoXml, FloatsFollowTheDocumentLocale)
{
    TDravoXml invariant;
    EXPECT_EQ(invariant.AddFloatItem(invariant.XmlRoot(), "F", 2.5)->EncodedText(), "2.5");
    // 1043 is the Windows locale number for Dutch, which has a decimal comma.
    TDravoXml dutch(1043);
    EXPECT_EQ(dutch.AddFloatItem(dutch.XmlRoot(), "F", 2.5)->EncodedText(), "2,5");
    EXPECT_DOUBLE_EQ(dutch.GetItemAsFloat(dutch.XmlRoot(), "F"), 2.5);
    dutch.AddStringItem(dutch.XmlRoot(), "P", "2.5");
    // With a comma as separator the text "2.5" is no number, so the result is 0 and not 2.5 or 25.
    EXPECT_EQ(dutch.GetItemAsFloat(dutch.XmlRoot(), "P"), 0);
}

TEST(DravoXml, ReaderDefaults)
{
    TDravoXml x;
    TXMLNode *root = x.XmlRoot();
    x.AddStringItem(root, "Text", "abc");
    x.AddStringItem(root, "Caps", "TRUE");
    x.AddStringItem(root, "One", "1");
    // Text that is present but not a number gives the caller's default, just as a missing item
    // does.
    EXPECT_EQ(x.GetItemAsInteger(root, "Text", -1), -1);
    EXPECT_EQ(x.GetItemAsInteger(root, "Missing", -1), -1);
    EXPECT_EQ(x.GetItemAsInteger(root, "Text"), 0);
    EXPECT_TRUE(x.GetItemAsBoolean(root, "Caps"));
    EXPECT_FALSE(x.GetItemAsBoolean(root, "One"));
    EXPECT_EQ(x.GetItemAsFloat(root, "Text"), 0);
    EXPECT_EQ(x.GetItemAsDateTime(root, "Text"), 0);
    EXPECT_EQ(x.GetItemAsTime(root, "Missing"), 0);
    // A null parent counts as nothing found, so the result of a failed group lookup can be passed
    // straight on.
    EXPECT_EQ(x.GetItemAsString(nullptr, "Text"), "");
    EXPECT_EQ(x.GetGroup(nullptr, "G"), nullptr);

    TDravoXml zero;
    // Year, month and day of 0 mean a time without a date: 18 of 24 hours is 0.75. The absent
    // minutes, seconds and milliseconds count as 0.
    zero.LoadFromString("<ITEM ID=\"D\"><DATETIME Y=\"0\" MM=\"0\" D=\"0\" H=\"18\"/></ITEM>");
    EXPECT_NEAR(zero.GetItemAsDateTime(zero.XmlRoot(), "d"), 0.75, 1e-9);
}

TEST(DravoXml, LoadsClearFirstAndCallAfterLoad)
{
    CountingXml x;
    x.AddGroup(x.XmlRoot(), "Old");
    EXPECT_FALSE(x.IsEmpty());
    x.LoadFromString("<GROUP ID=\"New\"/>");
    EXPECT_EQ(x.Loads, 1);
    EXPECT_EQ(x.GetGroup(x.XmlRoot(), "Old"), nullptr);
    EXPECT_NE(x.GetGroup(x.XmlRoot(), "New"), nullptr);

    // SaveToStream writes at the stream's start; LoadFromStream reads from it.
    QBuffer buffer;
    // One buffer serves for writing and reading. It is not rewound in between, so the load has to
    // go back to the start itself.
    buffer.open(QIODevice::ReadWrite);
    x.SaveToStream(buffer);
    // The output starts with the three-byte UTF-8 mark, ahead of the XML declaration.
    EXPECT_TRUE(buffer.data().startsWith("\xEF\xBB\xBF<?xml"));
    CountingXml y;
    y.LoadFromStream(buffer);
    EXPECT_EQ(y.Loads, 1);
    EXPECT_EQ(y.AsUnicodeString(), x.AsUnicodeString());

    QTemporaryDir dir;
    const QString path = dir.filePath("d.xml");
    x.SaveToFile(path);
    CountingXml z;
    z.LoadFromFile(path);
    EXPECT_EQ(z.Loads, 1);
    EXPECT_EQ(z.AsUnicodeString(), x.AsUnicodeString());

    x.Clear();
    EXPECT_TRUE(x.IsEmpty());
}

TEST(DravoXml, ClearingResetsARootInsideTheDocument)
{
    TDravoXml x;
    // Makes a node owned by the tree the root. The load then clears that tree, so a root left
    // unchanged would point to a node that is gone; it must fall back to the document node.
    x.SetXmlRoot(x.AddGroup(x.XmlRoot(), "Envelope"));
    x.LoadFromString("<a/>");
    EXPECT_EQ(x.XmlRoot(), x.XmlDoc()->Document());
}

} // namespace
