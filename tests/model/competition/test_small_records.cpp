// The small administration records: statistic columns, the event
// statistics' totals, withdrawals with their report cells, online entries
// (their lists, an event's delete and merge), mail templates and
// tournament files.

#include "model/model_fixture.h"

#include "model/base/date_texts.h"
#include "model/competition/event_info.h"
#include "model/competition/event_statistic.h"
#include "model/competition/online_entry.h"
#include "model/competition/withdrawal.h"
#include "model/tournament/mail_template.h"
#include "model/tournament/tournament_file.h"
#include "model/vocabulary/report_column.h"
#include "model/vocabulary/stat.h"

#include "model/text_test_helpers.h"

#include <QBuffer>
#include <QPointer>
#include <QStringList>

namespace {

// Checks the small records around events and players: their starting values, totals, report texts,
// and what becomes of them when an owner is deleted or merged. The fixture's constructor installs
// handlers that write saves and deletes of withdrawals and online entries to Log, so a test can
// check both the lists and the reported actions. The setters keep the back lists of players and
// events in step with the records. Deleting an event and deleting a player treat withdrawals
// differently, which the later tests pin down.
class SmallRecordsTest : public ModelTest {
protected:
    SmallRecordsTest()
    {
        // The text holds the action and the record's ID, so a test can tell which record was
        // touched. The handlers capture the fixture, since Log must be the one belonging to the
        // running test.
        T.OnSaveWithdrawal = [this](TWithDrawal *w) { Log << QStringLiteral("save withdrawal %1").arg(w->ID); };
        T.OnDeleteWithdrawal = [this](TWithDrawal *w) { Log << QStringLiteral("delete withdrawal %1").arg(w->ID); };
        T.OnSaveOnlineEntry = [this](TOnlineEntry *e) { Log << QStringLiteral("save online %1").arg(e->ID); };
        T.OnDeleteOnlineEntry = [this](TOnlineEntry *e) { Log << QStringLiteral("delete online %1").arg(e->ID); };
    }
    // The player is linked through a setter, which also fills the player's Withdrawals list. The
    // event is a plain field, so assigning it updates no list.
    TWithDrawal *NewWithdrawal(int id, TPlayer *player, TEvent *event)
    {
        TWithDrawal *w = T.Withdrawals->Add();
        w->ID = id;
        w->SetPlayer(player);
        w->Event = event;
        return w;
    }
    // Both links go through setters here, so the entry appears in the player's list and in the
    // event's list.
    TOnlineEntry *NewOnlineEntry(int id, TPlayer *player, TEvent *event)
    {
        TOnlineEntry *e = T.OnlineEntries->Add();
        e->ID = id;
        e->SetPlayer(player);
        e->SetEvent(event);
        return e;
    }
    QStringList Log;
};

} // namespace

TEST_F(SmallRecordsTest, StatColumnsDefaultsAndLookUpByStatID)
{
    TStats stats;
    TStat *first = stats.Add();
    EXPECT_TRUE(first->Visible);
    EXPECT_EQ(first->Columns, 1);
    EXPECT_EQ(first->Width, 45);
    EXPECT_EQ(first->StatIDLeft, 0);
    EXPECT_EQ(first->StatIDRight, 0);
    first->StatID = 7;
    TStat *second = stats.Add();
    second->StatID = 1;
    EXPECT_EQ(stats.ItemByID(1), second);
    EXPECT_EQ(stats.ItemByID(7), first);
    // Finding nothing for ID 0 matters because StatIDLeft and StatIDRight start at 0 and so refer
    // to no column.
    EXPECT_EQ(stats.ItemByID(0), nullptr);
    EXPECT_EQ(stats.ItemByID(2), nullptr);
}

