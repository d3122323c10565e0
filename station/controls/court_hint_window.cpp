/*
 * Shows a balloon with up to three lines about what is being played on a court. CalcHintRect must
 * run first: it composes the lines, cuts them to the screen and sets the balloon's size.
 * ActivateHint then places, shapes and shows the window, and each paint renders the balloon anew
 * from the stored lines. Painting only tests the court pointer for null and reads no data from it,
 * so the texts stay as they were when composed.
 */
#include "station/controls/court_hint_window.h"

#include "model/base/date_texts.h"
#include "model/competition/event.h"
#include "model/draws/draw.h"
#include "model/draws/match.h"
#include "model/draws/sub_match.h"
#include "model/people/player.h"
#include "model/schedule/court.h"
#include "model/tournament/tournament.h"
#include "reports/core/text_fit.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QRegion>
#include <QScreen>
#include <QStringList>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace {

QString Tr(const char *text)
{
    return QCoreApplication::translate("CourtHintWindow", text);
}

QFont BoldHintFont()
{
    QFont f = QToolTip::font();
    f.setBold(true);
    return f;
}

// The title's font: the bold hint font one point larger.
QFont TitleHintFont()
{
    // A font whose size was set in pixels reports a point size of -1; it grows by one pixel
    // instead.
    QFont title = BoldHintFont();
    if (title.pointSizeF() > 0)
        title.setPointSizeF(title.pointSizeF() + 1);
    else
        title.setPixelSize(title.pixelSize() + 1);
    return title;
}

// Delphi-style rectangle (right and bottom edges outside) as a QRect.
QRect Edges(int left, int top, int right, int bottom)
{
    // A QRect made from two points includes the second one, hence the subtraction: Edges(4, 4,
    // 197, 30) covers x 4 to 196 and y 4 to 29.
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

QString PlayerNames(std::initializer_list<const TPlayer *> players)
{
    QStringList names;
    // Null players are skipped, so a side with one player shows no "+".
    for (const TPlayer *p : players)
        if (p)
            names << p->FLName();
    return names.join(u'+');
}

// The line within ROOM pixels: whole, or a start of it that ends in "..."
// (one character). Only a start of a name as long as a host sends is
// measured.
QString LineWithin(const QFontMetrics &AMetrics, const QString &ALine, int ARoom)
{
    const QString start = TextStartPastWidth(QFontMetricsF(AMetrics), ALine, ARoom);
    // The sizes are compared first, so a line that was shortened is never measured whole.
    if (start.size() == ALine.size() && AMetrics.horizontalAdvance(ALine) <= ARoom)
        return ALine;
    return AMetrics.elidedText(start, Qt::ElideRight, std::max(ARoom, 0));
}

} // namespace

TCourtHintWindow::TCourtHintWindow(QWidget *AOwner)
    : QWidget(AOwner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    // The hint must neither take the focus nor activate itself, or it would interrupt work in the
    // window below.
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setFont(QToolTip::font());
    setPalette(QToolTip::palette());
}

TDateTime TCourtHintWindow::CurrentTime() const
{
    return Clock ? Clock() : Now();
}

QRect TCourtHintWindow::CalcHintRect(int AMaxWidth, const QString &AHint, TCourt *AData)
{
    // This rectangle measures AHint, not the three court lines. ActivateHint takes only the
    // position from the rectangle it is given and the size from HintWidth and HintHeight.
    const QRect text = QFontMetrics(font()).boundingRect(QRect(0, 0, std::max(AMaxWidth, 1), 0),
                                                         Qt::AlignLeft | Qt::TextWordWrap, AHint);
    const QRect result(0, 0, text.width() + 6, text.height() + 2);

    FData = AData;
    // Back to the smallest size each time, so that a wide hint does not leave the next one wide.
    HintWidth = 200;
    HintHeight = 84;
    ComposeLines(AData);

    // Each line measured in the font it is drawn in, so that none is cut.
    const QFontMetrics title(TitleHintFont());
    const QFontMetrics bold(BoldHintFont());
    const QFontMetrics plain(QToolTip::font());
    // No wider than the screen: a line longer than that (a court's or an
    // event's name as long as a host sends it) ends in an ellipsis.
    const QScreen *shown = screen();
    // A screen 1920 wide allows a balloon of 1880 and text of 1860: the 20 pixels are the 10 left
    // of the text and 10 to its right. The limit never falls below HintWidth, here still 200.
    const int most = std::max(HintWidth, (shown ? shown->availableGeometry().width() : 1920) - 40);
    S1 = LineWithin(title, S1, most - 20);
    S2 = LineWithin(bold, S2, most - 20);
    S3 = LineWithin(bold, S3, most - 20);
    // The widest line decides: a title of 250 pixels gives a balloon of 270.
    HintWidth = std::max({HintWidth, title.horizontalAdvance(S1) + 20, bold.horizontalAdvance(S2) + 20,
                          bold.horizontalAdvance(S3) + 20, plain.horizontalAdvance(S3) + 20});
    return result;
}

