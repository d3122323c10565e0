#include "reports/printer_helpers.h"

#include "reports/core/report_printer.h"

#include "views/common/messages.h"

#include <QCoreApplication>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>

bool CheckPrinterInstalled()
{
    if (!QPrinterInfo::availablePrinters().isEmpty())
        return true;
    ShowStationMessage(TMsgDlgType::mtInformation,
                       QCoreApplication::translate("Global", "No printers are installed on this computer"));
    return false;
}

void InitReportPrinter(QPrinter &AReportPrinter)
{
    const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
    if (printer.isNull())
        return;
    AReportPrinter.setPrinterName(printer.printerName());
    AReportPrinter.setPageSize(printer.defaultPageSize());
}

void InitReportPrinter(TReportPrinter &AReportPrinter)
{
    const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
    if (printer.isNull())
        return;
    AReportPrinter.PrinterName = printer.printerName();
    AReportPrinter.FixLayoutPage();
    const QSizeF paper = printer.defaultPageSize().size(QPageSize::Millimeter);
    if (paper.width() > 0 && paper.height() > 0) {
        AReportPrinter.PaperWidthMM = paper.width();
        AReportPrinter.PaperHeightMM = paper.height();
    }
}

namespace {

// The report's paper, upright.
QPageSize ReportPageSize(const TReportPrinter &APrinter)
{
    const double shortSide = std::min(APrinter.PaperWidthMM, APrinter.PaperHeightMM);
    const double longSide = std::max(APrinter.PaperWidthMM, APrinter.PaperHeightMM);
    const QSizeF chosen =
        APrinter.Setup.PageSize.isValid() ? APrinter.Setup.PageSize.size(QPageSize::Millimeter) : QSizeF();
    // The chosen paper by its name while it is the report's paper.
    if (chosen.isValid() && qAbs(std::min(chosen.width(), chosen.height()) - shortSide) < 0.5 &&
        qAbs(std::max(chosen.width(), chosen.height()) - longSide) < 0.5)
        return APrinter.Setup.PageSize;
    return QPageSize(QSizeF(shortSide, longSide), QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
}

} // namespace

void ApplyReportPage(const TReport &AReport, QPrinter &APrinter)
{
    const TReportPrinter &printer = AReport.Printer();
    QPageLayout layout(ReportPageSize(printer), printer.Orientation,
                       QMarginsF(AReport.MarginLeft, AReport.MarginTop, AReport.MarginRight, AReport.MarginBottom),
                       QPageLayout::Millimeter);
    layout.setMode(QPageLayout::FullPageMode);
    APrinter.setFullPage(true);
    APrinter.setPageLayout(layout);
    APrinter.setFullPage(true);
}

void ApplyPrinterSetup(const TReportPrinter &AReportPrinter, QPrinter &APrinter)
{
    if (!AReportPrinter.PrinterName.isEmpty() && APrinter.outputFormat() == QPrinter::NativeFormat)
        APrinter.setPrinterName(AReportPrinter.PrinterName);
    const TPrinterSetup &setup = AReportPrinter.Setup;
    if (!setup.Chosen)
        return;
    if (!setup.OutputFileName.isEmpty()) {
        APrinter.setOutputFormat(QPrinter::PdfFormat);
        APrinter.setOutputFileName(setup.OutputFileName);
    }
    APrinter.setCopyCount(std::max(1, setup.Copies));
    APrinter.setCollateCopies(setup.Collate);
    APrinter.setDuplex(static_cast<QPrinter::DuplexMode>(setup.Duplex));
    APrinter.setColorMode(static_cast<QPrinter::ColorMode>(setup.ColorMode));
    if (setup.FromPage > 0 || setup.ToPage > 0) {
        APrinter.setPrintRange(QPrinter::PageRange);
        APrinter.setFromTo(std::max(1, setup.FromPage), std::max(setup.FromPage, setup.ToPage));
    } else {
        APrinter.setPrintRange(QPrinter::AllPages);
    }
}

bool KeepPrinterSetup(TReportPrinter &AReportPrinter, const QPrinter &APrinter)
{
    // The report stays laid out for its own paper; the chosen one gets
    // its pages scaled to fit.
    AReportPrinter.FixLayoutPage();
    if (APrinter.outputFormat() == QPrinter::NativeFormat && !APrinter.printerName().isEmpty())
        AReportPrinter.PrinterName = APrinter.printerName();
    TPrinterSetup &setup = AReportPrinter.Setup;
    setup.Chosen = true;
    setup.OutputFileName = APrinter.outputFileName();
    setup.Copies = std::max(1, APrinter.copyCount());
    setup.Collate = APrinter.collateCopies();
    setup.Duplex = static_cast<int>(APrinter.duplex());
    setup.ColorMode = static_cast<int>(APrinter.colorMode());
    const bool range = APrinter.printRange() == QPrinter::PageRange && APrinter.fromPage() > 0;
    setup.FromPage = range ? APrinter.fromPage() : 0;
    setup.ToPage = range ? APrinter.toPage() : 0;

    const QPageLayout layout = APrinter.pageLayout();
    bool changed = layout.orientation() != AReportPrinter.Orientation;
    AReportPrinter.Orientation = layout.orientation();
    const QSizeF paper = layout.pageSize().size(QPageSize::Millimeter);
    if (layout.pageSize().isValid() && paper.width() > 0 && paper.height() > 0) {
        const double shortSide = std::min(paper.width(), paper.height());
        const double longSide = std::max(paper.width(), paper.height());
        changed = changed ||
                  qAbs(shortSide - std::min(AReportPrinter.PaperWidthMM, AReportPrinter.PaperHeightMM)) >= 0.5 ||
                  qAbs(longSide - std::max(AReportPrinter.PaperWidthMM, AReportPrinter.PaperHeightMM)) >= 0.5;
        AReportPrinter.PaperWidthMM = shortSide;
        AReportPrinter.PaperHeightMM = longSide;
        setup.PageSize = layout.pageSize();
    }
    return changed;
}

TPrintJob PrintJobOf(const QPrinter &APrinter)
{
    TPrintJob job;
    if (APrinter.printRange() == QPrinter::PageRange && APrinter.fromPage() > 0) {
        job.FromPage = APrinter.fromPage();
        job.ToPage = std::max(APrinter.fromPage(), APrinter.toPage());
    }
    if (!APrinter.supportsMultipleCopies())
        job.Copies = std::max(1, APrinter.copyCount());
    job.Collate = APrinter.collateCopies();
    return job;
}

TPrintResult PrintReportOnPrinter(TReport &AReport, QPrinter &APrinter)
{
    // Qt takes a printer it does not know for a PDF file without a name:
    // neither is opened.
    const bool toFile = !APrinter.outputFileName().isEmpty();
    const QString name = APrinter.outputFormat() == QPrinter::NativeFormat && !APrinter.printerName().isEmpty()
                             ? APrinter.printerName()
                             : AReport.Printer().PrinterName;
    if (!toFile && (APrinter.outputFormat() != QPrinter::NativeFormat || name.isEmpty() ||
                    QPrinterInfo::printerInfo(name).isNull())) {
        TPrintResult result;
        result.Error = name.isEmpty()
                           ? QStringLiteral("No printer could be opened; nothing was printed.")
                           : QStringLiteral("The printer \"%1\" could not be opened; nothing was printed.").arg(name);
        return result;
    }
    ApplyReportPage(AReport, APrinter);
    return AReport.Print(APrinter, PrintJobOf(APrinter));
}
