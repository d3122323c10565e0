#pragma once
// The system's print service (CUPS through libcups), asked directly: Qt's
// printer says nothing of what the print system did with a job. These
// calls block on the print service: the window runs them on a worker
// thread (printer_helpers.h) and shows a busy bar meanwhile.

#include <QByteArray>
#include <QPageSize>
#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <functional>

// The printers the print service offers, and its default (empty: none).
struct TSystemPrinters {
    QStringList Names;
    QString Default;
};
TSystemPrinters SystemPrinters();

// A destination as the print service sees it before a job.
struct TPrintDestinationState {
    // The service knows the destination.
    bool Known = false;
    bool Accepting = false;
    bool Stopped = false;
    // The printer's state reasons say it prints nothing now: it does not
    // answer ("connecting-to-device", "timed-out"), is offline
    // ("offline-report", "shutdown"), paused, or stopped by an error of
    // its own (a reason ending in "-error"). PrinterNotPrinting decides.
    bool NotPrinting = false;
    // The service's own words for its state ("printer-state-message",
    // else its reasons); empty when it says nothing.
    QString Message;
    // Why the service could not be asked (no print service, ...).
    QString ServiceError;
};
TPrintDestinationState PrintDestinationState(const QString &AName);
// Whether the state reasons AReasons (the keywords of
// "printer-state-reasons") say that the printer prints nothing now.
bool PrinterNotPrinting(const QStringList &AReasons);

// What a job asks of the print service besides its pages.
struct TPrintJobOptions {
    QString Title;
    int Copies = 1;
    bool Collate = true;
    // QPrinter::DuplexMode and QPrinter::ColorMode.
    int Duplex = 0;
    int ColorMode = 1;
    QPageSize Media;
};

enum class TPrintJobState {
    // The service did not take the job (refused, not accepting, gone).
    pjRefused,
    // Taken, still queued or printing when the wait ended, the printer
    // printing as far as the service says: not printed yet. The station
    // follows it on and counts it when it completes.
    pjPending,
    pjCompleted,
    pjCancelled,
    pjAborted,
    // Held or stopped by the service: cancelled again by the station, so
    // that no paper comes out later.
    pjHeld,
    // Still waiting on a printer the service stopped (its device failed
    // under the error policy "stop-printer"): left at the service, not
    // printed; the operator decides whether it goes.
    pjPrinterStopped,
    // Started again and again, never finished (the device fails each try
    // under "retry-current-job"): twice while it was followed, or once by
    // the end of the wait (a device slow to fail each try). Left at the
    // service, not printed.
    pjFailing,
    // Still waiting when the wait ended on a printer whose state reasons
    // say it prints nothing (it does not answer, is offline, paused):
    // left at the service, not printed.
    pjNotAnswering,
};

struct TPrintJobOutcome {
    TPrintJobState State = TPrintJobState::pjRefused;
    int JobID = 0;
    // The service's reason when the job was not taken or did not finish.
    QString Reason;
    // The times the service was seen to start the job again while it was
    // followed.
    int Restarts = 0;
    // When the service last started the job, on its clock (seconds); 0
    // before it started. A job started again has failed a try.
    int StartedAt = 0;
    // What the printer last said while the job was on it (a failed try's
    // "Paper jam"); empty when it said nothing.
    QString PrinterWords;
    // The service says the job is done: its pages are on paper.
    bool Printed() const { return State == TPrintJobState::pjCompleted; }
    // The job waits at the service on a printer that prints nothing.
    bool Waiting() const
    {
        return State == TPrintJobState::pjPrinterStopped || State == TPrintJobState::pjFailing ||
               State == TPrintJobState::pjNotAnswering;
    }
};

// How long a print follows its job before it lets the desk go, on a clock
// a test may set.
struct TPrintJobWait {
    std::chrono::milliseconds Wait{15000};
    // The clock the wait is measured on; unset: the steady clock.
    std::function<std::chrono::steady_clock::time_point()> Clock;
};

// Submits APdf (a whole PDF document) to the destination AName and
// follows the job, and the printer it waits on, until the job completes
// or fails, the printer stops, the service has started the job again
// twice (pjFailing), or AWait has passed. A job still queued or printing
// then is pjFailing when the service has started it again, pjNotAnswering
// when its printer says it prints nothing, else pjPending. ACancel set
// from another thread cancels the job at the service (pjCancelled); a job
// the service finished before it could be cancelled is what the service
// says it is (pjCompleted: printed).
TPrintJobOutcome SubmitPrintJob(const QString &AName, const QByteArray &APdf, const TPrintJobOptions &AOptions,
                                const TPrintJobWait &AWait, const std::atomic<bool> &ACancel);

// The job AJobID of AName as the service has it now: pjPending while it is
// queued or printing (and while the service cannot be asked),
// pjPrinterStopped while it waits on a printer the service stopped,
// pjNotAnswering while its printer's state reasons say it prints nothing,
// pjCompleted, pjCancelled, pjAborted, pjHeld (held or stopped by the
// service), or pjRefused when the service no longer knows the job.
TPrintJobOutcome PrintJobNow(const QString &AName, int AJobID);

// What the desk is told of a job that waits on the printer AName, which
// stopped, does not answer or fails it over and over (AOutcome.Waiting()).
QString WaitingJobText(const QString &AName, const TPrintJobOutcome &AOutcome);

// Cancels job AJobID of the destination AName at the service; the
// service's reason when it could not.
QString CancelPrintJob(const QString &AName, int AJobID);
