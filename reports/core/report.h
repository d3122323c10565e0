#pragma once
// The report layer: a report of bands laid out onto pages.
//
// A report holds bands (title, page header, column header, detail, group
// header and footer, sub-detail, child, page footer, summary); each band
// holds printable components placed in report units (0.1 mm) from the
// band's top-left corner. Prepare runs the report twice: a first pass that
// only lays out (it counts the pages) and the final pass that draws, with
// TReportPrinter::FinalPass set. Each pass asks OnNeedData for the next
// record before every detail band; group headers print when their key
// (Expression) changes; a sub-detail band repeats for its own OnNeedData
// after each detail band, between its header and footer bands. A band
// that does not fit the rest of the page moves to a new page, and a
// handler may ask for one (NewPage) before the next band.

#include "reports/core/report_printer.h"

#include <QFont>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class QPagedPaintDevice;
class TFollowedPrintJobs;
class TReport;
class TReportBand;

enum class TReportBandType {
    rbTitle,
    rbPageHeader,
    rbColumnHeader,
    rbDetail,
    rbGroupHeader,
    rbGroupFooter,
    rbSubDetail,
    rbChild,
    rbPageFooter,
    rbSummary,
};

// Something printed on a band. Left, Top, Width and Height are report
// units within the band.
class TReportComponent {
public:
    virtual ~TReportComponent() = default;
    double Left = 0;
    double Top = 0;
    double Width = 0;
    double Height = 0;
    bool Enabled = true;
    int Tag = 0;
    // Prints the component with the band's offsets (report units from the
    // page's corner). Draws only on the final pass.
    virtual void Print(TReport &AReport, double OfsX, double OfsY) = 0;
};

// A text on a band. OnPrint may change the text just before it prints;
// Value, when set, is what a spreadsheet export keeps as the cell (a
// number, a date-time), the text being what the page shows. A label with
// a Width is clipped to it, unless AutoSize lets a longer text run out of
// the box on the side away from its alignment (a right-aligned label
// grows to the left).
class TReportLabel : public TReportComponent {
public:
    QString Caption;
    QFont Font;
    Qt::Alignment Alignment = Qt::AlignLeft;
    bool AutoSize = false;
    // A label of a width: the point size a text wider than the box is
    // lowered to, a point at a time, before it is cut (0: cut at the
    // label's size).
    double ShrinkFloor = 0;
    QVariant Value;
    // A label without a width on a narrowed band (LabelSqueeze): where
    // the next label of its line starts, so that it ends before it (0:
    // the band's edge). The report sets it before the label prints.
    double RoomRight = 0;
    std::function<void(TReportLabel *ASender, QString &AValue)> OnPrint;
    void Print(TReport &AReport, double OfsX, double OfsY) override;
};

// A component that draws by a function of its own (the report's own
// drawings, the tests').
class TReportDrawing : public TReportComponent {
public:
    std::function<void(TReport &AReport, TReportDrawing &ASelf, double OfsX, double OfsY)> OnDraw;
    void Print(TReport &AReport, double OfsX, double OfsY) override;
};

class TReportBand {
public:
    TReportBand(TReport &AReport, TReportBandType AType) : FReport(AReport), BandType(AType) {}
    TReportBand(const TReportBand &) = delete;
    TReportBand &operator=(const TReportBand &) = delete;

    TReport &Report() const { return FReport; }

private:
    TReport &FReport;

public:
    TReportBandType BandType;
    double Height = 0;
    bool Enabled = true;
    // A new page before the band whenever it prints below the page's
    // headers.
    bool ForceNewPage = false;
    bool FrameTop = false;
    bool FrameBottom = false;
    // Printed right after this band, on the same terms.
    TReportBand *ChildBand = nullptr;
    // Asked before the band prints; clearing APrintBand leaves it (and its
    // child) out.
    std::function<void(TReportBand *ASender, bool &APrintBand)> OnBeforePrint;
    // Told after the band printed, on the page it printed on (the report's
    // PageNumber), before its child.
    std::function<void(TReportBand *ASender)> OnAfterPrint;

