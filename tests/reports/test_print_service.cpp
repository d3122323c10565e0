// Printing through the print service, against a CUPS server of the test's
// own: a job the service printed marks its pages printed, one it refused,
// a stopped printer, a cancelled job and a printer it does not know mark
// nothing and say why (a job that printed before the cancel reached the
// service is printed); a job still printing when the wait ends marks its
// pages once it has printed, followed past the print, and the desk is told
// once should its device then fail it (a try longer than the wait) or stop
// answering (for as long as a print's wait); a job
// left waiting
// on a printer that stopped, does not answer, or fails it over and over
// (however slowly) is no print, the operator chooses whether it goes, and
// one left marks once it prints after all; the desk hears of a job not
// printed yet and of a followed one that ends without printing; Print from
// the preview on a printer with a driver prints the pages the preview
// shows; a queue added while the program runs is offered.

#include "band_report_sample.h"
#include "match_cards_sample.h"
#include "pdf_reader.h"
#include "pdf_words.h"
#include "support/print_server.h"

#include "reports/cards/report_match_cards.h"
#include "reports/core/report_exports.h"
#include "reports/core/report_preview.h"
#include "reports/followed_jobs.h"
#include "reports/print_jobs.h"
#include "reports/printer_helpers.h"
#include "reports/signs/match_sign.h"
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
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>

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
        PreviewDialogs() = TPreviewDialogs();
        StationMessages().ShowMessage = nullptr;
        SuitePrintServer()->Continue();
        // No job of a test goes on into the next, nor a device's state.
        for (const char *queue : {"slow", "stopping", "retrying", "asleep", "dozing", "dragging"})
            TPrivatePrintServer::CancelJobs(queue);
        TPrivatePrintServer::ResumePrinter("stopping");
        TPrivatePrintServer::SetDefaultPrinter("pdf");
        SuitePrintServer()->HoldSlow();
        SuitePrintServer()->Unmend("stopping");
        SuitePrintServer()->Sleep("asleep");
        SuitePrintServer()->Sleep("dozing");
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

    // Waits (bounded) until ADone holds, the window's events running.
    static bool Eventually(const std::function<bool()> &ADone)
    {
        QElapsedTimer clock;
        clock.start();
        while (!ADone() && clock.elapsed() < 60000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        return ADone();
    }

    static constexpr std::chrono::milliseconds LongWait = std::chrono::minutes(2);
    int Told = 0;
    std::vector<int> Printed;
};

// The clock of a print's wait, moved on by the test: the wait ends when
// the test has seen what it waits for, not after real seconds.
class TWaitClock {
public:
    std::function<std::chrono::steady_clock::time_point()> Clock() const
    {
        const std::shared_ptr<std::atomic<long long>> ahead = FAhead;
        return [ahead] { return std::chrono::steady_clock::now() + std::chrono::milliseconds(ahead->load()); };
    }
    // Past any wait a test sets.
    void EndTheWait() { *FAhead += std::chrono::milliseconds(std::chrono::hours(1)).count(); }

private:
    std::shared_ptr<std::atomic<long long>> FAhead = std::make_shared<std::atomic<long long>>(0);
};

// Runs AStep every 20 ms while it lives (in the print's own event loop).
class TPoll {
public:
    explicit TPoll(std::function<void()> AStep)
    {
        QObject::connect(&FTimer, &QTimer::timeout, &FTimer, std::move(AStep));
        FTimer.start(20);
    }

private:
    QTimer FTimer;
};

// The active jobs of a queue, as the service lists them.
std::vector<cups_job_t> QueueJobs(const char *AName)
{
    cups_job_t *jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, AName, 0, CUPS_WHICHJOBS_ACTIVE);
    std::vector<cups_job_t> list(jobs, jobs + std::max(0, count));
    for (cups_job_t &job : list)
        job.dest = job.title = job.user = job.format = nullptr;
    cupsFreeJobs(count, jobs);
    return list;
}

