#include "views/common/cut_text_tips.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QScreen>
#include <QStyle>
#include <QToolTip>

namespace {

// The options a cell of the view is painted with, for the index (the
// view's font alone for an invalid one).
QStyleOptionViewItem CellOption(const QAbstractItemView &AView)
{
    QStyleOptionViewItem option;
    option.initFrom(AView.viewport());
    option.widget = &AView;
    option.font = AView.font();
    option.fontMetrics = QFontMetrics(option.font);
    return option;
}

} // namespace

int TCutTextTipDelegate::TextCellWidth(const QAbstractItemView &AView, const QModelIndex &AIndex,
                                       const QString &AText) const
{
    QStyleOptionViewItem option = CellOption(AView);
    if (AIndex.isValid())
        initStyleOption(&option, AIndex);
    option.text = AText;
    option.features |= QStyleOptionViewItem::HasDisplay;
    return AView.style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), &AView).width();
}

QString TCutTextTipDelegate::CutText(const QAbstractItemView &AView, const QModelIndex &AIndex) const
{
    if (!AIndex.isValid())
        return QString();
    QStyleOptionViewItem option = CellOption(AView);
    option.rect = AView.visualRect(AIndex);
    initStyleOption(&option, AIndex);
    if (option.text.isEmpty())
        return QString();
    // As the style lays the text out: in its text rectangle, a margin in
    // from each side.
    const QStyle *style = AView.style();
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &option, &AView);
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &AView) + 1;
    const int room = textRect.width() - 2 * margin;
    return option.fontMetrics.horizontalAdvance(option.text) > room ? option.text : QString();
}

bool TCutTextTipDelegate::helpEvent(QHelpEvent *AEvent, QAbstractItemView *AView, const QStyleOptionViewItem &AOption,
                                    const QModelIndex &AIndex)
{
    if (!AEvent || !AView || AEvent->type() != QEvent::ToolTip || AIndex.data(Qt::ToolTipRole).isValid())
        return QStyledItemDelegate::helpEvent(AEvent, AView, AOption, AIndex);
    const QString whole = CutText(*AView, AIndex);
    if (whole.isEmpty()) {
        QToolTip::hideText();
        return true;
    }
    // As wide as the screen at most: a name as long as a host sends it
    // ends in an ellipsis there too.
    const QScreen *screen = AView->screen();
    const int room = (screen ? screen->availableGeometry().width() : 1920) - 40;
    QToolTip::showText(AEvent->globalPos(), QFontMetrics(QToolTip::font()).elidedText(whole, Qt::ElideRight, room),
                       AView->viewport(), AView->visualRect(AIndex));
    return true;
}
