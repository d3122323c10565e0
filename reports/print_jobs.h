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
    // The service's own words for its state ("printer-state-message",
    // else its reasons); empty when it says nothing.
    QString Message;
    // Why the service could not be asked (no print service, ...).
    QString ServiceError;
};
TPrintDestinationState PrintDestinationState(const QString &AName);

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
    // Taken, still queued or printing when the wait ended.
    pjTaken,
    pjCompleted,
    pjCancelled,
    pjAborted,
    // Held or stopped by the service: cancelled again by the station, so
    // that no paper comes out later.
    pjHeld,
    // Still waiting on a printer the service stopped (its device failed
    // under the error policy "stop-printer"): left at the service, not
    // taken; the operator decides whether it goes.
    pjPrinterStopped,
    // Started again twice, never finished (the device fails each try
    // under "retry-current-job"): left at the service, not taken.
    pjFailing,
};

struct TPrintJobOutcome {
    TPrintJobState State = TPrintJobState::pjRefused;
    int JobID = 0;
    // The service's reason when the job was not taken or did not finish.
    QString Reason;
    // The times the service was seen to start the job again while it was
    // followed.
    int Restarts = 0;
    bool Taken() const { return State == TPrintJobState::pjTaken || State == TPrintJobState::pjCompleted; }
};

// Submits APdf (a whole PDF document) to the destination AName and
// follows the job, and the printer it waits on, until the job completes
// or fails, the printer stops, the service has started the job again
// twice (pjFailing), or AWait has passed. A job still queued or printing
// then counts as taken. ACancel set from another thread cancels the job
// at the service.
TPrintJobOutcome SubmitPrintJob(const QString &AName, const QByteArray &APdf, const TPrintJobOptions &AOptions,
                                std::chrono::milliseconds AWait, const std::atomic<bool> &ACancel);

// Cancels job AJobID of the destination AName at the service; the
// service's reason when it could not.
QString CancelPrintJob(const QString &AName, int AJobID);
