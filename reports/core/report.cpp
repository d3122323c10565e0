/*
 * Lays out a banded report and plays the finished pages on a paged device. Prepare goes through
 * the data twice with RunPass: the first pass finds the page count, the second draws. In each pass
 * OnNeedData asks for records, PrintRecord turns each record into group, detail and sub-detail
 * bands, and PrintBand places each band at the shared position FCurrentY, closing and opening
 * pages as it goes. Positions and sizes here are tenths of a millimetre, while page sizes and
 * margins are millimetres, hence the factors of 10. PlayPages relies on the pages a completed
 * Prepare has left in FPrinter.
 */
#include "reports/core/report.h"

#include "platform/resolution_picture.h"
#include "reports/core/report_tools.h"
#include "reports/core/text_fit.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <cmath>

// OnPrint comes before the pass check, so a handler runs in both passes and also for a disabled
// label; one that counts or sums must start afresh with each pass.
void TReportLabel::Print(TReport &AReport, double OfsX, double OfsY)
{
    QString text = Caption;
    if (OnPrint)
        OnPrint(this, text);
    if (!AReport.FinalPass() || !Enabled)
        return;
    TReportPrinter &printer = AReport.Printer();
    QPainter *canvas = printer.Canvas();
    if (!canvas)
        return;
    canvas->save();
    canvas->setFont(Font);
    canvas->setPen(Qt::black);
    const double squeeze = AReport.LabelSqueeze();
    const double left = Left * squeeze;
    const double labelWidth = Width * squeeze;
    const int x = printer.XPos(left + OfsX);
    const int y = printer.YPos(Top + OfsY);
    // A label without a height takes one line of its own font, which is why the font is set on the
    // canvas first.
    const int h = Height > 0 ? printer.YSize(Height) : canvas->fontMetrics().height();
    if (Width > 0 && AutoSize) {
        // The box grows on the side away from its alignment, as far as the
        // band lets it (both ways alike for a centred one); the text keeps
        // its place.
        const int width = printer.XSize(labelWidth);
        // The pixels free on either side of the label within the band. With 300 before and 50
        // after, a right-aligned box grows 300 to the left, a left-aligned one 50 to the right,
        // and a centred one 50 both ways so that its middle stays put.
        const int before = std::max(0, x - printer.XPos(OfsX));
        const int after = std::max(0, printer.XSize(std::max(0.0, AReport.BandWidth() - left)) - width);
        QRect box(x, y, width, h);
        if (Alignment & Qt::AlignRight)
            box.setLeft(x - before);
        else if (Alignment & Qt::AlignHCenter)
            box.adjust(-std::min(before, after), 0, std::min(before, after), 0);
        else
            box.setRight(box.right() + after);
        DrawTextInBox(*canvas, box, static_cast<int>(Alignment | Qt::AlignTop) | Qt::TextSingleLine | Qt::TextDontClip,
                      text);
    } else if (Width > 0) {
        // Fitted to the label's box: lowered to its floor, then cut.
        const QRect box(x, y, printer.XSize(labelWidth), h);
        // (a floor at the label's size only cuts)
        const TFittedText shown =
            FitTextToWidth(Font, canvas->device(), text, box.width(), ShrinkFloor > 0 ? ShrinkFloor : 1e6);
        canvas->setFont(shown.Font);
        DrawTextInBox(*canvas, box, static_cast<int>(Alignment | Qt::AlignTop) | Qt::TextSingleLine | Qt::TextDontClip,
                      shown.Text);
    } else {
        // As wide as its text, up to the band's right edge.
        const double end = RoomRight > left ? std::min(RoomRight, AReport.BandWidth()) : AReport.BandWidth();
        const int room = std::max(0, printer.XSize(std::max(0.0, end - left)));
        const QString shown = TextElidedToWidth(Font, canvas->device(), text, room);
        DrawTextInBox(*canvas, QRect(x, y, room, h),
                      Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip | Qt::TextSingleLine, shown);
    }
    canvas->restore();
    // The item keeps the full text in report units, even where the drawn text was shrunk or cut.
    // Value falls back to the text when the label has none of its own.
    TReportTextItem item;
    item.X = left + OfsX;
    item.Y = Top + OfsY;
    item.Text = text;
    item.Value = Value.isValid() ? Value : QVariant(text);
    item.Font = Font;
    item.Alignment = Alignment;
    printer.AddTextItem(std::move(item));
}

