/*
 * Records pages as pictures at one resolution and replays them at another. NewPage opens a
 * recording and its painter, callers draw through Canvas, and EndPage stores the picture and its
 * text boxes at the same index, so both lists stay equally long. Text items and table rows gather
 * beside the pages, only while FinalPass is set.
 */
#include "reports/core/report_printer.h"

#include "platform/resolution_picture.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

// Qt's resolution of a picture's own coordinates; a picture played on a
// device is scaled by the device's resolution over this one.
Q_GUI_EXPORT int qt_defaultDpiX();
Q_GUI_EXPORT int qt_defaultDpiY();

// Zero or a negative resolution becomes the default, so PlayPage can divide by FResolution.
TReportPrinter::TReportPrinter(int AResolution) : FResolution(AResolution > 0 ? AResolution : DefaultResolution) {}

TReportPrinter::~TReportPrinter()
{
    // A page still open is stored here and OnPageReady runs, so whatever that callback uses must
    // still be alive.
    EndPage();
}

double TReportPrinter::PaperPageWidthMM() const
{
    // Sorting the sides makes the stored order irrelevant: 297 by 210 upright is still 210 wide.
    const double shortSide = std::min(PaperWidthMM, PaperHeightMM);
    const double longSide = std::max(PaperWidthMM, PaperHeightMM);
    return Orientation == QPageLayout::Landscape ? longSide : shortSide;
}

double TReportPrinter::PaperPageHeightMM() const
{
    const double shortSide = std::min(PaperWidthMM, PaperHeightMM);
    const double longSide = std::max(PaperWidthMM, PaperHeightMM);
    return Orientation == QPageLayout::Landscape ? shortSide : longSide;
}

// Upright margins of left 3, top 5, right 4, bottom 12 become 5, 4, 12, 3 in landscape.
QMarginsF TReportPrinter::Unprintable() const
{
    if (Orientation != QPageLayout::Landscape)
        return UnprintableMM;
    // The paper turned a quarter to the left: its top edge is now its left.
    return QMarginsF(UnprintableMM.top(), UnprintableMM.right(), UnprintableMM.bottom(), UnprintableMM.left());
}

double TReportPrinter::PageWidthMM() const
{
    return PaperPageWidthMM();
}

double TReportPrinter::PageHeightMM() const
{
    return PaperPageHeightMM();
}

int TReportPrinter::PageWidthPixels() const
{
    // Millimetres times 10 are report units: 210 mm at 600 dpi is 2100 * 600 / 254, rounded to
    // 4961 pixels.
    return XSize(PageWidthMM() * 10);
}

int TReportPrinter::PageHeightPixels() const
{
    return YSize(PageHeightMM() * 10);
}

int TReportPrinter::PaperPageWidthPixels() const
{
    return XSize(PaperPageWidthMM() * 10);
}

int TReportPrinter::PaperPageHeightPixels() const
{
    return YSize(PaperPageHeightMM() * 10);
}

int TReportPrinter::XPos(double AValue) const
{
    // An inch is 254 units. Positions inside the margin come out negative, and rounding each value
    // separately can put XPos plus XSize one pixel off the XPos of the far edge.
    return static_cast<int>(std::lround((AValue - MarginLeftMM * 10) * FResolution / 254.0));
}

int TReportPrinter::YPos(double AValue) const
{
    return static_cast<int>(std::lround((AValue - MarginTopMM * 10) * FResolution / 254.0));
}

int TReportPrinter::XSize(double AValue) const
{
    return static_cast<int>(std::lround(AValue * FResolution / 254.0));
}

int TReportPrinter::YSize(double AValue) const
{
    return static_cast<int>(std::lround(AValue * FResolution / 254.0));
}

void TReportPrinter::NewPage()
{
    EndPage();
    FRecording = std::make_unique<TResolutionPicture>(FResolution);
    FCanvas = std::make_unique<QPainter>(FRecording.get());
    // A page is paper: its whole area, white, is part of the picture, so
    // that every player shows the same page size.
    FCanvas->fillRect(QRect(0, 0, PageWidthPixels(), PageHeightPixels()), Qt::white);
}

void TReportPrinter::EndPage()
{
    if (!FCanvas)
        return;
    // The painter must finish before the picture is copied, or the recording would be incomplete.
    FCanvas->end();
    FCanvas.reset();
    FPages.push_back(*FRecording);
    FPageTextBoxes.push_back(std::move(FRecording->TextBoxes));
    FRecording.reset();
    // Called last, so the callback can already play the new page.
    if (OnPageReady)
        OnPageReady(PageCount());
}

void TReportPrinter::Clear()
{
    // An open page is dropped, neither stored nor announced.
    if (FCanvas) {
        FCanvas->end();
        FCanvas.reset();
        FRecording.reset();
    }
    FPages.clear();
    FPageTextBoxes.clear();
    FTextItems.clear();
    FTableRows.clear();
}

QPicture TReportPrinter::Page(int APage) const
{
    if (APage < 1 || APage > PageCount())
        return QPicture();
    return FPages[static_cast<size_t>(APage - 1)];
}

const std::vector<TTextBox> &TReportPrinter::TextBoxes(int APage) const
{
    // The return is a reference, so an empty list must outlive the call; a page's own list is
    // valid only until pages are added or cleared.
    static const std::vector<TTextBox> none;
    if (APage < 1 || APage > PageCount())
        return none;
    return FPageTextBoxes[static_cast<size_t>(APage - 1)];
}

void TReportPrinter::PlayPage(QPainter &APainter, int APage, double ATargetDpi) const
{
    if (APage < 1 || APage > PageCount())
        return;
    APainter.save();
    // The picture's coordinates are the printer's pixels; QPicture adds
    // its own scaling from its resolution to the device's, taken out here.
    const QPaintDevice *device = APainter.device();
    // From 600 to 96 dpi the scale is 0.16, so 4961 pixels become about 794.
    const double scale = ATargetDpi / FResolution;
    APainter.scale(scale * qt_defaultDpiX() / device->logicalDpiX(), scale * qt_defaultDpiY() / device->logicalDpiY());
    APainter.drawPicture(0, 0, FPages[static_cast<size_t>(APage - 1)]);
    APainter.restore();
}

void TReportPrinter::AddTextItem(TReportTextItem AItem)
{
    if (!FinalPass)
        return;
    // The open page is not yet counted: with two stored and a third open, the item gets page 3.
    AItem.Page = PageCount() + (FCanvas ? 1 : 0);
    FTextItems.push_back(std::move(AItem));
}

int TReportAmount::Decimals() const
{
    int decimals = 2;
    // 21.5 stays at 2 decimals and 21.505 needs 3; 4 is the limit, taken without a test.
    while (decimals < 4 && Amount.Rounded(decimals) != Amount)
        ++decimals;
    return decimals;
}

QString TReportAmount::FileText() const
{
    return Amount.ToString(Decimals());
}

QString TReportTextItem::FileText() const
{
    if (Value.metaType() == QMetaType::fromType<TReportAmount>())
        return Value.value<TReportAmount>().FileText();
    return Text;
}

void TReportPrinter::AddTableRow(QVariantList ACells)
{
    if (FinalPass)
        FTableRows.push_back(std::move(ACells));
}

bool TReportPrinter::HasExportContent() const
{
    // With ExportsTable set, text items do not count, even if there are some.
    return ExportsTable ? !FTableRows.empty() : !FTextItems.empty();
}
