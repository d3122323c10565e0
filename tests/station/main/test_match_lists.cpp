// The main window's match lists and navigation on a tournament built in
// the test: the columns of each sport, the rows fed from the filtered
// lists, the search, the keys, the filters, ShowMatch, the navigation
// pane and what a sport sets.

#include "hostlink/sender_test_util.h"
#include "station/match_builders.h"

#include "model/draws/match_list.h"
#include "model/schedule/court.h"
#include "model/schedule/location.h"
#include "model/schedule/order_of_play.h"
#include "model/schedule/order_of_play_item.h"
#include "model/schedule/tournament_day.h"
#include "model/vocabulary/sports.h"
#include "reports/sheets/score_sheet_report.h"
#include "reports/signs/match_sign.h"
#include "state/configuration.h"
#include "state/tournament_notifier.h"
#include "station/controls/dravo_combo_box.h"
#include "station/controls/nav_bar.h"
#include "station/main/main_window.h"
#include "station/pages/draws_page.h"
#include "station/pages/match_columns.h"
#include "station/pages/match_list_model.h"
#include "station/pages/match_list_view.h"
#include "station/reports/report_launcher.h"
#include "station/station_run.h"
#include "views/common/messages.h"

#include <QAction>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace station_test;

// Reduces a column set to its captions in column order, so that one comparison covers their
// number, order and wording.
QStringList Captions(const std::vector<TMatchColumn> &columns)
{
    QStringList out;
    for (const TMatchColumn &c : columns)
        out << c.Caption;
    return out;
}

// Builds the expected captions for five sports and compares them with what MatchColumns returns
// for the lists without and with a result. Literal counts, tags and widths follow, so an inserted
// or moved column shows up even where the captions still agree.
TEST(MatchColumns, EachSportHasItsColumns)
{
    // The first three columns have no caption, so in the captions they are told apart by position
    // alone; their tags are checked further down.
    const QStringList common = {QString(),
                                QString(),
                                QString(),
                                QStringLiteral("Time"),
                                QStringLiteral("Draw"),
                                QStringLiteral("Round"),
                                QStringLiteral("Nr")};
    // Word goes into MatchColumns and must come back as the caption of the column after the two
    // sides. Rest holds the side captions, which differ for judo.
    struct TCase {
        int Sport;
        QString Word;
        QStringList Rest;
    };
    const QStringList teams = {QStringLiteral("Team 1"), QStringLiteral("Team 2")};
    const TCase cases[] = {
        {SportTennis, QStringLiteral("Court"), teams},
        {SportJudo, QStringLiteral("Mat"), {QStringLiteral("Player 1"), QStringLiteral("Player 2")}},
        {SportBadminton, QStringLiteral("Court"), teams},
        {SportTableTennis, QStringLiteral("Table"), teams},
        {SportSquash, QStringLiteral("Court"), teams},
    };
    // The expected row grows in steps: seven common captions, two sides, then the court word,
    // Location and Umpire make 12. Badminton adds a second official for 13, and the form with
    // results adds Score and Duration for 15.
    for (const TCase &c : cases) {
        QStringList expected = common + c.Rest;
        expected << c.Word << QStringLiteral("Location") << QStringLiteral("Umpire");
        // This caption comes from the same function the columns may use, so the loop proves its
        // place and not its wording. The literal checks after the loop pin the words.
        if (!SecondOfficialCaption(c.Sport).isEmpty())
            expected << SecondOfficialCaption(c.Sport);
        EXPECT_EQ(Captions(MatchColumns(c.Sport, c.Word, false)), expected) << c.Sport;
        expected << QStringLiteral("Score") << QStringLiteral("Duration");
        EXPECT_EQ(Captions(MatchColumns(c.Sport, c.Word, true)), expected) << c.Sport;
    }
    EXPECT_EQ(SecondOfficialCaption(SportBadminton), QStringLiteral("S. Judge"));
    EXPECT_EQ(SecondOfficialCaption(SportTableTennis), QStringLiteral("Assistant-Umpire"));
    EXPECT_EQ(SecondOfficialCaption(SportSquash), QStringLiteral("Marker"));
    EXPECT_EQ(SecondOfficialCaption(SportTennis), QString());
    // An empty court word still leaves its column in place: tennis keeps 7 + 2 + 3 = 12 columns,
    // and 14 with Score and Duration.
    EXPECT_EQ(MatchColumns(SportTennis, QString(), false).size(), 12u);
    EXPECT_EQ(MatchColumns(SportTennis, QString(), true).size(), 14u);
    EXPECT_EQ(MatchColumns(SportBadminton, QString(), false).size(), 13u);

    // Tags, widths and the side columns' alignment.
    const std::vector<TMatchColumn> columns = MatchColumns(SportBadminton, QStringLiteral("Court"), true);
    // Tags name a column independently of its position and do not run in order: index 3 (Time) has
    // tag 6, index 4 (Draw) tag 2, and the two sides at 7 and 8 have tags 4 and 5. Code that looks
    // for a column must go by tag, as the sports differ in their number of columns.
    const int tags[] = {101, 102, 103, 6, 2, 9, 3, 4, 5, 7, 8, 13, 14, 10, 11};
    const int widths[] = {20, 20, 20, 130, 100, 50, 30, 200, 200, 60, 100, 120, 120, 100, 50};
    // Must stop the test on a mismatch: the loop indexes both arrays by the column count, and a
    // longer column set would read past their end.
    ASSERT_EQ(columns.size(), std::size(tags));
    for (size_t i = 0; i < columns.size(); ++i) {
        EXPECT_EQ(columns[i].Tag, tags[i]) << i;
        EXPECT_EQ(columns[i].Width, widths[i]) << i;
        // Index 7 is the first side. It is right-aligned and the second side left-aligned, so the
        // two names meet at the border between them.
        EXPECT_EQ(columns[i].Alignment, i == 7 ? Qt::AlignRight : Qt::AlignLeft) << i;
    }
    // Equal minimum and maximum widths keep this column at 20 pixels when the others are stretched
    // or squeezed.
    EXPECT_EQ(columns[0].MinWidth, 20);
    EXPECT_EQ(columns[0].MaxWidth, 20);
}

