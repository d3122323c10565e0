// The station's wiring without a widget: the notifier on the tournament's
// slots with the save hooks behind it, the import's reset pair, and a list
// that follows the notifier as the station's views do. Served by
// fixtra-host on 127.0.0.1 with the judo sample.

#include "hostlink/sender_fixture.h"

#include "hostlink/tournament_import.h"
#include "hostlink/tournament_refresh.h"
#include "model/draws/draw.h"
#include "model/draws/match_result.h"
#include "model/vocabulary/winners.h"
#include "state/configuration.h"
#include "state/tournament_notifier.h"
#include "tools/sample-tournament/sample_tournament.h"

namespace {

constexpr int WaitMs = 10000;

// A list of the tournament's scheduled matches held the way a view holds
// its rows: it reads every record it holds whenever the notifier speaks,
// so that a record kept past a reset is read after it was freed (which the
// address sanitizer reports).
class TFollowingList : public QObject {
public:
    explicit TFollowingList(TTournamentNotifier &notifier) : FNotifier(notifier)
    {
        connect(&notifier, &TTournamentNotifier::TournamentAboutToReset, this, [this] {
            Touch();
            Rows.clear();
            ++AboutToReset;
        });
        connect(&notifier, &TTournamentNotifier::TournamentReset, this, [this] {
            ++Reset;
            Bind();
        });
        connect(&notifier, &TTournamentNotifier::UpdateMatchList, this, [this](TMatchList *) { Touch(); });
        connect(&notifier, &TTournamentNotifier::RecordSaved, this, [this](TRecordKind, void *) { Touch(); });
        Bind();
    }

    void Bind()
    {
        Rows.clear();
        if (TTournament *t = FNotifier.Tournament())
            for (TMatch *m : *t->Matches)
                Rows.push_back(m);
    }
    // Reads each row's record.
    void Touch()
    {
        for (const TMatch *m : Rows)
            Checksum += m->ID + m->Winner();
    }

    std::vector<TMatch *> Rows;
    long long Checksum = 0;
    int AboutToReset = 0;
    int Reset = 0;

private:
    TTournamentNotifier &FNotifier;
};

class NotifierWiring : public SenderTest {
protected:
    NotifierWiring()
    {
        // As the station session wires the import.
        Import.Hooks.EmptySendQueues = [this] {
            if (Sender)
                Sender->ClearQueues();
        };
        Import.Hooks.TournamentAboutToReset = [this] { Notifier.BeginReset(); };
        Import.Hooks.InstallDisplayHooks = [this](TTournament &t) { Notifier.Attach(t); };
        Import.Hooks.InstallSaveHooks = [this](TTournament &t) { Notifier.Attach(t); };
        Import.Hooks.SetTournamentCode = [this](const QString &code) { Link.SetTournamentCode(code); };
        Import.Hooks.TournamentReset = [this] { Notifier.EndReset(); };
        Notifier.Attach(T);
    }

    // Serves the judo sample, logs in and starts a sender in real time.
    void StartStation()
    {
        {
            QFile file(TournamentFile);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(WriteSampleDocument(TSampleSport::Judo, TSampleOptions{0, 5}));
        }
        StartHost();
        Link.SetServerName(QStringLiteral("127.0.0.1"));
        Link.SetTournamentCode(QString());
        TFXMCXml login(QStringLiteral("LOGIN"), QStringLiteral("secret"), QString());
        TFXMCXml welcome;
        ASSERT_TRUE(Link.SendXml(login, welcome));
        StartSender(false);
    }

    TRefreshResult Refresh()
    {
        return RefreshTournament(Link, Sender.get(), Import, QStringLiteral("127.0.0.1"), WaitMs);
    }

    TMatch *DueMatch() const
    {
        for (const TMatchList *list : {&T.UnscheduledMatches, &T.ScheduledMatches})
            for (TMatch *m : *list)
                if (m->Entry1() && m->Entry2() && m->Winner() == WinnerNone && m->Draw())
                    return m;
        return nullptr;
    }

