#pragma once
// The refresh of the tournament: fetch the host's tournament document with
// SENDTOURNAMENTINFO and let the import replace the model with it. The
// import drops every change still queued, so a refresh first sends what is
// queued; when that fails, the user is asked (the model's message service)
// whether to drop those changes, saying how many, and a "No" keeps both
// the queues and the tournament shown now. "Yes" gives up just those: they
// are set aside (none of them is sent) and leave the journal only when the
// import replaces the model; a refresh that imports nothing puts them back.
// GUI-free: the station's refresh calls it on the main thread and shows the
// messages for the result code itself.
//
// Nothing saved while the document is on its way is lost: the main thread
// goes on with its events meanwhile (the sender's hand-overs, and whatever
// else may save), so a change can be queued then. Once the host has
// announced its reply it has written the document, and the link lets the
// sender send while the rest of it comes (TFXMCBase::FetchXml): the change
// reaches the host then, after the request, and the document does not show
// it. So the refresh fetches again after it, and imports only a document
// fetched after every change the host took; after MaxRefreshFetches
// fetches each followed by such a change it keeps the current tournament,
// which shows them (ChangedWhileFetched).
// Changes of the fetched tournament that an earlier run left in its send
// journal (send_journal.h) are sent the same way, before the document
// that is imported was fetched, so that it shows them. When they cannot
// be delivered the user is asked as above. When the host refuses them
// (its error, result 2), each group and then each record is sent apart:
// what the host takes leaves the journal, and the desk is asked about
// just the records it refused, which it may keep for a later login or
// give up; the tournament is fetched and imported either way.

#include "hostlink/refused_changes.h"
#include "hostlink/send_journal.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <utility>
#include <vector>

class TFXMCBase;
enum class TExchangeFailure;
struct TJournalEntry;
class TFXMCXml;
struct TFrameReceived;
class TMCSendThread;
class TTournamentImport;

// What became of the changes still queued when a refresh began.
enum class TQueuedChanges {
    // Nothing was queued (or there is no sender).
    NoneQueued,
    // Sent and delivered before the fetch.
    Sent,
    // Not delivered; the user agreed to drop them.
    Dropped,
    // Not delivered; the user kept them: the refresh went no further.
    Kept,
};

// The question asked when changes could not be delivered: how many
// (records, each once however often it was saved).
QString DropQueuedChangesQuestion(int count);
// The daily log's line for each change given up so ("The result of match
// 12 was not delivered to Fixtra and was dropped").
QString DroppedChangeLogLine(const QString &change);
// What the desk is told when every fetch of a refresh was followed by
// changes the host took, which the documents did not show; waiting, the
// changes the host has not taken, which wait to be sent.
QString FetchChangedMessage(int waiting);

// How long a refresh waits for the queued changes to be sent.
constexpr int RefreshSendTimeoutMs = 10000;
// Fetches of one refresh at most: after the last one, a change saved
// during it is sent, and the document it is not in is not imported.
constexpr int MaxRefreshFetches = 3;

// The daily log's line and the notice after changes that an earlier run
// left in the journal were sent: "N changes from the last run were sent".
QString CarriedChangesSentNotice(int count);
// The line and notice for a journal of another tournament, kept for a
// login to that tournament.
QString OtherTournamentJournalNotice(const QString &tournamentCode, const QString &fileName);

// A send journal whose file name gives another tournament than its header,
// which names the one logged in to: the changes were made for it. Asked at
// each login to it: send them now ("Yes": sent as carried changes are);
// else give them up, a copy of the file kept ("Yes"), or keep the file as
// it is ("No"). The notices after giving up, or when the file could not be
// taken over.
QString MisfiledJournalQuestion(const QString &fileName, int count, const QString &tournamentCode);
QString GiveUpMisfiledQuestion(const QString &fileName, int count, const QString &copyName);
QString MisfiledJournalGivenUpNotice(const QString &fileName, int count, const QString &copyName);
QString MisfiledJournalNotTakenNotice(const QString &fileName);
// Told at a login for a journal file of the tournament that a station on
// another computer holds (its lock names that computer): its changes are
// left to that station, which this one cannot see.
QString HeldElsewhereJournalNotice(const QString &fileName, int count, const QString &hostName);

// The tournament code (setting 1000) of a reply to SENDTOURNAMENTINFO;
// false when it names none.
bool ReplyTournamentCode(const TFXMCXml &reply, QString &code);

// Sends the changes still queued and, when that fails, asks whether to
// drop them. Kept leaves the queues as they are; Dropped sets them aside
// in the sender (SetAsideQueued), for the caller to drop or put back.
TQueuedChanges SettleQueuedChanges(TMCSendThread *sender, int sendTimeoutMs = RefreshSendTimeoutMs);