TEST_F(PrintService, AJobTheServiceTookMarksItsPagesAndLandsAsTheExport)
{
    const TSystemPrinters printers = SystemPrinters();
    EXPECT_EQ(printers.Default, QStringLiteral("pdf"));
    EXPECT_EQ(printers.Names,
              (QStringList{QStringLiteral("asleep"), QStringLiteral("bordered"), QStringLiteral("dozing"),
                           QStringLiteral("dragging"), QStringLiteral("failing"), QStringLiteral("pdf"),
                           QStringLiteral("refusing"), QStringLiteral("retrying"), QStringLiteral("slow"),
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
        TPrintJobWait wait;
        wait.Wait = LongWait;
        const TPrintJobOutcome outcome =
            SubmitPrintJob(QString::fromLatin1(c.Printer), pdf, TPrintJobOptions(), wait, cancel);
        EXPECT_EQ(outcome.State, c.State);
        EXPECT_FALSE(outcome.Printed());
        EXPECT_TRUE(outcome.Waiting());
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

TEST_F(PrintService, ACancelWhileThePrinterIsLookedForPrintsNothing)
{
    // The print service is slow to answer: the busy bar that looks for
    // the printer shows, and its Cancel ends the print there.
    const auto jobsOfPdf = [] {
        cups_job_t *jobs = nullptr;
        const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, "pdf", 0, CUPS_WHICHJOBS_ALL);
        cupsFreeJobs(count, jobs);
        return count;
    };
    const int before = jobsOfPdf();
    TBandReportSample report;
    report.OnPrinted = [this](TReport &) { ++Told; };
    report.Printer().PrinterName = QStringLiteral("pdf");
    QPrinter printer(QPrinter::HighResolution);
    ApplyPrinterSetup(report.Printer(), printer);
    bool cancelled = false;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&cancelled] {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *busy = qobject_cast<QProgressDialog *>(widget);
                busy && busy->isVisible() && !cancelled &&
                busy->labelText() == QStringLiteral("Looking for the printer \"pdf\"...")) {
                if (auto *button = busy->findChild<QPushButton *>()) {
                    button->click();
                    cancelled = true;
                    // The service answers again.
                    SuitePrintServer()->Continue();
                }
            }
    });
    ASSERT_TRUE(SuitePrintServer()->Pause());
    poll.start();
    const TPrintResult result = PrintReportOnPrinter(report, printer);
    poll.stop();
    ASSERT_TRUE(SuitePrintServer()->Continue());
    EXPECT_TRUE(cancelled);
    EXPECT_TRUE(result.Cancelled);
    EXPECT_FALSE(result.Played);
    EXPECT_EQ(Told, 0);
    EXPECT_EQ(jobsOfPdf(), before);
}

TEST_F(PrintService, ACancelThatComesAfterTheJobHasPrintedLeavesItPrinted)
{
    // The desk's Cancel reaches the service just after the job completed:
    // the service cancels no finished job, and its pages are on paper.
    TBandReportSample report;
    report.Prepare();
    const QByteArray pdf = ReportPDF(report.Printer(), {1}, QPageSize(QPageSize::A4));
    std::atomic<bool> cancel{false};
    bool completed = false;
    TPrintJobWait wait;
    wait.Wait = LongWait;
    // Read first once the job is at the service: it prints to its end,
    // then the desk cancels.
    wait.Clock = [&cancel, &completed] {
        if (!cancel) {
            SuitePrintServer()->ReleaseSlow();
            completed = SettledActiveJobs("slow", 0) == 0;
            cancel = true;
        }
        return std::chrono::steady_clock::now();
    };
    const TPrintJobOutcome outcome = SubmitPrintJob(QStringLiteral("slow"), pdf, TPrintJobOptions(), wait, cancel);
    ASSERT_TRUE(completed);
    EXPECT_EQ(outcome.State, TPrintJobState::pjCompleted);
    EXPECT_TRUE(outcome.Printed());
    EXPECT_TRUE(outcome.Reason.isEmpty()) << outcome.Reason.toStdString();

    // A job cancelled while it prints is cancelled.
    SuitePrintServer()->HoldSlow();
    std::atomic<bool> cancelNow{false};
    wait.Clock = [&cancelNow] {
        cancelNow = true;
        return std::chrono::steady_clock::now();
    };
    const TPrintJobOutcome cancelled = SubmitPrintJob(QStringLiteral("slow"), pdf, TPrintJobOptions(), wait, cancelNow);
    EXPECT_EQ(cancelled.State, TPrintJobState::pjCancelled);
    EXPECT_EQ(cancelled.Reason.toStdString(), "the print was cancelled");
    EXPECT_EQ(SettledActiveJobs("slow", 0), 0);
}