    // Group header: the key; the group's footer, printed when the key
    // changes and after the last record.
    std::function<QString()> Expression;
    TReportBand *FooterBand = nullptr;
    // Sub-detail: its records, and the bands around them.
    std::function<void(bool &AMoreData)> OnNeedData;
    TReportBand *HeaderBand = nullptr;

    template <class T>
    T *Add()
    {
        auto item = std::make_unique<T>();
        T *raw = item.get();
        FComponents.push_back(std::move(item));
        return raw;
    }
    TReportLabel *AddLabel(double ALeft, double ATop, double AWidth, const QString &ACaption, const QFont &AFont);
    const std::vector<std::unique_ptr<TReportComponent>> &Components() const { return FComponents; }

private:
    std::vector<std::unique_ptr<TReportComponent>> FComponents;
};

// What a print plays onto its device: the pages From to To (counted from
// 1; 0 for the first and the last), each Copies times, whole runs one
// after the other when Collate is set. Copies are for a device that makes
// none itself.
struct TPrintJob {
    int FromPage = 0;
    int ToPage = 0;
    int Copies = 1;
    bool Collate = true;
};

// The outcome of a print. Played: every page of the job reached the
// device and the device took the job; ReachedPrinter: the device was a
// printer, not a file. Error says what failed; Cancelled: the operator
// stopped the print (in a question that already said why), so nothing
// more is to be said.
// Pending: the print service had not printed the job when the print let
// the desk go; it is followed (TReport::PrintJobs) and marks what it
// printed once it has printed.
struct TPrintResult {
    bool Played = false;
    bool ReachedPrinter = false;
    bool Cancelled = false;
    bool Pending = false;
    QString Error;
    explicit operator bool() const { return Played; }
};

class TReport {
public:
    TReport();
    virtual ~TReport();
    TReport(const TReport &) = delete;
    TReport &operator=(const TReport &) = delete;

    TReportPrinter &Printer() { return *FPrinter; }
    const TReportPrinter &Printer() const { return *FPrinter; }

    // Page margins in millimetres.
    double MarginLeft = 12.7;
    double MarginTop = 12.7;
    double MarginRight = 12.7;
    double MarginBottom = 12.7;
    // The title of the print job (and of an exported PDF).
    QString ReportTitle;
    QFont Font;
    // Without records (OnNeedData unset or at once false) the report still
    // gives one page with its headers and footers.
    bool PrintIfEmpty = true;

    // At the start of each pass.
    std::function<void(TReport &ASender)> OnBeforePrint;
    // The next record: before each detail band.
    std::function<void(bool &AMoreData)> OnNeedData;
    // After each pass.
    std::function<void(TReport &ASender)> OnAfterPrint;
    // After Print has played its pages onto a printer and the printer took
    // them (a printer of the print service: the service says the job
    // completed): never when a step failed, never for a print to a file.
    // PrintedPages() names the pages printed.
    std::function<void(TReport &ASender)> OnPrinted;
    // A job the print service has not printed yet when the print lets the
    // desk go (still printing, or left waiting on a printer that prints
    // nothing): told with the job's pages as PrintedPages(), it gives what
    // the job's completion is to mark. That is carried out on the main
    // thread once the service says the job completed, perhaps after the
    // report is gone: it holds what it needs, not the report, and says
    // what it marked (for the log). Unset, or without PrintJobs: such a
    // job marks nothing.
    std::function<std::function<QString()>(TReport &ASender)> OnPrintFollowed;
    // The station's followed print jobs (not owned); none: a job is not
    // followed past the print.
    TFollowedPrintJobs *PrintJobs = nullptr;

