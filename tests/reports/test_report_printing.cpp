// Printing a report: the page where the preview and the PDF show it, the
// pages chosen, and a print that fails or goes to a file is no print.

#include "band_report_sample.h"
#include "full_disk.h"
#include "pdf_reader.h"
#include "recording_device.h"

#include "reports/core/report_exports.h"
#include "reports/printer_helpers.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A device that stands for a printer and fails at the step asked for.
class TFailingEngine : public TRecordingEngine {
public:
    // Returned by begin, so false makes QPainter::begin fail on this device before anything is
    // drawn. Both flags start as true, so a case switches off just the step it wants to fail.
    bool Opens = true;
    bool Finishes = true;
    bool begin(QPaintDevice *) override { return Opens; }
    // QPainter::end passes this answer on, so a job can be refused after its pages have been
    // drawn.
    bool end() override { return Finishes; }
};

// The buffer the writer is made with, made before it.
struct TBufferHolder {
    QBuffer Buffer;
};

// Base classes are constructed in the order they are listed, so the buffer exists when QPdfWriter
// is given its address and outlives the writer at destruction. As a plain member, Buffer would be
// constructed after QPdfWriter.
class TFailingPrinter : private TBufferHolder, public QPdfWriter {
public:
    // 254 dots per inch are 10 dots per millimetre, so one device pixel is 0.1 mm.
    TFailingPrinter() : QPdfWriter(&Buffer) { setResolution(254); }
    // paintEngine is const but has to hand out a non-const pointer to this member, hence mutable.
    mutable TFailingEngine Engine;
    bool TakesNewPages = true;
    int NewPages = 0;
    // The base version is not called: a page break is only counted here, and the answer is
    // whatever the test has set.
    bool newPage() override
    {
        ++NewPages;
        return TakesNewPages;
    }

protected:
    // Painting on this device goes to the recording engine instead of the PDF engine, so the tests
    // can read back the texts and choose which step fails.
    QPaintEngine *paintEngine() const override { return &Engine; }
};

// The texts "Page n of m" of the footers the device received, in order.
QStringList FooterTexts(const TRecordingEngine &AEngine)
{
    // Footers are recognised by their first five characters alone, so another text in the sample
    // beginning with "Page " would be counted as a footer too.
    QStringList pages;
    for (const TRecordedText &text : AEngine.Texts)
        if (text.Text.startsWith(QStringLiteral("Page ")))
            pages << text.Text;
    return pages;
}

// Gives the first exact match on the page, or null. The pointer goes into AWords, so it is valid
// only while that vector lives unchanged, and a temporary must not be passed.
const TPdfWordBox *FindWord(const std::vector<TPdfWordBox> &AWords, const QString &AText, int APage = 1)
{
    for (const TPdfWordBox &word : AWords)
        if (word.Page == APage && word.Text == AText)
            return &word;
    return nullptr;
}

