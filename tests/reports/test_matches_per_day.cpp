// The matches-per-day report over the badminton sample: a page (or more)
// a day in time order with the day in the header title, the columns laid
// out at run time and wrapping onto a second line, the winner first and
// bold with the score from its side, the extra information and seeds
// beside the names, the short names when the full ones do not fit, lines
// between time slots, the banner strip only with a banner file, and the
// days in order in the exported PDF.

#include "reports/lists/matches_per_day.h"

#include "reports/common/report_header.h"
#include "reports/core/report_exports.h"
#include "reports/lists/matches_spreadsheet.h"

#include "common/datetime.h"
#include "model/base/date_texts.h"
#include "model/base/lists.h"
#include "model/draws/match.h"
#include "model/draws/match_list.h"
#include "model/schedule/court.h"
#include "model/schedule/tournament_day.h"
#include "model/tournament/tournament.h"
#include "model/vocabulary/report_column.h"
#include "platform/program_helpers.h"

#include "reports/matches_sample.h"
#include "reports/pdf_reader.h"
#include "reports/picture_folder.h"
#include "reports/recording_device.h"

#include <QImage>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Plays one prepared page into a device that records the drawing calls, so tests can look at
// texts, lines and images. The report must have been prepared before. APage counts from 1, as
// callers pass PageCount() for the last page.
std::unique_ptr<TRecordingDevice> RecordPerDayPage(const TReport &AReport, int APage)
{
    const TReportPrinter &printer = AReport.Printer();
    // Page sizes are in millimetres and the device is sized in tenths of them, so recorded
    // positions compare directly with band heights: a 210 mm width becomes 2100 units.
    auto device =
        std::make_unique<TRecordingDevice>(qRound(printer.PageWidthMM() * 10), qRound(printer.PageHeightMM() * 10));
    // The painter is a local on a heap device, so it has ended its painting by the time the caller
    // reads the records.
    QPainter painter(device.get());
    printer.PlayPage(painter, APage, TRecordingDevice::Dpi);
    return device;
}

// The header titles of the pages (the text item the header keeps).
std::vector<QString> PageTitles(const TReport &AReport)
{
    // One slot a page. Items count pages from 1 and the vector from 0, hence Page - 1. The first
    // matching item of a page wins, and a page without a title keeps an empty string, which then
    // fails the comparisons.
    std::vector<QString> titles(static_cast<size_t>(AReport.Printer().PageCount()));
    for (const TReportTextItem &item : AReport.Printer().TextItems())
        if (item.Text.startsWith(QStringLiteral("Matches of")) && item.Page >= 1 &&
            titles[static_cast<size_t>(item.Page - 1)].isEmpty())
            titles[static_cast<size_t>(item.Page - 1)] = item.Text;
    return titles;
}

// The sample tournament is built once and shared by the whole suite, while columns, fields and
// matches are made anew for each test. A test that changes the tournament has to put it back, as
// the banner test does with DrawBanner.
class MatchesPerDay : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Day names and dates in the texts follow the default locale, so it is fixed before the
        // sample is built and given back to the system's at the end.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        T = new TTournament();
        BuildMatchesSample(*T);
    }
    static void TearDownTestSuite()
    {
        delete T;
        T = nullptr;
        QLocale::setDefault(QLocale::system());
    }

    // GoogleTest runs SetUpTestSuite before it constructs a fixture, so T is already filled when
    // Columns takes it here.
    MatchesPerDay() : Columns(T)
    {
        Columns.InitMatchColumns(T);
        Choice.Tournament = T;
        Choice.Days = {T->TournamentDays->Items(0), T->TournamentDays->Items(1)};
        // The window runs from midnight to the last millisecond of the day, so no time of day
        // drops a match of the two days. The list is then sorted by time, not by court, which the
        // page breaks and slot lines rely on.
        CollectPrintMatches(Choice, 0, EncodeTime(23, 59, 59, 999), Matches);
        SortPrintMatches(Matches, false);
    }

    // Builds the report and refills the shared Fields in the order of the IDs, but does not lay
    // the columns out. That waits for AddColumns, so a test can still set ShowCountry or ShowClub
    // in between. A second call replaces the fields of the first.
    std::unique_ptr<TqrMatchesPerDay> Report(const std::vector<int> &AColumnIDs)
    {
        auto report = std::make_unique<TqrMatchesPerDay>(T);
        report->ShowSeed = true;
        Fields.Clear();
        for (int id : AColumnIDs)
            Fields.Add(Columns.ItemByID(id));
        return report;
    }
    // Columns come first, since they shape the header and detail bands that Prepare then fills.
    // Init gets the address of the list, so the caller's list has to live until Prepare is done.
    void Run(TqrMatchesPerDay &AReport, const TMatchList &AMatches)
    {
        AReport.AddColumns(Fields, AMatches);
        AReport.Init(&AMatches);
        AReport.Prepare();
    }
    // Finds a match won by side 2, the case in which the print has to swap the sides; a win by
    // side 1 would look the same with or without the swap. Gives null when there is none, so
    // callers check it.
    const TMatch *PlayedOnSecondDay() const
    {
        for (const TMatch *m : Matches)
            if (DateOf(m->PlayTime()) == DateOf(T->TournamentDays->Items(1)->Date) && m->Winner() == 2)
                return m;
        return nullptr;
    }

    static TTournament *T;
    TReportColumns Columns;
    TReportColumnList Fields;
    TPrintMatchesChoice Choice;
    TMatchList Matches;
};

