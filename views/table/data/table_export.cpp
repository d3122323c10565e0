// The table as HTML table mark-up and as the rows of an XSL style sheet.
// Every text from the cells is escaped, so names with &, < or quotes keep
// the mark-up intact.

#include "views/table/data/table_data.h"

#include "model/vocabulary/sheet_item_types.h"

#include <memory>
#include <optional>
#include <vector>

namespace {

// Text and attribute values: &, <, >, " and ' as references.
QString EscapeMarkup(const QString &text)
{
    QString out;
    out.reserve(text.size());
    // One pass from the source into a separate string: the & of a reference already written is
    // never read again, so it is not escaped twice.
    for (const QChar ch : text) {
        switch (ch.unicode()) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case '"':
            out += QLatin1String("&quot;");
            break;
        case '\'':
            out += QLatin1String("&#39;");
            break;
        default:
            out += ch;
        }
    }
    return out;
}

// The widths of a row's cells as they read, each followed by "-".
QString WidthSignature(const TDravoTableRow *row)
{
    // Visible cells of 30 and 50 with an invisible one between them give "30-0-50-", so that row
    // does not match a row of "30-50-". The "-" keeps widths 1, 23 apart from 12, 3.
    QString signature;
    for (const TDravoTableCell *cell : row->DravoTableCells)
        signature += QString::asprintf("%d-", cell->Width());
    return signature;
}

QString HtmlCellText(const TDravoTableCell *cell)
{
    QString text;
    const int count = cell->Items.Count();
    for (int i = 0; i < count; ++i) {
        const TDravoTableCellItem *item = cell->Items.Items(i);
        // Escaping comes first; the tags added below would otherwise be turned into visible text.
        QString piece = EscapeMarkup(item->Text);
        const qsizetype crlf = piece.indexOf(QLatin1String("\r\n"));
        if (crlf >= 0)
            piece.replace(crlf, 2, QLatin1String("<BR>"));
        if (piece.isEmpty())
            piece = QStringLiteral("&nbsp;");
        if (item->FontBold)
            piece = QLatin1String("<B>") + piece + QLatin1String("</B>");
        text += QLatin1String("<NOBR>") + piece + QLatin1String("</NOBR>");
        if (i < count - 1)
            text += QLatin1String("<br>");
    }
    // Each item adds at least its NOBR pair, so the text is empty here only for a cell without
    // items.
    return text.isEmpty() ? QStringLiteral("&nbsp;") : text;
}

// AsXSL itself gives a cell xslLine1 or leaves it xslNone; the other types come from
// MarkDrawLines, which derives them from the position of the xslLine1 cells.
enum TXSLCellType { xslNone, xslLine1, xslLine2, xslFields, xslEmpty };

// A reduced copy of an exported cell, so that marking the lines changes nothing in the table
// itself.
struct TXSLCell {
    int Tag = 0;
    TXSLCellType CellType = xslNone;
    bool FrameRight = false;
    bool FrameBottom = false;
    QString Text;
};

using TXSLCellRow = std::vector<TXSLCell>;
using TXSLRows = std::vector<TXSLCellRow>;

// The cell j of row i, or null when the row has no such exported cell.
TXSLCell *XslCell(TXSLRows &rows, size_t i, int j)
{
    // The sign of j is tested before the cast, as a negative column would become a huge index.
    // Rows may differ in length, so a column present in one row can be missing in the next.
    if (i >= rows.size() || j < 0 || static_cast<size_t>(j) >= rows[i].size())
        return nullptr;
    return &rows[i][static_cast<size_t>(j)];
}

