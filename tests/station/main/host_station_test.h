#pragma once
// The fixture of the main window's tests against fixtra-host on
// 127.0.0.1: a station whose files are in the test's own folder, its
// sender stepped by the test, the messages it shows and the questions it
// asks recorded (each question answered with Answer).

#include "hostlink/hostlink_test_util.h"
#include "hostlink/sender_test_util.h"

#include "hostlink/send_thread.h"
#include "hostlink/wire/fxmc_base.h"
#include "model/draws/match.h"
#include "state/configuration.h"
#include "station/main/main_window.h"
#include "station/station_run.h"
#include "views/common/messages.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace host_station_test {

// The tournament document the host serves unless a test names another.
inline QString FixturePath()
{
    return QStringLiteral(FX_TEST_DATA_DIR "/tournament_document.xml");
}

class HostStationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Folder.isValid());
        Options.LocalPort = 0;
        Options.Timeout = 2000;
        PutStationFilesIn(Options, Folder);
        Options.ProgramFolder = QStringLiteral(FX_PROGRAM_DIR);
        Options.SenderWakeUp = WakeUp;
        StationMessages().ShowMessage = [this](TMsgDlgType type, const QString &text) {
            Messages << text;
            MessageTypes.push_back(type);
        };
        StationMessages().AskYesNo = [this](TMsgDlgType, const QString &text) {
            Questions << text;
            return Answer;
        };
    }
    void TearDown() override
    {
        Station.Stop();
        StationMessages() = TStationMessages();
    }

    // The station started against the host at hostPort.
    TfrmMain &Create(int hostPort)
    {
        Options.ServerPort = hostPort;
        TfrmMain &window = Station.Start(Options);
        window.MatchesPage().OpenMatchDialog = [](TMatch *) {};
        return window;
    }

    // The host's name and password as a login leaves them.
    void PointAtHost()
    {
        Station.Session->Configuration().FXServer = QStringLiteral("127.0.0.1");
        Station.HostLink().SetPassword(QStringLiteral("secret"));
    }

    // The station logged in to the host at hostPort, the tournament fetched.
    TfrmMain &LoggedIn(int hostPort)
    {
        TfrmMain &window = Create(hostPort);
        PointAtHost();
        window.RequestTournament();
        return window;
    }

    // The sender tries until it has failed n times in a row.
    void FailSends(int n)
    {
        Station.HostLink().SetServerPort(hostlink_test::ClosedPort());
        while (Station.SendThread().ErrorCount < n)
            ASSERT_TRUE(WakeUp->RunLoop());
    }

    QTemporaryDir Folder;
    std::shared_ptr<sender_test::TSteppedWakeUp> WakeUp = std::make_shared<sender_test::TSteppedWakeUp>();
    TStationOptions Options;
    TStationRun Station;
    QStringList Messages;
    std::vector<TMsgDlgType> MessageTypes;
    QStringList Questions;
    bool Answer = true;
};

} // namespace host_station_test