TEST_F(SmallRecordsTest, NewRecordsStartAsDefined)
{
    TEventStatistics statistics;
    const TEventStatistic *s = statistics.Add();
    for (int i = 0; i < TEventStatistic::NumSlots; ++i) {
        // The minimum starts high and the maximum at 0, so that the first real time replaces both.
        EXPECT_EQ(s->Minimum[i], 9999) << i;
        EXPECT_EQ(s->Maximum[i], 0) << i;
        EXPECT_EQ(s->Matches[i], 0) << i;
        EXPECT_EQ(s->TotalTime[i], 0) << i;
        EXPECT_EQ(s->Average[i], 0.0) << i;
    }
    TEventWinnerList winners;
    const TEventWinner *w = winners.Add();
    EXPECT_EQ(w->Entry, nullptr);
    EXPECT_EQ(w->Event, nullptr);
    EXPECT_EQ(w->Draw, nullptr);
    const TEventInfo *info = T.EventInfoList->Add();
    EXPECT_EQ(info->AvgMinutes, 0.0);
    EXPECT_TRUE(info->MatchesPerDay.empty());
}

TEST_F(SmallRecordsTest, TotalizeSumsTheRounds)
{
    // One round's figures. Index is the slot they are written to; slot 0 is kept for the totals
    // that Totalize computes.
    struct Slot {
        int Index, Matches, Time, Min, Max;
    };
    struct TotalCase {
        const char *Name;
        std::vector<Slot> Slots;
        int Matches, Time;
        double Average;
        int Min, Max;
    };
    // In the first case 180 + 60 gives 240 over 3 matches, so 80 on average, with extremes 60 and
    // 95. Without matches the average stays 0 instead of dividing by zero. A minimum of 0 is
    // ignored, which leaves 9999 in the total. In the last case the empty slot 10 changes nothing.
    const TotalCase cases[] = {
        {"two rounds", {{1, 2, 180, 85, 95}, {2, 1, 60, 60, 60}}, 3, 240, 80.0, 60, 95},
        {"nothing played", {}, 0, 0, 0.0, 9999, 0},
        {"no positive minimum", {{3, 2, 50, 0, 30}}, 2, 50, 25.0, 9999, 30},
        {"a third", {{1, 3, 100, 20, 45}, {10, 0, 0, 9999, 0}}, 3, 100, 100.0 / 3, 20, 45},
    };
    for (const TotalCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TEventStatistic s;
        for (const Slot &slot : c.Slots) {
            s.Matches[slot.Index] = slot.Matches;
            s.TotalTime[slot.Index] = slot.Time;
            s.Minimum[slot.Index] = slot.Min;
            s.Maximum[slot.Index] = slot.Max;
        }
        s.Totalize();
        EXPECT_EQ(s.Matches[0], c.Matches);
        EXPECT_EQ(s.TotalTime[0], c.Time);
        EXPECT_DOUBLE_EQ(s.Average[0], c.Average);
        EXPECT_EQ(s.Minimum[0], c.Min);
        EXPECT_EQ(s.Maximum[0], c.Max);
        // Again: the sums start afresh, the extremes stay.
        s.Totalize();
        EXPECT_EQ(s.Matches[0], c.Matches);
        EXPECT_EQ(s.TotalTime[0], c.Time);
    }
}

TEST_F(SmallRecordsTest, NewWithdrawal)
{
    // The clock is read on both sides of Add, so the default date can be checked without knowing
    // the exact moment.
    const TDateTime before = Now();
    TWithDrawal *w = T.Withdrawals->Add();
    const TDateTime after = Now();
    EXPECT_EQ(w->WithdrawalType, WithdrawalTypeWithdrawal);
    EXPECT_TRUE(w->FollowUp);
    EXPECT_FALSE(w->MedicalCertificate);
    EXPECT_GE(w->Date, before);
    EXPECT_LE(w->Date, after);
    EXPECT_EQ(w->Player(), nullptr);
    EXPECT_EQ(w->Event, nullptr);
}

