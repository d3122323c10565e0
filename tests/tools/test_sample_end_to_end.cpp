// Both samples end to end on 127.0.0.1: fixtra-host serves the sample, the
// station logs in, refreshes (fetch, import, classification), decides a
// match that is due and its sender uploads it; the result arrives in the
// host's journal.

#include "hostlink/sender_fixture.h"

#include "hostlink/tournament_import.h"
#include "hostlink/tournament_refresh.h"
#include "model/tournament/tournament_information.h"
#include "model/vocabulary/winners.h"
#include "state/configuration.h"
#include "tools/sample-tournament/sample_tournament.h"

#include <QJsonArray>

namespace {

// Two tournaments are in play: the host's, read from the file the test writes, and T, which the
// import fills at the station. The constructor's hooks connect the import to the link and the
// sender: they empty the send queues, pass on the tournament code and give the tournament save
// handlers, through which a decided match reaches the queue. The order of steps matters: the
// document is written before the host starts, the login comes before the refresh, and the sender
// exists before the import wants its queues emptied. The journal is read last, once the queue has
// drained.
constexpr int WaitMs = 10000;

class SampleEndToEnd : public SenderTest, public ::testing::WithParamInterface<TSampleSport> {
protected:
    SampleEndToEnd()
    {
        // The sender is looked up when the hook runs, not when it is set, because the constructor
        // runs before the test body starts one.
        Import.Hooks.EmptySendQueues = [this] {
            if (Sender)
                Sender->ClearQueues();
        };
        Import.Hooks.SetTournamentCode = [this](const QString &code) { Link.SetTournamentCode(code); };
        Import.Hooks.InstallSaveHooks = [this](TTournament &t) {
            t.OnSaveMatch = [this](TMatch *m) { SaveHooks.SaveRecord(TRecordKind::Match, m); };
            t.OnSavePlayer = [this](TPlayer *p) { SaveHooks.SaveRecord(TRecordKind::Player, p); };
            t.OnSaveCourt = [this](TCourt *c) { SaveHooks.SaveRecord(TRecordKind::Court, c); };
        };
        Import.Hooks.Log = [this](const QString &line) { ImportLog << line; };
    }

    // The first real match whose sides are known and that has no result.
    TMatch *DueMatch() const
    {
        // Unscheduled matches come first; a scheduled one is taken when none of them qualifies.
        // Null means that no match is due, which the caller asserts against.
        for (TMatch *m : T.UnscheduledMatches)
            if (m->Entry1() && m->Entry2() && m->Winner() == WinnerNone)
                return m;
        for (TMatch *m : T.ScheduledMatches)
            if (m->Entry1() && m->Entry2() && m->Winner() == WinnerNone)
                return m;
        return nullptr;
    }

    TConfiguration Configuration;
    // Declared after Configuration, so that the configuration is constructed before the import
    // receives it and destroyed after the import.
    TTournamentImport Import{T, Configuration};
    QStringList ImportLog;
};

} // namespace

TEST_P(SampleEndToEnd, AResultPlayedAtTheStationArrivesInTheHostsJournal)
{
    const TSampleOptions options{0, 5};
    {
        // The inner block ends the life of the QFile, which closes it and flushes the bytes before
        // StartHost.
        QFile file(TournamentFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(WriteSampleDocument(GetParam(), options));
    }
    StartHost();
    Link.SetServerName(QStringLiteral("127.0.0.1"));
    Link.SetTournamentCode(QString());

    TFXMCXml login(QStringLiteral("LOGIN"), QStringLiteral("secret"), QString());
    TFXMCXml welcome;
    ASSERT_TRUE(Link.SendXml(login, welcome));
    EXPECT_EQ(ReplyResultCode(welcome), 1);

    StartSender(false);
    const TRefreshResult refresh = RefreshTournament(Link, Sender.get(), Import, QStringLiteral("127.0.0.1"), WaitMs);
    ASSERT_TRUE(refresh.Imported);
    EXPECT_EQ(refresh.ResultCode, 1);
    EXPECT_TRUE(ImportLog.isEmpty()) << ImportLog.join(u'\n').toStdString();
    EXPECT_EQ(Link.TournamentCode(), SampleTournamentCode(GetParam(), options));
    EXPECT_EQ(T.Players->Count(), SamplePlayerCount(GetParam(), options));
    EXPECT_GT(T.FinishedMatches.Count(), 0);
    // The import itself must queue nothing. This also makes the later check for a filled queue
    // meaningful: what is queued then comes from the result entered below.
    EXPECT_EQ(Sender->QueuedCount(), 0);

    TMatch *m = DueMatch();
    ASSERT_NE(m, nullptr);
    const int id = m->ID;
    // The arguments are set, side and points: 21-17 and 21-19, both sets to side 1, which agrees
    // with the winner set below.
    m->SetScores(1, 1, 21);
    m->SetScores(1, 2, 17);
    m->SetScores(2, 1, 21);
    m->SetScores(2, 2, 19);
    m->SetDuration(38);
    m->SetWinner(WinnerSide1);
    m->ProcessWinner();
    ASSERT_GT(Sender->QueuedCount(), 0);

    ASSERT_TRUE(sender_test::TMainWait::Instance().Until([&] { return Sender->QueuedCount() == 0; }, WaitMs));
    const QJsonObject record = JournalRecord(QStringLiteral("Matches"), id);
    ASSERT_FALSE(record.isEmpty()) << "match " << id << " not in the journal";
    EXPECT_EQ(record.value(u"Winner").toInt(), WinnerSide1);
    const QJsonArray sets = record.value(u"Sets").toArray();
    ASSERT_EQ(sets.size(), 2);
    // The array counts from 0, so sets[1] is the second set and T2 its side 2, the 19 entered
    // above.
    EXPECT_EQ(sets[1].toObject().value(u"T2").toInt(), 19);
}

INSTANTIATE_TEST_SUITE_P(Sports, SampleEndToEnd, ::testing::Values(TSampleSport::Judo, TSampleSport::Badminton),
                         [](const auto &info) {
                             return info.param == TSampleSport::Judo ? std::string("Judo") : std::string("Badminton");
                         });
