#pragma once
// The files a prepared report is exported to: PDF (every page, A4 in the
// report's orientation), and from the text items a spreadsheet (XLSX,
// typed cells), plain text, comma-separated values (RFC 4180), HTML and
// RTF. Every export writes to the file name the user chose, whole or not
// at all; a failure raises EReportExportError with what went wrong.

#include "common/fx_error.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

class QPageSize;
class QPdfWriter;
class TReportPrinter;
struct lxw_workbook;

class EReportExportError : public EFXError {
public:
    using EFXError::EFXError;
};

// The maker of the software, the author of every exported PDF.
QString PDFAuthorText();
// The defaults of every exported PDF: A4, no margins, creator the
// application's title, the author text.
void InitPDFDocument(QPdfWriter &ADocument);

// The PDF with its document information's author set to AAuthor (Qt's
// writer writes none), as an incremental update; a PDF not of the shape
// Qt writes comes back as it is.
QByteArray WithPDFAuthor(const QByteArray &APdf, const QString &AAuthor);
// The pages APages of the prepared report, in that order, as a PDF
// document on paper APageSize in the report's orientation.
QByteArray ReportPDF(const TReportPrinter &APrinter, const std::vector<int> &APages, const QPageSize &APageSize);
// Writes AData to AFileName through a file that takes the name only when
// the whole of it is on the disk: a failure leaves what was there before.
// The system's reason when it fails, else empty.
QString SaveReportFile(const QString &AFileName, const QByteArray &AData);
// The same, raising EReportExportError with the reason.
void WriteReportFile(const QString &AFileName, const QByteArray &AData);
// Writes a workbook of the spreadsheet library onto AFileName, whole or
// not at all: AFill adds its sheets (a failure it raises writes nothing).
// The library works in a folder of its own beside the name, on the same
// file system, whatever the system's temporary folder holds; a failure
// raises EReportExportError with the system's reason where there is one
// (a full disk), else the library's.
void WriteWorkbook(const QString &AFileName, const std::function<void(lxw_workbook *AWorkbook)> &AFill);
void ExportPDF(const TReportPrinter &APrinter, const QString &AFileName);
void ExportXLSX(const TReportPrinter &APrinter, const QString &AFileName);
void ExportText(const TReportPrinter &APrinter, const QString &AFileName);
void ExportCSV(const TReportPrinter &APrinter, const QString &AFileName);
void ExportHTML(const TReportPrinter &APrinter, const QString &AFileName);
void ExportRTF(const TReportPrinter &APrinter, const QString &AFileName);

// The texts the exports write, for tests and the file writers.
QString ReportAsText(const TReportPrinter &APrinter);
QString ReportAsCSV(const TReportPrinter &APrinter);
QString ReportAsHTML(const TReportPrinter &APrinter);
QString ReportAsRTF(const TReportPrinter &APrinter);
// One CSV field, quoted when it holds a comma, a quote or a line break.
QString CSVField(const QString &AText);

struct TReportExportFilter {
    QString Extension;
    QString Description;
    std::function<void(const TReportPrinter &, const QString &)> Export;
};
// The file exports in the order the preview looks them up.
const std::vector<TReportExportFilter> &ReportExportFilters();
// The first filter with that extension, without regard to case; null when
// there is none.
const TReportExportFilter *FindReportExportFilter(const QString &AExtension);