TTournament *MatchesPerDay::T = nullptr;

TEST_F(MatchesPerDay, EveryDayStartsAPageOfItsOwnWithTheDayInTheTitle)
{
    auto report = Report({6, 2, 3, 7, 4, 5, 10});
    Run(*report, Matches);
    const std::vector<QString> titles = PageTitles(*report);
    ASSERT_GE(titles.size(), 2u);
    const QString first = QStringLiteral("Matches of ") + FormatLongDayDate(T->TournamentDays->Items(0)->Date);
    const QString second = QStringLiteral("Matches of ") + FormatLongDayDate(T->TournamentDays->Items(1)->Date);
    // The first day may fill several pages, the second exactly one. With three titles, 0 and 1
    // must name the first day and 2 the second. Writing i + 1 < size avoids an unsigned wrap below
    // zero.
    for (size_t i = 0; i + 1 < titles.size(); ++i)
        EXPECT_EQ(titles[i], first) << i;
    EXPECT_EQ(titles.back(), second);
    // The second day's six matches alone on the last page, at 10:00 and
    // 10:30.
    int rows = 0;
    // Every match prints its play time in column 6, so counting the two slot times on the last
    // page counts its rows.
    for (const TReportTextItem &item : report->Printer().TextItems())
        if (item.Page == static_cast<int>(titles.size()) &&
            (item.Text == QStringLiteral("10:00") || item.Text == QStringLiteral("10:30")))
            ++rows;
    EXPECT_EQ(rows, MatchesSampleSecondDay);
    // The current match day is state outside the report object: after Prepare it stands at the day
    // of the last match in the list.
    EXPECT_EQ(CurrentMatchDay(), FormatDayDate(Matches.Last()->PlayTime()));
    EXPECT_TRUE(ReportFunctionKnown(QString::fromLatin1(GroupMatchPerDayFunction)));
}

TEST_F(MatchesPerDay, LinesBetweenTimeSlotsAndNoBannerStrip)
{
    auto report = Report({6, 2, 4, 5});
    // Checked before Run, because the height of the strip is settled when the report is built.
    EXPECT_EQ(report->FooterBannerBand->Height, 0);
    Run(*report, Matches);
    const int last = report->Printer().PageCount();
    const auto page = RecordPerDayPage(*report, last);
    // Between the column header and the footer: the one line between the
    // 10:00 and the 10:30 slot (none after the last row).
    const double bodyTop = report->MarginTop * 10 + report->PageHeaderBand1->Height + report->ColumnHeaderBand1->Height;
    // The footer is measured up from the bottom margin. Margins are in millimetres and band
    // heights in tenths, so only the former are multiplied by 10.
    const double bodyBottom =
        (report->Printer().PageHeightMM() - report->MarginBottom) * 10 - report->PageFooterBand1->Height;
    int lines = 0;
    // Only horizontal lines count, and those within 2 units (0.2 mm) of the header or footer edge
    // are left out, as they belong to the bands and not to the slots.
    for (const QLineF &line : page->Engine().Lines)
        if (qFuzzyCompare(line.y1(), line.y2()) && line.y1() > bodyTop + 2 && line.y1() < bodyBottom - 2)
            ++lines;
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(page->Engine().Images.empty());
}

