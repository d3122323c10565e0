#include "reports/print_jobs.h"

#include <cups/cups.h>

#include <memory>
#include <thread>

namespace {

struct TIppFree {
    void operator()(ipp_t *AIpp) const { ippDelete(AIpp); }
};
using TIpp = std::unique_ptr<ipp_t, TIppFree>;

QByteArray PrinterUri(const QString &AName)
{
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof(uri), "ipp", nullptr, "localhost", 0, "/printers/%s",
                     AName.toUtf8().constData());
    return QByteArray(uri);
}

bool RequestFailed()
{
    return cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE;
}

QString LastErrorText()
{
    return QString::fromUtf8(cupsLastErrorString());
}

// A request about one printer, with the attributes asked for.
TIpp PrinterRequest(ipp_op_t AOperation, const QString &AName, std::initializer_list<const char *> AAttributes)
{
    ipp_t *request = ippNewRequest(AOperation);
    const QByteArray uri = PrinterUri(AName);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    if (AAttributes.size() > 0)
        ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                      static_cast<int>(AAttributes.size()), nullptr, AAttributes.begin());
    return TIpp(request);
}

QString TextOf(ipp_t *AResponse, const char *AName)
{
    ipp_attribute_t *attribute = ippFindAttribute(AResponse, AName, IPP_TAG_ZERO);
    if (!attribute)
        return QString();
    const char *text = ippGetString(attribute, 0, nullptr);
    return text ? QString::fromUtf8(text).trimmed() : QString();
}

// The service's keywords of a "...-state-reasons" attribute, without
// "none" and the ones that only tell what is going on.
QString ReasonsOf(ipp_t *AResponse, const char *AName)
{
    ipp_attribute_t *attribute = ippFindAttribute(AResponse, AName, IPP_TAG_KEYWORD);
    QStringList reasons;
    for (int i = 0; attribute && i < ippGetCount(attribute); ++i) {
        const QString reason = QString::fromUtf8(ippGetString(attribute, i, nullptr));
        if (reason != QLatin1String("none") && reason != QLatin1String("job-printing") &&
            reason != QLatin1String("job-queued") && reason != QLatin1String("processing-to-stop-point"))
            reasons << reason;
    }
    return reasons.join(QStringLiteral(", "));
}

QStringList KeywordsOf(ipp_t *AResponse, const char *AName)
{
    ipp_attribute_t *attribute = ippFindAttribute(AResponse, AName, IPP_TAG_KEYWORD);
    QStringList keywords;
    for (int i = 0; attribute && i < ippGetCount(attribute); ++i)
        keywords << QString::fromUtf8(ippGetString(attribute, i, nullptr));
    return keywords;
}

bool HasKeyword(ipp_t *AResponse, const char *AName, const char *AKeyword)
{
    ipp_attribute_t *attribute = ippFindAttribute(AResponse, AName, IPP_TAG_KEYWORD);
    for (int i = 0; attribute && i < ippGetCount(attribute); ++i)
        if (qstrcmp(ippGetString(attribute, i, nullptr), AKeyword) == 0)
            return true;
    return false;
}

// The state of job AJobID, and the service's words about it.
struct TJobStatus {
    ipp_jstate_t State = IPP_JSTATE_PENDING;
    QString Reason;
    bool Asked = false;
    // The service answered that it does not know the job (any more).
    bool Gone = false;
    // Waiting on a printer that was stopped after it was asked.
    bool PrinterStopped = false;
    // When the service last started the job (its clock, in seconds); 0
    // before it starts.
    int StartedAt = 0;
    // What the printer says while the job is on it ("Paper jam").
    QString PrinterMessage;
};

// The new starts of a job that tell a printer failing it over and over.
constexpr int FailingRestarts = 2;

