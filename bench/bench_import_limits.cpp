// The import against documents shaped to make it slow or large, each read
// from its reply frame the way the station reads a fetch (LoadNetworkReply,
// then TTournamentImport): an order of play listing 100,000 courts, one
// draw whose 100,000 matches form one long chain of links, and 100,000
// players (each with all its items) whose IDs would crowd one corner of a
// plain Fibonacci-hashed index, and 100,000 players of an ID and a name
// each. After the timings it prints the peak memory of the fetch of the
// 2,000-player judo sample, of two small frames of millions of empty
// elements (refused: records of a group, and elements before the reply's
// Result) and of the small players, each against the document's inflated
// size, then of valid documents of sparse records, of one frame of empty
// records (--hostile-mib MiB of text) for each record group the import
// reads, and of frames of records of an ID each (courts, payments,
// tournament days) as many as fill that text, with the time and the
// answer.
//
//   bench_import_limits [--hostile-mib N] [google benchmark options]
//
// Run on one thread (the import is single-threaded; the read runner may
// read a large content on a second one).

#include "hostlink/sparse_documents.h"
#include "hostlink/tournament_import.h"
#include "hostlink/wire/fxmc_frame.h"
#include "hostlink/wire/fxmc_xml.h"
#include "model/draws/match.h"
#include "model/people/player.h"
#include "model/schedule/court.h"
#include "model/schedule/order_of_play.h"
#include "model/tournament/tournament.h"
#include "state/configuration.h"
#include "tools/sample-tournament/sample_tournament.h"
#include "tools/sample-tournament/tournament_document.h"
#include "xml/simple_xml.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr int Records = 100'000;

QByteArray Item(const char *id, const char *type, const QByteArray &value)
{
    return QByteArray("<ITEM ID=\"") + id + "\" TYPE=\"" + type + "\">" + value + "</ITEM>";
}

QByteArray Int(const char *id, qint64 value)
{
    return Item(id, "Integer", QByteArray::number(value));
}

// A reply to SENDTOURNAMENTINFO around the Tournament group's content.
QByteArray Reply(const QByteArray &content)
{
    return QByteArray("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?><DRAVOXML VERSION=\"1.0\">"
                      "<GROUP ID=\"Header\"><ITEM ID=\"Version\" TYPE=\"String\">1.0</ITEM></GROUP>"
                      "<GROUP ID=\"Action\"><ITEM ID=\"ID\" TYPE=\"String\">REPLY</ITEM>"
                      "<ITEM ID=\"Result\" TYPE=\"Integer\">1</ITEM></GROUP>"
                      "<GROUP ID=\"Result\"><GROUP ID=\"Tournament\">") +
           content + "</GROUP></GROUP></DRAVOXML>";
}

QByteArray ManyCourts()
{
    QByteArray courts = "<GROUP ID=\"Courts\">";
    QByteArray listed = "<GROUP ID=\"OrderOfPlayCourts\">";
    for (int i = 1; i <= Records; ++i) {
        courts += "<GROUP>" + Int("ID", i) + Item("Name", "String", "Court " + QByteArray::number(i)) +
                  Int("SortOrder", Records - i) + "</GROUP>";
        // Listed in reverse, every tenth twice.
        const int id = Records + 1 - i;
        listed += "<GROUP>" + Int("CourtID", id) + "</GROUP>";
        if (i % 10 == 0)
            listed += "<GROUP>" + Int("CourtID", id) + "</GROUP>";
    }
    return Reply(courts + "</GROUP><GROUP ID=\"OrderOfPlays\"><GROUP>" + Int("ID", 1) + Int("NumRounds", 1) + listed +
                 "</GROUP></GROUP></GROUP>");
}

QByteArray LongChain()
{
    QByteArray matches = "<GROUP ID=\"Matches\">";
    for (int i = 1; i <= Records; ++i)
        matches += "<GROUP>" + Int("ID", i) + Int("DrawID", 1) + Int("PlanningID", i) + Int("From1", i - 1) +
                   Int("WinnerTo", i < Records ? i + 1 : 0) + "</GROUP>";
    return Reply("<GROUP ID=\"Draws\"><GROUP>" + Int("ID", 1) + Item("Name", "String", "Chain") + Int("DrawTypeID", 0) +
                 "</GROUP></GROUP>" + matches + "</GROUP>");
}