void TCourtHintWindow::ComposeLines(TCourt *ACourt)
{
    // Cleared before the null test, so that no text of an earlier court remains.
    S1.clear();
    S2.clear();
    S3.clear();
    if (!ACourt)
        return;
    const TTournament *t = ACourt->Tournament();
    const uint8_t timeStyle = t ? t->TimeDisplayStyle : 0;
    auto startText = [&](TDateTime start) -> QString {
        // A match put on its court without a start time (as a host may
        // send it) has no time to show and no minutes to count.
        if (start == 0)
            return Tr("Start:");
        // Times count in days, and the distance is taken without its sign: a start a quarter of an
        // hour ago, 1/96 of a day, gives 15, and so does one a quarter of an hour ahead.
        const long long minutes = std::llround(std::abs(CurrentTime() - start) * MinsPerDay);
        return Tr("Start:") + u' ' + FormatDisplayTime(start, timeStyle) + u' ' + Tr("(%1 minutes)").arg(minutes);
    };

    if (const TMatch *m = ACourt->Match) {
        const TEvent *event = m->Draw() ? m->Draw()->Event : nullptr;
        S1 = event ? event->FullName() : QString();
        S2 = m->Team1(false, false, true) + QStringLiteral(" - ") + m->Team2(false, false, true);
        S3 = startText(m->StartTime);
    }
    // Comes after the match and replaces all three lines, so a sub-match wins when the court has
    // both. Without a parent match the first two stay empty.
    if (const TSubMatch *r = ACourt->SubMatch) {
        const QString side1 = PlayerNames({r->Team1Player1, r->Team1Player2, r->Team1Player3});
        const QString side2 = PlayerNames({r->Team2Player1, r->Team2Player2, r->Team2Player3});
        S1.clear();
        S2.clear();
        if (const TMatch *parent = r->Match) {
            S1 = (parent->Draw() ? parent->Draw()->DrawName() : QString()) + QStringLiteral(" - ") + parent->RoundName;
            S2 = parent->Team1(false, false, true) + QStringLiteral(" - ") + parent->Team2(false, false, true);
        }
        // The line break does not start a new line on the balloon, because RenderBalloon draws
        // with TextSingleLine, which treats it as a blank.
        S3 = r->MatchTypeName() + QStringLiteral(" : ") + side1 + QStringLiteral(" - ") + side2 +
             QStringLiteral("\r\n") + startText(r->StartTime);
    }
    // Done last, so that the name precedes either kind of title. A court with nothing on it shows
    // its name alone; a null court has returned above and shows none.
    if (!CourtName.isEmpty())
        S1 = S1.isEmpty() ? CourtName : CourtName + QStringLiteral(" - ") + S1;
}

void TCourtHintWindow::ActivateHintData(const QRect &ARect, const QString &AHint, TCourt *)
{
    ActivateHint(ARect, AHint);
}

void TCourtHintWindow::ActivateHint(const QRect &ARect, const QString &)
{
    FCurrAlpha = 254;
    setGeometry(ARect.left(), ARect.top(), HintWidth, HintHeight);
    setWindowOpacity(FCurrAlpha / 255.0);
    // The mask needs the current width and height, as the shape is computed from them. Without it
    // the corners beside the tip would show as black, since RenderBalloon makes every pixel
    // opaque.
    setMask(QRegion(BalloonPoints(), Qt::WindingFill));
    show();
    raise();
    // show() does nothing on a window already visible, so the repaint is requested explicitly to
    // bring in new lines.
    update();
}

QPolygon TCourtHintWindow::BalloonPoints() const
{
    const int w = HintWidth;
    const int h = HintHeight;
    // The x of the tip. With a width of 200, a height of 84 and no offset, the tip is at (100, 84)
    // and its base runs from 90 to 110 at y 74. XOffset moves the tip only, not the body.
    const int c = w / 2 + XOffset;
    QPolygon points;
    points << QPoint(0, 0) << QPoint(w, 0) << QPoint(w, h - 10) << QPoint(c + 10, h - 10) << QPoint(c, h)
           << QPoint(c - 10, h - 10) << QPoint(0, h - 10);
    return points;
}

void TCourtHintWindow::RenderBalloon()
{
    const QRect r(0, 0, HintWidth, HintHeight);
    // Made anew for each paint, because the size may differ from the last hint's.
    FBitmap = QImage(HintWidth, HintHeight, QImage::Format_ARGB32);
    FBitmap.fill(QColor(0, 0, 0, 0));

    QPainter p(&FBitmap);
    p.setBrush(Qt::white);
    p.setPen(QPen(QColor(51, 153, 255), 2));
    p.drawPolygon(BalloonPoints(), Qt::WindingFill);

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(205, 230, 247));
    p.drawRect(Edges(4, 4, HintWidth - 3, 30));
    p.setBrush(Qt::NoBrush);

    // With a null court the balloon and its title band are drawn without text.
    if (FData) {
        const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
        p.setPen(Qt::black);
        p.setFont(TitleHintFont());
        // QRect::right() is the last column inside, 199 for a width of 200; adding 1 gives the
        // outer edge that Edges expects.
        p.drawText(Edges(r.left() + 10, r.top() + 4, r.right() + 1, r.top() + 30), flags, S1);
        p.setFont(BoldHintFont());
        p.drawText(Edges(r.left() + 10, r.top() + 34, r.right() + 1, r.top() + 52), flags, S2);
        p.setFont(QToolTip::font());
        p.drawText(Edges(r.left() + 10, r.top() + 52, r.right() + 1, r.top() + 70), flags, S3);
    }
    p.end();

    // The whole image is opaque; the window's shape cuts the balloon out.
    for (int y = 0; y < FBitmap.height(); ++y) {
        // The cast relies on Format_ARGB32, which keeps each pixel as one QRgb with colours not
        // multiplied by alpha, so alpha can change alone.
        auto *line = reinterpret_cast<QRgb *>(FBitmap.scanLine(y));
        for (int x = 0; x < FBitmap.width(); ++x)
            line[x] = qRgba(qRed(line[x]), qGreen(line[x]), qBlue(line[x]), 255);
    }
}

void TCourtHintWindow::paintEvent(QPaintEvent *)
{
    RenderBalloon();
    QPainter p(this);
    // Source mode replaces what the translucent window holds instead of blending with it.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, 0, FBitmap);
}
