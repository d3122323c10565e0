#pragma once
// TMCSendThread: uploads every change the station saves. The save hooks
// (TDM, save_hooks.h) append saved matches, courts, players, match warnings
// and payments to its queues (one per uploaded kind, uploaded_kinds.h) and
// wake the thread (Wake), which then sends what is queued by the time it
// runs in one SENDUPDATE, and the
// records made at the station (payments and match warnings without a host
// ID) in one ADDRECORD, whose reply gives them their host IDs by GUID.
// A record saved several times goes up once per message, in its state at
// the hand-over, as a journal sent again sends each record's last state.
// Without a wake it looks every 20 ms. After a failed send it waits the
// whole 20 ms whatever is saved; after four failed sends in a row it sends
// nothing until ErrorCount is set back to 0 ("Retry"). A SENDUPDATE the
// host refuses (its error, result 2) is sent again a group and then a
// record apart, as a journal sent again at a login is (upload_parts.h):
// what the host takes leaves the queues, and once it takes some, the
// records it refused on their own leave them too, stay in the journal and
// the desk is asked whether to keep them for the next login or give them
// up. A batch of which it takes none is a failed send.
//
// Threads: the thread itself only waits, tests ErrorCount and runs the
// exchange with the host. Everything that reads or changes a record or a
// queue runs on the main thread (the thread that made the object) in
// synchronous hand-overs (QMetaObject::invokeMethod with
// Qt::BlockingQueuedConnection) that the thread waits for: copying the
// queues, building the message, the status reports, applying the reply's
// IDs and removing what was sent. Each queue is touched only under its own
// lock, one lock at a time, never across the exchange. The records in
// flight (the copies) are known to the main thread only; the queue release
// hooks take a deleted record of any uploaded kind out of them too, and
// ClearQueues empties them, so neither the next message nor the reply ever
// reaches a freed or foreign record. The hooks run under the sender's
// release lock, which the sender's destructor takes too: a hook finds the
// sender whole or finds it gone.
//
// With a journal (TOptions::Journals) every queued change is also in the
// open tournament's send journal (send_journal.h): the save hooks write
// it there, and what the host took leaves it when the reply is applied.
// Emptying the queues for an import or the close leaves the journal as it
// is, so what was not delivered is sent at the next login; dropping them
// (DropQueued) gives them up in the journal too. Changes the desk gave up
// at a refresh are set aside (SetAsideQueued): none of them goes to the
// host, while what is saved after goes as ever, until the import that
// replaces the model drops them (DropSetAside) or the refresh, ending
// without one, puts them back in the queues (RestoreSetAside).

#include "hostlink/upload_parts.h"
#include "hostlink/uploaded_kinds.h"
#include "model/base/lists.h"
#include "model/draws/match_list.h"

#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>
#include <vector>

class QEventLoop;
class QObject;
class TFXMCBase;
class TFXMCXml;
class TCourt;
class TMatch;
class TMatchWarning;
class TPayment;
class TPlayer;
class TSendJournal;
class TSendJournals;
class TTournament;

// What the sender waits on between its passes. The program's waits real
// time; tests give one they step.
class TSenderWakeUp {
public:
    virtual ~TSenderWakeUp() = default;
    // Blocks the calling (sender) thread for ms milliseconds, or less once
    // Interrupt has been called; after Interrupt every Pause returns at once.
    virtual void Pause(int ms) = 0;
    // The pause between two passes while sends succeed: as Pause, and it
    // also ends at a Wake. A Wake that came while no such pause was
    // waiting ends the next one at once, so none is lost.
    virtual void PauseForWork(int ms) { Pause(ms); }
    // Something was queued: ends the pause for work. Any thread.
    virtual void Wake() {}
    virtual void Interrupt() = 0;
};

// Waits real time on a condition variable.
std::unique_ptr<TSenderWakeUp> SystemSenderWakeUp();

class TMCSendThread : public QThread {
public:
    using TOnProgressEvent = std::function<void(TMCSendThread *Sender, int AStatus)>;

    // Status codes reported through OnProcess.
    static constexpr int StatusSending = 11;
    static constexpr int StatusDelivered = 0;
    static constexpr int StatusFailed = 2;
    static constexpr int StatusIdle = 12;

