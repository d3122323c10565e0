// fxnetwork: the station program. It runs from the program folder (the
// picture archive FXNETWORK.DAT and the sounds beside it), shows the main
// window and runs until the main window closes. No arguments are read.
//
// For trying a station beside another program on one machine the ports may
// be moved with environment variables: FXNETWORK_LISTEN_PORT (the
// station's listening port, 9900; 0 for any free port) and
// FXNETWORK_HOST_PORT (the host's port, 9901).
//
// FXNETWORK_TEST_DRIVE=1 is for tests only: the station then takes
// commands on its standard input (station/main/test_drive.h).

#include "common/c_numbers.h"
#include "hostlink/log_files.h"
#include "hostlink/wire/fxmc_base.h"
#include "judo/scoreboard/options.h"
#include "model/base/message_service.h"
#include "platform/program_faces.h"
#include "platform/startup_warm_up.h"
#include "state/configuration.h"
#include "station/main/main_window.h"
#include "station/main/test_drive.h"
#include "station/session/station_session.h"
#include "views/common/messages.h"

#include <QApplication>

#include <cstdio>
#include <memory>

namespace {

// The port in the environment variable, or the default when it is unset;
// a value that is no port is refused.
bool PortFromEnvironment(const char *name, int &port)
{
    const QByteArray text = qgetenv(name);
    if (text.isEmpty())
        return true;
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < 0 || value > 65535) {
        std::fprintf(stderr, "fxnetwork: %s must be a port number from 0 to 65535\n", name);
        return false;
    }
    port = value;
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The toolkit has set the C library's locale from LANG: numbers in files
    // are written the C way, the screen and the paper keep the toolkit's.
    UseCNumbersInFiles();
    // The program's faces are loaded, the fonts (the window's Tahoma among
    // them) and the image readers read on threads of their own meanwhile.
    TStartUpWarmUp warmUp(ProgramFacesFolder(), {QStringLiteral("Tahoma")});
    NameStationProgram();

    TStationOptions options;
    if (!PortFromEnvironment("FXNETWORK_LISTEN_PORT", options.LocalPort) ||
        !PortFromEnvironment("FXNETWORK_HOST_PORT", options.ServerPort))
        return 2;

    // Where the model speaks to the operator itself.
    RouteModelMessages();

    // The session with the run's services (the save hooks among them), the
    // main window on it, then the options form, which stays hidden for the
    // whole run: it is made once the window has been painted. The window
    // goes before the session, the form before the window.
    TStationSession session(options);
    TfrmMain frmMain(session);
    std::unique_ptr<TfrmOptions> frmOptions;
    frmMain.AfterFirstPaint([&] { frmOptions = std::make_unique<TfrmOptions>(session.Configuration(), nullptr); });
    frmMain.show();
    std::unique_ptr<TTestDrive> testDrive;
    if (TTestDrive::Enabled())
        testDrive = std::make_unique<TTestDrive>(frmMain, [&session] { return session.HostLink().ListeningPort(); });
    return app.exec();
}
