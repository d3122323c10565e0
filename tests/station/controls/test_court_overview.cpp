#include "platform/image_list.h"
#include "station/controls/court_hint_window.h"
#include "station/controls/court_overview.h"
#include "station/controls/station_icons.h"
#include "station/station_fixture.h"

#include <QApplication>
#include <QDragMoveEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QImage>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QToolTip>

#include <vector>

namespace {

// The test pictures: 0 the free court (green), 1 to 7 the overlays by kind
// of match, each its own colour.
const QColor FreeColor(0, 160, 0);
QColor OverlayColor(int kind)
{
    return QColor(20 * kind, 0, 255 - 20 * kind);
}

QPixmap Square(int size, const QColor &color)
{
    QPixmap p(size, size);
    p.fill(color);
    return p;
}

// Three columns of 38-pixel cells between two 4-pixel borders.
constexpr int OverviewWidth = 2 * 4 + 3 * 38;

class CourtOverviewTest : public StationTest {
protected:
    CourtOverviewTest() : Pictures(32, 32)
    {
        Pictures.Add(Square(32, FreeColor));
        for (int kind = 1; kind <= 7; ++kind)
            Pictures.Add(Square(32, OverlayColor(kind)));
        Overview.SetImageList(&Pictures);
        Overview.SetCourtImageIndex(0);
        Overview.SetCourtBusyImageIndex(1);
        Overview.resize(OverviewWidth, 10);
    }

    QImage Paint()
    {
        Overview.SetTournament(&T);
        Overview.CalcSize();
        return Overview.grab().toImage();
    }

    // The band below the pictures that holds captions of one line, and the
    // step from one row to the next.
    int Band() const
    {
        const QFontMetrics metrics(Overview.font());
        return 1 + metrics
                       .boundingRect(QRect(0, 0, 38, 1000), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                                     QStringLiteral("1"))
                       .height();
    }
    int Pitch() const { return 46 + Band(); }
    // A point of court i's picture.
    QPoint PicturePoint(int i) const { return QPoint(4 + (i % 3) * 38 + 3 + 2, 4 + (i / 3) * Pitch() + 30); }
    // A point of the background right below court i's cell and caption.
    QPoint BelowCell(int i) const { return QPoint(4 + (i % 3) * 38 + 1, 4 + (i / 3) * Pitch() + 32 + Band() + 2); }

    QColor Face() const { return Overview.palette().color(QPalette::Button); }

    static QColor Dimmed(const QColor &c)
    {
        QImage img(1, 1, QImage::Format_RGB32);
        img.fill(c);
        QPainter p(&img);
        p.fillRect(img.rect(), QColor(0, 0, 0, 50));
        p.end();
        return img.pixelColor(0, 0);
    }