TEST_F(SmallRecordsTest, WithdrawalCellTexts)
{
    // Date texts can depend on the locale, so the test sets one instead of relying on the
    // machine's.
    LocaleGuard locale(QLocale(QLocale::English, QLocale::UnitedKingdom));
    TPlayer *p = NewPlayer(1, QStringLiteral("Smith"), QStringLiteral("Ann"));
    p->MemberID = QStringLiteral("M-17");
    TWithDrawal *w = NewWithdrawal(5, p, NewEvent(2, QStringLiteral("WS")));
    w->Date = EncodeDateTime(2026, 5, 4, 10, 30);
    w->Round = QStringLiteral("R16");
    w->Reason = QStringLiteral("Injury");
    w->NextTournamentKey = QStringLiteral("T-2026-19");
    w->WithdrawalType = WithdrawalTypeRetirement;
    w->MedicalCertificate = true;

    struct CellCase {
        int Column;
        QString Text;
    };
    // Column 1 has no text of its own, and the numbers 0, 11 and -3 outside the range give an
    // empty text rather than an error. The name and date are computed by the same functions the
    // model offers, so the cells follow their format.
    const CellCase cases[] = {
        {1, QString()},
        {2, p->LFName()},
        {3, QStringLiteral("M-17")},
        {4, FormatDisplayDate(w->Date, T.DateDisplayStyle)},
        {5, QStringLiteral("R16")},
        {6, QStringLiteral("Injury")},
        {7, QStringLiteral("T-2026-19")},
        {8, QStringLiteral("Retirement")},
        {9, QStringLiteral("Ret.")},
        {10, QStringLiteral("Yes")},
        {0, QString()},
        {11, QString()},
        {-3, QString()},
    };
    for (const CellCase &c : cases)
        EXPECT_EQ(w->GetStringValue(c.Column), c.Text) << c.Column;
    // These two expected texts are computed, so an empty result on both sides would pass the loop
    // unnoticed.
    EXPECT_FALSE(w->GetStringValue(2).isEmpty());
    EXPECT_FALSE(w->GetStringValue(4).isEmpty());

    w->WithdrawalType = WithdrawalTypeWithdrawal;
    w->MedicalCertificate = false;
    EXPECT_EQ(w->GetStringValue(8), QStringLiteral("Withdrawal"));
    EXPECT_EQ(w->GetStringValue(9), QStringLiteral("W/D"));
    EXPECT_EQ(w->GetStringValue(10), QStringLiteral("No"));
    // Name and member ID come from the player, so without a player both cells are empty.
    w->SetPlayer(nullptr);
    EXPECT_EQ(w->GetStringValue(2), QString());
    EXPECT_EQ(w->GetStringValue(3), QString());

    // Every column of the withdrawal report has a cell text rule.
    TReportColumns columns;
    columns.InitWithdrawalColumns();
    // The player is set again because the loop expects text in every column but column 1; with a
    // null player, columns 2 and 3 would fail.
    w->SetPlayer(p);
    for (const TReportColumn *c : columns)
        EXPECT_EQ(w->GetStringValue(c->ColumnID).isEmpty(), c->ColumnID == 1) << c->ColumnID;
}

TEST_F(SmallRecordsTest, WithdrawalListsAndFinders)
{
    TPlayer *ann = NewPlayer(1, QStringLiteral("Ann"));
    TPlayer *bob = NewPlayer(2, QStringLiteral("Bob"));
    TEvent *ws = NewEvent(1, QStringLiteral("WS"));
    TEvent *wd = NewEvent(2, QStringLiteral("WD"));
    TWithDrawal *a1 = NewWithdrawal(11, ann, ws);
    TWithDrawal *a2 = NewWithdrawal(12, ann, wd);
    EXPECT_EQ(ann->Withdrawals.Count(), 2);
    EXPECT_EQ(T.Withdrawals->ItemByID(12), a2);
    EXPECT_EQ(T.Withdrawals->ItemByID(0), nullptr);
    // Player and event must both match. A null on either side finds nothing, and neither does a
    // player without withdrawals.
    EXPECT_EQ(T.Withdrawals->ItemByPlayerEvent(ann, wd), a2);
    EXPECT_EQ(T.Withdrawals->ItemByPlayerEvent(ann, nullptr), nullptr);
    EXPECT_EQ(T.Withdrawals->ItemByPlayerEvent(nullptr, ws), nullptr);
    EXPECT_EQ(T.Withdrawals->ItemByPlayerEvent(bob, ws), nullptr);

    // Changing the player moves the record: it leaves the old player's list and joins the new
    // one's.
    a1->SetPlayer(bob);
    EXPECT_EQ(ann->Withdrawals.Count(), 1);
    EXPECT_EQ(bob->Withdrawals.GetWithdrawal(0), a1);
    // A single record is left in this list, so the check shows that sorting keeps it, not which
    // key is used.
    ann->Withdrawals.Sort();
    EXPECT_EQ(ann->Withdrawals.Withdrawals(0), a2);

    a1->Save();
    a1->Delete();
    EXPECT_EQ(bob->Withdrawals.Count(), 0);
    EXPECT_EQ(T.Withdrawals->Count(), 1);
    // The whole log is compared, so the setters and the move to another player must not have saved
    // anything.
    EXPECT_EQ(Log, (QStringList{QStringLiteral("save withdrawal 11"), QStringLiteral("delete withdrawal 11")}));
}

