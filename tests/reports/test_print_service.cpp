// Printing through the print service, against a CUPS server of the test's
// own: a job the service took marks its pages printed, one it refused,
// a stopped printer, a cancelled job and a printer it does not know mark
// nothing and say why; a job left waiting on a printer that stopped or
// that fails it over and over is no print, and the operator chooses
// whether it goes; a queue added while the program runs is offered.

#include "band_report_sample.h"
#include "pdf_reader.h"
#include "support/print_server.h"

#include "reports/core/report_exports.h"
#include "reports/core/report_preview.h"
#include "reports/print_jobs.h"
#include "reports/printer_helpers.h"
#include "views/common/messages.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

class PrintService : public ::testing::Test {
protected:
    static void SetUpTestSuite() { StartSuitePrintServer(); }
    static void TearDownTestSuite() { StopSuitePrintServer(); }
    void SetUp() override
    {
        ASSERT_TRUE(SuitePrintServerError().isEmpty()) << SuitePrintServerError().toStdString();
        // Each print waits for what the service does with its job (done,
        // aborted, the printer stopped, the job started again twice): the
        // wait is only a bound, generous for a loaded machine.
        PrinterDialogs().JobWait = LongWait;
    }
    void TearDown() override
    {
        PrinterDialogs() = TPrinterDialogs();
        // No job of a test goes on into the next.
        for (const char *queue : {"slow", "stopping", "retrying"})
            TPrivatePrintServer::CancelJobs(queue);
        TPrivatePrintServer::ResumePrinter("stopping");
    }

    // Prints the sample on the printer AName, counting what OnPrinted told.
    TPrintResult PrintOn(TBandReportSample &AReport, const QString &AName, int ACopies = 1)
    {
        AReport.OnPrinted = [this](TReport &r) {
            ++Told;
            Printed = r.PrintedPages();
        };
        AReport.Printer().PrinterName = AName;
        QPrinter printer(QPrinter::HighResolution);
        ApplyPrinterSetup(AReport.Printer(), printer);
        printer.setCopyCount(ACopies);
        return PrintReportOnPrinter(AReport, printer);
    }

    // The jobs of AName the service still has to print.
    static int ActiveJobs(const char *AName)
    {
        cups_job_t *jobs = nullptr;
        const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, AName, 0, CUPS_WHICHJOBS_ACTIVE);
        cupsFreeJobs(count, jobs);
        return count;
    }

    // The jobs of AName the service has to print once it has settled what
    // was asked of it (a job cancelled while its device runs ends when
    // the device has stopped); bounded.
    static int SettledActiveJobs(const char *AName, int AExpected)
    {
        QElapsedTimer clock;
        clock.start();
        int active = ActiveJobs(AName);
        while (active != AExpected && clock.elapsed() < 60000) {
            QThread::msleep(20);
            active = ActiveJobs(AName);
        }
        return active;
    }

    static constexpr std::chrono::milliseconds LongWait = std::chrono::minutes(2);
    int Told = 0;
    std::vector<int> Printed;
};

TEST_F(PrintService, AJobTheServiceTookMarksItsPagesAndLandsAsTheExport)
{
    const TSystemPrinters printers = SystemPrinters();
    EXPECT_EQ(printers.Default, QStringLiteral("pdf"));
    EXPECT_EQ(printers.Names, (QStringList{QStringLiteral("failing"), QStringLiteral("pdf"), QStringLiteral("refusing"),
                                           QStringLiteral("retrying"), QStringLiteral("slow"),
                                           QStringLiteral("stopped"), QStringLiteral("stopping")}));

    TBandReportSample report;
    const TPrintResult result = PrintOn(report, QStringLiteral("pdf"));
    ASSERT_TRUE(result.Played) << result.Error.toStdString();
    EXPECT_TRUE(result.ReachedPrinter);
    EXPECT_EQ(Told, 1);
    EXPECT_EQ(Printed, (std::vector<int>{1, 2, 3, 4}));

    // What the queue wrote is the exported document, word for word.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString exported = folder.filePath(QStringLiteral("exported.pdf"));
    ExportPDF(report.Printer(), exported);
    ASSERT_TRUE(QFile::exists(SuitePrintServer()->PdfFile())) << SuitePrintServer()->Log().toStdString();
    EXPECT_EQ(PdfInfo(SuitePrintServer()->PdfFile()).at(QStringLiteral("Pages")), QStringLiteral("4"));
    EXPECT_EQ(PdfInfo(SuitePrintServer()->PdfFile()).at(QStringLiteral("Title")), report.ReportTitle);
    const std::vector<TPdfWordBox> expected = PdfWordBoxes(exported);
    const std::vector<TPdfWordBox> printed = PdfWordBoxes(SuitePrintServer()->PdfFile());
    ASSERT_EQ(printed.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(printed[i].Text, expected[i].Text);
        EXPECT_NEAR(printed[i].XMin, expected[i].XMin, 0.5);
        EXPECT_NEAR(printed[i].YMin, expected[i].YMin, 0.5);
    }
}

