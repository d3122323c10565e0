/*
 * Lets a test follow a saved record from the model to the host's journal. A save event reaches
 * SaveHooks, which passes the record to Sender; that uploads it over Link, and the test reads the
 * outcome from Statuses or from the JSON lines in JournalFile. StartHost gives Link its port and
 * StartSender gives SaveHooks its sender, which is null until then.
 */
#pragma once
// A tournament whose five save events go through the save hooks to a
// sender thread that uploads to a fixtra-host process on 127.0.0.1.

#include "hostlink_test_util.h"
#include "sender_test_util.h"

#include "hostlink/save_hooks.h"
#include "hostlink/send_thread.h"
#include "hostlink/wire/fxmc_base.h"
#include "model/draws/match.h"
#include "model/draws/match_warning.h"
#include "model/people/payment.h"
#include "model/people/player.h"
#include "model/schedule/court.h"
#include "model/tournament/tournament.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

class SenderTest : public ::testing::Test {
protected:
    SenderTest()
    {
        // A global pointer to a member of this fixture; the destructor clears it so that it does
        // not outlive T.
        CurrentTournament = &T;
        EXPECT_TRUE(Dir.isValid());
        TournamentFile = Dir.filePath(QStringLiteral("tournament.xml"));
        JournalFile = Dir.filePath(QStringLiteral("journal.jsonl"));
        TFXMCXml doc(QStringLiteral("REPLY"), QString(), QString());
        TXMLNode *tournament =
            doc.AddGroup(doc.AddGroup(doc.XmlRoot(), QStringLiteral("Result")), QStringLiteral("Tournament"));
        // The host's file carries the same code, T1, that Link is given below.
        doc.AddSetting(tournament, 1000, QStringLiteral("T1"));
        doc.SaveToFile(TournamentFile);

        Link.SetPassword(QStringLiteral("secret"));
        Link.SetTournamentCode(QStringLiteral("T1"));
        Link.SetTimeout(2000);
        // The handlers look up SaveHooks when they run, so they can be set before any sender
        // exists.
        T.OnSaveMatch = [this](TMatch *m) { SaveHooks.SaveRecord(TRecordKind::Match, m); };
        T.OnSavePlayer = [this](TPlayer *p) { SaveHooks.SaveRecord(TRecordKind::Player, p); };
        T.OnSaveCourt = [this](TCourt *c) { SaveHooks.SaveRecord(TRecordKind::Court, c); };
        T.OnSaveMatchWarning = [this](TMatchWarning *w) { SaveHooks.SaveRecord(TRecordKind::MatchWarning, w); };
        T.OnSavePayment = [this](TPayment *p) { SaveHooks.SaveRecord(TRecordKind::Payment, p); };
    }
    ~SenderTest() override
    {
        // Explicit, because members die in reverse order: Statuses and OnStatus would go before
        // the sender whose callback uses them.
        Sender.reset();
        Host.reset();
        CurrentTournament = nullptr;
    }

    void StartHost(QStringList extra = {})
    {
        QStringList args{QStringLiteral("--password"),   QStringLiteral("secret"),
                         QStringLiteral("--tournament"), TournamentFile,
                         QStringLiteral("--journal"),    JournalFile};
        args << extra;
        Host = std::make_unique<hostlink_test::THostProcess>(args);
        // Port stays 0 when the host never reported one. A failed ASSERT leaves only this
        // function, so the test body goes on unless it checks for the failure.
        ASSERT_GT(Host->Port, 0) << "fixtra-host did not start";
        Link.SetServerPort(Host->Port);
    }

    // stepped: the test runs the loop pass by pass; else real time, or
    // the wake-up given.
    void StartSender(bool stepped = true, std::shared_ptr<TSenderWakeUp> wakeUp = nullptr)
    {
        TMCSendThread::TOptions options;
        // With stepped set, the wakeUp argument is ignored.
        if (stepped)
            options.WakeUp = Wake;
        else
            options.WakeUp = std::move(wakeUp);
        options.HostName = [] { return QStringLiteral("127.0.0.1"); };
        Sender = std::make_unique<TMCSendThread>(Link, T, options);
        Sender->OnProcess = [this](TMCSendThread *, int status) {
            Statuses.push_back(status);
            if (OnStatus)
                OnStatus(status);
            // Comes last, so that a waiting test finds the status already recorded.
            sender_test::TMainWait::Instance().Poke();
        };
        Sender->InstallQueueRelease(T);
        SaveHooks.SetSendThread(Sender.get());
        if (stepped) {
            ASSERT_TRUE(Wake->Started());
        }
    }

    QList<QJsonObject> JournalLines() const
    {
        // The file is read anew on each call. A missing file gives an empty list, and a line that
        // does not parse gives an empty object.
        QList<QJsonObject> out;
        QFile file(JournalFile);
        if (!file.open(QIODevice::ReadOnly))
            return out;
        for (const QByteArray &line : file.readAll().split('\n'))
            if (!line.isEmpty())
                out << QJsonDocument::fromJson(line).object();
        return out;
    }

    // The last record of the group with the ID the host journaled; empty
    // when there is none.
    QJsonObject JournalRecord(const QString &group, int id) const
    {
        QJsonObject record;
        // No early exit, so a later line replaces an earlier one. A record without an ID counts as
        // ID 0.
        for (const QJsonObject &line : JournalLines())
            if (line.value(u"group").toString() == group && line.value(u"record").toObject().value(u"ID").toInt() == id)
                record = line.value(u"record").toObject();
        return record;
    }

    TMatch *NewMatch(int id)
    {
        // Only adds the record; nothing is saved here.
        TMatch *m = T.Matches->Add();
        m->ID = id;
        return m;
    }
    TCourt *NewCourt(int id)
    {
        TCourt *c = T.Courts->Add();
        c->ID = id;
        c->Name = QStringLiteral("Court %1").arg(id);
        return c;
    }
    TPlayer *NewPlayer(int id)
    {
        TPlayer *p = T.Players->Add();
        p->ID = id;
        return p;
    }

    // Declared before SaveHooks, whose initialiser takes a path from it.
    QTemporaryDir Dir;
    QString TournamentFile;
    QString JournalFile;
    TTournament T;
    TFXMCBase Link;
    std::shared_ptr<sender_test::TSteppedWakeUp> Wake = std::make_shared<sender_test::TSteppedWakeUp>();
    std::unique_ptr<TMCSendThread> Sender;
    TDM SaveHooks{nullptr, Dir.filePath(QStringLiteral("fxnetwork.log"))};
    std::unique_ptr<hostlink_test::THostProcess> Host;
    std::vector<int> Statuses;
    std::function<void(int status)> OnStatus;
};
