#pragma once
// Answers the next modal window from inside its own event loop: polled
// every 5 ms for at most two seconds, then the answer is called with the
// window (never, when none opened in that time).

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

namespace station_test {

inline void OnNextModal(QObject *AContext, std::function<void(QWidget *)> AAnswer)
{
    auto *timer = new QTimer(AContext);
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, tries, AAnswer] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal && ++*tries < 400)
            return;
        timer->stop();
        timer->deleteLater();
        if (modal)
            AAnswer(modal);
    });
    timer->start(5);
}

} // namespace station_test