    TConfiguration Configuration;
    TTournamentImport Import{T, Configuration};
    TTournamentNotifier Notifier{SaveHooks};
};

TEST_F(NotifierWiring, AnImportAnnouncesOneResetAndTheFollowingListLetsGoOfTheOldRecords)
{
    StartStation();
    TFollowingList list(Notifier);
    int aboutToReset = 0, reset = 0;
    QObject::connect(&Notifier, &TTournamentNotifier::TournamentAboutToReset, [&] { ++aboutToReset; });
    QObject::connect(&Notifier, &TTournamentNotifier::TournamentReset, [&] { ++reset; });

    ASSERT_TRUE(Refresh().Imported);
    EXPECT_EQ(aboutToReset, 1);
    EXPECT_EQ(reset, 1);
    EXPECT_FALSE(Notifier.Resetting());
    ASSERT_FALSE(list.Rows.empty());
    EXPECT_EQ(int(list.Rows.size()), T.Matches->Count());

    // A second import frees every record the first one made: the list
    // holds only the new ones afterwards, and reads them on every save.
    ASSERT_TRUE(Refresh().Imported);
    EXPECT_EQ(aboutToReset, 2);
    EXPECT_EQ(reset, 2);
    EXPECT_EQ(list.AboutToReset, 2);
    EXPECT_EQ(list.Reset, 2);
    for (TMatch *m : list.Rows)
        EXPECT_EQ(T.Matches->ItemByID(m->ID), m);
    TMatch *due = DueMatch();
    ASSERT_NE(due, nullptr);
    due->Save();
}

TEST_F(NotifierWiring, AResultSavedThroughTheModelReachesTheHostMovesTheListsAndInvalidatesTheDraw)
{
    StartStation();
    ASSERT_TRUE(Refresh().Imported);
    ASSERT_EQ(Notifier.Tournament(), &T);
    TMatch *m = DueMatch();
    ASSERT_NE(m, nullptr);
    const int id = m->ID;
    const int finishedBefore = T.FinishedMatches.Count();

    bool matchAnnounced = false, finishedReported = false, drawInvalidated = false;
    QObject::connect(&Notifier, &TTournamentNotifier::RecordSaved, [&](TRecordKind kind, void *record) {
        matchAnnounced |= RecordAs<TRecordKind::Match>(kind, record) == m;
    });
    QObject::connect(&Notifier, &TTournamentNotifier::UpdateMatchList,
                     [&](TMatchList *list) { finishedReported |= list == &T.FinishedMatches; });
    QObject::connect(&Notifier, &TTournamentNotifier::InvalidateDraw,
                     [&](TDraw *draw) { drawInvalidated |= draw == m->Draw(); });
    // The scoreboard's road: the winner and the score, no dialog.
    TMatchResultInput result;
    result.Source = TMatchResultSource::Scoreboard;
    result.Winner = WinnerSide1;
    result.Scores.Set(1, 1, 10);
    result.Scores.Set(1, 2, 0);
    const TMatchResultOutcome outcome = EnterMatchResult(*m, result, 46000.5);
    EXPECT_TRUE(outcome.Entered);
    EXPECT_TRUE(outcome.WinnerChanged);

    // The lists moved: the match is finished, and the finished list was
    // reported.
    EXPECT_TRUE(T.FinishedMatches.Contains(m));
    EXPECT_EQ(T.FinishedMatches.Count(), finishedBefore + 1);
    EXPECT_TRUE(finishedReported);
    // The draw's sheet is told to paint again.
    EXPECT_TRUE(drawInvalidated);
    // The save went through the hooks (queued) and was announced.
    EXPECT_TRUE(matchAnnounced);

    // It reaches the host.
    ASSERT_TRUE(sender_test::TMainWait::Instance().Until([&] { return Sender->QueuedCount() == 0; }, WaitMs));
    const QJsonObject record = JournalRecord(QStringLiteral("Matches"), id);
    ASSERT_FALSE(record.isEmpty()) << "match " << id << " not in the journal";
    EXPECT_EQ(record.value(u"Winner").toInt(), WinnerSide1);
}

TEST_F(NotifierWiring, EverySaveAndDeleteIsAnnouncedWithItsKind)
{
    std::vector<std::pair<TRecordKind, void *>> saved, deleted;
    QObject::connect(&Notifier, &TTournamentNotifier::RecordSaved,
                     [&](TRecordKind kind, void *record) { saved.emplace_back(kind, record); });
    QObject::connect(&Notifier, &TTournamentNotifier::RecordDeleted,
                     [&](TRecordKind kind, void *record) { deleted.emplace_back(kind, record); });
    TCourt *court = NewCourt(3);
    court->Save();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].first, TRecordKind::Court);
    EXPECT_EQ(RecordAs<TRecordKind::Court>(saved[0].first, saved[0].second), court);
    EXPECT_EQ(RecordAs<TRecordKind::Match>(saved[0].first, saved[0].second), nullptr);
    ASSERT_TRUE(T.OnDeleteNote);
    T.OnDeleteNote(nullptr);
    ASSERT_EQ(deleted.size(), 1u);
    EXPECT_EQ(deleted[0].first, TRecordKind::Note);

    // Detached, the slots are empty again.
    Notifier.Detach();
    EXPECT_FALSE(T.OnSaveMatch);
    EXPECT_FALSE(T.OnDeleteNote);
    EXPECT_FALSE(T.OnInvalidateDraw);
}

} // namespace
