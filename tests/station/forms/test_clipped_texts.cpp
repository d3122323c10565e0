// Every window and dialog the station makes, shown with the judo sample
// in this system's fonts: no label, button or check box is narrower than
// its caption, and no list header narrower than its column's caption.

#include "hostlink/sender_test_util.h"

#include "judo/contest/judo_match.h"
#include "judo/scoreboard/color_button.h"
#include "judo/scoreboard/judo_screen.h"
#include "judo/scoreboard/options.h"
#include "judo/scoreboard/scoreboard_painter.h"
#include "judo/weighin/weigh_in.h"
#include "judo/weighin/weight_check.h"
#include "model/competition/event.h"
#include "model/draws/draw.h"
#include "model/draws/match.h"
#include "model/draws/match_list.h"
#include "model/people/payment.h"
#include "model/people/player.h"
#include "model/tournament/tournament.h"
#include "model/vocabulary/sports.h"
#include "state/configuration.h"
#include "state/tournament_notifier.h"
#include "station/forms/login_dialog.h"
#include "station/forms/match_properties.h"
#include "station/forms/next_match_warned.h"
#include "station/forms/payment_properties.h"
#include "station/forms/player_matches.h"
#include "station/forms/select_player.h"
#include "station/main/main_window.h"
#include "station/reports/report_launcher.h"
#include "station/station_run.h"
#include "tools/sample-tournament/sample_tournament.h"
#include "views/common/messages.h"
#include "views/common/text_fit.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <memory>

namespace {

// What of the form's shown texts does not fit: "form: widget 'caption'
// needs N, has M".
QStringList ClippedTexts(QWidget *AForm, const QString &AName)
{
    QStringList found;
    // The search goes through all levels of children, so captions inside nested panels and frames
    // are found too.
    for (QWidget *w : AForm->findChildren<QWidget *>()) {
        // Visibility is judged relative to the form, so this also works while the form itself is
        // hidden. Widgets on a page that is not in front are skipped, which is why each page needs
        // a check of its own. A child that is a window of its own is skipped as well.
        if (!w->isVisibleTo(AForm) || w->isWindow())
            continue;
        const int needed = TextWidthNeeded(w);
        // A caption that exactly fills its widget passes; one pixel more is reported.
        if (needed > w->width()) {
            const QString text = w->property("text").toString();
            found << QStringLiteral("%1: %2 '%3' needs %4, has %5")
                         .arg(AName, QString::fromLatin1(w->metaObject()->className()), text)
                         .arg(needed)
                         .arg(w->width());
        }
        if (auto *view = qobject_cast<QAbstractItemView *>(w)) {
            // Stays null for a view that is neither a table nor a tree, and such a view is then
            // skipped.
            QHeaderView *header = nullptr;
            if (auto *table = qobject_cast<QTableView *>(view))
                header = table->horizontalHeader();
            else if (auto *tree = qobject_cast<QTreeView *>(view))
                header = tree->header();
            // The captions are read from the model, so a view without one has nothing to measure
            // and must not get further.
            if (!header || !header->isVisibleTo(AForm) || !view->model())
                continue;
            // The style's margin is counted on both sides of the caption. With a caption of 50
            // pixels and a margin of 4, the column needs 58.
            const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
            const QFontMetrics metrics(header->font());
            // The index is the logical column in all the calls below, so caption and width belong
            // together even if the columns are shown in another order.
            for (int c = 0; c < header->count(); ++c) {
                if (header->isSectionHidden(c))
                    continue;
                const QString caption = view->model()->headerData(c, Qt::Horizontal).toString();
                const int width = metrics.horizontalAdvance(caption) + 2 * margin;
                // A column without a caption is left out, since its margins alone could be wider
                // than a narrow column.
                if (!caption.isEmpty() && width > header->sectionSize(c))
                    found << QStringLiteral("%1: header '%2' needs %3, has %4")
                                 .arg(AName, caption)
                                 .arg(width)
                                 .arg(header->sectionSize(c));
            }
        }
    }
    return found;
}

// The fixture runs an offline station and gathers the findings of all forms in one list, so a
// single run reports every caption that doesn't fit.
class ClippedTextsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Folder.isValid());
        const TStationOptions options = OfflineStationOptions(Folder, WakeUp);
        // Replaced before the station starts, so that a message or question during the start or
        // later doesn't wait for a user. Each question is answered with yes.
        StationMessages().ShowMessage = [](TMsgDlgType, const QString &) {};
        StationMessages().AskYesNo = [](TMsgDlgType, const QString &) { return true; };
        Station.Start(options);
        // The judo sample, as an import brings it.
        TTournamentNotifier &notifier = Station.Session->Notifier();
        // Building and classifying both happen before EndReset, so the reset ends with the matches
        // already classified. The sport is announced after that.
        notifier.BeginReset();
        TSampleOptions sample;
        sample.Players = 120;
        BuildJudoSample(*CurrentTournament, sample);
        CurrentTournament->ClassifyAllMatches();
        notifier.EndReset();
        emit notifier.SportChanged(SportJudo);
    }
    void TearDown() override
    {
        // The station stops while the silent handlers are still in place. They are put back to
        // their defaults afterwards because they are shared beyond this fixture.
        Station.Stop();
        StationMessages() = TStationMessages();
    }

    // The form shown, its texts checked.
    void Check(QWidget &AForm, const QString &AName)
    {
        AForm.show();
        // A failure here leaves only this function; the test goes on with the next form. The wait
        // and the event processing let the layouts settle, so that the widths measured are the
        // ones shown.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&AForm));
        QCoreApplication::processEvents();
        Clipped << ClippedTexts(&AForm, AName);
        AForm.hide();
    }

    // A contest whose sides are known, with its longest names.
    TMatch *Contest() const
    {
        // Stays null if no match has both entries, so the caller has to test the result. Length is
        // counted in characters, not pixels, and of equally long pairs the first is kept: 30, 42,
        // 42 gives the second match.
        TMatch *best = nullptr;
        auto length = [](const TMatch *m) {
            return (m->Team1(true, false, true) + m->Team2(true, false, true)).size();
        };
        for (TMatch *m : *CurrentTournament->Matches)
            if (m->IsMatch() && m->Entry1() && m->Entry2() && (!best || length(m) > length(best)))
                best = m;
        return best;
    }

    // Members are destroyed in reverse order, so the station is gone before the folder it was
    // started with is removed.
    QTemporaryDir Folder;
    std::shared_ptr<sender_test::TSteppedWakeUp> WakeUp = std::make_shared<sender_test::TSteppedWakeUp>();
    TStationRun Station;
    QStringList Clipped;
};