    TImageList Pictures;
    TCourtOverview Overview;
};

TEST_F(CourtOverviewTest, FreeCourtsShowTheFreePictureAndBusyOnesTheOverlayOfTheirKind)
{
    TCourt *free = NewCourt(1, QStringLiteral("1"));
    TCourt *singles = NewCourt(2, QStringLiteral("2"));
    TCourt *doubles = NewCourt(3, QStringLiteral("3"));
    TCourt *rubber = NewCourt(4, QStringLiteral("4"));
    TCourt *noEvent = NewCourt(5, QStringLiteral("5"));
    // Women's singles: kind 2; mixed doubles: kind 5.
    singles->Match = NewMatch(10, NewDraw(1, QStringLiteral("WS"), NewEvent(1, QStringLiteral("WS"), 1, 2)));
    doubles->Match = NewMatch(20, NewDraw(2, QStringLiteral("XD"), NewEvent(2, QStringLiteral("XD"), 2, 3)));
    // A court with only a rubber on it is free in the overview.
    rubber->SubMatch = T.SubMatches->Add();
    noEvent->Match = NewMatch(30, NewDraw(3, QStringLiteral("none"), nullptr));
    (void)free;

    const QImage img = Paint();
    ASSERT_EQ(img.size(), QSize(OverviewWidth, 4 + 2 * (40 + Band()) + 6));
    EXPECT_EQ(img.pixelColor(PicturePoint(0)), FreeColor);
    EXPECT_EQ(img.pixelColor(PicturePoint(1)), OverlayColor(2));
    EXPECT_EQ(img.pixelColor(PicturePoint(2)), OverlayColor(5));
    EXPECT_EQ(img.pixelColor(PicturePoint(3)), FreeColor);
    // A match without an event still shows the court as busy.
    EXPECT_EQ(img.pixelColor(PicturePoint(4)), OverlayColor(1));
    // The strip's background is the button face; the cell's left margin too.
    EXPECT_EQ(img.pixelColor(1, 1), Face());
    EXPECT_EQ(img.pixelColor(4 + 1, 4 + 20), Face());
    EXPECT_EQ(img.pixelColor(BelowCell(0)), Face());
}

TEST_F(CourtOverviewTest, TheStationsOwnPicturesShowEveryKindOfMatchBusy)
{
    // The main window's pictures: the mat, and the busy overlays by kind.
    TImageList small(16, 16), large(32, 32);
    FillStationImages(small, large);
    Overview.SetImageList(&large);
    Overview.SetCourtImageIndex(siMat);
    Overview.SetCourtBusyImageIndex(siCourtBusy);
    Overview.resize(2 * 4 + 8 * 38, 10);
    // (event type, gender) of each kind: singles and doubles of men, women,
    // mixed and neither; the same caption on every court.
    struct TKind {
        int EventType, Gender, Kind;
    };
    const TKind kinds[] = {{1, 1, 1}, {1, 2, 2}, {2, 1, 3}, {2, 2, 4}, {2, 3, 5}, {1, 0, 6}, {2, 0, 7}};
    NewCourt(1, QStringLiteral("M"));
    int id = 2;
    for (const TKind &k : kinds) {
        TEvent *event = NewEvent(id, QStringLiteral("E%1").arg(id), k.EventType, k.Gender);
        ASSERT_EQ(event->MatchTypeIconIndex(), k.Kind);
        NewCourt(id, QStringLiteral("M"))->Match = NewMatch(id, NewDraw(id, QStringLiteral("D"), event));
        ++id;
    }
    const QImage img = Paint();
    auto cell = [&](int i) { return img.copy(QRect(4 + i * 38, 4, 38, 32)); };
    const QImage free = cell(0);
    for (int i = 1; i <= 7; ++i) {
        EXPECT_NE(cell(i), free) << "kind " << i << " looks free";
        for (int j = 1; j < i; ++j)
            EXPECT_NE(cell(i), cell(j)) << "kinds " << i << " and " << j;
    }
}

TEST_F(CourtOverviewTest, CourtsOfOtherLocationsAreDimmed)
{
    TLocation *hall = NewLocation(1, QStringLiteral("Hall"));
    TLocation *annex = NewLocation(2, QStringLiteral("Annex"));
    NewCourt(1, QStringLiteral("1"), hall);
    NewCourt(2, QStringLiteral("2"), annex);
    NewCourt(3, QStringLiteral("3"));

    QImage img = Paint();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(img.pixelColor(PicturePoint(i)), FreeColor) << "no location chosen, court " << i;
        EXPECT_EQ(img.pixelColor(BelowCell(i)), Face()) << i;
    }

    Overview.Location = hall;
    img = Paint();
    EXPECT_EQ(img.pixelColor(PicturePoint(0)), FreeColor);
    EXPECT_EQ(img.pixelColor(BelowCell(0)), Face());
    // Another location, and no location at all: both dimmed, the six
    // pixels below the cell as well.
    for (int i = 1; i < 3; ++i) {
        EXPECT_EQ(img.pixelColor(PicturePoint(i)), Dimmed(FreeColor)) << i;
        EXPECT_EQ(img.pixelColor(BelowCell(i)), Dimmed(Face())) << i;
    }
    EXPECT_NE(Dimmed(FreeColor), FreeColor);
}

