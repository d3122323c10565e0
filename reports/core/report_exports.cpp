#include "reports/core/report_exports.h"

#include "reports/core/report_printer.h"

#include "common/c_numbers.h"
#include "common/text_compare.h"
#include "platform/program_faces.h"
#include "platform/program_helpers.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTemporaryDir>

#include <xlsxwriter.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <deque>
#include <map>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using TRow = std::vector<const TReportTextItem *>;

// A text's place on a plain-text line: one character every 2 mm.
constexpr double TextColumnWidth = 20;

// What the exports write, by page and line. For a report of text items:
// items whose tops lie within half a millimetre are one line, a line's
// items from left to right. For a report's table: one page, a line a
// row, its cells placed in columns as wide as their widest text.
class TExportLines {
public:
    explicit TExportLines(const TReportPrinter &APrinter)
    {
        if (APrinter.ExportsTable)
            FromTable(APrinter);
        else
            FromItems(APrinter);
    }
    const std::vector<std::vector<TRow>> &Pages() const { return FPages; }

private:
    void FromItems(const TReportPrinter &APrinter)
    {
        std::map<int, std::vector<const TReportTextItem *>> byPage;
        for (const TReportTextItem &item : APrinter.TextItems())
            byPage[item.Page].push_back(&item);
        for (auto &[page, items] : byPage) {
            std::stable_sort(items.begin(), items.end(),
                             [](const TReportTextItem *a, const TReportTextItem *b) { return a->Y < b->Y; });
            std::vector<TRow> rows;
            for (const TReportTextItem *item : items) {
                if (rows.empty() || item->Y - rows.back().front()->Y > 5)
                    rows.emplace_back();
                rows.back().push_back(item);
            }
            for (TRow &row : rows)
                std::stable_sort(row.begin(), row.end(),
                                 [](const TReportTextItem *a, const TReportTextItem *b) { return a->X < b->X; });
            FPages.push_back(std::move(rows));
        }
    }
    void FromTable(const TReportPrinter &APrinter)
    {
        std::vector<QVariantList> rows;
        // The title stands alone on its line: it sets no column's width.
        const size_t titled = APrinter.TableTitle.isEmpty() ? 0 : 1;
        if (titled)
            rows.push_back({APrinter.TableTitle});
        if (!APrinter.TableCaptions.isEmpty()) {
            QVariantList captions;
            for (const QString &caption : APrinter.TableCaptions)
                captions << caption;
            rows.push_back(captions);
        }
        rows.insert(rows.end(), APrinter.TableRows().begin(), APrinter.TableRows().end());
        if (APrinter.TableRows().empty())
            return;
        // The items first, then the columns' widths from their texts.
        std::vector<std::vector<TReportTextItem *>> cells;
        for (size_t r = 0; r < rows.size(); ++r) {
            cells.emplace_back();
            for (const QVariant &value : rows[r]) {
                TReportTextItem &item = FItems.emplace_back();
                item.Y = double(r) * 10;
                item.Value = value;
                item.Text = value.metaType() == QMetaType::fromType<TReportAmount>()
                                ? value.value<TReportAmount>().FileText()
                                : value.toString();
                cells.back().push_back(&item);
            }
        }
        std::vector<qsizetype> widths;
        for (size_t r = titled; r < cells.size(); ++r)
            for (size_t c = 0; c < cells[r].size(); ++c) {
                const auto &row = cells[r];
                if (widths.size() <= c)
                    widths.resize(c + 1, 0);
                widths[c] = std::max(widths[c], row[c]->FileText().size());
            }
        std::vector<TRow> lines;
        for (const auto &row : cells) {
            TRow &line = lines.emplace_back();
            qsizetype column = 0;
            for (size_t c = 0; c < row.size(); ++c) {
                row[c]->X = double(column) * TextColumnWidth;
                column += (c < widths.size() ? widths[c] : row[c]->FileText().size()) + 2;
                line.push_back(row[c]);
            }
        }
        FPages.push_back(std::move(lines));
    }

    std::deque<TReportTextItem> FItems;
    std::vector<std::vector<TRow>> FPages;
};

