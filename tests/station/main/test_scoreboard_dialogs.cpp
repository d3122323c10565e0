// What opens while the scoreboard's full-screen operator window is up: the
// match dialog of "Ret/DisQ" and the questions of "Next" and "Close" open
// above it, parented to it, and take the input (the top modal window, the
// active one), so the board answers again once they close.

#include "hostlink/sender_test_util.h"
#include "station/match_builders.h"

#include "judo/contest/judo_match.h"
#include "judo/scoreboard/judo_screen.h"
#include "model/vocabulary/sports.h"
#include "state/configuration.h"
#include "station/forms/match_properties.h"
#include "station/main/main_window.h"
#include "station/pages/match_list_model.h"
#include "station/pages/match_list_view.h"
#include "station/station_run.h"
#include "views/common/messages.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using namespace station_test;

// What a dialog looked like when it was up: its kind, parent and whether
// it had the focus.
struct TSeen {
    QString Kind;
    QWidget *Parent = nullptr;
    bool Active = false;
};

class ScoreboardDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Folder.isValid());
        const TStationOptions options = OfflineStationOptions(Folder, WakeUp);
        Window.Start(options);
        // The real dialogs and message boxes: nothing answers for them.
        StationMessages() = TStationMessages();
        TTournament *t = CurrentTournament;
        TDraw *draw = AddDraw(*t, 1, QStringLiteral("-60 kg"));
        const TDateTime ten = EncodeDateTime(2026, 5, 1, 10, 0);
        Match = AddMatch(*t, 1, draw, AddEntry(*t, 1, AddPlayer(*t, 1, QStringLiteral("Aiko"), QStringLiteral("Sato"))),
                         AddEntry(*t, 2, AddPlayer(*t, 2, QStringLiteral("Lena"), QStringLiteral("Berg"))), ten);
        Window->ApplySport(SportJudo);
        t->ClassifyAllMatches();
        Window->show();
        Window->MatchesPage().MatchList(0)->SelectRow(
            Window->MatchesPage().MatchModel(Window->MatchesPage().MatchList(0))->RowOf(Match));
        ASSERT_EQ(Window->MatchesPage().MatchList(0)->SelectedMatch(), Match);
    }
    void TearDown() override
    {
        Window.Stop();
        StationMessages() = TStationMessages();
    }

    // Waits (bounded) for a modal window other than the scoreboard, notes
    // what it is, then lets Close close it.
    void OnNextDialog(std::function<void(QWidget *)> close)
    {
        QTimer::singleShot(0, Window.Window.get(), [this, close] {
            QWidget *dialog = nullptr;
            for (int i = 0; i < 200 && !dialog; ++i) {
                QWidget *modal = QApplication::activeModalWidget();
                if (modal && modal != Window->JudoScreen())
                    dialog = modal;
                else
                    QTest::qWait(10);
            }
            if (!dialog)
                return;
            // It takes the input: the top modal window, the board under it
            // blocked until it closes.
            QCoreApplication::processEvents();
            const bool active = QApplication::activeModalWidget() == dialog && dialog->isVisible() &&
                                dialog->windowHandle() && dialog->windowHandle()->isActive();
            const QString kind = dynamic_cast<TfrmMatchProperties *>(dialog) ? QStringLiteral("match dialog")
                                 : qobject_cast<QMessageBox *>(dialog)       ? QStringLiteral("question")
                                                                             : QStringLiteral("other");
            Seen.push_back({kind, dialog->parentWidget(), active});
            close(dialog);
        });
    }

    QTemporaryDir Folder;
    std::shared_ptr<sender_test::TSteppedWakeUp> WakeUp = std::make_shared<sender_test::TSteppedWakeUp>();
    TStationRun Window;
    TMatch *Match = nullptr;
    std::vector<TSeen> Seen;
    QWidget *Screen = nullptr;
};

TEST_F(ScoreboardDialogsTest, TheMatchDialogAndTheQuestionsOpenAboveTheOperatorWindow)
{
    QTimer::singleShot(0, Window.Window.get(), [this] {
        TfrmJudoScreen *screen = Window->JudoScreen();
        ASSERT_NE(screen, nullptr);
        Screen = screen;
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen, 2000));
        // "Ret/DisQ": the match's own dialog, closed without a change.
        OnNextDialog([](QWidget *dialog) { static_cast<QDialog *>(dialog)->reject(); });
        screen->Button1->click();
        // "Next" without a winner asks first; No keeps the contest.
        OnNextDialog([](QWidget *box) { static_cast<QMessageBox *>(box)->button(QMessageBox::No)->click(); });
        screen->BtnNextMatch->click();
        // "Close" without a winner asks too; Yes closes.
        OnNextDialog([](QWidget *box) { static_cast<QMessageBox *>(box)->button(QMessageBox::Yes)->click(); });
        screen->Button14->click();
    });
    Window->btnScoreboardClick();

    ASSERT_NE(Screen, nullptr);
    ASSERT_EQ(Seen.size(), 3u);
    const char *kinds[] = {"match dialog", "question", "question"};
    for (size_t i = 0; i < Seen.size(); ++i) {
        EXPECT_EQ(Seen[i].Kind, QString::fromLatin1(kinds[i])) << i;
        EXPECT_EQ(Seen[i].Parent, Screen) << i;
        EXPECT_TRUE(Seen[i].Active) << i;
    }
    EXPECT_EQ(Window->JudoScreen(), nullptr);
}

} // namespace