TEST_F(CourtOverviewTest, ItemAtFindsTheCellsDrawnLast)
{
    for (int i = 1; i <= 5; ++i)
        NewCourt(i, QStringLiteral("C%1").arg(i));
    Overview.SetTournament(&T);
    // Before the first paint no court has a cell.
    EXPECT_EQ(Overview.ItemAt(10, 10), nullptr);
    Paint();

    struct Case {
        int x, y, court; // 0: none
    };
    const Case cases[] = {
        {4, 4, 1},
        {4 + 37, 4 + 31, 1}, // the cell's corners
        {4 + 38, 4, 2},
        {4 + 76, 20, 3}, // right edge belongs to the next
        {4, 4 + 32, 0},
        {3, 4, 0}, // bottom edge and the border
        {4 + 10, 4 + Pitch(), 4},
        {4 + 38, 4 + Pitch(), 5}, // second row
        {4 + 76, 4 + Pitch(), 0}, // no sixth court
    };
    for (const Case &c : cases) {
        TCourt *found = Overview.ItemAt(c.x, c.y);
        EXPECT_EQ(found, c.court ? T.Courts->Items(c.court - 1) : nullptr) << c.x << "," << c.y;
    }
    EXPECT_EQ(T.Courts->Items(4)->ItemRect, QRect(4 + 38, 4 + Pitch(), 38, 32));

    Overview.SetTournament(nullptr);
    EXPECT_EQ(Overview.ItemAt(4, 4), nullptr);
}

TEST_F(CourtOverviewTest, HeightFollowsTheCourtsUpToFourRows)
{
    struct Case {
        int courts, width, height;
    };
    const int row = 40 + Band();
    const Case cases[] = {
        {0, OverviewWidth, 0},
        {1, OverviewWidth, 4 + row},
        {3, OverviewWidth, 4 + row},
        {4, OverviewWidth, 4 + 2 * row + 6},
        {13, 2 * 4 + 38, 4 + 4 * row + 3 * 6}, // one column: still four rows
        {2, 10, 4 + 2 * row + 6},              // narrower than a cell: one column
    };
    for (const Case &c : cases) {
        T.Clear();
        for (int i = 0; i < c.courts; ++i)
            NewCourt(i + 1, QString::number(i + 1));
        Overview.setMinimumHeight(0);
        Overview.setMaximumHeight(QWIDGETSIZE_MAX);
        Overview.resize(c.width, 10);
        Overview.SetTournament(&T);
        Overview.CalcSize();
        EXPECT_EQ(Overview.height(), c.height) << c.courts << " courts, width " << c.width;
    }
}

TEST_F(CourtOverviewTest, CourtsBelowFourRowsCannotBePointedAt)
{
    for (int i = 1; i <= 13; ++i)
        NewCourt(i, QString::number(i));
    Overview.resize(2 * 4 + 38, 10);
    Paint();
    // The thirteenth court would lie in row 13, far below the visible
    // strip: it is given no cell, and nothing is found where it would be.
    EXPECT_EQ(T.Courts->Items(3)->ItemRect.top(), 4 + 3 * Pitch());
    EXPECT_TRUE(T.Courts->Items(12)->ItemRect.isEmpty());
    EXPECT_EQ(Overview.ItemAt(4 + 5, 4 + 12 * Pitch() + 5), nullptr);
}

// However many courts the tournament holds, a paint draws, measures and
// gives a cell to the courts in view alone (at most four rows), and a hit
// test looks at those alone.
TEST_F(CourtOverviewTest, APaintTouchesOnlyTheCourtsInView)
{
    const QRect untouched(-7, -7, 1, 1);
    for (const int count : {5, 100000}) {
        SCOPED_TRACE(count);
        T.Clear();
        for (int i = 0; i < count; ++i)
            NewCourt(3000000 + i, QStringLiteral("C%1").arg(i))->ItemRect = untouched;
        const QImage img = Paint();
        const int inView = std::min(count, 4 * 3);
        int given = 0;
        for (const TCourt *court : *T.Courts)
            given += court->ItemRect != untouched ? 1 : 0;
        EXPECT_EQ(given, inView);
        const int rows = std::min(4, (count + 2) / 3);
        EXPECT_EQ(img.height(), 4 + rows * (40 + Band()) + (rows - 1) * 6);
        // The last court in view is found where it is drawn; the first
        // one out of view nowhere.
        const TCourt *last = T.Courts->Items(inView - 1);
        EXPECT_EQ(Overview.ItemAt(last->ItemRect.center().x(), last->ItemRect.center().y()), last);
        if (count > inView) {
            EXPECT_EQ(T.Courts->Items(inView)->ItemRect, untouched);
        }
    }
}