// The handler draws on the final pass only, and the save and restore around it keep its pen, font
// or transform from leaking into the components printed after it.
void TReportDrawing::Print(TReport &AReport, double OfsX, double OfsY)
{
    if (!AReport.FinalPass() || !Enabled || !OnDraw || !AReport.Printer().Canvas())
        return;
    QPainter &canvas = *AReport.Printer().Canvas();
    canvas.save();
    OnDraw(AReport, *this, OfsX, OfsY);
    canvas.restore();
}

// AWidth also picks the way of printing: above 0 the text is fitted to that box, while 0 or less
// lets it run up to the next label or the band's edge.
TReportLabel *TReportBand::AddLabel(double ALeft, double ATop, double AWidth, const QString &ACaption,
                                    const QFont &AFont)
{
    TReportLabel *label = Add<TReportLabel>();
    label->Left = ALeft;
    label->Top = ATop;
    label->Width = AWidth;
    label->Caption = ACaption;
    label->Font = AFont;
    return label;
}

TReport::TReport() : FPrinter(std::make_unique<TReportPrinter>())
{
    Font = ReportFace(TReportFace::DejaVuSans);
    Font.setPointSize(8);
}

TReport::~TReport() = default;

// The report owns the band, and the pointer stays valid as more bands are added because the list
// holds pointers. The order of adding matters: group headers must be added from the outermost to
// the innermost, since PrintRecord nests them in that order.
TReportBand *TReport::AddBand(TReportBandType AType, double AHeight)
{
    FBands.push_back(std::make_unique<TReportBand>(*this, AType));
    FBands.back()->Height = AHeight;
    return FBands.back().get();
}

// In millimetres, like the other three margins: the larger of the report's own margin and the
// strip the printer cannot print on.
double TReport::PageMarginLeft() const
{
    return std::max(MarginLeft, FPrinter->Unprintable().left());
}

double TReport::PageMarginTop() const
{
    return std::max(MarginTop, FPrinter->Unprintable().top());
}

double TReport::PageMarginRight() const
{
    return std::max(MarginRight, FPrinter->Unprintable().right());
}

double TReport::PageMarginBottom() const
{
    return std::max(MarginBottom, FPrinter->Unprintable().bottom());
}

// In report units: a page 210 mm wide with margins of 10 mm on both sides gives 1900.
double TReport::BandWidth() const
{
    return (FPrinter->PageWidthMM() - PageMarginLeft() - PageMarginRight()) * 10;
}

// The factor by which labels are narrowed when the page is slimmer than the design. A design width
// of 2000 on a band of 1600 gives 0.8, so a label at 500 with width 300 prints at 400 with width
// 240. It never exceeds 1: a wider page does not stretch labels, and without a design width they
// stay as they are.
double TReport::LabelSqueeze() const
{
    const double width = BandWidth();
    return DesignBandWidth > 0 && width > 0 && width < DesignBandWidth - 1e-6 ? width / DesignBandWidth : 1.0;
}

double TReport::BodyHeight() const
{
    return (FPrinter->PageHeightMM() - PageMarginTop() - PageMarginBottom()) * 10;
}

TReportBand *TReport::FindBand(TReportBandType AType) const
{
    for (const auto &band : FBands)
        if (band->BandType == AType)
            return band.get();
    return nullptr;
}

std::vector<TReportBand *> TReport::BandsOf(TReportBandType AType) const
{
    std::vector<TReportBand *> result;
    for (const auto &band : FBands)
        if (band->BandType == AType)
            result.push_back(band.get());
    return result;
}

// Covers the footer band and its enabled children as they stand now. SpaceLeft keeps this strip
// free and FinishPage starts the footer at its top, so a height changed between the two would
// shift the footer against the body.
double TReport::FooterHeight() const
{
    double height = 0;
    for (const TReportBand *band = FindBand(TReportBandType::rbPageFooter); band; band = band->ChildBand)
        if (band->Enabled)
            height += band->Height;
    return height;
}