QString HtmlEscaped(const QString &AText)
{
    QString result;
    for (qsizetype i = 0; i < AText.size(); ++i) {
        const QChar c = AText.at(i);
        // A character past the first 65,536 (a pair of surrogates) is one
        // reference: a reference to half a pair reads as a replacement
        // character.
        if (c.isHighSurrogate() && i + 1 < AText.size() && AText.at(i + 1).isLowSurrogate()) {
            result += QStringLiteral("&#%1;").arg(QChar::surrogateToUcs4(c, AText.at(i + 1)));
            ++i;
            continue;
        }
        switch (c.unicode()) {
        case '&':
            result += QLatin1String("&amp;");
            break;
        case '<':
            result += QLatin1String("&lt;");
            break;
        case '>':
            result += QLatin1String("&gt;");
            break;
        case '"':
            result += QLatin1String("&quot;");
            break;
        case '\'':
            result += QLatin1String("&#39;");
            break;
        default:
            if (c.unicode() < 0x20 || c.unicode() > 0x7E)
                result += QStringLiteral("&#%1;").arg(c.unicode());
            else
                result += c;
        }
    }
    return result;
}

QString RtfEscaped(const QString &AText)
{
    QString result;
    for (const QChar c : AText) {
        const ushort u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            result += QLatin1Char('\\');
            result += c;
        } else if (u < 0x20) {
            result += QLatin1Char(' ');
        } else if (u > 0x7E) {
            result += QStringLiteral("\\u%1?").arg(static_cast<short>(u));
        } else {
            result += c;
        }
    }
    return result;
}

} // namespace

QString SaveReportFile(const QString &AFileName, const QByteArray &AData)
{
    QSaveFile file(AFileName);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    // Written past Qt's buffer, so that the system's reason (a full disk)
    // is the one told: a failed flush there says only "Unknown error".
    const int handle = file.handle();
    QString reason;
    for (qsizetype at = 0; at < AData.size() && reason.isEmpty();) {
        const ssize_t written = ::write(handle, AData.constData() + at, static_cast<size_t>(AData.size() - at));
        if (written > 0)
            at += written;
        else if (written < 0 && errno != EINTR)
            reason = qt_error_string(errno);
    }
    if (reason.isEmpty() && ::fsync(handle) != 0)
        reason = qt_error_string(errno);
    if (reason.isEmpty() && file.commit())
        return QString();
    if (reason.isEmpty())
        reason = file.errorString();
    file.cancelWriting();
    return reason.isEmpty() ? QStringLiteral("Unknown error") : reason;
}

void WriteReportFile(const QString &AFileName, const QByteArray &AData)
{
    const QString reason = SaveReportFile(AFileName, AData);
    if (!reason.isEmpty())
        throw EReportExportError(QStringLiteral("Cannot write %1: %2").arg(AFileName, reason));
}

QString PDFAuthorText()
{
    return QStringLiteral("Pelmora");
}

void InitPDFDocument(QPdfWriter &ADocument)
{
    ADocument.setCreator(GetApplicationTitle());
    ADocument.setPageSize(QPageSize(QPageSize::A4));
    ADocument.setPageMargins(QMarginsF(0, 0, 0, 0));
}

namespace {

// A PDF text string of any characters: UTF-16 big-endian with its byte
// order mark, in hexadecimal.
QByteArray PdfTextString(const QString &AText)
{
    QByteArray hex = "<FEFF";
    for (const QChar c : AText)
        hex += QByteArray::number(c.unicode() | 0x10000, 16).mid(1).toUpper();
    return hex + '>';
}

} // namespace

