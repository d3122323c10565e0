// The public scoreboard on the second monitor: which monitor, when the
// display is made and freed, what it shows, and how it answers keys and
// closing.
#include "judo/scoreboard_fixture.h"

#include "judo/scoreboard/monitor_output.h"

#include <QKeyEvent>
#include <QTest>

// Drives TMonitorOutput with made-up monitor rectangles, so no second screen is needed. Each
// Update takes the match, the monitor list and the index of the main window's monitor, and the
// tests then read Display(), which is null while there is none. Output lives as long as one test,
// so a display made by one Update is the one the next Update paints or frees.
class MonitorOutputTest : public ScoreboardTest {
protected:
    TMonitorOutput Output;
};

TEST_F(MonitorOutputTest, OtherMonitor)
{
    // Only the first two monitors pair up: with main 0 the answer is 1 if there are two or more,
    // with main 1 it is 0. In {3, 2, -1} the main window is on the third monitor, which has no
    // partner.
    struct Case {
        int count, main, other;
    } cases[] = {{0, -1, -1}, {1, 0, -1}, {2, 0, 1}, {2, 1, 0}, {3, 0, 1}, {3, 1, 0}, {3, 2, -1}, {2, -1, -1}};
    for (const Case &c : cases)
        EXPECT_EQ(TMonitorOutput::OtherMonitor(c.count, c.main), c.other) << c.count << " " << c.main;
}

TEST_F(MonitorOutputTest, MadeOnlyForAUsableSecondMonitor)
{
    const QRect first(0, 0, 1280, 1024);
    J.Init(NamedContest());
    J.SetPause(false);

    Output.Update(J, {first}, 0);
    EXPECT_EQ(Output.Display(), nullptr) << "one monitor: the preview only";
    // The limit differs by state: a width of 3000 is too much to make a display, yet further down
    // the same width keeps one that exists.
    Output.Update(J, {first, QRect(1280, 0, 3000, 1080)}, 0);
    EXPECT_EQ(Output.Display(), nullptr) << "3000 pixels wide: no display";
    Output.Update(J, {first, QRect(1280, 0, 0, 0)}, 0);
    EXPECT_EQ(Output.Display(), nullptr);

    Output.Update(J, {first, QRect(1280, 0, 640, 480)}, 0);
    ASSERT_NE(Output.Display(), nullptr);
    // Kept to prove by address that later updates reuse the same window.
    TFormDisplay *display = Output.Display();
    EXPECT_EQ(display->geometry(), QRect(1280, 0, 640, 480)) << "exactly on the other monitor";
    EXPECT_TRUE(display->isVisible());
    EXPECT_EQ(display->Bitmap().size(), QSize(640, 480));
    // The OR sets the alpha byte, so the comparison with the opaque qRgb value depends on the
    // colours alone.
    EXPECT_EQ(display->Bitmap().pixel(2, 2) | 0xFF000000, qRgb(255, 255, 255)) << "the scoreboard";
    EXPECT_EQ(display->windowTitle(), QStringLiteral("Display Output"));
    EXPECT_EQ(display->cursor().shape(), Qt::BlankCursor);

    // The main window on the second monitor: the display goes to the first.
    Output.Update(J, {QRect(0, 0, 640, 480), QRect(640, 0, 1280, 1024)}, 1);
    EXPECT_EQ(Output.Display(), display) << "an existing display is painted, not moved";

    // Exactly 3000 keeps an existing display; wider frees it.
    Output.Update(J, {first, QRect(1280, 0, 3000, 1080)}, 0);
    EXPECT_EQ(Output.Display(), display);
    Output.Update(J, {first, QRect(1280, 0, 3001, 1080)}, 0);
    EXPECT_EQ(Output.Display(), nullptr);
}

TEST_F(MonitorOutputTest, ShowsThePauseScreenAndFollowsItsSize)
{
    J.Init(NamedContest());
    J.SetPause(true);
    Output.Update(J, {QRect(0, 0, 800, 600), QRect(800, 0, 320, 240)}, 0);
    ASSERT_NE(Output.Display(), nullptr);
    TFormDisplay *display = Output.Display();
    EXPECT_EQ(display->Bitmap().pixel(2, 2) | 0xFF000000, qRgb(0, 0, 0)) << "the public display pauses";
    // What it paints is its picture.
    EXPECT_EQ(display->grab().toImage().pixel(2, 2) | 0xFF000000, qRgb(0, 0, 0));

    // A larger window keeps the picture at the top left until the next
    // scoreboard paint fills it.
    J.SetPause(false);
    Output.Update(J, {QRect(0, 0, 800, 600), QRect(800, 0, 320, 240)}, 0);
    display->resize(400, 300);
    EXPECT_EQ(display->Bitmap().size(), QSize(400, 300));
    EXPECT_EQ(display->Bitmap().pixel(2, 2) | 0xFF000000, qRgb(255, 255, 255));
    Output.Update(J, {QRect(0, 0, 800, 600), QRect(800, 0, 320, 240)}, 0);
    // At 300 high the clock starts at 0.7 * 300 = 210. Row 299 lies below the old 240 rows, so red
    // there proves a repaint at the new size.
    EXPECT_EQ(display->Bitmap().pixel(2, 299) | 0xFF000000, qRgb(255, 0, 0)) << "the clock at the new size";
}

TEST_F(MonitorOutputTest, KeysGoToTheMainWindowAndClosingClosesIt)
{
    QWidget main;
    // The window has to be visible first, or the last check would hold without any closing.
    main.show();
    std::vector<int> keys;
    Output.MainWindow = &main;
    Output.OnKeyDown = [&keys](QKeyEvent *e) { keys.push_back(e->key()); };
    J.Init(nullptr);
    Output.Update(J, {QRect(0, 0, 800, 600), QRect(800, 0, 320, 240)}, 0);
    ASSERT_NE(Output.Display(), nullptr);
    QTest::keyClick(Output.Display(), Qt::Key_Space);
    EXPECT_EQ(keys, std::vector<int>{Qt::Key_Space});
    EXPECT_FALSE(Output.Display()->close()) << "the display refuses to close";
    EXPECT_TRUE(Output.Display()->isVisible());
    EXPECT_FALSE(main.isVisible()) << "the main window closes instead";
}
