// The player matches window on a tournament built in the test: its rows
// and cells, the red rows of matches that collide in time, the picture of
// the player's own matches, and its buttons and keys (Print's preview,
// the match dialog, Show Match on the main window's lists).

#include "hostlink/sender_test_util.h"
#include "reports/pdf_reader.h"
#include "station/match_builders.h"
#include "station/modal_poll.h"

#include "model/draws/match_list.h"
#include "model/schedule/court.h"
#include "model/schedule/location.h"
#include "model/vocabulary/sports.h"
#include "reports/core/report_preview.h"
#include "reports/lists/player_matches.h"
#include "state/tournament_notifier.h"
#include "station/forms/player_matches.h"
#include "station/main/main_window.h"
#include "station/pages/match_list_view.h"
#include "station/reports/report_launcher.h"
#include "station/station_run.h"
#include "views/common/messages.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

using namespace station_test;

// Each test runs a started station around one hand-built tournament. The window under test comes
// from the station's own report launcher, and the match dialog is replaced by a recorder. The raw
// pointers below are borrowed: the fixture never deletes what they point to.
class PlayerMatchesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT leaves SetUp early and the test body is skipped, but gtest still calls
        // TearDown, so Stop can run without a Start before it.
        ASSERT_TRUE(Folder.isValid());
        const TStationOptions options = OfflineStationOptions(Folder, WakeUp);
        Window.Start(options);
        // Set after Start, because the matches page belongs to the running main window. Recording
        // the match instead of opening a modal dialog lets a test compare Opened directly.
        Window->MatchesPage().OpenMatchDialog = [this](TMatch *m) { Opened.push_back(m); };
        StationMessages().ShowMessage = [](TMsgDlgType, const QString &) {};
        T = CurrentTournament;
        Build();
    }
    void TearDown() override
    {
        // The station stops before the message hooks are restored, so a message raised while it
        // closes still goes to the silent handler.
        Window.Stop();
        StationMessages() = TStationMessages();
    }

    // Piet Jansen plays the singles at 10:30 on court "C1" of "Hall A" and
    // the doubles at 10:30 too; his next singles at 14:00 has no court and
    // no location; the team match at 16:00 is between two teams he is no
    // match player of.
    void Build()
    {
        Hall = T->Locations->Add();
        Hall->ID = 1;
        Hall->Name = QStringLiteral("Hall A");
        Court1 = T->Courts->Add();
        Court1->ID = 1;
        Court1->Name = QStringLiteral("C1");
        Court1->SetLocation(Hall);
        Piet = AddPlayer(*T, 1, QStringLiteral("Piet"), QStringLiteral("Jansen"));
        TPlayer *smit = AddPlayer(*T, 2, QStringLiteral("Kees"), QStringLiteral("Smit"));
        TPlayer *bos = AddPlayer(*T, 3, QStringLiteral("Jan"), QStringLiteral("Bos"));
        TPlayer *visser = AddPlayer(*T, 4, QStringLiteral("Tom"), QStringLiteral("Visser"));
        TPlayer *mulder = AddPlayer(*T, 5, QStringLiteral("Rob"), QStringLiteral("Mulder"));
        TDraw *singles = AddDraw(*T, 1, QStringLiteral("Men's Singles"));
        TDraw *doubles = AddDraw(*T, 2, QStringLiteral("Men's Doubles"));
        TDraw *teams = AddDraw(*T, 3, QStringLiteral("Teams"));
        // One time value shared by two matches makes the collision: Piet is entry 1 in the singles
        // and half of entry 3 in the doubles.
        const TDateTime half11 = EncodeDateTime(2026, 5, 1, 10, 30);
        Singles = AddMatch(*T, 1, singles, AddEntry(*T, 1, Piet), AddEntry(*T, 2, smit), half11);
        Singles->SetCourt(Court1);
        Doubles = AddMatch(*T, 2, doubles, AddEntry(*T, 3, Piet, bos), AddEntry(*T, 4, visser, mulder), half11);
        // Piet enters the singles draw a second time, as entry 5. SetCourt is left out on purpose,
        // which gives row 2 its blank court and location cells.
        Later =
            AddMatch(*T, 3, singles, AddEntry(*T, 5, Piet), AddEntry(*T, 6, bos), EncodeDateTime(2026, 5, 1, 14, 0));
        // The teams are added to Teams, with IDs 10 and 11 clear of players 1 to 5. Neither is
        // linked to Piet, so row 3 is a match in his list that is not his own.
        TPlayer *teamA = T->Teams->Add();
        teamA->ID = 10;
        teamA->PlayerType = 2;
        teamA->Name = QStringLiteral("Team A");
        TPlayer *teamB = T->Teams->Add();
        teamB->ID = 11;
        teamB->PlayerType = 2;
        teamB->Name = QStringLiteral("Team B");
        Team =
            AddMatch(*T, 4, teams, AddEntry(*T, 7, teamA), AddEntry(*T, 8, teamB), EncodeDateTime(2026, 5, 1, 16, 0));
        Window->ApplySport(SportTennis);
        T->ClassifyAllMatches();
        // This order fixes the row numbers the tests use: 0 is Singles, 1 Doubles, 2 Later and 3
        // Team.
        for (TMatch *m : {Singles, Doubles, Later, Team})
            Matches.Add(m);
    }

    // The window over Matches for Piet, shown.
    std::unique_ptr<TfrmPlayerMatches> Open(TMatchList *AList)
    {
        std::unique_ptr<TfrmPlayerMatches> window = Window->ReportLauncher().MakePlayerMatches(nullptr);
        window->Player = Piet;
        // The window holds this pointer, so the list must outlive it. Tests with a local list
        // declare it before the window, so that it is destroyed after it.
        window->MatchList = AList;
        window->show();
        // Lets the pending show, layout and paint events run, so that column widths and cell
        // rectangles can be measured.
        QApplication::processEvents();
        return window;
    }
    // Reads the model's display text, not what is painted, so a cut-off cell still gives its full
    // words. A cell without data gives an empty string too.
    static QString Cell(const TfrmPlayerMatches &AWindow, int ARow, int AColumn)
    {
        return AWindow.lvMatch->model()->index(ARow, AColumn).data().toString();
    }
    // How many clearly red pixels the row's cells show.
    static int RedPixels(const TfrmPlayerMatches &AWindow, int ARow)
    {
        // Works on the painted viewport, to prove that the colour reaches the screen and not just
        // the model. The row's area is the union of its cell rectangles from colDraw on, which
        // keeps the picture column's colours out of the count.
        const QImage shot = AWindow.lvMatch->viewport()->grab().toImage();
        QRect row;
        for (int c = TfrmPlayerMatches::colDraw; c < TfrmPlayerMatches::ColumnCount; ++c)
            row |= AWindow.lvMatch->visualRect(AWindow.lvMatch->model()->index(ARow, c));
        int n = 0;
        for (int y = row.top(); y <= row.bottom(); ++y)
            for (int x = row.left(); x <= row.right(); ++x) {
                // The grabbed image can hold more pixels than the viewport has units on a
                // high-density screen, so positions are scaled. With a viewport 800 wide and an
                // image 1600 wide, x = 100 reads image column 200.
                const QColor c = shot.pixelColor(x * shot.width() / AWindow.lvMatch->viewport()->width(),
                                                 y * shot.height() / AWindow.lvMatch->viewport()->height());
                // Pure red (255, 0, 0) counts. A smoothed letter edge half blended with white,
                // about (255, 127, 127), does not, and neither does black text.
                n += c.red() > 160 && c.green() < 90 && c.blue() < 90 ? 1 : 0;
            }
        return n;
    }

    // Declared before Window and therefore destroyed after it, so the folder is still there while
    // the station object goes away.
    QTemporaryDir Folder;
    // Handed to the station through its options; no test here steps it.
    std::shared_ptr<sender_test::TSteppedWakeUp> WakeUp = std::make_shared<sender_test::TSteppedWakeUp>();
    TStationRun Window;
    TTournament *T = nullptr;
    std::vector<TMatch *> Opened;
    TLocation *Hall = nullptr;
    TCourt *Court1 = nullptr;
    TPlayer *Piet = nullptr;
    TMatch *Singles = nullptr;
    TMatch *Doubles = nullptr;
    TMatch *Later = nullptr;
    TMatch *Team = nullptr;
    TMatchList Matches;
};

