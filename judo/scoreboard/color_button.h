#pragma once
// TColorButton: a push button painted in a colour of its own, with its
// caption in the system's button-text colour whatever the font colour. The
// scoreboard's operator window uses it for its large score and clock
// buttons.

#include <QColor>
#include <QPushButton>

#include <functional>

class TColorButton : public QPushButton {
public:
    // What the owner-draw state says about the button being painted.
    struct TDrawState {
        bool Selected = false; // pushed
        bool Disabled = false;
        bool Focused = false;
    };
    // After the button is painted: the button, the inner rectangle (inside
    // the frame) and the state.
    using TDrawButtonEvent = std::function<void(TColorButton *, QPainter &, const QRect &, const TDrawState &)>;

    explicit TColorButton(QWidget *AParent = nullptr);
    TColorButton(const QString &ACaption, const QColor &AColor, QWidget *AParent = nullptr);

    QColor Color() const { return FColor; }
    void SetColor(const QColor &AColor);

    TDrawButtonEvent OnDrawButton;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void DrawButton(QPainter &APainter, QRect ARect, const TDrawState &AState);

    QColor FColor = Qt::lightGray;
};
