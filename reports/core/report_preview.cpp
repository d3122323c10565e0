/*
 * Shows a prepared report page by page in a window, from which it can be zoomed, printed and
 * exported. The window keeps the current page and zoom and passes them to a page view, which has
 * the report's printer play the page at the matching resolution. The printer reports progress,
 * finished pages and the end of the run through callbacks set in the constructor and cleared in
 * the destructor. Printing first settles the paper with the chosen printer; if the report must be
 * laid out again for it, the new pages are shown and that print stops. The export buttons share
 * one set of flags for the whole program, applied when a window is shown.
 */
#include "reports/core/report_preview.h"

#include "reports/core/report.h"
#include "reports/core/report_exports.h"
#include "reports/printer_helpers.h"

#include "platform/program_faces.h"
#include "views/common/messages.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QToolBar>

#include <exception>

namespace {

// One set for all previews, in the order of ExportButtons and FExports, which are matched by
// index. The PDF button has no flag and stays visible.
std::array<bool, 5> &ExportFlags()
{
    static std::array<bool, 5> flags{true, true, true, true, true};
    return flags;
}

// Extension is the key ExportByExtension looks the filter up by, so it must name one of the
// report's export filters; a null Shortcut means the button has none.
struct TExportButton {
    const char *Caption;
    const char *Extension;
    const char *Shortcut;
};

// Excel, Word, HTML, Text, Comma Separated, in the toolbar's order.
constexpr TExportButton ExportButtons[5] = {
    {"Export Excel", "XLSX", "Ctrl+X"},
    {"Export Word", "RTF", nullptr},
    {"Export HTML", "HTM", nullptr},
    {"Export Text", "TXT", nullptr},
    {"Export Comma Separated", "CSV", nullptr},
};

// Pixels of background around the page. Relayout adds it on both sides and the zoom methods take
// it off the viewport again, so both must use the same value.
constexpr int PageGap = 10;

} // namespace

QString NothingToExportText()
{
    return QStringLiteral("There is nothing in this report to export.");
}

// Takes effect when a preview is next shown; a window already open keeps its buttons as they are.
void HidePreviewExports()
{
    ExportFlags().fill(false);
}

void ShowPreviewExports()
{
    ExportFlags().fill(true);
}

bool PreviewExportsShown()
{
    // The flags are set all together, so the first speaks for all five.
    return ExportFlags()[0];
}

// Functions set here stand in for the window's own dialogs and print device; where one is empty
// the usual dialog or printer is used. They are shared by all previews.
TPreviewDialogs &PreviewDialogs()
{
    static TPreviewDialogs dialogs;
    return dialogs;
}

// The page on the screen: the page's picture at the preview's zoom, on
// the preview's background.
class TReportPageView : public QWidget {
public:
    TReportPageView(TReportPrinter &APrinter, QWidget *AParent) : QWidget(AParent), FPrinter(APrinter)
    {
        setAutoFillBackground(true);
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, QColor(238, 242, 251));
        setPalette(palette);
    }
    int Page = 1;
    int Zoom = 100;

    // The resolution the page is played at: a screen of 96 per inch at 150 percent gives 144.
    double TargetDpi() const { return logicalDpiX() * Zoom / 100.0; }
    // Takes the zoom as an argument so that the fitting methods can ask for the size at 100
    // percent without changing the view. With a printer resolution of 600 and a screen of 96, a
    // page 4960 pixels wide becomes 794.
    QSize PageSize(int AZoom) const
    {
        const double scale = logicalDpiX() * AZoom / 100.0 / FPrinter.Resolution();
        return QSize(qRound(FPrinter.PaperPageWidthPixels() * scale), qRound(FPrinter.PaperPageHeightPixels() * scale));
    }
    void Relayout() { resize(PageSize(Zoom) + QSize(2 * PageGap, 2 * PageGap)); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QSize size = PageSize(Zoom);
        // Centred when the view is wider than the page, but never closer to the left edge than the
        // gap.
        const int x = std::max(PageGap, (width() - size.width()) / 2);
        painter.fillRect(QRect(QPoint(x, PageGap), size), Qt::white);
        painter.translate(x, PageGap);
        // Set after the translation, so the clip is in page coordinates and nothing the page draws
        // beyond its edge reaches the background.
        painter.setClipRect(QRect(QPoint(0, 0), size));
        FPrinter.PlayPage(painter, Page, TargetDpi());
    }

private:
    TReportPrinter &FPrinter;
};

