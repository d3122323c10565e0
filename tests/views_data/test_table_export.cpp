// The table as HTML and as XSL rows: the literal mark-up, a new table
// when the widths change, line breaks, empty and bold texts, frame
// classes, the draw's lines by Tag, escaping, and that an XML reader reads
// the result back with the names unchanged.

#include "views/table/data/table_data.h"

#include "views_data/table_test_util.h"

#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

// The tests compare whole lines with these two literals, so one changed attribute, quote or space
// in the written mark-up fails them.
const QString TableStart = QStringLiteral("<table border=\"0\" align=\"center\" cellspacing=\"0\" cellpadding=\"1\">");
const QString TableEnd = QStringLiteral("</table><BR>");

// A cell of FillTable's width unless another is given.
QString Cell(const QString &cls, const QString &text, int width = 30)
{
    // The three-string form of arg() replaces all places in one pass, so a "%1" inside the text
    // stays as it is. An empty class still leaves its space: Cell(QString(), "x") gives <TD width
    // = "30" >x</TD>.
    return QStringLiteral("  <TD width = \"%1\" %2>%3</TD>").arg(QString::number(width), cls, text);
}

TDravoTableCellItem *AddItem(TDravoTableData &table, int c, int r, const QString &text)
{
    // Cells() takes the column first and the row second. The item is returned so that a caller can
    // go on to set its font.
    TDravoTableCellItem *item = table.Cells(c, r)->Items.Add();
    item->Text = text;
    return item;
}

// Reads the lines as one XML document: inside a root element that binds
// the xsl prefix and declares the one HTML entity the mark-up uses. The
// HTML line breaks <BR> and <br> are empty elements that HTML leaves
// unclosed; an XML reader is given them closed. Returns the error, or
// empty, and the texts of the elements named textOf in reading order.
QString ReadAsXml(const QStringList &lines, const QString &textOf, QStringList *texts)
{
    // The joining line breaks fall between the written elements, where depth is 0, and so never
    // get into a collected text.
    QString body = lines.join(QLatin1Char('\n'));
    // Both replacements are case-sensitive, hence one for each spelling. A "<BR>" typed in a name
    // is already escaped to "&lt;BR&gt;" and is not touched.
    body.replace(QLatin1String("<BR>"), QLatin1String("<BR/>"));
    body.replace(QLatin1String("<br>"), QLatin1String("<br/>"));
    // XML itself knows no nbsp, and an unbound xsl prefix is an error to a namespace-aware reader.
    // Without this wrapper, correct output would be reported as broken.
    const QString document = QStringLiteral("<!DOCTYPE root [<!ENTITY nbsp \"&#160;\">]>"
                                            "<root xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">") +
                             body + QStringLiteral("</root>");
    QXmlStreamReader reader(document);
    QString collecting;
    // Counts the open elements from the wanted one inwards. For <TD><NOBR><B>x</B></NOBR></TD> it
    // goes 1, 2, 3 and back to 0, and the text "x" is handed over at 0.
    int depth = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            if (reader.name() == textOf && depth == 0)
                collecting.clear();
            if (reader.name() == textOf || depth > 0)
                ++depth;
        } else if (reader.isEndElement() && depth > 0) {
            // A null list means that the caller wants only the error. The depth check before it
            // keeps end tags outside the wanted element from taking the count below zero.
            if (--depth == 0 && texts)
                texts->append(collecting);
        } else if (reader.isCharacters() && depth > 0) {
            collecting += reader.text();
        } else if (reader.isEntityReference()) {
            // The declared nbsp arrives as ordinary characters, so a reference that still shows up
            // here is one the document does not declare.
            return QStringLiteral("unresolved entity ") + reader.name().toString();
        }
    }
    // After an error halfway, texts read before it are already in the list, so the returned error
    // has to be checked as well as the texts.
    return reader.hasError() ? reader.errorString() : QString();
}

// Records how the cells are filled for the export.
struct FillingTable : TDravoTableData {
    int Filled = 0;
    // Starts false and is or-ed, so a single call with a painter is enough to set it.
    bool CanvasGiven = false;
    // Starts true and is and-ed, so one call outside an export clears it. It also stays true when
    // no call comes at all, which is why Filled is checked beside it.
    bool ExportingSeen = true;
    void UpdateCellInformation(TDravoTableCell *cell, QPainter *canvas) override
    {
        ++Filled;
        CanvasGiven = CanvasGiven || canvas;
        ExportingSeen = ExportingSeen && Exporting();
        // Only the cell tagged 5 gets a new text. It must already hold an item, because item 0 is
        // overwritten and none is added.
        if (cell->Tag == 5)
            cell->Items.Items(0)->Text = QStringLiteral("filled");
    }
};

} // namespace

