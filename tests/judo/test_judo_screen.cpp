// The operator window driven by its keys and buttons through whole
// contests, with the judo match's events forwarded to it as the main
// window forwards them; each result is saved into the match and announced
// to the tournament.
#include "judo/scoreboard_fixture.h"

#include "judo/scoreboard/color_button.h"
#include "judo/scoreboard/judo_screen.h"

#include "model/schedule/court.h"
#include "model/schedule/court_assignment.h"
#include "state/configuration.h"
#include "views/common/messages.h"

#include <QCheckBox>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

#include <memory>
#include <vector>

namespace {

const QRgb Golden = qRgb(247, 184, 55);

} // namespace

class JudoScreenTest : public ScoreboardTest {
protected:
    JudoScreenTest()
    {
        // Settings the window saves go to a folder of the test's own.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, FSettingsDir.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, FSettingsDir.path());
        Cfg.JudoSound = 3;
        Screen = std::make_unique<TfrmJudoScreen>(Cfg, ProgramFolder(), nullptr);
        Screen->JudoMatch = &J;
        StationMessages().AskYesNo = [this](TMsgDlgType kind, const QString &text) {
            Questions.push_back({kind, text});
            return Answer;
        };
        Screen->PlaySoundFile = [this](const QString &file) { Played.push_back(file); };
        // What the main window's handlers do while the window is open.
        J.OnPaintScoreBoard = [this](TJudoMatch *) {
            ++Paints;
            Screen->PaintScoreboard();
        };
        J.OnToggleMatchClock = [this](TJudoMatch *) { Screen->ToggleMatchClock(); };
        J.OnPlaySound = [this](TJudoMatch *) { Screen->PlaySound(); };
        J.OnNewMatch = [this](TJudoMatch *) { Screen->NewMatch(); };
        T.OnSaveMatch = [this](TMatch *m) { Saved.push_back(m); };
        T.OnUploadMatch = [this](TMatch *m) { Uploaded.push_back(m); };
    }
    ~JudoScreenTest() override
    {
        J.OnPaintScoreBoard = J.OnToggleMatchClock = J.OnPlaySound = J.OnNewMatch = nullptr;
        Screen.reset();
        StationMessages() = TStationMessages();
    }

    // A loaded contest as the main window opens the window for it.
    TMatch *Open(int minutes = 4)
    {
        TMatch *m = NamedContest(minutes);
        m->CacheUpdate(); // as the import leaves a match
        J.Init(m);
        Screen->show();
        return m;
    }

    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(Screen.get(), Qt::Key(key), modifiers);
    }
    void Keys(const char *keys)
    {
        for (const char *k = keys; *k; ++k)
            Key(*k == ' ' ? Qt::Key_Space : Qt::Key_A + (*k - 'A'));
    }

    // "Next": the result saved, the match announced to the tournament.
    void ExpectSavedByNext(TMatch *m, int winner, int points)
    {
        Saved.clear();
        Uploaded.clear();
        Screen->BtnNextMatch->click();
        EXPECT_EQ(m->Winner(), winner);
        EXPECT_EQ(m->GetScores(1, winner), points);
        EXPECT_EQ(m->GetScores(1, 3 - winner), 0);
        EXPECT_EQ(Saved, (std::vector<TMatch *>{m, m})) << "the result, then the winner moved on";
        EXPECT_EQ(Uploaded, std::vector<TMatch *>{m});
        EXPECT_EQ(m->Entry(), winner == 1 ? m->Entry1() : m->Entry2());
        EXPECT_EQ(J.Match, nullptr) << "no next match: the scoreboard is emptied";
        EXPECT_TRUE(J.Pause());
    }

    struct TAsked {
        TMsgDlgType Kind;
        QString Text;
    };

    TConfiguration Cfg;
    std::unique_ptr<TfrmJudoScreen> Screen;
    std::vector<TAsked> Questions;
    bool Answer = true;
    std::vector<QString> Played;
    std::vector<TMatch *> Saved, Uploaded;

private:
    QTemporaryDir FSettingsDir;
};

