// The main window's pages built one way: each page on a session alone
// (no window) names its number, caption and picture and does its own part
// around being shown; the window shows every page by its number, the same
// way, and nothing for a number without a page.

#include "hostlink/sender_test_util.h"
#include "station/page_run.h"

#include "judo/weighin/weigh_in.h"
#include "model/draws/match.h"
#include "model/tournament/tournament.h"
#include "state/configuration.h"
#include "state/tournament_notifier.h"
#include "station/controls/image_list_picture.h"
#include "station/controls/station_icons.h"
#include "station/main/main_window.h"
#include "station/pages/draws_page.h"
#include "station/pages/match_list_model.h"
#include "station/pages/matches_page.h"
#include "station/pages/weigh_in_page.h"
#include "station/station_run.h"
#include "tools/sample-tournament/sample_tournament.h"
#include "views/common/messages.h"

#include <QLabel>
#include <QStackedWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class StationPagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Folder.isValid());
        StationMessages().ShowMessage = [](TMsgDlgType, const QString &) {};
        StationMessages().AskYesNo = [](TMsgDlgType, const QString &) { return true; };
    }
    void TearDown() override { StationMessages() = TStationMessages(); }
    // An import as the host's refresh makes it: the judo sample between
    // the notifier's reset pair.
    static void Import(TStationSession &ASession)
    {
        ASession.Notifier().BeginReset();
        ASession.Tournament().Clear();
        BuildSample(TSampleSport::Judo, ASession.Tournament(), TSampleOptions{});
        ASession.Notifier().EndReset();
    }

    QTemporaryDir Folder;
    std::shared_ptr<sender_test::TSteppedWakeUp> WakeUp = std::make_shared<sender_test::TSteppedWakeUp>();
};

TEST_F(StationPagesTest, EachPageNamesItsNumberCaptionAndPicture)
{
    TPageRun<TDrawsPage> draws(Folder, WakeUp);
    EXPECT_EQ(draws->Number(), TStationPage::PageDraws);
    EXPECT_EQ(draws->Caption(), QStringLiteral("Draws"));
    EXPECT_EQ(draws->CaptionImage(), int(siDraws));

    TPageRun<TMatchesPage> matches(Folder, WakeUp);
    EXPECT_EQ(matches->Number(), TStationPage::PageMatches);
    EXPECT_EQ(matches->Caption(), QStringLiteral("Matches"));
    // The sport's match picture: the tennis ball until a sport is applied.
    EXPECT_EQ(matches->CaptionImage(), int(siTennis));
    matches->SetSportImages(siJudo, siJudo, siMat);
    EXPECT_EQ(matches->CaptionImage(), int(siJudo));

    TPageRun<TWeighInPage> weighIn(Folder, WakeUp);
    EXPECT_EQ(weighIn->Number(), TStationPage::PageWeighIn);
    EXPECT_EQ(weighIn->Caption(), QStringLiteral("Weigh In"));
    EXPECT_EQ(weighIn->CaptionImage(), int(siWeighIn));
}

TEST_F(StationPagesTest, TheWeighInPagesFrameMadeAfterAnImportShowsItAndFollowsTheNext)
{
    TPageRun<TWeighInPage> page(Folder, WakeUp);
    Import(*page.Session);
    EXPECT_FALSE(page->FrameMade());

    // A frame made at the start, beside the page's, as the reference.
    TFrame_WeighIn early;
    early.Follow(page.Session->Notifier());
    Import(*page.Session);
    ASSERT_GT(early.Players().Count(), 1);

    TFrame_WeighIn *late = page->Frame();
    EXPECT_TRUE(page->FrameMade());
    EXPECT_EQ(page->Frame(), late);
    EXPECT_TRUE(page->isAncestorOf(late));
    EXPECT_EQ(late->Tournament, &page.Session->Tournament());
    EXPECT_EQ(late->Players().Count(), early.Players().Count());

    Import(*page.Session);
    EXPECT_EQ(late->Tournament, &page.Session->Tournament());
    EXPECT_EQ(late->Players().Count(), early.Players().Count());
}

TEST_F(StationPagesTest, TheWeighInPageMakesItsFrameBeforeItIsShownAndBindsItOnceShown)
{
    TPageRun<TWeighInPage> page(Folder, WakeUp);
    // Before any import the frame is made bound to none.
    page->BeforeShown();
    ASSERT_TRUE(page->FrameMade());
    TFrame_WeighIn *frame = page->Frame();
    EXPECT_EQ(frame->Tournament, nullptr);

    // Shown, it reads the session's tournament and takes the setting.
    page.Session->Configuration().WeightApprovedCheckbox = false;
    page->AfterShown();
    EXPECT_EQ(frame->Tournament, &page.Session->Tournament());
    EXPECT_FALSE(frame->WeightApprovedCheckbox);
    page.Session->Configuration().WeightApprovedCheckbox = true;
    page->ApplySettings();
    EXPECT_TRUE(frame->WeightApprovedCheckbox);
}

TEST_F(StationPagesTest, TheMatchesPageAsksToBeShownForAMatchItLists)
{
    TPageRun<TMatchesPage> page(Folder, WakeUp);
    Import(*page.Session);
    TMatch *listed = nullptr;
    for (TMatch *match : *page.Session->Tournament().Matches) {
        for (int i = TMatchesPage::ScheduledList; i <= TMatchesPage::FinishedList && !listed; ++i)
            if (page->MatchModel(page->MatchList(i))->RowOf(match) >= 0)
                listed = match;
        if (listed)
            break;
    }
    ASSERT_NE(listed, nullptr);
    std::vector<TMatchesPage *> asked;
    page->OnShowPage = [&](TMatchesPage *APage) { asked.push_back(APage); };
    page->ShowMatch(listed);
    EXPECT_EQ(asked, std::vector<TMatchesPage *>{page.Page.get()});
    // A match in none of the lists asks nothing.
    page->ShowMatch(nullptr);
    EXPECT_EQ(asked.size(), 1u);
}

TEST_F(StationPagesTest, TheWindowShowsEachPageByItsNumber)
{
    TStationRun station;
    TfrmMain &window = station.Start(OfflineStationOptions(Folder, WakeUp));
    for (int number = TStationPage::PageDraws; number <= TStationPage::PageCount; ++number) {
        SCOPED_TRACE(number);
        TStationPage *page = window.Page(number);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->Number(), number);
        EXPECT_EQ(window.PageStack()->indexOf(page), number - 1);
        window.ShowPage(number);
        EXPECT_EQ(window.CurrentPage(), number);
        EXPECT_EQ(window.PageStack()->currentWidget(), page);
        EXPECT_EQ(window.CaptionLabel()->text(), QStringLiteral("     ") + page->Caption());
    }
    EXPECT_EQ(window.Page(0), nullptr);
    EXPECT_EQ(window.Page(TStationPage::PageCount + 1), nullptr);
    // No page, no change.
    window.ShowPage(TStationPage::PageCount + 1);
    EXPECT_EQ(window.CurrentPage(), TStationPage::PageWeighIn);
    EXPECT_EQ(window.PageStack()->currentWidget(), window.Page(TStationPage::PageWeighIn));
}

} // namespace