// The room between the current position and the footer. On a 297 mm page with a 10 mm bottom
// margin and a footer of 100, the body ends at 2770, so a position of 2700 leaves 70.
double TReport::SpaceLeft() const
{
    const double bottom = (FPrinter->PageHeightMM() - PageMarginBottom()) * 10 - FooterHeight();
    return bottom - FCurrentY;
}

// Only notes the wish; BreakPageFor acts on it before the next body band, so a request made after
// the last band adds no empty page.
void TReport::NewPage()
{
    FNewPagePending = true;
}

void TReport::StartPage()
{
    FPrinter->NewPage();
    // Counted before the header prints, so that its handlers already see the new page's number.
    ++FPageNumber;
    FCurrentY = PageMarginTop() * 10;
    FBodyStarted = false;
    FNewPagePending = false;
    // While this flag is set, BreakPageFor does nothing. Without it a page header or footer could
    // itself ask for a new page and recurse.
    FInPageFrame = true;
    if (TReportBand *header = FindBand(TReportBandType::rbPageHeader))
        PrintBand(header);
    // The title stands on the first page only, between the page header and the column header.
    if (FPageNumber == 1)
        if (TReportBand *title = FindBand(TReportBandType::rbTitle))
            PrintBand(title);
    if (TReportBand *columns = FindBand(TReportBandType::rbColumnHeader))
        PrintBand(columns);
    FInPageFrame = false;
}

void TReport::FinishPage()
{
    FInPageFrame = true;
    // Jumps down to the footer's place, however little of the page the body has filled.
    FCurrentY = (FPrinter->PageHeightMM() - PageMarginBottom()) * 10 - FooterHeight();
    if (TReportBand *footer = FindBand(TReportBandType::rbPageFooter))
        PrintBand(footer);
    FInPageFrame = false;
    FPrinter->EndPage();
}

// Breaks only after a body band has been printed on the page. A requested break at the top of a
// fresh page is therefore dropped instead of leaving a blank page, and a band taller than the
// whole page prints where it is instead of breaking again and again.
void TReport::BreakPageFor(double AHeight)
{
    if (FInPageFrame)
        return;
    const bool asked = FNewPagePending && FBodyStarted;
    const bool full = FBodyStarted && AHeight > SpaceLeft() + 1e-6;
    FNewPagePending = false;
    if (asked || full) {
        FinishPage();
        StartPage();
    }
}

// Accepts null, so callers can pass an optional header, footer or child unchecked. AKeepTogether
// is set for a child whose parent has already reserved room for the whole chain.
void TReport::PrintBand(TReportBand *ABand, bool AKeepTogether)
{
    if (!ABand || !ABand->Enabled)
        return;
    bool print = true;
    // Runs before the height is read and before any page break, so a handler may still resize the
    // band or switch off its children. Setting print to false skips the children as well and takes
    // no space.
    if (ABand->OnBeforePrint)
        ABand->OnBeforePrint(ABand, print);
    if (!print)
        return;
    if (ABand->ForceNewPage && !FInPageFrame)
        FNewPagePending = true;
    // A band and its children move to the next page together.
    double height = ABand->Height;
    if (!AKeepTogether)
        for (const TReportBand *child = ABand->ChildBand; child; child = child->ChildBand)
            if (child->Enabled)
                height += child->Height;
    BreakPageFor(height);

    // Read only after BreakPageFor, because a new page moves FCurrentY back to the top.
    const double ofsX = PageMarginLeft() * 10;
    const double ofsY = FCurrentY;
    if (FPrinter->FinalPass && FPrinter->Canvas() && (ABand->FrameTop || ABand->FrameBottom)) {
        QPainter &canvas = *FPrinter->Canvas();
        canvas.save();
        SetPrinterPen(FPrinter.get(), canvas, 0, 1);
        const int left = FPrinter->XPos(ofsX);
        const int right = FPrinter->XPos(ofsX + BandWidth());
        if (ABand->FrameTop)
            canvas.drawLine(left, FPrinter->YPos(ofsY), right, FPrinter->YPos(ofsY));
        if (ABand->FrameBottom)
            canvas.drawLine(left, FPrinter->YPos(ofsY + ABand->Height), right, FPrinter->YPos(ofsY + ABand->Height));
        canvas.restore();
    }
    const double squeeze = LabelSqueeze();
    // Worked out again at each printing, as handlers may have moved or disabled labels. With a
    // factor of 0.8, a label at 100 whose neighbours on the line start at 300 and 500 gets
    // RoomRight 240; it starts at 80 itself and so has 160 to fill. Tops less than 1 unit apart
    // count as the same line.
    if (squeeze < 1)
        for (const auto &component : ABand->Components())
            if (auto *label = dynamic_cast<TReportLabel *>(component.get()); label && label->Width <= 0) {
                // The next label on its line, narrowed alike.
                label->RoomRight = 0;
                for (const auto &other : ABand->Components()) {
                    const auto *next = dynamic_cast<const TReportLabel *>(other.get());
                    if (next && next != label && next->Enabled && std::abs(next->Top - label->Top) < 1 &&
                        next->Left > label->Left && (label->RoomRight <= 0 || next->Left * squeeze < label->RoomRight))
                        label->RoomRight = next->Left * squeeze;
                }
            }
    for (const auto &component : ABand->Components())
        component->Print(*this, ofsX, ofsY);
    if (ABand->OnAfterPrint)
        ABand->OnAfterPrint(ABand);
    FCurrentY += ABand->Height;
    // Page headers, titles and footers do not count as body, so a page holding only those still
    // counts as fresh for BreakPageFor.
    if (!FInPageFrame)
        FBodyStarted = true;
    PrintBand(ABand->ChildBand, true);
}