TEST_F(PrintService, AJobStillPrintingWhenTheWaitEndsMarksOnceItHasPrinted)
{
    // The slow queue prints until the test lets it: the wait ends first.
    PrinterDialogs().JobWait = std::chrono::milliseconds(200);
    QStringList log;
    TFollowedPrintJobs jobs([&log](const QString &text) { log << text; });
    jobs.PollInterval = std::chrono::milliseconds(20);
    TBandReportSample report;
    report.PrintJobs = &jobs;
    int marked = 0;
    std::vector<int> followedPages;
    report.OnPrintFollowed = [&](TReport &r) {
        followedPages = r.PrintedPages();
        return [&marked]() {
            ++marked;
            return QStringLiteral("4 pages");
        };
    };
    const TPrintResult result = PrintOn(report, QStringLiteral("slow"), 2);
    EXPECT_TRUE(result.Played) << result.Error.toStdString();
    EXPECT_TRUE(result.Pending);
    EXPECT_TRUE(result.Error.isEmpty());
    // Nothing is printed yet: nothing marked, the job followed.
    EXPECT_EQ(Told, 0);
    EXPECT_TRUE(report.PrintedPages().empty());
    EXPECT_EQ(followedPages, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(marked, 0);
    EXPECT_EQ(jobs.Count(), 1);
    EXPECT_EQ(ActiveJobs("slow"), 1);
    // The copies are the service's to make.
    cups_job_t *list = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &list, "slow", 1, CUPS_WHICHJOBS_ACTIVE);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(QString::fromUtf8(list[0].title), report.ReportTitle);
    const int id = list[0].id;
    cupsFreeJobs(count, list);
    EXPECT_TRUE(jobs.Follows(QStringLiteral("slow"), id));
    ipp_t *request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, "ipp://localhost/printers/slow");
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", id);
    ipp_t *response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    ASSERT_TRUE(response);
    EXPECT_EQ(ippGetInteger(ippFindAttribute(response, "copies", IPP_TAG_INTEGER), 0), 2);
    EXPECT_STREQ(ippGetString(ippFindAttribute(response, "media", IPP_TAG_ZERO), 0, nullptr), "A4");
    ippDelete(response);

    // Printed, while a fetch holds the marks: marked once it is over.
    const QString name = QStringLiteral("Print job %1 on \"slow\" (%2)").arg(id).arg(report.ReportTitle);
    jobs.Hold();
    SuitePrintServer()->ReleaseSlow();
    EXPECT_TRUE(Eventually([&] { return jobs.Count() == 0; }));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(marked, 0);
    jobs.Release();
    EXPECT_EQ(marked, 1);
    EXPECT_TRUE(log.contains(name + QStringLiteral(" has printed: 4 pages."))) << log.join(u'|').toStdString();
    EXPECT_TRUE(log.contains(name + QStringLiteral(" waits at the print service; what it prints is marked printed "
                                                   "once it has printed.")))
        << log.join(u'|').toStdString();

    // A job cancelled at the service marks nothing; one still printing when
    // the following ends neither, and the log names it.
    SuitePrintServer()->HoldSlow();
    ASSERT_TRUE(PrintOn(report, QStringLiteral("slow")).Pending);
    TPrivatePrintServer::CancelJobs("slow");
    EXPECT_TRUE(Eventually([&] {
        return !log.filter(QRegularExpression(QStringLiteral("was cancelled at the print service; nothing was "
                                                             "marked printed\\.$")))
                    .isEmpty();
    })) << log.join(u'|').toStdString();
    EXPECT_EQ(jobs.Count(), 0);
    ASSERT_TRUE(PrintOn(report, QStringLiteral("slow")).Pending);
    jobs.Stop();
    EXPECT_EQ(log.filter(QStringLiteral("had not printed when the station closed; nothing was marked printed for "
                                        "it."))
                  .size(),
              1)
        << log.join(u'|').toStdString();
    EXPECT_EQ(marked, 1);
    EXPECT_EQ(Told, 0);
}

TEST_F(PrintService, APrinterThatDoesNotAnswerIsToldWhenTheWaitEndsAndALeftJobMarksOnceItPrints)
{
    // The wait ends as soon as the test has seen the printer say it does
    // not answer.
    QStringList log;
    TFollowedPrintJobs jobs([&log](const QString &text) { log << text; });
    jobs.PollInterval = std::chrono::milliseconds(20);
    for (const bool cancel : {true, false}) {
        SCOPED_TRACE(cancel ? "cancelled" : "left");
        TWaitClock clock;
        PrinterDialogs().JobWaitClock = clock.Clock();
        bool seen = false;
        const TPoll poll([&] {
            if (!seen && PrintDestinationState(QStringLiteral("asleep")).NotPrinting) {
                seen = true;
                clock.EndTheWait();
            }
        });
        QStringList asked;
        PrinterDialogs().CancelWaitingJob = [&asked, cancel](QWidget *, const QString &text) {
            asked << text;
            return cancel;
        };
        TBandReportSample report;
        report.PrintJobs = &jobs;
        int marked = 0;
        report.OnPrintFollowed = [&marked](TReport &) {
            return [&marked]() {
                ++marked;
                return QString();
            };
        };
        Told = 0;
        const TPrintResult result = PrintOn(report, QStringLiteral("asleep"));
        EXPECT_TRUE(seen);
        EXPECT_EQ(asked.join(u'|').toStdString(), "The printer \"asleep\" does not answer: The printer is not "
                                                  "responding. The job waits on it; nothing was marked printed.");
        EXPECT_EQ(result.Error, asked.value(0));
        EXPECT_FALSE(result.Played);
        EXPECT_TRUE(result.Cancelled);
        EXPECT_EQ(Told, 0);
        EXPECT_EQ(marked, 0);
        if (cancel) {
            EXPECT_EQ(SettledActiveJobs("asleep", 0), 0);
            EXPECT_EQ(jobs.Count(), 0);
            continue;
        }
        // Left, it prints once the printer wakes, and marks then, once.
        EXPECT_EQ(ActiveJobs("asleep"), 1);
        EXPECT_EQ(jobs.Count(), 1);
        SuitePrintServer()->Wake("asleep");
        EXPECT_TRUE(Eventually([&] { return marked > 0; }));
        EXPECT_EQ(marked, 1);
        EXPECT_EQ(jobs.Count(), 0);
        EXPECT_EQ(
            log.filter(QRegularExpression(QStringLiteral("^Print job \\d+ on \"asleep\" \\(.*\\) has printed\\.$")))
                .size(),
            1)
            << log.join(u'|').toStdString();
    }
}