// Runs the real main window offline on a temporary folder and lets the tests fill its tournament.
// Build is left out of SetUp, because the navigation test needs the window as it is right after
// the start. The record pointers below stay null until Build has run, and the fixture does not
// delete them.
class MatchListsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Folder.isValid());
        const TStationOptions options = OfflineStationOptions(Folder, WakeUp);
        Window.Start(options);
        // Opening a match is recorded in Opened instead of showing a dialog, so a test can check
        // which match was asked for and how often.
        Window->MatchesPage().OpenMatchDialog = [this](TMatch *m) { Opened.push_back(m); };
        StationMessages().ShowMessage = [](TMsgDlgType, const QString &) {};
        // Read after Start, so that T is the tournament the started window works with. It is a
        // plain pointer and must not be used once the window has been stopped.
        T = CurrentTournament;
    }
    void TearDown() override
    {
        // The window stops while the silent message handler is still in place, so a message sent
        // during the stop does not show a box either.
        Window.Stop();
        // The message hooks are shared beyond this fixture. Assigning a fresh object brings back
        // the defaults, so the silent handler does not leak into the next test.
        StationMessages() = TStationMessages();
    }

    // Two scheduled matches (Jansen - Smit, de Vries - Bakker), one not
    // scheduled, one finished; the first two at two locations' courts.
    void Build()
    {
        // The records are linked by pointer, so the order matters: locations before the courts
        // that refer to them, courts before the matches played on them, and the draw before its
        // matches.
        North = T->Locations->Add();
        North->ID = 1;
        North->Name = QStringLiteral("North");
        South = T->Locations->Add();
        South->ID = 2;
        South->Name = QStringLiteral("South");
        Court1 = T->Courts->Add();
        Court1->ID = 1;
        Court1->Name = QStringLiteral("C1");
        Court1->SetLocation(North);
        Court2 = T->Courts->Add();
        Court2->ID = 2;
        Court2->Name = QStringLiteral("C2");
        Court2->SetLocation(South);
        TDraw *draw = AddDraw(*T, 1, QStringLiteral("MS"));
        // Uses one id for both the player and the entry. Build takes 1 to 8 this way, so a test
        // that adds more must start at 9, and at 5 for matches.
        auto entry = [&](int id, const QString &last) {
            return AddEntry(*T, id, AddPlayer(*T, id, QStringLiteral("P"), last));
        };
        const TDateTime nine = EncodeDateTime(2026, 5, 1, 9, 0);
        S1 = AddMatch(*T, 1, draw, entry(1, QStringLiteral("Jansen")), entry(2, QStringLiteral("Smit")), nine);
        S1->SetCourt(Court1);
        // A TDateTime counts in days, so 1.0 / 24 is one hour and this match starts at 10:00. The
        // later time keeps S2 below S1 in the scheduled list.
        S2 = AddMatch(*T, 2, draw, entry(3, QStringLiteral("de Vries")), entry(4, QStringLiteral("Bakker")),
                      nine + 1.0 / 24);
        S2->SetCourt(Court2);
        // Given no play time, which is what puts it on the list of matches not scheduled.
        U1 = AddMatch(*T, 3, draw, entry(5, QStringLiteral("Jong")), entry(6, QStringLiteral("Visser")));
        // Has the same time as S1. The winner set next takes it to the finished list all the same,
        // so a result counts for more than a time.
        F1 = AddMatch(*T, 4, draw, entry(7, QStringLiteral("Mulder")), entry(8, QStringLiteral("Janssens")), nine);
        F1->SetWinner(1);
        // As the import does: the sport (tennis) first, then the matches.
        Window->ApplySport(SportTennis);
        // Sorts the matches into the lists after their times, courts and winner have been set. A
        // test that changes these fields afterwards classifies again before it looks at the rows.
        T->ClassifyAllMatches();
        // The combos are filled from the tournament's locations and courts, so this has to follow
        // their creation.
        Window->FillLocationCombo();
        Window->FillCourtCombo();
    }
    // Answers the model behind one of the three lists: 0 scheduled, 1 not scheduled, 2 finished.
    // The index is not checked, so it must stay within 0 to 2.
    TMatchListModel &Model(int i) const
    {
        TMatchListView *views[3] = {Window->MatchesPage().MatchList(0), Window->MatchesPage().MatchList(1),
                                    Window->MatchesPage().MatchList(2)};
        return *Window->MatchesPage().MatchModel(views[i]);
    }

    // Members are destroyed in reverse order, so the folder and the wake-up, declared before
    // Window, outlive the window that was started with them.
    QTemporaryDir Folder;
    std::shared_ptr<sender_test::TSteppedWakeUp> WakeUp = std::make_shared<sender_test::TSteppedWakeUp>();
    // The arrow reaches the main window itself. The dot reaches the run around it: Start, Stop,
    // the Session, and the owning pointer, which is Window.Window.
    TStationRun Window;
    TTournament *T = nullptr;
    // The matches handed to OpenMatchDialog, in the order they were opened.
    std::vector<TMatch *> Opened;
    TLocation *North = nullptr;
    TLocation *South = nullptr;
    TCourt *Court1 = nullptr;
    TCourt *Court2 = nullptr;
    TMatch *S1 = nullptr;
    TMatch *S2 = nullptr;
    TMatch *U1 = nullptr;
    TMatch *F1 = nullptr;
};