TEST_F(PlayerMatchesTest, TheFormItsToolBarAndColumns)
{
    auto window = Open(&Matches);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Matches of Piet Jansen"));
    // 792 x 276, wider only by what the font adds to the time column.
    EXPECT_EQ(window->height(), 276);
    // The base width assumes a time column of 120. If the font makes that column 135 wide, the
    // window must be 792 + 135 - 120 = 807.
    EXPECT_EQ(window->width(), 792 + window->lvMatch->columnWidth(TfrmPlayerMatches::colTime) - 120);
    EXPECT_EQ(window->barMatch->windowTitle(), QStringLiteral("Match"));
    const QList<QAction *> buttons = window->barMatch->actions();
    QStringList captions;
    for (QAction *a : buttons) {
        captions << a->text();
        EXPECT_EQ(a->toolTip(), a->text());
    }
    EXPECT_EQ(captions,
              (QStringList{QStringLiteral("Print"), QStringLiteral("Match Properties"), QStringLiteral("Show Draw"),
                           QStringLiteral("Show Match"), QStringLiteral("Close")}));
    // actions() lists hidden actions as well, which is why Show Draw is among the captions above
    // although it is not visible.
    EXPECT_FALSE(window->dxBarBtnShowDraw->isVisible());
    EXPECT_TRUE(window->dxBarBtnShowMatch->isVisible());

    const QAbstractItemModel *model = window->lvMatch->model();
    QStringList headers;
    QList<int> widths;
    for (int c = 0; c < model->columnCount(); ++c) {
        headers << model->headerData(c, Qt::Horizontal).toString();
        widths << window->lvMatch->columnWidth(c);
    }
    EXPECT_EQ(headers, (QStringList{QString(), QStringLiteral("Draw"), QStringLiteral("Round"), QStringLiteral("Team1"),
                                    QStringLiteral("Team2"), QStringLiteral("Time"), QStringLiteral("Court"),
                                    QStringLiteral("Location"), QStringLiteral("Score")}));
    EXPECT_EQ(widths.first(), 20);
    EXPECT_GE(widths[TfrmPlayerMatches::colDraw], 110);
    EXPECT_GE(widths[TfrmPlayerMatches::colTeam1], 150);
    // The time is never cut: its column is as wide as the font needs.
    EXPECT_GE(widths[TfrmPlayerMatches::colTime], 120);
    for (int i = 0; i < 4; ++i)
        EXPECT_GT(widths[TfrmPlayerMatches::colTime],
                  window->lvMatch->fontMetrics().horizontalAdvance(Cell(*window, i, TfrmPlayerMatches::colTime)));
    // Team1 stands right-aligned, towards Team2.
    EXPECT_TRUE(Qt::Alignment(model->index(0, TfrmPlayerMatches::colTeam1).data(Qt::TextAlignmentRole).toInt()) &
                Qt::AlignRight);
    // The role arrives as an integer of combined flags. Masking out AlignRight lets the model add
    // a vertical flag without failing the check.
    EXPECT_TRUE(
        Qt::Alignment(model->headerData(TfrmPlayerMatches::colTeam1, Qt::Horizontal, Qt::TextAlignmentRole).toInt()) &
        Qt::AlignRight);

    // A row a match, in the order given, the first selected.
    ASSERT_EQ(window->RowCount(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(window->MatchAt(i), Matches.Get(i));
    EXPECT_EQ(window->SelectedRow(), 0);
    EXPECT_EQ(Cell(*window, 0, TfrmPlayerMatches::colDraw), Singles->DrawName());
    EXPECT_EQ(Cell(*window, 0, TfrmPlayerMatches::colTeam1), Singles->Team1(false, false, true));
    EXPECT_EQ(Cell(*window, 0, TfrmPlayerMatches::colTeam2), Singles->Team2(false, false, true));
    EXPECT_EQ(Cell(*window, 0, TfrmPlayerMatches::colTime), Singles->PlayTimeAsString());
    // Guards the comparison before it, which would also hold if both texts were empty.
    EXPECT_FALSE(Cell(*window, 0, TfrmPlayerMatches::colTime).isEmpty());
    EXPECT_EQ(Cell(*window, 0, TfrmPlayerMatches::colCourt), QStringLiteral("C1"));
    EXPECT_EQ(Cell(*window, 0, TfrmPlayerMatches::colLocation), QStringLiteral("Hall A"));
    EXPECT_EQ(Cell(*window, 0, TfrmPlayerMatches::colScore), Singles->GetScore());

    // The judo words: the court column is the mat's.
    Window->ApplySport(SportJudo);
    // A new window is made after the sport changes. Its headers are read without a player, a list
    // or a show, so they must be in place once it is made.
    std::unique_ptr<TfrmPlayerMatches> made = Window->ReportLauncher().MakePlayerMatches(nullptr);
    TfrmPlayerMatches &judo = *made;
    EXPECT_EQ(judo.lvMatch->model()->headerData(TfrmPlayerMatches::colCourt, Qt::Horizontal).toString(),
              QStringLiteral("Mat"));
}

// Checks the collision at three levels: the window's own answer, the text colour the model gives,
// and the pixels painted.
TEST_F(PlayerMatchesTest, TwoMatchesAtOneTimeInDifferentDrawsAreBothRed)
{
    auto window = Open(&Matches);
    ASSERT_EQ(window->RowCount(), 4);
    // Rows 0 and 1 share 10:30; the matches at 14:00 and 16:00 stand alone.
    const bool conflict[] = {true, true, false, false};
    const QAbstractItemModel *model = window->lvMatch->model();
    // The selection's own colours would hide the text's.
    window->SelectRow(-1);
    QApplication::processEvents();
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(window->RowInConflict(i), conflict[i]);
        // The other rows must give black explicitly. A model that returned no colour would yield
        // an invalid QColor, which does not equal black.
        EXPECT_EQ(model->index(i, TfrmPlayerMatches::colDraw).data(Qt::ForegroundRole).value<QColor>(),
                  conflict[i] ? QColor(Qt::red) : QColor(Qt::black));
        if (conflict[i])
            EXPECT_GT(RedPixels(*window, i), 10);
        else
            EXPECT_EQ(RedPixels(*window, i), 0);
    }
    // Alone in its list a match collides with nothing.
    TMatchList alone;
    // The tournament still holds Doubles at the same time, so this shows that collisions are
    // looked for within the window's list and not in the whole tournament.
    alone.Add(Singles);
    auto single = Open(&alone);
    EXPECT_FALSE(single->RowInConflict(0));
}

TEST_F(PlayerMatchesTest, EmptyCellsWithoutCourtAndLocationAndNoPictureForAnotherTeamsMatch)
{
    auto window = Open(&Matches);
    EXPECT_TRUE(Cell(*window, 2, TfrmPlayerMatches::colCourt).isEmpty());
    EXPECT_TRUE(Cell(*window, 2, TfrmPlayerMatches::colLocation).isEmpty());
    const QAbstractItemModel *model = window->lvMatch->model();
    // The sport's match picture for the player's own matches only.
    const QPixmap expected = Window->SmallImages().Image(Window->MatchIcon());
    // Stops here if the icon is missing, since null images would compare equal below and prove
    // nothing.
    ASSERT_FALSE(expected.isNull());
    // The doubles in row 1 counts as the player's own match although he is only half of the pair.
    // Pixmaps are compared as images because QPixmap has no equality of its own.
    for (int i : {0, 1, 2}) {
        const QVariant picture = model->index(i, TfrmPlayerMatches::colPicture).data(Qt::DecorationRole);
        ASSERT_TRUE(picture.isValid()) << i;
        EXPECT_EQ(picture.value<QPixmap>().toImage(), expected.toImage());
    }
    EXPECT_FALSE(model->index(3, TfrmPlayerMatches::colPicture).data(Qt::DecorationRole).isValid());
    EXPECT_EQ(Cell(*window, 3, TfrmPlayerMatches::colTeam1), QStringLiteral("Team A"));
}

TEST_F(PlayerMatchesTest, WithoutMatchesTheListIsEmptyAndTheRowButtonsDoNothing)
{
    TMatchList none;
    auto window = Open(&none);
    EXPECT_EQ(window->RowCount(), 0);
    EXPECT_EQ(window->SelectedRow(), -1);
    // Return and the keypad's Enter are separate keys in Qt. One is sent to the list and the other
    // to the window, so both routes are tried with no row selected.
    QTest::keyClick(window->lvMatch, Qt::Key_Return);
    QTest::keyClick(window.get(), Qt::Key_Enter);
    window->dxBarBtnMatchProperties->trigger();
    window->dxBarBtnShowMatch->trigger();
    // Show Match closes the window when a match is selected; with no match it must leave it open.
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(Opened.empty());
    // Close and Esc close.
    window->dxBarBtnClose->trigger();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->result(), QDialog::Rejected);
    // The same window is shown again for Esc, which is sent to the list and has to get from there
    // to the dialog.
    window->show();
    QTest::keyClick(window->lvMatch, Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(PlayerMatchesTest, MatchPropertiesAndADoubleClickOpenTheMatchDialog)
{
    auto window = Open(&Matches);
    window->SelectRow(1);
    window->dxBarBtnMatchProperties->trigger();
    EXPECT_EQ(Opened, std::vector<TMatch *>{Doubles});
    // visualRect gives viewport coordinates, so the clicks below go to the viewport and not to the
    // table itself.
    const QRect cell = window->lvMatch->visualRect(window->lvMatch->model()->index(2, TfrmPlayerMatches::colDraw));
    QTest::mouseClick(window->lvMatch->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QTest::mouseDClick(window->lvMatch->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    // Later appears once, so the single click before the double click opened nothing by itself.
    EXPECT_EQ(Opened, (std::vector<TMatch *>{Doubles, Later}));
    // The window stays open.
    EXPECT_TRUE(window->isVisible());
}

TEST_F(PlayerMatchesTest, ShowMatchAndEnterSelectTheMatchOnTheMatchesPageAndClose)
{
    // Starts on another page, so that the switch to the matches page can be seen.
    Window->ShowPage(TfrmMain::PageDraws);
    {
        auto window = Open(&Matches);
        window->SelectRow(2);
        QTest::keyClick(window->lvMatch, Qt::Key_Return);
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(Window->CurrentPage(), TfrmMain::PageMatches);
        ASSERT_NE(Window->ActiveMatchList(), nullptr);
        EXPECT_EQ(Window->ActiveMatchList()->SelectedMatch(), Later);
    }
    {
        // Singles differs from the match selected by the first block, so a selection left over
        // from there cannot pass.
        auto window = Open(&Matches);
        window->SelectRow(0);
        window->dxBarBtnShowMatch->trigger();
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(Window->ActiveMatchList()->SelectedMatch(), Singles);
    }
}

TEST_F(PlayerMatchesTest, PrintPreviewsThePlayersMatchesReport)
{
    auto window = Open(&Matches);
    // Compared with null only: by the time it is checked, the preview has closed and must not be
    // used through this pointer.
    QWidget *preview = nullptr;
    int pages = 0;
    const QString file = Folder.filePath(QStringLiteral("player.pdf"));
    PreviewDialogs().AskSaveFileName = [file](QWidget *, const QString &, const QString &, const QString &) {
        return file;
    };
    // Registered before the trigger, because the modal preview holds up trigger() until this
    // handler closes it. The ASSERT leaves only the lambda, and the null check further down then
    // fails as well.
    OnNextModal(window.get(), [&](QWidget *modal) {
        auto *shown = dynamic_cast<TQRDravoPreview *>(modal);
        ASSERT_NE(shown, nullptr);
        preview = shown;
        pages = shown->PageCount();
        shown->ExportPDF();
        shown->close();
    });
    window->dxBarBtnPrint->trigger();
    // These hooks are global and TearDown does not restore them, so they are reset here before a
    // later test can get this file name.
    PreviewDialogs() = TPreviewDialogs();
    EXPECT_NE(preview, nullptr);
    EXPECT_GE(pages, 1);
    // The report is the window's player's: his name heads it.
    const QString text = RunPdfTool(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("Jansen, Piet"))) << text.toStdString();

    // The report is the player-matches report; the window stays open.
    bool playerMatches = false;
    // Takes the place of the preview for the second print. Only the report's type is noted, since
    // the reference should not be kept beyond the call.
    Window->ReportLauncher().ShowReport = [&playerMatches](TReport &report, bool) {
        playerMatches = dynamic_cast<TqrPlayerMatches *>(&report) != nullptr;
    };
    window->dxBarBtnPrint->trigger();
    EXPECT_TRUE(playerMatches);
    EXPECT_TRUE(window->isVisible());
}

// The checks stand between BeginReset and EndReset: the window must drop its rows and its list
// pointer as soon as the reset begins, before it could read matches that are going away. The
// closed window can still be asked because the test owns it.
TEST_F(PlayerMatchesTest, AResetClosesTheWindowAndLetsGoOfTheMatches)
{
    auto window = Open(&Matches);
    ASSERT_EQ(window->RowCount(), 4);
    Window.Session->Notifier().BeginReset();
    EXPECT_EQ(window->RowCount(), 0);
    EXPECT_EQ(window->MatchList, nullptr);
    EXPECT_FALSE(window->isVisible());
    Window.Session->Notifier().EndReset();
}

} // namespace