QByteArray WithPDFAuthor(const QByteArray &APdf, const QString &AAuthor)
{
    // Qt's writer ends the file with a classic cross-reference table and
    // "trailer << /Size n /Info i 0 R /Root r 0 R >> startxref x %%EOF".
    // An incremental update gives the information dictionary again with
    // the author added; what is not of that shape is left as it is.
    const qsizetype trailer = APdf.lastIndexOf("trailer");
    const qsizetype start = APdf.lastIndexOf("startxref");
    if (trailer < 0 || start < trailer)
        return APdf;
    const QByteArray dictionary = APdf.mid(trailer, start - trailer);
    const auto number = [&dictionary](const char *AKey, int &AValue) {
        const qsizetype at = dictionary.indexOf(AKey);
        if (at < 0)
            return false;
        qsizetype i = at + qstrlen(AKey);
        while (i < dictionary.size() && dictionary[i] == ' ')
            ++i;
        qsizetype j = i;
        while (j < dictionary.size() && j - i < 9 && dictionary[j] >= '0' && dictionary[j] <= '9')
            ++j;
        bool ok = false;
        AValue = dictionary.mid(i, j - i).toInt(&ok);
        return ok && AValue > 0;
    };
    int size = 0;
    int info = 0;
    int root = 0;
    if (!number("/Size", size) || !number("/Info", info) || !number("/Root", root) || info >= size)
        return APdf;
    qsizetype i = start + qstrlen("startxref");
    while (i < APdf.size() && (APdf[i] == '\r' || APdf[i] == '\n' || APdf[i] == ' '))
        ++i;
    qsizetype j = i;
    while (j < APdf.size() && j - i < 12 && APdf[j] >= '0' && APdf[j] <= '9')
        ++j;
    bool ok = false;
    const qint64 previous = APdf.mid(i, j - i).toLongLong(&ok);
    if (!ok)
        return APdf;
    // The old information dictionary's entries.
    const QByteArray header = QByteArray::number(info) + " 0 obj";
    qsizetype object = APdf.indexOf("\n" + header);
    if (object < 0)
        return APdf;
    object += 1;
    const qsizetype open = APdf.indexOf("<<", object);
    const qsizetype end = APdf.indexOf("endobj", object);
    const qsizetype close = end < 0 ? -1 : APdf.lastIndexOf(">>", end);
    if (open < 0 || end < 0 || close < open)
        return APdf;
    const QByteArray entries = APdf.mid(open + 2, close - open - 2);

    QByteArray result = APdf;
    if (!result.endsWith('\n'))
        result += '\n';
    const qsizetype offset = result.size();
    result += header + "\n<<" + entries + "\n/Author " + PdfTextString(AAuthor) + "\n>>\nendobj\n";
    const qsizetype table = result.size();
    result += "xref\n" + QByteArray::number(info) + " 1\n";
    result += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    result += "trailer\n<<\n/Size " + QByteArray::number(size) + "\n/Info " + QByteArray::number(info) +
              " 0 R\n/Root " + QByteArray::number(root) + " 0 R\n/Prev " + QByteArray::number(previous) +
              "\n>>\nstartxref\n" + QByteArray::number(table) + "\n%%EOF\n";
    return result;
}

QByteArray ReportPDF(const TReportPrinter &APrinter, const std::vector<int> &APages, const QPageSize &APageSize)
{
    QByteArray data;
    {
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&buffer);
        InitPDFDocument(pdf);
        if (APageSize.isValid())
            pdf.setPageSize(APageSize);
        pdf.setTitle(APrinter.ReportTitle);
        pdf.setResolution(APrinter.Resolution());
        // The report's paper, upright, then turned.
        pdf.setPageSize(QPageSize(QSizeF(std::min(APrinter.PaperWidthMM, APrinter.PaperHeightMM),
                                         std::max(APrinter.PaperWidthMM, APrinter.PaperHeightMM)),
                                  QPageSize::Millimeter));
        pdf.setPageOrientation(APrinter.Orientation == QPageLayout::Landscape ? QPageLayout::Landscape
                                                                              : QPageLayout::Portrait);
        QPainter painter;
        if (!painter.begin(&pdf))
            throw EReportExportError(QStringLiteral("The PDF document could not be started."));
        for (size_t i = 0; i < APages.size(); ++i) {
            if (i > 0 && !pdf.newPage())
                throw EReportExportError(QStringLiteral("The PDF document could not start a new page."));
            APrinter.PlayPage(painter, APages[i], pdf.resolution());
        }
        if (!painter.end())
            throw EReportExportError(QStringLiteral("The PDF document could not be finished."));
    }
    return WithPDFAuthor(data, PDFAuthorText());
}

void ExportPDF(const TReportPrinter &APrinter, const QString &AFileName)
{
    std::vector<int> pages;
    for (int page = 1; page <= APrinter.PageCount(); ++page)
        pages.push_back(page);
    WriteReportFile(AFileName, ReportPDF(APrinter, pages, QPageSize(QPageSize::A4)));
}

