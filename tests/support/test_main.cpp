// Test entry point: a Qt application object exists for the whole run so
// that tests can use timers, event loops and (with FX_TEST_GUI) widgets.
//
// Every test process has user folders of its own (configuration, data,
// runtime, cache and home, in a temporary folder removed at its end):
// what the code under test writes for "the user" (settings, the daily log,
// journals) never reaches the machine's user, and what that user has
// never reaches a test. The programs a test starts inherit them.
#include "common/c_numbers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

#ifdef FX_TEST_GUI
#include <QApplication>
#include <QDir>
#include <QFontDatabase>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

namespace {

bool UseOwnUserFolders(const QTemporaryDir &root)
{
    if (!root.isValid())
        return false;
    const QDir dir(root.path());
    const struct {
        const char *Variable;
        const char *Folder;
    } folders[] = {{"XDG_CONFIG_HOME", "config"}, {"XDG_DATA_HOME", "data"},  {"XDG_CACHE_HOME", "cache"},
                   {"XDG_STATE_HOME", "state"},   {"XDG_RUNTIME_DIR", "run"}, {"HOME", "home"}};
    for (const auto &folder : folders) {
        const QString path = dir.filePath(QString::fromLatin1(folder.Folder));
        if (!dir.mkpath(path))
            return false;
        qputenv(folder.Variable, QFile::encodeName(path));
    }
    // The runtime folder is the user's alone, as Qt expects it.
    return QFile::setPermissions(dir.filePath(QStringLiteral("run")),
                                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

} // namespace

int main(int argc, char **argv)
{
    // No test reaches a printer of the machine: the print service is
    // pointed at a socket nobody listens on (tests that print start a
    // server of their own, tests/support/print_server.h).
    qputenv("CUPS_SERVER", QDir::tempPath().toUtf8() + "/fx-no-print-server/cups.sock");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QTemporaryDir userFolders(QDir::tempPath() + QStringLiteral("/fx-test-user-XXXXXX"));
    if (!UseOwnUserFolders(userFolders)) {
        std::fprintf(stderr, "test: the user folders could not be made in %s\n", qPrintable(QDir::tempPath()));
        return 1;
    }
    TestApplication app(argc, argv);
    // Numbers in files the C way, as the programs write them (a test of
    // another locale sets it for itself).
    UseCNumbersInFiles();
#if defined(FX_TEST_GUI) && defined(FX_FACES_DIR)
    // The program's own faces, as the program loads them at its start.
    const QDir faces(QStringLiteral(FX_FACES_DIR));
    for (const QString &face : faces.entryList({QStringLiteral("*.ttf")}, QDir::Files))
        QFontDatabase::addApplicationFont(faces.filePath(face));
#endif
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
