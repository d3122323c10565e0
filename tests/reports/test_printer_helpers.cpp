/*
 * Checks what the operator is told and what a report takes over when CheckPrinterInstalled and
 * InitReportPrinter run with and without printers. The base fixture points the station's
 * ShowMessage hook at a list, so that a test can assert on each message or on silence. A derived
 * fixture starts a print server for its suite, which makes the default printer's name known
 * beforehand. The tests on the base fixture take the machine as it is and skip or branch on what
 * QPrinterInfo reports.
 */
#include "reports/core/report_printer.h"
#include "reports/printer_helpers.h"
#include "views/common/messages.h"

#include "support/print_server.h"

#include <QPrinter>
#include <QPrinterInfo>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

class PrinterHelpersTest : public ::testing::Test {
protected:
    PrinterHelpersTest()
    {
        StationMessages().ShowMessage = [this](TMsgDlgType type, const QString &text) {
            Messages.emplace_back(type, text);
        };
    }
    // The hook's lambda holds this fixture's address, so it has to be cleared before the fixture
    // is gone.
    ~PrinterHelpersTest() override { StationMessages().ShowMessage = nullptr; }

    std::vector<std::pair<TMsgDlgType, QString>> Messages;
};

TEST_F(PrinterHelpersTest, WithoutPrintersTheOperatorIsToldOnce)
{
    if (!QPrinterInfo::availablePrinters().isEmpty())
        GTEST_SKIP() << "this machine has printers";
    EXPECT_FALSE(CheckPrinterInstalled());
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].first, TMsgDlgType::mtInformation);
    EXPECT_EQ(Messages[0].second, QStringLiteral("No printers are installed on this computer"));
}

// The same with printers: a print server of the test's own.
class PrinterHelpersOnAPrintServer : public PrinterHelpersTest {
protected:
    static void SetUpTestSuite() { StartSuitePrintServer(); }
    static void TearDownTestSuite() { StopSuitePrintServer(); }
    // A fatal failure here keeps the test body from running without its server.
    void SetUp() override { ASSERT_TRUE(SuitePrintServerError().isEmpty()) << SuitePrintServerError().toStdString(); }
};

TEST_F(PrinterHelpersOnAPrintServer, WithPrintersNothingIsSaidAndTheDefaultIsTaken)
{
    EXPECT_TRUE(CheckPrinterInstalled());
    QPrinter printer;
    // QPrinter may pick a default printer by itself; with the name emptied, the name found later
    // comes from InitReportPrinter.
    printer.setPrinterName(QString());
    InitReportPrinter(printer);
    EXPECT_EQ(printer.printerName(), QStringLiteral("pdf"));
    TReportPrinter report;
    InitReportPrinter(report);
    EXPECT_EQ(report.PrinterName, QStringLiteral("pdf"));
    EXPECT_TRUE(Messages.empty());
}

TEST_F(PrinterHelpersTest, ReportPrinterTakesTheDefaultPrinterAndItsPaper)
{
    QPrinter printer;
    printer.setPrinterName(QString());
    // A size set by hand, so that paper left alone can be told from paper taken over.
    printer.setPageSize(QPageSize(QPageSize::A5));
    InitReportPrinter(printer);

    const QPrinterInfo def = QPrinterInfo::defaultPrinter();
    if (def.isNull()) {
        // Nothing to take: the report keeps what it had.
        EXPECT_TRUE(printer.printerName().isEmpty());
        EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A5);
    } else {
        EXPECT_EQ(printer.printerName(), def.printerName());
        EXPECT_EQ(printer.pageLayout().pageSize().id(), def.defaultPageSize().id());
    }
    EXPECT_TRUE(Messages.empty());
}

TEST_F(PrinterHelpersTest, AReportOfOursTakesTheDefaultPrinterAndItsPaper)
{
    TReportPrinter printer;
    printer.PaperWidthMM = 148;
    printer.PaperHeightMM = 210;
    printer.Orientation = QPageLayout::Landscape;
    InitReportPrinter(printer);
    const QPrinterInfo def = QPrinterInfo::defaultPrinter();
    if (def.isNull()) {
        EXPECT_TRUE(printer.PrinterName.isEmpty());
        EXPECT_DOUBLE_EQ(printer.PaperWidthMM, 148);
    } else {
        EXPECT_EQ(printer.PrinterName, def.printerName());
        EXPECT_NEAR(printer.PaperWidthMM, def.defaultPageSize().size(QPageSize::Millimeter).width(), 1e-9);
    }
    // Holds in both branches: the paper's size is taken over, the orientation set before stays.
    EXPECT_EQ(printer.Orientation, QPageLayout::Landscape);
}

} // namespace
