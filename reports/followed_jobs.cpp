/*
 * Polls the print service for jobs that outlived their print and turns each end into a log line, a
 * notice or the job's marks. Follow adds a job to FJobs and starts a worker thread when none runs;
 * Run asks about copies of the jobs with FLock released, then matches the answers to FJobs by
 * printer and job number. What it finds goes as queued calls to FContext, where Ended and Failing
 * act on it. FLock guards FJobs, FRunning and FStopping, while FHeld, FWaiting and FStoppingNow
 * are used without it, outside the worker. Stop has to join the worker before it replaces
 * FContext.
 */
#include "reports/followed_jobs.h"

#include "reports/print_jobs.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <exception>

TFollowedPrintJobs::TFollowedPrintJobs(std::function<void(const QString &)> ALog)
    : FLog(std::move(ALog)), FContext(std::make_unique<QObject>())
{
    // Calling an empty std::function throws, so a no-op stands in and FLog can be called
    // everywhere without a test.
    if (!FLog)
        FLog = [](const QString &) {};
}

TFollowedPrintJobs::~TFollowedPrintJobs()
{
    // The worker uses this object, and destroying a std::thread that is still joinable ends the
    // program, so it is joined first.
    Stop();
}

namespace {

// A job as the log and the desk name it, after "Print" or "The print".
QString JobWords(const QString &APrinter, int AJobID, const QString &ATitle)
{
    // The printer's name goes in last, so a "%1" inside it is not taken for a place marker. Job 12
    // on Desk titled Scores gives: job 12 on "Desk" (Scores), with a leading space for the word
    // before it.
    QString text = QStringLiteral(" job %1 on \"%2\"").arg(AJobID).arg(APrinter);
    if (!ATitle.isEmpty())
        text += QStringLiteral(" (%1)").arg(ATitle);
    return text;
}

} // namespace

QString TFollowedPrintJobs::Named(const TJob &AJob)
{
    return QStringLiteral("Print") + JobWords(AJob.Printer, AJob.JobID, AJob.Title);
}

QString TFollowedPrintJobs::PendingNotice(const QString &APrinter)
{
    return QStringLiteral("The printer \"%1\" has not finished the job yet; its score sheets are marked printed "
                          "once it has printed them.")
        .arg(APrinter);
}

void TFollowedPrintJobs::Tell(const QString &AText) const
{
    if (OnNotice && !FStoppingNow)
        OnNotice(AText);
}

void TFollowedPrintJobs::Follow(const QString &APrinter, int AJobID, const QString &ATitle,
                                std::function<QString()> ACompleted, TFollowedAs AAs, int AStartedAt,
                                const QString &APrinterWords)
{
    // The values follow the order of TJob's fields; the last two say that the desk has not been
    // told and that no silence is being timed.
    TJob job{APrinter, AJobID, ATitle, std::move(ACompleted), AAs, AStartedAt, APrinterWords, false, {}};
    // The log and the notice come before FLock is taken: the mutex is not recursive, so a handler
    // that called Count or Follows under it would deadlock.
    FLog(Named(job) +
         QStringLiteral(" waits at the print service; what it prints is marked printed once it has printed."));
    // The desk has been told of a job left, or cancelled, in the question
    // it answered; a job still printing it hears of now.
    if (AAs == TFollowedAs::faPending)
        Tell(PendingNotice(APrinter));
    std::lock_guard<std::mutex> lock(FLock);
    FJobs.push_back(std::move(job));
    // The worker clears FRunning under this lock as its last act. True here means it will still
    // see the new job; false means it no longer needs the lock, so the join below cannot deadlock
    // although the lock is held.
    if (FRunning) {
        FWake.notify_all();
        return;
    }
    // The worker of an earlier run of jobs has ended (or never ran).
    if (FWorker.joinable())
        FWorker.join();
    FStopping = false;
    FRunning = true;
    FWorker = std::thread([this] { Run(); });
}

int TFollowedPrintJobs::Count() const
{
    std::lock_guard<std::mutex> lock(FLock);
    return static_cast<int>(FJobs.size());
}

bool TFollowedPrintJobs::Follows(const QString &APrinter, int AJobID) const
{
    std::lock_guard<std::mutex> lock(FLock);
    for (const TJob &job : FJobs)
        if (job.JobID == AJobID && job.Printer == APrinter)
            return true;
    return false;
}