TQRDravoPreview::TQRDravoPreview(TReport &AReport, QWidget *AParent) : QMainWindow(AParent), FReport(AReport)
{
    setWindowTitle(QStringLiteral("Print Preview"));
    // The window's own texts in the program's face, as its pages are.
    setFont(ReportFont(8));

    FScroll = new QScrollArea(this);
    FScroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    FScroll->setBackgroundRole(QPalette::Window);
    QPalette palette = FScroll->palette();
    palette.setColor(QPalette::Window, QColor(238, 242, 251));
    FScroll->setPalette(palette);
    FView = new TReportPageView(FReport.Printer(), FScroll);
    FScroll->setWidget(FView);
    // Both the scroll area and the page view are watched, so the page keys work whichever of them
    // has the focus.
    FScroll->installEventFilter(this);
    FView->installEventFilter(this);
    setCentralWidget(FScroll);

    QToolBar *bar = addToolBar(QStringLiteral("Preview"));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setContextMenuPolicy(Qt::PreventContextMenu);
    auto add = [this, bar](const QString &caption, const QString &hint, auto slot) {
        QAction *action = bar->addAction(caption);
        action->setToolTip(hint);
        // Action finds a button by this name, so changing a caption also changes what callers must
        // ask for.
        action->setObjectName(caption);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    FZoomFit = add(QStringLiteral("Zoom To Fit"), QStringLiteral("Zoom to fit"), [this] {
        // Lets pending events, such as a resize or a repaint, be handled before the viewport is
        // measured.
        QCoreApplication::processEvents();
        ZoomToFit();
    });
    FZoom100 = add(QStringLiteral("100%"), QStringLiteral("100%"), [this] {
        QCoreApplication::processEvents();
        FFitOnResize = false;
        CheckZoomButton(FZoom100);
        SetZoom(100);
    });
    FZoomWidth = add(QStringLiteral("Zoom Width"), QStringLiteral("Zoom to width"), [this] {
        QCoreApplication::processEvents();
        ZoomToWidth();
    });
    for (QAction *a : {FZoomFit, FZoom100, FZoomWidth})
        a->setCheckable(true);
    bar->addSeparator();
    add(QStringLiteral("Zoom In"), QStringLiteral("Zoom In"), [this] {
        QCoreApplication::processEvents();
        ReleaseZoomButtons();
        SetZoom(FZoom + 10);
    });
    add(QStringLiteral("Zoom Out"), QStringLiteral("Zoom Out"), [this] {
        QCoreApplication::processEvents();
        ReleaseZoomButtons();
        SetZoom(FZoom - 10);
    });
    bar->addSeparator();
    add(QStringLiteral("First Page"), QStringLiteral("First Page"), [this] { FirstPage(); });
    add(QStringLiteral("Previous Page"), QStringLiteral("Previous Page"), [this] { PreviousPage(); });
    add(QStringLiteral("Next Page"), QStringLiteral("Next Page"), [this] { NextPage(); });
    add(QStringLiteral("Last Page"), QStringLiteral("Last Page"), [this] { LastPage(); });
    bar->addSeparator();
    add(QStringLiteral("Goto Page"), QStringLiteral("Goto Page"), [this] { GotoPage(); });
    bar->addSeparator();
    FPrintSetup = add(QStringLiteral("Print Setup"), QStringLiteral("Print Setup"), [this] { PrintSetup(); });
    FPrint = add(QStringLiteral("Print"), QStringLiteral("Print"), [this] { PrintReport(); });
    FPrint->setShortcut(QKeySequence(QStringLiteral("Ctrl+P")));
    bar->addSeparator();
    QAction *pdf = add(QStringLiteral("Export PDF"), QStringLiteral("Export PDF"), [this] { ExportPDF(); });
    pdf->setShortcut(QKeySequence(QStringLiteral("Ctrl+D")));
    for (size_t i = 0; i < FExports.size(); ++i) {
        const TExportButton &button = ExportButtons[i];
        const QString extension = QString::fromLatin1(button.Extension);
        // The extension is captured by value, because the loop's variables are gone when the
        // button is pressed.
        FExports[i] = add(QString::fromLatin1(button.Caption), QString::fromLatin1(button.Caption),
                          [this, extension] { ExportByExtension(extension); });
        if (button.Shortcut)
            FExports[i]->setShortcut(QKeySequence(QString::fromLatin1(button.Shortcut)));
    }
    bar->addSeparator();
    add(QStringLiteral("Close"), QStringLiteral("Close"), [this] { close(); });

    FProgressLabel = new QLabel(QStringLiteral("0 %"), this);
    FPageLabel = new QLabel(QStringLiteral("Page"), this);
    statusBar()->addWidget(FProgressLabel);
    statusBar()->addWidget(FPageLabel, 1);

    // A report finished before the window opened can be printed at once; otherwise the buttons
    // wait for OnFinished.
    const bool finished = FReport.Printer().Status == TReportStatus::mpFinished;
    FPrintSetup->setEnabled(finished);
    FPrint->setEnabled(finished);

    TReportPrinter &printer = FReport.Printer();
    // These callbacks hold this window and the printer belongs to the report, so the destructor
    // must take them back.
    printer.OnProgress = [this](int percent) { Progress(percent); };
    printer.OnPageReady = [this](int) { UpdateInfo(); };
    printer.OnFinished = [this] {
        FPrintSetup->setEnabled(true);
        FPrint->setEnabled(true);
        UpdateInfo();
    };
    UpdateCaption();
}

// The report lives on after the window; a callback left in its printer would call into a destroyed
// object.
TQRDravoPreview::~TQRDravoPreview()
{
    TReportPrinter &printer = FReport.Printer();
    printer.OnProgress = nullptr;
    printer.OnPageReady = nullptr;
    printer.OnFinished = nullptr;
}

void TQRDravoPreview::Prepare()
{
    // Set before the run starts, so that the pages are made for the preview.
    FReport.Printer().Destination = TReportDestination::qrdPreview;
    FReport.Prepare();
    SelectPage(1);
}

int TQRDravoPreview::PageCount() const
{
    return FReport.Printer().PageCount();
}

void TQRDravoPreview::SelectPage(int APage)
{
    // A page out of range changes nothing, so the page buttons need no checks of their own:
    // Previous on page 1 stays there. The label is refreshed in either case, as the number of
    // pages may have changed.
    if (APage >= 1 && APage <= PageCount()) {
        FPage = APage;
        FView->Page = APage;
        FView->update();
    }
    UpdateInfo();
}

void TQRDravoPreview::UpdateInfo()
{
    FPageLabel->setText(QStringLiteral("Page %1 of %2").arg(FPage).arg(PageCount()));
}

void TQRDravoPreview::SetZoom(int AZoom)
{
    // A zoom out of range is ignored, not brought to the nearest limit: a step of 10 that would
    // pass MaxZoom leaves the zoom as it is. The fitting methods therefore clamp before they call.
    if (AZoom < MinZoom || AZoom > MaxZoom)
        return;
    FZoom = AZoom;
    FView->Zoom = AZoom;
    FView->Relayout();
    FView->update();
}

void TQRDravoPreview::ZoomToFit()
{
    // Set before the early return, so a viewport that has no size yet is fitted at a later resize.
    FFitOnResize = true;
    CheckZoomButton(FZoomFit);
    const QSize area = FScroll->viewport()->size() - QSize(2 * PageGap, 2 * PageGap);
    const QSize page = FView->PageSize(100);
    if (page.isEmpty() || area.isEmpty())
        return;
    // The smaller of the two ratios shows the whole page. An area of 1000 x 700 and a page of 794
    // x 1123 give 125 and 62, so 62 is used, subject to the limits.
    SetZoom(
        std::clamp(std::min(area.width() * 100 / page.width(), area.height() * 100 / page.height()), MinZoom, MaxZoom));
}

void TQRDravoPreview::ZoomToWidth()
{
    // The width is fitted once; a later resize leaves the zoom alone.
    FFitOnResize = false;
    CheckZoomButton(FZoomWidth);
    const int area = FScroll->viewport()->width() - 2 * PageGap;
    const QSize page = FView->PageSize(100);
    if (page.isEmpty() || area <= 0)
        return;
    SetZoom(std::clamp(area * 100 / page.width(), MinZoom, MaxZoom));
}

// Clicking a checkable button toggles it, so a click on the one already checked would clear it;
// setting all three here puts that right. setChecked does not raise triggered, so no zoom runs a
// second time.
void TQRDravoPreview::CheckZoomButton(QAction *AButton)
{
    for (QAction *a : {FZoomFit, FZoom100, FZoomWidth})
        a->setChecked(a == AButton);
}

void TQRDravoPreview::ReleaseZoomButtons()
{
    // Without this the next resize would fit the page again and undo the step just chosen.
    FFitOnResize = false;
    for (QAction *a : {FZoomFit, FZoom100, FZoomWidth})
        a->setChecked(false);
}

void TQRDravoPreview::Progress(int APercent)
{
    // Both ends of a run clear the label, but only 0 starts the count again, so a new run has to
    // report 0 first.
    if (APercent == 0 || APercent == 100) {
        FProgressLabel->clear();
        if (APercent == 0)
            LastProgress = 0;
        return;
    }
    // Shown in steps of at least 5: after 0 a report of 3 is skipped, 5 is shown, 9 is skipped and
    // 10 is shown.
    if (APercent >= LastProgress + 5) {
        FProgressLabel->setText(QString::number(APercent) + QStringLiteral("%"));
        LastProgress = APercent;
    }
}

QString TQRDravoPreview::ProgressText() const
{
    return FProgressLabel->text();
}

QString TQRDravoPreview::PageText() const
{
    return FPageLabel->text();
}

void TQRDravoPreview::FirstPage()
{
    SelectPage(1);
}

void TQRDravoPreview::PreviousPage()
{
    SelectPage(FPage - 1);
}

void TQRDravoPreview::NextPage()
{
    SelectPage(FPage + 1);
}

void TQRDravoPreview::LastPage()
{
    SelectPage(PageCount());
}

void TQRDravoPreview::GotoPage()
{
    const QString caption = QStringLiteral("Select a page from 1 to %1").arg(PageCount());
    const QString prompt = QStringLiteral("Go to page >>");
    const QString initial = QStringLiteral("1");
    std::optional<QString> answer;
    if (PreviewDialogs().AskText) {
        answer = PreviewDialogs().AskText(this, caption, prompt, initial);
    } else {
        bool ok = false;
        const QString text = QInputDialog::getText(this, caption, prompt, QLineEdit::Normal, initial, &ok);
        if (ok)
            answer = text;
    }
    bool isNumber = false;
    // A cancelled prompt counts as the initial "1". Blanks around the number are dropped; text
    // that is no number becomes 0 and, like a page beyond the last, leads to page 1.
    int page = answer.value_or(initial).trimmed().toInt(&isNumber);
    if (!isNumber)
        page = 0;
    if (page < 1 || page > PageCount())
        page = 1;
    SelectPage(page);
}

// Called again after a set-up or a print, since either may have changed the printer. Without a
// name of its own the report shows the system's default printer.
void TQRDravoPreview::UpdateCaption()
{
    QString name = FReport.Printer().PrinterName;
    if (name.isEmpty())
        name = QPrinterInfo::defaultPrinterName();
    setWindowTitle(QStringLiteral("Print Preview") + QStringLiteral(" - ") + name);
}

void NamePrintSetupDialog(QDialog &ADialog)
{
    ADialog.setWindowTitle(QStringLiteral("Print Setup"));
    // The dialog sets up the printer; the preview prints afterwards.
    for (QDialogButtonBox *buttons : ADialog.findChildren<QDialogButtonBox *>())
        if (QPushButton *ok = buttons->button(QDialogButtonBox::Ok))
            ok->setText(QStringLiteral("Use These Settings"));
}

// True means the print may go on with the pages the window shows. False means the report's page
// was changed to suit the printer, and the user should look at the new layout first.
bool TQRDravoPreview::TakeReportPage(QPrinter &APrinter)
{
    if (ApplyReportPage(FReport, APrinter))
        return true;
    // The printer has not the report's paper: the report is laid out for
    // the page it has, and the window shows that before anything prints.
    const TReportPrinter &printer = FReport.Printer();
    // Taken before TakePrinterPage, because printer refers to the same object and the message
    // below reads the new page from it.
    const QString asked = ReportPageText(printer.PaperWidthMM, printer.PaperHeightMM, printer.Orientation);
    QString name = APrinter.printerName();
    if (name.isEmpty())
        name = printer.PrinterName;
    // Nothing differs that the window shows: the print goes on.
    if (!TakePrinterPage(FReport.Printer(), APrinter))
        return true;
    LayOutAgain();
    ShowStationMessage(
        TMsgDlgType::mtWarning,
        QStringLiteral("The printer \"%1\" does not take the report's page (%2); the report is laid out again "
                       "for %3, as the preview shows it now.")
            .arg(name, asked, ReportPageText(printer.PaperWidthMM, printer.PaperHeightMM, printer.Orientation)));
    return false;
}

// Does nothing while the report is being prepared, so a run is not started inside another.
void TQRDravoPreview::LayOutAgain()
{
    if (FReport.Printer().Status == TReportStatus::mpBusy)
        return;
    FReport.Printer().Destination = TReportDestination::qrdPreview;
    FReport.Prepare();
    // The paper may have another size now, and the view is not resized by the run itself.
    FView->Relayout();
    if (FFitOnResize)
        ZoomToFit();
    // The new layout may have fewer pages: from page 9 of a report that now has 7 the window goes
    // to page 7.
    SelectPage(std::min(FPage, PageCount()));
}

// Returns whether the user accepted. For a set-up the dialog still opens after the report was laid
// out again; for a print the method stops there.
bool TQRDravoPreview::AskPrintSetup(QPrinter &APrinter, bool ASetUpOnly)
{
    // The printer first: each printer takes pages of its own.
    ApplyPrinterSetup(FReport.Printer(), APrinter);
    // A print does not go on with a page the window did not show.
    if (!TakeReportPage(APrinter) && !ASetUpOnly)
        return false;
    if (PreviewDialogs().AskPrinter)
        return PreviewDialogs().AskPrinter(this, APrinter);
    QPrintDialog dialog(&APrinter, this);
    if (ASetUpOnly)
        NamePrintSetupDialog(dialog);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    // The upper limit is at least 1, so a report without pages still gives the dialog a valid
    // range.
    dialog.setMinMax(1, std::max(1, PageCount()));
    return dialog.exec() == QDialog::Accepted;
}

void TQRDravoPreview::KeepSetup(const QPrinter &APrinter)
{
    // Another paper or orientation: the pages are laid out again, so that
    // the window shows what prints.
    if (KeepPrinterSetup(FReport.Printer(), APrinter))
        LayOutAgain();
}

void TQRDravoPreview::PrintSetup()
{
    // This printer lasts for the call; what the user chose survives through KeepSetup, which
    // stores it in the report's printer.
    QPrinter printer(QPrinter::HighResolution);
    if (AskPrintSetup(printer, true))
        KeepSetup(printer);
    UpdateCaption();
}

void TQRDravoPreview::PrintReport()
{
    // The dialogs below run event loops of their own, in which a second click could start another
    // print. The button comes back at the end on every path, as exceptions are caught inside.
    FPrint->setEnabled(false);
    try {
        QPrinter printer(QPrinter::HighResolution);
        // With a set-up chosen the print goes out as set up; otherwise the
        // print dialog asks once.
        bool chosen = true;
        // Three ways lead on: a set-up made earlier is applied without asking, otherwise the
        // dialog asks and its answer is kept, and a page the printer had to change ends the print
        // here.
        if (FReport.Printer().Setup.Chosen) {
            ApplyPrinterSetup(FReport.Printer(), printer);
            chosen = TakeReportPage(printer);
        } else {
            chosen = AskPrintSetup(printer, false);
            if (chosen)
                KeepSetup(printer);
        }
        // A report still being prepared is not printed.
        if (chosen && FReport.Printer().Status != TReportStatus::mpBusy) {
            TPrintResult result;
            if (PreviewDialogs().PrinterDevice) {
                result = FReport.Print(*PreviewDialogs().PrinterDevice(printer), PrintJobOf(printer));
            } else {
                result = PrintReportOnPrinter(FReport, printer);
            }
            // The pages chosen served this print.
            FReport.Printer().Setup.FromPage = 0;
            FReport.Printer().Setup.ToPage = 0;
            // A print the user cancelled ends without a message.
            if (!result.Played && !result.Cancelled)
                ShowError(result.Error);
            // The pages the window shows again come from the preview's run.
            FReport.Printer().Destination = TReportDestination::qrdPreview;
            SelectPage(std::min(FPage, PageCount()));
        }
    } catch (const std::exception &e) {
        ShowError(QString::fromUtf8(e.what()));
    }
    UpdateCaption();
    FPrint->setEnabled(true);
}

// An empty name means the user cancelled, and the callers then write nothing.
QString TQRDravoPreview::AskSaveFile(const QString &ATitle, const QString &AFilter, const QString &ASuffix)
{
    if (PreviewDialogs().AskSaveFileName)
        return PreviewDialogs().AskSaveFileName(this, ATitle, AFilter, ASuffix);
    QFileDialog dialog(this, ATitle, QString(), AFilter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(ASuffix);
    // The dialog asks before an existing file is replaced; the exports do not ask again.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

void TQRDravoPreview::ShowError(const QString &AText)
{
    ShowStationMessage(TMsgDlgType::mtError, AText);
}

void TQRDravoPreview::ExportPDF()
{
    const QString fileName =
        AskSaveFile(QStringLiteral("Export PDF"), QStringLiteral("pdf (*.pdf)"), QStringLiteral("pdf"));
    if (fileName.isEmpty())
        return;
    // Exceptions stop here and become a message, because this runs from a button's signal and Qt
    // does not carry exceptions through its event loop.
    try {
        ::ExportPDF(FReport.Printer(), fileName);
    } catch (const std::exception &e) {
        ShowError(QString::fromUtf8(e.what()));
    }
}

void TQRDravoPreview::ExportByExtension(const QString &AExtension)
{
    // An extension without a filter is passed over silently.
    const TReportExportFilter *filter = FindReportExportFilter(AExtension);
    if (!filter)
        return;
    // A file with nothing in it is not written.
    if (!FReport.Printer().HasExportContent()) {
        ShowStationMessage(TMsgDlgType::mtInformation, NothingToExportText());
        return;
    }
    // For "XLSX" the dialog filter ends in "(*.xlsx)", and "xlsx" is the suffix added to a name
    // typed without one.
    const QString lower = filter->Extension.toLower();
    const QString fileName =
        AskSaveFile(QStringLiteral("Save report"),
                    filter->Description + QStringLiteral(" (*.") + lower + QStringLiteral(")"), lower);
    if (fileName.isEmpty())
        return;
    try {
        filter->Export(FReport.Printer(), fileName);
    } catch (const std::exception &e) {
        ShowError(QString::fromUtf8(e.what()));
    }
}

// Searches by object name, which the constructor sets to the button's caption; null when no button
// has it.
QAction *TQRDravoPreview::Action(const QString &ACaption) const
{
    return findChild<QAction *>(ACaption);
}

void TQRDravoPreview::showEvent(QShowEvent *AEvent)
{
    QMainWindow::showEvent(AEvent);
    const std::array<bool, 5> &flags = ExportFlags();
    // Read at every showing, so the flags can be changed after the window was made.
    for (size_t i = 0; i < FExports.size(); ++i)
        FExports[i]->setVisible(flags[i]);
    UpdateCaption();
    SelectPage(1);
    // Done here because the viewport has no final size before the window is shown; resizes that
    // follow fit the page again.
    ZoomToFit();
    UpdateInfo();
}

void TQRDravoPreview::resizeEvent(QResizeEvent *AEvent)
{
    QMainWindow::resizeEvent(AEvent);
    if (FFitOnResize)
        ZoomToFit();
}

// Returns whether the key was used, so that callers know to pass the others on.
bool TQRDravoPreview::PageKey(const QKeyEvent &AEvent)
{
    // Ctrl must be the sole modifier: with Ctrl and Shift together, Page Up goes back one page,
    // not to the first.
    const bool ctrlAlone = AEvent.modifiers() == Qt::ControlModifier;
    switch (AEvent.key()) {
    case Qt::Key_PageUp:
        ctrlAlone ? FirstPage() : PreviousPage();
        return true;
    case Qt::Key_PageDown:
        ctrlAlone ? LastPage() : NextPage();
        return true;
    case Qt::Key_Home:
        FirstPage();
        return true;
    case Qt::Key_End:
        LastPage();
        return true;
    default:
        return false;
    }
}

bool TQRDravoPreview::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    // The scroll area (which has the focus) would scroll on the page
    // keys: they turn the pages instead.
    if (AEvent->type() == QEvent::KeyPress && PageKey(*static_cast<QKeyEvent *>(AEvent)))
        return true;
    return QMainWindow::eventFilter(AWatched, AEvent);
}

// Takes the keys that reach the window itself, beside those the event filter catches earlier.
void TQRDravoPreview::keyPressEvent(QKeyEvent *AEvent)
{
    if (AEvent->key() == Qt::Key_Escape) {
        close();
        return;
    }
    if (!PageKey(*AEvent))
        QMainWindow::keyPressEvent(AEvent);
}

void PreviewReportModal(TReport &AReport, QWidget *AParent)
{
    auto *preview = new TQRDravoPreview(AReport, AParent);
    // Closing deletes the window, and that deletion is what ends the loop below; without it the
    // call would not return.
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->setWindowModality(Qt::ApplicationModal);
    preview->Prepare();
    preview->showMaximized();
    QEventLoop loop;
    // destroyed comes from the QObject base, after the preview's own destructor has cleared the
    // printer's callbacks. The caller may therefore drop the report as soon as this returns.
    QObject::connect(preview, &QObject::destroyed, &loop, &QEventLoop::quit);
    loop.exec();
}
