/*
 * Turns the bytes of a workbook into a vector of sheets, each with a map of cells. ReadXlsx takes
 * sheet names first, then shared texts and style tables, and the sheet parts last, because cells
 * refer to texts and styles only by index. The tables live just for the call; what a cell needs
 * from them is copied into it. Without a texts or styles part, cells keep their defaults for what
 * it would have given.
 */
#pragma once
// The tests' reader of a written workbook: its sheets in order with their
// names, and per cell the value (a shared text or a number) with what its
// style says of the font (bold, size), the bottom border and the number
// format. Reads the zip with zip_reader.h and the parts with Qt's XML
// stream reader.

#include "zip_reader.h"

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

struct TXlsxCell {
    bool IsText = false;
    // False for a cell that holds only its style (no value).
    bool HasValue = false;
    QString Text;
    double Number = 0;
    bool Bold = false;
    double FontSize = 11;
    bool BottomBorder = false;
    QString NumberFormat;
};

struct TXlsxSheet {
    QString Name;
    // By (column, row), both from 0.
    std::map<std::pair<int, int>, TXlsxCell> Cells;
    // The pointer leads into Cells, so it is good only while this sheet lives. Null means no cell
    // was written there, unlike a cell with HasValue false.
    const TXlsxCell *Cell(int ACol, int ARow) const
    {
        const auto it = Cells.find({ACol, ARow});
        return it == Cells.end() ? nullptr : &it->second;
    }
    // One past the last row that holds a cell.
    int RowCount() const
    {
        int rows = 0;
        // The map sorts by column before row, so its last key need not have the highest row: cells
        // at (0, 9) and (2, 0) end with row 0, yet the count is 10. No cells gives 0.
        for (const auto &[place, cell] : Cells)
            rows = std::max(rows, place.second + 1);
        return rows;
    }
};

namespace xlsx_detail {

// Font and Border are positions in their lists; NumFmt is an id looked up in a map, as ids may
// have gaps.
struct TStyle {
    int Font = 0;
    int Border = 0;
    int NumFmt = 0;
};

inline std::pair<int, int> CellPlace(const QString &ARef)
{
    int col = 0;
    int i = 0;
    while (i < ARef.size() && ARef[i].isLetter()) {
        // Letters count in base 26 with A as 1, so that A and AA differ: in AB12, A gives 1, B
        // gives 1 * 26 + 2 = 28, and the result is column 27, row 11. An empty reference gives
        // (-1, -1).
        col = col * 26 + (ARef[i].toUpper().unicode() - 'A' + 1);
        ++i;
    }
    return {col - 1, ARef.mid(i).toInt() - 1};
}

} // namespace xlsx_detail

