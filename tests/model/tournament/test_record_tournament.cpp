// Records reach the tournament they belong to: a second tournament filled
// while the first stays the current one, the scope guards of the batches
// and of updating, display styles per tournament, and the snapshot index
// by ID.

#include "model/model_fixture.h"

#include "model/base/date_texts.h"
#include "model/base/record_base.h"
#include "model/competition/fixture.h"
#include "model/competition/scoring_format.h"
#include "model/competition/stage_entry.h"
#include "model/people/player_wtn.h"
#include "model/tournament/classify_batch.h"
#include "model/tournament/transaction.h"

#include <QLocale>
#include <stdexcept>

#include "model/text_test_helpers.h"

namespace {

// Counts the save and delete events of the kinds the tests use.
struct TEventCounts {
    int Saves = 0;
    int Deletes = 0;
    int Commits = 0;

    void Attach(TTournament &t)
    {
        t.OnSaveMatch = [this](TMatch *) { ++Saves; };
        t.OnDeleteMatch = [this](TMatch *) { ++Deletes; };
        t.OnSaveEntry = [this](TEntry *) { ++Saves; };
        t.OnDeleteEntry = [this](TEntry *) { ++Deletes; };
        t.OnSavePlayer = [this](TPlayer *) { ++Saves; };
        t.OnDeletePlayer = [this](TPlayer *) { ++Deletes; };
        t.OnSaveEvent = [this](TEvent *) { ++Saves; };
        t.OnCommitTransaction = [this] { ++Commits; };
    }
};

class RecordTournamentTest : public ModelTest {};

TEST_F(RecordTournamentTest, CollectionsSetTheirTournamentOnEveryRecord)
{
    TTournament second;
    EXPECT_EQ(second.Matches->Add()->Tournament(), &second);
    EXPECT_EQ(second.Draws->Add()->Tournament(), &second);
    EXPECT_EQ(second.ScoringFormats->Add()->Tournament(), &second);
    EXPECT_EQ(second.Fixtures->Add()->Tournament(), &second); // a placeholder kind
    TPlayer *adopted = second.Players->Adopt(std::make_unique<TPlayer>());
    EXPECT_EQ(adopted->Tournament(), &second);
    EXPECT_EQ(adopted->PlayerWTN()->Tournament(), &second);
    EXPECT_EQ(T.Matches->Add()->Tournament(), &T);

    // Outside a collection a record has no tournament and reaches nothing.
    TEventCounts counts;
    counts.Attach(T);
    TMatch loose;
    EXPECT_EQ(loose.Tournament(), nullptr);
    loose.Save();
    EXPECT_EQ(counts.Saves, 0);
}

TEST_F(RecordTournamentTest, ASecondTournamentFillsOnlyItsOwnEventsAndBatch)
{
    ASSERT_EQ(CurrentTournament, &T);
    TEventCounts first, other;
    first.Attach(T);
    TTournament second;
    other.Attach(second);

    TDraw *draw = second.Draws->Add();
    draw->ID = 1;
    TEvent *event = second.Events->Add();
    event->ID = 2;
    TPlayer *player = second.Players->Add();
    player->ID = 3;
    player->PlayerType = 1;
    TEntry *entry = second.Entries->Add();
    entry->ID = 4;
    TMatch *match = second.Matches->Add();
    match->ID = 5;
    match->SetDraw(draw);

    // Without a batch: the second's events fire.
    event->Save();
    player->Save();
    entry->Save();
    match->Save();
    EXPECT_EQ(other.Saves, 4);

    // With the second's batch open: its lists fill, nothing fires.
    second.Transaction->BeginTransaction();
    event->Save();
    player->Save();
    entry->Save();
    match->Save();
    EXPECT_EQ(other.Saves, 4);
    EXPECT_EQ(second.Transaction->EventListSave.Count(), 1);
    EXPECT_EQ(second.Transaction->PlayerListSave.Count(), 1);
    EXPECT_EQ(second.Transaction->EntryListSave.Count(), 1);
    EXPECT_EQ(second.Transaction->MatchListSave.Count(), 1);
    entry->Delete();
    EXPECT_EQ(second.Transaction->EntryListDelete, std::vector<int>{4});
    EXPECT_EQ(second.Transaction->EntryListSave.Count(), 0);
    second.Transaction->ClearLists();
    second.Transaction->Commit();
    EXPECT_EQ(other.Commits, 1);

    // Deleting without a batch fires the second's delete event.
    match->Delete();
    EXPECT_EQ(other.Deletes, 1);
    EXPECT_EQ(second.Matches->Count(), 0);

    // The first (current) tournament saw nothing.
    EXPECT_EQ(first.Saves, 0);
    EXPECT_EQ(first.Deletes, 0);
    EXPECT_EQ(first.Commits, 0);
    EXPECT_EQ(T.Matches->Count(), 0);
    EXPECT_EQ(T.Entries->Count(), 0);
    EXPECT_EQ(T.Events->Count(), 0);
    EXPECT_EQ(T.Players->Count(), 0);
    EXPECT_EQ(T.PlayersList.Count(), 0);
    EXPECT_EQ(T.Transaction->EventListSave.Count(), 0);
    EXPECT_EQ(T.Transaction->PlayerListSave.Count(), 0);
    EXPECT_EQ(T.Transaction->EntryListSave.Count(), 0);
    EXPECT_EQ(T.Transaction->MatchListSave.Count(), 0);
    EXPECT_TRUE(T.Transaction->EntryListDelete.empty());
    EXPECT_EQ(second.PlayersList.Count(), 1);
}

TEST_F(RecordTournamentTest, GuardsCloseTheirLevelWhenAnExceptionLeavesTheScope)
{
    TEventCounts counts;
    counts.Attach(T);
    try {
        TTransactionGuard outer(*T.Transaction);
        TTransactionGuard inner(*T.Transaction);
        EXPECT_TRUE(T.Transaction->InTransaction());
        throw std::runtime_error("in the batch");
    } catch (const std::runtime_error &) {
    }
    EXPECT_FALSE(T.Transaction->InTransaction());
    EXPECT_EQ(counts.Commits, 1); // only the outermost level commits

    TMatch *m = NewMatch(7, nullptr);
    try {
        TClassifyBatchGuard guard(*T.ClassifyBatch);
        EXPECT_TRUE(T.ClassifyBatch->InTransaction());
        T.ClassifyMatch(m);
        throw std::runtime_error("in the classify batch");
    } catch (const std::runtime_error &) {
    }
    EXPECT_FALSE(T.ClassifyBatch->InTransaction());
    EXPECT_EQ(T.ClassifyBatch->MatchListSave.Count(), 0); // classified on leaving

    try {
        TTournamentUpdateGuard outer(T);
        TTournamentUpdateGuard inner(T);
        EXPECT_TRUE(T.IsUpdating());
        throw std::runtime_error("while updating");
    } catch (const std::runtime_error &) {
    }
    EXPECT_FALSE(T.IsUpdating());
    // A fresh level opens and closes normally afterwards.
    {
        TTournamentUpdateGuard again(T);
        EXPECT_TRUE(T.IsUpdating());
    }
    EXPECT_FALSE(T.IsUpdating());
}

TEST_F(RecordTournamentTest, AFailingCommitHandlerReachesTheCallerUnlessAnotherErrorIsLeaving)
{
    int commits = 0;
    T.OnCommitTransaction = [&] {
        ++commits;
        throw std::runtime_error("host handler failed");
    };
    // Leaving normally: the handler's error reaches the caller, the batch is closed.
    EXPECT_THROW({ TTransactionGuard guard(*T.Transaction); }, std::runtime_error);
    EXPECT_FALSE(T.Transaction->InTransaction());
    // Leaving by an exception: that exception arrives, not a terminate.
    try {
        TTransactionGuard guard(*T.Transaction);
        throw std::logic_error("while collecting");
    } catch (const std::logic_error &) {
    }
    EXPECT_FALSE(T.Transaction->InTransaction());
    EXPECT_EQ(commits, 2);
}

TEST_F(RecordTournamentTest, DisplayStylesAreSettingsOfEachTournament)
{
    LocaleGuard locale(QLocale(QLocale::English, QLocale::UnitedKingdom));
    TTournament second;
    T.TimeDisplayStyle = 2;
    second.TimeDisplayStyle = 1;
    T.DateDisplayStyle = 3;
    EXPECT_EQ(second.DateDisplayStyle, 0);
    T.CourtWords[0] = QStringLiteral("Table");
    EXPECT_TRUE(second.CourtWords[0].isEmpty());

    const TDateTime at = EncodeDate(2026, 12, 15) + EncodeTime(14, 5);
    EXPECT_EQ(FormatDisplayTime(at, T.TimeDisplayStyle), "02:05 pm");
    EXPECT_EQ(FormatDisplayTime(at, second.TimeDisplayStyle), "14:05");
    EXPECT_EQ(FormatDisplayDate(at, T.DateDisplayStyle), "15 Dec 2026");
    EXPECT_EQ(FormatDisplayDate(at, second.DateDisplayStyle), "Tue 15/12/2026");

    // A match list shows each match's time in its own tournament's style.
    auto timeCell = [&](TTournament &t) {
        TDraw *d = t.Draws->Add();
        TMatch *m = t.Matches->Add();
        m->SetDraw(d);
        m->SetPlayTime(at);
        TMatchList list;
        list.Add(m);
        QStringList html;
        list.AsHTML(html);
        return html.join(QString());
    };
    EXPECT_TRUE(timeCell(T).contains(QStringLiteral("02:05 pm")));
    EXPECT_TRUE(timeCell(second).contains(QStringLiteral("14:05")));
}

TEST_F(RecordTournamentTest, IDIndexAnswersAsItemByID)
{
    for (int id : {4, 0, 7, 4, 9, 0, 7}) {
        TMatch *m = T.Matches->Add();
        m->ID = id;
    }
    const TIDIndex<TMatch> index(*T.Matches);
    for (int id : {0, 4, 7, 9, 5, -1}) {
        EXPECT_EQ(index.Find(id), T.Matches->ItemByID(id)) << id;
    }
    EXPECT_EQ(index.Find(4), T.Matches->Items(0)); // the first of the duplicates
    EXPECT_EQ(index.Find(7), T.Matches->Items(2));
    EXPECT_EQ(index.Find(0), nullptr);
    EXPECT_EQ(index.Count(), 3);
}

// Many IDs, negative and far apart, built at once or added one by one past
// every growth of the table: both answer as ItemByID did when they were
// filled, and a record's later change of ID does not move it.
TEST_F(RecordTournamentTest, IDIndexOverManyRecords)
{
    std::vector<int> ids;
    for (int i = 1; i <= 1500; ++i)
        ids.push_back(i);
    for (int id : {-1, -7, 1 << 30, -(1 << 30), 65536, 131072, 3, 700, 0, -1})
        ids.push_back(id);
    for (int id : ids) {
        TMatch *m = T.Matches->Add();
        m->ID = id;
    }
    const TIDIndex<TMatch> built(*T.Matches);
    TIDIndex<TMatch> added;
    EXPECT_EQ(added.Find(1), nullptr);
    for (TMatch *m : *T.Matches)
        added.Add(m);
    added.Add(nullptr);
    for (int id : {0, 1, 2, 3, 700, 1500, 1501, -1, -7, -8, 1 << 30, -(1 << 30), 65536, 131072, 99999}) {
        EXPECT_EQ(built.Find(id), T.Matches->ItemByID(id)) << id;
        EXPECT_EQ(added.Find(id), T.Matches->ItemByID(id)) << id;
    }
    EXPECT_EQ(built.Count(), 1506);
    EXPECT_EQ(added.Count(), 1506);

    TMatch *first = T.Matches->Items(0);
    first->ID = 424242;
    for (int i = 0; i < 2000; ++i) { // grows the table again
        TMatch *m = T.Matches->Add();
        m->ID = 10000 + i;
        added.Add(m);
    }
    EXPECT_EQ(added.Find(1), first);
    EXPECT_EQ(added.Find(424242), nullptr);
    EXPECT_EQ(added.Find(11999), T.Matches->Items(T.Matches->Count() - 1));
}

} // namespace