namespace {

// Why the spreadsheet library failed: for the failures of a file it
// wrote or read, the system's reason it left (ASystemError, an errno),
// else the library's words.
QString WorkbookFailure(lxw_error AError, int ASystemError)
{
    switch (AError) {
    case LXW_ERROR_CREATING_XLSX_FILE:
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE:
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_CLOSE:
        if (ASystemError != 0)
            return qt_error_string(ASystemError);
        break;
    default:
        break;
    }
    return QString::fromUtf8(lxw_strerror(AError));
}

} // namespace

namespace {

quint32 LittleEndian(const QByteArray &AData, qint64 AAt, int ABytes)
{
    quint32 value = 0;
    for (int i = ABytes - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(AData[AAt + i]);
    return value;
}

// The name of the first element of an XML text's start.
QByteArray RootElement(const QByteArray &AStart)
{
    qsizetype at = 0;
    while ((at = AStart.indexOf('<', at)) >= 0) {
        if (at + 1 < AStart.size() && AStart[at + 1] != '?' && AStart[at + 1] != '!') {
            qsizetype end = at + 1;
            while (end < AStart.size() && !QChar::isSpace(uchar(AStart[end])) && AStart[end] != '>' &&
                   AStart[end] != '/')
                ++end;
            return AStart.mid(at + 1, end - at - 1);
        }
        ++at;
    }
    return QByteArray();
}

// Whether a part of the workbook (deflated or stored) is an XML text
// that ends with its first element's end: a part the library could not
// write whole (its temporary file ran out of room, which it does not
// tell) ends before it. Only the start and the end of the part are kept.
bool PartIsWhole(const QByteArray &APacked, quint32 AMethod, quint32 ASize)
{
    QByteArray start;
    QByteArray tail;
    const auto take = [&](const char *AData, qsizetype ALength) {
        if (start.size() < 512)
            start.append(AData, std::min<qsizetype>(ALength, 512 - start.size()));
        tail.append(AData, ALength);
        if (tail.size() > 512)
            tail.remove(0, tail.size() - 512);
    };
    if (AMethod == 0) {
        if (APacked.size() != qsizetype(ASize))
            return false;
        take(APacked.constData(), APacked.size());
    } else if (AMethod == 8) {
        z_stream z{};
        if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
            return false;
        z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(APacked.constData()));
        z.avail_in = static_cast<uInt>(APacked.size());
        char buffer[16384];
        int rc = Z_OK;
        while (rc == Z_OK) {
            z.next_out = reinterpret_cast<Bytef *>(buffer);
            z.avail_out = sizeof buffer;
            rc = inflate(&z, Z_NO_FLUSH);
            take(buffer, qsizetype(sizeof buffer - z.avail_out));
            if (rc == Z_BUF_ERROR && z.avail_in == 0)
                break;
        }
        const bool ended = rc == Z_STREAM_END && z.total_out == ASize;
        inflateEnd(&z);
        if (!ended)
            return false;
    } else {
        return false;
    }
    const QByteArray root = RootElement(start);
    const QByteArray end = tail.trimmed();
    if (root.isEmpty())
        return false;
    return end.endsWith("</" + root + ">");
}

// Whether every XML part of the zip AZip is whole (and the zip readable).
bool WorkbookIsWhole(const QByteArray &AZip)
{
    const qint64 size = AZip.size();
    qint64 end = -1;
    for (qint64 at = size - 22; at >= 0 && at >= size - 22 - 65535; --at)
        if (LittleEndian(AZip, at, 4) == 0x06054b50) {
            end = at;
            break;
        }
    if (end < 0)
        return false;
    const quint32 count = LittleEndian(AZip, end + 10, 2);
    qint64 at = LittleEndian(AZip, end + 16, 4);
    if (count == 0)
        return false;
    for (quint32 i = 0; i < count; ++i) {
        if (at < 0 || at + 46 > size || LittleEndian(AZip, at, 4) != 0x02014b50)
            return false;
        const quint32 method = LittleEndian(AZip, at + 10, 2);
        const quint32 packedSize = LittleEndian(AZip, at + 20, 4);
        const quint32 partSize = LittleEndian(AZip, at + 24, 4);
        const quint32 nameLength = LittleEndian(AZip, at + 28, 2);
        const quint32 extraLength = LittleEndian(AZip, at + 30, 2);
        const quint32 commentLength = LittleEndian(AZip, at + 32, 2);
        const qint64 local = LittleEndian(AZip, at + 42, 4);
        if (at + 46 + nameLength > size || local + 30 > size || LittleEndian(AZip, local, 4) != 0x04034b50)
            return false;
        const QByteArray name = AZip.mid(at + 46, nameLength);
        const qint64 data = local + 30 + LittleEndian(AZip, local + 26, 2) + LittleEndian(AZip, local + 28, 2);
        if (data + packedSize > size)
            return false;
        if ((name.endsWith(".xml") || name.endsWith(".rels")) &&
            !PartIsWhole(AZip.mid(data, packedSize), method, partSize))
            return false;
        at += 46 + nameLength + extraLength + commentLength;
    }
    return true;
}

// One try at the workbook: written onto AWritten, its parts put together
// in AParts first. The library's reason when it failed; empty when it
// wrote; AWhole tells whether what it wrote is whole.
QString TryWorkbook(const QString &AWritten, const QString &AParts,
                    const std::function<void(lxw_workbook *AWorkbook)> &AFill, bool &APartsFailed, bool &AWhole)
{
    APartsFailed = false;
    AWhole = false;
    QByteArray parts = QFile::encodeName(AParts);
    const QByteArray path = QFile::encodeName(AWritten);
    // The library writes its numbers (cell values, widths, margins) with
    // the C library.
    const TCNumbers numbers;
    lxw_workbook_options options = {};
    options.tmpdir = parts.data();
    lxw_workbook *workbook = workbook_new_opt(path.constData(), &options);
    if (!workbook)
        return QString::fromUtf8(lxw_strerror(LXW_ERROR_CREATING_XLSX_FILE));
    try {
        AFill(workbook);
    } catch (...) {
        lxw_workbook_free(workbook);
        throw;
    }
    errno = 0;
    const lxw_error error = workbook_close(workbook);
    const int systemError = errno;
    if (error != LXW_NO_ERROR) {
        APartsFailed = error == LXW_ERROR_CREATING_TMPFILE || error == LXW_ERROR_READING_TMPFILE;
        return WorkbookFailure(error, systemError);
    }
    QFile file(AWritten);
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    AWhole = WorkbookIsWhole(file.readAll());
    APartsFailed = !AWhole;
    return QString();
}

// The folder in memory the library's parts may go to (they then take no
// room on any disk); empty where there is none.
QString MemoryFolder()
{
    const QFileInfo shared(QStringLiteral("/dev/shm"));
    return shared.isDir() && shared.isWritable() ? shared.filePath() : QString();
}

// Whether the folders AOne and AOther are on one disk.
bool OnOneDisk(const QString &AOne, const QString &AOther)
{
    struct stat one {};
    struct stat other {};
    return ::stat(QFile::encodeName(AOne).constData(), &one) == 0 &&
           ::stat(QFile::encodeName(AOther).constData(), &other) == 0 && one.st_dev == other.st_dev;
}

} // namespace

