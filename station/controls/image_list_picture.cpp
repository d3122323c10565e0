/*
 * Draws one picture of an image list that must outlive its use here; both setters store the value
 * and ask for the repaint that also adopts the list's size.
 */
#include "station/controls/image_list_picture.h"

#include "platform/image_list.h"

#include <QMouseEvent>
#include <QPainter>

TImageListPicture::TImageListPicture(QWidget *AOwner) : QWidget(AOwner)
{
    resize(32, 32);
    setAttribute(Qt::WA_TranslucentBackground);
}

void TImageListPicture::SetImageList(const TImageList *value)
{
    FImageList = value;
    update();
}

void TImageListPicture::SetImageIndex(int value)
{
    FImageIndex = value;
    update();
}

void TImageListPicture::paintEvent(QPaintEvent *)
{
    if (!FImageList)
        return;
    if (size() != FImageList->Size()) {
        // Laid out by a layout the size is the layout's; placed by hand it
        // takes the pictures' size.
        setFixedSize(FImageList->Size());
    }
    QPainter p(this);
    FImageList->Draw(p, 0, 0, FImageIndex);
}

void TImageListPicture::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    // A click counts on release, with the pointer still inside, so dragging out first cancels it.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && OnClick)
        OnClick(this);
}