    // Failed sends in a row after which nothing is sent until a reset.
    static constexpr int MaxErrors = 4;
    static constexpr int LoopInterval = 20;
    static constexpr int BlockedInterval = 100;

    struct TOptions {
        // The wake-up between passes; null: real time.
        std::shared_ptr<TSenderWakeUp> WakeUp;
        // The host's name, read on the main thread before each send (the
        // station's: its setting FXServer); empty function: no name, so
        // every send fails.
        std::function<QString()> HostName;
        // The station's send journals; null: none is written.
        TSendJournals *Journals = nullptr;
    };

    // Starts the thread at once. Make it on the main thread; hostLink and
    // the tournament (whose records the save hooks queue and whose
    // payments and warnings the ADDRECORD reply names by GUID) must
    // outlive it.
    TMCSendThread(TFXMCBase &hostLink, TTournament &tournament);
    TMCSendThread(TFXMCBase &hostLink, TTournament &tournament, TOptions options);
    // Stop; the queues are freed, not the records in them.
    ~TMCSendThread() override;
    TMCSendThread(const TMCSendThread &) = delete;
    TMCSendThread &operator=(const TMCSendThread &) = delete;

    // Ends the loop and waits until the thread has ended. On the main
    // thread it runs, while waiting, the hand-over the thread may be waiting
    // for (a copy asked for after the stop sends nothing; a reply that came
    // back is still applied). At most one exchange is waited for.
    void Stop();

    // The queues, one per uploaded kind (state/uploaded_kinds.def), each
    // under its own lock (TListGuard): MatchList, CourtList, PlayerList,
    // MatchWarningList and PaymentList hold records with a host ID (above
    // 0), NewMatchWarningList and NewPaymentList those made at the station.
#define FX_UPLOADED_KIND(Kind, Number, RecordKind, RecordType, ListType, Group, KeyLetter, MadeAtStation, SavedLog,    \
                         Change)                                                                                       \
    ListType Kind##List;
#include "state/uploaded_kinds.def"
#undef FX_UPLOADED_KIND

    // Failed sends in a row; "Retry" sets it to 0.
    std::atomic<int> ErrorCount{0};
    // The status last reported (main thread).
    int LastStatus = StatusIdle;
    // Assigned by the owner right after creation; called on the main thread.
    TOnProgressEvent OnProcess;

    // Set when the thread is made (false, 0); the cycles leave them alone.
    bool SendOK() const
    {
        return FSendOK;
    }
    int SendCount() const
    {
        return FSendCount;
    }
    // Milliseconds since the epoch when the thread was made.
    qint64 StartTime() const
    {
        return FStartTime;
    }

    // Something was queued: the sender's next pass starts now unless its
    // last send failed. Any thread.
    void Wake();
    // How many times something was queued (Wake) since the thread was made.
    qint64 QueuedTotal() const
    {
        return FQueuedTotal.load();
    }
    // How many of the thread's sends the host took, whole or in part,
    // since the thread was made.
    qint64 TakenTotal() const
    {
        return FTakenTotal.load();
    }

    // Appends the record to its kind's queue under the queue's lock.
    // Main thread.
    template <typename T>
    void Queue(TUploadKind kind, T *record);

    // Entries waiting in the queues (a record saved twice counts
    // twice), each queue counted under its lock.
    int QueuedCount();
    // The records waiting in the queues, each once however often it was
    // saved (the changes that wait, as the desk counts them).
    int QueuedRecords();
    // The changes that wait for the host, each record once however often
    // it was saved: those the open tournament's journal holds (carried
    // from an earlier run or queued now) and the queued records it does
    // not hold (OutsideJournal: not kept if the station stops).
    struct TWaiting {
        int Records = 0;
        int OutsideJournal = 0;
    };
    TWaiting Waiting();
    // Sends what is queued now and waits for it, running the main thread's
    // events meanwhile (the hand-overs need them): true once the queues
    // are empty, false when a send fails, the thread has ended or the time
    // is up. A sender blocked by its failures in a row tries once more.
    // Main thread.
    bool SendQueued(int timeoutMs);
    // Empties the queues, each under its lock, and forgets what is in
    // flight: the import does this before it clears the model. Main thread.
    void ClearQueues();
    // The user gave the queued changes up: ClearQueues, and the open
    // tournament's journal forgets them. Main thread.
    void DropQueued();
    // A record as it stands queued now (how often, and its state in the
    // journal): what the desk is asked about before it gives changes up.
    struct TQueuedMark {
        TUploadKind Kind = TUploadKind::Match;
        const void *Record = nullptr;
        int Count = 0;
        qint64 Seq = 0;
    };
    std::vector<TQueuedMark> MarkQueued();
    // The desk gave up the changes it was asked about (a refresh could not
    // deliver them), marked before it was asked: those still queued as
    // they were leave the queues and wait aside, each with its state in
    // the journal, so that none of them is sent. A record saved meanwhile
    // (again, or for the first time) stays queued, and one saved again
    // later is queued as ever. Main thread.
    void SetAsideQueued(const std::vector<TQueuedMark> &asked);
    // The changes set aside go back to the front of the queues, as they
    // were (the refresh replaced nothing). Main thread.
    void RestoreSetAside();
    // The changes set aside are given up: their states leave the journal
    // (a later state of the record stays), and they are forgotten. What
    // each was, as the desk reads it ("The result of match 12"), each
    // record once; a record whose state the host took meanwhile is not
    // among them. Main thread.
    QStringList DropSetAside();
    // The journals, and the one the save hooks write to now (null: none).
    TSendJournals *Journals() const
    {
        return FOptions.Journals;
    }
    TSendJournal *CurrentJournal() const;
    // Installs the tournament's queue release hooks: a deleted match,
    // court, player, warning or payment leaves every queue and the records
    // in flight. Main thread.
    void InstallQueueRelease(TTournament &tournament);
    // A record of a record kind about to be freed leaves every queue of its
    // type and the records in flight; its journal state goes with it.
    template <typename T>
    void Release(TRecordKind recordKind, T *record);