TEST_F(PrintService, APrinterThatDoesNotTakeTheJobMarksNothingAndSaysWhy)
{
    struct TCase {
        const char *Printer;
        const char *Says;
    };
    const TCase cases[] = {
        {"refusing", "The printer \"refusing\" did not take the job: it is not accepting jobs (Out of paper); "
                     "nothing was marked printed."},
        {"stopped", "The printer \"stopped\" did not take the job: it is stopped (Paused); nothing was marked "
                    "printed."},
    };
    for (const TCase &c : cases) {
        TBandReportSample report;
        const TPrintResult result = PrintOn(report, QString::fromLatin1(c.Printer));
        EXPECT_FALSE(result.Played) << c.Printer;
        EXPECT_FALSE(result.Cancelled) << c.Printer;
        EXPECT_EQ(result.Error, QString::fromUtf8(c.Says));
        EXPECT_EQ(Told, 0) << c.Printer;
        EXPECT_TRUE(report.PrintedPages().empty()) << c.Printer;
    }
}

TEST_F(PrintService, AJobThePrinterAbortsMarksNothingAndSaysWhy)
{
    TBandReportSample report;
    const TPrintResult result = PrintOn(report, QStringLiteral("failing"));
    EXPECT_FALSE(result.Played);
    EXPECT_EQ(result.Error.toStdString(),
              "The printer \"failing\" did not take the job: Paper jam; nothing was marked printed.");
    EXPECT_EQ(Told, 0);
    EXPECT_TRUE(report.PrintedPages().empty());
}

TEST_F(PrintService, AJobLeftOnAPrinterThatStopsOrKeepsFailingIsNoPrintAndGoesOrStaysAsTheOperatorSays)
{
    // The wait is long: the print ends as soon as the printer stops, or
    // the retrying queue's device (a second a try) has failed the job
    // twice after its first try.
    struct TCase {
        const char *Printer;
        bool Cancel;
        const char *Says;
    };
    const TCase cases[] = {
        {"stopping", false,
         "The printer \"stopping\" stopped: Paper jam. The job waits on it; nothing was marked printed."},
        {"stopping", true,
         "The printer \"stopping\" stopped: Paper jam. The job waits on it; nothing was marked printed."},
        {"retrying", false,
         "The printer \"retrying\" fails the job over and over: Paper jam. The job waits on it; nothing was marked "
         "printed."},
        {"retrying", true,
         "The printer \"retrying\" fails the job over and over: Paper jam. The job waits on it; nothing was marked "
         "printed."},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(std::string(c.Printer) + (c.Cancel ? ", cancelled" : ", left"));
        Told = 0;
        QStringList asked;
        PrinterDialogs().CancelWaitingJob = [&asked, &c](QWidget *, const QString &text) {
            asked << text;
            return c.Cancel;
        };
        QStringList messages;
        StationMessages().ShowMessage = [&messages](TMsgDlgType, const QString &text) { messages << text; };
        TBandReportSample report;
        const TPrintResult result = PrintOn(report, QString::fromLatin1(c.Printer));
        StationMessages().ShowMessage = nullptr;
        EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
        EXPECT_FALSE(result.Played);
        EXPECT_FALSE(result.ReachedPrinter);
        // Told once, in the question; nothing more to show.
        EXPECT_TRUE(result.Cancelled);
        EXPECT_EQ(asked.join(u'|').toStdString(), c.Says);
        EXPECT_EQ(result.Error.toStdString(), c.Says);
        EXPECT_EQ(Told, 0);
        EXPECT_TRUE(report.PrintedPages().empty());
        // The job goes or stays, as the operator chose.
        EXPECT_EQ(SettledActiveJobs(c.Printer, c.Cancel ? 0 : 1), c.Cancel ? 0 : 1);
        TPrivatePrintServer::CancelJobs(c.Printer);
        EXPECT_TRUE(TPrivatePrintServer::ResumePrinter("stopping"));
    }
}