TEST_F(SmallRecordsTest, OnlineEntryListsFollowTheSetters)
{
    TPlayer *ann = NewPlayer(1, QStringLiteral("Ann"));
    TEvent *ws = NewEvent(1, QStringLiteral("WS"));
    TEvent *wd = NewEvent(2, QStringLiteral("WD"));
    TOnlineEntry *single = NewOnlineEntry(21, ann, ws);
    TOnlineEntry *pair = NewOnlineEntry(22, ann, wd);
    pair->Partner = QStringLiteral("Bea Jones");
    pair->PartnerMemberID = QStringLiteral("M-4");
    EXPECT_EQ(ann->OnlineEntries.Count(), 2);
    EXPECT_EQ(ann->OnlineEntries.FindEvent(wd), pair);
    EXPECT_EQ(ann->OnlineEntries.FindEvent(nullptr), nullptr);
    EXPECT_EQ(ws->OnlineEntries.OnlineEntries(0), single);

    // Only the event side changes: the entry goes from one event's list to the other, while the
    // player keeps both entries. FindEvent no longer matches the old event.
    pair->SetEvent(ws);
    EXPECT_EQ(wd->OnlineEntries.Count(), 0);
    EXPECT_EQ(ws->OnlineEntries.Count(), 2);
    EXPECT_EQ(ann->OnlineEntries.FindEvent(wd), nullptr);

    // One delete removes the entry from three lists: the player's, the event's and the one in T.
    // The other entry stays in all of them.
    single->Delete();
    EXPECT_EQ(ann->OnlineEntries.Count(), 1);
    EXPECT_EQ(ws->OnlineEntries.Count(), 1);
    EXPECT_EQ(T.OnlineEntries->Count(), 1);
    EXPECT_EQ(Log, QStringList{QStringLiteral("delete online 21")});
}

TEST_F(SmallRecordsTest, DeletingAnEventDeletesItsOnlineEntriesAndForgetsItsWithdrawals)
{
    TPlayer *ann = NewPlayer(1, QStringLiteral("Ann"));
    TEvent *ws = NewEvent(1, QStringLiteral("WS"));
    NewOnlineEntry(21, ann, ws);
    TWithDrawal *w = NewWithdrawal(11, ann, ws);
    // The event takes its online entries with it, but a withdrawal outlives it: the record stays
    // in the player's list and its Event becomes null.
    ws->Delete();
    EXPECT_EQ(T.OnlineEntries->Count(), 0);
    EXPECT_EQ(ann->OnlineEntries.Count(), 0);
    EXPECT_EQ(w->Event, nullptr);
    EXPECT_EQ(ann->Withdrawals.Count(), 1);
    // Looks for one line instead of comparing the whole log, so other saves made during the delete
    // do not matter.
    EXPECT_TRUE(Log.contains(QStringLiteral("delete online 21")));
}

