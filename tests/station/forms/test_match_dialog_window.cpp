// What the main window does around the match dialog: the dialog opened for
// a match through the tournament's event, the court freed after "OK" with
// a winner, the winner and court lines of the daily log (also after
// "Apply" then "Cancel"), nothing after a "Cancel" that changed nothing,
// and the next-match-warned question only where the tournament asks for it.

#include "station/log_texts.h"
#include "station/match_builders.h"

#include "hostlink/sender_test_util.h"
#include "model/schedule/court.h"
#include "station/controls/score_edit_box.h"
#include "station/forms/match_properties.h"
#include "station/forms/next_match_warned.h"
#include "station/main/main_window.h"
#include "station/station_run.h"
#include "views/common/messages.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using namespace station_test;

// Runs the match dialog inside a fully started station whose files lie in a temporary folder, with
// a small draw set up in CurrentTournament. A test hands its clicks to Open, which queues them and
// then enters the modal dialog through Match->Properties(), so they run inside the dialog's own
// event loop and Open returns once it has closed. The test then compares the match, the court, the
// collected messages and the log file. The message hooks and the timers write into the fixture,
// which is built anew for each test.
class MatchDialogWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Folder.isValid());
        Options.LocalPort = 0;
        Options.ServerPort = 1; // nothing reaches a host here
        PutStationFilesIn(Options, Folder);
        Options.ProgramFolder = QStringLiteral(FX_PROGRAM_DIR);
        Options.SenderWakeUp = WakeUp;
        // The hooks go in before the start, so a message during start-up is also collected instead
        // of waiting for a click. Questions are answered with yes.
        StationMessages().ShowMessage = [this](TMsgDlgType, const QString &text) { Messages << text; };
        StationMessages().AskYesNo = [this](TMsgDlgType, const QString &text) {
            Messages << text;
            return true;
        };
        // CurrentTournament is dereferenced only after the start.
        Window.Start(Options);
        TTournament &t = *CurrentTournament;
        t.NumSets = 3;
        TDraw *draw = AddDraw(t, 1, QStringLiteral("Women's Singles"));
        TEntry *e1 = AddEntry(t, 1, AddPlayer(t, 1, QStringLiteral("Ida"), QStringLiteral("Ivy")));
        TEntry *e2 = AddEntry(t, 2, AddPlayer(t, 2, QStringLiteral("Jo"), QStringLiteral("Juniper")));
        TEntry *e3 = AddEntry(t, 3, AddPlayer(t, 3, QStringLiteral("Kim"), QStringLiteral("Kale")));
        Match = AddMatch(t, 10, draw, e1, e2, EncodeDateTime(2026, 12, 15, 10, 0));
        Match->Planning = 2001;
        // The final waits for the match's winner on side 1.
        Final = t.Matches->Add();
        Final->ID = 20;
        Final->Planning = 1001;
        Final->SetDraw(draw);
        Final->Source1 = Match;
        // The link is set from both ends: Source1 leads back from the final, WinnerTo leads
        // forward from the match.
        Match->WinnerTo = Final;
        // A line with one entry and no opponent, so side 2 of the final already has its player
        // while side 1 waits for the result.
        TMatch *line = t.Matches->Add();
        line->ID = 21;
        line->Planning = 2002;
        line->SetDraw(draw);
        line->SetEntry(e3);
        Final->Source2 = line;
        Final->SetPlayTime(EncodeDateTime(2026, 12, 15, 15, 0));
        Court = t.Courts->Add();
        Court->ID = 1;
        Court->Name = QStringLiteral("Centre Court");
        Court->Match = Match;
        Match->SetCourt(Court);
    }
    void TearDown() override
    {
        // The station stops while the hooks are still in place; they capture this fixture and must
        // not outlive it.
        Window.Stop();
        StationMessages() = TStationMessages();
    }

    // Opens the dialog as the lists do and runs Act on it once it shows.
    void Open(const std::function<void(TfrmMatchProperties &)> &act)
    {
        WarnedShown = false;
        // Queued before Properties(), which blocks: the timer fires in the dialog's event loop.
        QTimer::singleShot(0, [this, act] {
            auto *dialog = dynamic_cast<TfrmMatchProperties *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            // Queued before act, because a click on "OK" in act may open the question in a nested
            // modal loop, and only a timer already waiting can answer it there. If no question is
            // open when it fires, the cast gives null and WarnedShown stays false.
            QTimer::singleShot(0, [this] {
                if (auto *next = dynamic_cast<TfrmNextMatchWarned *>(QApplication::activeModalWidget())) {
                    WarnedShown = true;
                    next->Button2->click();
                }
            });
            act(*dialog);
            // An act that leaves the dialog open gets "Cancel" here; otherwise Properties() would
            // not return.
            if (dialog->isVisible())
                dialog->Button2->click();
        });
        Match->Properties();
    }
    // Enters 6-3, 6-3 for side 1, enough for a best of three sets, and marks side 1 as the winner.
    static void Win(TfrmMatchProperties &d)
    {
        for (int set = 1; set <= 2; ++set) {
            d.ScoreEditBox1->Score.Set(set, 1, 6);
            d.ScoreEditBox1->Score.Set(set, 2, 3);
        }
        d.rgTeam1->setChecked(true);
    }
    QStringList Log() const { return LogTexts(Window->LogFileName()); }
    bool Logged(const QString &start) const
    {
        // The file is read again on each call and lines are matched by their beginning, so "Court"
        // finds a line about any court.
        for (const QString &line : Log())
            if (line.startsWith(start))
                return true;
        return false;
    }

    QTemporaryDir Folder;
    std::shared_ptr<sender_test::TSteppedWakeUp> WakeUp = std::make_shared<sender_test::TSteppedWakeUp>();
    TStationOptions Options;
    TStationRun Window;
    TMatch *Match = nullptr;
    TMatch *Final = nullptr;
    TCourt *Court = nullptr;
    QStringList Messages;
    bool WarnedShown = false;
};

