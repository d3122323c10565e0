// The import's memory rule over every record group it reads: a few
// hundred kilobytes on the wire that unpack into millions of empty records
// of one kind are refused before a record is made, naming the kind, with
// the tournament kept and the process's memory within eight times the
// text; valid documents of sparse records import, however little each
// record spells, and one the station cannot hold is refused saying what it
// needs; one table of the record groups drives the reading and the
// charge; and what the import counts for the records it makes is no less
// than what they take on the heap.

#include "common/cp1252.h"
#include "hostlink/tournament_import.h"
#include "hostlink/wire/fxmc_frame.h"
#include "hostlink/wire/fxmc_xml.h"
#include "model/competition/entry.h"
#include "model/draws/match.h"
#include "model/people/player.h"
#include "model/schedule/court.h"
#include "model/tournament/tournament.h"
#include "sparse_documents.h"
#include "state/configuration.h"
#include "support/address_space_bound.h"
#include "support/case_alone.h"
#include "tools/sample-tournament/sample_tournament.h"
#include "tools/sample-tournament/tournament_document.h"
#include "xml/simple_xml.h"

#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <malloc.h>

#include <climits>
#include <map>
#include <utility>

namespace import_budget_test {

using sparse_documents::Int;
using sparse_documents::Reply;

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
    // The tournament shown now is the one to keep.
    void Remember()
    {
        Matches = T.Matches->Count();
        Players = T.Players->Count();
        Courts = T.Courts->Count();
        Resets = 0;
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

// The rows of the record groups of the Tournament group whose records the
// import makes.
std::vector<TImportRecordGroup> RecordRows()
{
    std::vector<TImportRecordGroup> rows;
    for (const TImportRecordGroup &row : ImportRecordGroups())
        if (row.Parent.isEmpty() && row.SparsestRecord > 0)
            rows.push_back(row);
    return rows;
}

// A record of the group a group within records lies in, holding that
// group: of a match, with the draw it needs.
QByteArray ParentRecord(const TImportRecordGroup &sub, const QByteArray &content)
{
    QByteArray text = "<GROUP ID=\"Draws\"><GROUP>" + Int("ID", 1) + "</GROUP></GROUP>";
    return text + "<GROUP ID=\"" + sub.Parent.latin1() + "\"><GROUP>" + Int("ID", 1) + Int("DrawID", 1) +
           "<GROUP ID=\"" + sub.Group.latin1() + "\">" + content + "</GROUP></GROUP></GROUP>";
}

std::vector<TBomb> Bombs()
{
    std::vector<TBomb> bombs;
    for (const TImportRecordGroup &row : RecordRows()) {
        const QByteArray group = QByteArray(row.Group.latin1(), row.Group.size());
        bombs.push_back({row.Group.latin1(), row.Words.latin1(), "<GROUP ID=\"" + group + "\">",
                         "<GROUP ID=\"Record\"/>", "</GROUP>"});
    }
    // Settings, and within one record the sets of a match (the import
    // reads seven) and the courts of an order of play: imported, within
    // the bound.
    bombs.push_back({"Settings", nullptr, "<GROUP ID=\"Settings\">", "<GROUP ID=\"Setting\"/>", "</GROUP>"});
    for (const TImportRecordGroup &sub : ImportRecordGroups()) {
        if (sub.Parent.isEmpty())
            continue;
        const QByteArray around = ParentRecord(sub, "@");
        const qsizetype at = around.indexOf('@');
        bombs.push_back({sub.Group.latin1(), nullptr, around.left(at), "<GROUP ID=\"Child\"/>", around.mid(at + 1)});
    }
    return bombs;
}

constexpr qint64 BombTextSize = 16 * 1024 * 1024;
// The bound of the process's growth for a document refused before its
// records are made, or of records that cost little, against its text.
constexpr qint64 MemoryFactor = 8;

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
        EXPECT_LT(growth, MemoryFactor * text.size());
#endif
    }
}