TEST(TableHtml, EmptyTableAndNullListWriteNothing)
{
    TDravoTableData table;
    QStringList lines;
    table.AsHTML(&lines);
    table.AsXSL(&lines);
    EXPECT_TRUE(lines.isEmpty());
    // There is nothing to compare here: the test passes if both calls return without touching the
    // null list.
    table.AsHTML(nullptr);
    table.AsXSL(nullptr);
}

TEST(TableHtml, OneTableForRowsOfEqualWidths)
{
    TDravoTableData table;
    // FillTable takes the rows first and then the columns, the reverse of Cells(). The difference
    // does not show in a square table like this one.
    FillTable(table, 2, 2);
    AddItem(table, 0, 0, QStringLiteral("a"));
    QStringList lines;
    table.AsHTML(&lines);
    // A text is wrapped in <NOBR>, while a cell without an item holds a bare &nbsp;. Both rows
    // have the widths 30 and 30, so the second continues the open table.
    const QStringList expected = {
        TableStart,
        QStringLiteral(" <TR>"),
        Cell(QString(), QStringLiteral("<NOBR>a</NOBR>")),
        Cell(QString(), QStringLiteral("&nbsp;")),
        QStringLiteral(" </TR>"),
        QStringLiteral(" <TR>"),
        Cell(QString(), QStringLiteral("&nbsp;")),
        Cell(QString(), QStringLiteral("&nbsp;")),
        QStringLiteral(" </TR>"),
        TableEnd,
    };
    EXPECT_EQ(lines, expected);
}

TEST(TableHtml, NewTableWhenTheWidthSignatureChanges)
{
    TDravoTableData table;
    FillTable(table, 4, 2);
    table.Cells(1, 2)->SetWidth(40); // rows 2 and 3: "30-40-"
    table.Cells(1, 3)->SetWidth(40);
    table.Cells(0, 1)->Visible = false; // row 1: "0-30-", one cell written
    QStringList lines;
    table.AsHTML(&lines);
    // Each line is cut down to one word, so the expected list checks only where tables, rows and
    // cells begin and end. Widths are compared separately below.
    QStringList shape;
    for (const QString &line : lines)
        shape << (line == TableStart                        ? QStringLiteral("start")
                  : line == TableEnd                        ? QStringLiteral("end")
                  : line.startsWith(QLatin1String("  <TD")) ? QStringLiteral("td")
                                                            : line.trimmed());
    // Three tables: row 0 with two cells, row 1 with its one visible cell, then rows 2 and 3
    // together because their widths agree.
    const QStringList expected = {"start", "<TR>",  "td",    "td",  "</TR>", "end",   "start",
                                  "<TR>",  "td",    "</TR>", "end", "start", "<TR>",  "td",
                                  "td",    "</TR>", "<TR>",  "td",  "td",    "</TR>", "end"};
    EXPECT_EQ(shape, expected);
    // Each cell as wide as the table's column.
    EXPECT_EQ(lines[lines.size() - 3], Cell(QString(), QStringLiteral("&nbsp;"), 40));
    // Counted from the end, the table's end is 1 and the row's end is 2, so 3 is the cell 40 wide
    // and 4 the cell 30 wide.
    EXPECT_EQ(lines[lines.size() - 4], Cell(QString(), QStringLiteral("&nbsp;"), 30));
}

TEST(TableHtml, RowsWithoutCellsStillOpenAndCloseTheirTable)
{
    TDravoTableData table;
    FillTable(table, 3, 1);
    // Rows 0 and 2 now have no widths at all, which differs from row 1, so each row needs a table
    // of its own. Row 0 also checks that a first row without cells still opens one.
    table.DravoTableRows.Items(0)->SetCols(0);
    table.DravoTableRows.Items(2)->SetCols(0);
    QStringList lines;
    table.AsHTML(&lines);
    EXPECT_EQ(lines.count(TableStart), 3);
    EXPECT_EQ(lines.count(TableEnd), 3);
    EXPECT_EQ(lines.first(), TableStart);
    EXPECT_EQ(lines.last(), TableEnd);
    EXPECT_EQ(ReadAsXml(lines, QStringLiteral("TD"), nullptr), QString());
}

