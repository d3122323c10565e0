#pragma once
// The report's printer: the page geometry, the conversions from report
// units (tenths of a millimetre) to device pixels, the prepared pages (one
// QPicture each, recorded at the printer's resolution) and the text items
// that the file exports write. A report fills it; the preview, the
// printer and the PDF writer replay its pages.

#include "common/currency.h"
#include "platform/resolution_picture.h"

#include <QDateTime>
#include <QFont>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPicture>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <memory>
#include <vector>

class QPainter;

// Where a run goes: the preview (and the exports from it), or the printer.
enum class TReportDestination { qrdPreview, qrdPrinter };
enum class TReportStatus { mpReady, mpBusy, mpFinished };

// An amount of money as a report's value: the page shows it in the
// desk's currency format, the file exports write the amount itself, the
// same under every locale: "21.50" (two decimals, more where the amount
// has them), a number of those decimals in a spreadsheet.
struct TReportAmount {
    Currency Amount;
    // The decimals the files write (2 to 4).
    int Decimals() const;
    QString FileText() const;
};

// One text that a report component printed, for the text exports:
// position in report units from the page's top-left corner and the value
// (a number, a text, a date-time or a TReportAmount: the spreadsheet
// keeps its type).
struct TReportTextItem {
    int Page = 1;
    double X = 0;
    double Y = 0;
    QString Text;
    QVariant Value;
    QFont Font;
    Qt::Alignment Alignment = Qt::AlignLeft;
    // What the text exports write: an amount's file text, else the text.
    QString FileText() const;
};

// The printer set-up the operator chose in a print dialog of the preview
// (the printer's name and the paper stay in the report's printer beside
// it). Kept for the report's run, so that Print prints with it without a
// second dialog; the pages chosen serve the next print only.
struct TPrinterSetup {
    bool Chosen = false;
    // The paper as the printer knows it (a size of the report's paper
    // when invalid).
    QPageSize PageSize;
    // The PDF file the dialog chose to print to; empty: the printer.
    QString OutputFileName;
    int Copies = 1;
    bool Collate = true;
    // QPrinter::DuplexMode and QPrinter::ColorMode.
    int Duplex = 0;
    int ColorMode = 1;
    // 0 and 0: every page.
    int FromPage = 0;
    int ToPage = 0;
};

class TReportPrinter {
public:
    // The resolution the pages are recorded in; the preview, the printer
    // and the PDF writer scale from it.
    static constexpr int DefaultResolution = 600;

    explicit TReportPrinter(int AResolution = DefaultResolution);
    ~TReportPrinter();
    TReportPrinter(const TReportPrinter &) = delete;
    TReportPrinter &operator=(const TReportPrinter &) = delete;

    int Resolution() const { return FResolution; }
    // Paper width and height in millimetres and the orientation; the
    // page's size in device pixels follows the orientation.
    QPageLayout::Orientation Orientation = QPageLayout::Portrait;
    double PaperWidthMM = 210;
    double PaperHeightMM = 297;
    // The device's unprintable margin in millimetres: XPos and YPos take
    // it off, as a printer's canvas starts at the printable area.
    double MarginLeftMM = 0;
    double MarginTopMM = 0;
    // The printer the user chose (for the preview's caption and the
    // prints), and the rest of the set-up.
    QString PrinterName;
    TPrinterSetup Setup;
    QString ReportTitle;
    TReportDestination Destination = TReportDestination::qrdPreview;
    TReportStatus Status = TReportStatus::mpReady;
    // Set on the pass that draws; earlier passes only lay out.
    bool FinalPass = false;

    // The part of the paper the printer can print on: its unprintable
    // border in millimetres, for the paper upright (left, top, right,
    // bottom as the printer's page layout gives them; none for a file).
    // The report's margins are never narrower than it.
    QMarginsF UnprintableMM;
    // The unprintable border in the paper's orientation.
    QMarginsF Unprintable() const;

    // The page the report lays its bands out on, in millimetres and in
    // device pixels: the paper in its orientation. A report is laid out
    // for the paper it prints on, never scaled to it.
    double PageWidthMM() const;
    double PageHeightMM() const;
    int PageWidthPixels() const;
    int PageHeightPixels() const;
    // The same (the paper in its orientation).
    double PaperPageWidthMM() const;
    double PaperPageHeightMM() const;
    int PaperPageWidthPixels() const;
    int PaperPageHeightPixels() const;

    // Report units (0.1 mm) to device pixels: positions from the page's
    // corner, less the unprintable margin; lengths.
    int XPos(double AValue) const;
    int YPos(double AValue) const;
    int XSize(double AValue) const;
    int YSize(double AValue) const;

    // The canvas of the page being recorded (null between pages).
    QPainter *Canvas() const { return FCanvas.get(); }
    // Ends the page being recorded (if any) and starts a new one.
    void NewPage();
    // Ends the page being recorded.
    void EndPage();
    // Forgets every page and text item (a new pass).
    void Clear();

    int PageCount() const { return static_cast<int>(FPages.size()); }
    // Page APage counted from 1; an empty picture outside the range.
    QPicture Page(int APage) const;
    // The boxes the texts of page APage (from 1) were laid out in, in
    // device pixels of the page.
    const std::vector<TTextBox> &TextBoxes(int APage) const;
    // Plays page APage onto APainter, scaled from the printer's resolution
    // to ATargetDpi, from the painter's current origin.
    void PlayPage(QPainter &APainter, int APage, double ATargetDpi) const;

    // Text items of the final pass, in the order they were printed.
    void AddTextItem(TReportTextItem AItem);
    const std::vector<TReportTextItem> &TextItems() const { return FTextItems; }

    // A report drawn by code (match cards, signs, score sheets, a draw
    // sheet) has no text items: it gives the file exports a table in their
    // place, a row a record its pages show (a card, a sign, a sheet, a row
    // of the draw sheet), under the captions (none for a table that heads
    // its own columns). The cells are texts, numbers or TReportAmounts.
    bool ExportsTable = false;
    QStringList TableCaptions;
    // A row of the table, on the final pass (ignored on the others).
    void AddTableRow(QVariantList ACells);
    const std::vector<QVariantList> &TableRows() const { return FTableRows; }
    // Whether the file exports have anything to write: the table's rows,
    // or the text items.
    bool HasExportContent() const;

    // Progress of the preparation (0 to 100), told to the preview.
    std::function<void(int APercent)> OnProgress;
    // A page became available.
    std::function<void(int APageCount)> OnPageReady;
    // The preparation finished.
    std::function<void()> OnFinished;

private:
    int FResolution;
    std::vector<QPicture> FPages;
    std::vector<std::vector<TTextBox>> FPageTextBoxes;
    std::unique_ptr<TResolutionPicture> FRecording;
    std::unique_ptr<QPainter> FCanvas;
    std::vector<TReportTextItem> FTextItems;
    std::vector<QVariantList> FTableRows;
};