// Prints one record with the group changes before it. OnNeedData has already been called for this
// record when the old groups' footers print, so a footer must take its totals from values kept
// aside, not from the current record.
void TReport::PrintRecord()
{
    const std::vector<TReportBand *> groups = BandsOf(TReportBandType::rbGroupHeader);
    // The outermost group whose key changed: it and every group inside it
    // close and open again.
    size_t changed = groups.size();
    std::vector<QString> keys;
    for (size_t i = 0; i < groups.size(); ++i) {
        keys.push_back(groups[i]->Expression ? groups[i]->Expression() : QString());
        // Stops at the first difference. If the keys go from (A, 1) to (B, 1), changed is 0 and
        // the inner group reopens too, although its own key is the same. In the first record no
        // keys are stored yet, so all groups open.
        if (changed == groups.size() && (i >= FGroupKeys.size() || keys[i] != FGroupKeys[i]))
            changed = i;
    }
    if (changed < groups.size()) {
        // Footers close from the innermost group outwards, then headers open from the outermost
        // inwards. With no stored keys nothing is open, so no footer prints.
        if (!FGroupKeys.empty())
            for (size_t i = groups.size(); i-- > changed;)
                PrintBand(groups[i]->FooterBand);
        for (size_t i = changed; i < groups.size(); ++i)
            PrintBand(groups[i]);
    }
    FGroupKeys = keys;

    PrintBand(FindBand(TReportBandType::rbDetail));
    for (TReportBand *sub : BandsOf(TReportBandType::rbSubDetail)) {
        if (!sub->Enabled)
            continue;
        // The sub-detail's header and footer print even when it turns out to have no records.
        PrintBand(sub->HeaderBand);
        // Bounded by the data: each round asks for a record of its own.
        for (;;) {
            bool more = false;
            if (sub->OnNeedData)
                sub->OnNeedData(more);
            if (!more)
                break;
            PrintBand(sub);
        }
        PrintBand(sub->FooterBand);
    }
}

// One complete pass. The handlers are called in the same way in both passes, so OnBeforePrint is
// the place to rewind the data and clear totals; otherwise the second pass would find no records
// or count them twice.
void TReport::RunPass()
{
    FPrinter->Clear();
    FPageNumber = 0;
    FGroupKeys.clear();
    FLastProgress = -1;
    if (OnBeforePrint)
        OnBeforePrint(*this);
    // A page is opened and closed even without records, so an empty report still has one page;
    // PrintIfEmpty decides only about the summary.
    StartPage();
    bool any = false;
    for (;;) {
        bool more = false;
        if (OnNeedData)
            OnNeedData(more);
        if (!more)
            break;
        any = true;
        PrintRecord();
        ReportProgress(false);
    }
    if (any)
        for (TReportBand *group : [&] {
                 auto list = BandsOf(TReportBandType::rbGroupHeader);
                 // The groups of the last record are still open here, since PrintRecord closes a
                 // group only when a later record changes its key. They close innermost first, as
                 // they do there.
                 std::reverse(list.begin(), list.end());
                 return list;
             }())
            PrintBand(group->FooterBand);
    if (any || PrintIfEmpty)
        PrintBand(FindBand(TReportBandType::rbSummary));
    FinishPage();
    if (OnAfterPrint)
        OnAfterPrint(*this);
}