TJobStatus JobStatus(const QString &AName, int AJobID)
{
    TIpp request = PrinterRequest(
        IPP_OP_GET_JOB_ATTRIBUTES, AName,
        {"job-state", "job-state-reasons", "job-state-message", "job-printer-state-message", "time-at-processing"});
    ippAddInteger(request.get(), IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", AJobID);
    TIpp response(cupsDoRequest(CUPS_HTTP_DEFAULT, request.release(), "/"));
    TJobStatus status;
    if (!response || RequestFailed()) {
        status.Gone = cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND;
        status.Reason = LastErrorText();
        return status;
    }
    status.Asked = true;
    status.State =
        static_cast<ipp_jstate_t>(ippGetInteger(ippFindAttribute(response.get(), "job-state", IPP_TAG_ENUM), 0));
    status.PrinterStopped = HasKeyword(response.get(), "job-state-reasons", "printer-stopped");
    if (ipp_attribute_t *started = ippFindAttribute(response.get(), "time-at-processing", IPP_TAG_INTEGER))
        status.StartedAt = ippGetInteger(started, 0);
    status.PrinterMessage = TextOf(response.get(), "job-printer-state-message");
    for (const char *name : {"job-state-message", "job-printer-state-message"})
        if (status.Reason.isEmpty())
            status.Reason = TextOf(response.get(), name);
    if (status.Reason.isEmpty())
        status.Reason = ReasonsOf(response.get(), "job-state-reasons");
    return status;
}

TPrintJobOutcome Cancelled(const QString &AName, int AJobID, TPrintJobState AState, const QString &AReason)
{
    cupsCancelJob2(CUPS_HTTP_DEFAULT, AName.toUtf8().constData(), AJobID, 0);
    TPrintJobOutcome outcome;
    outcome.State = AState;
    outcome.JobID = AJobID;
    outcome.Reason = AReason;
    return outcome;
}

// The desk's cancel of job AJobID. The service cancels no job it has
// finished: one it printed meanwhile is printed, not cancelled, and one it
// aborted is aborted.
TPrintJobOutcome CancelledOnRequest(const QString &AName, int AJobID)
{
    TPrintJobOutcome outcome;
    outcome.State = TPrintJobState::pjCancelled;
    outcome.JobID = AJobID;
    outcome.Reason = QStringLiteral("the print was cancelled");
    if (cupsCancelJob2(CUPS_HTTP_DEFAULT, AName.toUtf8().constData(), AJobID, 0) <= IPP_STATUS_OK_EVENTS_COMPLETE)
        return outcome;
    const TJobStatus status = JobStatus(AName, AJobID);
    if (status.Asked && status.State == IPP_JSTATE_COMPLETED) {
        outcome.State = TPrintJobState::pjCompleted;
        outcome.Reason.clear();
    } else if (status.Asked && status.State == IPP_JSTATE_ABORTED) {
        outcome.State = TPrintJobState::pjAborted;
        outcome.Reason = status.Reason;
    }
    return outcome;
}

} // namespace

TSystemPrinters SystemPrinters()
{
    TSystemPrinters printers;
    cups_dest_t *dests = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    for (int i = 0; i < count; ++i) {
        if (dests[i].instance)
            continue;
        const QString name = QString::fromUtf8(dests[i].name);
        printers.Names << name;
        if (dests[i].is_default)
            printers.Default = name;
    }
    cupsFreeDests(count, dests);
    return printers;
}

TPrintDestinationState PrintDestinationState(const QString &AName)
{
    TPrintDestinationState state;
    TIpp request = PrinterRequest(
        IPP_OP_GET_PRINTER_ATTRIBUTES, AName,
        {"printer-state", "printer-state-message", "printer-state-reasons", "printer-is-accepting-jobs"});
    TIpp response(cupsDoRequest(CUPS_HTTP_DEFAULT, request.release(), "/"));
    if (!response || RequestFailed()) {
        if (cupsLastError() != IPP_STATUS_ERROR_NOT_FOUND)
            state.ServiceError = LastErrorText();
        return state;
    }
    state.Known = true;
    ipp_attribute_t *accepting = ippFindAttribute(response.get(), "printer-is-accepting-jobs", IPP_TAG_BOOLEAN);
    state.Accepting = accepting && ippGetBoolean(accepting, 0);
    ipp_attribute_t *printerState = ippFindAttribute(response.get(), "printer-state", IPP_TAG_ENUM);
    state.Stopped = printerState && ippGetInteger(printerState, 0) == IPP_PSTATE_STOPPED;
    state.NotPrinting = PrinterNotPrinting(KeywordsOf(response.get(), "printer-state-reasons"));
    state.Message = TextOf(response.get(), "printer-state-message");
    if (state.Message.isEmpty())
        state.Message = ReasonsOf(response.get(), "printer-state-reasons");
    return state;
}

bool PrinterNotPrinting(const QStringList &AReasons)
{
    // The service's reasons (RFC 8011) take a "-report", "-warning" or
    // "-error" ending; an error stops the printer.
    static const QStringList NotPrinting = {
        QStringLiteral("connecting-to-device"),
        QStringLiteral("timed-out"),
        QStringLiteral("offline"),
        QStringLiteral("shutdown"),
        QStringLiteral("paused"),
        QStringLiteral("moving-to-paused"),
        QStringLiteral("stopped"),
        QStringLiteral("stopping"),
    };
    for (QString reason : AReasons) {
        if (reason.endsWith(QLatin1String("-error")))
            return true;
        for (const char *ending : {"-report", "-warning"})
            if (reason.endsWith(QLatin1String(ending)))
                reason.chop(static_cast<qsizetype>(qstrlen(ending)));
        if (NotPrinting.contains(reason))
            return true;
    }
    return false;
}