TEST_F(PrintService, AJobADeviceFailsSlowlyIsToldWhenTheWaitEndsAfterOneFailedTry)
{
    // Each try of the dragging queue's device takes as long as the test
    // lets it: the first fails once the test has seen it run, and the wait
    // ends once the service has started the job again.
    TWaitClock clock;
    PrinterDialogs().JobWaitClock = clock.Clock();
    int firstStart = 0;
    QElapsedTimer running;
    bool tryEnded = false;
    bool waitEnded = false;
    const TPoll poll([&] {
        const std::vector<cups_job_t> active = QueueJobs("dragging");
        if (active.size() != 1 || active[0].state != IPP_JSTATE_PROCESSING || waitEnded)
            return;
        const int started = static_cast<int>(active[0].processing_time);
        if (firstStart == 0) {
            firstStart = started;
            running.start();
        } else if (!tryEnded && running.elapsed() > 300) {
            // The print has seen the first try run.
            SuitePrintServer()->EndTry("dragging");
            tryEnded = true;
        } else if (tryEnded && started != firstStart) {
            clock.EndTheWait();
            waitEnded = true;
        }
    });
    QStringList log;
    TFollowedPrintJobs jobs([&log](const QString &text) { log << text; });
    QStringList asked;
    PrinterDialogs().CancelWaitingJob = [&asked](QWidget *, const QString &text) {
        asked << text;
        return false;
    };
    TBandReportSample report;
    report.PrintJobs = &jobs;
    report.OnPrintFollowed = [](TReport &) { return []() { return QString(); }; };
    const TPrintResult result = PrintOn(report, QStringLiteral("dragging"));
    EXPECT_TRUE(waitEnded);
    EXPECT_EQ(asked.join(u'|').toStdString(), "The printer \"dragging\" fails the job over and over: Paper jam. The "
                                              "job waits on it; nothing was marked printed.");
    EXPECT_FALSE(result.Played);
    EXPECT_TRUE(result.Cancelled);
    EXPECT_EQ(Told, 0);
    // Left: it stays at the service, followed.
    EXPECT_EQ(ActiveJobs("dragging"), 1);
    EXPECT_EQ(jobs.Count(), 1);
}

