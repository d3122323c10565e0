#include "station/session/station_session.h"

#include "common/clock.h"
#include "common/program_folder.h"
#include "hostlink/log_files.h"
#include "hostlink/save_hooks.h"
#include "hostlink/send_journal.h"
#include "hostlink/send_thread.h"
#include "hostlink/tournament_import.h"
#include "hostlink/wire/fxmc_base.h"
#include "judo/contest/judo_configuration.h"
#include "judo/contest/judo_match.h"
#include "model/draws/match.h"
#include "model/draws/sub_match.h"
#include "model/tournament/tournament.h"
#include "platform/program_helpers.h"
#include "reports/followed_jobs.h"
#include "reports/sheets/printed_marks.h"
#include "state/configuration.h"
#include "state/tournament_log.h"
#include "state/tournament_notifier.h"
#include "views/common/messages.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QMessageBox>
#include <QSettings>
#include <QStringList>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace {

// The station's settings: its own file, else the user's settings.
std::unique_ptr<QSettings> OpenSettings(const QString &AFile)
{
    return AFile.isEmpty() ? std::make_unique<QSettings>() : std::make_unique<QSettings>(AFile, QSettings::IniFormat);
}

// Where the settings keep the import notices told for a tournament, and
// the tournaments they keep them for (the last one told last).
QString ToldNoticesKey(const QString &ACode)
{
    return QStringLiteral("ImportNoticesTold/") + QString::fromLatin1(QUrl::toPercentEncoding(ACode));
}
QString ToldTournamentsKey()
{
    return QStringLiteral("ImportNoticesToldFor");
}

// A notice told is kept as a digest of its text, the same length for
// every notice.
constexpr QLatin1StringView ToldKeyMark("#");
QString ToldNoticeKey(const QString &ANotice)
{
    return ToldKeyMark + QString::fromLatin1(QCryptographicHash::hash(ANotice.toUtf8(), QCryptographicHash::Sha256)
                                                 .toBase64(QByteArray::OmitTrailingEquals));
}

// The host's calls: the listening server has already checked the
// password (and the tournament code of SENDUPDATE) and answers REPLY
// itself; the station reads and changes nothing for them. Runs in the
// server's connection threads.
void HostReceiveData(TFXMCBase *, const QString &, TFXMCXml *, TFXMCXml *) {}

} // namespace