void WriteWorkbook(const QString &AFileName, const std::function<void(lxw_workbook *AWorkbook)> &AFill)
{
    // The library writes its zip into a folder beside the chosen name
    // (the chosen name's disk), which then takes the name whole or not at
    // all. The parts it puts together first go to the system's temporary
    // folder, so that the chosen disk needs room for the workbook alone;
    // where that folder has no room for them (the library then writes a
    // part short without a word, which the check of the parts finds), or
    // is on the chosen disk and left the zip no room there, they go to
    // memory, and else beside the workbook.
    const QFileInfo target(AFileName);
    QTemporaryDir folder(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral("-XXXXXX"));
    if (!folder.isValid())
        throw EReportExportError(QStringLiteral("Cannot write %1: %2").arg(AFileName, folder.errorString()));
    const QString written = folder.filePath(QStringLiteral("workbook.xlsx"));
    QStringList places{QDir::tempPath()};
    if (!MemoryFolder().isEmpty())
        places << MemoryFolder();
    places << folder.path();
    bool whole = false;
    for (const QString &parts : places) {
        bool partsFailed = false;
        const QString reason = TryWorkbook(written, parts, AFill, partsFailed, whole);
        if (whole)
            break;
        QFile::remove(written);
        // Parts on the chosen disk took the room the zip needed there.
        if (!partsFailed && parts != folder.path() && OnOneDisk(parts, folder.path()))
            continue;
        if (!partsFailed || parts == folder.path()) {
            // A part the disk had no room for is the only way the library
            // loses what it writes.
            throw EReportExportError(QStringLiteral("Cannot write %1: %2")
                                         .arg(AFileName, reason.isEmpty() ? qt_error_string(ENOSPC) : reason));
        }
    }
    // On the disk, then onto the name.
    const QByteArray from = QFile::encodeName(written);
    const int handle = ::open(from.constData(), O_RDONLY | O_CLOEXEC);
    if (handle < 0 || ::fsync(handle) != 0) {
        const QString reason = qt_error_string(errno);
        if (handle >= 0)
            ::close(handle);
        throw EReportExportError(QStringLiteral("Cannot write %1: %2").arg(AFileName, reason));
    }
    ::close(handle);
    if (::rename(from.constData(), QFile::encodeName(AFileName).constData()) != 0)
        throw EReportExportError(QStringLiteral("Cannot write %1: %2").arg(AFileName, qt_error_string(errno)));
}

