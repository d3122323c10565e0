// What the main window makes only when it is first needed: the weigh-in
// page's frame, made when the page is first shown (or asked for), shows
// what a frame made at the start would show by then and follows the
// notifier from then on; and the steps that wait for the window's first
// paint run once, after it.

#include "hostlink/sender_test_util.h"

#include "judo/weighin/weigh_in.h"
#include "model/people/player.h"
#include "model/tournament/tournament.h"
#include "model/vocabulary/sports.h"
#include "state/tournament_notifier.h"
#include "station/main/main_window.h"
#include "station/station_run.h"
#include "tools/sample-tournament/sample_tournament.h"
#include "views/common/messages.h"

#include <QApplication>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QList<const TPlayer *> Listed(const TPlayerList &AList)
{
    QList<const TPlayer *> players;
    for (int i = 0; i < AList.Count(); ++i)
        players << AList.Get(i);
    return players;
}

class MainLatePagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Folder.isValid());
        StationMessages().ShowMessage = [](TMsgDlgType, const QString &) {};
        StationMessages().AskYesNo = [](TMsgDlgType, const QString &) { return true; };
    }
    void TearDown() override
    {
        Station.Stop();
        StationMessages() = TStationMessages();
    }
    TfrmMain &Start() { return Station.Start(OfflineStationOptions(Folder, WakeUp)); }
    // An import as the host's refresh makes it: the sample between the
    // notifier's reset pair.
    void Import(TSampleOptions AOptions = TSampleOptions())
    {
        TTournamentNotifier &notifier = Station.Session->Notifier();
        notifier.BeginReset();
        CurrentTournament->Clear();
        BuildSample(TSampleSport::Judo, *CurrentTournament, AOptions);
        notifier.EndReset();
    }

    QTemporaryDir Folder;
    std::shared_ptr<sender_test::TSteppedWakeUp> WakeUp = std::make_shared<sender_test::TSteppedWakeUp>();
    TStationRun Station;
};

TEST_F(MainLatePagesTest, AWeighInFrameMadeLateShowsWhatTheImportLeftAndFollowsTheNotifier)
{
    TfrmMain &window = Start();
    EXPECT_FALSE(window.WeighInFrameMade());

    // A frame made at the start, beside the window's, as the reference.
    TFrame_WeighIn early;
    early.Follow(Station.Session->Notifier());
    Import();
    ASSERT_GT(early.Players().Count(), 1);
    EXPECT_FALSE(window.WeighInFrameMade());

    TFrame_WeighIn &late = *window.WeighInFrame();
    EXPECT_TRUE(window.WeighInFrameMade());
    EXPECT_EQ(window.WeighInFrame(), &late);
    EXPECT_EQ(late.Tournament, CurrentTournament);
    EXPECT_EQ(Listed(late.Players()), Listed(early.Players()));
    EXPECT_EQ(Listed(late.FilteredPlayers()), Listed(early.FilteredPlayers()));
    // It sits on the weigh-in page.
    EXPECT_TRUE(window.PageStack()->widget(TfrmMain::PageWeighIn - 1)->isAncestorOf(&late));

    // A player deleted elsewhere leaves both.
    TPlayer *gone = late.Players().Get(0);
    gone->Delete();
    EXPECT_EQ(late.Players().IndexOf(gone), -1);
    EXPECT_EQ(Listed(late.Players()), Listed(early.Players()));

    // The next import: both let go and bind the new players.
    Import();
    EXPECT_EQ(late.Tournament, CurrentTournament);
    EXPECT_EQ(Listed(late.Players()), Listed(early.Players()));
    ASSERT_GT(late.Players().Count(), 1);
}

TEST_F(MainLatePagesTest, AWeighInFrameMadeBeforeAnyImportIsBoundToNone)
{
    TfrmMain &window = Start();
    TFrame_WeighIn &frame = *window.WeighInFrame();
    EXPECT_EQ(frame.Tournament, nullptr);
    EXPECT_EQ(frame.Players().Count(), 0);
    // Showing the page binds it, as it always did.
    CurrentTournament->Sport = SportJudo;
    window.ShowPage(TfrmMain::PageWeighIn);
    EXPECT_EQ(&frame, window.WeighInFrame());
    EXPECT_EQ(frame.Tournament, CurrentTournament);
    EXPECT_EQ(window.PageStack()->currentIndex(), TfrmMain::PageWeighIn - 1);
}

TEST_F(MainLatePagesTest, TheWeighInPageShownFirstMakesItsFrameVisible)
{
    TfrmMain &window = Start();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    Import();
    window.ShowPage(TfrmMain::PageWeighIn);
    TFrame_WeighIn *frame = window.WeighInFrame();
    EXPECT_TRUE(frame->isVisible());
    EXPECT_GT(frame->Players().Count(), 1);
    window.ShowPage(TfrmMain::PageMatches);
    EXPECT_FALSE(frame->isVisible());
}

TEST_F(MainLatePagesTest, StepsAfterTheFirstPaintRunOnceAfterIt)
{
    TfrmMain &window = Start();
    std::vector<int> ran;
    window.AfterFirstPaint([&ran] { ran.push_back(1); });
    window.AfterFirstPaint([&ran] { ran.push_back(2); });
    QCoreApplication::processEvents();
    EXPECT_TRUE(ran.empty());
    EXPECT_FALSE(window.FirstPainted());

    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(QTest::qWaitFor([&] { return ran.size() == 2; }, 5000));
    EXPECT_TRUE(window.FirstPainted());
    EXPECT_EQ(ran, std::vector<int>({1, 2}));

    // Painted again: nothing runs again; a step given now runs at once.
    window.repaint();
    QCoreApplication::processEvents();
    EXPECT_EQ(ran, std::vector<int>({1, 2}));
    window.AfterFirstPaint([&ran] { ran.push_back(3); });
    EXPECT_EQ(ran, std::vector<int>({1, 2, 3}));
}

} // namespace