TEST_F(JudoScreenTest, IpponByTwoWazari)
{
    TMatch *m = Open();
    Key(Qt::Key_Space);
    EXPECT_TRUE(J.IsRunning());
    EXPECT_EQ(Screen->btnStart->text(), QStringLiteral("Mate"));
    EXPECT_EQ(Screen->btnStart->Color(), QColor(255, 0, 0));
    Clock.Advance(30'000);
    Keys("W");
    EXPECT_EQ(J.Wazari1, 1);
    EXPECT_EQ(J.Winner, 0) << "one waza-ari decides nothing in regular time";
    Clock.Advance(10'000);
    Keys("W");
    EXPECT_EQ(J.Wazari1, 0);
    EXPECT_EQ(J.Ippon1, 1);
    EXPECT_EQ(J.Winner, 1);
    EXPECT_FALSE(J.IsRunning());
    EXPECT_EQ(Screen->btnStart->text(), QStringLiteral("Hajime"));
    EXPECT_EQ(Screen->btnStart->Color(), QColor(0, 255, 0));
    EXPECT_EQ(J.DisplayRemainingTime, 200);
    ExpectSavedByNext(m, 1, 10);
    EXPECT_TRUE(Questions.empty());
}

TEST_F(JudoScreenTest, ShidoToHansokuMake)
{
    TMatch *m = Open();
    Keys(" EEID");
    EXPECT_EQ(J.Shido1, 1);
    EXPECT_EQ(J.Shido2, 1);
    Keys("EEE");
    EXPECT_EQ(J.Shido1, 3) << "three at most";
    EXPECT_EQ(J.Winner, 2);
    EXPECT_FALSE(J.IsRunning());
    ExpectSavedByNext(m, 2, 10);
}

TEST_F(JudoScreenTest, HoldDownToIppon)
{
    TMatch *m = Open();
    Key(Qt::Key_Left);
    EXPECT_EQ(J.HoudGreep, 1);
    EXPECT_TRUE(J.IsRunning()) << "the match clock runs with the hold-down";
    EXPECT_EQ(Screen->btnHoudgreep1Start->text(), QStringLiteral("Stop Houd"));
    Clock.Advance(5'000);
    // Stopped and continued from where it stood.
    Key(Qt::Key_Left);
    EXPECT_EQ(Screen->btnHoudgreep1Start->text(), QStringLiteral("Start Houd"));
    Clock.Advance(3'000);
    EXPECT_EQ(J.HoudGreepSeconds(), 5);
    Key(Qt::Key_Left);
    Clock.Advance(15'000);
    EXPECT_EQ(J.DisplayHoudGreepTime, 20);
    EXPECT_EQ(Played, std::vector<QString>{QDir(ProgramFolder()).filePath(QStringLiteral("wav/tune-3.wav"))})
        << "the buzzer at the end of the hold-down";
    EXPECT_FALSE(J.IsRunning()) << "the painted virtual ippon halts the clock";
    EXPECT_EQ(J.VirtualIppon1, 1);
    EXPECT_EQ(J.Winner, 0) << "until the operator confirms it";
    Keys("Q");
    Keys("Q");
    EXPECT_EQ(J.Ippon1, 1);
    EXPECT_EQ(J.Winner, 1);
    Key(Qt::Key_Down);
    EXPECT_EQ(J.HoudGreep, 0);
    ExpectSavedByNext(m, 1, 10);
}

TEST_F(JudoScreenTest, GoldenScore)
{
    TMatch *m = Open(1);
    ASSERT_TRUE(Screen->chkGoldenScore->isChecked());
    Key(Qt::Key_Space);
    Clock.Advance(60'000 + 40);
    EXPECT_TRUE(J.GoldenScoreActive);
    EXPECT_EQ(J.Winner, 0);
    EXPECT_EQ(Played.size(), 1u) << "the buzzer at time-up";
    EXPECT_EQ(Screen->btnStart->text(), QStringLiteral("Hajime"));
    const QImage banner = Screen->Preview();
    EXPECT_EQ(banner.pixel(2, banner.height() - 2) | 0xFF000000, Golden);
    Key(Qt::Key_Space);
    Clock.Advance(12'000);
    EXPECT_EQ(J.DisplayGoldenScoreTime, 12);
    Keys("U");
    EXPECT_EQ(J.Winner, 2) << "a waza-ari decides in golden score";
    EXPECT_FALSE(J.IsRunning());
    ExpectSavedByNext(m, 2, 7);
}

TEST_F(JudoScreenTest, EveryKey)
{
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        std::function<int(const TJudoMatch &)> value;
        int expected;
    } cases[] = {
        {Qt::Key_Q, {}, [](const TJudoMatch &j) { return j.Ippon1; }, 1},
        {Qt::Key_W, {}, [](const TJudoMatch &j) { return j.Wazari1; }, 1},
        {Qt::Key_E, {}, [](const TJudoMatch &j) { return j.Shido1; }, 1},
        {Qt::Key_Y, {}, [](const TJudoMatch &j) { return j.Ippon2; }, 1},
        {Qt::Key_U, {}, [](const TJudoMatch &j) { return j.Wazari2; }, 1},
        {Qt::Key_I, {}, [](const TJudoMatch &j) { return j.Shido2; }, 1},
        {Qt::Key_Right, {}, [](const TJudoMatch &j) { return j.HoudGreep; }, 2},
        {Qt::Key_F5, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier,
         [](const TJudoMatch &j) { return j.TotalTime; }, 5},
        {Qt::Key_F5, Qt::ControlModifier, [](const TJudoMatch &j) { return j.TotalTime; }, 240},
    };
    for (const Case &c : cases) {
        Open();
        Key(c.key, c.modifiers);
        EXPECT_EQ(c.value(J), c.expected) << c.key;
    }
    // The minus keys take back what the plus keys gave.
    Open();
    Keys("WEUI");
    Keys("SDJK");
    EXPECT_EQ(J.Wazari1 + J.Shido1 + J.Wazari2 + J.Shido2, 0);
    Keys("Q");
    Keys("A");
    Keys("Y");
    Keys("H");
    EXPECT_EQ(J.Ippon1 + J.Ippon2, 0);
    EXPECT_EQ(J.Winner, 0);

    // Page Up and Page Down move a running clock by a second.
    Key(Qt::Key_Space);
    Clock.Advance(10'500);
    Key(Qt::Key_PageUp);
    EXPECT_EQ(J.RemainingTime(), 231);
    Key(Qt::Key_PageDown);
    Key(Qt::Key_PageDown);
    EXPECT_EQ(J.RemainingTime(), 229);

    // Space stops the clock and a running hold-down; again, only the clock.
    Key(Qt::Key_Left);
    Key(Qt::Key_Space);
    EXPECT_FALSE(J.IsRunning());
    EXPECT_FALSE(J.tmrHoudGreep.Enabled());
    Key(Qt::Key_Space);
    EXPECT_TRUE(J.IsRunning());
    EXPECT_FALSE(J.tmrHoudGreep.Enabled());

    // Keys of the dialog itself are scoreboard keys: none closes it.
    for (int key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Tab, Qt::Key_X})
        Key(key);
    EXPECT_TRUE(Screen->isVisible());
    EXPECT_TRUE(Questions.empty());
}

TEST_F(JudoScreenTest, GoldenScoreChoiceShowsHanteiAndIsSaved)
{
    Open();
    EXPECT_FALSE(Screen->btnHantei1Plus->isVisible());
    Screen->chkGoldenScore->click();
    EXPECT_FALSE(J.UseGoldenScore);
    for (TColorButton *b :
         {Screen->btnHantei1Plus, Screen->btnHantei1Minus, Screen->btnHantei2Plus, Screen->btnHantei2Minus})
        EXPECT_TRUE(b->isVisible());
    EXPECT_FALSE(Cfg.JudoGoldenScore);
    TConfiguration stored;
    stored.Load();
    EXPECT_FALSE(stored.JudoGoldenScore) << "saved at once";

    // A contest decided by the hantei buttons.
    Screen->btnHantei2Plus->click();
    EXPECT_EQ(J.Winner, 2);
    Screen->btnHantei2Minus->click();
    Screen->btnHantei1Plus->click();
    EXPECT_EQ(J.Winner, 1);

    // A window opened with the setting off starts with it off.
    TfrmJudoScreen second(Cfg, ProgramFolder(), nullptr);
    EXPECT_FALSE(second.chkGoldenScore->isChecked());
}

// A contest on a mat decided in golden score: the result goes the match
// dialog's way, with the contest's length from the judo clock (the regular
// four minutes and 1:12 of golden score: 5 minutes), and the mat freed and
// sent.
TEST_F(JudoScreenTest, AResultFromTheKeysKeepsTheContestsLengthAndFreesItsMat)
{
    TMatch *m = Open(4);
    TCourt *mat = T.Courts->Add();
    mat->ID = 1;
    mat->Name = QStringLiteral("1");
    AssignMatchToCourt(T, *m, *mat, EncodeDateTime(2026, 5, 1, 10, 0));
    ASSERT_EQ(mat->Match, m);
    std::vector<TCourt *> savedCourts;
    T.OnSaveCourt = [&savedCourts](TCourt *c) { savedCourts.push_back(c); };

    Key(Qt::Key_Space);
    Clock.Advance(4 * 60'000 + 40);
    ASSERT_TRUE(J.GoldenScoreActive);
    Key(Qt::Key_Space);
    Clock.Advance(72'000);
    Keys("U");
    ASSERT_EQ(J.Winner, 2);
    Screen->BtnNextMatch->click();

    EXPECT_EQ(m->Winner(), 2);
    EXPECT_EQ(m->GetScores(1, 2), 7);
    EXPECT_EQ(m->Duration(), 5);
    EXPECT_EQ(mat->Match, nullptr) << "the mat is free";
    EXPECT_EQ(savedCourts, std::vector<TCourt *>{mat}) << "and the host learns it";
}

TEST_F(JudoScreenTest, NextAsksWithoutAWinnerAndLoadsTheNextMatch)
{
    TMatch *m = Open();
    // The scheduled list as the main window shows it: this match and the
    // other semi-final, whose two entries are known.
    TMatch *other = nullptr;
    for (int i = 0; i < T.Matches->Count(); ++i)
        if (T.Matches->Items(i)->Planning == 2002 && T.Matches->Items(i)->Draw() == m->Draw())
            other = T.Matches->Items(i);
    ASSERT_NE(other, nullptr);
    T.FilteredScheduledMatches.Add(m);
    T.FilteredScheduledMatches.Add(other);
    J.Init(m);
    EXPECT_EQ(Screen->NextMatch, other);
    EXPECT_EQ(J.NextMatch, other);
    EXPECT_TRUE(Screen->lblNextMatch->text().startsWith(QStringLiteral("Next: [") + m->Draw()->DrawName() +
                                                        QStringLiteral("] ")));

    Answer = false;
    Screen->BtnNextMatch->click();
    ASSERT_EQ(Questions.size(), 1u);
    EXPECT_EQ(Questions[0].Kind, TMsgDlgType::mtWarning);
    EXPECT_EQ(Questions[0].Text,
              QStringLiteral("The match has no winner. Are you sure you want to start the next match?"));
    EXPECT_EQ(J.Match, m) << "No: nothing happens";

    Keys("Q");
    Screen->BtnNextMatch->click();
    EXPECT_EQ(m->Winner(), 1);
    EXPECT_EQ(J.Match, other) << "the next match is loaded";
    EXPECT_EQ(Screen->lblNextMatch->text(), QStringLiteral("No next match"));
    EXPECT_EQ(Screen->NextMatch, nullptr);
}

// The next match's line with a long event name stays right of the
// "Screensaver" check box, never painting over it, and ends in "…"; the
// whole line is its tool tip. A line that fits is shown whole.
TEST_F(JudoScreenTest, TheNextMatchLineFitsBesideTheScreensaverBoxAndEndsInAnEllipsis)
{
    TMatch *m = Open();
    TMatch *other = nullptr;
    for (int i = 0; i < T.Matches->Count(); ++i)
        if (T.Matches->Items(i)->Planning == 2002 && T.Matches->Items(i)->Draw() == m->Draw())
            other = T.Matches->Items(i);
    ASSERT_NE(other, nullptr);
    T.FilteredScheduledMatches.Add(m);
    T.FilteredScheduledMatches.Add(other);
    QLabel *line = Screen->lblNextMatch;
    const QRect box = Screen->chkPause->geometry();
    line->clear();
    const QImage without = Screen->pnlButtons->grab().toImage();

    // Too long for the line, not for a tool tip on the screen.
    other->Draw()->Event->Name =
        QStringLiteral("Open Championship of the Northern and Southern Provinces, Men -100 kg");
    J.Init(m);
    const QString whole = QStringLiteral("Next: [") + other->Draw()->DrawName() + QStringLiteral("] ") +
                          other->Team1(false, false, false) + QStringLiteral(" - ") + other->Team2(false, false, false);
    const QImage with = Screen->pnlButtons->grab().toImage();
    EXPECT_EQ(with.copy(box), without.copy(box)) << "the line paints over the check box";
    EXPECT_GT(line->geometry().left(), box.right());
    EXPECT_TRUE(line->text().endsWith(QChar(0x2026))) << qPrintable(line->text());
    EXPECT_TRUE(whole.startsWith(line->text().chopped(1)));
    EXPECT_LE(QFontMetrics(line->font()).horizontalAdvance(line->text()), line->contentsRect().width());
    EXPECT_EQ(line->toolTip(), whole);
    // The line's ink lies inside the label, right of the box.
    int inked = 0;
    for (int y = line->geometry().top(); y <= line->geometry().bottom(); ++y)
        for (int x = 0; x < with.width(); ++x)
            if (with.pixel(x, y) != without.pixel(x, y)) {
                ++inked;
                EXPECT_TRUE(line->geometry().contains(x, y)) << x << ", " << y;
            }
    EXPECT_GT(inked, 0);

    other->Draw()->Event->Name = QStringLiteral("-60 kg");
    J.Init(m);
    EXPECT_EQ(line->text(), QStringLiteral("Next: [") + other->Draw()->DrawName() + QStringLiteral("] ") +
                                other->Team1(false, false, false) + QStringLiteral(" - ") +
                                other->Team2(false, false, false));
    EXPECT_EQ(line->toolTip(), QString());
}

// A next match whose event's name is as long as a host may send it: the
// line's tool tip shows its start and ends in an ellipsis, no wider than
// the screen (it was the whole text, some 100,000 pixels wide).
TEST_F(JudoScreenTest, TheNextMatchLinesToolTipOfANameAsLongAsAHostSendsEndsAtTheScreen)
{
    TMatch *m = Open();
    TMatch *other = nullptr;
    for (int i = 0; i < T.Matches->Count(); ++i)
        if (T.Matches->Items(i)->Planning == 2002 && T.Matches->Items(i)->Draw() == m->Draw())
            other = T.Matches->Items(i);
    ASSERT_NE(other, nullptr);
    T.FilteredScheduledMatches.Add(m);
    T.FilteredScheduledMatches.Add(other);
    other->Draw()->Event->Name = QString(10000, u'W');
    J.Init(m);
    const QString whole = QStringLiteral("Next: [") + other->Draw()->DrawName() + QStringLiteral("] ") +
                          other->Team1(false, false, false) + QStringLiteral(" - ") + other->Team2(false, false, false);
    const QString tip = Screen->lblNextMatch->toolTip();
    EXPECT_TRUE(tip.endsWith(QChar(0x2026))) << tip.size();
    EXPECT_GT(tip.size(), 20);
    EXPECT_TRUE(whole.startsWith(tip.chopped(1)));
    EXPECT_LE(QFontMetrics(QToolTip::font()).horizontalAdvance(tip),
              Screen->lblNextMatch->screen()->availableGeometry().width());
}

TEST_F(JudoScreenTest, DrawReadyAndAutoForwardStartAsTheModels)
{
    TMatch *m = Open();
    ASSERT_TRUE(Screen->DrawReady);
    ASSERT_TRUE(Screen->AutoForward);
    EXPECT_FALSE(Screen->DrawReady(m->Draw())); // nothing played yet
    EXPECT_FALSE(Screen->DrawReady(nullptr));
    Screen->AutoForward(nullptr); // no link: nothing happens
}

TEST_F(JudoScreenTest, NextWithoutAMatchDoesNothing)
{
    Open();
    J.Init(nullptr);
    Saved.clear();
    Screen->BtnNextMatch->click();
    EXPECT_TRUE(Questions.empty());
    EXPECT_TRUE(Saved.empty());
    EXPECT_EQ(J.Match, nullptr);
}

TEST_F(JudoScreenTest, NextMatchWithAnUnknownEntryKeepsTheSavedMatch)
{
    TMatch *m = Open();
    T.FilteredScheduledMatches.Add(m);
    T.FilteredScheduledMatches.Add(m->WinnerTo); // the final: no entries yet
    J.Init(m);
    Keys("Q");
    Screen->BtnNextMatch->click();
    EXPECT_EQ(m->Winner(), 1);
    EXPECT_EQ(J.Match, m);
}

TEST_F(JudoScreenTest, RetDisQMakesTheDialogsWinnerAHantei)
{
    TMatch *m = Open();
    Keys("Q"); // side 1 had won on the mat
    T.OnMatchProperties = [](TMatch *match) { match->SetWinner(2); };
    Screen->Button1->click();
    EXPECT_EQ(J.Hantei1, 0);
    EXPECT_EQ(J.Hantei2, 1);
    EXPECT_EQ(J.Winner, 2) << "the hantei overrides the ippon";
    ExpectSavedByNext(m, 2, 1);

    // Nothing without a match; a dialog that changes nothing leaves the
    // hantei alone.
    Screen->Button1->click();
    Open();
    T.OnMatchProperties = [](TMatch *) {};
    Screen->Button1->click();
    EXPECT_EQ(J.Hantei1 + J.Hantei2, 0);
}

TEST_F(JudoScreenTest, ClosingWithoutAWinnerAsks)
{
    Open();
    Answer = false;
    Screen->Button14->click();
    ASSERT_EQ(Questions.size(), 1u);
    EXPECT_EQ(Questions[0].Kind, TMsgDlgType::mtConfirmation);
    EXPECT_EQ(Questions[0].Text, QStringLiteral("Er is nog geen winnaar, weet je zeker dat je wilt sluiten?"));
    EXPECT_TRUE(Screen->isVisible());
    Answer = true;
    Screen->Button14->click();
    EXPECT_FALSE(Screen->isVisible());

    // With a winner it closes without a question.
    Questions.clear();
    Open();
    Keys("Y");
    Screen->Button14->click();
    EXPECT_TRUE(Questions.empty());
    EXPECT_FALSE(Screen->isVisible());
}

TEST_F(JudoScreenTest, PauseAndPreview)
{
    Open();
    J.SetPause(true);
    const QImage preview = Screen->Preview();
    EXPECT_EQ(preview.size(), Screen->pntScoreBoard->size());
    EXPECT_EQ(Screen->pntScoreBoard->geometry(),
              QRect(Screen->width() / 2, 0, Screen->width() / 2, Screen->height() / 2));
    EXPECT_EQ(preview.pixel(2, 2) | 0xFF000000, qRgb(255, 255, 255)) << "the preview shows the match while paused";
    EXPECT_TRUE(Screen->lblScreenSaver->isVisible());
    Screen->chkPause->click();
    EXPECT_FALSE(J.Pause());
    EXPECT_FALSE(Screen->lblScreenSaver->isVisible());
    Screen->chkPause->click();
    EXPECT_TRUE(J.Pause());
    // The preview box paints what was painted last.
    const QImage grabbed = Screen->pntScoreBoard->grab().toImage();
    EXPECT_EQ(grabbed.pixel(2, 2) | 0xFF000000, qRgb(255, 255, 255));
}

TEST_F(JudoScreenTest, SideTwoButtonsTakeTheOpponentColour)
{
    Cfg.JudoOpponentColor = 1;
    Settings.JudoOpponentColor = 1;
    Open();
    Screen->FormActivate();
    EXPECT_EQ(Screen->btnIppon2Plus->Color(), QColor(255, 0, 0));
    EXPECT_EQ(Screen->btnHoudgreep2Start->Color(), QColor(255, 0, 0));
    EXPECT_EQ(Screen->btnHantei2Plus->Color(), QColor(10, 98, 245)) << "the hantei buttons keep their colour";
    EXPECT_EQ(Screen->btnIppon1Plus->Color(), QColor(255, 255, 255));
    // Painted in that colour.
    const QImage face = Screen->btnIppon2Plus->grab().toImage();
    EXPECT_EQ(face.pixel(6, face.height() / 2) | 0xFF000000, qRgb(255, 0, 0));
}

TEST_F(JudoScreenTest, SoundOnlyFromAFileThatExists)
{
    Open();
    Cfg.JudoSound = 9;
    Screen->Button4->click();
    EXPECT_TRUE(Played.empty()) << "no tune-9.wav";
    Cfg.JudoSound = 5;
    Screen->Button4->click();
#ifdef FX_PROGRAM_DIR
    EXPECT_EQ(Played.size(), 1u);
#endif
    // The system's player on a machine that may have no sound: no failure,
    // no message.
    Screen->PlaySoundFile = nullptr;
    Screen->Button4->click();
    EXPECT_TRUE(Questions.empty());
}