// The same report goes to PDF by two routes, the export and a QPrinter, and the word positions
// read back from both files are compared, once upright and once landscape.
TEST(ReportPrinting, APrintedPageLandsWhereThePdfExportPutsIt)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const QPageLayout::Orientation orientation : {QPageLayout::Portrait, QPageLayout::Landscape}) {
        TBandReportSample report(TBandReportSample::DefaultRows(), orientation);
        // ExportPDF is given only the report's printer, not the report, so the pages have to be
        // prepared before the call.
        report.Prepare();
        const QString exported = folder.filePath(QStringLiteral("exported.pdf"));
        ExportPDF(report.Printer(), exported);

        // The same report through Qt's printer, writing a PDF file; the
        // printer starts with margins of its own.
        const QString printed = folder.filePath(QStringLiteral("printed.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printed);
        // These margins are there to be overridden. If they shifted the drawing, the words would
        // miss their places in the exported file by far more than the tolerance below.
        printer.setPageMargins(QMarginsF(20, 15, 20, 15), QPageLayout::Millimeter);
        const TPrintResult result = PrintReportOnPrinter(report, printer);
        ASSERT_TRUE(result.Played) << result.Error.toStdString();

        const std::map<QString, QString> info = PdfInfo(printed);
        // Checked first because at() throws when the key is missing, which would hide the real
        // reason for the failure.
        ASSERT_TRUE(info.count(QStringLiteral("Page size")));
        EXPECT_EQ(info.at(QStringLiteral("Page size")), PdfInfo(exported).at(QStringLiteral("Page size")));
        const std::vector<TPdfWordBox> expected = PdfWordBoxes(exported);
        const std::vector<TPdfWordBox> actual = PdfWordBoxes(printed);
        // Two words of the first page and one of page 4, so that an offset appearing only after a
        // page break is noticed as well.
        for (const auto &[text, page] : {std::pair{QStringLiteral("Band"), 1}, std::pair{QStringLiteral("Score"), 1},
                                         std::pair{QStringLiteral("Rows:"), 4}}) {
            const TPdfWordBox *want = FindWord(expected, text, page);
            const TPdfWordBox *got = FindWord(actual, text, page);
            // Both pointers are dereferenced next, so a word missing from either file has to end
            // the test here.
            ASSERT_TRUE(want && got) << text.toStdString();
            EXPECT_NEAR(got->XMin, want->XMin, 0.5) << text.toStdString();
            EXPECT_NEAR(got->YMin, want->YMin, 0.5) << text.toStdString();
        }
    }
}

TEST(ReportPrinting, OnlyTheChosenPagesArePrinted)
{
    struct TCase {
        int From;
        int To;
        QStringList Pages;
    };
    // The sample has four pages. Zero leaves an end of the range open: 0 to 0 is the whole report
    // and 0 to 2 starts at page 1. An end past the last page is cut, so 3 to 9 gives pages 3 and
    // 4.
    const TCase cases[] = {
        {0, 0, {"Page 1 of 4", "Page 2 of 4", "Page 3 of 4", "Page 4 of 4"}},
        {3, 3, {"Page 3 of 4"}},
        {2, 3, {"Page 2 of 4", "Page 3 of 4"}},
        {3, 9, {"Page 3 of 4", "Page 4 of 4"}},
        {0, 2, {"Page 1 of 4", "Page 2 of 4"}},
    };
    for (const TCase &c : cases) {
        TBandReportSample report;
        std::vector<int> told;
        // The list is copied inside the callback, which shows that PrintedPages is already filled
        // in when OnPrinted runs.
        report.OnPrinted = [&told](TReport &r) { told = r.PrintedPages(); };
        TFailingPrinter device;
        TPrintJob job;
        job.FromPage = c.From;
        job.ToPage = c.To;
        const TPrintResult result = report.Print(device, job);
        // With all its flags true this device counts as a printer, unlike a QPrinter that writes a
        // file, so ReachedPrinter is expected here.
        EXPECT_TRUE(result.Played && result.ReachedPrinter) << result.Error.toStdString();
        EXPECT_EQ(FooterTexts(device.Engine), c.Pages) << c.From << "-" << c.To;
        EXPECT_EQ(static_cast<int>(told.size()), c.Pages.size());
        // Page 3 is missing only from the range 0 to 2, and page 1 is present only in 0 to 0 and 0
        // to 2, so both answers of PagePrinted are covered.
        EXPECT_EQ(report.PagePrinted(3), c.Pages.contains(QStringLiteral("Page 3 of 4")));
        EXPECT_EQ(report.PagePrinted(1), c.Pages.contains(QStringLiteral("Page 1 of 4")));
    }

    // A range outside the report prints nothing and says so.
    TBandReportSample report;
    bool printed = false;
    report.OnPrinted = [&printed](TReport &) { printed = true; };
    TFailingPrinter device;
    TPrintJob beyond;
    // Here even the first page lies past the fourth and last, so there is nothing to cut the range
    // down to, as there was with 3 to 9.
    beyond.FromPage = 5;
    beyond.ToPage = 6;
    const TPrintResult result = report.Print(device, beyond);
    EXPECT_FALSE(result.Played);
    EXPECT_FALSE(result.Error.isEmpty());
    EXPECT_FALSE(printed);
    EXPECT_TRUE(device.Engine.Texts.empty());
}

TEST(ReportPrinting, ThePrintersRangeAndCopiesMakeTheJob)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(folder.filePath(QStringLiteral("range.pdf")));
    // A printer with no page range set gives 0, the value that stands for an open start in a job.
    EXPECT_EQ(PrintJobOf(printer).FromPage, 0);
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(2, 3);
    printer.setCopyCount(2);
    // Uncollated, pages 2 and 3 come out as 2, 2, 3, 3; collated they would be 2, 3, 2, 3.
    printer.setCollateCopies(false);
    const TPrintJob job = PrintJobOf(printer);
    EXPECT_EQ(job.FromPage, 2);
    EXPECT_EQ(job.ToPage, 3);
    // The printer of PDF files makes no copies itself: the pages are
    // played twice, each page's copies together.
    if (!printer.supportsMultipleCopies()) {
        TBandReportSample report;
        ASSERT_TRUE(PrintReportOnPrinter(report, printer).Played);
        // Two chosen pages times two copies make four pages in the file.
        EXPECT_EQ(PdfInfo(folder.filePath(QStringLiteral("range.pdf"))).at(QStringLiteral("Pages")),
                  QStringLiteral("4"));
        const QStringList pages = PdfPageTexts(folder.filePath(QStringLiteral("range.pdf")));
        ASSERT_EQ(pages.size(), 4);
        EXPECT_TRUE(pages[0].contains(QStringLiteral("Page 2 of 4")));
        EXPECT_TRUE(pages[1].contains(QStringLiteral("Page 2 of 4")));
        EXPECT_TRUE(pages[2].contains(QStringLiteral("Page 3 of 4")));
    }
}

