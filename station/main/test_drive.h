#pragma once
// TTestDrive: lets a test program drive the running station through its
// standard input, as an operator would through the windows. It exists
// only when FXNETWORK_TEST_DRIVE=1 is in the environment (a switch for
// tests, never set in a normal run): without it nothing is read from the
// standard input and nothing below runs.
//
// One command a line; each is carried out on the main thread once the
// event loop runs (inside a modal dialog's loop too) and answered with one
// line on the standard output, "ok ..." or "error ...":
//   click NAME        clicks the visible, enabled button or triggers the
//                     enabled action whose object name or text (without
//                     its "&" and "...") is NAME
//   type NAME TEXT    puts TEXT into the visible line edit named NAME
//   select NAME ROW   makes row ROW (from 0) of the visible list or table
//                     named NAME the current, selected one
//   port              answers "ok port N", the station's listening port
//   numbers           answers "ok numbers F S": a half as the C library
//                     formats it (F, what files get) and as the screen's
//                     locale shows it (S)
//   close             rejects the open dialogs, then closes the main
//                     window (the program ends as when the operator
//                     closes it)
// The end of the standard input ends nothing.

#include <QObject>

#include <functional>

class QMainWindow;
class QSocketNotifier;

class TTestDrive : public QObject {
public:
    // True when the environment switches the drive on.
    static bool Enabled();

    // Reads the standard input from now on; listeningPort answers "port".
    TTestDrive(QMainWindow &AMainWindow, std::function<int()> AListeningPort);
    ~TTestDrive() override;

private:
    void ReadInput();
    void Run(const QString &ALine);
    static void Answer(const QString &AText);

    QMainWindow &FMainWindow;
    std::function<int()> FListeningPort;
    QSocketNotifier *FNotifier = nullptr;
    QByteArray FPending;
};
