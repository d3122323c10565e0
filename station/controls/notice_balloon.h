#pragma once
// TNoticeBalloon: a notice that the main window shows without asking
// anything (no dialog, no button to press): a pale box with a text in the
// lower right corner of its parent, above the status bar, until it is
// clicked or a while has passed. A new notice replaces the one shown.

#include <QFrame>

class QLabel;
class QTimer;

class TNoticeBalloon : public QFrame {
public:
    // How long a notice stays, milliseconds.
    static constexpr int ShowTimeMs = 15000;

    explicit TNoticeBalloon(QWidget *parent);
    // The balloon of AWindow (a window of its own, such as a report's
    // preview): made when first asked for, gone with the window.
    static TNoticeBalloon &Of(QWidget &AWindow);

    // Shows the text (placed again in the parent's corner).
    void ShowNotice(const QString &text);
    void HideNotice();
    // The notice shown says this now; its time is not restarted.
    void UpdateText(const QString &text);
    // The text shown last.
    QString Text() const;
    QLabel *TextLabel() const { return FLabel; }

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    void PlaceInCorner();

    QLabel *FLabel = nullptr;
    QTimer *FTimer = nullptr;
};
