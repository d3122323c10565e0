/*
 * Draws the station's icons in code and fills the small and large image lists with them.
 * FillStationImages goes through each list's indices in order, Picture paints the one for an index
 * at the list's width, and the result is appended, so a picture's position equals its si constant.
 * Both lists share the one switch, so an index means the same picture in either list, and the
 * constants must all differ. An index without a case still yields an empty picture, which keeps
 * the later ones in place.
 */
#include "station/main/station_icons.h"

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
    // One player unless a doubles kind raises it; only the first count entries of players are set
    // and drawn.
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
    // Kind 6 lands here, as does any number outside 1 to 7: a single white player.
    default:
        players[0] = other;
        break;
    }
    p.setPen(QPen(QColor(60, 60, 60), 0.8));
    p.setBrush(QColor(0xF0, 0x80, 0x20));
    p.drawRoundedRect(QRectF(6.5, 8.5, 9, 7), 2, 2);
    p.setPen(QPen(QColor(40, 40, 40), 0.6));
    // The first row is for singles, where only 11, the badge's middle, is read; the second is for
    // doubles. With a radius of 1.8 the pair covers 7.1 to 10.7 and 11.3 to 14.9, leaving a gap of
    // 0.6 and staying inside the badge, which runs from 6.5 to 15.5.
    const double centres[2][2] = {{11, 0}, {8.9, 13.1}};
    for (int i = 0; i < count; ++i) {
        p.setBrush(players[i]);
        const double x = count == 1 ? centres[0][0] : centres[1][i];
        p.drawEllipse(QPointF(x, 12), 1.8, 1.8);
    }
}

// One picture drawn in a 16 x 16 design, scaled to the list's size.
QPixmap Picture(int index, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is cleared before anything is painted; what no
    // shape covers stays transparent.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // From here on coordinates are design units: in a list 32 wide the factor is 2, and 1.5
    // becomes pixel 3. At 16, a one-unit outline on a half coordinate fills whole pixels, 1.5
    // covering 1 to 2, and so stays sharp.
    p.scale(size / 16.0, size / 16.0);
    const QPen outline(QColor(60, 60, 60), 1);
    switch (index) {
    case siTennis:
        p.setPen(outline);
        p.setBrush(QColor(0xC8, 0xE0, 0x2C));
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        p.setPen(QPen(Qt::white, 1.2));
        // Qt counts angles in sixteenths of a degree, anticlockwise from three o'clock. This seam
        // is the right side, -60 to 60 degrees, of a circle around (1, 8) with radius 5; its ends
        // near (3.5, 3.7) and (3.5, 12.3) lie just inside the ball. The next line mirrors it from
        // the right.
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
        // Painted after the cone, so that it covers the cone's narrow end at y 11.
        p.setBrush(QColor(0xC0, 0x30, 0x30));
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
        // Without a pen the band gets no outline of its own; it spans 2.5 to 13.5, exactly between
        // the inner edges of the jacket's outline.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 30, 30));
        p.drawRect(QRectF(2.5, 8, 11, 2.5));
        break;
    case siCourt:
    case siBadmintonCourt:
    case siSquashCourt:
    case siTable:
    case siMat: {
        // The last colour serves both siCourt and siBadmintonCourt, which therefore look the same.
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
        break;
    }
    case siLocation: {
        p.setPen(outline);
        p.setBrush(QColor(0xE8, 0xC8, 0x80));
        QPainterPath house;
        // The roof overhangs the walls by 1.5 on each side: 2 to 14 against 3.5 to 12.5.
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
        // Each joining line starts halfway between the two it joins: 3 and 7 meet at 5, 10 and 14
        // at 12, and those two at 8.5.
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
        // Turns the index back into a kind from 1 to 7: siCourtBusy + 2 gives 3, two blue players.
        // Only the badge is painted and the rest stays transparent, so the court beneath shows
        // through. The seven constants must stay consecutive.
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
        // A single point takes the pen's width of 1.6, which makes it the dot of the exclamation
        // mark.
        p.drawPoint(QPointF(8, 12.5));
        break;
    }
    case siWeighIn:
    // Both names give the same design; the size comes from the list being filled.
    case siWeighInLarge:
        p.setPen(outline);
        p.setBrush(QColor(0xB0, 0xB8, 0xC8));
        p.drawRoundedRect(QRectF(1.5, 6.5, 13, 8), 2, 2);
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(5, 1.5, 6, 6));
        p.drawLine(QPointF(8, 4.5), QPointF(10, 3));
        break;
    case siPrinted:
        p.setPen(outline);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4.5, 1.5, 7, 5));
        p.setBrush(QColor(0x90, 0x90, 0x90));
        p.drawRect(QRectF(1.5, 6.5, 13, 6));
        // The order matters: this lower sheet overlaps the grey body from 10.5 to 12.5 and would
        // be partly hidden if painted before it.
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
        // Left unfilled, so the background shows through the lens.
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(2, 2, 8, 8));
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
        // Only the read state tints the envelope; the other four stay white and differ by their
        // mark alone.
        p.setBrush(index == siMessageStatus100 ? QColor(0xD8, 0xE8, 0xFF) : Qt::white);
        p.drawRect(QRectF(1.5, 3.5, 12, 8));
        p.drawPolyline(QPolygonF({QPointF(1.5, 3.5), QPointF(7.5, 8), QPointF(13.5, 3.5)}));
        // The outer case lets in just five states, so the default here is siMessageStatus0. A new
        // state needs a label in the outer switch too, or it gets an empty picture.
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
    default:
        break;
    }
    return QPixmap::fromImage(image);
}

// Clearing first lets a list be filled again without doubling its pictures. The width serves as
// both sides, so the pictures are square.
void Fill(TImageList &list, int count)
{
    list.Clear();
    for (int i = 0; i < count; ++i)
        list.Add(Picture(i, list.Width()));
}

} // namespace

// The counts fix how far each list reaches; a constant at or beyond its list's count has no
// picture there, even if Picture can draw it.
void FillStationImages(TImageList &small, TImageList &large)
{
    Fill(small, StationSmallImageCount);
    Fill(large, StationLargeImageCount);
}