TEST_F(MatchesPerDay, BannerStripWithABannerFile)
{
    TTestPictureFolder folder;
    ASSERT_TRUE(folder.IsValid());
    const QString banner = folder.FilePath(QStringLiteral("banner.png"));
    QImage image(400, 40, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    ASSERT_TRUE(image.save(banner));
    // Named with its folder, the banner is not read: no strip.
    T->DrawBanner = banner;
    EXPECT_EQ(Report({6, 4})->FooterBannerBand->Height, 0);
    T->DrawBanner = QStringLiteral("banner.png");
    auto report = Report({6, 4});
    // Cleared at once, so that a later failure cannot leave the banner in the shared tournament.
    // The report built just before keeps its strip and still draws the picture.
    T->DrawBanner.clear();
    // The strip is 127 tenths of a millimetre high, which is 12.7 mm.
    EXPECT_NEAR(report->FooterBannerBand->Height, 127, 0.01);
    Run(*report, Matches);
    const auto page = RecordPerDayPage(*report, 1);
    ASSERT_FALSE(page->Engine().Images.empty());
    const double pageBottom = (report->Printer().PageHeightMM() - report->MarginBottom) * 10;
    // The picture has to start inside the strip at the foot of the page: 127 units up from the
    // bottom margin, with one unit of tolerance.
    EXPECT_GT(page->Engine().Images.front().top(), pageBottom - 128);
}

TEST_F(MatchesPerDay, WinnerFirstInBoldWithTheScoreFromItsSide)
{
    auto report = Report({4, 5, 10});
    report->ShowCountry = true;
    Run(*report, Matches);
    const TMatch *played = PlayedOnSecondDay();
    ASSERT_NE(played, nullptr);
    const auto page = RecordPerDayPage(*report, report->Printer().PageCount());
    // Side 2 won, so its name is expected on the left. The country stands after the left name and
    // before the right one, so both countries face the middle.
    const QString first = played->Team2(false, false, false) + QStringLiteral(" (NED)");
    const QString second = QStringLiteral("(NED) ") + played->Team1(false, false, false);
    const TRecordedText *winner = page->Find(first);
    ASSERT_NE(winner, nullptr) << first.toStdString();
    EXPECT_TRUE(winner->Bold);
    const TRecordedText *loser = page->Find(second);
    ASSERT_NE(loser, nullptr) << second.toStdString();
    EXPECT_FALSE(loser->Bold);
    // The same baseline to within 0.05 mm proves one row; the smaller x then proves that the
    // winner stands on the left.
    EXPECT_NEAR(winner->Baseline.y(), loser->Baseline.y(), 0.5);
    EXPECT_LT(winner->Baseline.x(), loser->Baseline.x());
    EXPECT_NE(page->Find(played->GetReverseScore()), nullptr) << played->GetReverseScore().toStdString();
    // The score as seen from side 1 must be absent, or the reversed one could have been drawn
    // beside it unnoticed.
    EXPECT_EQ(page->Find(played->GetScore()), nullptr) << played->GetScore().toStdString();
}

TEST_F(MatchesPerDay, ColumnsWrapOntoASecondLine)
{
    auto report = Report({6, 2, 3, 7, 8, 9, 4, 5, 10, 11, 13, 14, 20, 21});
    report->ShowClub = true;
    // Both heights are taken before the columns are added, because wrapping makes the bands grow.
    // One extra line adds 20 design pixels to each.
    const double header = report->ColumnHeaderBand1->Height;
    const double detail = report->DetailBand1->Height;
    report->AddColumns(Fields, Matches);
    const double step = DesignPixelsToUnits(20);
    EXPECT_NEAR(report->ColumnHeaderBand1->Height, header + step, 0.01);
    EXPECT_NEAR(report->DetailBand1->Height, detail + step, 0.01);
    int second = 0;
    double right = 0;
    for (const auto &component : report->DetailBand1->Components()) {
        // No cell may pass the right edge of the band; a column that would do so belongs on the
        // next line, where Top is above 0.
        EXPECT_LE(component->Left + component->Width, report->BandWidth() + 0.01);
        if (component->Top > 0)
            ++second;
        right = std::max(right, component->Left + component->Width);
    }
    EXPECT_GT(second, 0);
    // Each field gives one cell and one caption, wrapped or not. The factor 1u makes the count
    // unsigned, to match size().
    EXPECT_EQ(report->DetailBand1->Components().size(), Fields.Count() * 1u);
    EXPECT_EQ(report->ColumnHeaderBand1->Components().size(), Fields.Count() * 1u);
}

TEST_F(MatchesPerDay, ColumnLayoutByColumn)
{
    auto report = Report({6, 3, 4, 11});
    report->ShowCountry = true;
    report->AddColumns(Fields, Matches);
    const auto &cells = report->DetailBand1->Components();
    const auto &captions = report->ColumnHeaderBand1->Components();
    ASSERT_EQ(cells.size(), 4u);
    // Time 50, Nr 40 (+10), Team 1 260 + 30 for the country (+10).
    struct Case {
        size_t Index;
        double Left, Width;
        bool Right;
    };
    // Left edges add up from the widths and gaps before them, in design pixels: 50 + 40 + 10 puts
    // the team at 100, and 100 + 290 + 10 puts the duration at 400. No gap follows the time
    // column.
    const Case cases[] = {{0, 0, 50, false}, {1, 50, 40, true}, {2, 100, 290, true}, {3, 400, 30, true}};
    for (const Case &c : cases) {
        // The bands hold base class pointers and the cast is unchecked, so it holds only while
        // AddColumns puts labels into both bands.
        const auto *cell = static_cast<const TReportLabel *>(cells[c.Index].get());
        const auto *caption = static_cast<const TReportLabel *>(captions[c.Index].get());
        EXPECT_NEAR(cell->Left, DesignPixelsToUnits(c.Left), 0.01) << c.Index;
        EXPECT_NEAR(cell->Width, DesignPixelsToUnits(c.Width), 0.01) << c.Index;
        EXPECT_EQ(cell->Alignment == Qt::AlignRight, c.Right) << c.Index;
        EXPECT_EQ(caption->Alignment == Qt::AlignRight, c.Right) << c.Index;
        // Right-aligned columns share their right edge, so only that edge is compared: the caption
        // may start elsewhere than its cell.
        if (c.Right) {
            EXPECT_NEAR(caption->Left + caption->Width, cell->Left + cell->Width, 0.01) << c.Index;
        }
        EXPECT_TRUE(caption->Font.bold());
        // The tag carries the column ID, which links a cell of the detail band back to its field.
        EXPECT_EQ(cell->Tag, Fields.Items(static_cast<int>(c.Index))->ColumnID);
    }
    EXPECT_EQ(static_cast<const TReportLabel *>(captions[3].get())->Caption, QStringLiteral("Dur."));
}

TEST_F(MatchesPerDay, NarrowTeamColumnFallsBackToShortNames)
{
    TReportColumns narrow(T);
    // A team column of 60 in place of the usual 260, too narrow for the full names. The columns
    // object is declared before the report and so outlives it.
    narrow.Add(4, QStringLiteral("Team 1"), {}, taLeftJustify, 60, 60);
    auto report = Report({});
    Fields.Add(narrow.Items(0));
    TMatchList one;
    // A null result would land in the list as its only item, which the next line catches before
    // the report runs.
    one.Add(const_cast<TMatch *>(PlayedOnSecondDay()));
    ASSERT_NE(one.Items(0), nullptr);
    Run(*report, one);
    const auto page = RecordPerDayPage(*report, 1);
    // The short form, cut to the cell where even it is too wide (and
    // then ending in "…").
    const QString shortName = one.Items(0)->Team2(false, true, false);
    const QString fullName = one.Items(0)->Team2(false, false, false);
    const TRecordedText *drawn = nullptr;
    // A drawn text counts when, without its ellipsis, it begins the short name. At least four
    // characters are asked for, so that a stray short text does not pass as the name.
    for (const TRecordedText &t : page->Engine().Texts) {
        const QString start = t.Text.endsWith(QChar(0x2026)) ? t.Text.chopped(1) : t.Text;
        if (!start.trimmed().isEmpty() && shortName.startsWith(start) && start.size() >= 4)
            drawn = &t;
    }
    ASSERT_NE(drawn, nullptr) << shortName.toStdString();
    EXPECT_EQ(page->Find(fullName), nullptr);
}

TEST_F(MatchesPerDay, CellsWithoutATimeAndTheUnscheduledTitle)
{
    TPrintMatchesChoice unscheduled = Choice;
    // A null day stands for the matches that are not scheduled. The choice is copied, so the
    // fixture's own stays as it was.
    unscheduled.Days = {nullptr};
    TMatchList matches;
    CollectPrintMatches(unscheduled, 0, EncodeTime(23, 59), matches);
    ASSERT_GT(matches.Count(), 0);
    auto report = Report({6, 2});
    Run(*report, matches);
    EXPECT_EQ(report->QRDravoHeader1->ReportTitle, QStringLiteral("Matches of "));
    // A play time of zero means no time is known, so the cell has to stay blank and not show
    // midnight.
    for (const TReportTextItem &item : report->Printer().TextItems())
        EXPECT_NE(item.Text, QStringLiteral("00:00"));
    EXPECT_EQ(PageTitles(*report).front(), QStringLiteral("Matches of "));
}

TEST_F(MatchesPerDay, PdfShowsTheDaysInOrder)
{
    auto report = Report({6, 2, 3, 7, 4, 5, 10});
    Run(*report, Matches);
    // The folder and the PDF in it are removed when the object goes out of scope.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("matches.pdf"));
    ExportPDF(report->Printer(), file);
    const QStringList pages = PdfPageTexts(file);
    ASSERT_EQ(pages.size(), report->Printer().PageCount());
    const QString first = FormatLongDayDate(T->TournamentDays->Items(0)->Date);
    const QString second = FormatLongDayDate(T->TournamentDays->Items(1)->Date);
    EXPECT_TRUE(pages.front().contains(first)) << pages.front().toStdString();
    // Only the second day is ruled out on the first page; pages in reverse order would fail here
    // and in the check before.
    EXPECT_FALSE(pages.front().contains(second));
    EXPECT_TRUE(pages.back().contains(second)) << pages.back().toStdString();
}

} // namespace
