/*
 * Checks the balloon shown for a court: its three text lines, its size, its outline and its
 * painted image. CalcHintRect takes the court, fills S1 to S3 and sets HintWidth and HintHeight.
 * The outline, the window's geometry and mask, and the bitmap all build on that size, with XOffset
 * shifting the point sideways. The tests therefore calculate first, then set XOffset where it
 * matters, and show or render last. The clock is fixed, so the minute counts do not depend on when
 * the tests run.
 */
#include "station/controls/court_hint_window.h"
#include "station/station_fixture.h"

#include "common/datetime.h"
#include "model/base/date_texts.h"

#include <QFontMetrics>
#include <QRegion>
#include <QToolTip>

namespace {

const TDateTime Noon = EncodeDateTime(2026, 3, 14, 12, 0);

// A TDateTime counts in days, so minutes are divided by MinsPerDay: 90 minutes are 0.0625 of a
// day. Negative minutes give a time after t.
TDateTime MinutesBefore(TDateTime t, double minutes)
{
    return t - minutes / MinsPerDay;
}

class CourtHintWindowTest : public StationTest {
protected:
    CourtHintWindowTest()
    {
        // Replaces the window's source of the current time. Without it the counts in brackets
        // would change from run to run.
        Hint.Clock = [] { return Noon; };
        court = NewCourt(1, QStringLiteral("Centre"));
        TEvent *event = NewEvent(1, QStringLiteral("Men's Singles"));
        match =
            NewMatch(10, NewDraw(1, QStringLiteral("MS Main"), event), QStringLiteral("Ann"), QStringLiteral("Bea"));
        // Shown in the title only when a rubber is on the court; for the match alone the title is
        // the event's name.
        match->RoundName = QStringLiteral("Final");
    }

    // Measures a text in the tool tip font made bold, to compute the width expected for a line
    // independently of the window.
    static int BoldWidth(const QString &s)
    {
        QFont f = QToolTip::font();
        f.setBold(true);
        return QFontMetrics(f).horizontalAdvance(s);
    }