TEST(TableHtml, ItemTextsLineBreaksBoldAndFrames)
{
    TDravoTableData table;
    FillTable(table, 1, 4);
    // Two line breaks go in, but only the first becomes <BR>; the second stays in the text as CR
    // LF.
    AddItem(table, 0, 0, QStringLiteral("a\r\nb\r\nc"));
    // An item with an empty text is not the same as no item: its &nbsp; stands inside <NOBR>.
    AddItem(table, 1, 0, QString());
    // Two items share this cell. Each gets its own <NOBR>, the bold mark goes inside it, and a
    // lower-case <br> parts them.
    TDravoTableCellItem *bold = AddItem(table, 2, 0, QStringLiteral("x"));
    bold->FontBold = true;
    AddItem(table, 2, 0, QStringLiteral("y"));
    TDravoTableCell *framed = table.Cells(3, 0);
    // The class lists the frames in the fixed order t, b, l, r, whatever order they are set in:
    // all four give "bordertblr", top and right give "bordertr".
    framed->FrameRight = framed->FrameLeft = framed->FrameBottom = framed->FrameTop = true;
    TDravoTableCell *partly = table.Cells(2, 0);
    partly->FrameRight = partly->FrameTop = true;

    QStringList lines;
    table.AsHTML(&lines);
    // The start of the table, the start of the row, four cells and the two ends make 8 lines, so
    // column c stands at index c + 2.
    ASSERT_EQ(lines.size(), 8);
    EXPECT_EQ(lines[2], Cell(QString(), QStringLiteral("<NOBR>a<BR>b\r\nc</NOBR>")));
    EXPECT_EQ(lines[3], Cell(QString(), QStringLiteral("<NOBR>&nbsp;</NOBR>")));
    EXPECT_EQ(lines[4],
              Cell(QStringLiteral("class=\"bordertr\""), QStringLiteral("<NOBR><B>x</B></NOBR><br><NOBR>y</NOBR>")));
    EXPECT_EQ(lines[5], Cell(QStringLiteral("class=\"bordertblr\""), QStringLiteral("&nbsp;")));
}

TEST(TableHtml, CellsAreFilledJustBeforeTheyAreWritten)
{
    FillingTable table;
    FillTable(table, 1, 3);
    table.Cells(1, 0)->Visible = false;
    table.Cells(2, 0)->Tag = 5;
    AddItem(table, 2, 0, QStringLiteral("old"));
    QStringList lines;
    table.AsHTML(&lines);
    EXPECT_EQ(table.Filled, 2); // the invisible cell is skipped
    EXPECT_FALSE(table.CanvasGiven);
    EXPECT_TRUE(table.ExportingSeen);
    // The exporting state holds only during the call: true in each fill, false again once AsHTML
    // has returned.
    EXPECT_FALSE(table.Exporting());
    // The cell held "old" before the export. Finding "filled" in the output shows that the text is
    // read after the fill.
    EXPECT_TRUE(lines.contains(Cell(QString(), QStringLiteral("<NOBR>filled</NOBR>"))));
}

TEST(TableHtml, NamesWithMarkupCharactersAreEscapedAndReadBack)
{
    // The last name already contains "&amp;". Its ampersand has to be escaped once more, or the
    // reader would give back a plain "&".
    const QStringList names = {QStringLiteral("Smith & Sons <B>"), QStringLiteral("O'Neil \"Jr\""),
                               QStringLiteral("a < b > c &amp;")};
    TDravoTableData table;
    FillTable(table, 3, 1);
    for (int r = 0; r < 3; ++r)
        AddItem(table, 0, r, names[r]);
    QStringList lines;
    table.AsHTML(&lines);
    // Index 2 is the first cell, after the lines that open the table and the row.
    EXPECT_TRUE(lines[2].contains(QLatin1String("Smith &amp; Sons &lt;B&gt;")));
    QStringList texts;
    EXPECT_EQ(ReadAsXml(lines, QStringLiteral("TD"), &texts), QString());
    EXPECT_EQ(texts, names);
}

TEST(TableXsl, PlainCellsAndFrameClasses)
{
    TDravoTableData table;
    FillTable(table, 1, 4);
    // All four cells get a right frame, but the expected lines name it only for cells 2 and 3.
    // Cells 0 and 1 are written without it, so cell 1 has just "line_b".
    for (int c = 0; c < 4; ++c)
        table.Cells(c, 0)->FrameRight = true;
    table.Cells(1, 0)->FrameBottom = true;
    table.Cells(3, 0)->FrameBottom = true;
    AddItem(table, 0, 0, QStringLiteral("Round 1"));
    // Only cell 0 writes its own text. This one must not appear, and its cell holds just the
    // space.
    AddItem(table, 2, 0, QStringLiteral("not cell 0"));
    QStringList lines;
    table.AsXSL(&lines);
    const QStringList expected = {
        QStringLiteral("    <tr>"),
        QStringLiteral("      <td>Round 1&#160;</td>"),
        QStringLiteral("      <td class=\"line_b\">&#160;</td>"),
        QStringLiteral("      <td class=\"line_r\">&#160;</td>"),
        QStringLiteral("      <td class=\"line_br\">&#160;</td>"),
        QStringLiteral("    </tr>"),
    };
    EXPECT_EQ(lines, expected);
}

