// The import of many records of one kind that spell alike: 990,000
// officials against 990,000 clubs (each an ID and a name of the same
// length), read from their reply frames the way the station reads a fetch
// (LoadNetworkReply, then TTournamentImport). A record kind whose
// construction reads the clock, or anything else per record that the
// other kind does not, shows as the officials' time above the clubs'.
//
// Rounds of the two in turn (officials, clubs, officials ...) after one
// of each to warm the heap; it prints each side's median and least time
// of the load and of the import (the main thread's part), and their
// ratio, with the cores the process may use and the machine's load.
//
//   bench_record_kinds [--records N] [--rounds N]

#include "hostlink/sparse_documents.h"
#include "hostlink/tournament_import.h"
#include "hostlink/wire/fxmc_frame.h"
#include "hostlink/wire/fxmc_xml.h"
#include "model/people/club.h"
#include "model/people/official.h"
#include "model/tournament/tournament.h"
#include "state/configuration.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <malloc.h>
#include <sched.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using sparse_documents::Int;
using sparse_documents::Reply;
using sparse_documents::Str;

// A group of count records of one kind, each an ID and a name of the same
// length whatever the kind.
QByteArray Records(const char *group, const char *record, int count)
{
    QByteArray text = QByteArray("<GROUP ID=\"") + group + "\">";
    text.reserve(qsizetype(count) * 120);
    for (int i = 1; i <= count; ++i)
        text += QByteArray("<GROUP ID=\"") + record + "\">" + Int("ID", i) +
                Str("Name", "Name " + QByteArray::number(i).rightJustified(7, '0')) + "</GROUP>";
    return text + "</GROUP>";
}

struct TTimes {
    double Load = 0;
    double Import = 0;
};

// One fetch of the frame's body into a tournament of its own: the
// reply's load and the import apart, in milliseconds (the tournament
// freed outside them); count is what the import made.
TTimes Round(const QByteArray &body, int &count, bool officials)
{
    TTimes times;
    auto t = std::make_unique<TTournament>();
    TConfiguration configuration;
    {
        TFXMCXml reply;
        QElapsedTimer timer;
        timer.start();
        LoadNetworkReply(reply, body);
        times.Load = timer.nsecsElapsed() / 1e6;
        TTournamentImport import(*t, configuration);
        timer.restart();
        import.ImportTournament(reply);
        times.Import = timer.nsecsElapsed() / 1e6;
    }
    count = officials ? t->Officials->Count() : t->Clubs->Count();
    t.reset();
    malloc_trim(0);
    return times;
}

double Median(std::vector<double> v)
{
    std::nth_element(v.begin(), v.begin() + ptrdiff_t(v.size() / 2), v.end());
    return v[v.size() / 2];
}

double Least(const std::vector<double> &v)
{
    return *std::min_element(v.begin(), v.end());
}

int CoresToRunOn()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    return sched_getaffinity(0, sizeof(set), &set) == 0 ? CPU_COUNT(&set) : -1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int records = 990'000;
    int rounds = 7;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--records") == 0 && i + 1 < argc)
            records = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc)
            rounds = std::max(1, std::atoi(argv[++i]));
    }
    const QByteArray officialsText = Reply(Records("Officials", "Official", records));
    const QByteArray clubsText = Reply(Records("Clubs", "Club", records));
    const QByteArray officials = PackFrame(officialsText).mid(4);
    const QByteArray clubs = PackFrame(clubsText).mid(4);
    std::printf("%d officials: %lld bytes of text; %d clubs: %lld bytes of text\n", records,
                static_cast<long long>(officialsText.size()), records, static_cast<long long>(clubsText.size()));
    double load[3] = {0, 0, 0};
    if (getloadavg(load, 3) == 3)
        std::printf("machine load (1, 5, 15 min): %.2f %.2f %.2f; %d cores to run on\n", load[0], load[1], load[2],
                    CoresToRunOn());

    int count = 0;
    Round(officials, count, true);
    Round(clubs, count, false);
    std::vector<double> officialsLoad, officialsImport, clubsLoad, clubsImport;
    for (int round = 0; round < rounds; ++round) {
        const TTimes o = Round(officials, count, true);
        if (count != records) {
            std::fprintf(stderr, "the import made %d officials of %d\n", count, records);
            return 1;
        }
        officialsLoad.push_back(o.Load);
        officialsImport.push_back(o.Import);
        const TTimes c = Round(clubs, count, false);
        if (count != records) {
            std::fprintf(stderr, "the import made %d clubs of %d\n", count, records);
            return 1;
        }
        clubsLoad.push_back(c.Load);
        clubsImport.push_back(c.Import);
    }
    std::printf("%d rounds in turn, median (least) in ms:\n", rounds);
    std::printf("  load:   officials %8.1f (%8.1f), clubs %8.1f (%8.1f), ratio %.2fx\n", Median(officialsLoad),
                Least(officialsLoad), Median(clubsLoad), Least(clubsLoad), Median(officialsLoad) / Median(clubsLoad));
    std::printf("  import: officials %8.1f (%8.1f), clubs %8.1f (%8.1f), ratio %.2fx\n", Median(officialsImport),
                Least(officialsImport), Median(clubsImport), Least(clubsImport),
                Median(officialsImport) / Median(clubsImport));
    return 0;
}
