/*
 * Keeps a label and a single-shot timer, and both the timer and a click end in HideNotice.
 * ShowNotice and UpdateText set the text, adjust the size and then place the balloon; that order
 * matters, because PlaceInCorner reckons from the balloon's own size.
 */
#include "station/controls/notice_balloon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTimer>

TNoticeBalloon::TNoticeBalloon(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("NoticeBalloon"));
    setFrameShape(QFrame::StyledPanel);
    setStyleSheet(QStringLiteral("#NoticeBalloon { background: #FFFFE1; border: 1px solid #3399FF; "
                                 "border-radius: 6px; }"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 8, 10, 8);
    FLabel = new QLabel(this);
    FLabel->setWordWrap(true);
    FLabel->setMaximumWidth(360);
    layout->addWidget(FLabel);
    FTimer = new QTimer(this);
    FTimer->setSingleShot(true);
    connect(FTimer, &QTimer::timeout, this, [this] { HideNotice(); });
    hide();
}

TNoticeBalloon &TNoticeBalloon::Of(QWidget &AWindow)
{
    for (QObject *child : AWindow.children())
        if (auto *balloon = dynamic_cast<TNoticeBalloon *>(child))
            return *balloon;
    return *new TNoticeBalloon(&AWindow);
}

void TNoticeBalloon::ShowNotice(const QString &text)
{
    FLabel->setText(text);
    adjustSize();
    PlaceInCorner();
    raise();
    show();
    // Starting a running timer begins its time again, so a new notice gets the full 15 seconds
    // whatever was left of the last one.
    FTimer->start(ShowTimeMs);
}

void TNoticeBalloon::HideNotice()
{
    FTimer->stop();
    hide();
}

void TNoticeBalloon::UpdateText(const QString &text)
{
    if (FLabel->text() == text)
        return;
    FLabel->setText(text);
    adjustSize();
    PlaceInCorner();
}

QString TNoticeBalloon::Text() const
{
    return FLabel->text();
}

void TNoticeBalloon::mousePressEvent(QMouseEvent *event)
{
    HideNotice();
    event->accept();
}

void TNoticeBalloon::PlaceInCorner()
{
    QWidget *owner = parentWidget();
    if (!owner)
        return;
    int bottom = owner->height();
    if (auto *window = qobject_cast<QMainWindow *>(owner); window && window->statusBar())
        bottom = window->statusBar()->geometry().top();
    constexpr int Margin = 8;
    // An owner 800 wide and a balloon 300 wide give x = 492; the floor of 0 keeps the balloon's
    // left and top edges in view when the owner is too small.
    move(std::max(0, owner->width() - width() - Margin), std::max(0, bottom - height() - Margin));
}