namespace {

// The report's text items as one sheet, a row a line: numbers and
// date-times typed, the rest as text.
void WriteReportSheet(const TReportPrinter &APrinter, lxw_workbook *AWorkbook)
{
    lxw_worksheet *sheet = workbook_add_worksheet(AWorkbook, nullptr);
    lxw_format *dateFormat = workbook_add_format(AWorkbook);
    format_set_num_format(dateFormat, "dd-mm-yyyy hh:mm");
    // Amounts with their decimals, by the number of them (2 to 4).
    std::map<int, lxw_format *> amountFormats;
    const auto amountFormat = [&](int ADecimals) {
        lxw_format *&format = amountFormats[ADecimals];
        if (!format) {
            format = workbook_add_format(AWorkbook);
            format_set_num_format(format, ("0." + std::string(size_t(ADecimals), '0')).c_str());
        }
        return format;
    };
    lxw_row_t row = 0;
    const TExportLines lines(APrinter);
    for (const std::vector<TRow> &page : lines.Pages()) {
        for (const TRow &line : page) {
            lxw_col_t col = 0;
            for (const TReportTextItem *item : line) {
                const QVariant &value = item->Value;
                const int type = value.typeId();
                if (value.metaType() == QMetaType::fromType<TReportAmount>()) {
                    const TReportAmount amount = value.value<TReportAmount>();
                    worksheet_write_number(sheet, row, col, amount.Amount.ToDouble(), amountFormat(amount.Decimals()));
                } else if (type == QMetaType::Int || type == QMetaType::Double || type == QMetaType::LongLong ||
                           type == QMetaType::UInt) {
                    worksheet_write_number(sheet, row, col, value.toDouble(), nullptr);
                } else if (type == QMetaType::QDateTime || type == QMetaType::QDate) {
                    const QDateTime dt = value.toDateTime();
                    lxw_datetime when = {};
                    when.year = dt.date().year();
                    when.month = dt.date().month();
                    when.day = dt.date().day();
                    when.hour = dt.time().hour();
                    when.min = dt.time().minute();
                    when.sec = dt.time().second();
                    worksheet_write_datetime(sheet, row, col, &when, dateFormat);
                } else {
                    worksheet_write_string(sheet, row, col, item->Text.toUtf8().constData(), nullptr);
                }
                ++col;
            }
            ++row;
        }
    }
}

} // namespace

void ExportXLSX(const TReportPrinter &APrinter, const QString &AFileName)
{
    WriteWorkbook(AFileName, [&APrinter](lxw_workbook *AWorkbook) { WriteReportSheet(APrinter, AWorkbook); });
}

QString ReportAsText(const TReportPrinter &APrinter)
{
    QString result;
    const TExportLines lines(APrinter);
    for (const std::vector<TRow> &page : lines.Pages()) {
        if (!result.isEmpty())
            result += QLatin1Char('\f');
        for (const TRow &line : page) {
            QString text;
            for (const TReportTextItem *item : line) {
                const int column = static_cast<int>(std::lround(item->X / TextColumnWidth));
                if (!text.isEmpty() && text.size() >= column)
                    text += QLatin1Char(' ');
                while (text.size() < column)
                    text += QLatin1Char(' ');
                text += item->FileText();
            }
            // (no blanks after a line's last text: empty cells at its end)
            while (text.endsWith(QLatin1Char(' ')))
                text.chop(1);
            result += text + QLatin1Char('\n');
        }
    }
    return result;
}

