/*
 * Paints a push button by hand, so that its face can have a colour of its own. paintEvent gathers
 * the pushed, disabled and focused states, and DrawButton works from the outside in: the frame,
 * the coloured face, the caption, then OnDrawButton for the owner's additions and the focus
 * rectangle last. Each frame shrinks the rectangle that the next step fills. SetColor repaints
 * only when the colour changes.
 */
#include "judo/scoreboard/color_button.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <qdrawutil.h>

TColorButton::TColorButton(QWidget *AParent) : QPushButton(AParent)
{
    // Otherwise a dialog could make the button its default and press it on Enter.
    setAutoDefault(false);
}

TColorButton::TColorButton(const QString &ACaption, const QColor &AColor, QWidget *AParent)
    : QPushButton(ACaption, AParent), FColor(AColor)
{
    setAutoDefault(false);
}

void TColorButton::SetColor(const QColor &AColor)
{
    if (AColor == FColor)
        return;
    FColor = AColor;
    update();
}

void TColorButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    TDrawState state;
    state.Selected = isDown();
    state.Disabled = !isEnabled();
    state.Focused = hasFocus();
    DrawButton(p, rect(), state);
}

void TColorButton::DrawButton(QPainter &p, QRect r, const TDrawState &state)
{
    const QPalette &pal = palette();
    const QRect full = r;
    // The default or focused button has a dark line around it.
    if (isDefault() || state.Focused) {
        p.setPen(pal.color(QPalette::WindowText));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(0, 0, -1, -1));
        r.adjust(1, 1, -1, -1);
    }
    if (state.Selected) {
        p.setPen(pal.color(QPalette::Dark));
        p.setBrush(pal.color(QPalette::Button));
        p.drawRect(r.adjusted(0, 0, -1, -1));
        r.adjust(1, 1, -1, -1);
        r.translate(1, 1);
    } else {
        qDrawWinButton(&p, r, pal, false);
        r.adjust(2, 2, -2, -2);
    }
    p.fillRect(r, FColor);

    p.setFont(font());
    const int flags = Qt::AlignCenter | Qt::TextSingleLine;
    if (state.Disabled) {
        p.setPen(pal.color(QPalette::Light));
        // A light copy one pixel down and right under the darker text gives a disabled caption its
        // engraved look.
        p.drawText(r.translated(1, 1), flags, text());
        p.setPen(pal.color(QPalette::Mid));
        p.drawText(r, flags, text());
    } else {
        p.setPen(pal.color(QPalette::ButtonText));
        p.drawText(r, flags, text());
    }

    if (OnDrawButton)
        OnDrawButton(this, p, r, state);

    if (isDefault() && state.Focused) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = full.adjusted(4, 4, -4, -4);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &p, this);
    }
}
