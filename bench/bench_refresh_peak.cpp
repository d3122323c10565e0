// The peak memory of a login and of a refresh of a large judo tournament,
// against the import's ceiling: the reply's frame loaded as a fetch loads
// it and imported, first into an empty tournament (a login), then again
// into the tournament that holds it (a refresh: the new tournament is built
// while the station holds the one it shows). For each: the growth of the
// process's resident memory at its peak, what the import counted against
// the ceiling (the document, its records and the tournament held beside
// it) and the answer. Then the refresh again against a ceiling that takes
// the tournament at a login but not beside itself.
//
// The tournament: judo (sport 13), 1,000 clubs in 20 districts, 20 weight
// classes, N players with every item a host writes (90,000 when not
// given), one entry each, and a knock-out draw per weight class whose
// matches (as many as the entries) carry their draw, planning number,
// round, match number, mat and status.
//
//   bench_refresh_peak [--players N] [--bare-players N]
//
// --bare-players: instead, N players of an ID and a last name alone.
//
// One thread; the station's reader may read a large content on a second.

#include "hostlink/sparse_documents.h"
#include "hostlink/station_memory.h"
#include "hostlink/tournament_import.h"
#include "hostlink/wire/fxmc_frame.h"
#include "hostlink/wire/fxmc_xml.h"
#include "model/draws/match.h"
#include "model/people/player.h"
#include "model/tournament/tournament.h"
#include "state/configuration.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <malloc.h>

#include <cstdio>
#include <cstring>