TEST_F(PrintService, AJobStillPrintingWhenTheWaitEndsThatItsDeviceThenFailsIsToldOnce)
{
    // A device whose one try outlasts the wait: the job is still printing
    // when the wait ends, followed on; when the try fails and the service
    // starts the job again (retry-current-job), or stops the printer
    // (stop-printer), the desk is told once, as it is told when the wait
    // sees it; nothing is marked and the job stays followed.
    QStringList log;
    QStringList told;
    TFollowedPrintJobs jobs([&log](const QString &text) { log << text; });
    jobs.PollInterval = std::chrono::milliseconds(20);
    jobs.OnNotice = [&told](const QString &text) { told << text; };
    int marked = 0;
    TBandReportSample report;
    report.PrintJobs = &jobs;
    report.OnPrintFollowed = [&marked](TReport &) {
        return [&marked]() {
            ++marked;
            return QString();
        };
    };
    const auto errorPolicy = [](const char *APolicy) {
        ipp_t *request = ippNewRequest(IPP_OP_CUPS_ADD_MODIFY_PRINTER);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                     "ipp://localhost/printers/dragging");
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
        ippAddString(request, IPP_TAG_PRINTER, IPP_TAG_NAME, "printer-error-policy", nullptr, APolicy);
        ippDelete(cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/admin/"));
        return cupsLastError() <= IPP_STATUS_OK_CONFLICTING;
    };
    struct TCase {
        const char *Policy;
        const char *Told;
    };
    const TCase cases[] = {
        {"retry-current-job", "The printer \"dragging\" fails the job over and over: Paper jam. The job waits on it; "
                              "nothing was marked printed."},
        {"stop-printer",
         "The printer \"dragging\" stopped: Paper jam. The job waits on it; nothing was marked printed."},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Policy);
        ASSERT_TRUE(errorPolicy(c.Policy)) << cupsLastErrorString();
        told.clear();
        // The wait ends while the device's first try runs.
        TWaitClock clock;
        PrinterDialogs().JobWaitClock = clock.Clock();
        QElapsedTimer running;
        bool waitEnded = false;
        const TPoll poll([&] {
            const std::vector<cups_job_t> active = QueueJobs("dragging");
            if (waitEnded || active.size() != 1 || active[0].state != IPP_JSTATE_PROCESSING)
                return;
            if (!running.isValid())
                running.start();
            else if (running.elapsed() > 300) {
                clock.EndTheWait();
                waitEnded = true;
            }
        });
        const TPrintResult result = PrintOn(report, QStringLiteral("dragging"));
        ASSERT_TRUE(waitEnded);
        EXPECT_TRUE(result.Pending) << result.Error.toStdString();
        EXPECT_EQ(told, QStringList{TFollowedPrintJobs::PendingNotice(QStringLiteral("dragging"))});
        ASSERT_EQ(jobs.Count(), 1);
        told.clear();
        // The try fails: told once, whatever follows, in the words the
        // printer said in the try that failed (the next try says nothing).
        SuitePrintServer()->Hush("dragging");
        SuitePrintServer()->EndTry("dragging");
        EXPECT_TRUE(Eventually([&] { return !told.isEmpty(); })) << SuitePrintServer()->Log().toStdString();
        EXPECT_EQ(told.join(u'|').toStdString(), c.Told);
        if (std::string(c.Policy) == "retry-current-job") {
            // The next try fails too: nothing more is said.
            SuitePrintServer()->EndTry("dragging");
            const auto started = [] {
                const std::vector<cups_job_t> active = QueueJobs("dragging");
                return active.size() == 1 ? static_cast<int>(active[0].processing_time) : 0;
            };
            const int second = started();
            EXPECT_TRUE(Eventually([&] { return started() != second && started() != 0; }));
            QApplication::processEvents();
            EXPECT_EQ(told.size(), 1) << told.join(u'|').toStdString();
        }
        EXPECT_EQ(marked, 0);
        EXPECT_EQ(Told, 0);
        EXPECT_EQ(jobs.Count(), 1);
        EXPECT_TRUE(log.contains(QStringLiteral("Print job %1 on \"dragging\" (%2): %3")
                                     .arg(QueueJobs("dragging").front().id)
                                     .arg(report.ReportTitle, QString::fromLatin1(c.Told))))
            << log.join(u'|').toStdString();
        jobs.Stop();
        SuitePrintServer()->Unhush("dragging");
        TPrivatePrintServer::CancelJobs("dragging");
        EXPECT_EQ(SettledActiveJobs("dragging", 0), 0);
        TPrivatePrintServer::ResumePrinter("dragging");
    }
    ASSERT_TRUE(errorPolicy("retry-current-job"));
}

TEST_F(PrintService, AJobStillPrintingWhenTheWaitEndsWhosePrinterThenStopsAnsweringIsToldOnce)
{
    // The printer prints when the wait ends, then does not answer: once it
    // has said so for as long as the follower waits, the desk is told, as
    // it is told when the print's wait sees it; nothing is marked until
    // the printer answers again and the job completes.
    QStringList log;
    QStringList told;
    TFollowedPrintJobs jobs([&log](const QString &text) { log << text; });
    jobs.PollInterval = std::chrono::milliseconds(20);
    jobs.NotAnsweringAfter = std::chrono::milliseconds(200);
    jobs.OnNotice = [&told](const QString &text) { told << text; };
    int marked = 0;
    TBandReportSample report;
    report.PrintJobs = &jobs;
    report.OnPrintFollowed = [&marked](TReport &) {
        return [&marked]() {
            ++marked;
            return QString();
        };
    };
    // The wait ends while the device prints.
    TWaitClock clock;
    PrinterDialogs().JobWaitClock = clock.Clock();
    bool waitEnded = false;
    const TPoll poll([&] {
        const std::vector<cups_job_t> active = QueueJobs("dozing");
        if (!waitEnded && active.size() == 1 && active[0].state == IPP_JSTATE_PROCESSING) {
            clock.EndTheWait();
            waitEnded = true;
        }
    });
    const TPrintResult result = PrintOn(report, QStringLiteral("dozing"));
    ASSERT_TRUE(waitEnded);
    EXPECT_TRUE(result.Pending) << result.Error.toStdString();
    EXPECT_EQ(told, QStringList{TFollowedPrintJobs::PendingNotice(QStringLiteral("dozing"))});
    ASSERT_EQ(jobs.Count(), 1);
    told.clear();

    SuitePrintServer()->DozeOff("dozing");
    const QString text = QStringLiteral("The printer \"dozing\" does not answer: The printer is not responding. The "
                                        "job waits on it; nothing was marked printed.");
    EXPECT_TRUE(Eventually([&] { return !told.isEmpty(); })) << SuitePrintServer()->Log().toStdString();
    EXPECT_EQ(told.join(u'|'), text);
    EXPECT_EQ(marked, 0);
    EXPECT_EQ(jobs.Count(), 1);

    // Answering again, it prints the job: marked then, nothing more said.
    SuitePrintServer()->Wake("dozing");
    EXPECT_TRUE(Eventually([&] { return marked == 1 && jobs.Count() == 0; }));
    QApplication::processEvents();
    EXPECT_EQ(told.join(u'|'), text);
    EXPECT_EQ(Told, 0);
    EXPECT_EQ(log.filter(QStringLiteral("does not answer")).size(), 1) << log.join(u'|').toStdString();
    EXPECT_EQ(log.filter(QStringLiteral(") has printed")).size(), 1) << log.join(u'|').toStdString();
}