void TFollowedPrintJobs::Run()
{
    std::unique_lock<std::mutex> lock(FLock);
    while (!FStopping && !FJobs.empty()) {
        // Only FStopping ends the wait early. A job added meanwhile is first asked about when the
        // interval is over.
        FWake.wait_for(lock, PollInterval, [this] { return FStopping; });
        if (FStopping)
            break;
        // Just what the question needs is copied, so FJobs may grow or reallocate while the lock
        // is released.
        struct TAsked {
            QString Printer;
            int JobID;
            TPrintJobOutcome Outcome;
        };
        std::vector<TAsked> asked;
        for (const TJob &job : FJobs)
            asked.push_back({job.Printer, job.JobID, {}});
        // The service is asked without the lock: the main thread may
        // follow another job meanwhile.
        lock.unlock();
        for (TAsked &item : asked) {
            item.Outcome = PrintJobNow(item.Printer, item.JobID);
            // A held job would print later with nothing to mark it.
            if (item.Outcome.State == TPrintJobState::pjHeld)
                CancelPrintJob(item.Printer, item.JobID);
        }
        lock.lock();
        // The jobs of this round are still in FJobs, where Stop finds them and names them.
        if (FStopping)
            break;
        for (const TAsked &item : asked) {
            if (item.Outcome.State == TPrintJobState::pjPending || item.Outcome.Waiting()) {
                // Still at the service. A job the desk was told is still
                // printing, which the printer now fails (started again
                // after a try, the printer stopped, or saying for as long
                // as a print's wait that it prints nothing), is told once.
                for (TJob &job : FJobs) {
                    if (job.JobID != item.JobID || job.Printer != item.Printer)
                        continue;
                    const int started = item.Outcome.StartedAt;
                    // A copy, since the state is adjusted below only to decide whether the desk is
                    // told.
                    TPrintJobOutcome failing = item.Outcome;
                    // Silence counts as pending until it has lasted NotAnsweringAfter; any other
                    // answer resets the clock. With 15 s, silence at 0 s, an answer at 6 s and
                    // silence again from 7 s is told at 22 s at the earliest.
                    if (failing.State == TPrintJobState::pjNotAnswering) {
                        const auto now = std::chrono::steady_clock::now();
                        if (!job.NotAnsweringSince)
                            job.NotAnsweringSince = now;
                        if (now - *job.NotAnsweringSince < NotAnsweringAfter)
                            failing.State = TPrintJobState::pjPending;
                    } else {
                        job.NotAnsweringSince.reset();
                    }
                    if (!item.Outcome.PrinterWords.isEmpty())
                        job.PrinterWords = item.Outcome.PrinterWords;
                    // Started again: the try before failed, in the words the
                    // printer said then (the new try may not have said
                    // anything yet).
                    if (failing.State == TPrintJobState::pjPending && started > 0 && job.StartedAt > 0 &&
                        started != job.StartedAt) {
                        // Both starts must be known (above 0) and differ: 100 stored and 160
                        // reported is a new try, 0 and 160 is not.
                        failing.State = TPrintJobState::pjFailing;
                        failing.Reason = job.PrinterWords;
                    }
                    // Stored only after the comparison above, which would otherwise never see a
                    // difference. An unknown start keeps the last known one.
                    if (started > 0)
                        job.StartedAt = started;
                    if (!failing.Waiting() || job.ToldWaiting || job.As != TFollowedAs::faPending)
                        break;
                    job.ToldWaiting = true;
                    const QString text = WaitingJobText(job.Printer, failing);
                    // The values are copied into the call because the job may be erased from FJobs
                    // before the main thread runs it.
                    QMetaObject::invokeMethod(
                        FContext.get(),
                        [this, printer = job.Printer, id = job.JobID, title = job.Title, text] {
                            Failing(printer, id, title, text);
                        },
                        Qt::QueuedConnection);
                    break;
                }
                continue;
            }
            // The job is looked up afresh, as FJobs may have changed during the asking. Erasing it
            // before the call is queued makes its end count once, and the break is needed because
            // the erase invalidates the iterator.
            for (auto it = FJobs.begin(); it != FJobs.end(); ++it) {
                if (it->JobID != item.JobID || it->Printer != item.Printer)
                    continue;
                TJob job = std::move(*it);
                FJobs.erase(it);
                const int state = static_cast<int>(item.Outcome.State);
                const QString reason = item.Outcome.Reason;
                QMetaObject::invokeMethod(
                    FContext.get(), [this, job = std::move(job), state, reason] { Ended(job, state, reason); },
                    Qt::QueuedConnection);
                break;
            }
        }
    }
    // Still under the lock: Follow relies on this to know whether it must start a new thread.
    FRunning = false;
}

