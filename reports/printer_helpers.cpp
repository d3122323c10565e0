#include "reports/printer_helpers.h"

#include "reports/core/report_exports.h"
#include "reports/core/report_printer.h"
#include "reports/followed_jobs.h"
#include "reports/print_jobs.h"

#include "views/common/messages.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QInputDialog>
#include <QMessageBox>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <thread>

bool CheckPrinterInstalled()
{
    if (!QPrinterInfo::availablePrinters().isEmpty())
        return true;
    ShowStationMessage(TMsgDlgType::mtInformation,
                       QCoreApplication::translate("Global", "No printers are installed on this computer"));
    return false;
}

void InitReportPrinter(QPrinter &AReportPrinter)
{
    const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
    if (printer.isNull())
        return;
    AReportPrinter.setPrinterName(printer.printerName());
    AReportPrinter.setPageSize(printer.defaultPageSize());
}

void InitReportPrinter(TReportPrinter &AReportPrinter)
{
    const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
    if (printer.isNull())
        return;
    AReportPrinter.PrinterName = printer.printerName();
    const QSizeF paper = printer.defaultPageSize().size(QPageSize::Millimeter);
    if (paper.width() > 0 && paper.height() > 0) {
        AReportPrinter.PaperWidthMM = paper.width();
        AReportPrinter.PaperHeightMM = paper.height();
    }
    // What the printer can print on of that paper.
    QPrinter device(printer, QPrinter::HighResolution);
    device.setPageSize(printer.defaultPageSize());
    device.setPageOrientation(AReportPrinter.Orientation);
    AReportPrinter.UnprintableMM = UnprintableBorder(device.pageLayout());
}

QMarginsF UnprintableBorder(const QPageLayout &ALayout)
{
    QPageLayout layout = ALayout;
    layout.setUnits(QPageLayout::Millimeter);
    // The print device gives them for its paper whatever the layout's
    // orientation (a layout turned keeps them as they were).
    return layout.minimumMargins();
}