TEST_F(PrintService, AJobLeftOnAStoppedPrinterMarksOnceThePrinterPrintsIt)
{
    QStringList log;
    TFollowedPrintJobs jobs([&log](const QString &text) { log << text; });
    jobs.PollInterval = std::chrono::milliseconds(20);
    PrinterDialogs().CancelWaitingJob = [](QWidget *, const QString &) { return false; };
    TBandReportSample report;
    report.PrintJobs = &jobs;
    int marked = 0;
    report.OnPrintFollowed = [&marked](TReport &) {
        return [&marked]() {
            ++marked;
            return QString();
        };
    };
    const TPrintResult result = PrintOn(report, QStringLiteral("stopping"));
    EXPECT_TRUE(result.Cancelled);
    EXPECT_EQ(marked, 0);
    EXPECT_EQ(jobs.Count(), 1);
    // Mended and started again, the printer prints the job: marked once.
    SuitePrintServer()->Mend("stopping");
    EXPECT_TRUE(TPrivatePrintServer::ResumePrinter("stopping"));
    EXPECT_TRUE(Eventually([&] { return marked > 0; }));
    EXPECT_EQ(marked, 1);
    EXPECT_EQ(Told, 0);
    EXPECT_EQ(jobs.Count(), 0);
}

TEST_F(PrintService, TheDeskIsToldOfAJobNotPrintedYetAndOfAFollowedJobThatEndsWithoutPrinting)
{
    QStringList log;
    QStringList told;
    TFollowedPrintJobs jobs([&log](const QString &text) { log << text; });
    jobs.PollInterval = std::chrono::milliseconds(20);
    jobs.OnNotice = [&told](const QString &text) { told << text; };
    const auto marksNothing = [](TReport &) { return []() { return QStringLiteral("marked"); }; };
    const auto onlyJob = [](const char *AName) {
        const std::vector<cups_job_t> active = QueueJobs(AName);
        return active.size() == 1 ? active[0].id : 0;
    };

    // Still printing when the wait ends: the desk hears at once that
    // nothing is marked yet; cancelled at the print service later, it hears
    // that too, the job named as the log names it.
    PrinterDialogs().JobWait = std::chrono::milliseconds(200);
    TBandReportSample report;
    report.PrintJobs = &jobs;
    report.OnPrintFollowed = marksNothing;
    const TPrintResult pending = PrintOn(report, QStringLiteral("slow"));
    EXPECT_TRUE(pending.Pending) << pending.Error.toStdString();
    EXPECT_EQ(told.join(u'|').toStdString(), "The printer \"slow\" has not finished the job yet; its score sheets "
                                             "are marked printed once it has printed them.");
    const int slowJob = onlyJob("slow");
    ASSERT_GT(slowJob, 0);
    told.clear();
    TPrivatePrintServer::CancelJobs("slow");
    EXPECT_TRUE(Eventually([&] { return !told.isEmpty(); }));
    const QString slowName = QStringLiteral("job %1 on \"slow\" (%2)").arg(slowJob).arg(report.ReportTitle);
    EXPECT_EQ(told, QStringList{QStringLiteral("The print ") + slowName +
                                QStringLiteral(" was cancelled at the print service; nothing was marked printed.")});
    EXPECT_TRUE(log.contains(QStringLiteral("Print ") + slowName +
                             QStringLiteral(" was cancelled at the print service; nothing was marked printed.")))
        << log.join(u'|').toStdString();

    // Left on a printer that does not answer: the desk was asked when the
    // wait ended, and hears nothing more until the printer gives up on it.
    TWaitClock clock;
    PrinterDialogs().JobWait = LongWait;
    PrinterDialogs().JobWaitClock = clock.Clock();
    const TPoll poll([&] {
        if (PrintDestinationState(QStringLiteral("asleep")).NotPrinting)
            clock.EndTheWait();
    });
    QStringList asked;
    PrinterDialogs().CancelWaitingJob = [&asked](QWidget *, const QString &text) {
        asked << text;
        return false;
    };
    told.clear();
    const TPrintResult left = PrintOn(report, QStringLiteral("asleep"));
    EXPECT_TRUE(left.Cancelled);
    EXPECT_EQ(asked.size(), 1);
    EXPECT_TRUE(told.isEmpty()) << told.join(u'|').toStdString();
    const int asleepJob = onlyJob("asleep");
    ASSERT_GT(asleepJob, 0);
    EXPECT_TRUE(jobs.Follows(QStringLiteral("asleep"), asleepJob));
    SuitePrintServer()->GiveUp("asleep");
    EXPECT_TRUE(Eventually([&] { return !told.isEmpty(); })) << SuitePrintServer()->Log().toStdString();
    EXPECT_EQ(told.join(u'|'),
              QStringLiteral("The print job %1 on \"asleep\" (%2) was aborted: The printer is not responding; "
                             "nothing was marked printed.")
                  .arg(asleepJob)
                  .arg(report.ReportTitle));
    EXPECT_EQ(jobs.Count(), 0);
    EXPECT_EQ(Told, 0);

    // A job the desk asked to cancel (the service had not done it then)
    // that ends cancelled is not told again; the log has it.
    SuitePrintServer()->Sleep("asleep");
    PrinterDialogs() = TPrinterDialogs();
    PrinterDialogs().JobWait = std::chrono::milliseconds(200);
    TBandReportSample unfollowed;
    ASSERT_TRUE(PrintOn(unfollowed, QStringLiteral("slow")).Pending);
    const int cancelAsked = onlyJob("slow");
    ASSERT_GT(cancelAsked, 0);
    told.clear();
    jobs.Follow(
        QStringLiteral("slow"), cancelAsked, QStringLiteral("Sheets"), [] { return QString(); },
        TFollowedAs::faCancelAsked);
    TPrivatePrintServer::CancelJobs("slow");
    const QString cancelled =
        QStringLiteral("Print job %1 on \"slow\" (Sheets) was cancelled at the print service; nothing was marked "
                       "printed.")
            .arg(cancelAsked);
    EXPECT_TRUE(Eventually([&] { return log.contains(cancelled); })) << log.join(u'|').toStdString();
    EXPECT_TRUE(told.isEmpty()) << told.join(u'|').toStdString();

    // An end the following has seen when the station closes goes to the
    // log alone: the desk is leaving.
    ASSERT_TRUE(PrintOn(unfollowed, QStringLiteral("slow")).Pending);
    const int atClose = onlyJob("slow");
    ASSERT_GT(atClose, 0);
    jobs.Follow(QStringLiteral("slow"), atClose, QStringLiteral("Sheets"), [] { return QString(); });
    TPrivatePrintServer::CancelJobs("slow");
    // The worker lets go of the job when it has seen the end, and hands
    // the end to this thread, which does not take it before the close.
    QElapsedTimer seen;
    seen.start();
    while (jobs.Count() > 0 && seen.elapsed() < 60000)
        QThread::msleep(20);
    ASSERT_EQ(jobs.Count(), 0);
    jobs.Stop();
    EXPECT_TRUE(log.contains(QStringLiteral("Print job %1 on \"slow\" (Sheets) was cancelled at the print service; "
                                            "nothing was marked printed.")
                                 .arg(atClose)))
        << log.join(u'|').toStdString();
    EXPECT_TRUE(told.isEmpty()) << told.join(u'|').toStdString();
}