TEST_F(PrintService, AJobThePrinterKeepsFailingIsToldAtItsSecondNewStart)
{
    // Followed for as long as it takes: the job on the stopped printer is
    // told at once, the one failed over and over as soon as the service
    // has started it again twice, not when the wait ends.
    struct TCase {
        const char *Printer;
        TPrintJobState State;
        int Restarts;
    };
    const TCase cases[] = {
        {"stopping", TPrintJobState::pjPrinterStopped, 0},
        {"retrying", TPrintJobState::pjFailing, 2},
    };
    TBandReportSample report;
    report.Prepare();
    const QByteArray pdf = ReportPDF(report.Printer(), {1}, QPageSize(QPageSize::A4));
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Printer);
        const std::atomic<bool> cancel{false};
        const TPrintJobOutcome outcome =
            SubmitPrintJob(QString::fromLatin1(c.Printer), pdf, TPrintJobOptions(), LongWait, cancel);
        EXPECT_EQ(outcome.State, c.State);
        EXPECT_FALSE(outcome.Taken());
        EXPECT_EQ(outcome.Restarts, c.Restarts);
        EXPECT_EQ(outcome.Reason.toStdString(), "Paper jam");
        EXPECT_EQ(ActiveJobs(c.Printer), 1);
        TPrivatePrintServer::CancelJobs(c.Printer);
        EXPECT_TRUE(TPrivatePrintServer::ResumePrinter("stopping"));
    }
}

TEST_F(PrintService, TheDeskIsAskedInAMessageBoxWhetherTheWaitingJobGoes)
{
    QString text;
    QStringList buttons;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *box = qobject_cast<QMessageBox *>(widget); box && box->isVisible()) {
                text = box->text();
                buttons.clear();
                for (QAbstractButton *button : box->buttons())
                    buttons << button->text();
                for (QAbstractButton *button : box->buttons())
                    if (button->text() == QStringLiteral("Cancel the job"))
                        button->click();
            }
    });
    poll.start();
    TBandReportSample report;
    const TPrintResult result = PrintOn(report, QStringLiteral("stopping"));
    poll.stop();
    EXPECT_FALSE(result.Played);
    EXPECT_EQ(text.toStdString(),
              "The printer \"stopping\" stopped: Paper jam. The job waits on it; nothing was marked printed.");
    buttons.sort();
    EXPECT_EQ(buttons.join(u'|').toStdString(), "Cancel the job|Leave it");
    EXPECT_EQ(Told, 0);
    EXPECT_EQ(SettledActiveJobs("stopping", 0), 0);
}

TEST_F(PrintService, ThePreviewSaysWhenThePrinterDidNotTakeTheJob)
{
    QStringList messages;
    StationMessages().ShowMessage = [&messages](TMsgDlgType, const QString &text) { messages << text; };
    TBandReportSample report;
    report.OnPrinted = [this](TReport &) { ++Told; };
    report.Printer().PrinterName = QStringLiteral("refusing");
    report.Printer().Setup.Chosen = true;
    {
        TQRDravoPreview preview(report);
        preview.Prepare();
        preview.Action(QStringLiteral("Print"))->trigger();
        EXPECT_TRUE(preview.Action(QStringLiteral("Print"))->isEnabled());
    }
    StationMessages().ShowMessage = nullptr;
    EXPECT_EQ(messages, QStringList{QStringLiteral("The printer \"refusing\" did not take the job: it is not "
                                                   "accepting jobs (Out of paper); nothing was marked printed.")});
    EXPECT_EQ(Told, 0);
}

TEST_F(PrintService, TheWaitShowsABusyBarWhoseCancelCancelsTheJob)
{
    // The slow queue prints for a minute: the window waits with a busy
    // bar, and Cancel there cancels the job at the service.
    PrinterDialogs().JobWait = std::chrono::minutes(2);
    bool shown = false;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&shown] {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *busy = qobject_cast<QProgressDialog *>(widget); busy && busy->isVisible()) {
                shown = true;
                EXPECT_EQ(busy->maximum(), 0);
                EXPECT_TRUE(busy->labelText().contains(QStringLiteral("\"slow\"")));
                // The operator presses its Cancel.
                if (auto *button = busy->findChild<QPushButton *>(); button && button->isEnabled())
                    button->click();
            }
    });
    poll.start();
    TBandReportSample report;
    const TPrintResult result = PrintOn(report, QStringLiteral("slow"));
    poll.stop();
    EXPECT_TRUE(shown);
    EXPECT_FALSE(result.Played);
    EXPECT_EQ(result.Error, QStringLiteral("The printer \"slow\" did not take the job: the print was cancelled; "
                                           "nothing was marked printed."));
    EXPECT_EQ(Told, 0);
    EXPECT_EQ(SettledActiveJobs("slow", 0), 0);
}