TEST_F(CourtOverviewTest, CourtWithoutNameShowsItsPosition)
{
    NewCourt(1, QStringLiteral("A"));
    NewCourt(2, QString());
    const QImage unnamed = Paint();

    T.Courts->Items(1)->Name = QStringLiteral("2");
    const QImage numbered = Paint();
    T.Courts->Items(1)->Name = QStringLiteral("7");
    const QImage other = Paint();

    EXPECT_EQ(unnamed, numbered);
    EXPECT_NE(unnamed, other);
}

TEST_F(CourtOverviewTest, CaptionsAreBlackWithAWhiteHalo)
{
    Overview.SetImageList(nullptr);
    NewCourt(1, QStringLiteral("WWW"));
    const QImage img = Paint();
    // Without pictures the cells are 32 x 32 and the caption still goes
    // below the court's cell.
    EXPECT_EQ(T.Courts->Items(0)->ItemRect, QRect(4, 4, 38, 32));
    int black = 0, white = 0, other = 0;
    for (int y = 4 + 32; y < 4 + 32 + Band(); ++y)
        for (int x = 4; x < 4 + 38; ++x) {
            const QColor c = img.pixelColor(x, y);
            if (c == Qt::black)
                ++black;
            else if (c == Qt::white)
                ++white;
            else if (c != Face())
                ++other;
        }
    EXPECT_GT(black, 0);
    EXPECT_GT(white, 0);
    // No picture is drawn.
    EXPECT_EQ(img.pixelColor(PicturePoint(0)), Face());
}

// A caption wider than its cell wraps at its words onto two lines at most
// ("Court" / "12"; a hall and court, "Sportcentrum" / "Hall B Court 3"),
// each line too wide for the cell cut with an ellipsis; a name of one word
// (a mat name of 10,000 characters) stays on one line and ends in an
// ellipsis, as the lists show a name too long for its column: the strip
// is never more than two lines of captions high.
TEST_F(CourtOverviewTest, ACaptionWiderThanItsCellTakesTwoLinesAtMostAndEndsInAnEllipsis)
{
    NewCourt(1, QStringLiteral("1"));
    const int oneLine = Paint().height();
    const QFontMetrics metrics(Overview.font());
    const auto elided = [&](const QString &text) { return metrics.elidedText(text, Qt::ElideRight, 38); };
    const QString longWord(10000, u'W');
    const QString longMat = QStringLiteral("Mat ") + QString(9996, u'a');
    struct TCase {
        QString Name;
        QString Shown; // the lines shown
        int Lines;
    } const cases[] = {
        {QStringLiteral("Court 12"), QStringLiteral("Court\n12"), 2},
        {QStringLiteral("Show Court 1003"), QStringLiteral("Show\n") + elided(QStringLiteral("Court 1003")), 2},
        {QStringLiteral("Sportcentrum Hall B Court 3"),
         elided(QStringLiteral("Sportcentrum")) + u'\n' + elided(QStringLiteral("Hall B Court 3")), 2},
        {longWord, elided(longWord), 1},
        {longMat, QStringLiteral("Mat\n") + elided(QString(9996, u'a')), 2},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(qPrintable(c.Name.left(30)));
        T.Courts->Items(0)->Name = c.Name;
        const QImage img = Paint();
        EXPECT_EQ(img.height(), oneLine + (c.Lines - 1) * (Band() - 1)) << "one line or two, never more";
        // Each line is the start of its words that fits, with an
        // ellipsis where it is cut: the same picture as a court named so.
        ASSERT_EQ(c.Shown.count(u'\n') + 1, c.Lines);
        if (c.Name != QStringLiteral("Court 12")) {
            ASSERT_TRUE(c.Shown.endsWith(QChar(0x2026)));
        }
        T.Courts->Items(0)->Name = QString(c.Shown).replace(u'\n', u' ');
        EXPECT_EQ(Paint(), img) << "the caption shows the start of each line that fits, with an ellipsis";
        EXPECT_EQ(Overview.CutCaptionName(T.Courts->Items(0)), QString());
        T.Courts->Items(0)->Name = c.Name;
        Paint();
        EXPECT_EQ(Overview.CutCaptionName(T.Courts->Items(0)),
                  c.Name == QStringLiteral("Court 12") ? QString() : c.Name)
            << "a cut caption's whole name shows on hover";
    }
}