void TFollowedPrintJobs::Failing(const QString &APrinter, int AJobID, const QString &ATitle, const QString &AText)
{
    FLog(QStringLiteral("Print") + JobWords(APrinter, AJobID, ATitle) + QStringLiteral(": ") + AText);
    Tell(AText);
}

void TFollowedPrintJobs::Ended(const TJob &AJob, int AState, const QString &AReason)
{
    const QString name = Named(AJob);
    // Closing full stops go, since more text follows: "Out of paper." becomes "was aborted: Out of
    // paper; nothing was marked printed."
    QString reason = AReason.trimmed();
    while (reason.endsWith(u'.'))
        reason.chop(1);
    QString end;
    // An empty end after the switch stands for a completed job; any state not listed counts as no
    // longer known.
    switch (static_cast<TPrintJobState>(AState)) {
    case TPrintJobState::pjCompleted:
        break;
    case TPrintJobState::pjCancelled:
        end = QStringLiteral(" was cancelled at the print service");
        break;
    case TPrintJobState::pjHeld:
        end = QStringLiteral(" was held at the print service and is cancelled");
        break;
    case TPrintJobState::pjAborted:
        end = QStringLiteral(" was aborted") + (reason.isEmpty() ? QString() : QStringLiteral(": ") + reason);
        break;
    default:
        end = QStringLiteral(" is no longer known to the print service");
        break;
    }
    if (!end.isEmpty()) {
        end += QStringLiteral("; nothing was marked printed.");
        FLog(name + end);
        // The desk that asked for the cancel has its answer already.
        if (AJob.As != TFollowedAs::faCancelAsked)
            Tell(QStringLiteral("The print") + JobWords(AJob.Printer, AJob.JobID, AJob.Title) + end);
        return;
    }
    // Copied out of AJob, because while held the closure outlives this call.
    const std::function<QString()> completed = AJob.Completed;
    const auto carryOut = [this, name, completed] {
        QString marked;
        try {
            if (completed)
                marked = completed();
        } catch (const std::exception &error) {
            marked = QStringLiteral("the marks could not be set: ") + QString::fromUtf8(error.what());
        }
        FLog(name + QStringLiteral(" has printed") + (marked.isEmpty() ? QString() : QStringLiteral(": ") + marked) +
             u'.');
    };
    if (FHeld)
        FWaiting.emplace_back(name, carryOut);
    else
        carryOut();
}

void TFollowedPrintJobs::Hold()
{
    FHeld = true;
}

void TFollowedPrintJobs::Release()
{
    // The list is moved to a local first, so a completion that holds again or adds to FWaiting
    // does not change the vector being walked.
    FHeld = false;
    std::vector<std::pair<QString, std::function<void()>>> waiting = std::move(FWaiting);
    FWaiting.clear();
    for (const auto &[name, carryOut] : waiting)
        carryOut();
}

void TFollowedPrintJobs::Stop()
{
    {
        // Set under the lock, so the worker cannot miss it between testing FStopping and going to
        // sleep.
        std::lock_guard<std::mutex> lock(FLock);
        FStopping = true;
        FWake.notify_all();
    }
    // Joined with the lock released, as the worker needs it to leave its loop.
    if (FWorker.joinable())
        FWorker.join();
    std::vector<TJob> unfinished;
    {
        std::lock_guard<std::mutex> lock(FLock);
        unfinished = std::move(FJobs);
        FJobs.clear();
        FRunning = false;
        FStopping = false;
    }
    // The ends the worker saw and the main thread has not had yet: a job
    // that printed is marked still; the log has them, the desk that is
    // leaving is not told.
    FStoppingNow = true;
    // Delivers the queued calls now, before their receiver is replaced. While held, completions
    // delivered here land in FWaiting and are logged below as not marked.
    QCoreApplication::sendPostedEvents(FContext.get(), QEvent::MetaCall);
    FStoppingNow = false;
    FContext = std::make_unique<QObject>();
    for (const auto &[name, carryOut] : FWaiting)
        FLog(name + QStringLiteral(" had printed while the tournament was being replaced; nothing was marked "
                                   "printed for it."));
    FWaiting.clear();
    FHeld = false;
    for (const TJob &job : unfinished)
        FLog(Named(job) +
             QStringLiteral(" had not printed when the station closed; nothing was marked printed for it."));
}
