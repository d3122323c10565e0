// The import's memory budget over every record group it reads: a few
// hundred kilobytes on the wire that unpack into millions of empty records
// of one kind are refused before a record is made, naming the kind, with
// the tournament kept and the process's memory within eight times the
// text; the sample generator's largest tournament imports within the
// same bound; and what the import counts for the records it makes is no
// less than what they take on the heap.

#include "hostlink/tournament_import.h"
#include "hostlink/wire/fxmc_frame.h"
#include "hostlink/wire/fxmc_xml.h"
#include "model/draws/match.h"
#include "model/people/player.h"
#include "model/schedule/court.h"
#include "model/tournament/tournament.h"
#include "state/configuration.h"
#include "tools/sample-tournament/sample_tournament.h"
#include "tools/sample-tournament/tournament_document.h"

#include <QFile>
#include <gtest/gtest.h>

#include <malloc.h>

namespace import_budget_test {

QByteArray Reply(const QByteArray &content)
{
    return QByteArray("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?><DRAVOXML VERSION=\"1.0\">"
                      "<GROUP ID=\"Header\"><ITEM ID=\"Version\" TYPE=\"String\">1.0</ITEM></GROUP>"
                      "<GROUP ID=\"Action\"><ITEM ID=\"ID\" TYPE=\"String\">REPLY</ITEM>"
                      "<ITEM ID=\"Result\" TYPE=\"Integer\">1</ITEM></GROUP>"
                      "<GROUP ID=\"Result\"><GROUP ID=\"Tournament\">") +
           content + "</GROUP></GROUP></DRAVOXML>";
}

QByteArray IntItem(const char *id, int value)
{
    return QByteArray("<ITEM ID=\"") + id + "\" TYPE=\"Integer\">" + QByteArray::number(value) + "</ITEM>";
}

// The bytes the heap hands out now (every arena, mapped blocks too).
qint64 HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return qint64(info.uordblks) + qint64(info.hblkhd);
}

// The growth of the process's resident memory at its peak, in bytes,
// since it was made (-1 when the system does not tell).
class TPeakMemory {
public:
    TPeakMemory()
    {
        malloc_trim(0);
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        if (clear.open(QIODevice::WriteOnly))
            clear.write("5");
        FStart = Status("VmRSS:");
    }
    qint64 Growth() const
    {
        const qint64 peak = Status("VmHWM:");
        return peak < 0 || FStart < 0 ? -1 : peak - FStart;
    }

private:
    static qint64 Status(const char *field)
    {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return -1;
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith(field))
                return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLongLong() * 1024;
        return -1;
    }
    qint64 FStart = -1;
};

// The tournament shown before: a small one of its own.
class ImportBudgetTest : public testing::Test {
protected:
    ImportBudgetTest()
    {
        TFXMCXml fixture;
        fixture.LoadFromFile(QStringLiteral(FX_TEST_DATA_DIR "/tournament_document.xml"));
        Import.ImportTournament(fixture);
        Matches = T.Matches->Count();
        Players = T.Players->Count();
        Courts = T.Courts->Count();
        Import.Hooks.TournamentAboutToReset = [this] { ++Resets; };
    }
    void ExpectTournamentKept()
    {
        EXPECT_EQ(T.Matches->Count(), Matches);
        EXPECT_EQ(T.Players->Count(), Players);
        EXPECT_EQ(T.Courts->Count(), Courts);
        EXPECT_EQ(Resets, 0);
    }
    // The reply's text loaded from its frame, as a fetch loads it, then
    // imported; the refusal's words, empty when it was imported.
    QString Fetch(const QByteArray &text)
    {
        const QByteArray body = PackFrame(text).mid(4);
        TFXMCXml reply;
        try {
            LoadNetworkReply(reply, body);
            Import.ImportTournament(reply);
        } catch (const std::exception &e) {
            return QString::fromUtf8(e.what());
        }
        return QString();
    }

    TTournament T;
    TConfiguration Configuration;
    TTournamentImport Import{T, Configuration};
    int Matches = 0, Players = 0, Courts = 0, Resets = 0;
};

// A group of empty records of one kind, as many as fill the text; or a
// record holding as many empty elements of a group it reads within.
struct TBomb {
    const char *Group;
    const char *Kind; // as the refusal names it; null: imported
    QByteArray Before, Unit, After;
};

std::vector<TBomb> Bombs()
{
    std::vector<TBomb> bombs;
    const std::pair<const char *, const char *> groups[] = {
        {"Tournamentdays", "tournament days"},
        {"ScoringFormats", "scoring formats"},
        {"EventSchedules", "event schedules"},
        {"EventScheduleBlocks", "event schedule blocks"},
        {"Districts", "districts"},
        {"Clubs", "clubs"},
        {"Locations", "locations"},
        {"Courts", "courts"},
        {"Officials", "officials"},
        {"Leagues", "leagues"},
        {"Events", "events"},
        {"Stages", "stages"},
        {"Draws", "draws"},
        {"Players", "players"},
        {"Payments", "payments"},
        {"Entries", "entries"},
        {"StageEntries", "stage entries"},
        {"Links", "links"},
        {"Matches", "matches"},
        {"MatchWarnings", "match warnings"},
        {"OrderOfPlays", "orders of play"},
        {"OrderOfPlayItems", "order of play items"},
    };
    for (const auto &[group, kind] : groups)
        bombs.push_back(
            {group, kind, QByteArray("<GROUP ID=\"") + group + "\">", "<GROUP ID=\"Record\"/>", "</GROUP>"});
    // Settings, and within one record the sets of a match (the import
    // reads seven) and the courts of an order of play: imported, within
    // the bound.
    bombs.push_back({"Settings", nullptr, "<GROUP ID=\"Settings\">", "<GROUP ID=\"Setting\"/>", "</GROUP>"});
    bombs.push_back({"Sets", nullptr,
                     "<GROUP ID=\"Draws\"><GROUP>" + IntItem("ID", 1) +
                         "</GROUP></GROUP><GROUP ID=\"Matches\"><GROUP>" + IntItem("ID", 1) + IntItem("DrawID", 1) +
                         "<GROUP ID=\"Sets\">",
                     "<GROUP ID=\"Set\"/>", "</GROUP></GROUP></GROUP>"});
    bombs.push_back({"OrderOfPlayCourts", nullptr,
                     "<GROUP ID=\"OrderOfPlays\"><GROUP>" + IntItem("ID", 1) + "<GROUP ID=\"OrderOfPlayCourts\">",
                     "<GROUP ID=\"OrderOfPlayCourt\"/>", "</GROUP></GROUP></GROUP>"});
    return bombs;
}