TEST_F(MatchListsTest, TheListsShowTheClassifiedMatchesAndEmptyBeforeTheTournamentIsCleared)
{
    Build();
    EXPECT_EQ(Model(0).rowCount(), 2);
    EXPECT_EQ(Model(0).MatchAt(0), S1);
    EXPECT_EQ(Model(0).MatchAt(1), S2);
    EXPECT_EQ(Model(1).rowCount(), 1);
    EXPECT_EQ(Model(1).MatchAt(0), U1);
    EXPECT_EQ(Model(2).rowCount(), 1);
    EXPECT_EQ(Model(2).MatchAt(0), F1);
    // Two rows have the indexes 0 and 1. A row past the end answers null rather than failing,
    // which callers can rely on when the list has shrunk.
    EXPECT_EQ(Model(0).MatchAt(2), nullptr);
    EXPECT_EQ(Model(0).index(0, Model(0).ColumnOfTag(mcDraw)).data().toString(), QStringLiteral("MS"));
    EXPECT_EQ(Model(0).index(0, Model(0).ColumnOfTag(mcCourt)).data().toString(), QStringLiteral("C1"));

    // A result moves the match to the finished list.
    S2->SetWinner(2);
    // Setting the winner is followed by classifying this one match. The scheduled list goes from
    // two rows to one and the finished list from one to two, without a full pass over the
    // tournament.
    T->ClassifyMatch(S2);
    EXPECT_EQ(Model(0).rowCount(), 1);
    EXPECT_EQ(Model(2).rowCount(), 2);

    // Closing the window lets go of every record before they are freed.
    EXPECT_TRUE(Window->close());
    // The rows must be gone in the three lists, not just in the one shown, since a row left behind
    // would keep a pointer to a match that is about to be freed.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Model(i).rowCount(), 0);
        EXPECT_EQ(Model(i).MatchAt(0), nullptr);
    }
}

// A row marks the players on a court: the lists repaint when players go
// on or off one, and not when the marks stay as they were.
TEST_F(MatchListsTest, PlayersGoingOnOrOffACourtRepaintTheLists)
{
    Build();
    // Settles the marks before the spy is attached, so the count starts from a known state and
    // this first pass is not part of it.
    T->InitIsPlaying();
    // Watches the list of matches not scheduled, while the match put on court is on the scheduled
    // list. The repaint must reach this list too, although its one match has other players.
    QSignalSpy repainted(&Model(1), &QAbstractItemModel::dataChanged);
    Court1->Match = S1;
    T->InitIsPlaying();
    EXPECT_EQ(repainted.count(), 1);
    // Nothing changed since the last pass, so the count stays at 1. It rises to 2 when the court
    // is emptied and the marks go away.
    T->InitIsPlaying();
    EXPECT_EQ(repainted.count(), 1);
    Court1->Match = nullptr;
    T->InitIsPlaying();
    EXPECT_EQ(repainted.count(), 2);
}

TEST_F(MatchListsTest, TheSearchFindsASideCaptionWithoutWrapping)
{
    Build();
    Window->show();
    TMatchListView *view = Window->MatchesPage().MatchList(0);
    // The blanks around the text are trimmed and its capitals kept, so the search text is "SMIT".
    // The comparison itself ignores case, as the name is stored as "Smit".
    Window->MatchesPage().SearchEdit()->setText(QStringLiteral("  SMIT "));
    EXPECT_EQ(Window->MatchesPage().CurrentMatchSearchText(), QStringLiteral("SMIT"));
    EXPECT_EQ(view->SelectedMatch(), S1);
    Window->MatchesPage().SearchEdit()->setText(QStringLiteral("bakker"));
    EXPECT_EQ(view->SelectedMatch(), S2);
    // "Previous" goes back to row 0 and stops; "Next" from the last finds
    // nothing after it.
    Window->MatchesPage().SearchEdit()->setText(QStringLiteral("e"));
    // S2 was selected and also has an "e" in its names, yet S1 is found: a new text searches from
    // the first row and not onward from the selection.
    EXPECT_EQ(view->SelectedMatch(), S1);
    Window->MatchesPage().SearchNextButton()->click();
    EXPECT_EQ(view->SelectedMatch(), S2);
    Window->MatchesPage().SearchNextButton()->click();
    EXPECT_EQ(view->SelectedMatch(), S2);
    Window->MatchesPage().SearchPreviousButton()->click();
    EXPECT_EQ(view->SelectedMatch(), S1);
    Window->MatchesPage().SearchPreviousButton()->click();
    EXPECT_EQ(view->SelectedMatch(), S1);
    // The active list is the tab shown.
    Window->MatchesPage().ListTabs()->setCurrentIndex(2);
    EXPECT_EQ(Window->ActiveMatchList(), Window->MatchesPage().MatchList(2));
    // Typing searches the active list. "janssens" is on the finished list, and would not be found
    // if the search still ran over the scheduled one.
    Window->MatchesPage().SearchEdit()->setText(QStringLiteral("janssens"));
    EXPECT_EQ(Window->MatchesPage().MatchList(2)->SelectedMatch(), F1);
    // An empty text selects nothing new.
    Window->MatchesPage().SearchEdit()->setText(QString());
    EXPECT_EQ(Window->MatchesPage().MatchList(2)->SelectedMatch(), F1);
}

