/*
 * Keeps the public scoreboard on the monitor that the main window does not occupy. A repaint
 * request enters through Update, which picks the monitor, creates or frees the window there,
 * paints into the window's stored picture and then schedules a repaint. The window's own paint
 * event only copies that picture, so the judo match is read during Update and not when the system
 * asks for a redraw. The picture has to match the window's size, which both the resize handling
 * and Update see to.
 */
#include "judo/scoreboard/monitor_output.h"

#include "judo/contest/judo_match.h"
#include "judo/scoreboard/scoreboard_painter.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>

// ---------------------------------------------------------------------------
// The display window

TFormDisplay::TFormDisplay(QWidget *AParent) : QWidget(AParent, Qt::Window | Qt::FramelessWindowHint)
{
    setWindowTitle(QStringLiteral("Display Output"));
    setCursor(Qt::BlankCursor);
    // The picture covers the window: nothing is erased before it is drawn.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
}

// Runs from both the resize and the show event; the second call at the same size returns at once.
// The new picture is at least 1 by 1 because a QPainter cannot work on a null image.
void TFormDisplay::FormResize()
{
    if (FBitmap.size() == size())
        return;
    // What the picture held stays at the top left; the rest is black until
    // the next scoreboard paint.
    QImage resized(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    resized.fill(Qt::black);
    // Growing from 800x600 to 1024x768 keeps the old 800x600 at the top left and leaves black to
    // the right and below; shrinking crops.
    if (!FBitmap.isNull()) {
        QPainter p(&resized);
        p.drawImage(0, 0, FBitmap);
    }
    FBitmap = resized;
}

void TFormDisplay::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawImage(0, 0, FBitmap);
}

void TFormDisplay::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    FormResize();
}

void TFormDisplay::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    FormResize();
}

void TFormDisplay::closeEvent(QCloseEvent *event)
{
    // The display stays until the program ends; closing it ends the program.
    event->ignore();
    // The QPointer turns null once the main window is destroyed; the close request is then ignored
    // and nothing else happens.
    if (MainWindow)
        MainWindow->close();
}

void TFormDisplay::keyPressEvent(QKeyEvent *event)
{
    if (OnKeyDown)
        OnKeyDown(event);
    else
        QWidget::keyPressEvent(event);
}

// ---------------------------------------------------------------------------
// The main window's side

TMonitorOutput::TMonitorOutput() : FPainter(std::make_unique<TScoreboardPainter>()) {}

TMonitorOutput::~TMonitorOutput()
{
    FreeDisplay();
}

// Indexes count from 0. Two monitors with the main window on 1 give 0; three with it on 2 give -1,
// as does an unknown main monitor (-1).
int TMonitorOutput::OtherMonitor(int AMonitorCount, int AMainMonitor)
{
    if (AMonitorCount < 2)
        return -1;
    if (AMainMonitor == 0)
        return 1;
    if (AMainMonitor == 1)
        return 0;
    return -1;
}

void TMonitorOutput::FreeDisplay()
{
    // Deleting null does nothing, and the QPointer is already null if the window was destroyed
    // elsewhere, so repeated calls are harmless.
    delete FDisplay.data();
    FDisplay = nullptr;
}

void TMonitorOutput::Update(TJudoMatch &AJudoMatch, const std::vector<QRect> &AMonitors, int AMainMonitor)
{
    try {
        const int other = OtherMonitor(static_cast<int>(AMonitors.size()), AMainMonitor);
        if (other < 0) {
            // No second monitor (any more): a display left would cover the
            // main window's own monitor.
            FreeDisplay();
            return;
        }
        const QRect monitor = AMonitors[static_cast<size_t>(other)];
        const int width = monitor.width();
        // Both bounds are strict here, while the check below frees only above the maximum: at
        // exactly 3000 an existing display stays and is painted, but none is created.
        if (!FDisplay && width > 0 && width < MaxMonitorWidth) {
            auto *display = new TFormDisplay();
            // Stored before the setup that follows, so that an exception there still lets the
            // catch block free the window.
            FDisplay = display;
            // The handler and main window are copied at creation; changing them later affects only
            // the next display.
            display->OnKeyDown = OnKeyDown;
            display->MainWindow = MainWindow;
            display->setGeometry(monitor);
            display->show();
        }
        if (width > MaxMonitorWidth || width <= 0) {
            FreeDisplay();
            return;
        }
    } catch (...) {
        FreeDisplay();
        return;
    }
    if (!FDisplay)
        return;
    // A reference to the window's own picture, so replacing or painting it changes what the window
    // shows.
    QImage &bitmap = FDisplay->Bitmap();
    if (bitmap.size() != FDisplay->size())
        bitmap = QImage(FDisplay->size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    {
        // The inner block ends the painter before the window is asked to show the picture.
        QPainter p(&bitmap);
        FPainter->Paint(p, AJudoMatch, bitmap.width(), bitmap.height(), false);
    }
    // Only schedules the paint event, which runs later from the event loop.
    FDisplay->update();
}

void TMonitorOutput::Update(TJudoMatch &AJudoMatch, QWidget *AMainWindow)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    std::vector<QRect> monitors;
    monitors.reserve(static_cast<size_t>(screens.size()));
    for (const QScreen *screen : screens)
        monitors.push_back(screen->geometry());
    // Stays -1 without a main window, which makes the other overload free the display.
    int main = -1;
    if (AMainWindow) {
        const QScreen *own = AMainWindow->screen();
        main = static_cast<int>(screens.indexOf(const_cast<QScreen *>(own)));
    }
    Update(AJudoMatch, monitors, main);
}