TEST_F(ClippedTextsTest, NoWindowOrDialogCutsACaption)
{
    TfrmMain &window = *Station.Window;
    // A fixed size keeps the result from depending on the size the window would open with.
    window.resize(1280, 800);
    window.ShowPage(TfrmMain::PageMatches);
    Check(window, QStringLiteral("main window, matches"));
    window.ShowPage(TfrmMain::PageWeighIn);
    Check(window, QStringLiteral("main window, weigh-in"));
    // Its events page with the blocks' check boxes.
    window.WeighInFrame()->PageControl1->setCurrentIndex(1);
    Check(window, QStringLiteral("main window, weigh-in events"));

    TMatch *contest = Contest();
    ASSERT_NE(contest, nullptr);
    {
        // Each dialog lives in a block of its own and is destroyed there, before its parent window
        // and before the next dialog is made.
        TfrmLogin login(window.Session().Configuration(), &window);
        Check(login, QStringLiteral("login"));
    }
    {
        TMatchDialogImages images;
        images.Small = &window.SmallImages();
        images.Large = &window.LargeImages();
        TfrmMatchProperties dialog(&window, CurrentTournament, images);
        dialog.SetMatch(contest);
        Check(dialog, QStringLiteral("match dialog"));
    }
    {
        TPlayer *player = CurrentTournament->Players->Items(0);
        // The payment is added to the tournament's own list, so it is still there for the blocks
        // that follow.
        TPayment *payment = CurrentTournament->Payments->Add();
        payment->SetPlayer(player);
        TfrmPaymentProperties dialog(&window, CurrentTournament->Organization, &window.LargeImages());
        dialog.SetPayment(payment);
        Check(dialog, QStringLiteral("payment dialog"));
    }
    {
        TfrmNextMatchWarned dialog(&window, &window.LargeImages());
        dialog.SetMatch(contest);
        Check(dialog, QStringLiteral("next match warned"));
    }
    {
        TfrmOptions dialog(window.Session().Configuration(), &window);
        Check(dialog, QStringLiteral("options"));
    }
    {
        TfrmWeightCheck dialog(CurrentTournament, &window,
                               [&](int index) { return window.SmallImages().Image(index); });
        Check(dialog, QStringLiteral("weight check"));
    }
    {
        TfrmJudoScreen screen(window.Session().Configuration(), window.Session().ProgramFolder(), &window);
        // The screen shows the window's own judo match, which is given the contest here and
        // emptied again at the end of the block.
        screen.JudoMatch = window.CurrentJudoMatch();
        screen.JudoMatch->Init(contest);
        Check(screen, QStringLiteral("scoreboard"));
        // Its captions change as the clocks run.
        screen.btnStart->setText(QStringLiteral("Mate"));
        screen.btnHoudgreep1Start->setText(QStringLiteral("Stop Houd"));
        Clipped << ClippedTexts(&screen, QStringLiteral("scoreboard, running"));
        // The texts the board paints fit their boxes too, a long event
        // name among them.
        TEvent *event = contest->Draw() ? contest->Draw()->Event : nullptr;
        ASSERT_NE(event, nullptr);
        // Kept so that the event, which belongs to the shared tournament, gets its own name back
        // after the painting.
        const QString name = event->Name;
        event->Name = QStringLiteral("Open Championship of the Northern Provinces, Men -100 kg");
        screen.PreviewPainter().OnDrawText = [&](const QRect &box, const QFont &font, int flags, const QString &text) {
            // Only the width is compared. For a text of several lines it is the width of the
            // longest line.
            const int needed = QFontMetrics(font).size(flags, text).width();
            if (needed > box.width())
                Clipped << QStringLiteral("scoreboard picture: '%1' needs %2, has %3")
                               .arg(text)
                               .arg(needed)
                               .arg(box.width());
        };
        screen.PaintScoreboard();
        // Removed right after the painting, so that only texts drawn with the long event name are
        // recorded.
        screen.PreviewPainter().OnDrawText = nullptr;
        event->Name = name;
        screen.JudoMatch->Init(nullptr);
    }
    {
        TfrmSelectPlayer dialog(*CurrentTournament, &window, &window.SmallImages());
        Check(dialog, QStringLiteral("select player"));
        // Declared before the form that points to it, so it is destroyed after the form.
        TMatchList matches;
        std::unique_ptr<TfrmPlayerMatches> made = window.ReportLauncher().MakePlayerMatches(&window);
        TfrmPlayerMatches &list = *made;
        list.Player = contest->Player1();
        ASSERT_NE(list.Player, nullptr);
        list.Player->MatchesToPlay(matches, false, false);
        list.MatchList = &matches;
        Check(list, QStringLiteral("player matches"));
    }
    // The failure message lists one finding per line.
    EXPECT_TRUE(Clipped.isEmpty()) << Clipped.join(u'\n').toStdString();
}

} // namespace