// Marks the second lines, the field cells and the empty field cells of the
// draw's lines; false when a line's neighbour cell is missing.
bool MarkDrawLines(TXSLRows &rows)
{
    // The rows must be taken from top to bottom, since each line in column 2 empties column 1
    // below it and a later line then claims its own row back. With four rows and lines of tags 5
    // and 6 in rows 0 and 2, column 1 ends as fields 5, empty, fields 6, empty.
    for (size_t i = 0; i < rows.size(); ++i) {
        for (size_t j = 0; j < rows[i].size(); ++j) {
            if (rows[i][j].CellType != xslLine1)
                continue;
            const int tag = rows[i][j].Tag;
            // A line in the last row has no second line; that is no failure.
            if (i + 1 < rows.size()) {
                TXSLCell *below = XslCell(rows, i + 1, static_cast<int>(j));
                if (!below)
                    return false;
                // A cell below that was marked as a first line itself loses that mark here, before
                // the loop reaches it, and so starts no pair of its own.
                below->CellType = xslLine2;
                below->Tag = tag;
                if (j == 2) {
                    for (size_t k = i + 1; k < rows.size(); ++k) {
                        TXSLCell *field = XslCell(rows, k, 1);
                        if (!field)
                            return false;
                        field->CellType = xslEmpty;
                        field->Tag = 0;
                    }
                }
            }
            // Kept outside the test for a next row, so that a line in the last row gets its field
            // cell too.
            if (j == 2) {
                TXSLCell *field = XslCell(rows, i, 1);
                if (!field)
                    return false;
                field->CellType = xslFields;
                field->Tag = tag;
            }
        }
    }
    return true;
}

} // namespace

// Neighbouring rows with equal width signatures share one HTML table. Signatures "30-50-",
// "30-50-", "40-" give a table of two rows and then a table of one.
void TDravoTableData::AsHTML(QStringList *HTML)
{
    if (!HTML)
        return;
    // UpdateCellInformation can read this through Exporting(); the destructor below clears it on
    // every way out, an exception included.
    FExporting = true;
    struct TRestore {
        bool &Flag;
        ~TRestore() { Flag = false; }
    } restore{FExporting};

    // A table is open from the first row on and closed after the last:
    // before the first row and after the last there is no signature.
    std::optional<QString> previous;
    // Optional, because a row without cells has an empty signature, which must still differ from
    // having no row at all.
    std::optional<QString> current;
    if (Rows() > 0)
        current = WidthSignature(DravoTableRows.Items(0));
    for (int r = 0; r < Rows(); ++r) {
        TDravoTableRow *row = DravoTableRows.Items(r);
        if (previous != current)
            HTML->append(QStringLiteral("<table border=\"0\" align=\"center\" cellspacing=\"0\" cellpadding=\"1\">"));
        HTML->append(QStringLiteral(" <TR>"));
        for (TDravoTableCell *cell : row->DravoTableCells) {
            if (!cell->Visible)
                continue;
            // Called before the frames and items are read, as it may change them. The row's
            // signature was taken earlier, so a width changed here does not alter the grouping.
            UpdateCellInformation(cell, nullptr);
            QString letters;
            if (cell->FrameTop)
                letters += QLatin1Char('t');
            if (cell->FrameBottom)
                letters += QLatin1Char('b');
            if (cell->FrameLeft)
                letters += QLatin1Char('l');
            if (cell->FrameRight)
                letters += QLatin1Char('r');
            // The letters always come in the order t, b, l, r: a cell framed at the top and right
            // gets "bordertr", and a style sheet has to use the same order.
            const QString frameClass =
                letters.isEmpty() ? QString() : QStringLiteral("class=\"border%1\"").arg(EscapeMarkup(letters));
            // Each column as wide as on the sheet.
            HTML->append(QStringLiteral("  <TD width = \"%1\" %2>%3</TD>")
                             .arg(QString::number(cell->Width()), frameClass, HtmlCellText(cell)));
        }
        HTML->append(QStringLiteral(" </TR>"));
        previous = current;
        if (r + 1 < Rows())
            current = WidthSignature(DravoTableRows.Items(r + 1));
        else
            current.reset();
        // The next row opens a table by this same comparison, so the tags stay paired; after the
        // last row the reset signature forces the closing one.
        if (previous != current)
            HTML->append(QStringLiteral("</table><BR>"));
    }
}

