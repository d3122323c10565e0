// Test entry point: a Qt application object exists for the whole run so
// that tests can use timers, event loops and (with FX_TEST_GUI) widgets.
#include <gtest/gtest.h>

#include <QDir>

#ifdef FX_TEST_GUI
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

int main(int argc, char **argv)
{
    // No test reaches a printer of the machine: the print service is
    // pointed at a socket nobody listens on (tests that print start a
    // server of their own, tests/support/print_server.h).
    qputenv("CUPS_SERVER", QDir::tempPath().toUtf8() + "/fx-no-print-server/cups.sock");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TestApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
