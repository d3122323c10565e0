// The tournament log: the texts of the computer info and of the removal
// of an entry or a link from a draw line, the hand-over to the
// tournament's slot and to the log's own event, and the empty log between
// records.

#include "model/competition/entry.h"
#include "model/competition/event.h"
#include "model/competition/link.h"
#include "model/competition/stage.h"
#include "model/competition/stage_entry.h"
#include "model/draws/draw.h"
#include "model/draws/match.h"
#include "model/people/player.h"
#include "model/tournament/tournament.h"
#include "model/vocabulary/entry_statuses.h"
#include "state/tournament_log.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct TLogDraw {
    TLogDraw()
    {
        Event = T.Events->Add();
        Event->Name = QStringLiteral("Mixed");
        Stage = T.Stages->Add();
        Draw = T.Draws->Add();
        Draw->ID = 7;
        Draw->Name = QStringLiteral("Main");
        Draw->DrawType = 1;
        Draw->DrawSize = 4;
        Draw->SetEvent(Event);
        Draw->SetStage(Stage);
        Player = T.Players->Add();
        Player->Name = QStringLiteral("Aoki");
        Player->FirstName = QStringLiteral("Ken");
        Entry = T.Entries->Add();
        Entry->SetEvent(Event);
        Entry->SetPlayer1(Player);
        Link = T.Links->Add();
        Link->Name = QStringLiteral("Winner Pool A");
        Line = T.Matches->Add();
        Line->ID = 88;
        Line->Planning = 2003;
        Line->SetDraw(Draw);
        Log.ComputerName = [] { return QStringLiteral("DESK-3"); };
        Log.UserName = [] { return QStringLiteral("referee"); };
        Log.OnSaveRecord = [this](int group, int action, const QString &text, int data) {
            Records.push_back({group, action, text, data});
        };
    }
    TStageEntry *AddStageEntry(int seed, int status)
    {
        TStageEntry *se = T.StageEntries->Add();
        se->SetStage(Stage);
        se->SetEntry(Entry);
        se->Seed1 = seed;
        se->Status = status;
        return se;
    }
    struct TSavedRecord {
        int Group, Action;
        QString Text;
        int Data;
    };
    TTournament T;
    TEvent *Event = nullptr;
    TStage *Stage = nullptr;
    TDraw *Draw = nullptr;
    TPlayer *Player = nullptr;
    TEntry *Entry = nullptr;
    TLink *Link = nullptr;
    TMatch *Line = nullptr;
    TTournamentLog Log;
    std::vector<TSavedRecord> Records;
};

} // namespace

TEST(TournamentLog, ComputerInfoAndTheWholeTextWithLineBreaks)
{
    TLogDraw d;
    d.Log.AddComputerInfo();
    EXPECT_EQ(d.Log.Lines, (QStringList{"COMPUTER: DESK-3", "USER: referee"}));
    EXPECT_EQ(d.Log.Text(), QStringLiteral("COMPUTER: DESK-3\r\nUSER: referee\r\n"));
    // A name from the system never breaks a line of the record, and is
    // bounded.
    d.Log.Clear();
    d.Log.ComputerName = [] { return QStringLiteral("DESK\r\nUSER: forged"); };
    d.Log.UserName = [] { return QString(300, QLatin1Char('u')); };
    d.Log.AddComputerInfo();
    EXPECT_EQ(d.Log.Lines[0], QStringLiteral("COMPUTER: DESK  USER: forged"));
    EXPECT_EQ(d.Log.Lines[1].size(), 6 + TTournamentLog::MaxNameLength);
    // The system's names read without failing.
    EXPECT_LE(TTournamentLog::SystemComputerName().size(), TTournamentLog::MaxNameLength);
    EXPECT_LE(TTournamentLog::SystemUserName().size(), TTournamentLog::MaxNameLength);
}

TEST(TournamentLog, EntryRemovalRecords)
{
    const QString draw = QStringLiteral("Draw:") + TLogDraw().Draw->FullDrawName();
    struct TCase {
        const char *Name;
        int Seed; // -1: no stage entry for the draw's stage
        int Status;
        bool WithLink;
        QStringList Tail; // the lines after "Line:3"
    } cases[] = {
        {"seeded wild card", 2, EntryStatusWildCard, false, {"Entry:Aoki, Ken[Seed: 2] [Status: WC]"}},
        {"unseeded direct acceptance", 0, EntryStatusDirectAcceptance, false, {"Entry:Aoki, Ken[Seed: ] [Status: ]"}},
        {"no stage entry", -1, 0, false, {}},
        {"a link", -1, 0, true, {"Link:Winner Pool A"}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TLogDraw d;
        if (c.WithLink)
            d.Line->SetLink(d.Link);
        else
            d.Line->SetEntry(d.Entry);
        if (c.Seed >= 0)
            d.AddStageEntry(c.Seed, c.Status);
        d.Log.WriteEntryRemoval(*d.Draw, *d.Line);
        // Handed over once, with action group 4, action 10 and the match's
        // ID; the log is empty afterwards.
        ASSERT_EQ(d.Records.size(), 1u);
        EXPECT_EQ(d.Records[0].Group, 4);
        EXPECT_EQ(d.Records[0].Action, 10);
        EXPECT_EQ(d.Records[0].Data, 88);
        EXPECT_EQ(d.Log.Count(), 0);
        QStringList expected{"COMPUTER: DESK-3", "USER: referee", "Delete player/link from draw", draw, "Line:3"};
        expected << c.Tail;
        EXPECT_EQ(d.Records[0].Text, expected.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
        // Without a stage entry and without a link the record has five
        // lines.
        EXPECT_EQ(d.Records[0].Text.count(QStringLiteral("\r\n")), 5 + static_cast<int>(c.Tail.size()));
    }
    EXPECT_EQ(draw, QStringLiteral("Draw:Mixed - Main"));
}

TEST(TournamentLog, TheTournamentsSlotTakesTheRecordAndTheLogIsEmptiedEitherWay)
{
    TLogDraw d;
    d.Line->SetEntry(d.Entry);
    QString taken;
    int takenData = 0;
    d.T.OnSaveTournamentLog = [&taken, &takenData](int group, int action, const QString &text, int data) {
        EXPECT_EQ(group, 4);
        EXPECT_EQ(action, 10);
        taken = text;
        takenData = data;
    };
    d.Log.WriteEntryRemoval(*d.Draw, *d.Line);
    EXPECT_TRUE(taken.startsWith(QStringLiteral("COMPUTER: DESK-3\r\n")));
    EXPECT_EQ(takenData, 88);
    EXPECT_EQ(d.Records.size(), 1u);
    EXPECT_EQ(d.Records[0].Text, taken);

    // With nobody listening the record is dropped and the log left empty.
    TLogDraw alone;
    alone.Log.OnSaveRecord = nullptr;
    alone.Log.WriteEntryRemoval(*alone.Draw, *alone.Line);
    EXPECT_EQ(alone.Log.Count(), 0);
    // A name with a line break stays on its line.
    alone.Player->Name = QStringLiteral("Ao\nki");
    alone.Line->SetEntry(alone.Entry);
    alone.AddStageEntry(1, 0);
    const QStringList lines = TTournamentLog::EntryRemovalLines(*alone.Draw, 2003, alone.Entry, nullptr);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_FALSE(lines[3].contains(QLatin1Char('\n')));
}
