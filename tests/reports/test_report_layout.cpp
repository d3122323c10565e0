/*
 * Prepares a small band report and checks the pages that come out: which texts land on which page,
 * where they stand, and how handlers change the layout. Prepare() must run before a page is
 * examined; it lays the report out twice, and only the second pass leaves text. Record() then
 * plays one finished page through a QPainter onto a device that remembers what was drawn, and
 * Has() or Find() looks the texts up there. Handlers fire again in each pass, so their counters
 * and lists carry over from the first to the second. The last test needs no report and checks the
 * printer's unit conversions alone.
 */
#include "band_report_sample.h"
#include "recording_device.h"

#include "reports/core/report.h"

#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Page APage of the prepared report, played onto a recording device.
std::unique_ptr<TRecordingDevice> Record(const TReport &AReport, int APage)
{
    const TReportPrinter &printer = AReport.Printer();
    // The device is sized at ten units a millimetre, so recorded coordinates read directly as
    // tenths: a 210 mm wide page becomes 2100 units.
    auto device =
        std::make_unique<TRecordingDevice>(qRound(printer.PageWidthMM() * 10), qRound(printer.PageHeightMM() * 10));
    // The painter holds the raw pointer. Returning moves only the unique_ptr, so the device is
    // still alive when the painter ends.
    QPainter painter(device.get());
    printer.PlayPage(painter, APage, TRecordingDevice::Dpi);
    return device;
}

bool Has(const TRecordingDevice &ADevice, const QString &AText)
{
    return ADevice.Find(AText) != nullptr;
}

TEST(ReportLayout, BandsRunIntoTheExpectedPages)
{
    TBandReportSample report;
    report.Prepare();
    const TReportPrinter &printer = report.Printer();
    // Stops here on a wrong count, since the cases below play pages up to 4.
    ASSERT_EQ(printer.PageCount(), 4);
    EXPECT_EQ(report.PlannedPageCount(), 4);

    // Each group starts a page of its own; group B runs over a page.
    struct TCase {
        int Page;
        const char *Present;
        const char *Absent;
    };
    // Present and absent texts together pin each page break: group B has to split after its player
    // 10 and no later than player 12. "Page 1 of 4" also shows that the total is known while the
    // first page is drawn.
    const TCase cases[] = {
        {1, "Group A", "Group B"},         {1, "End of group A", "A Player 4"}, {2, "Group B", "End of group B"},
        {2, "B Player 10", "B Player 12"}, {3, "End of group B", "Group B"},    {3, "B Player 12", "Group C"},
        {4, "Group C", "End of group B"},  {4, "Rows: 17", "Rows: 0"},          {1, "Page 1 of 4", "Page 2 of 4"},
        {4, "Page 4 of 4", "Page 3 of 4"},
    };
    for (const TCase &c : cases) {
        const auto device = Record(report, c.Page);
        EXPECT_TRUE(Has(*device, QString::fromLatin1(c.Present))) << c.Page << " " << c.Present;
        EXPECT_FALSE(Has(*device, QString::fromLatin1(c.Absent))) << c.Page << " " << c.Absent;
    }
    // Every page has its header and column captions.
    for (int page = 1; page <= 4; ++page) {
        const auto device = Record(report, page);
        EXPECT_TRUE(Has(*device, QStringLiteral("Band report sample")));
        EXPECT_TRUE(Has(*device, QStringLiteral("Club")));
    }
}

TEST(ReportLayout, PositionsInTenthsOfAMillimetre)
{
    TBandReportSample report;
    report.Prepare();
    const auto device = Record(report, 1);
    // Margin 12.7 mm; page header 20 mm and column header 6 mm above the
    // group header (8 mm); a row is a detail (6 mm), its child (5 mm) and
    // two sub-detail lines (5 mm each).
    struct TCase {
        const char *Text;
        double Left;
        double Top;
    };
    // Tops add up from the margin: 127 + 200 + 60 = 387 for the group header, + 80 = 467 for the
    // first detail, whose label sits 10 lower at 477. A row takes 60 + 50 + 2 * 50 = 210, so
    // player 2 stands at 687, and after three rows the group's footer starts at 1097, its label at
    // 1107.
    const TCase cases[] = {
        {"Band report sample", 127, 127},
        {"Name", 127, 337},
        {"Club", 727, 337},
        {"Group A", 147, 402},
        {"A Player 1", 127, 477},
        {"Note on A Player 1", 227, 532},
        {"Match 1 of A Player 1", 327, 582},
        {"Match 2 of A Player 1", 327, 632},
        {"A Player 2", 127, 687},
        {"End of group A", 127, 1107},
        {"Page 1 of 4", 127, 2763},
    };
    for (const TCase &c : cases) {
        const TRecordedText *text = device->Find(QString::fromLatin1(c.Text));
        ASSERT_NE(text, nullptr) << c.Text;
        EXPECT_NEAR(text->Baseline.x(), c.Left, 1.0) << c.Text;
        // The baseline lies below the label's top by the font's ascent.
        EXPECT_GT(text->Baseline.y(), c.Top) << c.Text;
        // The 6 mm window leaves room for the font's ascent, while the left edge above is held to
        // a tenth of a millimetre.
        EXPECT_LT(text->Baseline.y(), c.Top + 60) << c.Text;
    }
    // The group header's box: 180 mm wide, 7 mm high, 0.5 mm below the
    // band's top.
    const auto &rects = device->Engine().Rects;
    // Found by its size, not its index, so other rectangles drawn before it do not matter. Its
    // expected top is 387 + 5 = 392.
    const auto box = std::find_if(rects.begin(), rects.end(), [](const QRectF &r) {
        return std::abs(r.width() - 1800) < 1 && std::abs(r.height() - 70) < 1;
    });
    ASSERT_NE(box, rects.end());
    EXPECT_NEAR(box->left(), 127, 0.5);
    EXPECT_NEAR(box->top(), 392, 0.5);
    // The page header's bottom line at 12.7 + 20 mm.
    const auto &lines = device->Engine().Lines;
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const QLineF &l) {
        return std::abs(l.y1() - 327) < 0.5 && std::abs(l.y2() - 327) < 0.5 && std::abs(l.x1() - 127) < 0.5;
    }));
}

