// The match cards report: six cards a landscape page or eight a portrait
// one, two columns filled top to bottom, new pages per group, the PDF's
// page count and match numbers read back with poppler, and the options
// dialog's settings and the report it prepares.

#include "reports/cards/report_match_cards.h"

#include "model/draws/match.h"
#include "model/people/player.h"
#include "model/schedule/court.h"
#include "model/schedule/match_selection.h"
#include "reports/cards/match_card_label.h"
#include "reports/cards/match_cards_dialog.h"
#include "reports/core/report_exports.h"
#include "reports/signs/match_sign.h"
#include "state/report_settings.h"

#include "reports/match_cards_sample.h"
#include "reports/pdf_reader.h"
#include "reports/table_exports.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Adding one less than the page size makes the integer division round up: 7 cards at six a page
// give 12 / 6 = 2, 6 give 11 / 6 = 1 and none gives 5 / 6 = 0. APerPage must not be zero.
int PagesOf(int ACards, int APerPage)
{
    return (ACards + APerPage - 1) / APerPage;
}

// The pages a list takes with a new page at every group change.
int GroupedPages(const TMatchList &AList, int AGroupType, int APerPage)
{
    // pages holds the closed groups and run the cards of the group still open. Groups of 7 and 2
    // cards at six a page take 2 + 1 = 3 pages, where nine cards in one run take 2.
    int pages = 0;
    int run = 0;
    for (int i = 0; i < AList.Count(); ++i) {
        // Only neighbours are compared, so the list must already be sorted by the group type; a
        // group that comes back later in the list counts as a new one. The test on i keeps the
        // first match from looking before the list.
        if (i > 0 && MatchGroupChanged(*AList.GetMatch(i - 1), *AList.GetMatch(i), AGroupType)) {
            pages += PagesOf(run, APerPage);
            run = 0;
        }
        ++run;
    }
    // No change follows the last group, so its pages are added here. An empty list leaves run at 0
    // and gives no page.
    return pages + PagesOf(run, APerPage);
}

class MatchCardsReport : public ::testing::Test {
protected:
    // GoogleTest constructs the fixture anew for every test, so each starts with its own sample.
    TMatchCardsSample S;
};

} // namespace

TEST_F(MatchCardsReport, CardsPerPageSizeTheCardsToTheBand)
{
    struct Case {
        int Number;
        QPageLayout::Orientation Orientation;
        double BandHeight, CardWidth;
        int PerColumn;
    };
    // The sizes are in tenths of a millimetre: two cards of 1425 make 2850, the 297 mm of a
    // landscape A4 page less 12 mm, and two of 990 make 1980, the 210 mm of a portrait one less
    // the same 12 mm.
    const Case cases[] = {
        {6, QPageLayout::Landscape, 621.77, 1425, 3},
        {8, QPageLayout::Portrait, 702, 990, 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Number);
        TqrMatchCards report;
        report.SetCardsPerPage(c.Number);
        EXPECT_EQ(report.Printer().Orientation, c.Orientation);
        EXPECT_DOUBLE_EQ(report.CardBandHeight(), c.BandHeight);
        EXPECT_DOUBLE_EQ(report.CardWidth(), c.CardWidth);
        EXPECT_EQ(report.CardsPerColumn(), c.PerColumn);
        EXPECT_EQ(report.CardsPerPage(), 2 * c.PerColumn);
        // Stops the test here because the loop below indexes the cards up to this count.
        ASSERT_EQ(static_cast<int>(report.Cards().size()), 2 * c.PerColumn);
        // Down the first column, then the second.
        for (int i = 0; i < 2 * c.PerColumn; ++i) {
            const TQRMatchCardLabel *card = report.Cards()[static_cast<size_t>(i)];
            // The quotient is the column and the remainder the row: with three in a column, card 4
            // has column 1 and row 1, so it stands at left 1425 and top 621.77.
            EXPECT_DOUBLE_EQ(card->Left, (i / c.PerColumn) * c.CardWidth) << i;
            EXPECT_DOUBLE_EQ(card->Top, (i % c.PerColumn) * c.BandHeight) << i;
            EXPECT_DOUBLE_EQ(card->Width, c.CardWidth);
            EXPECT_DOUBLE_EQ(card->Height, c.BandHeight);
        }
        EXPECT_DOUBLE_EQ(report.MarginTop, 8);
        EXPECT_DOUBLE_EQ(report.MarginLeft, 6);
    }
}