TStationSession::TStationSession(const TStationOptions &AOptions)
    : FClock(AOptions.Clock ? AOptions.Clock : std::shared_ptr<const TClock>(&SystemClock(), [](const TClock *) {}))
{
    // The program folder, before any picture is read; the picture readers
    // far below the windows find it through common/program_folder.h.
    FProgramFolder = ExecutableFolder();
    if (!AOptions.ProgramFolder.isEmpty())
        FProgramFolder = QDir(AOptions.ProgramFolder).absolutePath() + QLatin1Char('/');
    SetProgramFolder(FProgramFolder);

    // The settings.
    FConfiguration = std::make_unique<TConfiguration>();
    FSettingsFile = AOptions.SettingsFile;
    LoadSettings();

    // The daily log of this run, fixed now for the whole run.
    if (AOptions.LogFolder.isEmpty()) {
        FLogFileName = DailyLogFileName(QDate::currentDate());
    } else {
        QDir().mkpath(AOptions.LogFolder);
        FLogFileName =
            QDir(AOptions.LogFolder)
                .filePath(QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".log"));
    }
    WriteLog(ApplicationTitle() + QStringLiteral(" Started"));
    // A logo or banner the host names with a folder is not read: the log
    // says so once a name (for a bounded number of names).
    SetRefusedHostPictureHandler([this](const QString &name) {
        constexpr qsizetype MaxRefusedPictures = 64;
        if (FRefusedPictures.contains(name) || FRefusedPictures.size() >= MaxRefusedPictures)
            return;
        FRefusedPictures << name;
        WriteLog(RefusedHostPictureLogText(name));
    });

    // The tournament, with its information records before anything reads
    // its name.
    FTournament = std::make_unique<TTournament>();
    CurrentTournament = FTournament.get();

    // The host link; its server listens from now on.
    FHostLink = std::make_unique<TFXMCBase>();
    FHostLink->SetServerPort(AOptions.ServerPort);
    FHostLink->SetLocalPort(AOptions.LocalPort);
    FHostLink->SetTimeout(AOptions.Timeout);
    FHostLink->OnReceiveData = HostReceiveData;
    FHostLink->SetEnabled(true);
    if (!FHostLink->Enabled())
        WriteLog(QStringLiteral("Listening port %1 could not be opened").arg(AOptions.LocalPort));

    // The sender thread, running from now on. A payment or match warning
    // deleted while queued leaves the queues before it is freed.
    // What is queued is also written to the open tournament's journal, so
    // that it survives the run; the journal's notes go to the daily log.
    const QString journalFolder = AOptions.JournalFolder.isEmpty()
                                      ? QDir::fromNativeSeparators(GetAppDataFolder()) + QStringLiteral("Queue")
                                      : AOptions.JournalFolder;
    FJournals = std::make_unique<TSendJournals>(
        journalFolder, [this](const QString &text) { WriteLog(text); }, AOptions.JournalSync);
    TMCSendThread::TOptions senderOptions;
    senderOptions.WakeUp = AOptions.SenderWakeUp;
    senderOptions.Journals = FJournals.get();
    senderOptions.HostName = [this] { return FConfiguration->FXServer; };
    FSendThread = std::make_unique<TMCSendThread>(*FHostLink, *FTournament, senderOptions);
    FSendThread->InstallQueueRelease(*FTournament);

    // The save hooks, then the notifier on every slot of the tournament.
    FSaveHooks = std::make_unique<TDM>(FSendThread.get(), AOptions.QueuedSavesLog.isEmpty() ? QueuedSavesLogFileName()
                                                                                            : AOptions.QueuedSavesLog);
    FNotifier = std::make_unique<TTournamentNotifier>(*FSaveHooks);
    FNotifier->Attach(*FTournament);

    // The judo match of this mat; its events are the window's.
    FJudoMatch = std::make_unique<TJudoMatch>();
    FJudoMatch->SettingsSource = [this] { return JudoSettingsFrom(*FConfiguration); };
    // The tournament log's records go to the daily log, a line each.
    FTournamentLog = std::make_unique<TTournamentLog>();
    FTournamentLog->OnSaveRecord = [this](int actionGroup, int action, const QString &log, int data) {
        WriteLog(QStringLiteral("Tournament log %1/%2 (%3):").arg(actionGroup).arg(action).arg(data));
        for (const QString &line : log.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            WriteLog(QStringLiteral("  ") + line);
    };

    // A record cleared at the station takes its mark with it.
    FPrintedMarks = std::make_unique<TPrintedMarks>();
    QObject::connect(FNotifier.get(), &TTournamentNotifier::RecordSaved, FNotifier.get(),
                     [this](TRecordKind kind, void *record) {
                         if (kind == TRecordKind::Match)
                             FPrintedMarks->Saved(*static_cast<const TMatch *>(record));
                         else if (kind == TRecordKind::SubMatch)
                             FPrintedMarks->Saved(*static_cast<const TSubMatch *>(record));
                     });

    // A print job followed past its print marks its sheets once it has
    // printed; the daily log hears of it, and the desk of a job that has
    // not printed yet or ended without printing.
    FPrintJobs = std::make_unique<TFollowedPrintJobs>([this](const QString &text) { WriteLog(text); });
    FPrintJobs->OnNotice = [this](const QString &text) {
        if (OnNotice)
            OnNotice(text);
    };

    // The contest lets go of its match before the model is cleared.
    QObject::connect(FNotifier.get(), &TTournamentNotifier::TournamentAboutToReset, FNotifier.get(), [this] {
        if (FJudoMatch && FJudoMatch->Match)
            FJudoMatch->Init(nullptr);
    });
}

