// The notifier without the host link: save hooks of the test's own behind
// it. Each of the five save events reaches the hooks before the Qt
// signal; every other kind, every delete and every notice goes to the
// signals alone.

#include "state/save_hooks.h"
#include "state/tournament_notifier.h"

#include "model/competition/event.h"
#include "model/draws/match.h"
#include "model/draws/match_warning.h"
#include "model/people/payment.h"
#include "model/people/player.h"
#include "model/schedule/court.h"
#include "model/tournament/tournament.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Writes what it is handed into the test's journal.
class TJournalHooks : public TSaveHooks {
public:
    // The hooks keep a reference to the caller's list and no list of their own, so the journal
    // must outlive them.
    explicit TJournalHooks(QStringList &journal) : FJournal(journal) {}

    // The record arrives untyped, and AKind alone says what it points to. Each case must cast to
    // the class of its own kind, as a wrong pairing would read ID from an object of another type.
    void SaveRecord(TRecordKind AKind, void *ARecord) override
    {
        // A generic lambda, because the record classes differ: it reads ID through whichever
        // pointer type the case has cast to.
        const auto id = [&](auto *record) { return record->ID; };
        switch (AKind) {
        case TRecordKind::Match:
            FJournal << QStringLiteral("hook match %1").arg(id(static_cast<TMatch *>(ARecord)));
            break;
        case TRecordKind::Player:
            FJournal << QStringLiteral("hook player %1").arg(id(static_cast<TPlayer *>(ARecord)));
            break;
        case TRecordKind::Court:
            FJournal << QStringLiteral("hook court %1").arg(id(static_cast<TCourt *>(ARecord)));
            break;
        case TRecordKind::MatchWarning:
            FJournal << QStringLiteral("hook warning %1").arg(id(static_cast<TMatchWarning *>(ARecord)));
            break;
        case TRecordKind::Payment:
            FJournal << QStringLiteral("hook payment %1").arg(id(static_cast<TPayment *>(ARecord)));
            break;
        // A kind outside the five leaves a line that no expected journal holds, so a notifier that
        // hands one to the hooks fails the comparison.
        default:
            FJournal << QStringLiteral("hook of another kind");
            break;
        }
    }

private:
    // Shared with the fixture's signal handlers. Hook lines and signal lines land in one list,
    // which is what makes their order testable.
    QStringList &FJournal;
};

// The kinds the journal names; the others (a match's first save also
// saves what it made for itself) stay out of it.
QString KindName(TRecordKind kind)
{
    switch (kind) {
    case TRecordKind::Match:
        return QStringLiteral("match");
    case TRecordKind::Player:
        return QStringLiteral("player");
    case TRecordKind::Court:
        return QStringLiteral("court");
    case TRecordKind::MatchWarning:
        return QStringLiteral("warning");
    case TRecordKind::Payment:
        return QStringLiteral("payment");
    case TRecordKind::Event:
        return QStringLiteral("event");
    // The null string is the mark for a kind to skip: the handlers test isEmpty() before they
    // write.
    default:
        return QString();
    }
}

// Wires a tournament, the journalling hooks and the notifier together, with handlers that write
// each signal of interest into the same journal. Tests then act on T and compare the whole
// journal.
class TournamentNotifierTest : public ::testing::Test {
protected:
    TournamentNotifierTest()
    {
        QObject::connect(&Notifier, &TTournamentNotifier::RecordSaved, [this](TRecordKind kind, void *) {
            if (!KindName(kind).isEmpty())
                Journal << QStringLiteral("saved %1").arg(KindName(kind));
        });
        QObject::connect(&Notifier, &TTournamentNotifier::RecordDeleted, [this](TRecordKind kind, void *) {
            if (!KindName(kind).isEmpty())
                Journal << QStringLiteral("deleted %1").arg(KindName(kind));
        });
        QObject::connect(&Notifier, &TTournamentNotifier::TournamentAboutToReset,
                         [this] { Journal << QStringLiteral("about to reset"); });
        QObject::connect(&Notifier, &TTournamentNotifier::TournamentReset,
                         [this] { Journal << QStringLiteral("reset"); });
        // Attached after the handlers are connected, so nothing the tournament reports from here
        // on can miss the journal.
        Notifier.Attach(T);
    }

