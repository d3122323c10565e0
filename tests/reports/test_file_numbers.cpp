// The files the station writes keep their numbers under a comma-decimal
// locale (the C library's numbers as a program's start sets them from
// LANG=de_DE.UTF-8): a report's spreadsheet export read by an independent
// reader, its text, CSV, HTML and RTF exports, and a float in a message to
// the host, each the same as under the C locale.

#include "band_report_sample.h"
#include "file_numbers.h"

#include "hostlink/wire/fxmc_xml.h"
#include "platform/program_helpers.h"
#include "reports/core/report_exports.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// What the writers write of one prepared report and one message.
struct TWritten {
    QByteArray Workbook;
    QString Text;
    QString CSV;
    QString HTML;
    QString RTF;
    QString Message;
};

TWritten WriteAll(const QString &AFolder)
{
    TWritten written;
    TBandReportSample report;
    report.Prepare();
    const QString file = AFolder + QStringLiteral("/report.xlsx");
    ExportXLSX(report.Printer(), file);
    QFile in(file);
    if (in.open(QIODevice::ReadOnly))
        written.Workbook = in.readAll();
    written.Text = ReportAsText(report.Printer());
    written.CSV = ReportAsCSV(report.Printer());
    written.HTML = ReportAsHTML(report.Printer());
    written.RTF = ReportAsRTF(report.Printer());
    TFXMCXml message(QStringLiteral("SENDUPDATE"), QStringLiteral("secret"), QStringLiteral("T-1"));
    TXMLNode *group = message.AddGroup(message.XmlRoot(), QStringLiteral("Payments"));
    message.AddFloatItem(group, QStringLiteral("Amount"), 17.0 / 45.0);
    message.AddFloatItem(group, QStringLiteral("Fee"), 12.5);
    written.Message = message.AsUnicodeString();
    return written;
}

TEST(FileNumbers, TheReportExportsAndTheHostsMessagesAreTheSameUnderACommaDecimalLocale)
{
    SetApplicationTitle(QStringLiteral("FXNetwork test"));
    QTemporaryDir c;
    QTemporaryDir de;
    ASSERT_TRUE(c.isValid() && de.isValid());
    const TWritten inC = WriteAll(c.path());
    TWritten inGerman;
    {
        const TNumericLocale german("de_DE.UTF-8");
        ASSERT_TRUE(german.Active()) << "the locale de_DE.UTF-8 is missing: scripts/setup.sh makes it";
        ASSERT_EQ(CLibraryHalf(), "0,5");
        inGerman = WriteAll(de.path());
    }
    SetApplicationTitle(QString());

    const TWorkbookNumbers cNumbers = WorkbookNumbers(inC.Workbook);
    const TWorkbookNumbers germanNumbers = WorkbookNumbers(inGerman.Workbook);
    EXPECT_TRUE(cNumbers.Refused.isEmpty()) << cNumbers.Refused.join(u'|').toStdString();
    EXPECT_TRUE(germanNumbers.Refused.isEmpty()) << germanNumbers.Refused.mid(0, 5).join(u'|').toStdString();
    EXPECT_GT(cNumbers.Cells, 0);
    EXPECT_EQ(NumberLines(germanNumbers), NumberLines(cNumbers));

    EXPECT_EQ(inGerman.Text.toStdString(), inC.Text.toStdString());
    EXPECT_EQ(inGerman.CSV.toStdString(), inC.CSV.toStdString());
    EXPECT_EQ(inGerman.HTML.toStdString(), inC.HTML.toStdString());
    EXPECT_EQ(inGerman.RTF.toStdString(), inC.RTF.toStdString());
    EXPECT_EQ(inGerman.Message.toStdString(), inC.Message.toStdString());
    EXPECT_TRUE(inGerman.Message.contains(QLatin1String("12.5"))) << inGerman.Message.toStdString();
}

} // namespace
