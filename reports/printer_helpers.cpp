#include "reports/printer_helpers.h"

#include "reports/core/report_printer.h"

#include "views/common/messages.h"

#include <QCoreApplication>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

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
    const QSizeF paper = printer.defaultPageSize().size(QPageSize::Millimeter);
    if (paper.width() > 0 && paper.height() > 0) {
        AReportPrinter.PaperWidthMM = paper.width();
        AReportPrinter.PaperHeightMM = paper.height();
    }
}