TEST(ReportLayout, TheFinalPassAloneDrawsAndBothPassesAskForData)
{
    TBandReportSample report;
    int passes = 0;
    std::vector<bool> finalFlags;
    // Runs once at the end of each pass; FinalPass() tells the two apart.
    report.OnAfterPrint = [&](TReport &r) {
        ++passes;
        finalFlags.push_back(r.FinalPass());
    };
    report.Prepare();
    EXPECT_EQ(passes, 2);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(finalFlags, (std::vector<bool>{false, true}));
    // Text items come from the final pass only: each row's name once.
    int names = 0;
    for (const TReportTextItem &item : report.Printer().TextItems())
        if (item.Text == QStringLiteral("B Player 7"))
            ++names;
    EXPECT_EQ(names, 1);
}

TEST(ReportLayout, HandlersAskForPagesAndLeaveBandsOut)
{
    std::vector<TSampleRow> rows = TBandReportSample::DefaultRows();
    rows.resize(3);
    TBandReportSample report(rows);
    // No page per group here; a handler asks for a new page before row 2,
    // and the child band of row 3 is left out.
    report.GroupHeader->ForceNewPage = false;
    int detail = 0;
    report.Detail->OnBeforePrint = [&](TReportBand *, bool &) {
        // The counter is not reset between the passes, so it runs to 6. The remainder picks calls
        // 2 and 5, which are row 2 both times; a plain comparison with 2 would break the page in
        // the first pass only.
        if (++detail % 3 == 2)
            report.NewPage();
    };
    int child = 0;
    // Calls 3 and 6 leave the band out, again row 3 in both passes.
    report.Child->OnBeforePrint = [&](TReportBand *, bool &print) { print = ++child % 3 != 0; };
    report.Prepare();
    ASSERT_EQ(report.Printer().PageCount(), 2);
    const auto first = Record(report, 1);
    const auto second = Record(report, 2);
    EXPECT_TRUE(Has(*first, QStringLiteral("A Player 1")));
    EXPECT_TRUE(Has(*second, QStringLiteral("A Player 2")));
    EXPECT_TRUE(Has(*second, QStringLiteral("Note on A Player 2")));
    EXPECT_FALSE(Has(*second, QStringLiteral("Note on A Player 3")));
    // Leaving out the child band does not take the row's sub-detail lines with it.
    EXPECT_TRUE(Has(*second, QStringLiteral("Match 2 of A Player 3")));
}

TEST(ReportLayout, AnEmptyReportGivesOnePageWithItsFrame)
{
    TBandReportSample report(std::vector<TSampleRow>{});
    report.Prepare();
    // The page header and footer do not depend on rows, so the count is 1 and not 0.
    ASSERT_EQ(report.Printer().PageCount(), 1);
    const auto page = Record(report, 1);
    EXPECT_TRUE(Has(*page, QStringLiteral("Band report sample")));
    EXPECT_TRUE(Has(*page, QStringLiteral("Page 1 of 1")));
    EXPECT_FALSE(Has(*page, QStringLiteral("Group ")));
}

TEST(ReportLayout, PrintingIsToldApartFromThePreview)
{
    TBandReportSample report;
    std::vector<TReportDestination> seen;
    // The earlier handler is captured before the assignment replaces it and is called first, so
    // the sample's own set-up still happens.
    report.OnBeforePrint = [&, before = report.OnBeforePrint](TReport &r) {
        before(r);
        seen.push_back(r.Printer().Destination);
    };
    report.Prepare();
    QTemporaryDir dir;
    // Declared after the folder, so the writer is destroyed before the folder is removed.
    QPdfWriter pdf(dir.filePath(QStringLiteral("printed.pdf")));
    pdf.setResolution(300);
    report.Print(pdf);
    // Print() lays the report out afresh instead of reusing the preview's pages: two passes for
    // the preview, then two for the printer.
    EXPECT_EQ(seen, (std::vector<TReportDestination>{TReportDestination::qrdPreview, TReportDestination::qrdPreview,
                                                     TReportDestination::qrdPrinter, TReportDestination::qrdPrinter}));
    EXPECT_EQ(report.Printer().PageCount(), 4);
}

TEST(ReportLayout, ConversionsFollowTheResolutionAndTheMargin)
{
    TReportPrinter printer(254);
    // Sizes are given in tenths of a millimetre. At 254 dots an inch a tenth is exactly one dot.
    EXPECT_EQ(printer.XSize(100), 100);
    printer.MarginLeftMM = 5;
    printer.MarginTopMM = 3;
    // Positions count from the paper's edge and lose the margin: 100 - 50 = 50 across, 100 - 30 =
    // 70 down.
    EXPECT_EQ(printer.XPos(100), 50);
    EXPECT_EQ(printer.YPos(100), 70);
    TReportPrinter fine(600);
    // 254 tenths are 25.4 mm, one inch, hence 600 dots.
    EXPECT_EQ(fine.XSize(254), 600);
    // Turning the page swaps the reported sides; the paper was left at its default, which is A4.
    fine.Orientation = QPageLayout::Landscape;
    EXPECT_DOUBLE_EQ(fine.PageWidthMM(), 297);
    EXPECT_DOUBLE_EQ(fine.PageHeightMM(), 210);
}

} // namespace
