#pragma once
// A list's cell painted by the list's own delegate, as the list paints it,
// into an image of its own: what the tests of the lists' widths read.

#include <QAbstractItemDelegate>
#include <QImage>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QTableView>

// The cell at index laid out width pixels wide, painted into an image
// shownWidth pixels wide on white.
inline QImage PaintListCell(QTableView &view, const QModelIndex &index, int width, int shownWidth)
{
    QStyleOptionViewItem option;
    option.initFrom(view.viewport());
    option.widget = &view;
    option.font = view.font();
    option.fontMetrics = QFontMetrics(view.font());
    option.state = QStyle::State_Enabled;
    option.rect = QRect(0, 0, width, view.rowHeight(index.row()));
    QImage image(shownWidth, option.rect.height(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    view.itemDelegateForIndex(index)->paint(&painter, option, index);
    painter.end();
    return image;
}
