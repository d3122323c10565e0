/*
 * Stacks the items in one column, with ItemRect as the single source of their place: painting
 * draws there, and ItemAt searches the same rectangles for both hovering and clicking. FHot keeps
 * the index under the mouse, or -1 for none, and paintEvent lights that item.
 */
#include "station/controls/nav_bar.h"

#include "platform/image_list.h"

#include <QMouseEvent>
#include <QPainter>

TNavBar::TNavBar(QWidget *AOwner) : QWidget(AOwner)
{
    setMouseTracking(true);
    setAutoFillBackground(true);
}

void TNavBar::SetImages(const TImageList *images)
{
    FImages = images;
    update();
}

void TNavBar::Clear()
{
    FItems.clear();
    // A kept index would light whichever new item takes that place until the mouse moves.
    FHot = -1;
    update();
}

void TNavBar::Add(const TNavBarItem &item)
{
    FItems.push_back(item);
    update();
}

QRect TNavBar::ItemRect(int index) const
{
    // The first item starts 8 pixels down, so with a height of 64 item 2 covers y 136 to 199.
    return QRect(0, 8 + index * ItemHeight, width(), ItemHeight);
}

int TNavBar::ItemAt(const QPoint &point) const
{
    for (int i = 0; i < Count(); ++i)
        if (ItemRect(i).contains(point))
            return i;
    return -1;
}

void TNavBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    for (int i = 0; i < Count(); ++i) {
        const QRect r = ItemRect(i);
        if (i == FHot)
            p.fillRect(r.adjusted(2, 0, -2, 0), palette().color(QPalette::Midlight));
        const int imageSize = FImages ? FImages->Width() : 32;
        if (FImages)
            FImages->Draw(p, r.left() + (r.width() - imageSize) / 2, r.top() + 4, FItems[size_t(i)].LargeImageIndex);
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(QRect(r.left(), r.top() + imageSize + 6, r.width(), r.height() - imageSize - 6),
                   Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, FItems[size_t(i)].Caption);
    }
}

void TNavBar::mouseMoveEvent(QMouseEvent *event)
{
    const int hot = ItemAt(event->position().toPoint());
    // Repaints when another item is reached, not at each pixel of movement.
    if (hot != FHot) {
        FHot = hot;
        setCursor(hot >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
        update();
    }
}

void TNavBar::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

void TNavBar::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const int index = ItemAt(event->position().toPoint());
    if (index >= 0 && OnLinkClick) {
        // The handler may rebuild the items: it gets a copy.
        const TNavBarItem item = FItems[size_t(index)];
        OnLinkClick(this, item);
    }
}

void TNavBar::leaveEvent(QEvent *)
{
    FHot = -1;
    update();
}