QString CSVField(const QString &AText)
{
    if (!AText.contains(QLatin1Char(',')) && !AText.contains(QLatin1Char('"')) && !AText.contains(QLatin1Char('\n')) &&
        !AText.contains(QLatin1Char('\r')))
        return AText;
    QString quoted = AText;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString ReportAsCSV(const TReportPrinter &APrinter)
{
    QString result;
    const TExportLines lines(APrinter);
    for (const std::vector<TRow> &page : lines.Pages())
        for (const TRow &line : page) {
            QStringList fields;
            for (const TReportTextItem *item : line)
                fields << CSVField(item->FileText());
            result += fields.join(QLatin1Char(',')) + QLatin1String("\r\n");
        }
    return result;
}

QString ReportAsHTML(const TReportPrinter &APrinter)
{
    QString result = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"us-ascii\"><title>%1</title></head>"
                                    "<body>\n")
                         .arg(HtmlEscaped(APrinter.ReportTitle));
    const TExportLines lines(APrinter);
    for (const std::vector<TRow> &page : lines.Pages()) {
        result += QLatin1String("<table>\n");
        for (const TRow &line : page) {
            result += QLatin1String("<tr>");
            for (const TReportTextItem *item : line)
                result += QLatin1String("<td>") + HtmlEscaped(item->FileText()) + QLatin1String("</td>");
            result += QLatin1String("</tr>\n");
        }
        result += QLatin1String("</table>\n");
    }
    result += QLatin1String("</body></html>\n");
    return result;
}

QString ReportAsRTF(const TReportPrinter &APrinter)
{
    // The font table names the program's face (a sans-serif where the
    // reader lacks it).
    QString result = QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss ") +
                     ReportFaceFamily(TReportFace::DejaVuSans) + QStringLiteral(";}}\\f0\\fs16\n");
    bool firstPage = true;
    const TExportLines lines(APrinter);
    for (const std::vector<TRow> &page : lines.Pages()) {
        if (!firstPage)
            result += QLatin1String("\\page\n");
        firstPage = false;
        for (const TRow &line : page) {
            QStringList cells;
            for (const TReportTextItem *item : line)
                cells << RtfEscaped(item->FileText());
            result += cells.join(QLatin1String("\\tab ")) + QLatin1String("\\par\n");
        }
    }
    result += QLatin1String("}\n");
    return result;
}

void ExportText(const TReportPrinter &APrinter, const QString &AFileName)
{
    WriteReportFile(AFileName, ReportAsText(APrinter).toUtf8());
}

void ExportCSV(const TReportPrinter &APrinter, const QString &AFileName)
{
    WriteReportFile(AFileName, ReportAsCSV(APrinter).toUtf8());
}

void ExportHTML(const TReportPrinter &APrinter, const QString &AFileName)
{
    WriteReportFile(AFileName, ReportAsHTML(APrinter).toLatin1());
}

void ExportRTF(const TReportPrinter &APrinter, const QString &AFileName)
{
    WriteReportFile(AFileName, ReportAsRTF(APrinter).toLatin1());
}

const std::vector<TReportExportFilter> &ReportExportFilters()
{
    static const std::vector<TReportExportFilter> filters = {
        {QStringLiteral("TXT"), QStringLiteral("Text file"), ExportText},
        {QStringLiteral("CSV"), QStringLiteral("Comma separated"), ExportCSV},
        {QStringLiteral("HTM"), QStringLiteral("HTML document"), ExportHTML},
        {QStringLiteral("RTF"), QStringLiteral("Rich text document"), ExportRTF},
        {QStringLiteral("XLSX"), QStringLiteral("Excel workbook"), ExportXLSX},
    };
    return filters;
}

const TReportExportFilter *FindReportExportFilter(const QString &AExtension)
{
    for (const TReportExportFilter &filter : ReportExportFilters())
        if (SameText(filter.Extension, AExtension))
            return &filter;
    return nullptr;
}