constexpr qint64 BombTextSize = 16 * 1024 * 1024;

TEST_F(ImportBudgetTest, EmptyRecordsOfEveryKindAreRefusedWithinTheBudget)
{
    for (const TBomb &bomb : Bombs()) {
        SCOPED_TRACE(bomb.Group);
        const QByteArray text =
            Reply(bomb.Before + bomb.Unit.repeated(int(BombTextSize / bomb.Unit.size())) + bomb.After);
        // Under a megabyte on the wire.
        ASSERT_LT(PackFrame(text).size(), 1024 * 1024);
        const TPeakMemory peak;
        const QString answer = Fetch(text);
        const qint64 growth = peak.Growth();
        if (bomb.Kind) {
            EXPECT_EQ(answer, ImportOverBudgetMessage(QString::fromLatin1(bomb.Kind)));
            ExpectTournamentKept();
        } else {
            EXPECT_EQ(answer, QString());
            Resets = 0;
        }
#ifndef FX_THREAD_SANITIZER
        ASSERT_GE(growth, 0);
        EXPECT_LT(growth, ImportMemoryFactor * text.size());
#endif
    }
}

// Records of every kind, each with an ID (its references to the first
// record of the kinds before it): the heap the imported tournament holds
// beyond the document is no more than the import counted for it.
TEST_F(ImportBudgetTest, WhatTheImportCountsCoversWhatItsRecordsTake)
{
    for (const TBomb &bomb : Bombs()) {
        if (!bomb.Kind)
            continue;
        SCOPED_TRACE(bomb.Group);
        // Each record the first of its draw, court, location ...: the
        // lists a record joins are filled too.
        QByteArray records = "<GROUP ID=\"Draws\"><GROUP>" + IntItem("ID", 1) + IntItem("DrawTypeID", 1) +
                             "</GROUP></GROUP><GROUP ID=\"Locations\"><GROUP>" + IntItem("ID", 1) +
                             "</GROUP></GROUP><GROUP ID=\"Courts\"><GROUP>" + IntItem("ID", 1) +
                             IntItem("LocationID", 1) + "</GROUP></GROUP>";
        if (QByteArray(bomb.Group) == "Draws" || QByteArray(bomb.Group) == "Locations" ||
            QByteArray(bomb.Group) == "Courts")
            records.clear();
        constexpr int Count = 5000;
        records += QByteArray("<GROUP ID=\"") + bomb.Group + "\">";
        // Text the import does not read, so that the budget is not what
        // is measured.
        const QByteArray padding = "<ITEM ID=\"Padding\" TYPE=\"String\">" + QByteArray(2000, 'p') + "</ITEM>";
        for (int i = 1; i <= Count; ++i)
            records += "<GROUP>" + IntItem("ID", i + 1) + IntItem("DrawID", 1) + IntItem("CourtID", 1) +
                       IntItem("LocationID", 1) + IntItem("PlanningID", i) + padding + "</GROUP>";
        records += "</GROUP>";
        const QByteArray body = PackFrame(Reply(records)).mid(4);
        TTournament fresh;
        TTournamentImport import(fresh, Configuration);
        {
            TFXMCXml reply;
            LoadNetworkReply(reply, body);
            malloc_trim(0);
            const qint64 before = HeapInUse();
            import.ImportTournament(reply);
            const qint64 held = HeapInUse() - before;
            EXPECT_GT(import.MemoryCharged(), 0);
            EXPECT_LE(held, import.MemoryCharged())
                << "a record holds " << held / Count << " bytes, counted " << import.MemoryCharged() / Count;
        }
    }
}

TEST_F(ImportBudgetTest, TheLargestSampleImportsWithinTheBound)
{
    QByteArray text;
    {
        TTournament sample;
        BuildJudoSample(sample, {SampleMaxPlayers, 1});
        text = WriteTournamentDocument(sample, {QStringLiteral("SAMPLE")});
    }
    const TPeakMemory peak;
    EXPECT_EQ(Fetch(text), QString());
    const qint64 growth = peak.Growth();
    EXPECT_EQ(T.Players->Count(), SampleMaxPlayers);
    EXPECT_LE(Import.MemoryCharged(), ImportMemoryBudget(text.size()));
#ifndef FX_THREAD_SANITIZER
    ASSERT_GE(growth, 0);
    EXPECT_LT(growth, ImportMemoryFactor * text.size());
#endif
}

} // namespace import_budget_test