protected:
    void run() override;

private:
    enum class THandOverResult { Done, Failed, Fatal };
    // Runs fn on the main thread and waits for it; an exception of fn is
    // caught there (std::exception: Failed, anything else: Fatal).
    THandOverResult HandOver(const std::function<void()> &fn);
    // Whether the cycle may end the loop; false when the thread must end.
    // One cycle: SENDUPDATE of the kinds with a host ID, or ADDRECORD of
    // those made at the station (madeAtStation).
    bool RunCycle(bool madeAtStation);
    // The exchange on this thread; the reply is read on the main thread.
    bool Send(TFXMCXml &message, TFXMCXml &reply, const QString &hostName);
    bool Stopping() const
    {
        return FStopping.load();
    }

    // Main thread only.
    void Report(int status);
    void ReportOutcome(bool delivered);
    std::unique_ptr<TFXMCXml> BuildMessage(bool madeAtStation);
    void ApplyUpdate(bool sent);
    // A SENDUPDATE the host refused (result 2, word): its groups and then
    // its records sent apart from this thread (upload_parts.h).
    bool SendRefusedUpdate(const QString &word);
    // The SENDUPDATE of these pieces in flight that are still there (a
    // deleted record left); null when none is.
    std::unique_ptr<TFXMCXml> BuildUpdatePart(const std::vector<int> &pieces);
    // What the host took leaves the queues and the journal; what it
    // refused leaves the queues, stays in the journal and is asked about.
    void ApplyUpdateParts(const TUploadParts &parts);
    // Asks the desk about records the host refused: keep them in the
    // journal for the next login, or give them up.
    void AskAboutRefused(TSendJournal *journal, const QStringList &records,
                         const std::vector<std::pair<QString, qint64>> &keys);
    void ApplyNewRecords(bool sent, TFXMCXml &reply);
    // Entries waiting in the queues of one message's kinds.
    int PendingCount(bool madeAtStation);
    // fn(type tag, kind, queue, copy in flight) for each row of the table,
    // in its order; the type tag is std::type_identity of the record type.
    template <typename Fn>
    void ForEachQueue(Fn &&fn);
    QString HostName() const;

    TFXMCBase &FHostLink;
    TTournament &FTournament;
    TOptions FOptions;
    std::shared_ptr<TSenderWakeUp> FWakeUp;
    // Lives on the main thread; the hand-overs run in its thread.
    std::unique_ptr<QObject> FTarget;
    // What the queue release hooks reach: the sender, under the release
    // lock; cleared under it when the sender goes.
    struct TReleaseTarget {
        std::mutex Lock;
        TMCSendThread *Sender = nullptr;
    };
    std::shared_ptr<TReleaseTarget> FSelf;
    // Runs fn(sender) under the target's lock while the sender is there.
    template <typename Fn>
    static void WithSender(TReleaseTarget &target, Fn &&fn);

    // The records in flight: the copies of the queues (main thread only).