// The judo mats: each caption stands below its mat's picture and never
// over it. Whatever the caption, a mat's picture is painted as the picture
// alone; the caption's dark pixels all lie in the band below it.
TEST_F(CourtOverviewTest, CaptionsStandBelowTheirPicturesNeverOverThem)
{
    TImageList small(16, 16), large(32, 32);
    FillStationImages(small, large);
    Overview.SetImageList(&large);
    Overview.SetCourtImageIndex(siMat);
    Overview.SetCourtBusyImageIndex(siCourtBusy);
    NewCourt(1, QStringLiteral("Mat 1"));
    NewCourt(2, QStringLiteral("Show Court 1003"));
    NewCourt(3, QStringLiteral("WWWW"));
    const QImage img = Paint().convertToFormat(QImage::Format_RGB32);
    QImage alone(38, 32, QImage::Format_RGB32);
    alone.fill(Face());
    {
        QPainter p(&alone);
        large.Draw(p, 3, 0, siMat);
    }
    for (int i = 0; i < 3; ++i) {
        const QRect cell = T.Courts->Items(i)->ItemRect;
        EXPECT_EQ(img.copy(cell), alone) << "the caption of mat " << i + 1 << " is drawn over its picture";
        int dark = 0;
        for (int y = cell.bottom() + 1; y < img.height(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x)
                dark += qGray(img.pixel(x, y)) < 100 ? 1 : 0;
        EXPECT_GT(dark, 0) << "mat " << i + 1 << " has its caption below";
    }
}

class CourtOverviewHintTest : public CourtOverviewTest {
protected:
    CourtOverviewHintTest()
    {
        NewCourt(1, QStringLiteral("1"));
        busy = NewCourt(2, QStringLiteral("2"));
        busy->Match = NewMatch(10, NewDraw(1, QStringLiteral("MS"), NewEvent(1, QStringLiteral("MS"))),
                               QStringLiteral("Ann"), QStringLiteral("Bea"));
        Overview.OnGetHintText = [this](TCourtOverview *sender, TCourt *court, QString &text) {
            EXPECT_EQ(sender, &Overview);
            Asked.push_back(court);
            if (court->Match)
                text = QStringLiteral("busy");
        };
        Overview.setWindowFlags(Qt::FramelessWindowHint);
    }

    void ShowAt(int x, int y)
    {
        Overview.move(x, y);
        Overview.show();
        Paint();
    }

    void MoveTo(const QPoint &pos)
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(pos), QPointF(Overview.mapToGlobal(pos)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&Overview, &move);
    }

    QPoint Centre(int i) const { return T.Courts->Items(i)->ItemRect.center(); }

    TCourt *busy = nullptr;
    std::vector<TCourt *> Asked;
};

TEST_F(CourtOverviewHintTest, BalloonAimsAtTheBusyCourtUnderTheMouse)
{
    ShowAt(300, 300);
    TCourtHintWindow *hint = Overview.HintWindow();

    MoveTo(Centre(1));
    ASSERT_TRUE(hint->isVisible());
    EXPECT_EQ(Overview.MouseCourt(), busy);
    EXPECT_EQ(Overview.HintText, QStringLiteral("busy"));
    EXPECT_EQ(hint->Data(), busy);
    const QPoint corner = Overview.mapToGlobal(busy->ItemRect.topLeft());
    EXPECT_EQ(hint->XOffset, 0);
    EXPECT_EQ(hint->geometry(), QRect(corner.x() + 16 - hint->HintWidth / 2, corner.y() - hint->HintHeight - 2,
                                      hint->HintWidth, hint->HintHeight));

    // Staying on the court asks nothing more.
    MoveTo(Centre(1) + QPoint(1, 1));
    EXPECT_EQ(Asked.size(), 1u);

    // A court without a text hides the balloon but is the mouse's court.
    MoveTo(Centre(0));
    EXPECT_FALSE(hint->isVisible());
    EXPECT_EQ(Overview.MouseCourt(), T.Courts->Items(0));
    EXPECT_EQ(Asked.size(), 2u);

    // Between courts: nothing under the mouse.
    MoveTo(Centre(1));
    EXPECT_TRUE(hint->isVisible());
    MoveTo(QPoint(1, 1));
    EXPECT_FALSE(hint->isVisible());
    EXPECT_EQ(Overview.MouseCourt(), nullptr);
}

