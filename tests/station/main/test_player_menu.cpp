// The main window's "&Player" menu on the sample tournaments: "Show
// Matches" opens the select-player dialog and, for the player chosen, the
// window of that player's matches to play; the tournament's information
// records exist from the start.

#include "hostlink/sender_test_util.h"
#include "state/tournament_notifier.h"
#include "station/modal_poll.h"

#include "model/draws/match.h"
#include "model/draws/match_list.h"
#include "model/people/player.h"
#include "model/tournament/tournament.h"
#include "model/tournament/tournament_information.h"
#include "station/forms/player_matches.h"
#include "station/forms/select_player.h"
#include "station/main/main_window.h"
#include "station/pages/match_list_view.h"
#include "station/station_run.h"
#include "tools/sample-tournament/sample_tournament.h"
#include "views/common/messages.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace station_test;

// Runs an offline station window in a temporary folder and drives its modal dialogs from inside
// their own event loops. A test starts the window or loads a sample into it, registers a handler
// with OnNextModal and then triggers the menu command, which does not return until the dialogs are
// gone. The handler therefore has to be registered first, and what it finds comes back through
// captured locals that are checked after trigger(). CurrentTournament is the state that the
// window, the dialogs and the checks share.
class PlayerMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Folder.isValid());
        // Messages are swallowed, so that no message box can hold up a test by waiting for an
        // answer.
        StationMessages().ShowMessage = [](TMsgDlgType, const QString &) {};
    }
    void TearDown() override
    {
        // The window stops while the silent message handler is still in place; only then are the
        // default messages put back.
        Window.Stop();
        StationMessages() = TStationMessages();
    }
    TfrmMain &Start()
    {
        const TStationOptions options = OfflineStationOptions(Folder, WakeUp);
        return Window.Start(options);
    }
    // The sample in the running station, as an import leaves it.
    void Load(TSampleSport ASport)
    {
        // CurrentTournament is read after Start(), and ApplySport() follows BuildSample() because
        // it is given the sport of the filled tournament. The combos and actions are refreshed
        // last, from the finished data.
        Start();
        TTournament *t = CurrentTournament;
        BuildSample(ASport, *t, TSampleOptions());
        Window->ApplySport(t->Sport);
        t->ClassifyAllMatches();
        Window->FillLocationCombo();
        Window->FillCourtCombo();
        Window->UpdateSportActions();
    }
    // The first player (by ID) with at least two matches still to play.
    static TPlayer *BusyPlayer(TMatchList &AMatches)
    {
        // AMatches is a second result: when a player is returned, it is as MatchesToPlay() left it
        // for that player. With fewer than two matches, the check that the first in order is
        // selected would hold for any order.
        for (TPlayer *p : *CurrentTournament->Players) {
            p->MatchesToPlay(AMatches, false, false);
            if (AMatches.Count() >= 2)
                return p;
        }
        return nullptr;
    }

    // Members are destroyed in reverse order, so the folder outlasts the window that was started
    // on it.
    QTemporaryDir Folder;
    std::shared_ptr<sender_test::TSteppedWakeUp> WakeUp = std::make_shared<sender_test::TSteppedWakeUp>();
    TStationRun Window;
};

TEST_F(PlayerMenuTest, TheTournamentInformationExistsBeforeTheCaption)
{
    TfrmMain &window = Start();
    ASSERT_NE(CurrentTournament->TournamentInformation, nullptr);
    ASSERT_NE(CurrentTournament->MensInformation, nullptr);
    ASSERT_NE(CurrentTournament->WomensInformation, nullptr);
    EXPECT_EQ(CurrentTournament->TournamentInformation->TournamentInformationType, 1);
    EXPECT_EQ(CurrentTournament->MensInformation->Gender, 1);
    EXPECT_EQ(CurrentTournament->WomensInformation->Gender, 2);
    // The three records checked above are the whole list.
    EXPECT_EQ(CurrentTournament->TournamentInformations->Count(), 3);
    // No name yet: the title alone.
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Fixtra Network"));
}

TEST_F(PlayerMenuTest, ShowMatchesIsInThePlayerMenuOnF10)
{
    TfrmMain &window = Start();
    ASSERT_NE(window.ReportCommands().PlayerMatches, nullptr);
    EXPECT_TRUE(window.PlayerMenu()->actions().contains(window.ReportCommands().PlayerMatches));
    EXPECT_EQ(window.ReportCommands().PlayerMatches->text(), QStringLiteral("Show Matches"));
    EXPECT_EQ(window.ReportCommands().PlayerMatches->toolTip(), QStringLiteral("Matches Of Player"));
    EXPECT_EQ(window.ReportCommands().PlayerMatches->shortcut(), QKeySequence(Qt::Key_F10));
    EXPECT_TRUE(window.ReportCommands().PlayerMatches->isVisible());
}