    TCourtHintWindow Hint;
    TCourt *court = nullptr;
    TMatch *match = nullptr;
};

TEST_F(CourtHintWindowTest, LinesOfAMatchOnTheCourt)
{
    struct Case {
        double minutesAgo;
        int shown;
    };
    // Rounded to the nearest minute; a start still to come counts up to it.
    const Case cases[] = {{90, 90}, {89.6, 90}, {0.2, 0}, {-30, 30}};
    court->Match = match;
    for (const Case &c : cases) {
        match->StartTime = MinutesBefore(Noon, c.minutesAgo);
        Hint.CalcHintRect(500, QStringLiteral("busy"), court);
        EXPECT_EQ(Hint.S1, QStringLiteral("Men's Singles"));
        EXPECT_EQ(Hint.S2, QStringLiteral("Ann - Bea"));
        EXPECT_EQ(Hint.S3, QStringLiteral("Start: ") + FormatDisplayTime(match->StartTime) +
                               QStringLiteral(" (%1 minutes)").arg(c.shown))
            << c.minutesAgo;
    }
    EXPECT_EQ(Hint.Data(), court);
}

// A match the host put on its court without a start time: no time and no
// count of minutes since the calendar's first day.
TEST_F(CourtHintWindowTest, AMatchWithoutAStartTimeCountsNoMinutes)
{
    court->Match = match;
    match->StartTime = 0;
    Hint.CalcHintRect(500, QStringLiteral("busy"), court);
    EXPECT_EQ(Hint.S3, QStringLiteral("Start:"));

    // The rubber is given no start time either. Its own line now comes first in S3, so the bare
    // "Start:" is looked for at the end, after the line break.
    TSubMatch *rubber = T.SubMatches->Add();
    rubber->Match = match;
    rubber->MatchType = 3;
    rubber->MatchTypeNo = 2;
    court->SubMatch = rubber;
    Hint.CalcHintRect(500, QStringLiteral("busy"), court);
    EXPECT_TRUE(Hint.S3.endsWith(QStringLiteral("\r\nStart:"))) << Hint.S3.toStdString();
}

TEST_F(CourtHintWindowTest, LinesOfARubberOnTheCourt)
{
    court->Match = match;
    // Differs from the rubber's 12 minutes on purpose: a count of 5 in S3 would mean the match's
    // start was used instead of the rubber's.
    match->StartTime = MinutesBefore(Noon, 5);
    TSubMatch *rubber = T.SubMatches->Add();
    rubber->Match = match;
    rubber->MatchType = 3;
    rubber->MatchTypeNo = 2;
    // Two players on one side and one on the other: names within a side are joined by a plus, and
    // an unset place adds neither a name nor a plus. Match type 3 with number 2 reads as "MD2".
    rubber->Team1Player1 = NewPlayer(1, QStringLiteral("Ann"), QStringLiteral("Ash"));
    rubber->Team1Player2 = NewPlayer(2, QStringLiteral("Amy"), QStringLiteral("Ames"));
    rubber->Team2Player3 = NewPlayer(3, QStringLiteral("Bea"), QStringLiteral("Bell"));
    rubber->StartTime = MinutesBefore(Noon, 12);
    court->SubMatch = rubber;

    Hint.CalcHintRect(500, QStringLiteral("busy"), court);
    EXPECT_EQ(Hint.S1, match->Draw()->DrawName() + QStringLiteral(" - Final"));
    EXPECT_EQ(Hint.S2, QStringLiteral("Ann - Bea"));
    EXPECT_EQ(Hint.S3, QStringLiteral("MD2 : ") + rubber->Team1Player1->FLName() + u'+' +
                           rubber->Team1Player2->FLName() + QStringLiteral(" - ") + rubber->Team2Player3->FLName() +
                           QStringLiteral("\r\nStart: ") + FormatDisplayTime(rubber->StartTime) +
                           QStringLiteral(" (12 minutes)"));
}

// The hint font of the test, small enough that short lines stay within
// the balloon's 200 pixels.
class SmallHintFont {
public:
    // QToolTip's font is shared by the whole application, so the old one is kept here and put back
    // by the destructor, even when a failed ASSERT leaves the test early.
    SmallHintFont() : FOld(QToolTip::font())
    {
        QFont f = FOld;
        f.setPixelSize(9);
        QToolTip::setFont(f);
    }
    ~SmallHintFont() { QToolTip::setFont(FOld); }

private:
    QFont FOld;
};

TEST_F(CourtHintWindowTest, SizeIs200By84UnlessALineIsWider)
{
    SmallHintFont small;
    court->Match = match;
    match->StartTime = MinutesBefore(Noon, 1);
    EXPECT_EQ(Hint.CalcHintRect(500, QStringLiteral("busy"), court).topLeft(), QPoint(0, 0));
    EXPECT_EQ(Hint.HintWidth, 200);
    EXPECT_EQ(Hint.HintHeight, 84);

    const QString longName(60, u'W');
    // Renames the first side through the link of its source, which is where the second line takes
    // "Ann" from.
    match->Source1->Link()->Name = longName;
    Hint.CalcHintRect(500, QStringLiteral("busy"), court);
    // The widest line sets the width: its bold width plus 20 pixels of margin.
    const int wide = BoldWidth(longName + QStringLiteral(" - Bea")) + 20;
    // If the long line fitted into 200 pixels, the next check could not tell growth from the
    // minimum.
    ASSERT_GT(wide, 200);
    EXPECT_EQ(Hint.HintWidth, wide);
    EXPECT_EQ(Hint.HintHeight, 84);

    // Every showing starts again from 200.
    match->Source1->Link()->Name = QStringLiteral("Ann");
    Hint.CalcHintRect(500, QStringLiteral("busy"), court);
    EXPECT_EQ(Hint.HintWidth, 200);
}

TEST_F(CourtHintWindowTest, DataThatIsNoCourtOrAnEmptyCourtHasNoLines)
{
    court->Match = match;
    Hint.CalcHintRect(500, QStringLiteral("busy"), court);
    // The lines must be filled first, otherwise the checks below would pass even if old text were
    // left standing.
    ASSERT_FALSE(Hint.S1.isEmpty());

    court->Match = nullptr;
    Hint.CalcHintRect(500, QStringLiteral("busy"), court);
    EXPECT_TRUE(Hint.S1.isEmpty() && Hint.S2.isEmpty() && Hint.S3.isEmpty());

    Hint.CalcHintRect(500, QStringLiteral("busy"), nullptr);
    EXPECT_EQ(Hint.Data(), nullptr);
    EXPECT_TRUE(Hint.S1.isEmpty() && Hint.S2.isEmpty() && Hint.S3.isEmpty());
    EXPECT_EQ(Hint.HintWidth, 200);
}

TEST_F(CourtHintWindowTest, BalloonPointsAndThePointersTip)
{
    struct Case {
        int xOffset;
        int tip;
    };
    // The tip lies at half the width plus the offset: 100 - 30 = 70 and 100 + 25 = 125. No
    // rectangle is calculated here, so the balloon has its initial 200 by 84.
    const Case cases[] = {{0, 100}, {-30, 70}, {25, 125}};
    for (const Case &c : cases) {
        Hint.XOffset = c.xOffset;
        QPolygon expected;
        // Clockwise from the top left; polygons compare point by point, so the order counts. The
        // box ends at 74, and the point takes the last 10 pixels, 20 wide at its base.
        expected << QPoint(0, 0) << QPoint(200, 0) << QPoint(200, 74) << QPoint(c.tip + 10, 74) << QPoint(c.tip, 84)
                 << QPoint(c.tip - 10, 74) << QPoint(0, 74);
        EXPECT_EQ(Hint.BalloonPoints(), expected) << c.xOffset;
    }
}

TEST_F(CourtHintWindowTest, ShownAsAFramelessTranslucentBalloon)
{
    EXPECT_TRUE(Hint.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(Hint.windowType(), Qt::ToolTip);
    EXPECT_TRUE(Hint.testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_TRUE(Hint.testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_EQ(Hint.CurrAlpha(), 1);

    court->Match = match;
    Hint.CalcHintRect(500, QStringLiteral("busy"), court);
    Hint.XOffset = -30;
    // Only the position of the 10 by 10 rectangle shows in the result: the size comes from
    // HintWidth and HintHeight.
    Hint.ActivateHintData(QRect(120, 140, 10, 10), QStringLiteral("busy"), court);
    EXPECT_TRUE(Hint.isVisible());
    EXPECT_EQ(Hint.CurrAlpha(), 254);
    // Read back instead of taken as 200, because the default font may make a line wider.
    const int w = Hint.HintWidth;
    EXPECT_EQ(Hint.geometry(), QRect(120, 140, w, 84));

    // The window is cut to the balloon: the box, and below it only the
    // point, 30 pixels left of the centre.
    const QRegion shape = Hint.mask();
    const int tip = w / 2 - 30;
    EXPECT_EQ(shape.boundingRect(), QRect(0, 0, w, 84));
    EXPECT_TRUE(shape.contains(QPoint(1, 1)));
    EXPECT_TRUE(shape.contains(QPoint(w - 1, 73)));
    EXPECT_TRUE(shape.contains(QPoint(tip, 78)));
    EXPECT_TRUE(shape.contains(QPoint(tip, 82)));
    // The point narrows by one pixel a side for each row down: at row 78 it reaches about 6 pixels
    // either side of the tip, at row 80 about 4. The centre, 30 pixels away, and tip - 10 both lie
    // outside it.
    EXPECT_FALSE(shape.contains(QPoint(w / 2, 78)));
    EXPECT_FALSE(shape.contains(QPoint(1, 78)));
    EXPECT_FALSE(shape.contains(QPoint(w - 2, 78)));
    EXPECT_FALSE(shape.contains(QPoint(tip - 10, 80)));
}

TEST_F(CourtHintWindowTest, PaintedBoxBandAndText)
{
    SmallHintFont small;
    court->Match = match;
    Hint.CalcHintRect(500, QStringLiteral("busy"), court);
    Hint.RenderBalloon();
    QImage img = Hint.Bitmap();
    // The fixed sample points below hold only for the minimum size, so another size stops the test
    // here.
    ASSERT_EQ(img.size(), QSize(200, 84));
    const QColor band(205, 230, 247), outline(51, 153, 255);
    // The samples keep clear of the text: near the right edge, or left of column 10 where the
    // search for text begins. Rows 29 and 31 bracket the band's lower edge.
    EXPECT_EQ(img.pixelColor(195, 8), band);
    EXPECT_EQ(img.pixelColor(5, 29), band);
    EXPECT_EQ(img.pixelColor(5, 31), QColor(Qt::white));
    EXPECT_EQ(img.pixelColor(195, 72), QColor(Qt::white));
    EXPECT_EQ(img.pixelColor(0, 40), outline);
    // Outside the shape the image is opaque black: the window's shape cuts it.
    EXPECT_EQ(img.pixelColor(2, 80), QColor(Qt::black));
    bool opaque = true, textInBand = false;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            opaque = opaque && img.pixelColor(x, y).alpha() == 255;
            // Within these rows and columns the box itself has no black, so one fully black pixel
            // proves that text was drawn.
            if (y > 4 && y < 30 && x >= 10 && img.pixelColor(x, y) == QColor(Qt::black))
                textInBand = true;
        }
    EXPECT_TRUE(opaque);
    EXPECT_TRUE(textInBand);

    // Data that is not a court: the box and the band without text.
    Hint.CalcHintRect(500, QStringLiteral("busy"), nullptr);
    Hint.RenderBalloon();
    // The bitmap is fetched again after rendering, as img still holds the picture with text.
    img = Hint.Bitmap();
    for (int y = 5; y < 30; ++y)
        for (int x = 5; x < 196; ++x)
            ASSERT_EQ(img.pixelColor(x, y), band) << x << "," << y;
    // Starts at row 32 and ends at 71, clear of the band's edge and the outline. ASSERT stops at
    // the first wrong pixel instead of reporting thousands.
    for (int y = 32; y < 72; ++y)
        for (int x = 4; x < 196; ++x)
            ASSERT_EQ(img.pixelColor(x, y), QColor(Qt::white)) << x << "," << y;
}

} // namespace
