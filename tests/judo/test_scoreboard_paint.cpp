// The scoreboard as painted: its regions and colours at two sizes, the
// clock in its three colours, the golden score banner, WINNER and IPPON,
// the penalty cards, the hold-down bar, names and flags, the pause screen
// and the mat number.
#include "judo/scoreboard_fixture.h"

#include "judo/scoreboard/scoreboard_pictures.h"

#include <QTemporaryDir>

namespace {

// Paints a match into an image and checks single pixels and areas of it. A test sets up J with
// Init and scoring calls, moves the fixture's Clock forward, calls Paint and compares colours at
// places worked out from the same fractions of width and height as the layout. Painting is not
// passive: it evaluates the match and may halt its clock, so the order of Advance, Paint and the
// checks on J matters. Where text is concerned, Painter.OnDrawText reports each box, font and
// string. The tests share the colours and sizes below, and TTextCache is tested without a match.
const QRgb White = qRgb(255, 255, 255);
const QRgb Black = qRgb(0, 0, 0);
const QRgb Blue = qRgb(44, 82, 217);
const QRgb ClockRed = qRgb(255, 0, 0);
const QRgb ClockGreen = qRgb(41, 199, 40);
const QRgb Golden = qRgb(247, 184, 55);
const QRgb ScoreFill = qRgb(255, 255, 135);

// One 4:3 and one 16:9 size, so a layout that mixes up width and height can't pass both.
const QSize Sizes[] = {{800, 600}, {1920, 1080}};

} // namespace

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class ScoreboardPaintTest : public ScoreboardTest {};

TEST_F(ScoreboardPaintTest, RegionsAndClockColours)
{
    for (const QSize size : Sizes) {
        const int w = size.width(), h = size.height();
        // At 800 x 600 band 2 starts at row 210 and the clock at row 420; at 1920 x 1080 the rows
        // are 378 and 756. The checks look at the last row before and the first row after each
        // edge, so an edge that is off by one pixel fails.
        const int band2 = Rnd(0.35 * h), clockTop = Rnd(0.7 * h);
        J.Init(NamedContest(4));

        QImage stopped = Paint(w, h);
        EXPECT_EQ(At(stopped, 2, 2), White) << w << ": band 1";
        EXPECT_EQ(At(stopped, 2, band2 - 1), White) << w;
        EXPECT_EQ(At(stopped, 2, band2), Blue) << w << ": band 2";
        EXPECT_EQ(At(stopped, w - 2, clockTop - 1), Blue) << w;
        EXPECT_EQ(At(stopped, 2, clockTop), ClockRed) << w << ": clock stopped";
        // The bottom part is split at w / 2: column 399 still belongs to the clock and column 400
        // to the info panel when w is 800.
        EXPECT_EQ(At(stopped, w / 2 - 1, h - 1), ClockRed) << w;
        EXPECT_EQ(At(stopped, w / 2, h - 1), Black) << w << ": info panel";
        EXPECT_EQ(At(stopped, w - 1, h - 1), Black) << w;
        // The clock's digits stand in its right two thirds, the info text
        // in the panel.
        EXPECT_EQ(Ink(stopped, QRect(0, clockTop, w / 2 / 3, h - clockTop), ClockRed), 0) << w;
        // The red area has to be empty in columns 0 to 132 at width 800 and carry digits from
        // column 133 to 399.
        EXPECT_GT(Ink(stopped, QRect(w / 6, clockTop, w / 3, h - clockTop), ClockRed), 0) << w;
        EXPECT_GT(Ink(stopped, QRect(w / 2, clockTop, w / 2, h - clockTop), Black), 0) << w;

        J.StartClock();
        QImage running = Paint(w, h);
        EXPECT_EQ(At(running, 2, clockTop), ClockGreen) << w << ": clock running";
        EXPECT_EQ(At(running, w / 2, h - 1), Black) << w;
    }
}