// Hovering over a court whose caption is cut shows the court's name: a
// free court's as its tool tip, a busy court's in its balloon's title,
// before the event. A caption shown whole adds nothing.
TEST_F(CourtOverviewHintTest, HoveringOverACutCaptionShowsTheCourtsName)
{
    const QString hallCourt = QStringLiteral("Sportcentrum Hall B Court 3");
    T.Courts->Items(0)->Name = hallCourt;
    busy->Name = QStringLiteral("Sportcentrum Hall B Court 4");
    NewCourt(3, QStringLiteral("Court 12"));
    ShowAt(300, 300);
    const auto hover = [this](int i) {
        const QPoint at = Centre(i);
        QHelpEvent help(QEvent::ToolTip, at, Overview.mapToGlobal(at));
        QCoreApplication::sendEvent(&Overview, &help);
    };

    // A free court: its name as the tool tip.
    hover(0);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), hallCourt);
    EXPECT_EQ(Overview.CutCaptionName(T.Courts->Items(2)), QString()) << "\"Court\" / \"12\" shows whole";

    // A busy court: the balloon names it.
    MoveTo(Centre(1));
    TCourtHintWindow *hint = Overview.HintWindow();
    ASSERT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->S1, busy->Name + QStringLiteral(" - MS"));
    EXPECT_GE(hint->HintWidth, QFontMetrics(QToolTip::font()).horizontalAdvance(hint->S1) + 20);

    // A busy court shown whole: the balloon as it was.
    busy->Name = QStringLiteral("2");
    MoveTo(QPoint(1, 1));
    Paint();
    MoveTo(Centre(1));
    ASSERT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->S1, QStringLiteral("MS"));
    QToolTip::hideText();
}

// The pointer resting on a cut caption itself, below the court's picture,
// shows the court's name too: a free court's and a busy one's (whose
// balloon goes when the pointer leaves the picture).
TEST_F(CourtOverviewHintTest, HoveringOverTheCutCaptionItselfShowsTheCourtsName)
{
    T.Courts->Items(0)->Name = QStringLiteral("Sportcentrum Hall B Court 3");
    busy->Name = QStringLiteral("Sportcentrum Hall B Court 4");
    NewCourt(3, QStringLiteral("Court 12"));
    ShowAt(300, 300);
    const auto onCaption = [this](int i) {
        const QRect cell = T.Courts->Items(i)->ItemRect;
        return QPoint(cell.center().x(), cell.bottom() + 1 + QFontMetrics(Overview.font()).lineSpacing() / 2);
    };
    // The tool tip shown for the point; before each, the last one has
    // gone (its label closes on the event loop).
    const auto hover = [this](const QPoint &at) {
        QToolTip::hideText();
        EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 5000));
        QHelpEvent help(QEvent::ToolTip, at, Overview.mapToGlobal(at));
        QCoreApplication::sendEvent(&Overview, &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    ASSERT_LT(onCaption(0).y(), Overview.height());

    EXPECT_EQ(hover(onCaption(0)), T.Courts->Items(0)->Name);
    MoveTo(Centre(1));
    ASSERT_TRUE(Overview.HintWindow()->isVisible());
    MoveTo(onCaption(1));
    EXPECT_FALSE(Overview.HintWindow()->isVisible());
    EXPECT_EQ(hover(onCaption(1)), busy->Name);
    // A caption shown whole ("Court" / "12") adds nothing.
    EXPECT_EQ(hover(onCaption(2)), QString());
    QToolTip::hideText();
}