TEST(ReportPrinting, AFailedStepIsNoPrintAndSaysWhatFailed)
{
    struct TCase {
        bool Opens;
        bool TakesNewPages;
        bool Finishes;
        const char *Says;
    };
    // Each case breaks exactly one step, so the message can be matched to it. The second needs a
    // report of more than one page, and in the third the failure comes only when the job is
    // closed.
    const TCase cases[] = {
        {false, true, true, "could not be opened"},
        {true, false, true, "could not start a new page"},
        {true, true, false, "did not take the print job"},
    };
    for (const TCase &c : cases) {
        TBandReportSample report;
        bool printed = false;
        report.OnPrinted = [&printed](TReport &) { printed = true; };
        TFailingPrinter device;
        device.Engine.Opens = c.Opens;
        device.Engine.Finishes = c.Finishes;
        device.TakesNewPages = c.TakesNewPages;
        const TPrintResult result = report.Print(device);
        EXPECT_FALSE(result.Played) << c.Says;
        EXPECT_FALSE(printed) << c.Says;
        // Pages drawn before the failure do not count: the report lists none of them as printed.
        EXPECT_TRUE(report.PrintedPages().empty()) << c.Says;
        EXPECT_TRUE(result.Error.contains(QLatin1String(c.Says))) << result.Error.toStdString();
    }
}

TEST(ReportPrinting, APrintToAFileIsNotAPrintToAPrinter)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    TBandReportSample report;
    bool printed = false;
    report.OnPrinted = [&printed](TReport &) { printed = true; };
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(folder.filePath(QStringLiteral("file.pdf")));
    const TPrintResult result = PrintReportOnPrinter(report, printer);
    // Played and ReachedPrinter part ways here: all four pages are in the file, yet OnPrinted
    // stays silent and no page is marked as printed.
    EXPECT_TRUE(result.Played);
    EXPECT_FALSE(result.ReachedPrinter);
    EXPECT_FALSE(printed);
    EXPECT_TRUE(report.PrintedPages().empty());
    EXPECT_EQ(PdfInfo(folder.filePath(QStringLiteral("file.pdf"))).at(QStringLiteral("Pages")), QStringLiteral("4"));

    // A file that cannot be written says so.
    printer.setOutputFileName(folder.filePath(QStringLiteral("missing/file.pdf")));
    // The folder "missing" was not created, so the file cannot be opened. Report and printer are
    // the ones that just succeeded, so an earlier success must not carry over into this result.
    const TPrintResult failed = PrintReportOnPrinter(report, printer);
    EXPECT_FALSE(failed.Played);
    EXPECT_TRUE(failed.Error.contains(QStringLiteral("could not be written"))) << failed.Error.toStdString();
}

TEST(ReportPrinting, APrinterTheSystemDoesNotKnowIsNotOpened)
{
    TBandReportSample report;
    bool printed = false;
    report.OnPrinted = [&printed](TReport &) { printed = true; };
    // The set-up names a printer that is gone (Qt may take the printer
    // for a PDF file without a name then).
    report.Printer().PrinterName = QStringLiteral("No such printer 7f3a");
    // Where the system has printers, they are offered instead; none is
    // chosen here.
    QStringList asked;
    // PrinterDialogs returns shared state, so this replacement stays in force for later callers
    // until it is reset. It records the question and returns no choice, so no real dialog waits
    // for a user.
    PrinterDialogs().ChoosePrinter = [&asked](QWidget *, const QString &text,
                                              const QStringList &) -> std::optional<QString> {
        asked << text;
        return std::nullopt;
    };
    QPrinter printer(QPrinter::HighResolution);
    ApplyPrinterSetup(report.Printer(), printer);
    const TPrintResult result = PrintReportOnPrinter(report, printer);
    // Restored before the checks, and before asked goes out of scope, since the lambda holds a
    // reference to it.
    PrinterDialogs() = TPrinterDialogs();
    EXPECT_FALSE(result.Played);
    EXPECT_FALSE(printed);
    EXPECT_EQ(result.Error,
              QStringLiteral("The printer \"No such printer 7f3a\" is not available; nothing was printed."));
    // Both outcomes are valid, depending on the machine: no question at all, or exactly one with
    // this text.
    EXPECT_TRUE(asked.isEmpty() ||
                asked == QStringList{QStringLiteral("The printer \"No such printer 7f3a\" is not available")})
        << asked.join(QLatin1Char('|')).toStdString();
    // Cancelled has to be set exactly when the question was asked and declined; without a question
    // the print simply failed.
    EXPECT_EQ(result.Cancelled, !asked.isEmpty());
}