TEST_F(PrintService, AJobStillPrintingWhenTheWaitEndsWasTaken)
{
    PrinterDialogs().JobWait = std::chrono::milliseconds(200);
    TBandReportSample report;
    const TPrintResult result = PrintOn(report, QStringLiteral("slow"), 2);
    EXPECT_TRUE(result.Played) << result.Error.toStdString();
    EXPECT_EQ(Told, 1);
    EXPECT_EQ(ActiveJobs("slow"), 1);
    // The copies are the service's to make.
    cups_job_t *jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, "slow", 1, CUPS_WHICHJOBS_ACTIVE);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(QString::fromUtf8(jobs[0].title), report.ReportTitle);
    const int id = jobs[0].id;
    cupsFreeJobs(count, jobs);
    ipp_t *request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, "ipp://localhost/printers/slow");
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", id);
    ipp_t *response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    ASSERT_TRUE(response);
    EXPECT_EQ(ippGetInteger(ippFindAttribute(response, "copies", IPP_TAG_INTEGER), 0), 2);
    EXPECT_STREQ(ippGetString(ippFindAttribute(response, "media", IPP_TAG_ZERO), 0, nullptr), "A4");
    ippDelete(response);
}

TEST_F(PrintService, APrinterTheSystemDoesNotKnowIsNeverReplacedWithoutAWord)
{
    struct TCase {
        std::optional<QString> Choice;
        bool Prints;
    };
    for (const TCase &c : {TCase{std::nullopt, false}, TCase{QStringLiteral("pdf"), true}}) {
        Told = 0;
        QStringList texts;
        QStringList offered;
        PrinterDialogs().ChoosePrinter = [&](QWidget *, const QString &text, const QStringList &names) {
            texts << text;
            offered = names;
            return c.Choice;
        };
        TBandReportSample report;
        const TPrintResult result = PrintOn(report, QStringLiteral("Gone 7f3a"));
        EXPECT_EQ(texts, QStringList{QStringLiteral("The printer \"Gone 7f3a\" is not available")});
        EXPECT_EQ(offered, SystemPrinters().Names);
        EXPECT_EQ(result.Played, c.Prints) << result.Error.toStdString();
        EXPECT_EQ(Told, c.Prints ? 1 : 0);
        EXPECT_EQ(result.Cancelled, !c.Prints);
        // The printer chosen is the report's from now on.
        EXPECT_EQ(report.Printer().PrinterName, c.Prints ? QStringLiteral("pdf") : QStringLiteral("Gone 7f3a"));
    }
}

TEST_F(PrintService, AQueueAddedWhileTheProgramRunsIsOfferedInTheNextPrintDialog)
{
    // A queue is added at the service ...
    ipp_t *request = ippNewRequest(IPP_OP_CUPS_ADD_MODIFY_PRINTER);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, "ipp://localhost/printers/late");
    ippAddString(request, IPP_TAG_PRINTER, IPP_TAG_URI, "device-uri", nullptr, "file:///dev/null");
    ippAddBoolean(request, IPP_TAG_PRINTER, "printer-is-accepting-jobs", 1);
    ippAddInteger(request, IPP_TAG_PRINTER, IPP_TAG_ENUM, "printer-state", IPP_PSTATE_IDLE);
    ippDelete(cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/admin/"));
    ASSERT_LE(cupsLastError(), IPP_STATUS_OK_CONFLICTING) << cupsLastErrorString();

    // ... and the next print dialog offers it.
    EXPECT_TRUE(SystemPrinters().Names.contains(QStringLiteral("late")));
    EXPECT_TRUE(QPrinterInfo::availablePrinterNames().contains(QStringLiteral("late")));
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer);
    dialog.show();
    QStringList offered;
    for (const QComboBox *box : dialog.findChildren<QComboBox *>())
        for (int i = 0; i < box->count(); ++i)
            offered << box->itemText(i);
    dialog.hide();
    EXPECT_TRUE(offered.contains(QStringLiteral("late"))) << offered.join(QLatin1Char('|')).toStdString();

    request = ippNewRequest(IPP_OP_CUPS_DELETE_PRINTER);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, "ipp://localhost/printers/late");
    ippDelete(cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/admin/"));
}

} // namespace
