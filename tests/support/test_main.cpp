// Test entry point: a Qt application object exists for the whole run so
// that tests can use timers, event loops and (with FX_TEST_GUI) widgets.
#include <gtest/gtest.h>

#ifdef FX_TEST_GUI
#include <QApplication>
#include <QDir>
#include <QFontDatabase>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TestApplication app(argc, argv);
#if defined(FX_TEST_GUI) && defined(FX_FACES_DIR)
    // The program's own faces, as the program loads them at its start.
    const QDir faces(QStringLiteral(FX_FACES_DIR));
    for (const QString &face : faces.entryList({QStringLiteral("*.ttf")}, QDir::Files))
        QFontDatabase::addApplicationFont(faces.filePath(face));
#endif
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