TEST(ReportPrinting, TheKeptSetUpGoesOntoThePrinter)
{
    TBandReportSample report(TBandReportSample::DefaultRows(), QPageLayout::Landscape);
    QPrinter chosen(QPrinter::HighResolution);
    chosen.setOutputFormat(QPrinter::PdfFormat);
    // Only the name is carried from one printer to the other; nothing is printed in this test, so
    // the path need not exist.
    chosen.setOutputFileName(QStringLiteral("/nonexistent/chosen.pdf"));
    chosen.setPageSize(QPageSize(QPageSize::A5));
    chosen.setPageOrientation(QPageLayout::Portrait);
    chosen.setCopyCount(3);
    chosen.setCollateCopies(false);
    chosen.setPrintRange(QPrinter::PageRange);
    chosen.setFromTo(2, 2);
    // Another paper and orientation: the report is to be laid out again.
    EXPECT_TRUE(KeepPrinterSetup(report.Printer(), chosen));
    // The second call finds the same paper and orientation already kept, so it reports no need for
    // a new layout.
    EXPECT_FALSE(KeepPrinterSetup(report.Printer(), chosen));
    EXPECT_EQ(report.Printer().Orientation, QPageLayout::Portrait);
    // A5 upright is 148 by 210 mm; swapped numbers would mean that the landscape orientation had
    // survived.
    EXPECT_NEAR(report.Printer().PaperPageWidthMM(), 148, 0.5);
    EXPECT_NEAR(report.Printer().PaperPageHeightMM(), 210, 0.5);

    QPrinter printer(QPrinter::HighResolution);
    ApplyReportPage(report, printer);
    ApplyPrinterSetup(report.Printer(), printer);
    EXPECT_EQ(printer.outputFileName(), QStringLiteral("/nonexistent/chosen.pdf"));
    EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A5);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait);
    // In full page mode the drawing origin is the corner of the paper, not of the margins, while
    // the layout still carries the report's margins, as checked below.
    EXPECT_EQ(printer.pageLayout().mode(), QPageLayout::FullPageMode);
    EXPECT_TRUE(printer.fullPage());
    EXPECT_NEAR(printer.pageLayout().margins(QPageLayout::Millimeter).left(), report.MarginLeft, 0.01);
    EXPECT_EQ(printer.copyCount(), 3);
    EXPECT_FALSE(printer.collateCopies());
    EXPECT_EQ(printer.printRange(), QPrinter::PageRange);
    EXPECT_EQ(printer.fromPage(), 2);
    EXPECT_EQ(printer.toPage(), 2);
}

TEST(ReportPrinting, AFullDiskIsSaidAndLeavesTheFileAsItWas)
{
    TFullDisk disk;
    // Without the small disk the test is skipped, not passed, so such a run says nothing about
    // full disks.
    if (!disk.Mounted())
        GTEST_SKIP() << "no small file system can be mounted here";
    const QString fileName = disk.Path(QStringLiteral("report.pdf"));
    // Run after each attempt. The old content must be unchanged, and the exact list of files also
    // shows that no half-written or temporary file stayed behind.
    const auto asItWas = [&] {
        QFile file(fileName);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), TFullDisk::Before());
        EXPECT_EQ(disk.Files(), (QStringList{QStringLiteral("filler"), QStringLiteral("report.pdf")}));
    };

    // Printed to the file.
    TBandReportSample report;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(fileName);
    const TPrintResult result = PrintReportOnPrinter(report, printer);
    EXPECT_FALSE(result.Played);
    // The whole message is compared, including the system's own reason. Both sides become
    // std::string so that a mismatch is printed readably.
    EXPECT_EQ(result.Error.toStdString(), QStringLiteral("The file \"%1\" could not be written (No space left on "
                                                         "device); nothing was printed.")
                                              .arg(fileName)
                                              .toStdString());
    asItWas();

    // Exported.
    try {
        ExportPDF(report.Printer(), fileName);
        // Reached only if the export returns normally; an exception of another type would pass the
        // handler and fail the test by itself.
        ADD_FAILURE() << "the export said nothing";
    } catch (const EReportExportError &error) {
        EXPECT_EQ(error.Message().toStdString(),
                  QStringLiteral("Cannot write %1: No space left on device").arg(fileName).toStdString());
    }
    asItWas();
}

} // namespace
