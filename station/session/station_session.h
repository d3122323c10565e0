#pragma once
// TStationSession: the run's services, made once by the program (or a
// test) and handed by reference to the main window, its dialogs and views:
// the settings, the tournament, the host link with its listening server,
// the sender thread, the save hooks, the notifier, the judo match of the
// mat and the clock. No service is a global; CurrentTournament is only the
// model's handle of the open tournament while the session exists.
//
// Made in this order: the program folder, the settings, the daily log
// (" Started"), the tournament, the host link (listening from then on),
// the send journals, the sender thread (running from then on), the save hooks and the
// notifier on the tournament's slots, the judo match, the tournament log
// (its records to the daily log), the printed marks, the followed print
// jobs. The save hooks exist
// before any slot is taken, so that nothing the model saves can miss them.
// Freed in the reverse order: the followed print jobs (those unfinished
// named in the daily log), the judo match, " Stopped", the sender (it
// uses the host link, the settings and the tournament), the settings
// saved, the host link, the notifier and the hooks, the tournament.
//
// A port that cannot be bound is written to the daily log and the rest
// starts. Main thread only; the host link's server threads and the sender
// thread reach the station only through their events.

#include "common/datetime.h"

#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QMessageBox;
class TClock;
class TConfiguration;
class TDM;
class TFXMCBase;
class TFollowedPrintJobs;
class TJudoMatch;
class TMCSendThread;
class TSendJournals;
class TSenderWakeUp;
class TPrintedMarks;
class TTournament;
class TTournamentImport;
class TTournamentLog;
class TTournamentNotifier;

// What the program (or a test) may choose about the start.
struct TStationOptions {
    // The station's listening port and the host's port (0 for the
    // listening port: any free port).
    int LocalPort = 9900;
    int ServerPort = 9901;
    // The host link's connect and read time-out, milliseconds.
    int Timeout = 3000;
    // The program folder; empty: the executable's folder.
    QString ProgramFolder;
    // The folder of the daily log; empty: "Log" in the station's data
    // folder (GetAppDataFolder).
    QString LogFolder;
    // An ini file for the settings; empty: the user's settings store.
    QString SettingsFile;
    // The queued-saves log; empty: the program file's name with ".log".
    QString QueuedSavesLog;
    // The folder of the send journals (a file per tournament); empty:
    // "Queue" in the station's data folder.
    QString JournalFolder;
    // How the journals' writer makes a file durable on the disk (as
    // TJournalSync, send_journal.h); empty:
    // the system's.
    std::function<int(int handle)> JournalSync;
    // The sender's wake-up; null: real time.
    std::shared_ptr<TSenderWakeUp> SenderWakeUp;
    // The clock the station's rules read; null: the computer's clock.
    std::shared_ptr<const TClock> Clock;
};

// The program's names, set once at start: "fxnetwork" for the system and
// the title (ApplicationTitle) for windows and messages through
// GetApplicationTitle. No display name is set: the window system would add
// it to every window's title, which already names the program.
void NameStationProgram();

// The one message after an import whose model gave notices (each of one
// cause, which may name many values): the first few of them, how many
// more, and where the rest are.
QString ImportNoticeSummary(const QStringList &ANotices);
// What the daily log puts before each import notice.
QString ImportNoticePrefix();

class TStationSession {
public:
    // How many import notices the settings keep as told, per tournament,
    // and for how many tournaments.
    static constexpr int MaxToldNotices = 256;
    static constexpr int MaxToldTournaments = 16;

    explicit TStationSession(const TStationOptions &AOptions = TStationOptions());
    ~TStationSession();
    TStationSession(const TStationSession &) = delete;
    TStationSession &operator=(const TStationSession &) = delete;

