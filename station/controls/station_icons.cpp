/*
 * Draws the desk's icons in code and supplies them to a small and a large image list.
 * FillStationImages empties each list and gives it a callback; when a list asks for a picture,
 * Picture clears a square canvas, scales a 16 x 16 design to the list's width and chooses the
 * drawing by its si constant. Motifs with more detail or several uses go to helpers such as
 * Person, Sheet and EventStatus, which work in the same units. All of them share one painter,
 * whose pen and brush stay as the last step left them, so the order of calls decides colours and
 * overlaps.
 */
#include "station/controls/station_icons.h"

#include "platform/image_list.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>

namespace {

// The busy court's overlay for a kind of match (TEvent::MatchTypeIconIndex:
// 1 men's singles, 2 women's singles, 3 men's doubles, 4 women's doubles,
// 5 mixed doubles, 6 other singles, 7 other doubles): an orange badge in
// the court's corner with one player for singles, two for doubles, blue
// for men and boys, rose for women and girls, white for the rest.
void BusyCourt(QPainter &p, int kind)
{
    const QColor man(0x20, 0x60, 0xE0);
    const QColor woman(0xE0, 0x30, 0x80);
    const QColor other(Qt::white);
    QColor players[2];
    int count = 1;
    switch (kind) {
    case 1:
        players[0] = man;
        break;
    case 2:
        players[0] = woman;
        break;
    case 3:
        players[0] = players[1] = man;
        count = 2;
        break;
    case 4:
        players[0] = players[1] = woman;
        count = 2;
        break;
    case 5:
        players[0] = man;
        players[1] = woman;
        count = 2;
        break;
    case 7:
        players[0] = players[1] = other;
        count = 2;
        break;
    // Kind 6 lands here together with any number that has no case of its own. count keeps its
    // initial 1, so players[1] stays unset and the loop below does not reach it.
    default:
        players[0] = other;
        break;
    }
    p.setPen(QPen(QColor(60, 60, 60), 0.8));
    p.setBrush(QColor(0xF0, 0x80, 0x20));
    p.drawRoundedRect(QRectF(6.5, 8.5, 9, 7), 2, 2);
    p.setPen(QPen(QColor(40, 40, 40), 0.6));
    // Row 0 holds the singles centre, row 1 the two doubles centres; the 0 in row 0 is never read.
    // The badge runs from 6.5 to 15.5, so 11 is its middle, and 8.9 and 13.1 lie 2.1 to either
    // side. With a radius of 1.8 the two discs span 7.1 to 10.7 and 11.3 to 14.9, which keeps them
    // apart and inside the badge.
    const double centres[2][2] = {{11, 0}, {8.9, 13.1}};
    for (int i = 0; i < count; ++i) {
        p.setBrush(players[i]);
        const double x = count == 1 ? centres[0][0] : centres[1][i];
        p.drawEllipse(QPointF(x, 12), 1.8, 1.8);
    }
}

// A figure of a person: head and shoulders in colour.
void Person(QPainter &p, const QColor &colour, double x, double y, double scale = 1.0)
{
    // x and y give the top left corner of a figure 11 wide and 12 high before scaling; the head
    // spans 3 to 8 and is centred on 5.5. The pen width does not follow scale, so a smaller figure
    // keeps the same outline. Pen and brush are left changed for the caller.
    p.setPen(QPen(QColor(60, 60, 60), 0.8));
    p.setBrush(colour);
    p.drawEllipse(QRectF(x + 3 * scale, y, 5 * scale, 5 * scale));
    QPainterPath body;
    body.moveTo(x, y + 12 * scale);
    // Both control points lie at 6, but the curve only approaches them: halfway along it is at 12
    // x 0.25 + 6 x 0.75 = 7.5. The shoulders therefore stay 2.5 units below the head, which ends
    // at 5.
    body.cubicTo(x, y + 6 * scale, x + 11 * scale, y + 6 * scale, x + 11 * scale, y + 12 * scale);
    body.closeSubpath();
    p.drawPath(body);
}

// A sheet of paper with its top right corner folded.
void Sheet(QPainter &p, const QPen &outline)
{
    // The sheet covers x 3.5 to 12.5 and y 1.5 to 14.5, the limits for lines a caller rules on it
    // afterwards. The outline pen stays set, so ruling in another colour needs a new pen first.
    p.setPen(outline);
    p.setBrush(Qt::white);
    QPainterPath sheet;
    sheet.moveTo(3.5, 1.5);
    sheet.lineTo(10, 1.5);
    sheet.lineTo(12.5, 4);
    sheet.lineTo(12.5, 14.5);
    sheet.lineTo(3.5, 14.5);
    sheet.closeSubpath();
    p.drawPath(sheet);
}

// A thick arrow up (or down) in the middle of the picture.
void VerticalArrow(QPainter &p, bool up)
{
    QPolygonF arrow({QPointF(8, 2), QPointF(14, 8), QPointF(10.5, 8), QPointF(10.5, 14), QPointF(5.5, 14),
                     QPointF(5.5, 8), QPointF(2, 8)});
    // Mirrors the shape about y = 8: the tip moves from 2 to 14 and the foot of the shaft from 14
    // to 2. The loop must take the points by reference, or the mirrored values would be lost.
    if (!up)
        for (QPointF &point : arrow)
            point.setY(16 - point.y());
    p.setPen(QPen(QColor(0x20, 0x40, 0x90), 1));
    p.setBrush(QColor(0x40, 0x80, 0xE0));
    p.drawPolygon(arrow);
}

// A small bracket of two pairs joined to a final, in the pen given.
void Bracket(QPainter &p, const QPen &pen)
{
    // Each join starts from the middle of the bar before it: the pairs at 2.5 and 6.5 and at 9.5
    // and 13.5 lead on at 4.5 and 11.5, and those two at 8. Moving one line means recomputing
    // those to its right.
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(1.5, 2.5), QPointF(6, 2.5), QPointF(6, 6.5), QPointF(1.5, 6.5)}));
    p.drawPolyline(QPolygonF({QPointF(1.5, 9.5), QPointF(6, 9.5), QPointF(6, 13.5), QPointF(1.5, 13.5)}));
    p.drawPolyline(QPolygonF({QPointF(6, 4.5), QPointF(10, 4.5), QPointF(10, 11.5), QPointF(6, 11.5)}));
    p.drawLine(QPointF(10, 8), QPointF(14.5, 8));
}

