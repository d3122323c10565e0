// A station cut short: logs in to the test host given, then loses it (the
// host link is pointed at a port where nothing listens), saves twenty
// changes (eleven matches, each twice, the second time in its last state,
// six players and three payments made here), writes "READY" and waits to
// be killed. The send journal is what keeps those changes.
//
// journal_crash_helper <journal folder> <host port> <dead port>
//
// With <journal folder> save-one it saves one match (ID 5, Note "saved")
// through the save hooks into the journal of tournament T1, whose sync to
// the disk takes a minute, writes "SAVED" once the save has returned and
// waits to be killed.
//
// With <first> <count> [deliver] it is one of two stations on one folder:
// once logged in it writes "LOGGED IN" and waits for a line on its input,
// then saves the matches first .. first+count-1 (each twice, the second time
// in its last state) and one payment made here; with "deliver" it then
// finds the host again, sends what it queued and writes "DELIVERED <what
// still waits>" in place of "READY".

#include "hostlink/save_hooks.h"
#include "hostlink/send_journal.h"
#include "hostlink/send_thread.h"
#include "hostlink/tournament_import.h"
#include "hostlink/tournament_refresh.h"
#include "hostlink/wire/fxmc_base.h"
#include "model/draws/match.h"
#include "model/people/payment.h"
#include "model/people/player.h"
#include "model/tournament/tournament.h"
#include "state/configuration.h"

#include <QCoreApplication>

#include <chrono>
#include <cstdio>
#include <thread>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[2]) == "save-one") {
        TTournament t;
        CurrentTournament = &t;
        TFXMCBase link;
        TSendJournals journals(QString::fromLocal8Bit(argv[1]), {}, [](int) {
            std::this_thread::sleep_for(std::chrono::minutes(1));
            return 0;
        });
        journals.SetTournament(QStringLiteral("T1"));
        TMCSendThread::TOptions options;
        options.Journals = &journals;
        TMCSendThread sender(link, t, options);
        TDM hooks(&sender, QString());
        TMatch *match = t.Matches->Add();
        match->ID = 5;
        match->Note = QStringLiteral("saved");
        hooks.SaveRecord(TRecordKind::Match, match);
        std::printf("SAVED\n");
        std::fflush(stdout);
        return app.exec();
    }
    if (argc != 4 && argc != 6 && argc != 7)
        return 2;
    const bool part = argc >= 6;
    const int first = part ? QString::fromLocal8Bit(argv[4]).toInt() : 0;
    const int count = part ? QString::fromLocal8Bit(argv[5]).toInt() : 11;
    const bool deliver = argc == 7 && QByteArray(argv[6]) == "deliver";
    TTournament t;
    CurrentTournament = &t;
    TConfiguration configuration;
    TFXMCBase link;
    link.SetPassword(QStringLiteral("secret"));
    link.SetServerPort(QString::fromLocal8Bit(argv[2]).toInt());
    link.SetTimeout(2000);
    TSendJournals journals(QString::fromLocal8Bit(argv[1]));
    TMCSendThread::TOptions options;
    options.HostName = [] { return QStringLiteral("127.0.0.1"); };
    options.Journals = &journals;
    TMCSendThread sender(link, t, options);
    TDM hooks(&sender, QString());
    t.OnSaveMatch = [&](TMatch *m) { hooks.SaveRecord(TRecordKind::Match, m); };
    t.OnSavePlayer = [&](TPlayer *p) { hooks.SaveRecord(TRecordKind::Player, p); };
    t.OnSavePayment = [&](TPayment *p) { hooks.SaveRecord(TRecordKind::Payment, p); };

    TTournamentImport import(t, configuration);
    import.Hooks.EmptySendQueues = [&] { sender.ClearQueues();
};
import.Hooks.SetTournamentCode = [&](const QString &code) { link.SetTournamentCode(code);
}
;
import.Hooks.TournamentReset = [&] { journals.SetTournament(link.TournamentCode());
}
;
const TRefreshResult login = RefreshTournament(link, &sender, import, QStringLiteral("127.0.0.1"));
if (!login.Imported || t.Matches->Count() < first + count || t.Players->Count() < 6) {
    std::fprintf(stderr, "login: imported %d, code %d, %d matches, %d players\n", int(login.Imported), login.ResultCode,
                 t.Matches->Count(), t.Players->Count());
    return 3;
}

if (part) {
    std::printf("LOGGED IN\n");
    std::fflush(stdout);
    char line[16];
    if (!std::fgets(line, sizeof line, stdin))
        return 4;
}

// The host is gone from now on.
link.SetServerPort(QString::fromLocal8Bit(argv[3]).toInt());
for (int i = first; i < first + count; ++i) {
    TMatch *match = t.Matches->Items(i);
    match->Note = QStringLiteral("first %1").arg(match->ID);
    match->Save();
    match->Note = QStringLiteral("last %1").arg(match->ID);
    match->Save();
}
for (int i = 0; i < (part ? 0 : 6); ++i) {
    TPlayer *player = t.Players->Items(i);
    player->CheckedIn = true;
    player->Weight = 60.5 + i;
    player->Save();
}
for (int i = 0; i < (part ? 1 : 3); ++i) {
    TPayment *payment = t.Payments->Add();
    payment->SetPlayer(t.Players->Items(i));
    payment->Amount = Currency::FromInt(10 + i);
    payment->Code = QStringLiteral("desk %1").arg(first + i);
    payment->Save();
}
if (deliver) {
    link.SetServerPort(QString::fromLocal8Bit(argv[2]).toInt());
    // A send to the dead port may still be on its way: it fails, the next goes.
    for (int i = 0; i < 10 && !sender.SendQueued(5000); ++i) {
    }
    std::printf("DELIVERED %d\n", sender.QueuedCount());
} else {
    std::printf("READY %d\n", sender.QueuedCount());
}
std::fflush(stdout);
return app.exec();
}