TEST_F(PlayerMenuTest, ShowMatchesSelectsAPlayerThenShowsHisMatchesOnBothSamples)
{
    for (TSampleSport sport : {TSampleSport::Badminton, TSampleSport::Judo}) {
        SCOPED_TRACE(sport == TSampleSport::Judo ? "judo" : "badminton");
        Load(sport);
        TMatchList expected;
        TPlayer *player = BusyPlayer(expected);
        ASSERT_NE(player, nullptr);

        QStringList titles;
        // A count cannot be -1, so a handler that never ran fails the comparisons below.
        int listed = -1;
        int rows = -1;
        TMatch *shown = nullptr;
        OnNextModal(Window.Window.get(), [&](QWidget *modal) {
            auto *selection = dynamic_cast<TfrmSelectPlayer *>(modal);
            ASSERT_NE(selection, nullptr);
            titles << selection->windowTitle();
            listed = selection->Players().Count();
            // Setting the name narrows the list, so the row is looked up afterwards and in
            // FilteredPlayers(); an index into Players() could point at another row. The lookup
            // goes by pointer, which also tells players of the same name apart.
            selection->edtName->setText(player->FormatName());
            const int row = selection->FilteredPlayers().IndexOf(player);
            ASSERT_GE(row, 0);
            selection->SelectRow(row);
            // The handler for the matches window is registered before Button1 is clicked, because
            // that window opens while the trigger() below is still running.
            OnNextModal(Window.Window.get(), [&](QWidget *next) {
                auto *matches = dynamic_cast<TfrmPlayerMatches *>(next);
                ASSERT_NE(matches, nullptr);
                titles << matches->windowTitle();
                rows = matches->RowCount();
                shown = matches->SelectedMatch();
                // Enter: "Show Match".
                QTest::keyClick(matches->lvMatch, Qt::Key_Return);
                // Return may already have closed the window. The pointer is only compared here,
                // and reject() is called just when the window is still the active one, so that
                // trigger() can return either way.
                if (QApplication::activeModalWidget() == matches)
                    matches->reject();
            });
            selection->Button1->click();
        });
        Window->ReportCommands().PlayerMatches->trigger();
        EXPECT_EQ(titles,
                  (QStringList{QStringLiteral("Select Player"), QStringLiteral("Matches of ") + player->FLName()}));
        EXPECT_EQ(listed, CurrentTournament->Players->Count());
        // The matches still to play, sorted, the first selected.
        EXPECT_EQ(rows, expected.Count());
        ASSERT_NE(shown, nullptr);
        // Sorted only now: the count above does not depend on the order, but the first match does.
        expected.Sort();
        EXPECT_EQ(shown, expected.Get(0));
        // ... and shown on the Matches page.
        EXPECT_EQ(Window->CurrentPage(), TfrmMain::PageMatches);
        EXPECT_EQ(Window->ActiveMatchList()->SelectedMatch(), shown);
        // Each sport gets a freshly started window, so this one stops before the next Load().
        // After the last pass TearDown() calls Stop() once more.
        Window.Stop();
    }
}

TEST_F(PlayerMenuTest, ACancelledSelectionOpensNoMatches)
{
    Load(TSampleSport::Badminton);
    QStringList titles;
    OnNextModal(Window.Window.get(), [&](QWidget *modal) {
        titles << modal->windowTitle();
        // Watches for a window that should not come: if a matches window opened after the cancel,
        // its title would become a second entry and fail the comparison.
        OnNextModal(Window.Window.get(), [&](QWidget *next) {
            titles << next->windowTitle();
            next->close();
        });
        static_cast<TfrmSelectPlayer *>(modal)->Button2->click();
    });
    Window->ReportCommands().PlayerMatches->trigger();
    QApplication::processEvents();
    EXPECT_EQ(titles, QStringList{QStringLiteral("Select Player")});
    // No player: no window.
    Window->ShowPlayerMatches(nullptr);
}

TEST_F(PlayerMenuTest, AResetClosesTheSelectionWhichLetsGoOfThePlayers)
{
    Load(TSampleSport::Badminton);
    QStringList titles;
    int before = -1;
    int after = -1;
    OnNextModal(Window.Window.get(), [&](QWidget *modal) {
        auto *selection = dynamic_cast<TfrmSelectPlayer *>(modal);
        ASSERT_NE(selection, nullptr);
        titles << selection->windowTitle();
        // Taken before the reset, to show that the list was filled and that the zero afterwards
        // comes from the reset.
        before = selection->FilteredPlayers().Count();
        // The outer handler does not close the selection; the reset has to do that. Any modal
        // window found after it would add a second title.
        OnNextModal(Window.Window.get(), [&](QWidget *next) {
            titles << next->windowTitle();
            next->close();
        });
        // As an import begins and ends.
        Window.Session->Notifier().BeginReset();
        // Counted between BeginReset() and EndReset(), when the dialog must already have dropped
        // its players. The sum is zero only if both lists are empty.
        after = selection->Players().Count() + selection->FilteredPlayers().Count();
        Window.Session->Notifier().EndReset();
    });
    Window->ReportCommands().PlayerMatches->trigger();
    QApplication::processEvents();
    EXPECT_GT(before, 0);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(titles, QStringList{QStringLiteral("Select Player")});
}

} // namespace
