#pragma once
// The print jobs the station follows once a print has let the desk go: a
// job the print service had not finished when the print's wait ended, and
// one the desk left waiting on a printer that stopped, does not answer or
// fails it. What a job marks (its score sheets) is marked when the service
// says the job completed, never before.
//
// The service is asked on a worker thread of its own, every PollInterval,
// while a job is followed (no thread runs while none is). A job that
// completes has its completion carried out on the main thread; one the
// service cancelled, aborted or no longer knows marks nothing, and one it
// held is cancelled there too, so that no paper comes out that nothing
// marks. The log is told of each end. While held (the model being
// replaced), completions wait and are carried out on Release. Stop ends the
// following: each job still unfinished is named in the log and marks
// nothing, whatever it prints afterwards.
//
// Main thread only (the worker reaches the main thread through queued
// calls to an object of its own).

#include <QString>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

class QObject;

// How the print let the desk go with its job.
enum class TFollowedAs {
    // The service had not finished the job when the print's wait ended,
    // the printer printing as far as it says: the desk is told that the
    // job's sheets are marked once it has printed them.
    faPending,
    // Left waiting on a printer that stopped, does not answer or fails it
    // (the desk was asked, and left it).
    faLeft,
    // The desk asked the service to cancel it, and the service did not: an
    // end without print is what the desk asked for, and is not told again.
    faCancelAsked,
};

class TFollowedPrintJobs {
public:
    // ALog: a line for the daily log.
    explicit TFollowedPrintJobs(std::function<void(const QString &AText)> ALog);
    ~TFollowedPrintJobs();
    TFollowedPrintJobs(const TFollowedPrintJobs &) = delete;
    TFollowedPrintJobs &operator=(const TFollowedPrintJobs &) = delete;

    // How often the service is asked about the jobs followed.
    std::chrono::milliseconds PollInterval{1000};
    // How long the printer of a job still printing must go on saying that
    // it prints nothing (it does not answer) before the desk is told: as
    // long as a print's wait, for a printer waking up says so a moment.
    std::chrono::milliseconds NotAnsweringAfter{15000};
    // A word for the desk, told on the main thread as it happens; nothing
    // is to be answered. Not told while Stop ends the following.
    std::function<void(const QString &AText)> OnNotice;

    // What the desk is told when a job of APrinter still printing is
    // followed.
    static QString PendingNotice(const QString &APrinter);

    // Follows job AJobID of the printer APrinter (ATitle: the report's
    // title, for the log and the desk); ACompleted is carried out once,
    // when the service says the job completed, and says for the log what
    // it marked. AAs: how the print let the desk go with it (a pending
    // job is told to the desk now). AStartedAt: when the service last
    // started the job as the print saw it (TPrintJobOutcome::StartedAt), so
    // that a new start after it tells a failed try; APrinterWords: what
    // the printer said while the print saw the job (the words a failed
    // try is told in, where the printer says nothing of it later).
    void Follow(const QString &APrinter, int AJobID, const QString &ATitle, std::function<QString()> ACompleted,
                TFollowedAs AAs = TFollowedAs::faLeft, int AStartedAt = 0, const QString &APrinterWords = {});
    // The jobs followed now.
    int Count() const;
    // Whether job AJobID of APrinter is followed now.
    bool Follows(const QString &APrinter, int AJobID) const;

    // Completions wait while held and are carried out on Release, in the
    // order the jobs completed.
    void Hold();
    void Release();

    // Ends the following: every job still unfinished is named in the log
    // and marks nothing. Following may start again afterwards.
    void Stop();

private:
    struct TJob {
        QString Printer;
        int JobID = 0;
        QString Title;
        std::function<QString()> Completed;
        TFollowedAs As = TFollowedAs::faLeft;
        // When the service last started it (its clock); whether the desk
        // has been told that its printer fails it.
        int StartedAt = 0;
        // What the printer last said while the job was on it.
        QString PrinterWords;
        bool ToldWaiting = false;
        // Since when its printer says without a break that it prints
        // nothing; unset while it prints.
        std::optional<std::chrono::steady_clock::time_point> NotAnsweringSince;
    };
    void Run();
    // The desk hears that job AJobID of APrinter waits on a printer that
    // fails it (AText), and the log too.
    void Failing(const QString &APrinter, int AJobID, const QString &ATitle, const QString &AText);
    void Ended(const TJob &AJob, int AState, const QString &AReason);
    void Tell(const QString &AText) const;
    static QString Named(const TJob &AJob);

    std::function<void(const QString &)> FLog;
    // Lives on the main thread: the worker's calls are queued to it, and
    // those still queued are dropped with it.
    std::unique_ptr<QObject> FContext;
    mutable std::mutex FLock;
    std::condition_variable FWake;
    std::vector<TJob> FJobs;
    bool FStopping = false;
    bool FRunning = false;
    std::thread FWorker;
    bool FHeld = false;
    // Stop is carrying out the ends already seen: the desk is not told.
    bool FStoppingNow = false;
    // The completions held: the job's name, what it marks.
    std::vector<std::pair<QString, std::function<void()>>> FWaiting;
};