TEST_F(ScoreboardPaintTest, GoldenScoreBannerUntilTheGoldenClockRuns)
{
    for (const QSize size : Sizes) {
        const int w = size.width(), h = size.height(), clockTop = Rnd(0.7 * h);
        // The argument is the length of the contest in minutes, so one minute keeps the time to
        // advance short.
        J.Init(NamedContest(1));
        J.UseGoldenScore = true;
        J.StartClock();
        // The contest lasts 60,000 ms; the extra 40 ms carry the clock past its end, where golden
        // score begins.
        Clock.Advance(60'000 + 40);
        ASSERT_TRUE(J.GoldenScoreActive);
        // A winner would suppress the banner, so this has to hold before the colours mean
        // anything.
        ASSERT_EQ(J.Winner, 0);

        QImage banner = Paint(w, h);
        // Columns on both sides of the split at w / 2 show that one banner covers both the clock
        // and the info panel.
        for (int x : {2, w / 2 - 1, w / 2, w - 2})
            EXPECT_EQ(At(banner, x, h - 2), Golden) << w << ": the banner over clock and info at " << x;
        EXPECT_EQ(At(banner, 2, clockTop), Golden) << w;
        EXPECT_GT(Ink(banner, QRect(0, clockTop, w, h - clockTop), Golden), 0) << w << ": \"GOLDEN SCORE\"";

        // The clock stopped at the end of normal time. Starting it again runs the golden score
        // time, which counts up from zero, so 3000 ms read as 3.
        J.StartClock();
        Clock.Advance(3000);
        QImage counting = Paint(w, h);
        EXPECT_EQ(At(counting, 2, clockTop), Golden) << w << ": the golden score clock";
        EXPECT_EQ(At(counting, w - 2, h - 2), Black) << w << ": the info panel again";
        EXPECT_EQ(J.DisplayGoldenScoreTime, 3);
    }
}

TEST_F(ScoreboardPaintTest, NoBannerOnceSomebodyHasWon)
{
    J.Init(NamedContest(1));
    // One waza-ari is enough to lead when time runs out, so side 1 wins although GoldenScoreActive
    // is set. The banner must therefore depend on Winner too.
    J.IncWazari1();
    J.StartClock();
    Clock.Advance(60'000 + 40);
    ASSERT_TRUE(J.GoldenScoreActive);
    ASSERT_EQ(J.Winner, 1);
    QImage board = Paint(800, 600);
    // The bottom left and bottom right corners at 800 x 600: a stopped clock and an info panel, as
    // without golden score.
    EXPECT_EQ(At(board, 2, 599), ClockRed);
    EXPECT_EQ(At(board, 799, 599), Black);
}

TEST_F(ScoreboardPaintTest, WinnerAndIpponFillTheScoreArea)
{
    struct Case {
        const char *name;
        std::function<void(TJudoMatch &)> score;
        int side; // whose score area is filled
        // False where the other side's score area has a fill of its own, as side 1 has from its
        // ippon in the second case.
        bool otherPlain = true;
    } cases[] = {
        {"hantei 1", [](TJudoMatch &j) { j.IncHantei1(); }, 1},
        {"hantei 2 over an ippon of side 1", [](TJudoMatch &j) { j.IncIppon1(), j.IncHantei2(); }, 2, false},
        {"ippon 1", [](TJudoMatch &j) { j.IncIppon1(); }, 1},
        {"two waza-ari of side 2", [](TJudoMatch &j) { j.IncWazari2(), j.IncWazari2(); }, 2},
    };
    for (const QSize size : Sizes) {
        const int w = size.width(), h = size.height();
        for (const Case &c : cases) {
            // Starts each case without the scores of the one before.
            J.Init(NamedContest());
            // Both sides get a shido, so a card would be there to see if the word did not replace
            // it.
            J.IncShido1();
            J.IncShido2();
            c.score(J);
            const QImage board = Paint(w, h);
            const int top1 = 0, top2 = Rnd(0.35 * h), bandHeight = Rnd(0.35 * h);
            const int filledTop = c.side == 1 ? top1 : top2, otherTop = c.side == 1 ? top2 : top1;
            // The score area is the last quarter of the band: at 800 x 600 it runs from column 600
            // to 799 and is 210 rows high. Its width is taken as the rest of the row, so rounding
            // leaves no gap at the right.
            const QRect filled(Rnd(0.75 * w), filledTop, w - Rnd(0.75 * w), bandHeight);
            // QRect::right() is the last column inside, 799 here, so this looks at column 798. The
            // two opposite corners show that the fill covers the area, clear of the word in the
            // middle.
            EXPECT_EQ(At(board, filled.right() - 1, filled.top() + 1), ScoreFill) << c.name << " " << w;
            EXPECT_EQ(At(board, filled.left() + 1, filled.bottom() - 1), ScoreFill) << c.name << " " << w;
            // The word in black, no penalty card over it.
            EXPECT_GT(Near(board, filled, Black), 0) << c.name;
            EXPECT_EQ(Near(board, filled, qRgb(255, 212, 0)), 0) << c.name << ": no card under the word";
            // The other side's score area keeps its band colour.
            const QRgb otherBand = c.side == 1 ? Blue : White;
            // Compares a comparison with the flag, so the check works both ways: the band colour
            // must be there when otherPlain is true and must be absent when it is false.
            EXPECT_EQ(At(board, w - 2, otherTop + 1) == otherBand, c.otherPlain) << c.name;
        }
    }
}

TEST_F(ScoreboardPaintTest, PenaltyCardsByShidoCount)
{
#ifndef FX_PROGRAM_DIR
    // GTEST_SKIP returns from the test, so nothing below runs without the archive the cards are
    // drawn from.
    GTEST_SKIP() << "the picture archive is not built in this tree";
#endif
    const int w = 800, h = 600;
    // The cards take the last 15 percent of band 1: from column 680, 120 wide and 210 high.
    const QRect cards1(Rnd(0.85 * w), 0, w - Rnd(0.85 * w), Rnd(0.35 * h));
    J.Init(NamedContest());
    // The waza-ari digit may reach into the area; the cards come on top.
    EXPECT_EQ(Near(Paint(w, h), cards1, qRgb(255, 212, 0)), 0) << "no shido, no card";
    // The count before the first shido is the baseline, because a digit may already put ink here.
    // Only growth from one count to the next is meaningful, not the number itself.
    int previous = Ink(Paint(w, h), cards1, White);
    for (int shido = 1; shido <= 2; ++shido) {
        J.IncShido1();
        const int ink = Ink(Paint(w, h), cards1, White);
        EXPECT_GT(ink, previous) << shido << " shido: one more card";
        previous = ink;
    }
    // The third shido decides for side 2, whose area shows IPPON; side 1
    // still shows its three cards, the third of them red.
    J.IncShido1();
    const QImage three = Paint(w, h);
    EXPECT_GT(Ink(three, cards1, White), previous);
    // The red is searched for by nearness, since the edges of a scaled picture blend its colours.
    EXPECT_GT(Near(three, cards1, qRgb(216, 30, 30)), 0);
    // Row 211 is just inside band 2, where the fill shows that side 2 has been given the ippon.
    EXPECT_EQ(At(three, w - 2, Rnd(0.35 * h) + 1), ScoreFill);
}

TEST_F(ScoreboardPaintTest, HoldDownBar)
{
    const int w = 800, h = 600;
    const int cw = w / 2, clockTop = Rnd(0.7 * h), ch = h - clockTop;
    // With cw 400, clockTop 420 and ch 180 the bar is 40 wide from column 80 and 144 high from row
    // 438. Both edges are rounded before they are subtracted, which keeps the size in step with
    // the edges.
    const QRect bar(Rnd(0.2 * cw), clockTop + Rnd(0.1 * ch), Rnd(0.3 * cw) - Rnd(0.2 * cw),
                    Rnd(0.9 * ch) - Rnd(0.1 * ch));
    const int x = bar.center().x();
    J.Init(NamedContest());
    EXPECT_EQ(At(Paint(w, h), x, bar.center().y()), ClockRed) << "no bar without a hold-down";

    J.StartHoudGreep1();
    // Ten of the twenty seconds fill half the bar. The middle is at row 438 + 72 = 510, so row 506
    // is still black and row 514 already filled; the four pixels leave room for the frame and
    // rounding.
    Clock.Advance(10'000);
    ASSERT_EQ(J.DisplayHoudGreepTime, 10);
    QImage half = Paint(w, h);
    EXPECT_EQ(At(half, x, bar.top() + 6), Black);
    EXPECT_EQ(At(half, x, bar.top() + bar.height() / 2 - 4), Black);
    EXPECT_EQ(At(half, x, bar.top() + bar.height() / 2 + 4), White) << "the lower half filled for side 1";
    EXPECT_EQ(At(half, x, bar.bottom() - 4), White);
    // The background is green here because the clock runs during a hold-down.
    EXPECT_GT(Ink(half, QRect(0, clockTop, bar.left(), ch), ClockGreen), 0) << "the seconds left of the bar";

    // The first hold-down is cleared before the other side starts one, so the second count begins
    // at zero.
    J.ResetHoudGreep();
    J.StartHoudGreep2();
    // Five seconds more than a full hold-down: the displayed time stops at 20, and the bar must
    // not grow beyond its frame.
    Clock.Advance(25'000);
    ASSERT_EQ(J.DisplayHoudGreepTime, 20);
    QImage full = Paint(w, h);
    EXPECT_EQ(At(full, x, bar.top() + 4), Blue) << "full, in side 2's colour";
    EXPECT_EQ(At(full, x, bar.bottom() - 4), Blue);
    // The leftmost column stays black even when the bar is full, so the fill lies inside the
    // frame.
    EXPECT_EQ(At(full, bar.left(), bar.center().y()), Black) << "the frame";
}

TEST_F(ScoreboardPaintTest, NamesFallBackToInitialsAndAreCut)
{
    const int w = 800, h = 600;
    const int bh = Rnd(0.35 * h);
    // With bh 210 this is row 42, 584 wide and 105 high: 20 to 70 percent of the band, and 73
    // percent of the width.
    const QRect name1(0, Rnd(0.2 * bh), Rnd(0.73 * w), Rnd(0.7 * bh) - Rnd(0.2 * bh));
    // Makes a new player on each call. The surname has 23 letters, so four repeats give 92, too
    // wide even with the first name cut to an initial.
    const auto longName = [this](int n) {
        return NewPlayer(QStringLiteral("Vandermeulenbroekhuizen").repeated(n), QStringLiteral("Pieternella"));
    };

    struct Case {
        const char *name;
        TPlayer *player;
        bool centred;
    } cases[] = {
        {"a short name is centred", NewPlayer(QStringLiteral("Smit"), QStringLiteral("Kees")), true},
        {"a long name goes to its initial form, left", longName(1), false},
        {"an initial form too wide is cut to the area", longName(4), false},
    };
    QStringList names;
    // The right edge alone is enough for a match, which lets in a name box that starts further
    // right, beside a flag for instance. Side 2's name can match as well, so the test reads the
    // first text caught.
    Painter.OnDrawText = [&](const QRect &box, const QFont &, int, const QString &text) {
        if (box == name1 || box.right() == name1.right())
            names << text;
    };
    for (const Case &c : cases) {
        J.Init(NamedContest(4, c.player));
        // Drops the texts of the previous case, or front() would return an old name.
        names.clear();
        const auto [first, last] = InkColumns(Paint(w, h), name1, White);
        // A name cut ends in an ellipsis (both long names at this size, the
        // initial form too); one that fits is whole.
        ASSERT_FALSE(names.isEmpty()) << c.name;
        EXPECT_EQ(names.front().endsWith(QChar(0x2026)), !c.centred) << c.name << ": " << qPrintable(names.front());
        ASSERT_GE(first, 0) << c.name;
        EXPECT_LE(last, name1.right()) << c.name;
        if (c.centred) {
            // The middle of the ink may be off by 5 percent of the width, about 29 pixels of 584,
            // because letters don't fill their advance evenly.
            EXPECT_NEAR((first + last) / 2.0, name1.width() / 2.0, name1.width() * 0.05) << c.name;
        } else {
            // The height of the name area, 105 pixels, serves as the margin for starting at the
            // left; a centred short name would begin well beyond it.
            EXPECT_LT(first, name1.height()) << c.name << ": starts at the left";
            EXPECT_GT(last, name1.width() / 2) << c.name;
        }
    }
    EXPECT_TRUE(longName(1)->InitialName().startsWith(QStringLiteral("Vandermeulenbroekhuizen, P")));
}

TEST_F(ScoreboardPaintTest, WinnersNameBlinks)
{
    const int w = 800, h = 600, bh = Rnd(0.35 * h);
    // The name areas hold no score or card, so the ink counted in them comes from the names.
    const QRect name1(0, Rnd(0.2 * bh), Rnd(0.73 * w), Rnd(0.7 * bh) - Rnd(0.2 * bh));
    const QRect name2 = name1.translated(0, bh);
    J.Init(NamedContest());
    J.IncIppon1();
    // The blinking follows the clock: 100 ms after the ippon the name is in its dark phase, and
    // 500 ms later in the next, visible one.
    Clock.Advance(100);
    ASSERT_FALSE(J.BlinkStatus);
    QImage off = Paint(w, h);
    EXPECT_EQ(Ink(off, name1, White), 0) << "the winner's name is away";
    // After a paint DisplayBlinkStatus matches the phase just drawn; the check further down sees
    // it turn with the name.
    EXPECT_FALSE(J.DisplayBlinkStatus);
    EXPECT_GT(Ink(off, name2, Blue), 0) << "the loser's name stays";
    Clock.Advance(500);
    ASSERT_TRUE(J.BlinkStatus);
    QImage on = Paint(w, h);
    EXPECT_GT(Ink(on, name1, White), 0);
    EXPECT_TRUE(J.DisplayBlinkStatus);
    // Equal ink in both phases means the loser's name was drawn the same way twice.
    EXPECT_EQ(Ink(on, name2, Blue), Ink(off, name2, Blue));
}

TEST_F(ScoreboardPaintTest, FlagsFromTheArchiveAreCached)
{
#ifndef FX_PROGRAM_DIR
    GTEST_SKIP() << "the picture archive is not built in this tree";
#endif
    const int w = 800, h = 600, bh = Rnd(0.35 * h);
    const int nameTop = Rnd(0.2 * bh), nameHeight = Rnd(0.7 * bh) - nameTop;
    Settings.JudoShowCountry = true;
    // One player has a code with a flag in the archive and the other has one without, so a single
    // paint covers a hit and a miss.
    J.Init(NamedContest(4, NewPlayer(QStringLiteral("Jansen"), QStringLiteral("Piet"), QStringLiteral("NED")),
                        NewPlayer(QStringLiteral("Nobody"), QStringLiteral("Kees"), QStringLiteral("XXX"))));
    ASSERT_TRUE(J.ShowCountry());
    const QImage board = Paint(w, h);
    // The flag is 1.25 times as wide as the name area is high: 105 * 1.25 = 131.25, so 131 wide,
    // and column 65 runs down its middle.
    const int flagWidth = Rnd(nameHeight * 1.25);
    // Red, white and blue bands inside the frame.
    const int x = flagWidth / 2;
    // The area is a single pixel, so the count is 1 or 0. Rows 68, 94 and 120 lie a quarter, half
    // and three quarters down the flag, one in each band.
    EXPECT_EQ(Near(board, QRect(x, nameTop + nameHeight / 4, 1, 1), qRgb(174, 28, 40)), 1);
    EXPECT_EQ(Near(board, QRect(x, nameTop + nameHeight / 2, 1, 1), White), 1);
    EXPECT_EQ(Near(board, QRect(x, nameTop + nameHeight * 3 / 4, 1, 1), qRgb(33, 70, 139)), 1);
    EXPECT_EQ(Near(board, QRect(0, nameTop + nameHeight / 2, 1, 1), qRgb(32, 32, 32)), 1) << "the frame";
    EXPECT_TRUE(Painter.Flags().Contains(QStringLiteral("NED")));
    EXPECT_FALSE(Painter.Flags().Contains(QStringLiteral("XXX"))) << "a code without a flag is not kept";
    EXPECT_EQ(Painter.Flags().Count(), 1);

    // An empty code, and a program folder without the archive: no flag,
    // no failure; the cached flag is still drawn.
    QImage none(100, 50, QImage::Format_RGB32);
    none.fill(Qt::white);
    // From here on no flag can be loaded, so one that still appears must come from the cache
    // filled by the paint above.
    SetProgramFolder(QStringLiteral("/nonexistent/"));
    {
        // The inner block ends the painter before the image is read.
        QPainter p(&none);
        Painter.DrawFlag(p, QRect(0, 0, 50, 50), QStringLiteral("  "));
        Painter.DrawFlag(p, QRect(0, 0, 50, 50), QStringLiteral("GER"));
    }
    EXPECT_EQ(Ink(none, none.rect(), White), 0);
    // This spot was red in the flag and would be white band without it, so anything but white
    // means the cached flag was drawn.
    EXPECT_EQ(At(Paint(w, h), x, nameTop + nameHeight / 4) != White, true);
}

TEST_F(ScoreboardPaintTest, PauseScreenOnTheDisplayScoreboardInThePreview)
{
    const int w = 800, h = 600;
    J.Init(nullptr);
    // Without a match there is nothing to preview, so the last argument of Paint, which asks for
    // the preview, makes no difference.
    EXPECT_EQ(Ink(Paint(w, h, true), QRect(0, 0, w, h), Black), 0) << "no match: pause screen in the preview too";
    J.Init(NamedContest());
    J.SetPause(true);
    // With a match loaded the pause reaches only the display. The operator keeps seeing the
    // scoreboard in the preview.
    EXPECT_EQ(Ink(Paint(w, h, false), QRect(0, 0, w, h), Black), 0) << "the display pauses";
    EXPECT_EQ(At(Paint(w, h, true), 2, 2), White) << "the preview shows the match";
    J.SetPause(false);
    EXPECT_EQ(At(Paint(w, h, false), 2, 2), White);
}

TEST_F(ScoreboardPaintTest, PausePictureAndText)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A picture taller than the canvas: scaled to the height, centred.
    const QString file = dir.filePath(QStringLiteral("pause.png"));
    // Twice as high as the canvas, so the height decides the scale: the factor 600 / 1200 turns
    // 200 columns into 100, which stand from 350 to 449.
    QImage picture(200, 1200, QImage::Format_RGB32);
    picture.fill(qRgb(0, 200, 0));
    ASSERT_TRUE(picture.save(file));
    Settings.JudoPauseScreen1 = file;
    Settings.JudoPauseText = QStringLiteral("Welcome");
    J.Init(nullptr);
    const int w = 800, h = 600;
    QImage pause = Paint(w, h, false);
    // 200 x 1200 scaled to 100 x 600, centred.
    EXPECT_EQ(At(pause, 400, 100), qRgb(0, 200, 0));
    // The probes stay two or three columns away from the edges at 350 and 450, where smooth
    // scaling may blend the picture with the black around it.
    EXPECT_EQ(At(pause, 352, 100), qRgb(0, 200, 0));
    EXPECT_EQ(At(pause, 347, 100), Black);
    EXPECT_EQ(At(pause, 448, 100), qRgb(0, 200, 0));
    EXPECT_EQ(At(pause, 452, 100), Black);
    // The strip is the lower half of the bottom part: 420 + (600 - 420) / 2 = 510. The text covers
    // the picture from there down.
    const int textTop = Rnd(0.7 * h) + (h - Rnd(0.7 * h)) / 2;
    EXPECT_EQ(At(pause, 400, textTop - 1), qRgb(0, 200, 0)) << "above the text strip";
    EXPECT_GT(Near(pause, QRect(0, textTop, w, h - textTop), White), 0) << "the text, white";
    EXPECT_EQ(At(pause, 400, textTop + 1), Black) << "the strip is black";

    // A text no font fits: the shrinking stops at its smallest size and
    // the text is clipped to the strip.
    Settings.JudoPauseText = QStringLiteral("W").repeated(5000);
    // The pixel above the strip must stay green, which shows that the huge text did not spill
    // upwards.
    QImage clipped = Paint(w, h, false);
    EXPECT_GT(Ink(clipped, QRect(0, textTop, w, h - textTop), Black), 0);
    EXPECT_EQ(At(clipped, 400, textTop - 1), qRgb(0, 200, 0));

    // A picture file that does not exist: black with the text.
    Settings.JudoPauseScreen1 = dir.filePath(QStringLiteral("missing.png"));
    QImage missing = Paint(w, h, false);
    // Black where the green picture stood also shows that the earlier picture is not drawn again
    // for a path that can't be read.
    EXPECT_EQ(At(missing, 400, 100), Black);
}

TEST_F(ScoreboardPaintTest, MatNumberBoxOnBothScreens)
{
    Settings.JudoShowMatNr = true;
    Settings.JudoMatNr = 12;
    for (const QSize size : Sizes) {
        const int w = size.width(), h = size.height();
        // The box begins at row 510 of 600, or 918 of 1080.
        const int top = Rnd(0.7 * h) + (h - Rnd(0.7 * h)) / 2;
        // First the pause screen without a match, then the scoreboard: the box has to look the
        // same on both.
        for (bool loaded : {false, true}) {
            J.Init(loaded ? NamedContest() : nullptr);
            const QImage board = Paint(w, h, true);
            EXPECT_EQ(At(board, w - 1, h - 1), White) << w << " " << loaded;
            EXPECT_EQ(At(board, w - 1, top), White) << w;
            EXPECT_EQ(At(board, w - 1, top - 1), Black) << w << ": the box starts halfway down the bottom part";
            // The box is as wide as " 12 ", the digits black within it.
            int left = w - 1;
            // Walks left along the bottom row while it is white. That row runs below the digits,
            // so they don't stop the walk, and the test on left comes first so that At is never
            // asked for column -1.
            while (left > 0 && At(board, left - 1, h - 1) == White)
                --left;
            // The width depends on the font, so it gets wide limits: at 600 rows the box is 90
            // high and must be between 45 and 270 wide.
            EXPECT_GT(w - left, (h - top) / 2) << w;
            EXPECT_LT(w - left, (h - top) * 3) << w;
            EXPECT_GT(Near(board, QRect(left, top, w - left, h - top), Black), 0) << w << ": the digits";
        }
    }
}

TEST_F(ScoreboardPaintTest, PaintingHaltsTheClockAtAVirtualIppon)
{
    J.Init(NamedContest());
    J.StartHoudGreep1();
    // Twenty seconds of holding are worth an ippon, but advancing the time alone doesn't halt the
    // clock, as the assertion before the paint shows.
    Clock.Advance(20'000);
    ASSERT_EQ(J.DisplayHoudGreepTime, 20);
    ASSERT_TRUE(J.IsRunning());
    const QImage board = Paint(800, 600);
    EXPECT_FALSE(J.IsRunning()) << "the painter's virtual score halts the clock";
    // The ippon is virtual: it counts for the display and stops the clock, while the real score
    // Ippon1 stays at 0.
    EXPECT_EQ(J.VirtualIppon1, 1);
    EXPECT_EQ(J.Ippon1, 0);
    (void)board;
}

TEST_F(ScoreboardPaintTest, ADecidedDisplayIsPaintedFromTheMatchAlone)
{
    const int w = 800, h = 600;
    // Two pixels inside the clock's top left corner, away from digits and hold-down bar, so it
    // shows the background colour.
    const QPoint clockArea(2, Rnd(0.7 * h) + 2);
    J.Init(NamedContest());
    J.StartHoudGreep2();
    Clock.Advance(20'000);
    ASSERT_EQ(J.DisplayHoudGreepTime, 20);
    ASSERT_TRUE(J.IsRunning());

    // Side 2 is evaluated after the clock area took its colour: the clock
    // halts in this paint and shows so from the next one on.
    const TJudoMatch::TBoardDisplay display = J.EvaluateBoardDisplay(true);
    EXPECT_TRUE(display.Board);
    // The evaluation has changed the match, yet the colour in the result was taken earlier and is
    // still the running one. Evaluating side 1 instead would leave no such difference to see.
    EXPECT_FALSE(J.IsRunning());
    EXPECT_EQ(J.VirtualIppon2, 1);
    EXPECT_EQ(display.ClockColor, TScoreboardColors::ClockRunningColor);
    EXPECT_TRUE(display.Sides[1].IpponBlinks);
    EXPECT_FALSE(display.Sides[0].IpponBlinks);

    // Painting what was decided reads the match only: twice the same.
    const auto paintDecided = [&] {
        QImage image(w, h, QImage::Format_RGB32);
        QPainter p(&image);
        Painter.PaintDisplay(p, J, display, w, h);
        return image;
    };
    const QImage first = paintDecided();
    // QImage compares pixel by pixel, so any change the first painting made to the picture's
    // sources would show up here.
    EXPECT_EQ(paintDecided(), first);
    EXPECT_EQ(At(first, clockArea.x(), clockArea.y()), ClockGreen);
    // Paint evaluates afresh and finds the clock halted, hence red; the decided display above
    // stays green however often it is painted.
    EXPECT_EQ(At(Paint(w, h), clockArea.x(), clockArea.y()), ClockRed);
}

TEST(TextCacheTest, KeepsTextsWithinItsBudget)
{
    TTextCache cache;
    QFont font;
    font.setPixelSize(40);
    // The reference is used only for the checks just below. Once more texts go in, its entry may
    // be dropped and the reference with it.
    const QImage &first = cache.Get(font, Qt::black, QSize(400, 60), Qt::AlignCenter, QStringLiteral("0:59"));
    // The cost of one picture of this size. Later entries have the same size, so it serves as the
    // unit for the budget.
    const qint64 one = cache.Bytes();
    // The same address, not just an equal picture, proves that the second call was answered from
    // the cache.
    EXPECT_EQ(&cache.Get(font, Qt::black, QSize(400, 60), Qt::AlignCenter, QStringLiteral("0:59")), &first);
    EXPECT_EQ(cache.Count(), 1);
    // Three places are added up because the middle of the text may fall in a gap between two
    // characters.
    EXPECT_GT(first.pixelColor(200, 30).alpha() + first.pixelColor(190, 30).alpha() + first.pixelColor(210, 30).alpha(),
              0);
    EXPECT_EQ(first.pixelColor(2, 2).alpha(), 0) << "transparent around the text";
    // Another colour, size or text is another picture; the oldest go
    // when the budget is full.
    cache.Get(font, Qt::white, QSize(400, 60), Qt::AlignCenter, QStringLiteral("0:59"));
    EXPECT_EQ(cache.Count(), 2);
    // Whole pictures that fit the budget, rounded down. The count can only end at exactly this
    // number if the cache drops no more than it must.
    const int fit = int(TTextCache::MaxBytes / one);
    // With the two texts already in, fit + 12 different pictures have been asked for, so twelve
    // have to go.
    for (int i = 0; i < fit + 10; ++i)
        cache.Get(font, Qt::black, QSize(400, 60), Qt::AlignCenter, QString::number(i));
    EXPECT_LE(cache.Bytes(), TTextCache::MaxBytes);
    EXPECT_EQ(cache.Count(), fit);
}

TEST_F(ScoreboardPaintTest, InfoPanelTextsShrinkToThePanelThenAreCut)
{
    // What the painter drew: box, font, flags and text.
    struct TDrawn {
        QRect Box;
        QFont Font;
        int Flags;
        QString Text;
    };
    std::vector<TDrawn> drawn;
    Painter.OnDrawText = [&](const QRect &box, const QFont &font, int flags, const QString &text) {
        drawn.push_back({box, font, flags, text});
    };
    // The blank at the end keeps the words apart when the name is repeated.
    const QString longName = QStringLiteral("Open Championship of the Northern Provinces, Men -100 kg ");
    // ShowsNext picks the panel with the next match, and Shrinks tells whether the text must get a
    // smaller font than the panel's normal one.
    const struct {
        const char *Name;
        QString Event;
        bool ShowsNext;
        bool Shrinks;
    } cases[] = {
        {"a short event", QStringLiteral("-60 kg"), false, false},
        {"a long event", longName, false, true},
        {"a very long event", longName.repeated(6), false, true},
        {"the next match of a long event", longName, true, true},
        {"the next match of a very long event", longName.repeated(6), true, true},
    };
    const QSize sizes[] = {{320, 240}, {800, 600}, {1920, 1080}};
    for (const auto &c : cases) {
        for (const QSize size : sizes) {
            SCOPED_TRACE(testing::Message() << c.Name << " at " << size.width() << " x " << size.height());
            // New matches for each size, so no state from an earlier paint carries over.
            TMatch *contest = NamedContest();
            contest->Draw()->Event->Name = c.Event;
            TMatch *next = NamedContest();
            next->Draw()->Event->Name = c.Event;
            J.Init(contest);
            J.NextMatch = c.ShowsNext ? next : nullptr;
            J.NextMatchStatus = c.ShowsNext;
            // Leaves only the texts of the coming paint. The vector must not change after it, as
            // panel points into it.
            drawn.clear();
            Paint(size.width(), size.height());

            // The bottom right part: at 320 x 240 it starts at (160, 168) and is 160 x 72. The
            // width is the rest after the halving, so an odd size loses no column.
            const QRect info(size.width() / 2, Rnd(0.7 * size.height()), size.width() - size.width() / 2,
                             size.height() - Rnd(0.7 * size.height()));
            const TDrawn *panel = nullptr;
            for (const TDrawn &d : drawn) {
                // Every text of the board fits its box.
                const QSize needed = QFontMetrics(d.Font).size(d.Flags, d.Text);
                EXPECT_LE(needed.width(), d.Box.width()) << d.Text.toStdString();
                // The panel's text is recognised by its box, which is the whole info area.
                if (d.Box == info)
                    panel = &d;
            }
            ASSERT_NE(panel, nullptr);
            const QFontMetrics metrics(panel->Font);
            EXPECT_LE(metrics.size(panel->Flags, panel->Text).height(), info.height());
            const QStringList lines = panel->Text.split(u'\n');
            // The current match takes two lines and the next one adds two more; the event's name
            // is in the second line either way.
            ASSERT_EQ(lines.size(), c.ShowsNext ? 4 : 2);
            // The event's line keeps the start of its name.
            EXPECT_TRUE(lines[1].contains(c.Event.left(12).trimmed())) << lines[1].toStdString();
            // A line gets a quarter of the panel even when only two are shown, so at 72 rows the
            // normal line height is 18.
            const int fullHeight = info.height() / 4;
            if (c.Shrinks) {
                // One pixel of rounding is allowed for in the normal height, so a shrunken font
                // has to be lower than that by more than the rounding.
                EXPECT_LT(metrics.height(), fullHeight - 1);
                // The smallest size is 4 points, turned into pixels at 96 dpi: 4 * 96 / 72 = 5.33,
                // rounded to 5.
                EXPECT_GE(panel->Font.pixelSize(), Rnd(4 * 96.0 / 72.0)) << "not below the smallest size";
            } else {
                EXPECT_NEAR(metrics.height(), fullHeight, 1) << "a text that fits keeps its size";
                EXPECT_EQ(lines[1], QStringLiteral(" Seniors -60 kg "));
            }
        }
    }
}

// The info panel's lines at the smallest size, cut where they are wider
// than the panel as it lays them out (a line whose letters fit but whose
// closing blank did not was left a pixel wider than its box): for event
// names of every length from a few words to more than a line, every text
// of the board needs no more than its box.
TEST_F(ScoreboardPaintTest, InfoPanelLinesOfEveryLengthFitTheirBox)
{
    // Counts the texts seen, so the test can't pass just because the hook was never called.
    int texts = 0;
    QStringList tooWide;
    Painter.OnDrawText = [&](const QRect &box, const QFont &font, int flags, const QString &text) {
        ++texts;
        // Measured with the same font and flags as the drawing, since the flags decide how line
        // breaks and blanks count towards the width.
        const int needed = QFontMetrics(font).size(flags, text).width();
        if (needed > box.width())
            tooWide << QStringLiteral("'%1' needs %2, has %3").arg(text).arg(needed).arg(box.width());
    };
    // 65 characters long. The lengths 20 to 65 at three sizes give 138 paints, the first with
    // "Open Championship of".
    const QString name = QStringLiteral("Open Championship of the Northern Provinces, Men -100 kg, Pool A");
    for (const QSize size : {QSize(320, 240), QSize(400, 400), QSize(800, 600)})
        for (qsizetype length = 20; length <= name.size(); ++length) {
            TMatch *contest = NamedContest();
            contest->RoundName = QStringLiteral("SF");
            TEvent *event = contest->Draw()->Event;
            // Stops the test before the next line would follow a null pointer.
            ASSERT_NE(event->League(), nullptr);
            event->League()->Name = QStringLiteral("U18 Girls");
            event->Name = name.left(length);
            J.Init(contest);
            Paint(size.width(), size.height());
        }
    EXPECT_GT(texts, 0);
    // The failures are collected and reported together, so one run shows which lengths are too
    // wide.
    EXPECT_TRUE(tooWide.isEmpty()) << tooWide.size() << ": " << tooWide.join(u'\n').toStdString();
}

TEST_F(ScoreboardPaintTest, EveryTextOfTheBoardFitsItsBox)
{
    // A three-hour contest's clock and a long club name, on small
    // previews and a large screen.
    int tooWide = 0;
    int texts = 0;
    Painter.OnDrawText = [&](const QRect &box, const QFont &font, int flags, const QString &text) {
        ++texts;
        const int needed = QFontMetrics(font).size(flags, text).width();
        if (needed > box.width()) {
            ++tooWide;
            // ADD_FAILURE doesn't stop anything, so the rest of the board is still measured and
            // the trace names the size.
            ADD_FAILURE() << text.toStdString() << " needs " << needed << ", has " << box.width();
        }
    };
    TPlayer *player = NewPlayer(QStringLiteral("Jansen"), QStringLiteral("Piet"));
    TClub *club = T.Clubs->Add();
    club->ID = 1;
    club->Name = QStringLiteral("Judo Vereniging Kenamju Noord-Holland en Omstreken");
    TDistrict *district = T.Districts->Add();
    district->ID = 1;
    district->Abbreviation = QStringLiteral("NH");
    // The district hangs on the club and the club on the player, so both links are needed before a
    // district can be found for the name.
    club->SetDistrict(district);
    player->SetClub(club);
    J.SetShowDistrict(true);
    for (const QSize size : {QSize(240, 180), QSize(320, 240), QSize(1920, 1080)}) {
        SCOPED_TRACE(testing::Message() << size.width() << " x " << size.height());
        // 180 minutes make the clock's text longer than usual, which is the hard case for its box
        // on the small sizes.
        J.Init(NamedContest(180, player));
        Paint(size.width(), size.height());
    }
    EXPECT_GT(texts, 0);
    EXPECT_EQ(tooWide, 0);
}