TEST_F(CourtOverviewHintTest, ACourtFreedByARefreshIsNoLongerTheMousesCourt)
{
    ShowAt(300, 300);
    MoveTo(Centre(1));
    ASSERT_EQ(Overview.MouseCourt(), busy);
    T.Clear();
    EXPECT_EQ(Overview.MouseCourt(), nullptr);
    // The owner recomputes the size after a refresh; the balloon goes.
    Overview.CalcSize();
    EXPECT_FALSE(Overview.HintWindow()->isVisible());
}

TEST_F(CourtOverviewHintTest, LeavingOrLosingTheFocusHidesTheBalloon)
{
    ShowAt(300, 300);
    TCourtHintWindow *hint = Overview.HintWindow();
    MoveTo(Centre(1));
    ASSERT_TRUE(hint->isVisible());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&Overview, &leave);
    EXPECT_FALSE(hint->isVisible());
    EXPECT_EQ(Overview.MouseCourt(), nullptr);

    MoveTo(Centre(1));
    ASSERT_TRUE(hint->isVisible());
    QFocusEvent focusOut(QEvent::FocusOut);
    QCoreApplication::sendEvent(&Overview, &focusOut);
    EXPECT_FALSE(hint->isVisible());
}

TEST_F(CourtOverviewHintTest, NearTheScreensLeftEdgeThePointMovesLeft)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    ShowAt(screen.left(), 300);
    TCourtHintWindow *hint = Overview.HintWindow();
    MoveTo(Centre(1));
    ASSERT_TRUE(hint->isVisible());
    const QPoint corner = Overview.mapToGlobal(busy->ItemRect.topLeft());
    const int wanted = corner.x() + 16 - hint->HintWidth / 2;
    ASSERT_LT(wanted, screen.left());
    EXPECT_EQ(hint->XOffset, wanted - screen.left());
    EXPECT_EQ(hint->geometry().left(), screen.left());
    // The point still sits 16 pixels right of the cell's left edge.
    EXPECT_EQ(hint->geometry().left() + hint->HintWidth / 2 + hint->XOffset, corner.x() + 16);
}

TEST_F(CourtOverviewHintTest, AtTheScreensRightAndTopEdgesTheBalloonStaysOnTheScreen)
{
    // A long event name: the title line, drawn one point larger than the
    // bold lines, is measured in its own font.
    busy->Match->Draw()->Event->Name = QStringLiteral("Mixed Doubles Veterans Over Fifty Consolation Plate");
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    Overview.move(screen.right() - Overview.width() + 1, screen.top());
    Overview.show();
    Paint();
    TCourtHintWindow *hint = Overview.HintWindow();
    MoveTo(Centre(1));
    ASSERT_TRUE(hint->isVisible());
    EXPECT_TRUE(screen.contains(hint->geometry())) << hint->geometry().x() << "," << hint->geometry().y();
    QFont title = QToolTip::font();
    title.setBold(true);
    if (title.pointSizeF() > 0)
        title.setPointSizeF(title.pointSizeF() + 1);
    else
        title.setPixelSize(title.pixelSize() + 1);
    EXPECT_GE(hint->HintWidth, QFontMetrics(title).horizontalAdvance(hint->S1) + 20);
    // The point stays on the box, as near the court as the box allows.
    const int tip = hint->HintWidth / 2 + hint->XOffset;
    EXPECT_GE(tip, 10);
    EXPECT_LE(tip, hint->HintWidth - 10);
}

