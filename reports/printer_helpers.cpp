#include "reports/printer_helpers.h"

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