TEST(TableXsl, DrawLinesPullTheirTextsByTag)
{
    TDravoTableData table;
    FillTable(table, 8, 4);
    TDravoTableCell *line = table.Cells(2, 4);
    line->Tag = 1001;
    // The item of type 1 makes the cell pull a text by its Tag: 1001 gives item1001/line1 here and
    // line2 in the cell below, which has no item itself.
    line->Items.Add()->ItemType = 1;
    // An earlier line in column 1 of row 1, whose second line is row 2.
    TDravoTableCell *early = table.Cells(1, 1);
    early->Tag = 2001;
    early->Items.Add()->ItemType = 1;

    QStringList lines;
    table.AsXSL(&lines);
    ASSERT_EQ(lines.size(), 8 * 6);
    auto at = [&](int row, int cell) { return lines[row * 6 + 1 + cell]; };
    EXPECT_EQ(at(1, 1),
              QStringLiteral("      <td>&#160;<xsl:apply-templates select=\"draw/items/item2001/line1\"/>&#160;</td>"));
    EXPECT_EQ(at(2, 1),
              QStringLiteral("      <td>&#160;<xsl:apply-templates select=\"draw/items/item2001/line2\"/>&#160;</td>"));
    // For a line in column 2, the cell to its left pulls the fields, and the cells of column 1
    // below that one pull the empty mark.
    EXPECT_EQ(at(4, 1), QStringLiteral("      <xsl:apply-templates select=\"draw/items/item1001/fields\"/>"));
    EXPECT_EQ(at(4, 2),
              QStringLiteral("      <td>&#160;<xsl:apply-templates select=\"draw/items/item1001/line1\"/>&#160;</td>"));
    EXPECT_EQ(at(5, 2),
              QStringLiteral("      <td>&#160;<xsl:apply-templates select=\"draw/items/item1001/line2\"/>&#160;</td>"));
    for (int r = 5; r < 8; ++r)
        EXPECT_EQ(at(r, 1), QStringLiteral("      <xsl:apply-templates select=\"draw/fields/empty\"/>")) << r;
    EXPECT_EQ(at(3, 1), QStringLiteral("      <td>&#160;</td>"));

    // A later line's field cell replaces the empty mark of an earlier one.
    TDravoTableCell *later = table.Cells(2, 6);
    later->Tag = 1003;
    later->Items.Add()->ItemType = 1;
    // AsXSL appends to the list. Without the clearing, at() would go on reading the first export.
    lines.clear();
    table.AsXSL(&lines);
    EXPECT_EQ(at(5, 1), QStringLiteral("      <xsl:apply-templates select=\"draw/fields/empty\"/>"));
    EXPECT_EQ(at(6, 1), QStringLiteral("      <xsl:apply-templates select=\"draw/items/item1003/fields\"/>"));
    EXPECT_EQ(at(7, 1), QStringLiteral("      <xsl:apply-templates select=\"draw/fields/empty\"/>"));
    EXPECT_EQ(ReadAsXml(lines, QStringLiteral("td"), nullptr), QString());
}

TEST(TableXsl, AMissingNeighbourCellAppendsNothing)
{
    TDravoTableData table;
    FillTable(table, 3, 3);
    table.Cells(2, 0)->Items.Add()->ItemType = 1;
    table.DravoTableRows.Items(1)->SetCols(2); // no cell 2 below the line
    // The line already in the list shows that nothing is appended, not even the rows before the
    // missing cell.
    QStringList lines = {QStringLiteral("kept")};
    table.AsXSL(&lines);
    EXPECT_EQ(lines, QStringList{QStringLiteral("kept")});

    // Nor when an invisible cell leaves the row below one exported cell short.
    table.DravoTableRows.Items(1)->SetCols(3);
    // The row has three cells again, but only two of them are exported, so the line above still
    // finds no cell 2 beneath it.
    table.Cells(0, 1)->Visible = false;
    table.AsXSL(&lines);
    EXPECT_EQ(lines, QStringList{QStringLiteral("kept")});
}

TEST(TableXsl, TextsAreEscapedAndReadBack)
{
    const QString name = QStringLiteral("Pool \"A\" & <B>'s");
    TDravoTableData table;
    FillTable(table, 1, 2);
    AddItem(table, 0, 0, name);
    QStringList lines;
    table.AsXSL(&lines);
    QStringList texts;
    EXPECT_EQ(ReadAsXml(lines, QStringLiteral("td"), &texts), QString());
    ASSERT_EQ(texts.size(), 2);
    // Cell 0 ends with &#160;, which the reader returns as the character U+00A0 behind the name.
    EXPECT_EQ(texts[0], name + QChar(0xA0));
}
