#pragma once
// The fixture of the main window's tests on the samples as the host sends
// them: a station whose files are in the test's own folder, its sender
// stepped by the test, logged in to fixtra-host on 127.0.0.1 serving a
// sample tournament; the messages it shows are recorded and every
// question is answered Yes.

#include "hostlink/hostlink_test_util.h"
#include "hostlink/sender_test_util.h"

#include "hostlink/wire/fxmc_base.h"
#include "state/configuration.h"
#include "station/main/main_window.h"
#include "station/station_run.h"
#include "tools/sample-tournament/sample_tournament.h"
#include "views/common/messages.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace sample_station_test {

class SampleStationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Folder.isValid());
        Options.LocalPort = 0;
        Options.Timeout = 5000;
        PutStationFilesIn(Options, Folder);
        Options.ProgramFolder = QStringLiteral(FX_PROGRAM_DIR);
        Options.SenderWakeUp = WakeUp;
        StationMessages().ShowMessage = [this](TMsgDlgType, const QString &text) { Messages << text; };
        StationMessages().AskYesNo = [](TMsgDlgType, const QString &) { return true; };
    }
    void TearDown() override
    {
        Station.Stop();
        Host.reset();
        StationMessages() = TStationMessages();
    }

    // The station logged in to a host serving the sample: what an accepted
    // login leaves, then the refresh. beforeLogin is given the window
    // once it is made, before the tournament is asked for.
    TfrmMain &LogInTo(TSampleSport sport, const std::function<void(TfrmMain &)> &beforeLogin = {})
    {
        Station.Stop();
        const QString fileName = Folder.filePath(QStringLiteral("sample-%1.xml").arg(int(sport)));
        QFile file(fileName);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(WriteSampleDocument(sport, TSampleOptions{}));
        file.close();
        Host = std::make_unique<hostlink_test::THostProcess>(QStringList{
            QStringLiteral("--password"), QStringLiteral("secret"), QStringLiteral("--tournament"), fileName});
        EXPECT_GT(Host->Port, 0);
        Options.ServerPort = Host->Port;
        TfrmMain &window = Station.Start(Options);
        if (beforeLogin)
            beforeLogin(window);
        Station.Session->Configuration().FXServer = QStringLiteral("127.0.0.1");
        Station.HostLink().SetPassword(QStringLiteral("secret"));
        window.RequestTournament();
        EXPECT_TRUE(Messages.isEmpty()) << qPrintable(Messages.join(u'|'));
        return window;
    }

    QTemporaryDir Folder;
    TStationOptions Options;
    std::shared_ptr<sender_test::TSteppedWakeUp> WakeUp = std::make_shared<sender_test::TSteppedWakeUp>();
    std::unique_ptr<hostlink_test::THostProcess> Host;
    TStationRun Station;
    QStringList Messages;
};

} // namespace sample_station_test