void TReport::ReportProgress(bool AFinished)
{
    if (!FPrinter->FinalPass || !FPrinter->OnProgress)
        return;
    int percent = 100;
    if (!AFinished) {
        if (FPlannedPages <= 0)
            return;
        // The page count of the first pass is the measure. With 4 pages, page 1 reports 20 and
        // page 4 reports 80; 100 is kept for the call that Prepare makes at the end.
        percent = std::clamp(FPageNumber * 100 / (FPlannedPages + 1), 0, 99);
    }
    if (percent == FLastProgress)
        return;
    FLastProgress = percent;
    FPrinter->OnProgress(percent);
}

// Both passes must lay out the same bands, or the page count taken from the first will not match
// the pages of the second.
void TReport::Prepare()
{
    FPrinter->ReportTitle = ReportTitle;
    FPrinter->Status = TReportStatus::mpBusy;
    FPrinter->FinalPass = false;
    FPlannedPages = 0;
    RunPass();
    // Must be taken before the second RunPass, which starts by clearing the printer.
    FPlannedPages = FPrinter->PageCount();
    FPrinter->FinalPass = true;
    if (FPrinter->OnProgress)
        FPrinter->OnProgress(0);
    RunPass();
    // Copied once more to pick up a title that a handler changed during the passes; PlayPages uses
    // it as the job's name.
    FPrinter->ReportTitle = ReportTitle;
    ReportProgress(true);
    FPrinter->Status = TReportStatus::mpFinished;
    if (FPrinter->OnFinished)
        FPrinter->OnFinished();
}

void TReport::PrepareForPrinter()
{
    // Pages of an earlier job must not count as printed while this one is prepared; PagePrinted
    // answers false until JobPrinted or JobFollowed fills the list.
    FPrintedPages.clear();
    FPrinter->Destination = TReportDestination::qrdPrinter;
    Prepare();
}

TPrintResult TReport::Print(QPagedPaintDevice &ADevice, const TPrintJob &AJob)
{
    PrepareForPrinter();
    TPrintResult result = PlayPages(ADevice, AJob);
    // Output to a file does not count as printed, so OnPrinted is not called for it.
    if (result.Played && result.ReachedPrinter)
        JobPrinted(AJob);
    return result;
}

void TReport::JobPrinted(const TPrintJob &AJob)
{
    FPrintedPages = JobPages(AJob);
    if (OnPrinted)
        OnPrinted(*this);
}

// For a job whose outcome is learned later. The page list is filled only while OnPrintFollowed
// runs, so that the handler can ask PagePrinted, and is emptied again because nothing is confirmed
// yet. The returned function may be empty, which callers must check before calling it.
std::function<QString()> TReport::JobFollowed(const TPrintJob &AJob)
{
    if (!OnPrintFollowed || !PrintJobs)
        return {};
    FPrintedPages = JobPages(AJob);
    std::function<QString()> completed = OnPrintFollowed(*this);
    FPrintedPages.clear();
    return completed;
}

QString TReport::EmptyJobText(const TPrintJob &AJob) const
{
    return QStringLiteral("There is no page to print in pages %1 to %2 of %3.")
        .arg(AJob.FromPage)
        .arg(AJob.ToPage)
        .arg(FPrinter->PageCount());
}