// Records of the shortest spelling an element has ("<a/>"): more than
// the reply's parse takes for its text, refused before the import reads a
// record, and still with words that name the kind.
TEST_F(ImportBudgetTest, TheShortestEmptyRecordsAreRefusedNamingTheKind)
{
    for (const TImportRecordGroup &row : RecordRows()) {
        SCOPED_TRACE(row.Group.latin1());
        const QByteArray group = QByteArray(row.Group.latin1(), row.Group.size());
        const QByteArray text = Reply("<GROUP ID=\"Settings\"/><GROUP ID=\"" + group + "\">" +
                                      QByteArray("<a/>").repeated(int(BombTextSize / 4)) + "</GROUP>");
        ASSERT_LT(PackFrame(text).size(), 1024 * 1024);
        const TPeakMemory peak;
        EXPECT_EQ(Fetch(text).toStdString(),
                  ImportOverBudgetMessage(QString::fromLatin1(row.Words.latin1())).toStdString());
        const qint64 growth = peak.Growth();
        ExpectTournamentKept();
#ifndef FX_THREAD_SANITIZER
        ASSERT_GE(growth, 0);
        EXPECT_LT(growth, MemoryFactor * text.size());
#endif
    }
}

// Records of every kind, each with an ID (its references to the first
// record of the kinds before it): the heap the imported tournament holds
// beyond the document is no more than the import counted for it.
TEST_F(ImportBudgetTest, WhatTheImportCountsCoversWhatItsRecordsTake)
{
    for (const TImportRecordGroup &row : RecordRows()) {
        const TBomb bomb{row.Group.latin1(), row.Words.latin1(), {}, {}, {}};
        SCOPED_TRACE(bomb.Group);
        // Each record the first of its draw, court, location ...: the
        // lists a record joins are filled too.
        QByteArray records = "<GROUP ID=\"Draws\"><GROUP>" + Int("ID", 1) + Int("DrawTypeID", 1) +
                             "</GROUP></GROUP><GROUP ID=\"Locations\"><GROUP>" + Int("ID", 1) +
                             "</GROUP></GROUP><GROUP ID=\"Courts\"><GROUP>" + Int("ID", 1) + Int("LocationID", 1) +
                             "</GROUP></GROUP>";
        if (QByteArray(bomb.Group) == "Draws" || QByteArray(bomb.Group) == "Locations" ||
            QByteArray(bomb.Group) == "Courts")
            records.clear();
        constexpr int Count = 5000;
        records += QByteArray("<GROUP ID=\"") + bomb.Group + "\">";
        // Text the import does not read, so that the budget is not what
        // is measured.
        const QByteArray padding = "<ITEM ID=\"Padding\" TYPE=\"String\">" + QByteArray(2000, 'p') + "</ITEM>";
        for (int i = 1; i <= Count; ++i)
            records += "<GROUP>" + Int("ID", i + 1) + Int("DrawID", 1) + Int("CourtID", 1) + Int("LocationID", 1) +
                       Int("PlanningID", i) + padding + "</GROUP>";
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
    EXPECT_LE(Import.MemoryCharged(), Import.MemoryCeiling);
#ifndef FX_THREAD_SANITIZER
    ASSERT_GE(growth, 0);
    EXPECT_LT(growth, MemoryFactor * text.size());
#endif
}

TEST(ImportCeiling, IsAQuarterOfPhysicalMemoryWithinItsFloorAndCap)
{
    constexpr qint64 MiB = 1024 * 1024;
    const std::pair<qint64, qint64> cases[] = {
        {0, ImportMemoryFloor},          // the system does not tell
        {1024 * MiB, ImportMemoryFloor}, // 1 GiB: the floor
        {2048 * MiB, 512 * MiB},         // 2 GiB: its quarter is the floor
        {4096 * MiB, 1024 * MiB},        // 4 GiB: a quarter
        {6144 * MiB, 1536 * MiB},        // 6 GiB: a quarter
        {8192 * MiB, ImportMemoryCap},   // 8 GiB: a quarter is the cap
        {65536 * MiB, ImportMemoryCap},  // 64 GiB: the cap
    };
    for (const auto &[physical, ceiling] : cases)
        EXPECT_EQ(ImportMemoryCeiling(physical), ceiling) << physical / MiB << " MiB";
    EXPECT_EQ(ImportMemoryFloor, 512 * MiB);
    EXPECT_EQ(ImportMemoryCap, 2048 * MiB);
    EXPECT_GE(ImportMemoryCeiling(), ImportMemoryFloor);
    EXPECT_LE(ImportMemoryCeiling(), ImportMemoryCap);
}

// A document with records in every group of the table, each with an ID
// (and of a match its draw), and children in every group within records.
QByteArray EveryGroup()
{
    QByteArray text;
    for (const TImportRecordGroup &row : RecordRows()) {
        text += QByteArray("<GROUP ID=\"") + row.Group.latin1() + "\">";
        for (int i = 1; i <= 3; ++i) {
            text += "<GROUP>" + Int("ID", i) + Int("DrawID", 1);
            for (const TImportRecordGroup &sub : ImportRecordGroups())
                if (sub.Parent == row.Group)
                    text += QByteArray("<GROUP ID=\"") + sub.Group.latin1() + "\"><GROUP>" + Int("CourtID", 1) +
                            Int("T1", 21) + "</GROUP></GROUP>";
            text += "</GROUP>";
        }
        text += "</GROUP>";
    }
    return text;
}

// Every group the import looks up is a row of the table that charges its
// records (or one that reads again the records an earlier row charged),
// every row is read, and every record made was charged to the row being
// read (the import refuses one that was not).
TEST_F(ImportBudgetTest, EveryGroupTheImportReadsIsChargedByTheTable)
{
    ASSERT_EQ(Fetch(Reply(EveryGroup())), QString());
    const QStringList read = Import.GroupsRead();
    // A group of the Tournament group is charged by a row with a cost
    // (a row without one reads again the records of an earlier row); a
    // group within records by its row, per child.
    QStringList charged;
    for (const TImportRecordGroup &row : ImportRecordGroups()) {
        if (!row.Parent.isEmpty())
            charged << QString(row.Parent) + QLatin1Char('/') + QString(row.Group);
        else if (row.RecordCost > 0)
            charged << QString(row.Group);
    }
    for (const QString &group : read)
        EXPECT_TRUE(charged.contains(group)) << group.toStdString() << " is read without a charge";
    for (const TImportRecordGroup &row : RecordRows())
        EXPECT_TRUE(read.contains(QString(row.Group))) << row.Group.latin1() << " is charged but not read";
    EXPECT_TRUE(read.contains(QStringLiteral("Matches/Sets")));
    EXPECT_TRUE(read.contains(QStringLiteral("OrderOfPlays/OrderOfPlayCourts")));
    EXPECT_EQ(T.Players->Count(), 3);
    EXPECT_EQ(T.Matches->Count(), 3);
    EXPECT_EQ(T.Courts->Count(), 3);
}

// Every group of the Tournament group a host writes (the sample
// tournament writes every kind) is a row of the table.
TEST(ImportRecordGroups, HoldEveryGroupAHostWrites)
{
    TTournament sample;
    BuildJudoSample(sample, {64, 1});
    TFXMCXml doc;
    doc.LoadFromString(QString::fromUtf8(WriteTournamentDocument(sample, {QStringLiteral("SAMPLE")})));
    const TXMLNode *tournament = ReplyTournamentNode(doc);
    ASSERT_TRUE(tournament);
    QStringList rows;
    for (const TImportRecordGroup &row : ImportRecordGroups())
        if (row.Parent.isEmpty())
            rows << QString(row.Group).toLower();
    int groups = 0;
    for (int i = 0; i < tournament->Nodes().Count(); ++i) {
        const TXMLNode *group = tournament->Nodes().Items(i);
        const QString id = group->AttributeAsString(u"ID");
        ++groups;
        EXPECT_TRUE(rows.contains(id.toLower())) << id.toStdString();
    }
    EXPECT_GE(groups, 20);
}

// Records of the sparsest valid form of every group import; records that
// spell a byte less each are more than the group's text allows, and are
// refused before any is made once they would cost more than a few.
TEST_F(ImportBudgetTest, TheSparsestValidRecordsOfEveryGroupImport)
{
    constexpr int Count = 2000;
    for (const TImportRecordGroup &row : RecordRows()) {
        SCOPED_TRACE(row.Group.latin1());
        const QByteArray group(row.Group.latin1(), row.Group.size());
        const QByteArray draw =
            group == "Draws" ? QByteArray() : "<GROUP ID=\"Draws\"><GROUP>" + Int("ID", 1) + "</GROUP></GROUP>";
        QByteArray sparse = draw + "<GROUP ID=\"" + group + "\">";
        qint64 least = LLONG_MAX;
        for (int i = 1; i <= Count; ++i) {
            QByteArray record = "<a><ITEM ID=\"ID\">" + QByteArray::number(i) + "</ITEM>";
            if (group == "Matches")
                record += "<ITEM ID=\"DrawID\">1</ITEM>";
            record += "</a>";
            least = std::min<qint64>(least, record.size());
            sparse += record;
        }
        EXPECT_EQ(least, row.SparsestRecord);
        const QByteArray lessThanSparsest = "<GROUP ID=\"" + QByteArray(int(row.SparsestRecord) - 15, 'x') + "\"/>";
        ASSERT_EQ(lessThanSparsest.size(), row.SparsestRecord - 1);
        const QByteArray dense = draw + "<GROUP ID=\"" + group + "\">" +
                                 lessThanSparsest.repeated(int(ImportSmallGroupCost / row.RecordCost) + 1);
        EXPECT_EQ(Fetch(Reply(sparse + "</GROUP>")), QString());
        if (group == "Players") {
            EXPECT_EQ(T.Players->Count(), Count);
        } else if (group == "Matches") {
            EXPECT_EQ(T.Matches->Count(), Count);
        } else if (group == "Courts") {
            EXPECT_EQ(T.Courts->Count(), Count);
        }
        Remember();
        EXPECT_EQ(Fetch(Reply(dense + "</GROUP>")), ImportOverBudgetMessage(QString(row.Words)));
        ExpectTournamentKept();
        // As many as cost a few megabytes are taken as they stand.
        const QByteArray few = draw + "<GROUP ID=\"" + group + "\">" +
                               lessThanSparsest.repeated(int(ImportSmallGroupCost / row.RecordCost)) + "</GROUP>";
        EXPECT_EQ(Fetch(Reply(few)), QString());
        Remember();
    }
}

// The valid documents of sparse records a host sends: each imported, its
// records all made, the process's memory within what the import charged
// for them beside a few times the document's text.
TEST(ImportSparseDocuments, AreTakenWithinWhatTheirRecordsCost)
{
    for (const sparse_documents::TSparseDocument &doc : sparse_documents::SparseDocuments()) {
        SCOPED_TRACE(doc.Name);
        SCOPED_TRACE(doc.Players);
        TTournament t;
        TConfiguration configuration;
        TTournamentImport import(t, configuration);
        const QByteArray body = PackFrame(doc.Text).mid(4);
        const TPeakMemory peak;
        {
            TFXMCXml reply;
            LoadNetworkReply(reply, body);
            ASSERT_NO_THROW(import.ImportTournament(reply));
        }
        const qint64 growth = peak.Growth();
        EXPECT_EQ(t.Players->Count(), doc.Players);
        EXPECT_EQ(t.Entries->Count(), doc.Entries);
        EXPECT_EQ(t.Matches->Count(), doc.Matches);
#ifndef FX_THREAD_SANITIZER
        ASSERT_GE(growth, 0);
        EXPECT_LT(growth, import.MemoryCharged() + 4 * doc.Text.size() + 16 * 1024 * 1024)
            << "charged " << import.MemoryCharged() << ", text " << doc.Text.size();
#endif
    }
}

// A valid document the station cannot hold (here: with its ceiling set
// low) is refused before its records are made, saying what it needs; so
// is a frame of millions of courts with IDs.
TEST_F(ImportBudgetTest, ADocumentTheStationCannotHoldIsRefusedWithWhatItNeeds)
{
    constexpr qint64 Ceiling = 48 * 1024 * 1024;
    Import.MemoryCeiling = Ceiling;
    namespace sparse = sparse_documents;
    const QByteArray valid = Reply(sparse::Events(1) + sparse::Players(20000, sparse::TPlayerItems::Names) +
                                   sparse::DrawsAndMatches(40, DrawTypeKnockOut, 250, 0));
    QByteArray courts = "<GROUP ID=\"Courts\">";
    for (int i = 1; i <= 200000; ++i)
        courts += "<GROUP ID=\"Court\">" + Int("ID", 1000000 + i) + "</GROUP>";
    const QByteArray manyCourts = Reply(courts + "</GROUP>");
    const struct {
        const char *Name;
        QByteArray Text;
        QString Counts;
    } cases[] = {
        {"players and matches", valid, QStringLiteral("20,000 players and 10,000 matches")},
        {"courts with IDs", manyCourts, QStringLiteral("200,000 courts")},
    };
    const QRegularExpression words(QStringLiteral(
        "^The tournament document is larger than this station can hold: its (.*) need about ([0-9,]+) MB\\. "
        "The current tournament was kept\\.$"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const TPeakMemory peak;
        const QString answer = Fetch(c.Text);
        const qint64 growth = peak.Growth();
        const QRegularExpressionMatch match = words.match(answer);
        ASSERT_TRUE(match.hasMatch()) << answer.toStdString();
        EXPECT_EQ(match.captured(1), c.Counts);
        const qint64 megabytes = match.captured(2).remove(QLatin1Char(',')).toLongLong();
        EXPECT_GT(megabytes * 1000 * 1000, Ceiling);
        EXPECT_LT(megabytes, 2 * Ceiling / 1000000 + 10 * c.Text.size() / 1000000);
        ExpectTournamentKept();
#ifndef FX_THREAD_SANITIZER
        ASSERT_GE(growth, 0);
        EXPECT_LT(growth, MemoryFactor * c.Text.size());
#endif
    }
    // With room enough both are taken.
    Import.MemoryCeiling = ImportMemoryCap;
    EXPECT_EQ(Fetch(valid), QString());
    EXPECT_EQ(T.Players->Count(), 20000);
    EXPECT_EQ(T.Matches->Count(), 10000);
    EXPECT_EQ(Fetch(manyCourts), QString());
    EXPECT_EQ(T.Courts->Count(), 200000);
}

// A refresh builds the new tournament while the station still holds the
// one it shows: both count against the ceiling. A document the station
// could take alone (at a login, holding nothing) is refused beside a large
// tournament, in words that say so, and the tournament shown is kept.
TEST_F(ImportBudgetTest, ARefreshCountsTheTournamentTheStationHoldsAgainstTheCeiling)
{
    namespace sparse = sparse_documents;
    const QByteArray large = Reply(sparse::Players(50000, sparse::TPlayerItems::Names));
    const QByteArray small = Reply(sparse::Events(1) + sparse::Players(2000, sparse::TPlayerItems::Names) +
                                   sparse::DrawsAndMatches(8, DrawTypeKnockOut, 250, 0));
    Import.MemoryCeiling = ImportMemoryCap;
    ASSERT_EQ(Fetch(large), QString());
    ASSERT_EQ(T.Players->Count(), 50000);
    const qint64 held = T.ImportedMemory;
    ASSERT_GT(held, 0);
    // What the small one's records take, read at a login.
    qint64 smallRecords = 0;
    {
        TTournament fresh;
        TTournamentImport login(fresh, Configuration);
        TFXMCXml reply;
        LoadNetworkReply(reply, PackFrame(small).mid(4));
        login.ImportTournament(reply);
        smallRecords = fresh.ImportedMemory;
        ASSERT_EQ(fresh.Players->Count(), 2000);
    }
    ASSERT_GT(held, 4 * smallRecords);

    // Room for the small one and its records alone, not beside the large.
    const qint64 ceiling = held + smallRecords / 2;
    Import.MemoryCeiling = ceiling;
    Remember();
    const QString answer = Fetch(small);
    const QLocale english(QLocale::English);
    const QRegularExpression words(
        QStringLiteral("^The tournament document is larger than this station can hold beside the tournament it "
                       "shows: its 2,000 players and 2,000 matches need about ([0-9,]+) MB, and the tournament shown "
                       "takes about %1 MB, more than the %2 MB the station may use\\. The current tournament was "
                       "kept\\.$")
            .arg(english.toString((held + 999'999) / 1'000'000), english.toString(ceiling / 1'000'000)));
    const QRegularExpressionMatch match = words.match(answer);
    ASSERT_TRUE(match.hasMatch()) << answer.toStdString();
    EXPECT_GE(match.captured(1).remove(QLatin1Char(',')).toLongLong() * 1'000'000, smallRecords);
    ExpectTournamentKept();
    EXPECT_EQ(T.ImportedMemory, held);

    // The same ceiling takes it at a login, holding nothing.
    {
        TTournament fresh;
        TTournamentImport login(fresh, Configuration);
        login.MemoryCeiling = ceiling;
        TFXMCXml reply;
        LoadNetworkReply(reply, PackFrame(small).mid(4));
        login.ImportTournament(reply);
        EXPECT_EQ(fresh.Players->Count(), 2000);
    }
    // With room for both, the refresh takes it, and holds only it after.
    Import.MemoryCeiling = ImportMemoryCap;
    EXPECT_EQ(Fetch(small), QString());
    EXPECT_EQ(T.Players->Count(), 2000);
    EXPECT_EQ(T.ImportedMemory, smallRecords);
}

// A group of more records than the station takes of a kind is refused
// before any is made, however little each costs (here with the most set
// low); as many as the most are taken.
TEST_F(ImportBudgetTest, AGroupOfMoreRecordsThanAKindTakesIsRefused)
{
    EXPECT_EQ(ImportMaxRecordsOfAKind, 1'000'000);
    EXPECT_EQ(Import.MaxRecordsOfAKind, ImportMaxRecordsOfAKind);
    constexpr int Most = 5000;
    Import.MaxRecordsOfAKind = Most;
    auto courts = [](int count) {
        QByteArray text = "<GROUP ID=\"Courts\">";
        for (int i = 1; i <= count; ++i)
            text += "<GROUP ID=\"Court\">" + Int("ID", 1000000 + i) + "</GROUP>";
        return Reply(text + "</GROUP>");
    };
    EXPECT_EQ(Fetch(courts(Most + 1)),
              QStringLiteral("The tournament document holds 5,001 courts, more than this station takes of one kind "
                             "(5,000). The current tournament was kept."));
    ExpectTournamentKept();
    EXPECT_EQ(Fetch(courts(Most)), QString());
    EXPECT_EQ(T.Courts->Count(), Most);
}

// A tournament the flat reader does not take (a comment in it) is read
// from the reply's tree: the tree counts with the document and its records
// against the ceiling.
TEST_F(ImportBudgetTest, AReplysTreeCountsAgainstTheCeiling)
{
    const QByteArray players = sparse_documents::Players(5000, sparse_documents::TPlayerItems::Names);
    const QByteArray flat = Reply(players);
    const QByteArray tree = Reply("<!-- kept out of the flat reader -->" + players);
    Import.MemoryCeiling = 1024 * 1024;
    const QRegularExpression need(QStringLiteral("its 5,000 players need about ([0-9,]+) MB"));
    auto needed = [&](const QByteArray &text) {
        const QRegularExpressionMatch match = need.match(Fetch(text));
        EXPECT_TRUE(match.hasMatch());
        return match.captured(1).remove(QLatin1Char(',')).toLongLong();
    };
    const qint64 flatNeed = needed(flat), treeNeed = needed(tree);
    ExpectTournamentKept();
    // A tree takes several times the text.
    EXPECT_GT(treeNeed, flatNeed + 2 * flat.size() / 1000000);
    Import.MemoryCeiling = ImportMemoryCap;
    EXPECT_EQ(Fetch(tree), QString());
    EXPECT_EQ(T.Players->Count(), 5000);
}

// A host that writes its reply without the UTF-8 mark (the text is then
// of the ANSI code page, which for ASCII alone reads the same): a
// document of sparse records imports as it does with the mark.
TEST_F(ImportBudgetTest, ASparseDocumentWithoutTheMarkImports)
{
    namespace sparse = sparse_documents;
    QByteArray text = Reply(sparse::Players(20000, sparse::TPlayerItems::Names));
    ASSERT_TRUE(text.startsWith("\xEF\xBB\xBF"));
    text.remove(0, 3);
    EXPECT_EQ(Fetch(text).toStdString(), std::string());
    EXPECT_EQ(T.Players->Count(), 20000);
}

// The 2,000-player sample written without the mark, with names of letters
// beyond ASCII: as UTF-8, and in code page 1252. Either is read by the
// flat reader within the reply's bound, the names as they were written.
TEST_F(ImportBudgetTest, TheLargestSampleWithoutTheMarkImportsItsNamesInEitherSpelling)
{
    const QStringList names = {QStringLiteral("M\u00fcller"), QStringLiteral("\u00d8deg\u00e5rd"),
                               QStringLiteral("\u017di\u017eek"), QStringLiteral("D\u2019Aubign\u00e9")};
    QByteArray utf8;
    std::map<int, QString> written;
    {
        TTournament sample;
        BuildJudoSample(sample, {SampleMaxPlayers, 1});
        for (qsizetype i = 0; i < names.size(); ++i) {
            TPlayer *p = sample.Players->Items(int(i) * 499);
            p->SetName(names[i]);
            written[p->ID] = p->Name;
        }
        utf8 = WriteTournamentDocument(sample, {QStringLiteral("SAMPLE")});
    }
    ASSERT_TRUE(utf8.startsWith("\xEF\xBB\xBF"));
    utf8.remove(0, 3);
    const QByteArray cp1252 = EncodeCp1252(QString::fromUtf8(utf8));
    ASSERT_FALSE(cp1252.isValidUtf8());
    ASSERT_GT(cp1252.size(), 3 * 1024 * 1024);
    for (const auto &[spelling, text] : {std::pair{"UTF-8", utf8}, std::pair{"code page 1252", cp1252}}) {
        SCOPED_TRACE(spelling);
        Remember();
        const TPeakMemory peak;
        EXPECT_EQ(Fetch(text).toStdString(), std::string());
        const qint64 growth = peak.Growth();
        EXPECT_EQ(T.Players->Count(), SampleMaxPlayers);
        for (const auto &[id, name] : written) {
            const TPlayer *p = T.Players->ItemByID(id);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->Name.toStdString(), name.toStdString());
        }
#ifndef FX_THREAD_SANITIZER
        ASSERT_GE(growth, 0);
        EXPECT_LT(growth, MemoryFactor * text.size());
#endif
    }
}

// A tournament the flat reader leaves to the element tree (here for a
// comment at its start) and that nests deeper than the import reads: told
// so, naming how deep it reads, not as one that could not be read.
TEST_F(ImportBudgetTest, ATournamentNestedDeeperThanTheImportReadsIsToldSo)
{
    const QByteArray deep = QByteArray("<GROUP>").repeated(300) + QByteArray("</GROUP>").repeated(300);
    EXPECT_EQ(Fetch(Reply("<!-- written by hand --><GROUP ID=\"Players\">" + deep + "</GROUP>")).toStdString(),
              ImportTooDeepMessage().toStdString());
    EXPECT_EQ(ImportTooDeepMessage().toStdString(),
              "The tournament document nests its elements deeper than the station reads (more than 256 levels). "
              "The current tournament was kept.");
    ExpectTournamentKept();
}

// Memory that runs out while the new tournament is built leaves the one
// shown as it was, and the words say so. The bound is on the whole
// process: memory earlier cases left free in its heap, or a thread of theirs
// that still held a mapping when the bound was taken, would let the import
// fit under it; so the case runs in a process started for it alone.
TEST_F(ImportBudgetTest, AnImportThatRunsOutOfMemorySaysSoAndKeepsTheTournament)
{
    // No bound under a sanitizer; nor is a process started from a
    // thread-sanitized one with threads of its own (the runtime stops it).
    if (!TAddressSpaceBound::Possible())
        GTEST_SKIP() << "no bound on the address space here";
    if (!RunningAlone()) {
        const TCaseRun run =
            RunCaseAlone(QStringLiteral("ImportBudgetTest.AnImportThatRunsOutOfMemorySaysSoAndKeepsTheTournament"));
        if (run.Skipped())
            GTEST_SKIP() << "no bound on the address space here";
        EXPECT_TRUE(run.Passed()) << run.Output.toStdString();
        return;
    }
    namespace sparse = sparse_documents;
    TFXMCXml reply;
    LoadNetworkReply(reply, PackFrame(Reply(sparse::Players(100000, sparse::TPlayerItems::CommonItems))).mid(4));
    Remember();
    QString answer;
    {
        TAddressSpaceBound bound(32 * 1024 * 1024);
        if (!bound.Active())
            GTEST_SKIP() << "no bound on the address space here";
        try {
            Import.ImportTournament(reply);
        } catch (const ETournamentImportError &e) {
            bound.Lift();
            answer = QString::fromUtf8(e.what());
        }
    }
    EXPECT_EQ(answer.toStdString(), ImportOutOfMemoryText);
    ExpectTournamentKept();
    // With the memory it needs, the same reply imports.
    Import.ImportTournament(reply);
    EXPECT_EQ(T.Players->Count(), 100000);
}

} // namespace import_budget_test