    TReportBand *AddBand(TReportBandType AType, double AHeight);
    const std::vector<std::unique_ptr<TReportBand>> &Bands() const { return FBands; }
    // The margins the pages are laid out with, in millimetres: the
    // report's own, widened where the printer's unprintable border is
    // wider, so that everything prints inside the printable area.
    double PageMarginLeft() const;
    double PageMarginTop() const;
    double PageMarginRight() const;
    double PageMarginBottom() const;
    // Band width: the page less the left and right margins.
    double BandWidth() const;
    // The page's height less the top and bottom margins, in report units.
    double BodyHeight() const;
    // The band width (report units) the report placed its labels and
    // memos for; 0: the band it has. On a narrower band (smaller paper,
    // a page turned, a printer's wider border) their places and widths
    // narrow in proportion, by LabelSqueeze, while their fonts keep their
    // size: a text that no longer fits is lowered to its floor and cut
    // with "…", never printed smaller.
    double DesignBandWidth = 0;
    double LabelSqueeze() const;

    // Runs both passes into the printer's pages.
    void Prepare();
    // Prepares the pages as they print (the preview's pages come from a
    // run for the preview).
    void PrepareForPrinter();
    // Prepares for the printer and plays the job's pages onto ADevice
    // from the device's page corner (a printer is set to full page by the
    // printer helpers). A QPrinter writing a file is a print to a file;
    // any other device stands for a printer.
    TPrintResult Print(QPagedPaintDevice &ADevice, const TPrintJob &AJob = TPrintJob());
    // Plays the job's prepared pages onto ADevice (a printer or a PDF
    // writer), checking that the device opens, takes every new page and
    // finishes.
    TPrintResult PlayPages(QPagedPaintDevice &ADevice, const TPrintJob &AJob = TPrintJob()) const;
    // The job's pages within the prepared ones, in order (each once).
    std::vector<int> JobPages(const TPrintJob &AJob) const;
    // What a job without a page of the report is told.
    QString EmptyJobText(const TPrintJob &AJob) const;
    // The job's pages in the order they go out, with the copies made here.
    std::vector<int> PlayOrder(const TPrintJob &AJob) const;
    // A printer's print service took the job: its pages are the pages
    // printed, and OnPrinted is told.
    void JobPrinted(const TPrintJob &AJob);
    // The job has not printed yet: what its completion is to mark
    // (OnPrintFollowed with the job's pages); empty when nothing is to be
    // followed. PrintedPages() is left as no print set it.
    std::function<QString()> JobFollowed(const TPrintJob &AJob);
    // The pages the last print that reached a printer printed.
    const std::vector<int> &PrintedPages() const { return FPrintedPages; }
    bool PagePrinted(int APage) const;

    // During a pass: asks for a new page before the next band.
    void NewPage();
    void NewColumn() { NewPage(); }
    // Report units between the current position and the page footer.
    double SpaceLeft() const;
    double CurrentY() const { return FCurrentY; }
    int PageNumber() const { return FPageNumber; }
    // The page count of the first pass: known on the final pass.
    int PlannedPageCount() const { return FPlannedPages; }
    bool FinalPass() const { return FPrinter->FinalPass; }

private:
    void RunPass();
    void StartPage();
    void FinishPage();
    void PrintBand(TReportBand *ABand, bool AKeepTogether = false);
    void PrintRecord();
    void BreakPageFor(double AHeight);
    TReportBand *FindBand(TReportBandType AType) const;
    std::vector<TReportBand *> BandsOf(TReportBandType AType) const;
    double FooterHeight() const;
    void ReportProgress(bool AFinished);

    std::unique_ptr<TReportPrinter> FPrinter;
    std::vector<std::unique_ptr<TReportBand>> FBands;
    std::vector<QString> FGroupKeys;
    std::vector<int> FPrintedPages;
    double FCurrentY = 0;
    int FPageNumber = 0;
    int FPlannedPages = 0;
    int FLastProgress = -1;
    bool FNewPagePending = false;
    bool FBodyStarted = false;
    bool FInPageFrame = false;
};