TEST_F(PrintService, PrintFromThePreviewOnAPrinterWithADriverPrintsThePagesThePreviewShows)
{
    // The default printer has a driver and a border it cannot print: the
    // reports are laid out for it, turned as they are, and Print straight
    // from the preview (no Print Setup) gives the print dialog that page.
    ASSERT_TRUE(TPrivatePrintServer::SetDefaultPrinter("bordered"));
    ASSERT_EQ(QPrinterInfo::defaultPrinterName(), QStringLiteral("bordered"));
    TMatchCardsSample sample;
    TMatchList signs;
    struct TCase {
        const char *Name;
        std::function<std::unique_ptr<TReport>()> Make;
    };
    const TCase cases[] = {
        {"match cards", [&sample] { return std::unique_ptr<TReport>(MatchCardsOfFirstDay(sample)); }},
        {"match signs", [&sample, &signs] { return std::unique_ptr<TReport>(MatchSignsOfFirstDay(sample, 5, signs)); }},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        std::unique_ptr<TReport> report = c.Make();
        InitReportPrinter(report->Printer());
        ASSERT_EQ(report->Printer().PrinterName, QStringLiteral("bordered"));
        ASSERT_EQ(report->Printer().Orientation, QPageLayout::Landscape);
        QFile::remove(SuitePrintServer()->BorderedFile());
        std::optional<QPageLayout> offered;
        PreviewDialogs().AskPrinter = [&offered](QWidget *, QPrinter &printer) {
            offered = printer.pageLayout();
            return true;
        };
        TQRDravoPreview preview(*report);
        preview.Prepare();
        const int pages = preview.PageCount();
        ASSERT_GT(pages, 1);
        preview.PrintReport();
        ASSERT_TRUE(offered.has_value());
        EXPECT_EQ(offered->orientation(), QPageLayout::Landscape);
        EXPECT_EQ(offered->pageSize().id(), QPageSize::A4);
        EXPECT_EQ(preview.PageCount(), pages);
        // The paper as the preview showed it: as many pages, turned A4,
        // every word inside what the printer can print.
        ASSERT_TRUE(QFile::exists(SuitePrintServer()->BorderedFile())) << SuitePrintServer()->Log().toStdString();
        const std::vector<TPdfPage> printed = PdfPages(SuitePrintServer()->BorderedFile());
        EXPECT_EQ(static_cast<int>(printed.size()), pages);
        const QMarginsF border = report->Printer().Unprintable();
        EXPECT_GT(border.left(), 10);
        size_t words = 0;
        for (const TPdfPage &page : printed) {
            EXPECT_NEAR(page.Width, 297, 0.5);
            EXPECT_NEAR(page.Height, 210, 0.5);
            for (const TPdfBox &w : page.Words) {
                ++words;
                EXPECT_TRUE(w.Left >= border.left() - 0.2 && w.Top >= border.top() - 0.2 &&
                            w.Right <= page.Width - border.right() + 0.2 &&
                            w.Bottom <= page.Height - border.bottom() + 0.2)
                    << w.Text.toStdString() << " at " << w.Left << ", " << w.Top;
            }
        }
        EXPECT_GT(words, 20u);
    }
    EXPECT_TRUE(Eventually([] { return ActiveJobs("bordered") == 0; }));
}