TEST_F(MatchCardsReport, PdfHasAPageForEverySixCardsAndEveryMatchNumber)
{
    const int cards = S.FirstDay.Count();
    // With six cards or fewer one page would do, and the page counts below would say nothing about
    // the break.
    ASSERT_GT(cards, 6);
    auto report = MatchCardsOfFirstDay(S);
    report->Prepare();
    EXPECT_EQ(report->Printer().PageCount(), PagesOf(cards, 6));
    EXPECT_FALSE(report->ReportTitle.isEmpty());

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("cards.pdf"));
    ExportPDF(report->Printer(), file);
    // This count comes from the written file, so it also covers the export and not just the
    // printer's own pages.
    EXPECT_EQ(PdfInfo(file)[QStringLiteral("Pages")].toInt(), PagesOf(cards, 6));
    // The dash as output name makes pdftotext write to standard output, where the text can be
    // picked up.
    const QString text = RunPdfTool(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
    // The number must be followed by a line end or a space, since a search for "- #1" alone would
    // also succeed on "- #12".
    for (TMatch *match : S.FirstDay)
        EXPECT_TRUE(text.contains(QStringLiteral("- #%1\n").arg(match->matchNr)) ||
                    text.contains(QStringLiteral("- #%1 ").arg(match->matchNr)))
            << match->matchNr;

    // Eight a page on portrait paper.
    report->SetCardsPerPage(8);
    // The same report is prepared a second time: its pages have to replace the earlier ones, or
    // the count would be the sum of both layouts.
    report->Prepare();
    EXPECT_EQ(report->Printer().PageCount(), PagesOf(cards, 8));
}

namespace {

// The texts a record of the match shows in a row: its draw, number, time,
// court and players (by their format name as on the cards, first name
// first as on the signs).
QStringList MatchTexts(const TMatch &AMatch, bool ANumber)
{
    // Draw and time are expected of every match, the court and the players only where the match
    // has them. ANumber is true for cards and false for signs, and chooses the form of the names
    // as well.
    QStringList texts{AMatch.DrawName(), AMatch.PlayTimeAsString()};
    if (ANumber)
        texts << QString::number(AMatch.matchNr);
    if (AMatch.Court())
        texts << AMatch.Court()->Name;
    for (TPlayer *player : {AMatch.Player1(), AMatch.Player3()})
        if (player)
            texts << (ANumber ? player->GetFormatName() : player->FLName());
    return texts;
}

} // namespace

// The cards' exports are a table of the cards' matches: a row a card
// under the captions, in the cards' order.
TEST_F(MatchCardsReport, TheExportsWriteARowACardWithItsMatch)
{
    auto report = MatchCardsOfFirstDay(S);
    report->Prepare();
    ASSERT_TRUE(report->Printer().HasExportContent());
    QTemporaryDir dir;
    const auto formats = ExportEveryFormat(report->Printer(), dir.path());
    // A shorter list would let the loop below pass without having looked at every format.
    ASSERT_EQ(formats.size(), 5u);
    for (const TExportedRows &f : formats) {
        const std::string what = f.Extension.toStdString();
        EXPECT_GT(f.Size, 0) << what;
        EXPECT_TRUE(f.HasRowWith({QStringLiteral("Draw"), QStringLiteral("Round"), QStringLiteral("Team 1"),
                                  QStringLiteral("Club"), QStringLiteral("Team 2"), QStringLiteral("Winner")}))
            << what;
        for (TMatch *match : S.FirstDay)
            EXPECT_TRUE(f.HasRowWith(MatchTexts(*match, true)))
                << what << " " << MatchTexts(*match, true).join(QLatin1Char('|')).toStdString();
    }
    // A row a card and the captions, in CSV.
    for (const TExportedRows &f : formats) {
        if (f.Extension == QLatin1String("CSV")) {
            // The row searches above can't notice a surplus or doubled row; the exact count does.
            // Ten matches must give eleven rows.
            EXPECT_EQ(f.Rows.size(), size_t(S.FirstDay.Count()) + 1);
        }
    }
}

// The signs' exports too: a row a sign.
TEST_F(MatchCardsReport, TheSignsExportsWriteARowASignWithItsMatch)
{
    // Declared before the report, so it is destroyed after it. The loop below takes the expected
    // matches from this list.
    TMatchList list;
    auto report = MatchSignsOfFirstDay(S, 5, list);
    report->Prepare();
    ASSERT_TRUE(report->Printer().HasExportContent());
    QTemporaryDir dir;
    const auto formats = ExportEveryFormat(report->Printer(), dir.path());
    ASSERT_EQ(formats.size(), 5u);
    for (const TExportedRows &f : formats) {
        const std::string what = f.Extension.toStdString();
        EXPECT_GT(f.Size, 0) << what;
        for (TMatch *match : list)
            EXPECT_TRUE(f.HasRowWith(MatchTexts(*match, false)))
                << what << " " << MatchTexts(*match, false).join(QLatin1Char('|')).toStdString();
    }
}

// Cards of no match have nothing to export.
TEST_F(MatchCardsReport, CardsOfNoMatchHaveNothingToExport)
{
    TMatchList none;
    TqrMatchCards report;
    report.Init(none);
    report.Prepare();
    EXPECT_FALSE(report.Printer().HasExportContent());
}

