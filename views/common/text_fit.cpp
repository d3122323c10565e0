/*
 * Measures captions with each widget's own font and widens what is too narrow, never shrinking
 * anything. FitTextsToFont takes the widths from TextWidthNeeded, grows the widget, then the
 * panels around it, and last the form, once the widest need is known. Header sections are measured
 * separately, with the header's font and margin.
 */
#include "views/common/text_fit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>

namespace {

// The caption as shown: "&&" is one ampersand, a single "&" marks the
// mnemonic and takes no room.
QString ShownCaption(const QString &AText)
{
    QString shown;
    shown.reserve(AText.size());
    for (int i = 0; i < AText.size(); ++i) {
        // "&Save" gives "Save" and "A&&B" gives "A&B"; an ampersand at the very end has nothing to
        // mark and is kept.
        if (AText[i] == u'&' && i + 1 < AText.size()) {
            ++i;
        }
        shown += AText[i];
    }
    return shown;
}

// A parent with a layout can still hold widgets placed by hand, so the widget itself is looked up
// in the layout.
bool PlacedByLayout(const QWidget *AWidget)
{
    const QWidget *parent = AWidget->parentWidget();
    return parent && parent->layout() && parent->layout()->indexOf(AWidget) >= 0;
}

} // namespace

int TextWidthNeeded(const QWidget *AWidget)
{
    if (const auto *label = qobject_cast<const QLabel *>(AWidget)) {
        // With AutoText the label decides by its content whether the text is rich, so the same
        // test is made here.
        if (label->wordWrap() || label->text().isEmpty() || label->textFormat() == Qt::RichText ||
            (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text())))
            return 0;
        const QMargins m = label->contentsMargins();
        // A negative indent is QLabel's "not set" and must not reduce the width.
        const int indent = std::max(label->indent(), 0);
        const int margin = label->margin();
        // A label treats "&" as a mnemonic mark only when it has a buddy; otherwise the ampersand
        // is drawn and needs room.
        const QString text = label->buddy() ? ShownCaption(label->text()) : label->text();
        return QFontMetrics(label->font()).horizontalAdvance(text) + m.left() + m.right() + 2 * margin + indent;
    }
    if (qobject_cast<const QCheckBox *>(AWidget) || qobject_cast<const QRadioButton *>(AWidget)) {
        const auto *button = static_cast<const QAbstractButton *>(AWidget);
        // The size hint includes the indicator and its gap, which the text's width alone would
        // miss.
        return button->text().isEmpty() ? 0 : button->sizeHint().width();
    }
    if (const auto *button = qobject_cast<const QPushButton *>(AWidget)) {
        if (button->text().isEmpty())
            return 0;
        // The caption with the style's margins on both sides.
        const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
        int width = QFontMetrics(button->font()).horizontalAdvance(ShownCaption(button->text())) + 2 * margin;
        if (!button->icon().isNull())
            width += button->iconSize().width() + 4;
        return width;
    }
    return 0;
}

void FitTextsToFont(QWidget *AForm)
{
    if (!AForm)
        return;
    int formWidth = AForm->width();
    for (QWidget *w : AForm->findChildren<QWidget *>()) {
        if (PlacedByLayout(w) || w->isWindow())
            continue;
        const int needed = TextWidthNeeded(w);
        // Widgets without a caption to fit need 0 and drop out here.
        if (needed <= w->width())
            continue;
        const int grow = needed - w->width();
        QRect g = w->geometry();
        Qt::Alignment alignment = Qt::AlignLeft;
        if (const auto *label = qobject_cast<const QLabel *>(w))
            alignment = label->alignment() & Qt::AlignHorizontal_Mask;
        else if (qobject_cast<const QPushButton *>(w))
            alignment = Qt::AlignHCenter;
        // A centred widget that lacks 5 pixels moves its left edge by 2 and its right edge by 3,
        // so odd amounts are not lost.
        if (alignment & Qt::AlignRight)
            g.setLeft(g.left() - grow);
        else if (alignment & Qt::AlignHCenter)
            g.adjust(-grow / 2, 0, grow - grow / 2, 0);
        else
            g.setRight(g.right() + grow);
        // Moving keeps the new width, so what does not fit on the left ends up on the right.
        if (g.left() < 0)
            g.moveLeft(0);
        w->setGeometry(g);
        // The panels around it make room as well, up to the form.
        for (QWidget *child = w, *parent = w->parentWidget(); parent && parent != AForm;
             child = parent, parent = parent->parentWidget()) {
            // QRect's right() is the last pixel inside, hence the 1. Once a panel has room the
            // walk stops, because the panels outside it are not affected.
            const int right = child->geometry().right() + 1;
            if (right <= parent->width())
                break;
            // A layout would undo a plain resize of its panel, so the panel's minimum width is
            // raised instead.
            if (PlacedByLayout(parent))
                parent->setMinimumWidth(right);
            else
                parent->resize(right, parent->height());
        }
        // Where the widget now ends, within the form.
        const QPoint end = w->mapTo(AForm, QPoint(w->width(), 0));
        // Keeps 4 pixels free after the widget's right edge.
        formWidth = std::max(formWidth, end.x() + 4);
    }
    if (formWidth > AForm->width()) {
        // Equal limits mean a fixed width, which resize could not exceed; setFixedWidth moves both
        // limits.
        if (AForm->minimumWidth() == AForm->maximumWidth())
            AForm->setFixedWidth(formWidth);
        else
            AForm->resize(formWidth, AForm->height());
    }
}

void FitHeaderCaptions(QHeaderView *AHeader)
{
    if (!AHeader || !AHeader->model())
        return;
    const int margin = AHeader->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, AHeader);
    const QFontMetrics metrics(AHeader->font());
    for (int c = 0; c < AHeader->count(); ++c) {
        const QString caption = AHeader->model()->headerData(c, AHeader->orientation()).toString();
        const int needed = caption.isEmpty() ? 0 : metrics.horizontalAdvance(caption) + 2 * margin;
        if (needed > AHeader->sectionSize(c))
            AHeader->resizeSection(c, needed);
    }
}