std::vector<QStringList> TDravoTableData::AsTextRows()
{
    FExporting = true;
    struct TRestore {
        bool &Flag;
        ~TRestore() { Flag = false; }
    } restore{FExporting};

    std::vector<QStringList> rows;
    rows.reserve(static_cast<size_t>(Rows()));
    for (int r = 0; r < Rows(); ++r) {
        // A row without visible cells still gives an empty list, so an index in the result is the
        // row's index in the table.
        QStringList &out = rows.emplace_back();
        for (TDravoTableCell *cell : DravoTableRows.Items(r)->DravoTableCells) {
            if (!cell->Visible)
                continue;
            UpdateCellInformation(cell, nullptr);
            QStringList pieces;
            for (int i = 0; i < cell->Items.Count(); ++i) {
                QString piece = cell->Items.Items(i)->Text;
                // The pair goes first: replacing "\n" alone would leave the "\r" behind.
                piece.replace(QLatin1String("\r\n"), QLatin1String(" "));
                piece.replace(QLatin1Char('\n'), QLatin1Char(' '));
                piece = piece.trimmed();
                if (!piece.isEmpty())
                    pieces.append(piece);
            }
            // Appended even when empty, so that the texts after it keep their column.
            out.append(pieces.join(QLatin1Char(' ')));
        }
    }
    return rows;
}

// Works in three steps: copy the visible cells, mark the lines, write the rows.
// UpdateCellInformation is not called, so the cells are exported as they stand and must be filled
// beforehand.
void TDravoTableData::AsXSL(QStringList *HTML)
{
    if (!HTML)
        return;
    TXSLRows rows;
    rows.reserve(static_cast<size_t>(Rows()));
    for (const TDravoTableRow *row : DravoTableRows) {
        TXSLCellRow &out = rows.emplace_back();
        for (int c = 0; c < row->Cols(); ++c) {
            const TDravoTableCell *cell = row->DravoTableCells.Items(c);
            if (!cell->Visible)
                continue;
            TXSLCell x;
            const TDravoTableCellItem *first = cell->Items.Items(0);
            if (first && first->ItemType == SheetItemPlayer1) {
                x.CellType = xslLine1;
                x.Tag = cell->Tag;
            }
            // Here c counts invisible cells too, while the columns in MarkDrawLines and in the
            // output loop count exported cells only: with cell 1 invisible, cell 2 becomes column
            // 1 there.
            if (c == 0 && first && !first->Text.isEmpty())
                x.Text = first->Text;
            x.FrameRight = cell->FrameRight;
            x.FrameBottom = cell->FrameBottom;
            out.push_back(std::move(x));
        }
    }
    // Checked before the first append, so a failure leaves the caller's list untouched.
    if (!MarkDrawLines(rows))
        return;

    for (const TXSLCellRow &row : rows) {
        HTML->append(QStringLiteral("    <tr>"));
        for (size_t j = 0; j < row.size(); ++j) {
            const TXSLCell &cell = row[j];
            QString letters;
            if (cell.FrameBottom)
                letters += QLatin1Char('b');
            // The right frame is left out for the first two exported cells of a row.
            if (cell.FrameRight && j > 1)
                letters += QLatin1Char('r');
            // The leading space belongs to the class text, so a cell without frames gives a plain
            // td.
            const QString cls = letters.isEmpty() ? QString() : QStringLiteral(" class=\"line_%1\"").arg(letters);
            switch (cell.CellType) {
            case xslLine1:
                HTML->append(QStringLiteral("      <td%1>&#160;<xsl:apply-templates "
                                            "select=\"draw/items/item%2/line1\"/>&#160;</td>")
                                 .arg(cls)
                                 .arg(cell.Tag));
                break;
            case xslLine2:
                HTML->append(QStringLiteral("      <td%1>&#160;<xsl:apply-templates "
                                            "select=\"draw/items/item%2/line2\"/>&#160;</td>")
                                 .arg(cls)
                                 .arg(cell.Tag));
                break;
            // Field cells, filled or empty, are written without a td and without their frames; the
            // applied template supplies the whole output.
            case xslFields:
                HTML->append(
                    QStringLiteral("      <xsl:apply-templates select=\"draw/items/item%1/fields\"/>").arg(cell.Tag));
                break;
            case xslEmpty:
                HTML->append(QStringLiteral("      <xsl:apply-templates select=\"draw/fields/empty\"/>"));
                break;
            case xslNone:
                HTML->append(QStringLiteral("      <td%1>%2&#160;</td>").arg(cls, EscapeMarkup(cell.Text)));
                break;
            }
        }
        HTML->append(QStringLiteral("    </tr>"));
    }
}