struct TRefreshResult {
    TQueuedChanges Queued = TQueuedChanges::NoneQueued;
    // Whether the document was fetched and imported.
    bool Imported = false;
    // The fetch's result code (1 ok, 2 error or no connection, 3 wrong
    // password ...); 0 when nothing was fetched.
    int ResultCode = 0;
    // Changes that an earlier run left in the fetched tournament's journal:
    // sent before the fetch that was imported, or given up by the user.
    int CarriedSent = 0;
    int CarriedDropped = 0;
    // Carried changes the host refused one by one (each record with the
    // host's word) and those of them the desk kept for a later login.
    QStringList RefusedRecords;
    int CarriedKept = 0;
    // Journals of other tournaments with changes from an earlier run,
    // kept: code and file.
    std::vector<std::pair<QString, QString>> OtherJournals;
    // What the desk is told of the fetched tournament's journal files
    // misfiled or held on another computer.
    QStringList JournalNotices;
    // The damage found in the fetched tournament's journal files (damaged,
    // or naming another tournament): told by the station once the
    // tournament is imported (DamagedJournalNotice, DamagedJournalLogText),
    // which names a lost payment's player.
    std::vector<TJournalDamage> JournalDamages;
    // The host stopped sending the document halfway (ResultCode 2).
    bool Stalled = false;
    // The desk cancelled the fetch (ResultCode 2).
    bool Cancelled = false;
    // The host kept sending, too slowly: the fetch's time ran out
    // (ResultCode 2).
    bool TooSlow = false;
    // The document is larger than the station accepts (ResultCode 2).
    bool TooLarge = false;
    // How the last fetch ended when it failed (None when it did not);
    // FetchFailureMessage gives its words.
    TExchangeFailure Failure{};
    // The host's error text when it answered the fetch with its error.
    QString HostError;
    // Each change the desk gave up in this refresh, queued or carried
    // ("The result of match 12"), for the daily log.
    QStringList DroppedChanges;
    // Every fetch was followed by changes the host took, which its
    // document did not show: they were sent, and the current tournament was
    // kept (ResultCode 1, nothing imported).
    bool ChangedWhileFetched = false;
    // With ChangedWhileFetched: the changes the host has not taken, which
    // wait in the queues and the journals (records, each once).
    int ChangesWaiting = 0;
};

// What the desk is told when a fetch stalled, was cancelled, was given up
// for a host too slow or for a document too large; when the host closed
// the connection without a byte, sent nothing within timeoutMs, sent what
// is no reply, nested its elements too deep, or the station ran out of
// memory reading it. Each says the current tournament was kept.
QString FetchStalledMessage();
QString FetchCancelledMessage();
QString FetchTooSlowMessage();
QString FetchTooLargeMessage();
QString FetchClosedMessage();
QString FetchSilentMessage(int timeoutMs);
QString FetchUnreadableMessage();
QString FetchTooDeepMessage();
QString FetchOutOfMemoryMessage();
// The words for how a fetch failed, timeoutMs the link's time-out; empty
// where the result code speaks (no connection, a refusal) or it did not
// fail. And the daily log's word for it ("STALLED" ...), empty likewise.
QString FetchFailureMessage(TExchangeFailure failure, int timeoutMs);
QString FetchFailureLogWord(TExchangeFailure failure);
// What the desk is told where the fetch's result code speaks: a host that
// answered with its error (result 2) in its own words (HostErrorMessage),
// saying the current tournament was kept; else ResultCodeMessage ("No
// connection could be made." only where no answer came).
QString FetchResultCodeMessage(const TRefreshResult &result);

// The whole refresh: SettleQueuedChanges, then (unless the changes were
// kept) SENDTOURNAMENTINFO to serverName with the link's password and
// tournament code, then the import of an accepted reply; what the desk
// gave up is dropped as the import replaces the model. The fetch runs on
// a worker thread while the calling thread processes its events
// (RunWhileWaiting); the import runs on the calling thread. A failed fetch
// changes nothing: the tournament stays, and so do the queued changes.
// Errors of the import itself (ETournamentImportError) reach the caller.
// cancel, when given, ends the fetch as soon as it turns true (the
// calling thread's events set it: the busy bar's Cancel); received, when
// given, follows each fetch's reply as it comes (the busy bar reads it).
TRefreshResult RefreshTournament(TFXMCBase &hostLink, TMCSendThread *sender, TTournamentImport &import,
                                 const QString &serverName, int sendTimeoutMs = RefreshSendTimeoutMs,
                                 const std::atomic<bool> *cancel = nullptr, TFrameReceived *received = nullptr);