// Pages 1 and 2 in two copies give 1, 2, 1, 2 when collated and 1, 1, 2, 2 otherwise. A copy count
// below 1 is taken as 1.
std::vector<int> TReport::PlayOrder(const TPrintJob &AJob) const
{
    // Whole runs one after the other, or each page its copies in a row.
    const std::vector<int> pages = JobPages(AJob);
    const int copies = std::max(1, AJob.Copies);
    std::vector<int> order;
    if (AJob.Collate) {
        for (int copy = 0; copy < copies; ++copy)
            order.insert(order.end(), pages.begin(), pages.end());
    } else {
        for (int page : pages)
            order.insert(order.end(), static_cast<size_t>(copies), page);
    }
    return order;
}

// Clips the job's range to the existing pages; a ToPage of 0 or less means up to the last one.
// Pages 2 to 9 of a 4-page report give 2, 3, 4, while 5 to 9 give an empty list, which PlayPages
// turns into an error.
std::vector<int> TReport::JobPages(const TPrintJob &AJob) const
{
    const int first = std::max(1, AJob.FromPage);
    const int last = AJob.ToPage > 0 ? std::min(AJob.ToPage, FPrinter->PageCount()) : FPrinter->PageCount();
    std::vector<int> pages;
    for (int page = first; page <= last; ++page)
        pages.push_back(page);
    return pages;
}

bool TReport::PagePrinted(int APage) const
{
    return std::find(FPrintedPages.begin(), FPrintedPages.end(), APage) != FPrintedPages.end();
}

namespace {

// What the device is called in a message: the printer's name, the file a
// printer writes, or nothing for another device.
QString DeviceName(const QPagedPaintDevice &ADevice, bool &AIsFile)
{
    AIsFile = false;
    const auto *printer = dynamic_cast<const QPrinter *>(&ADevice);
    if (!printer)
        return QString();
    if (printer->outputFormat() == QPrinter::PdfFormat || !printer->outputFileName().isEmpty()) {
        AIsFile = true;
        return printer->outputFileName();
    }
    return printer->printerName();
}

QString Quoted(const QString &AName)
{
    return AName.isEmpty() ? QString() : QStringLiteral(" \"%1\"").arg(AName);
}

} // namespace

// Each early return leaves Played unset and a message in Error, so a caller can tell failure by
// either.
TPrintResult TReport::PlayPages(QPagedPaintDevice &ADevice, const TPrintJob &AJob) const
{
    TPrintResult result;
    bool isFile = false;
    const QString name = Quoted(DeviceName(ADevice, isFile));
    const QString device = isFile ? QStringLiteral("The file") + name : QStringLiteral("The printer") + name;
    const std::vector<int> pages = JobPages(AJob);
    if (pages.empty()) {
        result.Error = EmptyJobText(AJob);
        return result;
    }
    const std::vector<int> order = PlayOrder(AJob);

    // The print job's name: the report's title.
    if (auto *printer = dynamic_cast<QPrinter *>(&ADevice); printer && !FPrinter->ReportTitle.isEmpty())
        printer->setDocName(FPrinter->ReportTitle);
    QPainter painter;
    // The document name is set before this call because the print job starts here.
    if (!painter.begin(&ADevice)) {
        result.Error = device + (isFile ? QStringLiteral(" could not be written; nothing was printed.")
                                        : QStringLiteral(" could not be opened; nothing was printed."));
        return result;
    }
    const double dpi = ADevice.logicalDpiX();
    for (size_t i = 0; i < order.size(); ++i) {
        // Beginning to paint already opens the first page, so a new one is asked for only from the
        // second on.
        if (i > 0 && !ADevice.newPage()) {
            painter.end();
            result.Error = device + QStringLiteral(" could not start a new page; nothing was printed.");
            return result;
        }
        FPrinter->PlayPage(painter, order[i], dpi);
    }
    // Ended by hand rather than by the destructor, because the job is completed here and its
    // failure has to reach the result. The printer's state is looked at afterwards for the same
    // reason.
    const bool ended = painter.end();
    const auto *printer = dynamic_cast<const QPrinter *>(&ADevice);
    const bool failed =
        printer && (printer->printerState() == QPrinter::Error || printer->printerState() == QPrinter::Aborted);
    if (!ended || failed) {
        result.Error = device + (isFile ? QStringLiteral(" could not be finished; it may be incomplete.")
                                        : QStringLiteral(" did not take the print job; nothing was printed."));
        return result;
    }
    result.Played = true;
    result.ReachedPrinter = !isFile;
    return result;
}