// A clock face whose dial is filled from twelve o'clock clockwise by the
// share given (0 to 1) in the colour given.
void ScheduleClock(QPainter &p, double share, const QColor &fill)
{
    const QRectF face(1.5, 1.5, 13, 13);
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(Qt::white);
    p.drawEllipse(face);
    // A share of 0 leaves the dial white and the fill colour unused. The coloured disc is inset by
    // 1.5 and runs from 3 to 13, which leaves a white ring inside the rim.
    if (share > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        // Qt counts angles in sixteenths of a degree, anticlockwise from three o'clock, so 90 * 16
        // starts at twelve and the minus sign turns the span clockwise. A share of 0.5 gives
        // -2880, or 180 degrees, and ends at six o'clock. From 1 upwards the whole disc is drawn
        // instead of a pie.
        if (share >= 1)
            p.drawEllipse(face.adjusted(1.5, 1.5, -1.5, -1.5));
        else
            p.drawPie(face.adjusted(1.5, 1.5, -1.5, -1.5), 90 * 16, -int(share * 360 * 16));
    }
    // The hands come after the fill, which would otherwise cover them. They show the same time
    // whatever the share.
    p.setPen(QPen(QColor(30, 30, 30), 1.3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8, 8), QPointF(8, 4));
    p.drawLine(QPointF(8, 8), QPointF(11, 9.5));
}