TEST_F(MatchDialogWindowTest, CancelAfterChangingNothingLogsNothingAndKeepsTheCourt)
{
    // The empty act leaves it to Open to click "Cancel".
    Open([](TfrmMatchProperties &) {});
    EXPECT_EQ(Court->Match, Match);
    EXPECT_FALSE(Logged(QStringLiteral("Match winner updated")));
    EXPECT_FALSE(Logged(QStringLiteral("Court")));
    EXPECT_FALSE(WarnedShown);
}

TEST_F(MatchDialogWindowTest, OkWithAWinnerFreesTheCourtAndLogsBoth)
{
    // With the check off no question may follow, so only the court and the log are at stake.
    CurrentTournament->CheckNextMatchWarned = false;
    Open([](TfrmMatchProperties &d) {
        Win(d);
        d.Button3->click();
    });
    EXPECT_TRUE(Messages.isEmpty()) << qPrintable(Messages.join(u'|'));
    EXPECT_EQ(Match->Winner(), 1);
    EXPECT_EQ(Court->Match, nullptr);
    const QStringList log = Log();
    // Here whole lines are compared, and indexOf gives -1 for a missing one. The old winner is 0
    // because the match had no result.
    const int winnerLine =
        static_cast<int>(log.indexOf(QStringLiteral("Match winner updated (old:0)") + Match->LogInfo()));
    const int courtLine =
        static_cast<int>(log.indexOf(QStringLiteral("Court Centre Court free by match winner ") + Match->LogInfo()));
    EXPECT_GE(winnerLine, 0) << qPrintable(log.join(u'\n'));
    // The winner must be logged before the court. As winnerLine is at least 0, this also proves
    // that the court line exists.
    EXPECT_GT(courtLine, winnerLine);
    EXPECT_FALSE(WarnedShown);
}

TEST_F(MatchDialogWindowTest, ApplyThenCancelKeepsTheResultAndLogsTheWinner)
{
    Open([](TfrmMatchProperties &d) {
        Win(d);
        // "Apply" writes the result and leaves the dialog open; the "Cancel" from Open afterwards
        // must not take it back.
        d.Button1->click();
        EXPECT_TRUE(d.isVisible());
    });
    EXPECT_EQ(Match->Winner(), 1);
    EXPECT_NE(Match->EndTime, 0);
    // Only "OK" frees the court.
    EXPECT_EQ(Court->Match, Match);
    EXPECT_TRUE(Logged(QStringLiteral("Match winner updated (old:0)")));
    EXPECT_FALSE(Logged(QStringLiteral("Court")));
    EXPECT_FALSE(WarnedShown);
}

TEST_F(MatchDialogWindowTest, TheNextMatchQuestionFollowsANewWinnerUnlessTheOrganizationSkipsIt)
{
    struct TCase {
        int Organization;
        bool Check;
        bool Shown;
    };
    // The question needs the check switched on, and organization 39 suppresses it even then.
    const TCase cases[] = {{0, true, true}, {39, true, false}, {0, false, false}};
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Organization);
        // The cases share one match, so the result of the previous round is cleared first;
        // otherwise the winner would not be new. The court is handed back too, since "OK" freed
        // it.
        Match->SetWinner(0);
        Match->ProcessWinner();
        Court->Match = Match;
        CurrentTournament->Organization = c.Organization;
        CurrentTournament->CheckNextMatchWarned = c.Check;
        Open([](TfrmMatchProperties &d) {
            Win(d);
            d.Button3->click();
        });
        EXPECT_EQ(Match->Winner(), 1);
        EXPECT_EQ(WarnedShown, c.Shown);
    }
}

} // namespace
