#pragma once
// The preview window every report opens in: the prepared pages with a
// toolbar for zoom, paging, printing and the file exports, and a status
// bar with the preparation's progress and the page text. The window never
// owns the report.

#include <QMainWindow>
#include <QString>

#include <array>
#include <functional>
#include <optional>

class QAction;
class QDialog;
class QLabel;
class QPagedPaintDevice;
class QPrinter;
class QScrollArea;
class TReport;
class TReportPageView;

// The file export buttons a preview shows (Excel, Word, HTML, Text, Comma
// Separated): program-wide, read when a window is shown.
void HidePreviewExports();
void ShowPreviewExports();
bool PreviewExportsShown();

// What the file exports tell instead of writing a file with nothing in
// it (a report without a record).
QString NothingToExportText();

// Hides the file exports while it lives (a report dialog is open) and
// shows them again however that dialog ends.
class TPreviewExportsHidden {
public:
    TPreviewExportsHidden() { HidePreviewExports(); }
    ~TPreviewExportsHidden() { ShowPreviewExports(); }
    TPreviewExportsHidden(const TPreviewExportsHidden &) = delete;
    TPreviewExportsHidden &operator=(const TPreviewExportsHidden &) = delete;
};

// The questions a preview asks; tests answer them. Unset, Qt's dialogs
// are shown.
struct TPreviewDialogs {
    // A text (the page number); nothing when cancelled.
    std::function<std::optional<QString>(QWidget *AParent, const QString &ACaption, const QString &APrompt,
                                         const QString &AInitial)>
        AskText;
    // A file name to save to; empty when cancelled.
    std::function<QString(QWidget *AParent, const QString &ATitle, const QString &AFilter,
                          const QString &ADefaultSuffix)>
        AskSaveFileName;
    // The print dialog (Print Setup, and Print without a set-up): sets
    // the printer, paper, orientation, copies and pages on APrinter; false
    // when cancelled.
    std::function<bool(QWidget *AParent, QPrinter &APrinter)> AskPrinter;
    // The device a print to APrinter goes to instead of the printer
    // (tests stand a device in for a printer); unset, the printer itself.
    std::function<QPagedPaintDevice *(QPrinter &APrinter)> PrinterDevice;
};
TPreviewDialogs &PreviewDialogs();

// A print dialog made the "Print Setup" dialog: its title, and its button
// says that the settings are kept (the preview prints afterwards).
void NamePrintSetupDialog(QDialog &ADialog);

class TQRDravoPreview : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int MinZoom = 2;
    static constexpr int MaxZoom = 2000;

    explicit TQRDravoPreview(TReport &AReport, QWidget *AParent = nullptr);
    ~TQRDravoPreview() override;

    // Prepares the report with the window following its progress.
    void Prepare();

    int CurrentPage() const { return FPage; }
    int PageCount() const;
    void SelectPage(int APage);
    void UpdateInfo();
    int Zoom() const { return FZoom; }
    // Zooms from MinZoom to MaxZoom; other values are ignored.
    void SetZoom(int AZoom);
    void ZoomToFit();
    void ZoomToWidth();

    // The preparation's progress in percent.
    void Progress(int APercent);
    QString ProgressText() const;
    QString PageText() const;

    void FirstPage();
    void PreviousPage();
    void NextPage();
    void LastPage();
    void GotoPage();
    // Print Setup: the print dialog; what is chosen there (printer, paper,
    // orientation, copies, pages) is kept for the report's run, and
    // another paper or orientation lays the pages out again.
    void PrintSetup();
    // Print: with a set-up kept, prints with it at once; otherwise asks
    // the print dialog first. A print that fails says what failed.
    void PrintReport();
    void ExportPDF();
    // The file export by the filter with this extension.
    void ExportByExtension(const QString &AExtension);

    // The toolbar's action with this caption (null when there is none).
    QAction *Action(const QString &ACaption) const;

protected:
    void showEvent(QShowEvent *AEvent) override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;
    void keyPressEvent(QKeyEvent *AEvent) override;
    void resizeEvent(QResizeEvent *AEvent) override;

private:
    void UpdateCaption();
    // The print dialog on APrinter, set up as kept, with the report's page;
    // ASetUpOnly: as the set-up's dialog, which prints nothing. A print
    // (not ASetUpOnly) stops before the dialog when the printer has not the
    // report's paper: the window shows the pages laid out again first.
    bool AskPrintSetup(QPrinter &APrinter, bool ASetUpOnly);
    // Page Up and Down (with Ctrl: first and last), Home and End; false for
    // another key.
    bool PageKey(const QKeyEvent &AEvent);
    // Keeps the set-up chosen on APrinter for the report's run.
    void KeepSetup(const QPrinter &APrinter);
    // Gives APrinter the report's page; where the printer has not the
    // report's paper, lays the report out for the page the printer has,
    // says so and is false.
    bool TakeReportPage(QPrinter &APrinter);
    // The report laid out again for its printer, the window showing it.
    void LayOutAgain();
    void CheckZoomButton(QAction *AButton);
    void ReleaseZoomButtons();
    void ShowError(const QString &AText);
    QString AskSaveFile(const QString &ATitle, const QString &AFilter, const QString &ASuffix);

    TReport &FReport;
    QScrollArea *FScroll = nullptr;
    TReportPageView *FView = nullptr;
    QLabel *FProgressLabel = nullptr;
    QLabel *FPageLabel = nullptr;
    QAction *FZoomFit = nullptr;
    QAction *FZoom100 = nullptr;
    QAction *FZoomWidth = nullptr;
    QAction *FPrintSetup = nullptr;
    QAction *FPrint = nullptr;
    std::array<QAction *, 5> FExports{};
    int FPage = 1;
    int FZoom = 100;
    int LastProgress = 0;
    bool FFitOnResize = false;
};

// Shows the report's preview, prepared, modally (the window is freed when
// it closes).
void PreviewReportModal(TReport &AReport, QWidget *AParent = nullptr);