    // Members are built in this order and destroyed in reverse: Journal must exist before Hooks
    // takes its reference, and Hooks before Notifier. The notifier goes first at the end, while
    // the tournament it is attached to still lives.
    TTournament T;
    QStringList Journal;
    TJournalHooks Hooks{Journal};
    TTournamentNotifier Notifier{Hooks};
};

} // namespace

TEST_F(TournamentNotifierTest, EachOfTheFiveSaveEventsReachesTheHooksBeforeTheSignal)
{
    EXPECT_EQ(&Notifier.SaveHooks(), &Hooks);
    EXPECT_EQ(Notifier.Tournament(), &T);

    // Each ID is set before Save(), since the hook reads it during the call. The differing IDs
    // show that the hook got the very record that was saved.
    TMatch *match = T.Matches->Add();
    match->ID = 5;
    match->Save();
    TPlayer *player = T.Players->Add();
    player->ID = 8;
    player->Save();
    TCourt *court = T.Courts->Add();
    court->ID = 3;
    court->Save();
    TMatchWarning *warning = T.MatchWarnings->Add();
    warning->ID = 12;
    warning->Save();
    TPayment *payment = T.Payments->Add();
    payment->ID = 57;
    payment->Save();

    // The whole list is compared, so a swapped pair, a doubled call or an extra line from a named
    // kind fails as well as a missing one.
    EXPECT_EQ(Journal, QStringList({
                           QStringLiteral("hook match 5"),
                           QStringLiteral("saved match"),
                           QStringLiteral("hook player 8"),
                           QStringLiteral("saved player"),
                           QStringLiteral("hook court 3"),
                           QStringLiteral("saved court"),
                           QStringLiteral("hook warning 12"),
                           QStringLiteral("saved warning"),
                           QStringLiteral("hook payment 57"),
                           QStringLiteral("saved payment"),
                       }));
}

TEST_F(TournamentNotifierTest, OtherKindsAndDeletesGoToTheSignalsAlone)
{
    TEvent *event = T.Events->Add();
    event->ID = 2;
    // Had the event reached the hooks, "hook of another kind" would stand before "saved event".
    event->Save();
    TMatch *match = T.Matches->Add();
    match->ID = 5;
    // Deleted without a save before it, so the journal holds the delete's line alone.
    match->Delete();

    EXPECT_EQ(Journal, QStringList({QStringLiteral("saved event"), QStringLiteral("deleted match")}));
}

TEST_F(TournamentNotifierTest, ResetsNestAndOnlyTheOutermostIsAnnounced)
{
    Notifier.BeginReset();
    Notifier.BeginReset();
    // Two begins are open here. The first end leaves one, so Resetting() stays true; the second
    // closes the outermost and it turns false.
    EXPECT_TRUE(Notifier.Resetting());
    Notifier.EndReset();
    EXPECT_TRUE(Notifier.Resetting());
    Notifier.EndReset();
    EXPECT_FALSE(Notifier.Resetting());
    // An end without a begin announces nothing.
    Notifier.EndReset();

    EXPECT_EQ(Journal, QStringList({QStringLiteral("about to reset"), QStringLiteral("reset")}));
}

TEST_F(TournamentNotifierTest, DetachedTheTournamentReachesNeitherHooksNorSignals)
{
    Notifier.Detach();
    EXPECT_EQ(Notifier.Tournament(), nullptr);
    // The tournament's callbacks test false once they are empty, so these three show that Detach()
    // let go of its slots for saves, deletes and list updates.
    EXPECT_FALSE(T.OnSaveMatch);
    EXPECT_FALSE(T.OnDeleteMatch);
    EXPECT_FALSE(T.OnUpdateMatchList);

    TMatch *match = T.Matches->Add();
    match->ID = 5;
    match->Save();
    EXPECT_TRUE(Journal.isEmpty());

    // Attached again, it takes the slots again.
    Notifier.Attach(T);
    // The same match is saved a second time. The first save left the journal empty, so both lines
    // come from this one.
    match->Save();
    EXPECT_EQ(Journal, QStringList({QStringLiteral("hook match 5"), QStringLiteral("saved match")}));
}