namespace {

using sparse_documents::Int;
using sparse_documents::Reply;
using sparse_documents::Str;

QByteArray Item(const char *id, const char *type, const QByteArray &value)
{
    return QByteArray("<ITEM ID=\"") + id + "\" TYPE=\"" + type + "\">" + value + "</ITEM>";
}

QByteArray JudoTournament(int players)
{
    constexpr int Events = 20;
    constexpr int Clubs = 1000;
    QByteArray text;
    text.reserve(qsizetype(players) * 1500);
    text += "<GROUP ID=\"Settings\"><GROUP ID=\"Setting\">" + Int("ID", 1000) + Str("Value", "JUDO-BIG") +
            "</GROUP><GROUP ID=\"Setting\">" + Int("ID", 1004) + Int("Value", 13) + "</GROUP></GROUP>";
    text += "<GROUP ID=\"Districts\">";
    for (int d = 1; d <= 20; ++d)
        text +=
            "<GROUP ID=\"District\">" + Int("ID", d) + Str("Name", "District " + QByteArray::number(d)) + "</GROUP>";
    text += "</GROUP><GROUP ID=\"Clubs\">";
    for (int c = 1; c <= Clubs; ++c)
        text += "<GROUP ID=\"Club\">" + Int("ID", c) + Str("Name", "Judo club " + QByteArray::number(c)) +
                Str("Abbreviation", "JC" + QByteArray::number(c)) + Int("DistrictID", 1 + c % 20) + "</GROUP>";
    text += "</GROUP><GROUP ID=\"Locations\"><GROUP ID=\"Location\">" + Int("ID", 1) + Str("Name", "Hall") +
            "</GROUP></GROUP><GROUP ID=\"Courts\">";
    for (int m = 1; m <= 8; ++m)
        text += "<GROUP ID=\"Court\">" + Int("ID", m) + Str("Name", "Mat " + QByteArray::number(m)) +
                Int("LocationID", 1) + Int("SortOrder", m) + "</GROUP>";
    text += "</GROUP><GROUP ID=\"Leagues\"><GROUP ID=\"League\">" + Int("ID", 1) + Str("Name", "Seniors") +
            Int("EventTypeID", 1) + Int("ContestTime", 4) + "</GROUP></GROUP><GROUP ID=\"Events\">";
    for (int e = 1; e <= Events; ++e)
        text += "<GROUP ID=\"Event\">" + Int("ID", e) + Str("Name", "-" + QByteArray::number(40 + 5 * e) + " kg") +
                Int("GameTypeID", 1) + Int("GenderID", 1 + e % 2) + Int("LeagueID", 1) + Int("MinWeight", 35 + 5 * e) +
                Int("MaxWeight", 40 + 5 * e) + "</GROUP>";
    text += "</GROUP><GROUP ID=\"Draws\">";
    for (int e = 1; e <= Events; ++e)
        text += "<GROUP ID=\"Draw\">" + Int("ID", e) + Str("Name", "Main draw") + Int("EventID", e) +
                Int("DrawTypeID", DrawTypeKnockOut) + Int("DrawSize", 8192) + Int("Position", 1) + "</GROUP>";
    text += "</GROUP><GROUP ID=\"Players\">";
    for (int n = 1; n <= players; ++n) {
        const QByteArray number = QByteArray::number(n);
        text += "<GROUP ID=\"Player\">" + Int("ID", 100000 + n) +
                Item("MemberID", "String", "01" + number.rightJustified(6, '0')) +
                Item("Lastname", "String", "Lastname" + number) + Item("Firstname", "String", "Firstname" + number) +
                "<ITEM ID=\"Middlename\" TYPE=\"String\" />" + Int("GenderID", 1 + n % 2) +
                "<ITEM ID=\"DateOfBirth\" TYPE=\"DateTime\"><DATETIME Y=\"" + QByteArray::number(1980 + n % 30) +
                "\" MM=\"" + QByteArray::number(1 + n % 12) + "\" D=\"" + QByteArray::number(1 + n % 28) +
                "\" H=\"0\" M=\"0\" S=\"0\" MS=\"0\" /></ITEM>" + Item("Asianname", "Bool", "false") +
                Item("Country", "String", "NED") + Int("ClubID", 1 + n % Clubs) +
                "<ITEM ID=\"PhoneHome\" TYPE=\"String\" /><ITEM ID=\"PhoneOffice\" TYPE=\"String\" />" +
                Item("Mobile", "String", "06-" + number.rightJustified(8, '0')) + Item("Discount", "Float", "0") +
                Item("CheckedIn", "Bool", n % 3 ? "true" : "false") + Item("FirstCheckIn", "Bool", "false") +
                Int("BackNr", n) + Item("WeightChecked", "Bool", "false") +
                Item("EntryWeight", "Float", QByteArray::number(50 + n % 50) + ".5") + Item("Weight", "Float", "0") +
                Item("Weight2", "Float", "0") + "</GROUP>";
    }
    text += "</GROUP><GROUP ID=\"Entries\">";
    for (int n = 1; n <= players; ++n)
        text += "<GROUP ID=\"Entry\">" + Int("ID", n) + Int("EventID", 1 + n % Events) + Int("Player1ID", 100000 + n) +
                "</GROUP>";
    text += "</GROUP><GROUP ID=\"Matches\">";
    for (int n = 1; n <= players; ++n) {
        const int draw = 1 + n % Events;
        const int inDraw = 1 + n / Events;
        text += "<GROUP ID=\"Match\">" + Int("ID", n) + Int("DrawID", draw) + Int("PlanningID", 1000 + inDraw) +
                Int("MatchNr", n) + Int("Round", 1 + inDraw % 12) + Int("CourtID", 1 + n % 8) + Int("Status", 0) +
                Int("Winner", 0) + "</GROUP>";
    }
    return Reply(text + "</GROUP>");
}

qint64 Status(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qsizetype(std::strlen(field))).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

// Starts a peak measurement: the resident memory now, the peak set to it.
qint64 StartPeak()
{
    malloc_trim(0);
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
    return Status("VmRSS:");
}

void Fetch(const char *name, const QByteArray &body, TTournament &t, TConfiguration &configuration, qint64 ceiling)
{
    const qint64 before = StartPeak();
    QElapsedTimer clock;
    clock.start();
    TTournamentImport import(t, configuration);
    import.MemoryCeiling = ceiling;
    QString answer = QStringLiteral("imported");
    {
        TFXMCXml reply;
        try {
            LoadNetworkReply(reply, body);
            import.ImportTournament(reply);
        } catch (const std::exception &e) {
            answer = QString::fromUtf8(e.what());
        }
    }
    const double seconds = double(clock.elapsed()) / 1000;
    malloc_trim(0);
    const qint64 peak = Status("VmHWM:") - before;
    const qint64 after = Status("VmRSS:") - before;
    std::printf("%-8s peak +%7.1f MB (resident %7.1f MB at its start)  after +%7.1f MB  counted %7.1f MB "
                "(held %6.1f MB)  ceiling %6.1f MB  %5.2f s\n         %s\n",
                name, double(peak) / 1e6, double(before) / 1e6, double(after) / 1e6,
                double(import.MemoryCounted()) / 1e6, double(t.ImportedMemory) / 1e6, double(ceiling) / 1e6, seconds,
                qPrintable(answer));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int players = 90000;
    bool bare = false;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--players") == 0)
            players = std::atoi(argv[i + 1]);
        if (std::strcmp(argv[i], "--bare-players") == 0) {
            players = std::atoi(argv[i + 1]);
            bare = true;
        }
    }
    QByteArray body;
    qint64 textSize = 0;
    {
        const QByteArray text =
            bare ? Reply(sparse_documents::Players(players, sparse_documents::TPlayerItems::LastName))
                 : JudoTournament(players);
        textSize = text.size();
        body = PackFrame(text).mid(4);
    }
    const qint64 physical = PhysicalMemory();
    const qint64 group = ControlGroupMemoryLimit();
    std::printf("%s, %d players (text %.1f MB, frame %.1f MB); physical memory %.1f GB, control group limit %s; "
                "ceiling %.1f MB\n",
                bare ? "bare" : "judo", players, double(textSize) / 1e6, double(body.size()) / 1e6,
                double(physical) / 1e9,
                group > 0 ? qPrintable(QStringLiteral("%1 GB").arg(double(group) / 1e9, 0, 'f', 1)) : "none",
                double(ImportMemoryCeiling()) / 1e6);
    TConfiguration configuration;
    TTournament t;
    Fetch("login", body, t, configuration, ImportMemoryCeiling());
    const qint64 loginCounted = [&] {
        TTournament fresh;
        TTournamentImport import(fresh, configuration);
        TFXMCXml reply;
        try {
            LoadNetworkReply(reply, body);
            import.ImportTournament(reply);
        } catch (const std::exception &) {
        }
        return import.MemoryCounted();
    }();
    Fetch("refresh", body, t, configuration, ImportMemoryCeiling());
    // A ceiling that takes it at a login, not beside itself.
    const qint64 low = loginCounted + t.ImportedMemory / 2;
    Fetch("refresh", body, t, configuration, low);
    TTournament fresh;
    Fetch("login", body, fresh, configuration, low);
    return 0;
}