// One player with the items the host writes for one (as the sample
// tournament's players have them).
QByteArray PlayerRecord(quint32 id, int n)
{
    const QByteArray number = QByteArray::number(n);
    return "<GROUP ID=\"Player\">" + Int("ID", id) + Item("MemberID", "String", "01" + number.rightJustified(5, '0')) +
           Item("Lastname", "String", "Lastname" + number) + Item("Firstname", "String", "Firstname" + number) +
           "<ITEM ID=\"Middlename\" TYPE=\"String\" />" + Int("GenderID", 1 + n % 2) +
           "<ITEM ID=\"DateOfBirth\" TYPE=\"DateTime\"><DATETIME Y=\"" + QByteArray::number(1980 + n % 30) +
           "\" MM=\"" + QByteArray::number(1 + n % 12) + "\" D=\"" + QByteArray::number(1 + n % 28) +
           "\" H=\"0\" M=\"0\" S=\"0\" MS=\"0\" /></ITEM>" + Item("Asianname", "Bool", "false") +
           Item("Country", "String", "NED") + Int("ClubID", 0) + "<ITEM ID=\"PhoneHome\" TYPE=\"String\" />" +
           "<ITEM ID=\"PhoneOffice\" TYPE=\"String\" />" +
           Item("Mobile", "String", "06-" + number.rightJustified(8, '0')) + Item("Discount", "Float", "0") +
           Item("CheckedIn", "Bool", n % 3 ? "true" : "false") + Item("FirstCheckIn", "Bool", "false") +
           Int("BackNr", n) + Item("WeightChecked", "Bool", "false") +
           Item("EntryWeight", "Float", QByteArray::number(50 + n % 50) + ".5") + Item("Weight", "Float", "0") +
           Item("Weight2", "Float", "0") + "</GROUP>";
}

// Players with every item a host writes, whose IDs' plain Fibonacci slots
// (the multiplier 2654435769, a table of 2^18 slots) fall into its first
// 1,024 (crowded), or numbered 1, 2, 3 ... (to set them against).
QByteArray CollidingPlayers(bool crowded = true)
{
    QByteArray players = "<GROUP ID=\"Players\">";
    int found = 0;
    for (quint32 id = 1; found < Records && id < 0x7FFFFFFFu; ++id) {
        if (crowded && ((id * 2654435769u) >> 14) >= 1024)
            continue;
        ++found;
        players += PlayerRecord(id, found);
    }
    return Reply(players + "</GROUP>");
}

QByteArray EmptyRecords(qint64 bytes)
{
    return Reply("<GROUP ID=\"Events\">" + QByteArray("<E/>").repeated(int(bytes / 4)) + "</GROUP>");
}

// Empty elements between the reply's Action group and its Result, where
// the tree holds them, around a small tournament.
QByteArray EmptyElementsBeforeResult(qint64 bytes)
{
    QByteArray text = Reply(Int("Dummy", 1));
    const qsizetype at = text.indexOf("<GROUP ID=\"Result\">");
    text.insert(at, QByteArray("<a/>").repeated(int(bytes / 4)));
    return text;
}

// Players a host knows little of, each an ID and a last name (about 130
// bytes): many times more memory as records than as text.
QByteArray SmallPlayers()
{
    QByteArray players = "<GROUP ID=\"Players\">";
    for (int i = 1; i <= Records; ++i) {
        const QByteArray id = QByteArray::number(100000 + i);
        players +=
            "<GROUP ID=\"Player\">" + Int("ID", 100000 + i) + Item("Lastname", "String", "Player" + id) + "</GROUP>";
    }
    return Reply(players + "</GROUP>");
}

// Imports the frame's body into a new tournament; false when refused
// (why, when given, then holds the answer).
bool Fetch(const QByteArray &body, int *records = nullptr, QString *why = nullptr)
{
    TTournament t;
    TFXMCXml reply;
    try {
        LoadNetworkReply(reply, body);
    } catch (const EXMLError &e) {
        if (why)
            *why = QString::fromUtf8(e.what());
        return false; // over the reply's budget as it was read
    }
    TConfiguration configuration;
    TTournamentImport import(t, configuration);
    try {
        import.ImportTournament(reply);
    } catch (const ETournamentImportError &e) {
        if (why)
            *why = QString::fromUtf8(e.what());
        return false;
    }
    if (records)
        *records = t.Players->Count() + t.Matches->Count() + t.Courts->Count();
    return true;
}

void RunImport(benchmark::State &state, const QByteArray &text)
{
    const QByteArray body = PackFrame(text).mid(4);
    int records = 0;
    bool imported = false;
    for (auto _ : state)
        benchmark::DoNotOptimize(imported = Fetch(body, &records));
    state.counters["imported"] = imported ? 1 : 0;
    state.counters["records"] = records;
    state.counters["text MB"] = double(text.size()) / 1e6;
}

