#pragma once
// The tests' look at a report's file exports: every format the preview
// offers but the PDF, written by its own writer into a folder, read back
// as rows of texts (a CSV record, a workbook row, a line of the text file,
// an HTML table row, an RTF paragraph), so a test can ask whether a row
// holds the texts a record of the report shows.

#include "xlsx_reader.h"

#include "reports/core/report_exports.h"
#include "reports/core/report_printer.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <map>
#include <vector>

namespace table_exports_detail {

inline QByteArray ReadFile(const QString &AFileName)
{
    QFile file(AFileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// RFC 4180 records: quoted fields with doubled quotes, CRLF between
// records.
inline std::vector<QStringList> CsvRows(const QString &AText)
{
    std::vector<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < AText.size(); ++i) {
        const QChar c = AText[i];
        if (quoted) {
            if (c == u'"' && i + 1 < AText.size() && AText[i + 1] == u'"') {
                field += c;
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            row << field;
            field.clear();
        } else if (c == u'\r') {
        } else if (c == u'\n') {
            row << field;
            field.clear();
            rows.push_back(row);
            row.clear();
        } else {
            field += c;
        }
    }
    return rows;
}

inline QString HtmlUnescaped(QString AText)
{
    static const QRegularExpression numeric(QStringLiteral("&#(\\d+);"));
    QString out;
    qsizetype from = 0;
    for (auto it = numeric.globalMatch(AText); it.hasNext();) {
        const auto m = it.next();
        out += AText.mid(from, m.capturedStart() - from);
        const char32_t code = static_cast<char32_t>(m.captured(1).toUInt());
        out += QString::fromUcs4(&code, 1);
        from = m.capturedEnd();
    }
    out += AText.mid(from);
    out.replace(QLatin1String("&lt;"), QLatin1String("<"));
    out.replace(QLatin1String("&gt;"), QLatin1String(">"));
    out.replace(QLatin1String("&quot;"), QLatin1String("\""));
    out.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return out;
}

// \uN? as its character, \\ \{ \} as theirs.
inline QString RtfUnescaped(const QString &AText)
{
    static const QRegularExpression escape(QStringLiteral("\\\\u(-?\\d+)\\?|\\\\([\\\\{}])"));
    QString out;
    qsizetype from = 0;
    for (auto it = escape.globalMatch(AText); it.hasNext();) {
        const auto m = it.next();
        out += AText.mid(from, m.capturedStart() - from);
        out += m.captured(1).isEmpty() ? m.captured(2) : QString(QChar(char16_t(short(m.captured(1).toInt()))));
        from = m.capturedEnd();
    }
    return out + AText.mid(from);
}

} // namespace table_exports_detail

// A format's file read back as rows of cell texts.
struct TExportedRows {
    QString Extension;
    qint64 Size = 0;
    std::vector<QStringList> Rows;
    // Whether one row holds every one of the texts (each inside some cell).
    bool HasRowWith(const QStringList &ATexts) const
    {
        for (const QStringList &row : Rows) {
            const QString joined = row.join(QLatin1Char('\x1f'));
            bool all = true;
            for (const QString &text : ATexts)
                all = all && joined.contains(text);
            if (all)
                return true;
        }
        return false;
    }
};

// Each format but the PDF written into AFolder and read back.
inline std::vector<TExportedRows> ExportEveryFormat(const TReportPrinter &APrinter, const QString &AFolder)
{
    using namespace table_exports_detail;
    std::vector<TExportedRows> result;
    for (const TReportExportFilter &filter : ReportExportFilters()) {
        if (filter.Extension.compare(QLatin1String("PDF"), Qt::CaseInsensitive) == 0)
            continue;
        const QString file = QDir(AFolder).filePath(QStringLiteral("export.") + filter.Extension.toLower());
        filter.Export(APrinter, file);
        TExportedRows out;
        out.Extension = filter.Extension.toUpper();
        const QByteArray data = ReadFile(file);
        out.Size = data.size();
        if (out.Extension == QLatin1String("XLSX")) {
            for (const TXlsxSheet &sheet : ReadXlsx(data)) {
                std::map<int, QStringList> rows;
                for (const auto &[place, cell] : sheet.Cells) {
                    QStringList &row = rows[place.second];
                    while (row.size() <= place.first)
                        row << QString();
                    row[place.first] = cell.IsText ? cell.Text : QString::number(cell.Number);
                }
                for (auto &[number, row] : rows)
                    out.Rows.push_back(row);
            }
        } else if (out.Extension == QLatin1String("CSV")) {
            out.Rows = CsvRows(QString::fromUtf8(data));
        } else if (out.Extension == QLatin1String("TXT")) {
            for (const QString &line : QString::fromUtf8(data).split(QRegularExpression(QStringLiteral("[\n\f]"))))
                out.Rows.push_back({line});
        } else if (out.Extension == QLatin1String("HTM") || out.Extension == QLatin1String("HTML")) {
            static const QRegularExpression tr(QStringLiteral("<tr>(.*?)</tr>"));
            static const QRegularExpression td(QStringLiteral("<td>(.*?)</td>"));
            const QString html = QString::fromLatin1(data);
            for (auto r = tr.globalMatch(html); r.hasNext();) {
                QStringList row;
                const QString cells = r.next().captured(1);
                for (auto d = td.globalMatch(cells); d.hasNext();)
                    row << HtmlUnescaped(d.next().captured(1));
                out.Rows.push_back(row);
            }
        } else if (out.Extension == QLatin1String("RTF")) {
            for (const QString &line : QString::fromLatin1(data).split(QLatin1String("\\par\n"))) {
                QStringList row;
                for (const QString &cell : line.split(QLatin1String("\\tab ")))
                    row << RtfUnescaped(cell);
                out.Rows.push_back(row);
            }
        }
        result.push_back(std::move(out));
    }
    return result;
}