TEST_F(PrintService, APaperThePrinterDoesNotHaveIsLaidOutAgainAndShownBeforeItPrints)
{
    // A3 on a printer that has A4, A5 and Letter: the print stops, the
    // report laid out for the printer's A4, turned as it was; the next
    // Print prints what the preview now shows.
    QStringList messages;
    StationMessages().ShowMessage = [&messages](TMsgDlgType, const QString &text) { messages << text; };
    TMatchCardsSample sample;
    std::unique_ptr<TqrMatchCards> report = MatchCardsOfFirstDay(sample);
    report->Printer().PrinterName = QStringLiteral("bordered");
    report->Printer().PaperWidthMM = 297;
    report->Printer().PaperHeightMM = 420;
    QFile::remove(SuitePrintServer()->BorderedFile());
    int asked = 0;
    PreviewDialogs().AskPrinter = [&asked](QWidget *, QPrinter &) {
        ++asked;
        return true;
    };
    TQRDravoPreview preview(*report);
    preview.Prepare();
    const int onA3 = preview.PageCount();
    preview.PrintReport();
    EXPECT_EQ(messages, QStringList{QStringLiteral("The printer \"bordered\" does not take the report's page (A3 "
                                                   "landscape); the report is laid out again for A4 landscape, as "
                                                   "the preview shows it now.")});
    EXPECT_EQ(asked, 0);
    EXPECT_FALSE(QFile::exists(SuitePrintServer()->BorderedFile()));
    EXPECT_EQ(ActiveJobs("bordered"), 0);
    EXPECT_NEAR(report->Printer().PaperHeightMM, 297, 0.5);
    EXPECT_EQ(report->Printer().Orientation, QPageLayout::Landscape);
    const int onA4 = preview.PageCount();
    EXPECT_GT(onA4, onA3);

    messages.clear();
    preview.PrintReport();
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
    EXPECT_EQ(asked, 1);
    ASSERT_TRUE(QFile::exists(SuitePrintServer()->BorderedFile())) << SuitePrintServer()->Log().toStdString();
    const std::vector<TPdfPage> printed = PdfPages(SuitePrintServer()->BorderedFile());
    EXPECT_EQ(static_cast<int>(printed.size()), onA4);
    for (const TPdfPage &page : printed) {
        EXPECT_NEAR(page.Width, 297, 0.5);
        EXPECT_NEAR(page.Height, 210, 0.5);
    }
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