TEST_F(MatchListsTest, CtrlUpMovesAMatchBeforeTheOneAtTheSameTime)
{
    Build();
    Window->show();
    // Gives both matches 9:00, as the move changes the order among matches at the same time. The
    // lists have to be classified again before the new time counts.
    S2->SetPlayTime(S1->PlayTime());
    T->ClassifyAllMatches();
    TMatchListView *view = Window->MatchesPage().MatchList(0);
    ASSERT_EQ(Model(0).MatchAt(0), S1);
    // Selects the lower of the two, so that Up has a match to pass.
    view->SelectRow(1);
    ASSERT_EQ(view->SelectedMatch(), S2);
    QTest::keyClick(view, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(Model(0).MatchAt(0), S2);
    EXPECT_EQ(Model(0).MatchAt(1), S1);
    // The selection follows the moved match; at the top it moves no further.
    EXPECT_EQ(view->SelectedMatch(), S2);
    QTest::keyClick(view, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(Model(0).MatchAt(0), S2);
}

TEST_F(MatchListsTest, CtrlArrowsInAnOrderOfPlayShowTheNewOrderAndTheSelectionFollows)
{
    // As a host sends a day: both scheduled matches in cells of the order
    // of play (court 1, court 2) at the same time.
    Build();
    Window->show();
    S2->SetPlayTime(S1->PlayTime());
    TTournamentDay *day = T->TournamentDays->Add();
    // The day is stored as a date, so the time of day is taken off the play time before it is
    // assigned.
    day->Date = DateOf(S1->PlayTime());
    TOrderOfPlay *oop = T->OrderOfPlays->Add();
    oop->TournamentDay = day;
    // S1 gets 1001 and S2 gets 1002, so the cells start in the same order as the rows.
    int planning = 1001;
    for (TMatch *m : {S1, S2}) {
        TOrderOfPlayItem *cell = T->OrderOfPlayItems->Add();
        cell->OrderOfPlay = oop;
        cell->Planning = planning++;
        cell->SetMatch(m);
    }
    T->ClassifyAllMatches();
    TMatchListView *view = Window->MatchesPage().MatchList(0);
    ASSERT_EQ(Model(0).MatchAt(0), S1);
    view->SelectRow(1);
    QTest::keyClick(view, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(Model(0).MatchAt(0), S2);
    EXPECT_EQ(Model(0).MatchAt(1), S1);
    EXPECT_EQ(view->SelectedMatch(), S2);
    // Checks the row as well as the match: a selection that stayed on its row number would still
    // be at row 1, and so on S1.
    EXPECT_EQ(view->SelectedRow(), 0);
    // A second press at the top changes nothing; it does not swap back.
    QTest::keyClick(view, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(Model(0).MatchAt(0), S2);
    EXPECT_EQ(view->SelectedMatch(), S2);
    // Down undoes the move, which shows that both directions work on the cells and that S2 is
    // still the selected match after going there and back.
    QTest::keyClick(view, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(Model(0).MatchAt(1), S2);
    EXPECT_EQ(view->SelectedRow(), 1);
    EXPECT_EQ(view->SelectedMatch(), S2);
}

TEST_F(MatchListsTest, CtrlUpOnAFilteredListPassesTheMatchItShows)
{
    // Three matches at nine, in this order; the court filter hides the
    // middle one, on the other court.
    Build();
    Window->show();
    S2->SetPlayTime(S1->PlayTime());
    // Takes ids that Build leaves free: match 5, and players and entries 9 and 10. It shares S1's
    // court and time, so it passes the court filter together with S1.
    TMatch *s3 =
        AddMatch(*T, 5, S1->Draw(), AddEntry(*T, 9, AddPlayer(*T, 9, QStringLiteral("P"), QStringLiteral("Dekker"))),
                 AddEntry(*T, 10, AddPlayer(*T, 10, QStringLiteral("P"), QStringLiteral("Vos"))), S1->PlayTime());
    s3->SetCourt(Court1);
    // Numbers the matches 1, 2 and 3, which settles their order at the same time instead of
    // leaving it to the order in which they were added.
    int order = 0;
    for (TMatch *m : {S1, S2, s3})
        m->matchOrder = ++order;
    T->ClassifyAllMatches();
    T->SetCourtFilter(Court1);
    TMatchListView *view = Window->MatchesPage().MatchList(0);
    // The filter leaves S1 at row 0 and s3 at row 1, with S2 still between them in the full order.
    // Were this not so, the key press would prove nothing about hidden matches.
    ASSERT_EQ(Model(0).rowCount(), 2);
    ASSERT_EQ(Model(0).MatchAt(1), s3);
    view->SelectRow(1);
    // One press must take s3 past S1, the row above it on screen. Trading places with the hidden
    // S2 alone would leave the visible list as it was.
    QTest::keyClick(view, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(Model(0).MatchAt(0), s3);
    EXPECT_EQ(Model(0).MatchAt(1), S1);
    EXPECT_EQ(view->SelectedMatch(), s3);
    QTest::keyClick(view, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(Model(0).MatchAt(1), s3);
    EXPECT_EQ(view->SelectedMatch(), s3);
}

// In a wide window the columns fill the list: the sides take the room
// their names need, no more, and the room left goes to the Draw column
// (event and weight class).
TEST_F(MatchListsTest, InAWideWindowTheColumnsFillTheListTheDrawColumnFirst)
{
    Build();
    Window->resize(1920, 1000);
    Window->show();
    // Section sizes are meaningful once the window is really on screen and its pending layout
    // events have run, so both are waited for before measuring.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.Window.get()));
    QCoreApplication::processEvents();
    TMatchListView *view = Window->MatchesPage().MatchList(0);
    QHeaderView *header = view->horizontalHeader();
    const int last = header->count() - 1;
    // The right edge of the last column lands exactly on the viewport's edge: no gap and no
    // horizontal scrolling.
    EXPECT_EQ(header->sectionPosition(last) + header->sectionSize(last), view->viewport()->width());
    const int draw = Model(0).ColumnOfTag(mcDraw);
    const QFontMetrics captions(header->font());
    for (const int tag : {int(mcSide1), int(mcSide2)}) {
        const int column = Model(0).ColumnOfTag(tag);
        // A side is as wide as the larger of two needs: its caption plus 16 pixels, or its longest
        // name. The sum is repeated here, so a change of that margin in the view has to be made
        // here too.
        const int caption = captions.horizontalAdvance(Model(0).Columns()[size_t(column)].Caption) + 16;
        // With a text width of 0 the comparison below would pass on the caption alone, so the
        // names must have been measured first.
        ASSERT_GT(view->WholeTextWidth(tag), 0);
        EXPECT_EQ(header->sectionSize(column), std::max(caption, view->WholeTextWidth(tag))) << tag;
    }
    // More than twice its set width shows that the room left over went to this column.
    EXPECT_GT(header->sectionSize(draw), 2 * Model(0).Columns()[size_t(draw)].Width);
    EXPECT_FALSE(Model(0).DrawNamesEventFirst());
}

TEST_F(MatchListsTest, AtATwelveEightyPixelWindowEveryColumnOfTheFinishedListShows)
{
    // Badminton's finished list has the most columns (fifteen).
    Build();
    // As an import names the sport: its words, icons and columns.
    emit Window.Session->Notifier().SportChanged(SportBadminton);
    Window->resize(1280, 800);
    Window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.Window.get()));
    Window->MatchesPage().ListTabs()->setCurrentIndex(2);
    QCoreApplication::processEvents();
    TMatchListView *view = Window->MatchesPage().MatchList(2);
    QHeaderView *header = view->horizontalHeader();
    const int last = header->count() - 1;
    // Duration comes last only in the columns with a result, so this confirms that the widths
    // measured belong to the full set.
    ASSERT_EQ(Model(2).ColumnTag(last), int(mcDuration));
    // At this size the columns may end before the viewport's edge but not beyond it, so Duration
    // can be read without scrolling.
    EXPECT_LE(header->sectionPosition(last) + header->sectionSize(last), view->viewport()->width());
    // Every caption fits its column.
    const QFontMetrics metrics(header->font());
    for (int c = 0; c < header->count(); ++c)
        EXPECT_GE(header->sectionSize(c), metrics.horizontalAdvance(Model(2).Columns()[size_t(c)].Caption)) << c;
    // With room to spare, the columns fill the list: none is narrower
    // than its texts need.
    Window->resize(1900, 800);
    // The columns take their new widths while the resize is handled, so the events must run before
    // the sizes are read again.
    QCoreApplication::processEvents();
    for (int c = 0; c < header->count(); ++c)
        EXPECT_GE(header->sectionSize(c), view->WholeTextWidth(Model(2).ColumnTag(c))) << c;
    EXPECT_EQ(header->sectionPosition(last) + header->sectionSize(last), view->viewport()->width());
}

TEST_F(MatchListsTest, EnterOpensTheMatchAndCtrlArrowsMoveOnlyOnTheScheduledList)
{
    Build();
    Window->show();
    std::vector<std::pair<TMatch *, int>> moves;
    // Records the request and moves nothing, so the test sees the direction the keys ask for apart
    // from the effect of a move.
    Window->MatchesPage().MoveScheduledMatch = [&](TMatch *m, int direction) {
        moves.emplace_back(m, direction);
        return true;
    };
    TMatchListView *view = Window->MatchesPage().MatchList(0);
    view->SelectRow(1);
    QTest::keyClick(view, Qt::Key_Return);
    ASSERT_EQ(Opened.size(), 1u);
    EXPECT_EQ(Opened[0], S2);
    EXPECT_EQ(view->SelectedMatch(), S2);

    QTest::keyClick(view, Qt::Key_Up, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_Down, Qt::ControlModifier);
    ASSERT_EQ(moves.size(), 2u);
    // Up asks for -1 and Down for 1, both for the selected match.
    EXPECT_EQ(moves[0], std::make_pair(S2, -1));
    EXPECT_EQ(moves[1], std::make_pair(S2, 1));
    // Consumed: the selection did not move with the arrow.
    EXPECT_EQ(view->SelectedMatch(), S2);

    // On the finished list nothing moves.
    Window->MatchesPage().ListTabs()->setCurrentIndex(2);
    Window->MatchesPage().MatchList(2)->SelectRow(0);
    QTest::keyClick(Window->MatchesPage().MatchList(2), Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(moves.size(), 2u);
    // Without a selected row nothing opens.
    Window->MatchesPage().MatchList(2)->clearSelection();
    QTest::keyClick(Window->MatchesPage().MatchList(2), Qt::Key_Return);
    EXPECT_EQ(Opened.size(), 1u);

    // The context menu's commands: the scheduled list adds the moves.
    QStringList texts;
    // This list of commands includes ones hidden for the current sport, such as the round-robin
    // results in tennis. The menu on screen leaves those out, as the context menu test shows.
    for (QAction *a : Window->MatchesPage().PopupMatchActions(Window->MatchesPage().MatchList(0)))
        texts << a->text();
    EXPECT_EQ(texts,
              QStringList({QStringLiteral("ScoreSheet"), QStringLiteral("Round Robin Results..."),
                           QStringLiteral("Match Sign"), QStringLiteral("Match Properties..."),
                           QStringLiteral("Show Draw"), QStringLiteral("Move Up"), QStringLiteral("Move Down")}));
    // The seven commands of the scheduled list less Move Up and Move Down.
    EXPECT_EQ(Window->MatchesPage().PopupMatchActions(Window->MatchesPage().MatchList(2)).size(), 5);
}

// Right-clicks the point of the list and answers the context menu that
// opens: its commands' texts and whether each was enabled, then closed.
// Empty when no menu opened.
QList<std::pair<QString, bool>> RightClickMenu(TMatchListView *view, const QPoint &at)
{
    QList<std::pair<QString, bool>> shown;
    bool opened = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        // Stopped before the commands are read, so a later tick cannot add them a second time.
        poll.stop();
        opened = true;
        for (QAction *a : menu->actions())
            if (!a->isSeparator() && a->isVisible())
                shown.append({a->text(), a->isEnabled()});
        menu->close();
    });
    poll.start(5);
    // The click goes to the viewport because the point is in its coordinates, the same ones
    // visualRect answers.
    QTest::mouseClick(view->viewport(), Qt::RightButton, {}, at);
    // The menu runs inside the click; what opens after it opens at once.
    QCoreApplication::processEvents();
    // Fails for a menu that opened without a visible command. An empty answer can therefore be
    // read by the callers as no menu.
    EXPECT_EQ(opened, !shown.isEmpty());
    return shown;
}

TEST_F(MatchListsTest, TheContextMenuActsOnTheRightClickedRow)
{
    Build();
    // A third scheduled match of another event: "Show Draw" shows which.
    TDraw *other = AddDraw(*T, 2, QStringLiteral("WS"));
    // Starts at 9:30, between S1 at 9:00 and S2 at 10:00. The rows are looked up with RowOf below,
    // so the test does not depend on that order.
    TMatch *s3 =
        AddMatch(*T, 5, other, AddEntry(*T, 9, AddPlayer(*T, 9, QStringLiteral("P"), QStringLiteral("Dekker"))),
                 AddEntry(*T, 10, AddPlayer(*T, 10, QStringLiteral("P"), QStringLiteral("Bos"))),
                 EncodeDateTime(2026, 5, 1, 9, 30));
    T->ClassifyAllMatches();
    // Show Draw selects an event in this tree, so the tree must hold the draw added above before
    // the command runs.
    Window->DrawsPage().FillEventTree();
    Window->show();
    TMatchListView *view = Window->MatchesPage().MatchList(0);
    ASSERT_EQ(Window->ActiveMatchList(), view);
    const int s1Row = Model(0).RowOf(S1);
    const int s3Row = Model(0).RowOf(s3);
    ASSERT_GE(s1Row, 0);
    ASSERT_GE(s3Row, 0);
    ASSERT_NE(s1Row, s3Row);
    auto rowCentre = [view](int row) { return view->visualRect(view->model()->index(row, 4)).center(); };

    // Without a selected match the commands on it are off, on the Report
    // menu as in the context menu.
    view->clearSelection();
    for (QAction *a : {Window->ScoreSheetAction(), Window->MatchSignAction(), Window->ShowInDrawAction()})
        EXPECT_FALSE(a->isEnabled()) << qPrintable(a->text());

    // Another row selected: the right-clicked one is selected and the
    // menu's commands are on for it.
    view->SelectRow(s1Row);
    for (QAction *a : {Window->ScoreSheetAction(), Window->MatchSignAction(), Window->ShowInDrawAction()})
        EXPECT_TRUE(a->isEnabled()) << qPrintable(a->text());
    const QList<std::pair<QString, bool>> shown = RightClickMenu(view, rowCentre(s3Row));
    EXPECT_EQ(view->SelectedMatch(), s3);
    const QList<std::pair<QString, bool>> expected = {{QStringLiteral("ScoreSheet"), true},
                                                      {QStringLiteral("Match Sign"), true},
                                                      {QStringLiteral("Match Properties..."), true},
                                                      {QStringLiteral("Show Draw"), true},
                                                      {QStringLiteral("Move Up"), true},
                                                      {QStringLiteral("Move Down"), true}};
    EXPECT_EQ(shown, expected);

    // Each command of the menu acts on that match.
    std::vector<TMatch *> reported;
    // Stands in for showing a report and notes the match it was made for. A report of another
    // type, or one whose list does not hold exactly one match, is noted as null and fails the
    // comparison with s3.
    Window->ReportLauncher().ShowReport = [&reported](TReport &report, bool) {
        const TMatchList *list = nullptr;
        if (auto *sheet = dynamic_cast<TqrScoreSheet *>(&report))
            list = sheet->MatchList;
        if (auto *sign = dynamic_cast<TqrMatchSigns *>(&report))
            list = sign->MatchList;
        reported.push_back(list && list->Count() == 1 ? list->Get(0) : nullptr);
    };
    std::vector<TMatch *> moved;
    // Answers false and moves nothing, so the rows and the selection stay the same for the
    // commands that follow.
    Window->MatchesPage().MoveScheduledMatch = [&moved](TMatch *m, int) {
        moved.push_back(m);
        return false;
    };
    for (QAction *a : Window->MatchesPage().PopupMatchActions(view)) {
        SCOPED_TRACE(a->text().toStdString());
        if (!a->isVisible())
            continue;
        // The counts before the command tell afterwards which of the three records grew, and so
        // what kind of command it was. If none grew, the command had no effect and the test fails.
        const size_t reports = reported.size(), opened = Opened.size(), moves = moved.size();
        // Show Draw leaves the matches page, so the loop returns to it before each command.
        Window->ShowPage(TfrmMain::PageMatches);
        a->trigger();
        // This command leaves no record and is judged by the event selected in the tree. That must
        // be the event of s3's draw and not the one the other matches share.
        if (a == Window->ShowInDrawAction())
            EXPECT_EQ(Window->DrawsPage().SelectedEvent(), other->Event);
        else if (reported.size() > reports)
            EXPECT_EQ(reported.back(), s3);
        else if (Opened.size() > opened)
            EXPECT_EQ(Opened.back(), s3);
        else if (moved.size() > moves)
            EXPECT_EQ(moved.back(), s3);
        else
            ADD_FAILURE() << "the command did nothing";
    }
    Window->ReportLauncher().ShowReport = nullptr;

    // Nothing selected: the right-clicked row is.
    Window->ShowPage(TfrmMain::PageMatches);
    view->clearSelection();
    EXPECT_FALSE(RightClickMenu(view, rowCentre(s1Row)).isEmpty());
    EXPECT_EQ(view->SelectedMatch(), S1);

    // On empty space below the rows no command has a match: no menu, and
    // the selection stays.
    const QRect last = view->visualRect(view->model()->index(view->model()->rowCount() - 1, 4));
    // The point clicked lies 10 pixels below the last row and must still be inside the viewport,
    // or the click would miss the list and prove nothing.
    ASSERT_LT(last.bottom() + 10, view->viewport()->height());
    EXPECT_TRUE(RightClickMenu(view, QPoint(last.center().x(), last.bottom() + 10)).isEmpty());
    EXPECT_EQ(view->SelectedMatch(), S1);
}

TEST_F(MatchListsTest, TheFiltersNarrowTheListsAndAllShowsEveryMatch)
{
    Build();
    TDravoComboBoxEx *locations = Window->MatchesPage().LocationCombo();
    // "<All>" at index 0 and then the two locations, so index 2 is South. Its court C2 has S2,
    // which is the one scheduled match left.
    ASSERT_EQ(locations->count(), 3);
    EXPECT_EQ(locations->itemText(0), QStringLiteral("<All>"));
    EXPECT_EQ(locations->itemText(1), QStringLiteral("North"));
    EXPECT_EQ(locations->currentIndex(), 0);
    locations->setCurrentIndex(2);
    EXPECT_EQ(T->LocationFilter(), South);
    EXPECT_EQ(Model(0).rowCount(), 1);
    EXPECT_EQ(Model(0).MatchAt(0), S2);
    // Index 0 clears the filter to null rather than to a special location. It also has to be
    // cleared here so that the court filter below is tested by itself.
    locations->setCurrentIndex(0);
    EXPECT_EQ(T->LocationFilter(), nullptr);
    EXPECT_EQ(Model(0).rowCount(), 2);

    TDravoComboBoxEx *courts = Window->MatchesPage().CourtCombo();
    ASSERT_EQ(courts->count(), 3);
    EXPECT_EQ(Window->MatchesPage().CourtLabel()->text(), QStringLiteral("Court:"));
    courts->setCurrentIndex(1);
    EXPECT_EQ(T->CourtFilter(), Court1);
    EXPECT_EQ(Model(0).rowCount(), 1);
    EXPECT_EQ(Model(0).MatchAt(0), S1);
    courts->setCurrentIndex(0);
    EXPECT_EQ(Model(0).rowCount(), 2);
}

TEST_F(MatchListsTest, ShowMatchFindsTheListAndRowOfAMatch)
{
    Build();
    Window->show();
    // Starts on another page, so ShowMatch has to change the page, the tab and the selected row.
    Window->ShowPage(TfrmMain::PageDraws);
    Window->ShowMatch(U1);
    EXPECT_EQ(Window->CurrentPage(), TfrmMain::PageMatches);
    EXPECT_EQ(Window->MatchesPage().ListTabs()->currentIndex(), 1);
    EXPECT_EQ(Window->MatchesPage().ListPages()->currentWidget(), Window->MatchesPage().MatchList(1));
    EXPECT_EQ(Window->MatchesPage().MatchList(1)->SelectedMatch(), U1);
    // Through the tournament's event too.
    T->OnShowMatch(F1);
    EXPECT_EQ(Window->MatchesPage().ListTabs()->currentIndex(), 2);
    EXPECT_EQ(Window->MatchesPage().MatchList(2)->SelectedMatch(), F1);
    // A match in none of the lists changes nothing.
    TMatch *line = S1->Source1;
    // S1's first source is a TMatch like the others but is on none of the lists. The page, tab and
    // selection from the call before must survive.
    Window->ShowMatch(line);
    EXPECT_EQ(Window->MatchesPage().ListTabs()->currentIndex(), 2);
    EXPECT_EQ(Window->MatchesPage().MatchList(2)->SelectedMatch(), F1);
}

TEST_F(MatchListsTest, TheNavigationPaneFollowsTheSportAndTheSettings)
{
    auto captions = [&] {
        QStringList out;
        for (int i = 0; i < Window->NavBar()->Count(); ++i)
            out << Window->NavBar()->Item(i).Caption;
        return out;
    };
    // At start: "Matches" with the default icon.
    EXPECT_EQ(captions(), QStringList{QStringLiteral("Matches")});
    EXPECT_EQ(Window->NavBar()->Item(0).Tag, TfrmMain::PageMatches);
    EXPECT_EQ(Window->CaptionLabel()->text(), QStringLiteral("     Matches"));

    // Page is the page expected after the pane has been filled, starting from Draws: a single item
    // brings its page forward, while two items or none leave Draws in place.
    struct TCase {
        bool ShowMatches, ShowWeighIn;
        QStringList Items;
        int Page;
    };
    const TCase cases[] = {
        // Both on: nothing forces a page.
        {true, true, {QStringLiteral("Weigh In"), QStringLiteral("Matches")}, TfrmMain::PageDraws},
        {false, true, {QStringLiteral("Weigh In")}, TfrmMain::PageWeighIn},
        {true, false, {QStringLiteral("Matches")}, TfrmMain::PageMatches},
        // Both off: an empty pane; the page shown stays.
        {false, false, {}, TfrmMain::PageDraws},
    };
    // The sport is set on the tournament and then applied to the window; the test does both steps
    // at each change of sport.
    T->Sport = SportJudo;
    Window->ApplySport(SportJudo);
    EXPECT_EQ(Window->MatchIcon(), 26);
    EXPECT_EQ(Window->CourtListIcon(), 26);
    // Word 0 is the capitalised singular and word 3 the plural in small letters.
    EXPECT_EQ(T->CourtWords[0], QStringLiteral("Mat"));
    EXPECT_EQ(T->CourtWords[3], QStringLiteral("mats"));
    for (const TCase &c : cases) {
        Window.Session->Configuration().ShowMatches = c.ShowMatches;
        Window.Session->Configuration().ShowWeighIn = c.ShowWeighIn;
        // Goes back to Draws for each case, as the case before may have left another page in
        // front.
        Window->ShowPage(TfrmMain::PageDraws);
        Window->FillNavBar();
        EXPECT_EQ(captions(), c.Items) << c.ShowMatches << c.ShowWeighIn;
        EXPECT_EQ(Window->CurrentPage(), c.Page) << c.ShowMatches << c.ShowWeighIn;
    }
    EXPECT_EQ(Window->CaptionLabel()->text(), QStringLiteral("     Draws"));

    // Table tennis: tables, and the round-robin command.
    T->Sport = SportTableTennis;
    Window->ApplySport(SportTableTennis);
    Window->UpdateSportActions();
    Window->FillCourtCombo();
    EXPECT_EQ(T->CourtWords[0], QStringLiteral("Table"));
    EXPECT_EQ(Window->MatchesPage().CourtLabel()->text(), QStringLiteral("Table:"));
    EXPECT_TRUE(Window->RoundRobinResultsAction()->isVisible());
    // The window has not been shown yet, so isVisible would be false for any of its widgets.
    // isVisibleTo asks whether the button would show together with the window, and so whether it
    // was hidden itself.
    EXPECT_FALSE(Window->MatchesPage().ScoreboardButton()->isVisibleTo(Window.Window.get()));
    EXPECT_EQ(Window->MatchIcon(), 19);

    // Sport 7: the icons stay, the words are the court words.
    T->Sport = 7;
    Window->ApplySport(7);
    // Still 19, the icon left by table tennis. The court words are set anew, so "Table" does not
    // stay behind with the icon.
    EXPECT_EQ(Window->MatchIcon(), 19);
    EXPECT_EQ(T->CourtWords[0], QStringLiteral("Court"));

    // A click on an item shows its page.
    Window.Session->Configuration().ShowMatches = true;
    Window->FillNavBar();
    // Filling a pane of one item brought its page forward, so the test leaves it again; otherwise
    // the click would have nothing to change.
    Window->ShowPage(TfrmMain::PageDraws);
    Window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.Window.get()));
    QTest::mouseClick(Window->NavBar(), Qt::LeftButton, {}, Window->NavBar()->ItemRect(0).center());
    EXPECT_EQ(Window->CurrentPage(), TfrmMain::PageMatches);
}

} // namespace