    // The run's settings: loaded at the start, saved at the end.
    TConfiguration &Configuration() const { return *FConfiguration; }
    // The program folder (the sounds, the pictures), with a trailing
    // separator.
    const QString &ProgramFolder() const { return FProgramFolder; }
    TTournament &Tournament() const { return *FTournament; }
    TFXMCBase &HostLink() const { return *FHostLink; }
    TMCSendThread &SendThread() const { return *FSendThread; }
    // The send journals: what is queued survives the run.
    TSendJournals &SendJournals() const { return *FJournals; }
    TDM &SaveHooks() const { return *FSaveHooks; }
    TTournamentNotifier &Notifier() const { return *FNotifier; }
    TJudoMatch &JudoMatch() const { return *FJudoMatch; }
    // The audit log of draw edits (an entry's or a link's removal from a
    // draw line); every record it hands over is written to the daily log.
    TTournamentLog &TournamentLog() const { return *FTournamentLog; }
    // The score-sheet marks this station queued, put back after a fetch
    // that brings them back unmarked.
    TPrintedMarks &PrintedMarks() const { return *FPrintedMarks; }
    // The print jobs followed past their print (still printing, or left on
    // a printer that prints nothing): each marks its sheets once it has
    // printed, not while a fetch replaces the model; each end goes to the
    // daily log, and so does each job still unfinished at the close.
    TFollowedPrintJobs &PrintJobs() const { return *FPrintJobs; }
    // News for the desk that asks nothing and must not hold it: a print
    // job that has not printed yet when its print lets the desk go, one
    // followed that ended without printing. The main window shows it in
    // its notice balloon; unset, the daily log alone has it.
    std::function<void(const QString &AText)> OnNotice;
    const TClock &Clock() const { return *FClock; }
    // The clock's time now.
    TDateTime Now() const;

    // Appends one line to this run's daily log.
    void WriteLog(const QString &AText) const;
    // The daily log file of this run, fixed at the start.
    const QString &LogFileName() const { return FLogFileName; }

    // The import's hooks: the sender's queues emptied, the notifier's reset
    // pair around the clear and fill with its slots taken again, the host
    // link's tournament code, the log. The views follow the notifier. The
    // notices of an import (values the station cannot use) are shown in
    // one message once the import has returned.
    void InstallImportHooks(TTournamentImport &AImport);

    // How many changes still wait for the host.
    int QueuedCount() const;
    // The close: the print jobs are no longer followed (those unfinished
    // named in the daily log, marking nothing), the sender stops and drops
    // what it still holds, so that no hand-over reads a record being freed,
    // then the model is cleared between the notifier's reset pair. Once
    // only; later calls do nothing.
    void Close();
    bool Closed() const { return FClosed; }

private:
    void LoadSettings() const;
    void SaveSettings() const;

    QString FProgramFolder;
    QString FSettingsFile;
    QString FLogFileName;
    // The pictures the host named with a folder that the log told of.
    QStringList FRefusedPictures;
    std::shared_ptr<const TClock> FClock;
    std::unique_ptr<TConfiguration> FConfiguration;
    std::unique_ptr<TTournament> FTournament;
    std::unique_ptr<TFXMCBase> FHostLink;
    std::unique_ptr<TSendJournals> FJournals;
    std::unique_ptr<TMCSendThread> FSendThread;
    std::unique_ptr<TDM> FSaveHooks;
    std::unique_ptr<TTournamentNotifier> FNotifier;
    std::unique_ptr<TJudoMatch> FJudoMatch;
    std::unique_ptr<TTournamentLog> FTournamentLog;
    std::unique_ptr<TPrintedMarks> FPrintedMarks;
    std::unique_ptr<TFollowedPrintJobs> FPrintJobs;
    bool FClosed = false;
    // The import notices already told (logged and shown) for the
    // tournament FNoticesTournament names: each is told once per
    // tournament, not at every refresh nor after a restart of the program
    // (the settings keep what was told, by tournament code, for the last
    // MaxToldTournaments tournaments). A set of digests of their texts, and
    // the same in the order told: at most MaxToldNotices, the oldest
    // forgotten first.
    QString FNoticesTournament;
    QSet<QString> FToldNotices;
    QStringList FToldOrder;
    // Whether the notice is new; it is told from now on.
    bool TellNotice(const QString &ANotice);
    // Whether the key of a notice is new; kept from now on, the oldest
    // forgotten past MaxToldNotices.
    bool RememberTold(const QString &AKey);
    void KeepToldNotices() const;
    // The one notice window (not modal) while it is open.
    QPointer<QMessageBox> FNoticeBox;
    void FollowNoticesTournament();
    void ShowImportNotice(const QString &AText);
};