void BM_OrderOfPlayWith100000Courts(benchmark::State &state)
{
    static const QByteArray text = ManyCourts();
    RunImport(state, text);
}
BENCHMARK(BM_OrderOfPlayWith100000Courts)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_ChainOf100000LinkedMatches(benchmark::State &state)
{
    static const QByteArray text = LongChain();
    RunImport(state, text);
}
BENCHMARK(BM_ChainOf100000LinkedMatches)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_100000PlayersWithCrowdedIDs(benchmark::State &state)
{
    static const QByteArray text = CollidingPlayers();
    RunImport(state, text);
}
BENCHMARK(BM_100000PlayersWithCrowdedIDs)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_100000PlayersNumberedInTurn(benchmark::State &state)
{
    static const QByteArray text = CollidingPlayers(false);
    RunImport(state, text);
}
BENCHMARK(BM_100000PlayersNumberedInTurn)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_100000SmallPlayers(benchmark::State &state)
{
    static const QByteArray text = SmallPlayers();
    RunImport(state, text);
}
BENCHMARK(BM_100000SmallPlayers)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The process's resident high-water mark, in bytes, since the last reset.
qint64 ReadStatus(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qsizetype(std::strlen(key))).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

void ResetPeak()
{
    malloc_trim(0);
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

void PeakOf(const char *name, const QByteArray &text)
{
    const QByteArray body = PackFrame(text).mid(4);
    ResetPeak();
    const qint64 before = ReadStatus("VmRSS:");
    QElapsedTimer clock;
    clock.start();
    QString why;
    const bool imported = Fetch(body, nullptr, &why);
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    const qint64 peak = ReadStatus("VmHWM:") - before;
    std::printf("%-36s frame %8.1f KB  text %8.1f MB  peak %8.1f MB  = %5.2f x text  %6.2f s  (%s)\n", name,
                double(body.size()) / 1e3, double(text.size()) / 1e6, double(peak) / 1e6,
                double(peak) / double(text.size()), seconds, imported ? "imported" : qPrintable(why));
}

// A group of empty records of one kind (each element as a host names a
// record, 19 bytes or so) filling bytes of text.
QByteArray EmptyRecordsOf(const char *group, qint64 bytes)
{
    const QByteArray unit = "<GROUP ID=\"Record\"/>";
    return Reply(QByteArray("<GROUP ID=\"") + group + "\">" + unit.repeated(int(bytes / unit.size())) + "</GROUP>");
}

// A group of records of an ID each (as a host names a record, 60 to 70
// bytes each) filling bytes of text.
QByteArray RecordsWithIDs(const char *group, qint64 bytes)
{
    QByteArray text = QByteArray("<GROUP ID=\"") + group + "\">";
    text.reserve(bytes + 1024);
    for (qint64 id = 1000000; text.size() < bytes; ++id)
        text += "<GROUP ID=\"Record\">" + Int("ID", id) + "</GROUP>";
    return Reply(text + "</GROUP>");
}

} // namespace

int main(int argc, char **argv)
{
    qint64 hostileMiB = 250;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--hostile-mib") == 0) {
            hostileMiB = std::atoll(argv[i + 1]);
            for (int j = i; j + 2 <= argc; ++j)
                argv[j] = argv[j + 2];
            argc -= 2;
            break;
        }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    QByteArray sample;
    {
        TTournament t;
        BuildJudoSample(t, {SampleMaxPlayers, 1});
        sample = WriteTournamentDocument(t, {SampleTournamentCode(TSampleSport::Judo, {SampleMaxPlayers, 1})});
    }
    PeakOf("fetch of the 2,000-player sample", sample);
    sample.clear();
    PeakOf("empty records, hostile frame", EmptyRecords(hostileMiB * 1024 * 1024));
    PeakOf("empty elements before Result", EmptyElementsBeforeResult(hostileMiB * 1024 * 1024));
    PeakOf("100,000 small players", SmallPlayers());
    // Valid documents of sparse records.
    for (const sparse_documents::TSparseDocument &doc : sparse_documents::SparseDocuments()) {
        const QByteArray name = QByteArray::number(doc.Players) + " " + doc.Name;
        PeakOf(name.constData(), doc.Text);
    }
    // A valid document larger than a station of 8 GiB or more holds (2 GiB).
    PeakOf("900,000 players of an ID and names",
           sparse_documents::Reply(sparse_documents::Players(900000, sparse_documents::TPlayerItems::Names)));
    // Empty records of every group the import reads (and the settings).
    for (const TImportRecordGroup &row : ImportRecordGroups()) {
        if (!row.Parent.isEmpty() || (row.RecordCost == 0 && row.SparsestRecord == 0))
            continue;
        const QByteArray group(row.Group.latin1(), row.Group.size());
        PeakOf(("empty " + group).constData(), EmptyRecordsOf(group.constData(), hostileMiB * 1024 * 1024));
    }
    // Records of an ID each, as many as fill the text.
    for (const char *group : {"Courts", "Payments", "Tournamentdays"})
        PeakOf((QByteArray(group) + " with IDs").constData(), RecordsWithIDs(group, hostileMiB * 1024 * 1024));
    return 0;
}