TEST_F(MatchCardsReport, NewPageAtEveryGroupChange)
{
    struct Case {
        int GroupType;
        bool NewPage;
    };
    // The court order is run with and without the new page, so those two cases differ in the flag
    // alone.
    const Case cases[] = {{msoCourt, true}, {msoCourt, false}, {msoEvent, true}, {msoLocation, true}, {msoTime, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.GroupType << " " << c.NewPage);
        // Sorting a copy leaves the order of the sample's own list as it was for the next case.
        TMatchList list(S.FirstDay);
        SortMatchSelection(list, c.GroupType);
        TqrMatchCards report;
        report.GroupType = c.GroupType;
        report.NewPageAfterGroup = c.NewPage;
        report.Init(list);
        report.Prepare();
        const int expected = c.NewPage ? GroupedPages(list, c.GroupType, 6) : PagesOf(list.Count(), 6);
        EXPECT_EQ(report.Printer().PageCount(), expected);
        // The index has to end at the list's count, which shows that no match was left behind at a
        // page break.
        EXPECT_EQ(report.index, list.Count());
    }
    // The court order does break pages on this sample.
    TMatchList byCourt(S.FirstDay);
    SortMatchSelection(byCourt, msoCourt);
    // If both counts were equal, the cases with and without a new page would expect the same
    // number and prove nothing about the flag.
    EXPECT_GT(GroupedPages(byCourt, msoCourt, 6), PagesOf(byCourt.Count(), 6));
}

TEST_F(MatchCardsReport, OptionsDialogKeepsItsSettingsAndPreparesTheReport)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Sends the settings to the temporary folder, so the dialogs start from their defaults and the
    // user's own settings stay untouched. It has to come before the first dialog, as a path only
    // holds for QSettings objects made after it.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());

    // The third choice depends on the organization: 17 offers County with code 2, 3 offers State
    // with code 3. The loop ends on 3, which the last check of this test relies on.
    for (int organization : {17, 3}) {
        S.Tournament.Organization = organization;
        TfrmMatchCards dialog(S.Tournament);
        const QComboBox *show = dialog.ShowBox();
        ASSERT_EQ(show->count(), 4);
        EXPECT_EQ(show->itemText(2), organization == 17 ? QStringLiteral("County") : QStringLiteral("State"));
        EXPECT_EQ(show->itemData(2).toInt(), organization == 17 ? 2 : 3);
        EXPECT_EQ(show->currentIndex(), 0);
        EXPECT_TRUE(dialog.SixPerPage()->isChecked());
        EXPECT_FALSE(dialog.ShowMatchNrBox()->isChecked());
    }

    TfrmMatchCards dialog(S.Tournament);
    dialog.GroupType = msoCourt;
    dialog.NewPageAfterGroup = true;
    dialog.Init(S.FirstDay);
    dialog.ShowBox()->setCurrentIndex(3);
    dialog.EightPerPage()->setChecked(true);
    dialog.ShowMatchNrBox()->setChecked(true);
    // The expectations inside the callback run only if it is called, so the count is needed to
    // show that it was, and just once.
    int previews = 0;
    dialog.OnPreview = [&](TqrMatchCards &AReport) {
        ++previews;
        EXPECT_EQ(AReport.ShowExtraInfo, 4);
        EXPECT_TRUE(AReport.ShowMatchNr);
        EXPECT_EQ(AReport.GroupType, msoCourt);
        EXPECT_TRUE(AReport.NewPageAfterGroup);
        EXPECT_EQ(AReport.CardsPerPage(), 8);
        // The addresses are compared: the report works on the caller's list itself, which
        // therefore has to outlive it.
        EXPECT_EQ(AReport.MatchList, &S.FirstDay);
    };
    dialog.accept();
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The code of the chosen item is kept, not its position: index 3 is stored as 4, both in the
    // tournament and in the settings.
    EXPECT_EQ(S.Tournament.ScoreSheetInfo, 4);
    // The defaults passed here differ from the expected values, so a key that was never written
    // fails the check.
    EXPECT_EQ(ReadIntegerSetting(QStringLiteral("NrMatchCards"), 6), 8);
    EXPECT_EQ(ReadIntegerSetting(QStringLiteral("ScoreSheetShow"), 0), 4);
    EXPECT_TRUE(ReadBoolSetting(QStringLiteral("SettingMatchSignMatchNr"), false));

    // Read back by the next dialog.
    TfrmMatchCards again(S.Tournament);
    EXPECT_EQ(again.ShowBox()->currentText(), QStringLiteral("Club"));
    EXPECT_TRUE(again.EightPerPage()->isChecked());
    EXPECT_TRUE(again.ShowMatchNrBox()->isChecked());
    // A stored code the list lacks selects nothing.
    WriteIntegerSetting(QStringLiteral("ScoreSheetShow"), 2);
    // The organization is still 3, whose list has State under code 3 and no item with code 2, so
    // the index is -1.
    TfrmMatchCards none(S.Tournament);
    EXPECT_EQ(none.ShowBox()->currentIndex(), -1);
}