// The sheets; empty when the bytes are not a readable workbook.
inline std::vector<TXlsxSheet> ReadXlsx(const QByteArray &AZip)
{
    using namespace xlsx_detail;
    std::vector<TXlsxSheet> sheets;
    const auto workbook = ZipEntry(AZip, QStringLiteral("xl/workbook.xml"));
    if (!workbook)
        return sheets;
    {
        QXmlStreamReader xml(*workbook);
        // atEnd() also turns true on a parse error, so malformed XML ends the loop and keeps what
        // was read so far.
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == QLatin1String("sheet"))
                sheets.push_back({xml.attributes().value(QLatin1String("name")).toString(), {}});
        }
    }
    std::vector<QString> strings;
    if (const auto shared = ZipEntry(AZip, QStringLiteral("xl/sharedStrings.xml"))) {
        QXmlStreamReader xml(*shared);
        while (!xml.atEnd()) {
            xml.readNext();
            // One entry per si, even an empty one, keeps the indexes right; a text split into
            // formatted runs has several t elements, which are joined.
            if (xml.isStartElement() && xml.name() == QLatin1String("si"))
                strings.emplace_back();
            else if (xml.isStartElement() && xml.name() == QLatin1String("t") && !strings.empty())
                strings.back() += xml.readElementText();
        }
    }
    std::vector<std::pair<bool, double>> fonts;
    std::vector<bool> borders;
    // Only id 0 is known beforehand; another id that the styles part does not declare yields an
    // empty format.
    std::map<int, QString> numFmts = {{0, QStringLiteral("General")}};
    std::vector<TStyle> styles;
    if (const auto styleBytes = ZipEntry(AZip, QStringLiteral("xl/styles.xml"))) {
        QXmlStreamReader xml(*styleBytes);
        // The last list opened, needed because names recur: xf stands in both cellStyleXfs and
        // cellXfs, and cells index only the latter.
        QString section;
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement())
                continue;
            const QStringView name = xml.name();
            const auto attr = [&xml](const char *AName) {
                return xml.attributes().value(QLatin1String(AName)).toString();
            };
            if (name == QLatin1String("fonts") || name == QLatin1String("borders") ||
                name == QLatin1String("cellXfs") || name == QLatin1String("cellStyleXfs"))
                section = name.toString();
            else if (name == QLatin1String("numFmt"))
                numFmts[attr("numFmtId").toInt()] = attr("formatCode");
            else if (section == QLatin1String("fonts") && name == QLatin1String("font"))
                fonts.push_back({false, 11});
            else if (section == QLatin1String("fonts") && name == QLatin1String("b") && !fonts.empty())
                fonts.back().first = true;
            else if (section == QLatin1String("fonts") && name == QLatin1String("sz") && !fonts.empty())
                fonts.back().second = attr("val").toDouble();
            else if (section == QLatin1String("borders") && name == QLatin1String("border"))
                borders.push_back(false);
            else if (section == QLatin1String("borders") && name == QLatin1String("bottom") && !borders.empty())
                borders.back() = !attr("style").isEmpty();
            else if (section == QLatin1String("cellXfs") && name == QLatin1String("xf"))
                styles.push_back({attr("fontId").toInt(), attr("borderId").toInt(), attr("numFmtId").toInt()});
        }
    }
    for (size_t i = 0; i < sheets.size(); ++i) {
        // Parts are matched by position: the first sheet named in the workbook reads sheet1.xml. A
        // missing part leaves its sheet in the result without cells.
        const auto part = ZipEntry(AZip, QStringLiteral("xl/worksheets/sheet%1.xml").arg(i + 1));
        if (!part)
            continue;
        QXmlStreamReader xml(*part);
        std::pair<int, int> place;
        TXlsxCell *cell = nullptr;
        QString type;
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement())
                continue;
            if (xml.name() == QLatin1String("c")) {
                place = CellPlace(xml.attributes().value(QLatin1String("r")).toString());
                // Creates the cell even if no value follows. Later insertions into a std::map do
                // not move its elements, so the pointer stays valid.
                cell = &sheets[i].Cells[place];
                type = xml.attributes().value(QLatin1String("t")).toString();
                const int s = xml.attributes().value(QLatin1String("s")).toInt();
                if (s >= 0 && static_cast<size_t>(s) < styles.size()) {
                    const TStyle &style = styles[static_cast<size_t>(s)];
                    // The cast makes a negative index huge, so one comparison rejects both ends.
                    if (static_cast<size_t>(style.Font) < fonts.size()) {
                        cell->Bold = fonts[static_cast<size_t>(style.Font)].first;
                        cell->FontSize = fonts[static_cast<size_t>(style.Font)].second;
                    }
                    if (static_cast<size_t>(style.Border) < borders.size())
                        cell->BottomBorder = borders[static_cast<size_t>(style.Border)];
                    cell->NumberFormat = numFmts.count(style.NumFmt) ? numFmts[style.NumFmt] : QString();
                }
            } else if (xml.name() == QLatin1String("v") && cell) {
                const QString value = xml.readElementText();
                cell->HasValue = true;
                if (type == QLatin1String("s")) {
                    cell->IsText = true;
                    const int index = value.toInt();
                    if (index >= 0 && static_cast<size_t>(index) < strings.size())
                        cell->Text = strings[static_cast<size_t>(index)];
                } else if (type == QLatin1String("str")) {
                    cell->IsText = true;
                    cell->Text = value;
                } else {
                    cell->Number = value.toDouble();
                }
            }
        }
    }
    return sheets;
}
