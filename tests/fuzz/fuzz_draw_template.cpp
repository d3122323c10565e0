// Reads arbitrary bytes as a draw template file: refused with the line
// named, leaving the designer as it was, or laid out within the designer's
// columns; what is laid out then gets its print rows and section places.
// Crashes, hangs and undefined behaviour are findings; a refusal is not.
#include "views/draws/designer/draw_designer.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

const QString &TemplatePath()
{
    static QTemporaryDir dir;
    static const QString path = dir.filePath(QStringLiteral("template.csv"));
    return path;
}

void Render(TDrawDesigner &designer, const QString &emptyDump, bool read, const QString &error)
{
    if (!read) {
        if (error.isEmpty() || DumpDrawDesigner(designer) != emptyDump)
            std::abort();
        return;
    }
    if (!error.isEmpty() || designer.Columns.Count() > MaxDesignerColumns)
        std::abort();
    (void)DumpDrawDesigner(designer);
    (void)designer.MaxRow();
    const int columns = designer.Columns.Count();
    if (columns < 2)
        return;
    designer.X1 = 1;
    designer.X2 = columns - 1;
    designer.CalculatePrintRows();
    for (int c = designer.X1 - 1; c <= designer.X2; ++c)
        for (int l = 0; l < designer.Columns.Items(c)->NumLinesInColumn(); ++l)
            (void)designer.SectionPercentage(c, l);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString emptyDump = [] {
        TDrawDesigner fresh;
        return DumpDrawDesigner(fresh);
    }();
    {
        // Through the file reader: its size limit, byte-order marks and
        // line ends.
        QFile file(TemplatePath());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            std::abort();
        file.close();
        TDrawDesigner designer;
        QString error;
        const bool read = designer.RenderFromFile(TemplatePath(), &error);
        Render(designer, emptyDump, read, error);
    }
    {
        // The text's lines as they are.
        TDrawDesigner designer;
        const QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
        QString error;
        const bool read = designer.RenderFromStrings(lines, &error);
        if (!read && designer.RenderFromStrings(lines))
            std::abort(); // a refusal changes nothing, so it stands
        Render(designer, emptyDump, read, error);
    }
    return 0;
}
