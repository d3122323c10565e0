#pragma once
// The station as the program starts it: the session with the run's
// services, then the main window on it; Stop frees them in the reverse
// order, as the program's end does.

#include "station/main/main_window.h"
#include "station/pages/matches_page.h"
#include "station/session/station_session.h"

#include <QTemporaryDir>

#include <memory>

// Every file the station writes (the daily log, the queued saves, the
// settings) goes into the test's own folder.
inline void PutStationFilesIn(TStationOptions &options, const QTemporaryDir &folder)
{
    options.LogFolder = folder.filePath(QStringLiteral("Log"));
    options.QueuedSavesLog = folder.filePath(QStringLiteral("queued.log"));
    options.JournalFolder = folder.filePath(QStringLiteral("Queue"));
    options.SettingsFile = folder.filePath(QStringLiteral("settings.ini"));
}

// A station that talks to no host (its server on any free port, the host
// on port 1) with its files in folder, the program's folder of the build
// and the sender woken by wakeUp.
inline TStationOptions OfflineStationOptions(const QTemporaryDir &folder, std::shared_ptr<TSenderWakeUp> wakeUp)
{
    TStationOptions options;
    options.LocalPort = 0;
    options.ServerPort = 1;
    PutStationFilesIn(options, folder);
    options.ProgramFolder = QStringLiteral(FX_PROGRAM_DIR);
    options.SenderWakeUp = std::move(wakeUp);
    return options;
}

class TStationRun {
public:
    ~TStationRun() { Stop(); }

    TfrmMain &Start(const TStationOptions &options)
    {
        Stop();
        Session = std::make_unique<TStationSession>(options);
        Window = std::make_unique<TfrmMain>(*Session);
        return *Window;
    }
    void Stop()
    {
        Window.reset();
        Session.reset();
    }

    TFXMCBase &HostLink() const { return Session->HostLink(); }
    TMCSendThread &SendThread() const { return Session->SendThread(); }
    TfrmMain *operator->() const { return Window.get(); }
    explicit operator bool() const { return bool(Window); }

    std::unique_ptr<TStationSession> Session;
    std::unique_ptr<TfrmMain> Window;
};