TEST_F(SmallRecordsTest, MergingAnEventMovesItsOnlineEntriesAndWithdrawals)
{
    TPlayer *ann = NewPlayer(1, QStringLiteral("Ann"));
    TEvent *from = NewEvent(1, QStringLiteral("WS A"));
    TEvent *to = NewEvent(2, QStringLiteral("WS"));
    TOnlineEntry *entry = NewOnlineEntry(21, ann, from);
    TWithDrawal *w = NewWithdrawal(11, ann, from);
    // The merge has to move the online entries before the old event goes, because deleting an
    // event deletes the entries it still holds. Both moved records are saved with their new event.
    from->MergeTo(to);
    EXPECT_EQ(T.Events->Count(), 1);
    // Stops the test if the entry is gone, since the next line reads through its pointer.
    ASSERT_EQ(T.OnlineEntries->Count(), 1);
    EXPECT_EQ(entry->Event(), to);
    // The entry must have joined the target's list, not just point to the target.
    EXPECT_EQ(to->OnlineEntries.FindEvent(to), entry);
    EXPECT_EQ(ann->OnlineEntries.Count(), 1);
    EXPECT_EQ(w->Event, to);
    EXPECT_TRUE(Log.contains(QStringLiteral("save online 21")));
    EXPECT_TRUE(Log.contains(QStringLiteral("save withdrawal 11")));
    EXPECT_FALSE(Log.contains(QStringLiteral("delete online 21")));
}

TEST_F(SmallRecordsTest, DeletingAPlayerDeletesItsWithdrawalsAndOnlineEntries)
{
    TPlayer *ann = NewPlayer(1, QStringLiteral("Ann"));
    TEvent *ws = NewEvent(1, QStringLiteral("WS"));
    NewOnlineEntry(21, ann, ws);
    NewWithdrawal(11, ann, ws);
    // Unlike an event, a player takes the withdrawals along as well as the online entries. The
    // event survives, so its list must have dropped the deleted entry.
    ann->Delete();
    EXPECT_EQ(T.OnlineEntries->Count(), 0);
    EXPECT_EQ(T.Withdrawals->Count(), 0);
    EXPECT_EQ(ws->OnlineEntries.Count(), 0);
    EXPECT_TRUE(Log.contains(QStringLiteral("delete online 21")));
    EXPECT_TRUE(Log.contains(QStringLiteral("delete withdrawal 11")));
}

TEST_F(SmallRecordsTest, MailTemplatesAndTournamentFiles)
{
    QStringList log;
    // The handlers read the name from the record, so the delete handler has to be called while the
    // record still exists.
    T.OnSaveMailTemplate = [&](TMailTemplate *m) { log << QStringLiteral("save mail ") + m->Name; };
    T.OnDeleteMailTemplate = [&](TMailTemplate *m) { log << QStringLiteral("delete mail ") + m->Name; };
    T.OnSaveTournamentFile = [&](TTournamentFile *f) { log << QStringLiteral("save file ") + f->FileName; };
    T.OnDeleteTournamentFile = [&](TTournamentFile *f) { log << QStringLiteral("delete file ") + f->FileName; };

    TMailTemplate *mail = T.MailTemplates->Add();
    mail->Name = QStringLiteral("Invite");
    mail->Body = QStringLiteral("Dear player");
    mail->Save();
    mail->Delete();
    EXPECT_EQ(T.MailTemplates->Count(), 0);

    TTournamentFile *file = T.TournamentFiles->Add();
    EXPECT_EQ(file->Stream, nullptr);
    file->FileName = QStringLiteral("rules.pdf");
    // The file owns its buffer through a unique_ptr, which starts out null and is filled by the
    // caller.
    file->Stream = std::make_unique<QBuffer>();
    file->Stream->setData(QByteArrayLiteral("%PDF"));
    // A QPointer turns null when its object is destroyed, so it can be asked after the delete,
    // where a plain pointer would dangle.
    QPointer<QBuffer> content = file->Stream.get();
    // The size is a separate field set by hand, here to the 4 bytes of "%PDF".
    file->FileSize = 4;
    file->Save();
    file->Delete();
    EXPECT_EQ(T.TournamentFiles->Count(), 0);
    EXPECT_TRUE(content.isNull()); // freed with the file
    EXPECT_EQ(log, (QStringList{QStringLiteral("save mail Invite"), QStringLiteral("delete mail Invite"),
                                QStringLiteral("save file rules.pdf"), QStringLiteral("delete file rules.pdf")}));
}