#define FX_UPLOADED_KIND(Kind, Number, RecordKind, RecordType, ListType, Group, KeyLetter, MadeAtStation, SavedLog,    \
                         Change)                                                                                       \
    ListType FSent##Kind;
#include "state/uploaded_kinds.def"
#undef FX_UPLOADED_KIND

    // Per message (SENDUPDATE, ADDRECORD): the journal's seq of each
    // record in flight, by key, as the copies were taken, and the journal
    // they were taken from (main thread).
    struct TInFlight {
        std::vector<std::pair<QString, qint64>> Keys;
        TSendJournal *Journal = nullptr;
    };
    TInFlight FInFlight[2];
    // The SENDUPDATE's records in flight, in the order of its keys.
    std::vector<TUploadPiece> FUpdatePieces;
    // A record left the queues unsent (deleted): its journal state goes.
    void ForgetInJournal(TUploadKind kind, const void *record);

    // The changes set aside (main thread): each queue entry, in queue
    // order, with its journal key and the seq of its state then.
    struct TSetAside {
        TUploadKind Kind = TUploadKind::Match;
        void *Record = nullptr;
        QString Key;
        qint64 Seq = 0;
        // The change as the daily log names it if it is dropped, taken
        // while its record is the tournament's.
        QString Label;
    };
    std::vector<TSetAside> FSetAside;
    TSendJournal *FSetAsideJournal = nullptr;

    // Failed outcomes so far, and the wait of SendQueued (main thread).
    int FFailures = 0;
    QEventLoop *FOutcomeLoop = nullptr;

    std::atomic<qint64> FQueuedTotal{0};
    std::atomic<qint64> FTakenTotal{0};
    std::atomic<bool> FStopping{false};
    std::mutex FEndLock;
    bool FEnded = false;
    QEventLoop *FStopLoop = nullptr;

    const bool FSendOK = false;
    const int FSendCount = 0;
    qint64 FStartTime = 0;
};

template <typename Fn>
void TMCSendThread::ForEachQueue(Fn &&fn)
{
#define FX_UPLOADED_KIND(Kind, Number, RecordKind, RecordType, ListType, Group, KeyLetter, MadeAtStation, SavedLog,    \
                         Change)                                                                                       \
    fn(std::type_identity<RecordType>{}, TUploadKind::Kind, Kind##List, FSent##Kind);
#include "state/uploaded_kinds.def"
#undef FX_UPLOADED_KIND
}

template <typename T>
void TMCSendThread::Queue(TUploadKind kind, T *record)
{
    ForEachQueue([&](auto type, TUploadKind queueKind, auto &queue, auto &) {
        if constexpr (std::is_same_v<typename decltype(type)::type, T>) {
            if (queueKind == kind) {
                TListGuard guard(queue);
                queue.Add(record);
            }
        }
    });
}

template <typename T>
void TMCSendThread::Release(TRecordKind recordKind, T *record)
{
    bool queued = false;
    ForEachQueue([&](auto type, TUploadKind, auto &queue, auto &copy) {
        if constexpr (std::is_same_v<typename decltype(type)::type, T>) {
            {
                TListGuard guard(queue);
                queued = queue.Contains(record) || queued;
                queue.RemoveAll(record);
            }
            queued = copy.Contains(record) || queued;
            copy.RemoveAll(record);
        }
    });
    queued =
        std::erase_if(FSetAside, [record](const TSetAside &aside) { return aside.Record == record; }) > 0 || queued;
    if (queued)
        ForgetInJournal(UploadKindOf(recordKind, record->ID), record);
}