TStationSession::~TStationSession()
{
    delete FNoticeBox.data();
    SetRefusedHostPictureHandler(nullptr);
    // No job marks anything once the model goes.
    FPrintJobs.reset();
    FJudoMatch.reset();

    WriteLog(ApplicationTitle() + QStringLiteral(" Stopped"));

    // The sender uses the host link, the settings and the tournament: it
    // stops before any of them goes.
    if (FSendThread)
        FSendThread->Stop();
    FSendThread.reset();
    FSaveHooks->SetSendThread(nullptr);

    SaveSettings();

    FHostLink.reset();
    FJournals.reset();

    FNotifier.reset();
    if (CurrentTournament == FTournament.get())
        CurrentTournament = nullptr;
    FTournament.reset();
    FSaveHooks.reset();
}

TDateTime TStationSession::Now() const
{
    return FClock->Now();
}

void TStationSession::WriteLog(const QString &AText) const
{
    AppendLogLine(FLogFileName, AText);
}

void TStationSession::InstallImportHooks(TTournamentImport &AImport)
{
    TTournamentImportHooks &hooks = AImport.Hooks;
    // Nothing may keep a pointer to the records about to be freed: the send
    // queues first, then every view (through the notifier).
    hooks.EmptySendQueues = [this] { FSendThread->ClearQueues(); };
    // A print job that prints meanwhile marks its sheets once the fetched
    // records are in.
    hooks.TournamentAboutToReset = [this] {
        FPrintJobs->Hold();
        FNotifier->BeginReset();
    };
    hooks.InstallDisplayHooks = [this](TTournament &t) { FNotifier->Attach(t); };
    hooks.InstallSaveHooks = [this](TTournament &t) { FNotifier->Attach(t); };
    hooks.SetTournamentCode = [this](const QString &code) { FHostLink->SetTournamentCode(code); };
    // From now on saves are written to the journal of the tournament shown.
    hooks.TournamentReset = [this] {
        FJournals->SetTournament(FHostLink->TournamentCode());
        // Before the views show the fetched records.
        FPrintedMarks->Restore(FHostLink->TournamentCode(), *FTournament);
        FNotifier->EndReset();
        FPrintJobs->Release();
    };
    // A notice of the import (a value the station cannot use) is logged
    // and shown once per tournament: a refresh of the same tournament
    // brings the same notices again. Which tournament it is is known once
    // the import is over (its code is set last), so the notices are logged
    // then; a refused import changes nothing, and its notices go with it.
    hooks.Log = [this](const QString &text) {
        if (!text.startsWith(ImportNoticePrefix()))
            WriteLog(text);
    };
    // After the import has returned and the window shows the tournament;
    // the notice does not stop the desk. Each notice is looked up once in
    // the set of those told.
    hooks.Notices = [this](const QStringList &notices) {
        FollowNoticesTournament();
        QStringList fresh;
        for (const QString &notice : notices)
            if (TellNotice(notice))
                fresh << notice;
        if (fresh.isEmpty())
            return;
        KeepToldNotices();
        // As many as the import logs, and the number of the others: the
        // summary says so.
        for (qsizetype i = 0; i < fresh.size() && i < ImportLoggedNotices; ++i)
            WriteLog(ImportNoticePrefix() + fresh[i]);
        if (fresh.size() > ImportLoggedNotices)
            WriteLog(ImportNoticesNotLoggedLine(int(fresh.size()) - ImportLoggedNotices));
        const QString summary = ImportNoticeSummary(fresh);
        QTimer::singleShot(0, FNotifier.get(), [this, summary] { ShowImportNotice(summary); });
    };
}

bool TStationSession::TellNotice(const QString &ANotice)
{
    return RememberTold(ToldNoticeKey(ANotice));
}

bool TStationSession::RememberTold(const QString &AKey)
{
    if (FToldNotices.contains(AKey))
        return false;
    FToldNotices.insert(AKey);
    FToldOrder << AKey;
    // The oldest are forgotten first: the settings keep a bounded list.
    while (FToldOrder.size() > MaxToldNotices)
        FToldNotices.remove(FToldOrder.takeFirst());
    return true;
}

void TStationSession::FollowNoticesTournament()
{
    const QString code = FHostLink->TournamentCode();
    if (code == FNoticesTournament)
        return;
    FNoticesTournament = code;
    FToldNotices.clear();
    FToldOrder.clear();
    if (code.isEmpty())
        return;
    const std::unique_ptr<QSettings> settings = OpenSettings(FSettingsFile);
    // Kept by an earlier run: keys, or (kept before) the notices' texts.
    for (const QString &told : settings->value(ToldNoticesKey(code)).toStringList())
        RememberTold(told.startsWith(ToldKeyMark) ? told : ToldNoticeKey(told));
}

