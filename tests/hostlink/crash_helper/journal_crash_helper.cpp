// A station cut short: logs in to the test host given, then loses it (the
// host link is pointed at a port where nothing listens), saves twenty
// changes (eleven matches, each twice, the second time in its last state,
// six players and three payments made here), writes "READY" and waits to
// be killed. The send journal is what keeps those changes.
//
// journal_crash_helper <journal folder> <host port> <dead port>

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

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 4)
        return 2;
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
if (!login.Imported || t.Matches->Count() < 11 || t.Players->Count() < 6) {
    std::fprintf(stderr, "login: imported %d, code %d, %d matches, %d players\n", int(login.Imported), login.ResultCode,
                 t.Matches->Count(), t.Players->Count());
    return 3;
}

// The host is gone from now on.
link.SetServerPort(QString::fromLocal8Bit(argv[3]).toInt());
for (int i = 0; i < 11; ++i) {
    TMatch *match = t.Matches->Items(i);
    match->Note = QStringLiteral("first %1").arg(match->ID);
    match->Save();
    match->Note = QStringLiteral("last %1").arg(match->ID);
    match->Save();
}
for (int i = 0; i < 6; ++i) {
    TPlayer *player = t.Players->Items(i);
    player->CheckedIn = true;
    player->Weight = 60.5 + i;
    player->Save();
}
for (int i = 0; i < 3; ++i) {
    TPayment *payment = t.Payments->Add();
    payment->SetPlayer(t.Players->Items(i));
    payment->Amount = Currency::FromInt(10 + i);
    payment->Code = QStringLiteral("desk %1").arg(i);
    payment->Save();
}
std::printf("READY %d\n", sender.QueuedCount());
std::fflush(stdout);
return app.exec();
}
