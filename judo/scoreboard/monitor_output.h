#pragma once
// The public judo scoreboard on the station's second monitor.
//
// TFormDisplay is the borderless window that shows it full-screen. It
// draws nothing by itself: it keeps a picture of its own size, which its
// owner fills with the painted scoreboard after every change, and shows
// that picture. Closing it closes the main window instead.
//
// TMonitorOutput is what the main window does with it on every repaint the
// judo match asks for: it finds the monitor that is not the main window's,
// creates the display there when that monitor is usable (wider than 0 and
// narrower than 3000 pixels), frees it when the monitor is no longer
// usable, and otherwise paints the public scoreboard into it.

#include <QImage>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QKeyEvent;
class TJudoMatch;
class TScoreboardPainter;

class TFormDisplay : public QWidget {
public:
    explicit TFormDisplay(QWidget *AParent = nullptr);

    // What the window shows; its size follows the window's.
    QImage &Bitmap() { return FBitmap; }
    const QImage &Bitmap() const { return FBitmap; }

    // Keys pressed while the display is in front go to the main window's
    // key handler.
    std::function<void(QKeyEvent *)> OnKeyDown;
    // Closed by the user, this window closes the main window instead.
    QPointer<QWidget> MainWindow;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void FormResize();

    QImage FBitmap;
};

class TMonitorOutput {
public:
    // The widest monitor the display is shown on; a monitor this wide
    // neither creates a display nor removes one.
    static constexpr int MaxMonitorWidth = 3000;

    TMonitorOutput();
    ~TMonitorOutput();
    TMonitorOutput(const TMonitorOutput &) = delete;
    TMonitorOutput &operator=(const TMonitorOutput &) = delete;

    // The monitor that is not the main window's: the second when the main
    // window is on the first, the first when it is on the second, none (-1)
    // with fewer than two monitors or on any other.
    static int OtherMonitor(int AMonitorCount, int AMainMonitor);

    // The main window's handler of the judo match's repaint request, with
    // the monitors' rectangles and the index of the main window's monitor.
    void Update(TJudoMatch &AJudoMatch, const std::vector<QRect> &AMonitors, int AMainMonitor);
    // The same with the system's monitors and the one nearest the window.
    void Update(TJudoMatch &AJudoMatch, QWidget *AMainWindow);

    TFormDisplay *Display() const { return FDisplay; }
    // Given to each display created.
    std::function<void(QKeyEvent *)> OnKeyDown;
    QPointer<QWidget> MainWindow;

private:
    void FreeDisplay();

    QPointer<TFormDisplay> FDisplay;
    // The display's painter, with what it keeps between paints.
    std::unique_ptr<TScoreboardPainter> FPainter;
};
