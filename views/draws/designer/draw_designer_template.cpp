// Reading a bracket from template text. The whole text is checked first;
// only a template without a fault is laid out, so a refused template
// leaves the designer as it was.

#include "common/cp1252.h"
#include "common/text_compare.h"
#include "views/draws/designer/draw_designer.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// The most one read asks for; the loop in RenderFromFile asks for less once the size limit is
// nearer than this.
constexpr qint64 TemplateReadPiece = 64 * 1024;

// Fields a record needs: an "Entry" reads up to field 9, a "Colwidth" up to
// field 10.
constexpr int EntryFieldCount = 10;
constexpr int ColwidthFieldCount = 11;

// Splits a line at ";" only, the double quote quoting (a doubled quote
// inside stands for one). False for a quote left open.
bool SplitTemplateLine(const QString &line, QStringList &fields)
{
    // The caller passes the same list for line after line, so what the last line left must go
    // first.
    fields.clear();
    QString field;
    int i = 0;
    const int n = static_cast<int>(line.size());
    while (true) {
        field.clear();
        // A quote has its meaning only as the first character of a field. Further on, or after a
        // leading space, it is plain text: ab"c stays ab"c.
        if (i < n && line[i] == QLatin1Char('"')) {
            ++i;
            bool closed = false;
            while (i < n) {
                if (line[i] == QLatin1Char('"')) {
                    // The pair is taken together, or its first quote would end the field: "a""b"
                    // reads as a"b.
                    if (i + 1 < n && line[i + 1] == QLatin1Char('"')) {
                        field += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                field += line[i++];
            }
            if (!closed)
                return false;
        }
        // Takes an unquoted field whole, and also what follows a closing quote: "a;b"c;d gives the
        // fields a;bc and d.
        while (i < n && line[i] != QLatin1Char(';'))
            field += line[i++];
        // Appended before the end of the line is tested, so a closing separator gives one more
        // empty field ("a;" has two) and an empty line still gives one. After a true result
        // fields[0] therefore exists.
        fields.append(field);
        if (i >= n)
            return true;
        ++i; // the separator
    }
}

// An integer field: an empty field reads as 0; anything else that is not
// an integer is a fault.
std::optional<int> TemplateInteger(const QString &field)
{
    const QString t = field.trimmed();
    if (t.isEmpty())
        return 0;
    bool ok = false;
    // toInt also fails for a number outside the range of int, so such a field is a fault and does
    // not wrap round.
    const int v = t.toInt(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

// One checked record waiting to be laid out. An "Entry" fills Planning, Row and CaptionLeft, a
// "Colwidth" only Width; Column counts from 0 in both.
struct TTemplateEntry {
    bool IsColwidth = false;
    int Column = 0;
    int Planning = 0;
    int Row = 0;
    int Width = 0;
    QString CaptionLeft;
};

QString LineFault(int lineNumber, const QString &what)
{
    return QStringLiteral("Draw template line %1: %2").arg(lineNumber).arg(what);
}

} // namespace

// Works in two passes: the first checks the lines and collects records, the second changes the
// designer. A new check belongs in the first pass, since the second has no way back. The error
// pointer may be null.
bool TDrawDesigner::RenderFromStrings(const QStringList &drawTemplate, QString *error)
{
    std::vector<TTemplateEntry> records;
    // The number of columns the layout will have reached at this point of the template: those the
    // designer has now, raised by the "Entry" records read so far.
    int columns = Columns.Count();
    QStringList fields;
    // Returns false itself, so that a check can set the message and leave in one statement.
    auto refuse = [&](int lineNumber, const QString &what) {
        if (error)
            *error = LineFault(lineNumber, what);
        return false;
    };
    for (int k = 1; k < drawTemplate.size(); ++k) {
        const int lineNumber = k + 1;
        const QString &line = drawTemplate[k];
        if (line.trimmed().isEmpty())
            continue;
        if (!SplitTemplateLine(line, fields))
            return refuse(lineNumber, QStringLiteral("a quote is not closed"));
        // A record of another kind is skipped without a fault, but only after the split, so a
        // quote left open in it still refuses the template.
        const QString kind = fields[0].trimmed();
        const bool isEntry = SameText(kind, QStringLiteral("Entry"));
        const bool isColwidth = SameText(kind, QStringLiteral("Colwidth"));
        if (!isEntry && !isColwidth)
            continue;
        const int needed = isEntry ? EntryFieldCount : ColwidthFieldCount;
        // Only too few fields are a fault; further ones are ignored. The check must come before
        // the fixed indexes below are used.
        if (fields.size() < needed)
            return refuse(lineNumber, QStringLiteral("%1 fields, %2 needs %3")
                                          .arg(fields.size())
                                          .arg(isEntry ? QStringLiteral("Entry") : QStringLiteral("Colwidth"))
                                          .arg(needed));
        TTemplateEntry record;
        record.IsColwidth = isColwidth;
        const std::optional<int> column = TemplateInteger(fields[6]);
        if (!column)
            return refuse(lineNumber, QStringLiteral("the column is not a number"));
        // Checked before the column raises the count or reaches ColumnAt, so one wrong number
        // cannot ask for a huge layout. An empty field has become column 0 and passes.
        if (*column < 0 || *column >= MaxDesignerColumns)
            return refuse(lineNumber,
                          QStringLiteral("column %1 is outside 0 to %2").arg(*column).arg(MaxDesignerColumns - 1));
        record.Column = *column;
        if (isEntry) {
            const std::optional<int> planning = TemplateInteger(fields[1]);
            const std::optional<int> row = TemplateInteger(fields[7]);
            if (!planning || !row)
                return refuse(lineNumber, QStringLiteral("the planning or the row is not a number"));
            record.Planning = *planning;
            record.Row = *row;
            // Kept as written, spaces included, unlike the number fields, which are trimmed.
            record.CaptionLeft = fields[9];
            // With 2 columns so far, an entry in column 4 raises the count to 5, and a later
            // "Colwidth" for column 3 is accepted.
            columns = std::max(columns, record.Column + 1);
        } else {
            const std::optional<int> width = TemplateInteger(fields[10]);
            if (!width)
                return refuse(lineNumber, QStringLiteral("the width is not a number"));
            // The order of the lines counts: a width for a column that only a later "Entry" brings
            // in is refused.
            if (record.Column >= columns)
                return refuse(lineNumber, QStringLiteral("column %1 does not exist").arg(record.Column));
            record.Width = *width;
        }
        records.push_back(std::move(record));
    }

    // Records are applied in template order, so of two widths for one column the later one stays.
    for (const TTemplateEntry &record : records) {
        // The template counts columns from 0 and ColumnAt is asked from 1: column 0 becomes 1.
        TDrawDesignerColumn *column = ColumnAt(record.Column + 1);
        if (record.IsColwidth) {
            column->Width = record.Width;
            continue;
        }
        TDrawLine *line = column->DrawLines.Add();
        line->Planning = record.Planning;
        line->Row = record.Row;
        // Odd planning numbers get the right frame, 1001 but not 1002. Comparing with 0 rather
        // than 1 keeps this right for negative odd numbers, whose remainder is -1.
        line->FrameRight = record.Planning % 2 != 0;
        if (!record.CaptionLeft.isEmpty())
            line->CaptionLeft = record.CaptionLeft;
    }
    if (error)
        error->clear();
    return true;
}

bool TDrawDesigner::RenderFromFile(const QString &fileName, QString *error)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Draw template %1 cannot be read").arg(fileName);
        return false;
    }
    // Turns away a large file before anything is read. The size is only what the file reports now,
    // so the bytes actually read are counted again below.
    if (file.size() > MaxDrawTemplateFileSize) {
        if (error)
            *error =
                QStringLiteral("Draw template %1 is larger than %2 bytes").arg(fileName).arg(MaxDrawTemplateFileSize);
        return false;
    }
    // Piece by piece: a read of the largest size at once would first take
    // that much memory, however short the template.
    QByteArray bytes;
    while (bytes.size() <= MaxDrawTemplateFileSize) {
        // Asks for at most one byte beyond the limit. With exactly the limit read, one more byte
        // is asked for: if it comes, the file is too large; if not, it just fits.
        const QByteArray part =
            file.read(std::min<qint64>(TemplateReadPiece, MaxDrawTemplateFileSize + 1 - bytes.size()));
        if (part.isEmpty())
            break;
        bytes += part;
    }
    if (bytes.size() > MaxDrawTemplateFileSize) {
        if (error)
            *error =
                QStringLiteral("Draw template %1 is larger than %2 bytes").arg(fileName).arg(MaxDrawTemplateFileSize);
        return false;
    }
    QString text;
    // Only a byte order mark makes the text Unicode. Without one the bytes are read as code page
    // 1252, even if they happen to be valid UTF-8.
    if (std::optional<QStringConverter::Encoding> bom = QStringConverter::encodingForData(bytes);
        bom && (bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))) {
        QStringDecoder decoder(*bom);
        // The decoder drops the byte order mark, so it does not end up in front of the first
        // field.
        text = decoder.decode(bytes);
    } else {
        text = DecodeCp1252(bytes);
    }
    // The pairs go first: replacing the single "\r" before them would turn each "\r\n" into two
    // line ends and put the line numbers in the faults out of step.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    // A line end at the close of the file leaves one empty piece after it, which is no line. An
    // empty file ends as an empty list, which is accepted and lays out nothing.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return RenderFromStrings(lines, error);
}
