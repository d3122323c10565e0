// The other side of bench_startup: the least a Qt widgets program does
// before its first paint. An application, one empty top-level widget of
// the station's window size, shown; the event loop paints it. The
// benchmark times it from outside exactly as it times the station.

#include <QApplication>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(1148, 700);
    window.show();
    return app.exec();
}
