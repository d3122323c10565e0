#pragma once
// The program-wide printer routines: the check that a printer exists
// before a print dialog opens, a report's printer and paper taken from
// the default printer, and a report printed on a printer as its preview
// shows it.

#include "reports/core/report.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QStringList>

#include <chrono>
#include <functional>
#include <optional>

class QPrinter;
class QWidget;
class TReportPrinter;

// True when the system knows at least one printer; otherwise the operator
// is told "No printers are installed on this computer" (an information
// message with one OK button) and the result is false.
bool CheckPrinterInstalled();

// Gives the report's printer the system's default printer and that
// printer's paper size. Without a default printer the report's printer
// is left as it is.
void InitReportPrinter(QPrinter &AReportPrinter);
// The same for a report of ours: the default printer's name, its paper
// as the report's paper (the orientation stays the report's) and the
// border of that paper it cannot print on.
void InitReportPrinter(TReportPrinter &AReportPrinter);

// The unprintable border of a printer's page layout (its minimum
// margins, which the print device gives for the paper upright whatever
// the layout's orientation), in millimetres.
QMarginsF UnprintableBorder(const QPageLayout &ALayout);

// Sets APrinter to the report's page: full page (the pages are drawn from
// the paper's corner, as in the preview and the PDF), the report's paper
// and orientation, the report's own margins; true when the printer took
// them. A printer with a driver takes no page whose margins are narrower
// than the border it cannot print: its margins are widened to that border
// (the pages print from the paper's corner all the same). A printer
// without the report's paper is given its own paper in the report's
// orientation, and the result is false: the report is then to be laid out
// again for the page the printer has (TakePrinterPage) before it prints.
// Set the printer's name first (ApplyPrinterSetup): each printer takes
// its own pages.
bool ApplyReportPage(const TReport &AReport, QPrinter &APrinter);
// The page APrinter has as the report's: its paper, orientation and the
// border it cannot print (none for a file); true when one of them changed,
// so that the report is to be laid out again.
bool TakePrinterPage(TReportPrinter &AReportPrinter, const QPrinter &APrinter);
// The words for a page: "A4 landscape", "148 x 210 mm portrait".
QString ReportPageText(double AWidthMM, double AHeightMM, QPageLayout::Orientation AOrientation);
// The kept set-up onto APrinter: the printer's name, and when a set-up
// was chosen its file (a print to a PDF file), copies, collation, duplex,
// colour and pages.
void ApplyPrinterSetup(const TReportPrinter &AReportPrinter, QPrinter &APrinter);
// Keeps what the operator chose on APrinter in a print dialog: the
// printer's name or file, paper, orientation (TakePrinterPage), copies,
// collation, duplex, colour and pages. True when the paper or the
// orientation changed, so that the report is to be laid out again.
bool KeepPrinterSetup(TReportPrinter &AReportPrinter, const QPrinter &APrinter);
// The pages of APrinter's range and the copies the program makes itself
// (those the printer does not make).
TPrintJob PrintJobOf(const QPrinter &APrinter);

// The questions and the wait of a print; tests answer them.
struct TPrinterDialogs {
    // The printer a print names is not known to the system: AText says
    // so, and the operator may choose one of ANames instead. Nothing when
    // none is chosen. Unset, a list dialog asks.
    std::function<std::optional<QString>(QWidget *AParent, const QString &AText, const QStringList &ANames)>
        ChoosePrinter;
    // How long a print waits for the print service to finish the job
    // before it lets the desk go (the operator may cancel before); a job
    // still printing then is followed on (TReport::PrintJobs).
    std::chrono::milliseconds JobWait{15000};
    // The clock the wait is measured on; unset: the steady clock.
    std::function<std::chrono::steady_clock::time_point()> JobWaitClock;
    // A job waits on a printer that stopped, does not answer or keeps
    // failing it: AText says so; true cancels the job at the print
    // service, false leaves it there (followed on). Unset, a message box
    // asks.
    std::function<bool(QWidget *AParent, const QString &AText)> CancelWaitingJob;
};
TPrinterDialogs &PrinterDialogs();

// Prints the report on APrinter as its preview shows it (ApplyReportPage),
// with the printer's pages and copies.
//
// To a file (the printer's output file): a PDF written whole or not at
// all, no print to a printer. To a printer: the printer the report's set-up
// names (else APrinter's), checked against the system's printers first: a
// printer the system does not know is never replaced by another without a
// word ("The printer "X" is not available", with the system's printers to
// choose from). The job is submitted to the print service and followed
// there with a busy bar and Cancel; only a job the service printed tells
// the report's OnPrinted, and a job it refused, cancelled or aborted says
// so. A job still printing when the wait ends lets the desk go (Pending):
// the report's PrintJobs follow it, tell the desk that nothing is marked
// yet, and mark what it printed once it has printed. A job left waiting on a printer that stopped, does not answer,
// or fails it again and again, is no print either: the operator is told
// and chooses to cancel it or leave it, followed on as a job still
// printing (the result is then Cancelled, with the words said as its
// Error).
TPrintResult PrintReportOnPrinter(TReport &AReport, QPrinter &APrinter);