// The picture of an event's state: what the desk can do with it yet.
void EventStatus(QPainter &p, int index)
{
    switch (index) {
    case siEventNoRoster:
        // Nobody entered: a grey figure with a red bar across it.
        Person(p, QColor(0xC0, 0xC0, 0xC0), 2.5, 2);
        p.setPen(QPen(QColor(0xD0, 0x20, 0x20), 1.8, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(2, 14), QPointF(14, 2));
        break;
    case siEventNoDraws:
        // Players, but no draw yet: a faint dashed bracket.
        Bracket(p, QPen(QColor(0xA0, 0xA0, 0xA0), 1.2, Qt::DashLine));
        break;
    case siEventNoPlayersInDraw:
        // A draw without its players: the bracket with an empty red ring.
        Bracket(p, QPen(QColor(40, 40, 40), 1.2));
        // The ring has to follow the bracket: its white filling hides the bracket's lower right
        // corner at (10, 11.5).
        p.setPen(QPen(QColor(0xD0, 0x20, 0x20), 1.6));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(9.5, 9.5, 5.5, 5.5));
        break;
    case siEventNoSchedule:
        ScheduleClock(p, 0, Qt::transparent);
        break;
    case siEventPartialSchedule:
        ScheduleClock(p, 0.5, QColor(0xF0, 0xA0, 0x20));
        break;
    case siEventScheduled:
        ScheduleClock(p, 1, QColor(0x40, 0x90, 0xE0));
        break;
    case siEventFinished:
        // Every match played: a white tick on green.
        p.setPen(QPen(QColor(0x10, 0x60, 0x20), 1));
        p.setBrush(QColor(0x30, 0xB0, 0x40));
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(4.5, 8.5), QPointF(7, 11), QPointF(11.5, 5.5)}));
        break;
    default:
        break;
    }
}