TEST_F(CourtOverviewHintTest, ClicksAndMouseDownReachTheOwner)
{
    ShowAt(300, 300);
    int clicks = 0, doubleClicks = 0;
    std::vector<std::pair<Qt::MouseButton, QPoint>> downs;
    Overview.OnClick = [&](TCourtOverview *) { ++clicks; };
    Overview.OnDblClick = [&](TCourtOverview *) { ++doubleClicks; };
    Overview.OnMouseDown = [&](TCourtOverview *, Qt::MouseButton b, Qt::KeyboardModifiers, const QPoint &p) {
        downs.emplace_back(b, p);
    };

    QTest::mouseClick(&Overview, Qt::LeftButton, {}, Centre(1));
    EXPECT_EQ(clicks, 1);
    QTest::mouseClick(&Overview, Qt::RightButton, {}, Centre(0));
    EXPECT_EQ(clicks, 1);
    ASSERT_EQ(downs.size(), 2u);
    EXPECT_EQ(downs[1], std::make_pair(Qt::RightButton, Centre(0)));

    // A double click as the window system delivers it: press, release,
    // press, double click, release.
    clicks = 0;
    const QPoint at = Centre(1);
    const QEvent::Type sequence[] = {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonPress,
                                     QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease};
    for (QEvent::Type type : sequence) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, QPointF(at), QPointF(Overview.mapToGlobal(at)), Qt::LeftButton, held, Qt::NoModifier);
        QCoreApplication::sendEvent(&Overview, &e);
    }
    EXPECT_EQ(doubleClicks, 1);
    // Only the first release of the double click is a click.
    EXPECT_EQ(clicks, 1);
}

TEST_F(CourtOverviewHintTest, DropsAreAcceptedOnlyWhenTheOwnerSaysSo)
{
    ShowAt(300, 300);
    QMimeData data;
    const QPoint at = Centre(1);
    {
        QDragEnterEvent enter(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&Overview, &enter);
        EXPECT_FALSE(enter.isAccepted());
    }
    QPoint askedAt, droppedAt;
    Overview.OnDragOver = [&](TCourtOverview *, QObject *, const QPoint &p, bool &accept) {
        askedAt = p;
        accept = true;
    };
    Overview.OnDragDrop = [&](TCourtOverview *sender, QObject *, const QPoint &p) {
        droppedAt = p;
        EXPECT_EQ(sender->ItemAt(p.x(), p.y()), busy);
    };
    QDragEnterEvent enter(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&Overview, &enter);
    EXPECT_TRUE(enter.isAccepted());
    const QPoint to = Centre(0);
    QDragMoveEvent move(to, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&Overview, &move);
    EXPECT_TRUE(move.isAccepted());
    EXPECT_EQ(askedAt, to);
    QDropEvent drop(QPointF(at), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&Overview, &drop);
    EXPECT_EQ(droppedAt, at);
}

} // namespace

// A court's name as long as a host may send it, on a cut caption: the tool
// tip and the balloon's title show its start and end in an ellipsis, no
// wider than the screen (they took the whole name's width, some 100,000
// pixels).
TEST_F(CourtOverviewHintTest, ACourtsNameAsLongAsAHostSendsIsCutToTheScreenOnHover)
{
    const QString longName = QString(10000, u'W');
    T.Courts->Items(0)->Name = longName;
    busy->Name = longName;
    ShowAt(300, 300);
    const int screenWidth = Overview.screen()->availableGeometry().width();

    const QPoint at = Centre(0);
    QHelpEvent help(QEvent::ToolTip, at, Overview.mapToGlobal(at));
    QCoreApplication::sendEvent(&Overview, &help);
    ASSERT_TRUE(QToolTip::isVisible());
    const QString tip = QToolTip::text();
    EXPECT_TRUE(tip.endsWith(QChar(0x2026))) << tip.size();
    EXPECT_TRUE(longName.startsWith(tip.chopped(1)));
    EXPECT_GT(tip.size(), 10);
    EXPECT_LE(QFontMetrics(QToolTip::font()).horizontalAdvance(tip), screenWidth);
    QToolTip::hideText();

    MoveTo(Centre(1));
    TCourtHintWindow *hint = Overview.HintWindow();
    ASSERT_TRUE(hint->isVisible());
    EXPECT_LE(hint->HintWidth, screenWidth);
    EXPECT_LE(hint->geometry().width(), screenWidth);
    EXPECT_TRUE(hint->S1.endsWith(QChar(0x2026))) << hint->S1.size();
    EXPECT_TRUE(longName.startsWith(hint->S1.chopped(1)));
    // Each line within the balloon.
    QFont title = QToolTip::font();
    title.setBold(true);
    EXPECT_LE(QFontMetrics(title).horizontalAdvance(hint->S1), hint->HintWidth);
}