namespace {

// The report's paper, upright.
QPageSize ReportPageSize(const TReportPrinter &APrinter)
{
    const double shortSide = std::min(APrinter.PaperWidthMM, APrinter.PaperHeightMM);
    const double longSide = std::max(APrinter.PaperWidthMM, APrinter.PaperHeightMM);
    const QSizeF chosen =
        APrinter.Setup.PageSize.isValid() ? APrinter.Setup.PageSize.size(QPageSize::Millimeter) : QSizeF();
    // The chosen paper by its name while it is the report's paper.
    if (chosen.isValid() && qAbs(std::min(chosen.width(), chosen.height()) - shortSide) < 0.5 &&
        qAbs(std::max(chosen.width(), chosen.height()) - longSide) < 0.5)
        return APrinter.Setup.PageSize;
    return QPageSize(QSizeF(shortSide, longSide), QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
}

} // namespace

bool ApplyReportPage(const TReport &AReport, QPrinter &APrinter)
{
    const TReportPrinter &printer = AReport.Printer();
    const QMarginsF margins(AReport.PageMarginLeft(), AReport.PageMarginTop(), AReport.PageMarginRight(),
                            AReport.PageMarginBottom());
    APrinter.setFullPage(true);
    const auto apply = [&APrinter, &printer](const QPageSize &APaper, const QMarginsF &AMargins,
                                             QPageLayout::Unit AUnit) {
        QPageLayout layout(APaper, printer.Orientation, AMargins, AUnit);
        layout.setMode(QPageLayout::FullPageMode);
        const bool taken = APrinter.setPageLayout(layout);
        APrinter.setFullPage(true);
        return taken;
    };
    const QPageSize paper = ReportPageSize(printer);
    if (apply(paper, margins, QPageLayout::Millimeter))
        return true;
    // A driver's printer measures the margins, in points, against its
    // border as it gives it for the paper upright, side by side whatever
    // the orientation: each side at least as wide as either border side
    // it may be held against.
    QPageLayout device = APrinter.pageLayout();
    device.setUnits(QPageLayout::Point);
    const QMarginsF border = device.minimumMargins();
    constexpr double PointsPerMM = 72.0 / 25.4;
    const auto side = [](double AMargin, double ABorder, double ATurned) {
        return std::ceil(std::max({AMargin, ABorder, ATurned}));
    };
    const QMarginsF wide(side(margins.left() * PointsPerMM, border.left(), border.top()),
                         side(margins.top() * PointsPerMM, border.top(), border.right()),
                         side(margins.right() * PointsPerMM, border.right(), border.bottom()),
                         side(margins.bottom() * PointsPerMM, border.bottom(), border.left()));
    if (apply(paper, wide, QPageLayout::Point))
        return true;
    // The printer has no such paper: its own, turned as the report is.
    apply(device.pageSize(), wide, QPageLayout::Point);
    return false;
}

bool TakePrinterPage(TReportPrinter &AReportPrinter, const QPrinter &APrinter)
{
    const QPageLayout layout = APrinter.pageLayout();
    bool changed = layout.orientation() != AReportPrinter.Orientation;
    AReportPrinter.Orientation = layout.orientation();
    const QSizeF paper = layout.pageSize().size(QPageSize::Millimeter);
    if (layout.pageSize().isValid() && paper.width() > 0 && paper.height() > 0) {
        const double shortSide = std::min(paper.width(), paper.height());
        const double longSide = std::max(paper.width(), paper.height());
        changed = changed ||
                  qAbs(shortSide - std::min(AReportPrinter.PaperWidthMM, AReportPrinter.PaperHeightMM)) >= 0.5 ||
                  qAbs(longSide - std::max(AReportPrinter.PaperWidthMM, AReportPrinter.PaperHeightMM)) >= 0.5;
        AReportPrinter.PaperWidthMM = shortSide;
        AReportPrinter.PaperHeightMM = longSide;
        AReportPrinter.Setup.PageSize = layout.pageSize();
    }
    // The report is laid out inside what the printer can print on (a file
    // has no unprintable border).
    const QMarginsF border =
        APrinter.outputFormat() == QPrinter::NativeFormat ? UnprintableBorder(layout) : QMarginsF();
    changed = changed || border != AReportPrinter.UnprintableMM;
    AReportPrinter.UnprintableMM = border;
    return changed;
}

QString ReportPageText(double AWidthMM, double AHeightMM, QPageLayout::Orientation AOrientation)
{
    const QSizeF upright(std::min(AWidthMM, AHeightMM), std::max(AWidthMM, AHeightMM));
    const QPageSize size(upright, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
    const QString paper = size.id() != QPageSize::Custom ? size.name()
                                                         : QStringLiteral("%1 x %2 mm")
                                                               .arg(QString::number(upright.width(), 'f', 0),
                                                                    QString::number(upright.height(), 'f', 0));
    return paper +
           (AOrientation == QPageLayout::Landscape ? QStringLiteral(" landscape") : QStringLiteral(" portrait"));
}

void ApplyPrinterSetup(const TReportPrinter &AReportPrinter, QPrinter &APrinter)
{
    if (!AReportPrinter.PrinterName.isEmpty() && APrinter.outputFormat() == QPrinter::NativeFormat)
        APrinter.setPrinterName(AReportPrinter.PrinterName);
    const TPrinterSetup &setup = AReportPrinter.Setup;
    if (!setup.Chosen)
        return;
    if (!setup.OutputFileName.isEmpty()) {
        APrinter.setOutputFormat(QPrinter::PdfFormat);
        APrinter.setOutputFileName(setup.OutputFileName);
    }
    APrinter.setCopyCount(std::max(1, setup.Copies));
    APrinter.setCollateCopies(setup.Collate);
    APrinter.setDuplex(static_cast<QPrinter::DuplexMode>(setup.Duplex));
    APrinter.setColorMode(static_cast<QPrinter::ColorMode>(setup.ColorMode));
    if (setup.FromPage > 0 || setup.ToPage > 0) {
        APrinter.setPrintRange(QPrinter::PageRange);
        APrinter.setFromTo(std::max(1, setup.FromPage), std::max(setup.FromPage, setup.ToPage));
    } else {
        APrinter.setPrintRange(QPrinter::AllPages);
    }
}

bool KeepPrinterSetup(TReportPrinter &AReportPrinter, const QPrinter &APrinter)
{
    if (APrinter.outputFormat() == QPrinter::NativeFormat && !APrinter.printerName().isEmpty())
        AReportPrinter.PrinterName = APrinter.printerName();
    TPrinterSetup &setup = AReportPrinter.Setup;
    setup.Chosen = true;
    setup.OutputFileName = APrinter.outputFileName();
    setup.Copies = std::max(1, APrinter.copyCount());
    setup.Collate = APrinter.collateCopies();
    setup.Duplex = static_cast<int>(APrinter.duplex());
    setup.ColorMode = static_cast<int>(APrinter.colorMode());
    const bool range = APrinter.printRange() == QPrinter::PageRange && APrinter.fromPage() > 0;
    setup.FromPage = range ? APrinter.fromPage() : 0;
    setup.ToPage = range ? APrinter.toPage() : 0;

    return TakePrinterPage(AReportPrinter, APrinter);
}

TPrintJob PrintJobOf(const QPrinter &APrinter)
{
    TPrintJob job;
    if (APrinter.printRange() == QPrinter::PageRange && APrinter.fromPage() > 0) {
        job.FromPage = APrinter.fromPage();
        job.ToPage = std::max(APrinter.fromPage(), APrinter.toPage());
    }
    if (!APrinter.supportsMultipleCopies())
        job.Copies = std::max(1, APrinter.copyCount());
    job.Collate = APrinter.collateCopies();
    return job;
}

TPrinterDialogs &PrinterDialogs()
{
    static TPrinterDialogs dialogs;
    return dialogs;
}

namespace {

QString NothingMarked(const QString &AName, const QString &AReason)
{
    return QStringLiteral("The printer \"%1\" did not take the job: %2; nothing was marked printed.")
        .arg(AName, AReason);
}

QWidget *DialogParent()
{
    return QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
}

// A job the service has not printed yet is followed on: what its pages
// mark is marked once it has printed. AAs: how the desk goes on from it.
void FollowJob(TReport &AReport, const TPrintJob &AJob, const QString &AName, const TPrintJobOutcome &AOutcome,
               TFollowedAs AAs)
{
    std::function<QString()> completed = AReport.JobFollowed(AJob);
    if (AReport.PrintJobs && completed)
        AReport.PrintJobs->Follow(AName, AOutcome.JobID, AReport.Printer().ReportTitle, std::move(completed), AAs,
                                  AOutcome.StartedAt, AOutcome.PrinterWords);
}

// Asks whether the waiting job goes; true: cancel it.
bool AskCancelWaitingJob(const QString &AText)
{
    if (PrinterDialogs().CancelWaitingJob)
        return PrinterDialogs().CancelWaitingJob(DialogParent(), AText);
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Print"), AText, QMessageBox::NoButton, DialogParent());
    QPushButton *cancel = box.addButton(QStringLiteral("Cancel the job"), QMessageBox::DestructiveRole);
    QPushButton *leave = box.addButton(QStringLiteral("Leave it"), QMessageBox::RejectRole);
    box.setDefaultButton(leave);
    box.setEscapeButton(leave);
    box.exec();
    return box.clickedButton() == cancel;
}

// Runs AWork (calls to the print service) on a worker thread while the
// window stays alive; after a moment a busy bar with AText and Cancel
// shows. Cancel sets the flag AWork is handed; true when it was pressed.
bool WhileBusy(const QString &AText, const std::function<void(const std::atomic<bool> &ACancel)> &AWork)
{
    std::atomic<bool> cancel{false};
    QEventLoop loop;
    QProgressDialog busy(AText, QStringLiteral("Cancel"), 0, 0, DialogParent());
    busy.setWindowTitle(QStringLiteral("Print"));
    busy.setWindowModality(Qt::ApplicationModal);
    busy.setAutoReset(false);
    busy.setAutoClose(false);
    QTimer::singleShot(300, &busy, [&busy] { busy.show(); });
    QObject::connect(&busy, &QProgressDialog::canceled, &loop, [&cancel, &busy] {
        cancel = true;
        busy.setLabelText(QStringLiteral("Cancelling the print..."));
    });
    std::thread worker([&] {
        AWork(cancel);
        QMetaObject::invokeMethod(
            &loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
    });
    loop.exec();
    worker.join();
    return cancel.load();
}

// The printer the print goes to: the one named, or one the operator
// chooses instead when the system does not know it. Empty, with AResult
// saying why, when there is none.
QString KnownPrinter(const QString &AName, TPrintResult &AResult)
{
    TSystemPrinters printers;
    // A Cancel while the service is asked ends the print there.
    if (WhileBusy(QStringLiteral("Looking for the printer \"%1\"...").arg(AName),
                  [&printers](const std::atomic<bool> &) { printers = SystemPrinters(); })) {
        AResult.Error = QStringLiteral("The print was cancelled; nothing was printed.");
        AResult.Cancelled = true;
        return QString();
    }
    if (printers.Names.contains(AName))
        return AName;
    const QString text = QStringLiteral("The printer \"%1\" is not available").arg(AName);
    AResult.Error = text + QStringLiteral("; nothing was printed.");
    if (printers.Names.isEmpty())
        return QString();
    std::optional<QString> chosen;
    if (PrinterDialogs().ChoosePrinter) {
        chosen = PrinterDialogs().ChoosePrinter(DialogParent(), text, printers.Names);
    } else {
        bool ok = false;
        const int current = std::max(0, static_cast<int>(printers.Names.indexOf(printers.Default)));
        const QString item =
            QInputDialog::getItem(DialogParent(), QStringLiteral("Print"), text + QStringLiteral(". Print on:"),
                                  printers.Names, current, false, &ok);
        if (ok)
            chosen = item;
    }
    if (!chosen || !printers.Names.contains(*chosen)) {
        AResult.Cancelled = true;
        return QString();
    }
    AResult.Error.clear();
    return *chosen;
}

// Why the destination takes no job now; empty when it does.
QString NotTaking(const TPrintDestinationState &AState)
{
    if (!AState.ServiceError.isEmpty())
        return AState.ServiceError;
    QString reason;
    if (!AState.Known)
        reason = QStringLiteral("the print system does not know it");
    else if (!AState.Accepting)
        reason = QStringLiteral("it is not accepting jobs");
    else if (AState.Stopped)
        reason = QStringLiteral("it is stopped");
    if (!reason.isEmpty() && !AState.Message.isEmpty())
        reason += QStringLiteral(" (") + AState.Message + QStringLiteral(")");
    return reason;
}

TPrintResult PrintToFile(TReport &AReport, QPrinter &APrinter)
{
    TPrintResult result;
    const QString fileName = APrinter.outputFileName();
    AReport.PrepareForPrinter();
    const TPrintJob job = PrintJobOf(APrinter);
    const std::vector<int> order = AReport.PlayOrder(job);
    if (order.empty()) {
        result.Error = AReport.EmptyJobText(job);
        return result;
    }
    QString reason;
    try {
        reason = SaveReportFile(fileName, ReportPDF(AReport.Printer(), order, ReportPageSize(AReport.Printer())));
    } catch (const EReportExportError &error) {
        reason = error.Message();
    }
    if (!reason.isEmpty()) {
        result.Error =
            QStringLiteral("The file \"%1\" could not be written (%2); nothing was printed.").arg(fileName, reason);
        return result;
    }
    result.Played = true;
    return result;
}

} // namespace

TPrintResult PrintReportOnPrinter(TReport &AReport, QPrinter &APrinter)
{
    if (!APrinter.outputFileName().isEmpty())
        return PrintToFile(AReport, APrinter);
    // Qt keeps its default printer for a name it does not know: the name
    // kept for the report is the one asked for.
    QString name = AReport.Printer().PrinterName;
    if (name.isEmpty() && APrinter.outputFormat() == QPrinter::NativeFormat)
        name = APrinter.printerName();
    TPrintResult result;
    if (name.isEmpty()) {
        result.Error = QStringLiteral("No printer could be opened; nothing was printed.");
        return result;
    }
    name = KnownPrinter(name, result);
    if (name.isEmpty())
        return result;
    AReport.Printer().PrinterName = name;

    AReport.PrepareForPrinter();
    TPrintJob job = PrintJobOf(APrinter);
    // The print service makes the copies.
    job.Copies = 1;
    const std::vector<int> pages = AReport.JobPages(job);
    if (pages.empty()) {
        result.Error = AReport.EmptyJobText(job);
        return result;
    }
    TPrintJobOptions options;
    options.Title = AReport.Printer().ReportTitle;
    options.Copies = std::max(1, APrinter.copyCount());
    options.Collate = APrinter.collateCopies();
    options.Duplex = static_cast<int>(APrinter.duplex());
    options.ColorMode = static_cast<int>(APrinter.colorMode());
    options.Media = ReportPageSize(AReport.Printer());
    QByteArray pdf;
    try {
        pdf = ReportPDF(AReport.Printer(), pages, options.Media);
    } catch (const EReportExportError &error) {
        result.Error = NothingMarked(name, error.Message());
        return result;
    }
    // The destination is asked first: a printer that takes no job now is
    // sent none.
    QString refused;
    TPrintJobOutcome outcome;
    TPrintJobWait wait;
    wait.Wait = PrinterDialogs().JobWait;
    wait.Clock = PrinterDialogs().JobWaitClock;
    WhileBusy(QStringLiteral("Printing on \"%1\"...").arg(name), [&](const std::atomic<bool> &ACancel) {
        refused = NotTaking(PrintDestinationState(name));
        if (refused.isEmpty())
            outcome = SubmitPrintJob(name, pdf, options, wait, ACancel);
    });
    if (refused.isEmpty() && outcome.Waiting()) {
        // Nothing is marked; the operator has been told, and the job goes
        // or stays as chosen. A job left is followed: should it print
        // after all, it marks what it printed then.
        result.Error = WaitingJobText(name, outcome);
        result.Cancelled = true;
        if (AskCancelWaitingJob(result.Error)) {
            QString failed;
            WhileBusy(QStringLiteral("Cancelling the job on \"%1\"...").arg(name),
                      [&](const std::atomic<bool> &) { failed = CancelPrintJob(name, outcome.JobID); });
            if (!failed.isEmpty()) {
                ShowStationMessage(TMsgDlgType::mtError,
                                   QStringLiteral("The job on \"%1\" could not be cancelled: %2").arg(name, failed));
                FollowJob(AReport, job, name, outcome, TFollowedAs::faCancelAsked);
            }
        } else {
            FollowJob(AReport, job, name, outcome, TFollowedAs::faLeft);
        }
        return result;
    }
    if (refused.isEmpty() && outcome.State == TPrintJobState::pjPending) {
        // Still printing: the desk goes on, told that nothing is marked
        // yet, and the job marks what it printed once the service says it
        // has printed.
        result.Played = true;
        result.ReachedPrinter = true;
        result.Pending = true;
        FollowJob(AReport, job, name, outcome, TFollowedAs::faPending);
        return result;
    }
    if (refused.isEmpty() && !outcome.Printed()) {
        refused = outcome.Reason;
        if (refused.isEmpty())
            refused = outcome.State == TPrintJobState::pjCancelled ? QStringLiteral("the job was cancelled")
                      : outcome.State == TPrintJobState::pjAborted ? QStringLiteral("the job was aborted")
                                                                   : QStringLiteral("the job was refused");
    }
    if (!refused.isEmpty()) {
        result.Error = NothingMarked(name, refused);
        return result;
    }
    result.Played = true;
    result.ReachedPrinter = true;
    AReport.JobPrinted(job);
    return result;
}