// One picture drawn in a 16 x 16 design, scaled to the list's size.
QPixmap Picture(int index, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage starts with undefined pixels, so without this the parts no shape covers would
    // show random colours instead of being see-through.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // From here on every coordinate counts in the 16 x 16 design. Pen widths are scaled too: at
    // size 32 a pen of 1 becomes 2 pixels wide. At size 16 a pen of 1 centred on 1.5 covers
    // exactly 1 to 2, one whole pixel, which is why many straight edges end in .5: they stay sharp
    // despite the antialiasing.
    p.scale(size / 16.0, size / 16.0);
    const QPen outline(QColor(60, 60, 60), 1);
    switch (index) {
    case siCalculate:
        p.setPen(outline);
        p.setBrush(QColor(0xB8, 0xBC, 0xC4));
        p.drawRoundedRect(QRectF(2.5, 1.5, 11, 13), 1.5, 1.5);
        p.setBrush(QColor(0xD8, 0xF0, 0xD0));
        p.drawRect(QRectF(4.5, 3, 7, 3));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(50, 50, 50));
        // Nine keys: the columns start at 4.5, 7.1 and 9.7 and the last ends at 11.3, just within
        // the display's right edge at 11.5. The rows end at 13.3, above the bottom of the case at
        // 14.5.
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                p.drawRect(QRectF(4.5 + column * 2.6, 7.5 + row * 2.2, 1.6, 1.4));
        break;
    case siManual: {
        // A pencil, writing.
        p.setPen(outline);
        p.setBrush(QColor(0xF0, 0xC0, 0x30));
        p.drawPolygon(QPolygonF({QPointF(11, 1.5), QPointF(14.5, 5), QPointF(6, 13.5), QPointF(2.5, 10)}));
        p.setBrush(QColor(0xF0, 0xD8, 0xB0));
        // The tip shares the edge from (2.5, 10) to (6, 13.5) with the shaft, so the two polygons
        // must be moved together.
        p.drawPolygon(QPolygonF({QPointF(2.5, 10), QPointF(6, 13.5), QPointF(1.5, 14.5)}));
        break;
    }
    case siClub: {
        // A pennant on its pole.
        p.setPen(QPen(QColor(60, 60, 60), 1.2));
        p.drawLine(QPointF(3, 1.5), QPointF(3, 15));
        p.setPen(outline);
        p.setBrush(QColor(0x20, 0x60, 0xC0));
        p.drawPolygon(QPolygonF({QPointF(3.5, 2), QPointF(14, 5.5), QPointF(3.5, 9)}));
        break;
    }
    case siOfficial:
        Person(p, QColor(40, 40, 40), 2.5, 2);
        p.setPen(QPen(Qt::white, 1));
        // x = 8 is the middle of the figure, which starts at 2.5 and is 11 wide. The line must
        // come after the body to be seen.
        p.drawLine(QPointF(8, 10), QPointF(8, 14));
        break;
    case siMale:
        Person(p, QColor(0x20, 0x60, 0xE0), 2.5, 2);
        break;
    case siFemale:
        Person(p, QColor(0xE0, 0x30, 0x80), 2.5, 2);
        break;
    case siPlayerMatches:
        // At scale 0.8 the figure is 8.8 wide and reaches from 0.5 to 9.3. The paper drawn next
        // starts at 8.5 and so lies over its right shoulder.
        Person(p, QColor(0x20, 0x90, 0x50), 0.5, 1, 0.8);
        p.setPen(outline);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(8.5, 6.5, 6, 8));
        p.setPen(QPen(QColor(90, 90, 90), 1));
        for (double y : {9.0, 12.0})
            p.drawLine(QPointF(10, y), QPointF(13, y));
        break;
    case siPayment:
        p.setPen(outline);
        p.setBrush(QColor(0x70, 0xB8, 0x70));
        p.drawRect(QRectF(1.5, 4.5, 13, 7));
        p.setBrush(QColor(0xD8, 0xF0, 0xD8));
        p.drawEllipse(QRectF(5.5, 5.5, 5, 5));
        break;
    case siNextMatch:
        p.setPen(QPen(QColor(0x10, 0x60, 0x20), 1));
        p.setBrush(QColor(0x30, 0xB0, 0x40));
        p.drawPolygon(QPolygonF({QPointF(3, 2.5), QPointF(11, 8), QPointF(3, 13.5)}));
        p.setBrush(QColor(0x10, 0x60, 0x20));
        p.drawRect(QRectF(11.5, 2.5, 2, 11));
        break;
    case siDay:
        p.setPen(outline);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(1.5, 2.5, 13, 12));
        p.setBrush(QColor(0xD0, 0x30, 0x30));
        // The band shares the page's left, top and width and is drawn after it, or the white page
        // would cover it.
        p.drawRect(QRectF(1.5, 2.5, 13, 3.5));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(90, 90, 90));
        for (int row = 0; row < 2; ++row)
            for (int column = 0; column < 4; ++column)
                p.drawRect(QRectF(3.5 + column * 2.6, 8 + row * 3, 1.6, 1.6));
        break;
    case siMoveUp:
    case siMoveDown:
        VerticalArrow(p, index == siMoveUp);
        break;
    // The event states are listed both here and in EventStatus. A new state needs a case in each:
    // missing from either switch, it gives an empty picture without any error.
    case siEventNoDraws:
    case siEventPartialSchedule:
    case siEventNoSchedule:
    case siEventScheduled:
    case siEventNoRoster:
    case siEventFinished:
    case siEventNoPlayersInDraw:
        EventStatus(p, index);
        break;
    case siMatchProperties:
        Sheet(p, outline);
        p.setPen(QPen(QColor(90, 90, 90), 1));
        for (double y : {5.5, 8.5, 11.5})
            p.drawLine(QPointF(5.5, y), QPointF(10.5, y));
        break;
    case siScoreSheet:
        Sheet(p, outline);
        p.setPen(QPen(QColor(90, 90, 90), 0.8));
        for (double y : {6.0, 9.0, 12.0})
            p.drawLine(QPointF(3.5, y), QPointF(12.5, y));
        // The column divider starts at the first ruled line, y = 6, so the heading space above it
        // stays undivided.
        p.drawLine(QPointF(8, 6), QPointF(8, 14.5));
        break;
    case siClose:
        p.setPen(QPen(QColor(0x90, 0x10, 0x10), 1));
        p.setBrush(QColor(0xE0, 0x30, 0x30));
        p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 2.5, 2.5);
        p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(5, 5), QPointF(11, 11));
        p.drawLine(QPointF(11, 5), QPointF(5, 11));
        break;
    case siPhone: {
        // A handset.
        p.setPen(outline);
        p.setBrush(QColor(40, 40, 40));
        QPainterPath handset;
        handset.moveTo(3, 2);
        handset.lineTo(6, 2);
        handset.lineTo(7, 5.5);
        handset.lineTo(5.5, 7);
        handset.quadTo(7, 9.5, 9, 10.5);
        handset.lineTo(10.5, 9);
        handset.lineTo(14, 10);
        handset.lineTo(14, 13);
        // This curve ends at the starting point (3, 2), so the outline is closed without
        // closeSubpath.
        handset.quadTo(4, 14, 3, 2);
        p.drawPath(handset);
        break;
    }
    case siMobile:
        p.setPen(outline);
        p.setBrush(QColor(40, 40, 40));
        p.drawRoundedRect(QRectF(4.5, 1.5, 7, 13), 1.5, 1.5);
        p.setBrush(QColor(0xA0, 0xD0, 0xF0));
        p.drawRect(QRectF(5.5, 3, 5, 8));
        break;
    case siTennis:
        p.setPen(outline);
        p.setBrush(QColor(0xC8, 0xE0, 0x2C));
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        p.setPen(QPen(Qt::white, 1.2));
        // The seams are parts of two circles of radius 5 centred left and right of the ball's
        // middle, at (1, 8) and (15, 8). The first arc runs from -60 to 60 degrees and bulges to x
        // = 6, the second from 120 to 240 and bulges to x = 10. Their ends, such as (3.5, 3.7),
        // still lie inside the ball, whose radius is 6.5.
        p.drawArc(QRectF(-4, 3, 10, 10), -60 * 16, 120 * 16);
        p.drawArc(QRectF(10, 3, 10, 10), 120 * 16, 120 * 16);
        break;
    case siBadminton: {
        p.setPen(outline);
        p.setBrush(Qt::white);
        QPainterPath cone;
        cone.moveTo(3, 2);
        cone.lineTo(13, 2);
        cone.lineTo(9.5, 11);
        cone.lineTo(6.5, 11);
        cone.closeSubpath();
        p.drawPath(cone);
        p.setBrush(QColor(0xC0, 0x30, 0x30));
        // The cork starts at y = 10 and overlaps the narrow end of the cone at 11, so it is drawn
        // last.
        p.drawEllipse(QRectF(5.5, 10, 5, 5));
        break;
    }
    case siSquash:
        p.setPen(outline);
        p.setBrush(QColor(30, 30, 30));
        p.drawEllipse(QRectF(3, 3, 10, 10));
        p.setBrush(QColor(0xF0, 0xD0, 0x20));
        p.drawEllipse(QRectF(6, 6, 2.5, 2.5));
        break;
    case siTableTennis:
        p.setPen(outline);
        p.setBrush(QColor(0xD0, 0x20, 0x20));
        p.drawEllipse(QRectF(1.5, 1.5, 10, 10));
        p.setBrush(QColor(0x90, 0x60, 0x30));
        p.drawRect(QRectF(10, 10, 4, 4.5));
        break;
    case siJudo:
        p.setPen(outline);
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(2, 1.5, 12, 13), 2, 2);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 30, 30));
        p.drawRect(QRectF(2.5, 8, 11, 2.5));
        break;
    case siCourt:
    case siFreeCourt:
    case siBadmintonCourt:
    case siSquashCourt:
    case siTable:
    case siMat: {
        // siCourt, siFreeCourt and siBadmintonCourt have no test of their own and all take the
        // last colour, green. Another index added to this group would become green as well.
        const QColor ground = index == siMat           ? QColor(0x2A, 0x6E, 0xC8)
                              : index == siTable       ? QColor(0x1E, 0x5A, 0x3C)
                              : index == siSquashCourt ? QColor(0xD8, 0xB0, 0x70)
                                                       : QColor(0x3C, 0x96, 0x46);
        p.setPen(outline);
        p.setBrush(ground);
        p.drawRect(QRectF(1.5, 3.5, 13, 9));
        p.setPen(QPen(Qt::white, 1));
        if (index == siMat) {
            p.drawRect(QRectF(4, 5.5, 8, 5));
        } else {
            p.drawLine(QPointF(8, 3.5), QPointF(8, 12.5));
            p.drawRect(QRectF(3, 5, 10, 6));
        }
        if (index == siFreeCourt) {
            // Free: a green tick over the court.
            p.setPen(QPen(QColor(20, 20, 20), 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPolyline(QPolygonF({QPointF(4.5, 8.5), QPointF(7, 11.5), QPointF(12.5, 5)}));
            // The same tick is drawn twice, first dark and 3.2 wide, then green and 1.8 wide. This
            // leaves a dark edge of 0.7 on each side that sets the green tick off from the green
            // court; in the reverse order the dark one would hide it.
            p.setPen(QPen(QColor(0x40, 0xE0, 0x40), 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPolyline(QPolygonF({QPointF(4.5, 8.5), QPointF(7, 11.5), QPointF(12.5, 5)}));
        }
        break;
    }
    case siLocation: {
        p.setPen(outline);
        p.setBrush(QColor(0xE8, 0xC8, 0x80));
        QPainterPath house;
        house.moveTo(2, 8);
        house.lineTo(8, 2);
        house.lineTo(14, 8);
        house.lineTo(12.5, 8);
        house.lineTo(12.5, 14);
        house.lineTo(3.5, 14);
        house.lineTo(3.5, 8);
        house.closeSubpath();
        p.drawPath(house);
        break;
    }
    case siDraws:
    case siShowDraw:
    case siLeagueTree:
        // Three indexes share this picture. The joins are again midpoints: 3 and 7 lead on at 5,
        // 10 and 14 at 12, and those two at 8.5.
        p.setPen(QPen(QColor(40, 40, 40), 1.3));
        p.drawLine(QPointF(2, 3), QPointF(7, 3));
        p.drawLine(QPointF(2, 7), QPointF(7, 7));
        p.drawLine(QPointF(7, 3), QPointF(7, 7));
        p.drawLine(QPointF(2, 10), QPointF(7, 10));
        p.drawLine(QPointF(2, 14), QPointF(7, 14));
        p.drawLine(QPointF(7, 10), QPointF(7, 14));
        p.drawLine(QPointF(7, 5), QPointF(11, 5));
        p.drawLine(QPointF(7, 12), QPointF(11, 12));
        p.drawLine(QPointF(11, 5), QPointF(11, 12));
        p.drawLine(QPointF(11, 8.5), QPointF(15, 8.5));
        break;
    case siCourtBusy + 0:
    case siCourtBusy + 1:
    case siCourtBusy + 2:
    case siCourtBusy + 3:
    case siCourtBusy + 4:
    case siCourtBusy + 5:
    case siCourtBusy + 6:
        // Turns the offset into BusyCourt's kind, which counts from 1: siCourtBusy + 4 becomes 5,
        // a blue and a rose player. The seven constants must stay consecutive and in the order of
        // those kinds, or a court would show the wrong players.
        BusyCourt(p, index - siCourtBusy + 1);
        break;
    case siWarning: {
        p.setPen(outline);
        p.setBrush(QColor(0xFF, 0xD0, 0x20));
        QPainterPath t;
        t.moveTo(8, 1.5);
        t.lineTo(15, 14.5);
        t.lineTo(1, 14.5);
        t.closeSubpath();
        p.drawPath(t);
        p.setPen(QPen(Qt::black, 1.6));
        p.drawLine(QPointF(8, 5.5), QPointF(8, 10));
        // A point is drawn as large as the pen, so the width of 1.6 set for the stroke also gives
        // the size of the dot.
        p.drawPoint(QPointF(8, 12.5));
        break;
    }
    case siWeighIn:
    case siWeighInLarge:
        p.setPen(outline);
        p.setBrush(QColor(0xB0, 0xB8, 0xC8));
        p.drawRoundedRect(QRectF(1.5, 6.5, 13, 8), 2, 2);
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(5, 1.5, 6, 6));
        // The pointer starts at (8, 4.5), the centre of the dial drawn just before.
        p.drawLine(QPointF(8, 4.5), QPointF(10, 3));
        break;
    case siPrint:
    case siPrinted:
        p.setPen(outline);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4.5, 1.5, 7, 5));
        p.setBrush(QColor(0x90, 0x90, 0x90));
        p.drawRect(QRectF(1.5, 6.5, 13, 6));
        // The lower sheet overlaps the printer's body between 10.5 and 12.5 and must be drawn
        // after it to look as if it comes out of it.
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4.5, 10.5, 7, 4));
        break;
    case siNote:
        p.setPen(outline);
        p.setBrush(QColor(0xFF, 0xF0, 0x80));
        p.drawRect(QRectF(2.5, 1.5, 11, 13));
        p.setPen(QPen(QColor(90, 90, 90), 1));
        for (double y : {5.0, 8.0, 11.0})
            p.drawLine(QPointF(4.5, y), QPointF(11.5, y));
        break;
    case siBreakClock:
        p.setPen(outline);
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        break;
    case siSearch:
        p.setPen(QPen(QColor(50, 50, 50), 1.6));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(2, 2, 8, 8));
        // The handle starts on the rim: the lens has its centre at (6, 6) and a radius of 4, so
        // its edge towards the lower right lies at about (8.8, 8.8).
        p.drawLine(QPointF(9, 9), QPointF(14, 14));
        break;
    case siConnectionIdle:
    case siConnectionBusy:
        p.setPen(outline);
        p.setBrush(index == siConnectionBusy ? QColor(0x20, 0xC0, 0x40) : QColor(0xA0, 0xA0, 0xA0));
        p.drawEllipse(QRectF(3, 3, 10, 10));
        break;
    case siMessageStatus0:
    case siMessageStatus1:
    case siMessageStatus2:
    case siMessageStatus3:
    case siMessageStatus100: {
        // An envelope, with the state's mark in its lower right corner.
        p.setPen(outline);
        p.setBrush(index == siMessageStatus100 ? QColor(0xD8, 0xE8, 0xFF) : Qt::white);
        p.drawRect(QRectF(1.5, 3.5, 12, 8));
        p.drawPolyline(QPolygonF({QPointF(1.5, 3.5), QPointF(7.5, 8), QPointF(13.5, 3.5)}));
        // The outer cases admit just five indexes, so the default below is reached by
        // siMessageStatus0 alone. A further status added to the outer list but not here would get
        // that grey dot too.
        switch (index) {
        case siMessageStatus1: // on its way
            p.setPen(QPen(QColor(0x20, 0x60, 0xC0), 1.6));
            p.drawLine(QPointF(9, 13), QPointF(14.5, 13));
            p.drawPolyline(QPolygonF({QPointF(12.5, 11), QPointF(14.5, 13), QPointF(12.5, 15)}));
            break;
        case siMessageStatus2: // sent
            p.setPen(QPen(QColor(0x20, 0xA0, 0x30), 1.8));
            p.drawPolyline(QPolygonF({QPointF(9, 12.5), QPointF(11, 14.5), QPointF(15, 10)}));
            break;
        case siMessageStatus3: // failed
            p.setPen(QPen(QColor(0xD0, 0x20, 0x20), 1.8));
            p.drawLine(QPointF(10, 10.5), QPointF(14.5, 15));
            p.drawLine(QPointF(14.5, 10.5), QPointF(10, 15));
            break;
        case siMessageStatus100: // read
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0x20, 0x60, 0xC0));
            p.drawEllipse(QRectF(10, 10, 5, 5));
            break;
        default: // waiting
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0x90, 0x90, 0x90));
            p.drawEllipse(QRectF(10, 10, 5, 5));
            break;
        }
        break;
    }
    // An index without a case leaves the canvas as it was cleared, so the result is a fully
    // transparent picture of the normal size.
    default:
        break;
    }
    return QPixmap::fromImage(image);
}

// Each picture is drawn the first time it is shown or asked for: most of
// them are never needed in a run.
void Fill(TImageList &list, int count)
{
    list.Clear();
    // The width serves as both sides of the square picture. The callback keeps its own copy
    // because it can run long after this function has returned; a captured reference would then
    // point to a variable that no longer exists.
    const int size = list.Width();
    list.AddPictures(count, [size](int index) { return Picture(index, size); });
}

} // namespace

void FillStationImages(TImageList &small, TImageList &large)
{
    // Both lists use the same numbering and the same drawings: an index gives the same picture in
    // either, differing only in size. How far each list goes is set by its own count.
    Fill(small, StationSmallImageCount);
    Fill(large, StationLargeImageCount);
}