TPrintJobOutcome SubmitPrintJob(const QString &AName, const QByteArray &APdf, const TPrintJobOptions &AOptions,
                                const TPrintJobWait &AWait, const std::atomic<bool> &ACancel)
{
    const QByteArray name = AName.toUtf8();
    const QByteArray title = AOptions.Title.toUtf8();
    cups_option_t *options = nullptr;
    int count = 0;
    if (AOptions.Copies > 1) {
        count = cupsAddOption("copies", QByteArray::number(AOptions.Copies).constData(), count, &options);
        count = cupsAddOption("multiple-document-handling",
                              AOptions.Collate ? "separate-documents-collated-copies"
                                               : "separate-documents-uncollated-copies",
                              count, &options);
    }
    // QPrinter::DuplexMode: none, auto, long side, short side.
    static constexpr const char *Sides[] = {"one-sided", "two-sided-long-edge", "two-sided-long-edge",
                                            "two-sided-short-edge"};
    if (AOptions.Duplex >= 0 && AOptions.Duplex < 4)
        count = cupsAddOption("sides", Sides[AOptions.Duplex], count, &options);
    // QPrinter::GrayScale.
    if (AOptions.ColorMode == 0)
        count = cupsAddOption("print-color-mode", "monochrome", count, &options);
    if (AOptions.Media.isValid() && AOptions.Media.id() != QPageSize::Custom)
        count = cupsAddOption("media", AOptions.Media.key().toUtf8().constData(), count, &options);
    // The pages are drawn for the whole sheet, as the PDF export has them.
    count = cupsAddOption("print-scaling", "none", count, &options);

    TPrintJobOutcome outcome;
    const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, name.constData(), title.constData(), count, options);
    cupsFreeOptions(count, options);
    if (job <= 0) {
        outcome.Reason = LastErrorText();
        return outcome;
    }
    outcome.JobID = job;
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, name.constData(), job, title.constData(), CUPS_FORMAT_PDF, 1) !=
        HTTP_STATUS_CONTINUE)
        return Cancelled(AName, job, TPrintJobState::pjRefused, LastErrorText());
    constexpr qsizetype Chunk = 64 * 1024;
    for (qsizetype at = 0; at < APdf.size(); at += Chunk) {
        if (ACancel.load()) {
            cupsFinishDocument(CUPS_HTTP_DEFAULT, name.constData());
            return CancelledOnRequest(AName, job);
        }
        const size_t length = static_cast<size_t>(std::min(Chunk, APdf.size() - at));
        if (cupsWriteRequestData(CUPS_HTTP_DEFAULT, APdf.constData() + at, length) != HTTP_STATUS_CONTINUE) {
            const QString reason = LastErrorText();
            cupsFinishDocument(CUPS_HTTP_DEFAULT, name.constData());
            return Cancelled(AName, job, TPrintJobState::pjRefused, reason);
        }
    }
    if (cupsFinishDocument(CUPS_HTTP_DEFAULT, name.constData()) > IPP_STATUS_OK_EVENTS_COMPLETE)
        return Cancelled(AName, job, TPrintJobState::pjRefused, LastErrorText());

    // Followed, with the printer it waits on, until it ends, the printer
    // stops, or the wait is over; bounded by the clock. The clock is read
    // before the service is asked, so that the last look comes after the
    // wait ended.
    const auto now = [&AWait] { return AWait.Clock ? AWait.Clock() : std::chrono::steady_clock::now(); };
    const auto deadline = now() + AWait.Wait;
    int lastStart = 0;
    QString printerWords;
    for (;;) {
        if (ACancel.load())
            return CancelledOnRequest(AName, job);
        const bool lastLook = now() >= deadline;
        const TJobStatus status = JobStatus(AName, job);
        outcome.Reason = status.Reason;
        TPrintDestinationState printer;
        if (status.Asked) {
            switch (status.State) {
            case IPP_JSTATE_COMPLETED:
                outcome.State = TPrintJobState::pjCompleted;
                return outcome;
            case IPP_JSTATE_CANCELED:
                outcome.State = TPrintJobState::pjCancelled;
                return outcome;
            case IPP_JSTATE_ABORTED:
                outcome.State = TPrintJobState::pjAborted;
                return outcome;
            case IPP_JSTATE_HELD:
            case IPP_JSTATE_STOPPED:
                return Cancelled(AName, job, TPrintJobState::pjHeld, status.Reason);
            default:
                break;
            }
            // Each new start of a job not finished is a try that failed.
            if (status.StartedAt > 0 && status.StartedAt != lastStart) {
                if (lastStart > 0)
                    ++outcome.Restarts;
                lastStart = status.StartedAt;
                outcome.StartedAt = lastStart;
            }
            // The printer's last words while the job was on it (a failed
            // try's "Paper jam").
            if (!status.PrinterMessage.isEmpty())
                printerWords = status.PrinterMessage;
            outcome.PrinterWords = printerWords;
            // Started again and again without an end: the device fails it
            // each time (a single new start may be the printer's restart).
            // Told as soon as it is seen, as a stopped printer is.
            if (outcome.Restarts >= FailingRestarts) {
                outcome.State = TPrintJobState::pjFailing;
                outcome.Reason = printerWords;
                return outcome;
            }
            // A stopped printer prints nothing until someone starts it
            // again: the job stays, and is not taken.
            printer = PrintDestinationState(AName);
            if (status.PrinterStopped || (printer.Known && printer.Stopped)) {
                outcome.State = TPrintJobState::pjPrinterStopped;
                outcome.Reason = printer.Known && !printer.Message.isEmpty() ? printer.Message : status.PrinterMessage;
                return outcome;
            }
        }
        if (lastLook) {
            // The wait is over and the job not done. A try that failed
            // already tells a device that fails it, however slowly; a
            // printer that says it prints nothing (it does not answer)
            // will not print it either. Otherwise it is still printing.
            if (status.Asked && outcome.Restarts > 0) {
                outcome.State = TPrintJobState::pjFailing;
                outcome.Reason = printerWords;
            } else if (status.Asked && printer.Known && printer.NotPrinting) {
                outcome.State = TPrintJobState::pjNotAnswering;
                outcome.Reason = printer.Message;
            } else {
                outcome.State = TPrintJobState::pjPending;
            }
            return outcome;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

TPrintJobOutcome PrintJobNow(const QString &AName, int AJobID)
{
    TPrintJobOutcome outcome;
    outcome.JobID = AJobID;
    outcome.State = TPrintJobState::pjPending;
    const TJobStatus status = JobStatus(AName, AJobID);
    outcome.Reason = status.Reason;
    if (status.Gone) {
        outcome.State = TPrintJobState::pjRefused;
        return outcome;
    }
    if (!status.Asked)
        return outcome;
    outcome.StartedAt = status.StartedAt;
    outcome.PrinterWords = status.PrinterMessage;
    switch (status.State) {
    case IPP_JSTATE_COMPLETED:
        outcome.State = TPrintJobState::pjCompleted;
        break;
    case IPP_JSTATE_CANCELED:
        outcome.State = TPrintJobState::pjCancelled;
        break;
    case IPP_JSTATE_ABORTED:
        outcome.State = TPrintJobState::pjAborted;
        break;
    case IPP_JSTATE_HELD:
    case IPP_JSTATE_STOPPED:
        outcome.State = TPrintJobState::pjHeld;
        break;
    default: {
        // Not printing while the printer it waits on is stopped, or says
        // that it prints nothing (it does not answer).
        const TPrintDestinationState printer = PrintDestinationState(AName);
        if (status.PrinterStopped || (printer.Known && printer.Stopped)) {
            outcome.State = TPrintJobState::pjPrinterStopped;
            outcome.Reason = printer.Known && !printer.Message.isEmpty() ? printer.Message : status.PrinterMessage;
        } else if (printer.Known && printer.NotPrinting) {
            outcome.State = TPrintJobState::pjNotAnswering;
            outcome.Reason = printer.Message;
        }
        break;
    }
    }
    return outcome;
}

QString WaitingJobText(const QString &AName, const TPrintJobOutcome &AOutcome)
{
    QString text = AOutcome.State == TPrintJobState::pjPrinterStopped
                       ? QStringLiteral("The printer \"%1\" stopped").arg(AName)
                   : AOutcome.State == TPrintJobState::pjNotAnswering
                       ? QStringLiteral("The printer \"%1\" does not answer").arg(AName)
                       : QStringLiteral("The printer \"%1\" fails the job over and over").arg(AName);
    // The service's words end a sentence of their own ("The printer is
    // not responding.").
    QString reason = AOutcome.Reason.trimmed();
    while (reason.endsWith(u'.'))
        reason.chop(1);
    if (!reason.isEmpty())
        text += QStringLiteral(": ") + reason;
    return text + QStringLiteral(". The job waits on it; nothing was marked printed.");
}

QString CancelPrintJob(const QString &AName, int AJobID)
{
    if (cupsCancelJob2(CUPS_HTTP_DEFAULT, AName.toUtf8().constData(), AJobID, 0) > IPP_STATUS_OK_EVENTS_COMPLETE)
        return LastErrorText();
    return QString();
}