void TStationSession::KeepToldNotices() const
{
    if (FNoticesTournament.isEmpty())
        return;
    const std::unique_ptr<QSettings> settings = OpenSettings(FSettingsFile);
    settings->setValue(ToldNoticesKey(FNoticesTournament), FToldOrder);
    // And for a bounded number of tournaments, the last ones told.
    QStringList tournaments = settings->value(ToldTournamentsKey()).toStringList();
    tournaments.removeAll(FNoticesTournament);
    tournaments << FNoticesTournament;
    while (tournaments.size() > MaxToldTournaments)
        settings->remove(ToldNoticesKey(tournaments.takeFirst()));
    settings->setValue(ToldTournamentsKey(), tournaments);
}

void TStationSession::ShowImportNotice(const QString &AText)
{
    // Tests (and anything that must not block) take it through their own
    // handler.
    if (StationMessages().ShowMessage) {
        StationMessages().ShowMessage(TMsgDlgType::mtWarning, AText);
        return;
    }
    if (!FNoticeBox) {
        FNoticeBox = new QMessageBox(QMessageBox::Warning, GetApplicationTitle(), QString(), QMessageBox::Ok,
                                     StationDialogParent());
        FNoticeBox->setAttribute(Qt::WA_DeleteOnClose);
        FNoticeBox->setModal(false);
        FNoticeBox->setWindowModality(Qt::NonModal);
    }
    FNoticeBox->setText(AText);
    FNoticeBox->show();
}

void NameStationProgram()
{
    QCoreApplication::setApplicationName(QStringLiteral("fxnetwork"));
    SetApplicationTitle(ApplicationTitle());
}

QString ImportNoticePrefix()
{
    return QStringLiteral("Import notice: ");
}

QString ImportNoticeSummary(const QStringList &ANotices)
{
    constexpr int Shown = 5;
    // A notice may name many values of one cause: the heading counts none.
    QString text = QStringLiteral("The tournament was imported; what the station cannot use was left out:");
    for (int i = 0; i < ANotices.size() && i < Shown; ++i)
        text += QStringLiteral("\n\n") + ANotices[i];
    if (ANotices.size() > Shown)
        text += QStringLiteral("\n\n... and %1 more.").arg(ANotices.size() - Shown);
    // What the daily log holds: the notices as they stand here (one that
    // names the first few of many values names those), as many as the
    // import logs.
    if (ANotices.size() > ImportLoggedNotices)
        text += QStringLiteral("\n\nThe daily log holds the first %1 of the %2 notices.")
                    .arg(ImportLoggedNotices)
                    .arg(ANotices.size());
    else if (ANotices.size() > Shown)
        text += QStringLiteral("\n\nThe daily log holds all %1 notices.").arg(ANotices.size());
    else if (ANotices.size() == 1)
        text += QStringLiteral("\n\nThe daily log holds this notice as it stands here.");
    else
        text += QStringLiteral("\n\nThe daily log holds these notices as they stand here.");
    return text;
}

int TStationSession::QueuedCount() const
{
    return FSendThread ? FSendThread->QueuedCount() : 0;
}

void TStationSession::Close()
{
    if (FClosed)
        return;
    FClosed = true;
    FPrintJobs->Stop();
    FSendThread->Stop();
    FSendThread->ClearQueues();
    FNotifier->BeginReset();
    FTournament->Clear();
    FNotifier->EndReset();
}

void TStationSession::LoadSettings() const
{
    if (FSettingsFile.isEmpty()) {
        FConfiguration->Load();
        return;
    }
    QSettings settings(FSettingsFile, QSettings::IniFormat);
    FConfiguration->Load(settings);
}

void TStationSession::SaveSettings() const
{
    if (FSettingsFile.isEmpty()) {
        FConfiguration->Save();
        return;
    }
    QSettings settings(FSettingsFile, QSettings::IniFormat);
    FConfiguration->Save(settings);
}
