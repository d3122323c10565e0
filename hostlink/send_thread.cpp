#include "hostlink/send_thread.h"

#include "common/text_compare.h"
#include "common/thread_order.h"

#include "hostlink/refused_changes.h"
#include "hostlink/send_journal.h"
#include "hostlink/upload_records.h"
#include "hostlink/wire/fxmc_base.h"
#include "hostlink/wire/fxmc_xml.h"
#include "model/base/message_service.h"
#include "model/draws/match.h"
#include "model/draws/match_warning.h"
#include "model/people/payment.h"
#include "model/people/player.h"
#include "model/schedule/court.h"
#include "model/tournament/queue_release.h"
#include "model/tournament/tournament.h"
#include "xml/simple_xml.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSet>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

class TSystemSenderWakeUp : public TSenderWakeUp {
public:
    void Pause(int ms) override
    {
        std::unique_lock lock(FLock);
        FSignal.wait_for(lock, std::chrono::milliseconds(ms), [this] { return FInterrupted; });
    }
    void PauseForWork(int ms) override
    {
        std::unique_lock lock(FLock);
        FSignal.wait_for(lock, std::chrono::milliseconds(ms), [this] { return FInterrupted || FWoken; });
        FWoken = false;
    }
    void Wake() override
    {
        {
            std::lock_guard lock(FLock);
            FWoken = true;
        }
        FSignal.notify_all();
    }
    void Interrupt() override
    {
        {
            std::lock_guard lock(FLock);
            FInterrupted = true;
        }
        FSignal.notify_all();
    }

private:
    std::mutex FLock;
    std::condition_variable FSignal;
    bool FInterrupted = false;
    bool FWoken = false;
};

template <typename List>
int CountOf(List &queue)
{
    TListGuard guard(queue);
    return queue.Count();
}

template <typename List>
void CopyQueue(List &queue, List &copy)
{
    TListGuard guard(queue);
    copy.Assign(queue);
}

// One occurrence of each entry of the copy leaves the queue, so that a
// record saved again after the copy was taken stays queued.
template <typename List>
void RemoveSent(List &queue, const List &copy)
{
    TListGuard guard(queue);
    for (auto *record : copy)
        queue.Remove(record);
}

template <typename List>
void ClearQueue(List &queue)
{
    TListGuard guard(queue);
    queue.Clear();
}

// Records made at the station that have their host ID by now and were
// saved again after the copy went out: from the new-record queue to the
// queue of records with an ID, since their next upload is an update.
template <typename List>
void MoveIdentified(List &newQueue, List &queue)
{
    List identified;
    {
        TListGuard guard(newQueue);
        auto &items = newQueue.Raw();
        for (auto *record : items)
            if (record->ID > 0)
                identified.Add(record);
        std::erase_if(items, [](auto *record) { return record->ID > 0; });
    }
    if (identified.Count() == 0)
        return;
    TListGuard guard(queue);
    for (auto *record : identified)
        queue.Add(record);
}

// The IDs the ADDRECORD reply gives the records in flight of one kind: each
// child of the kind's group names a GUID and its ID.
template <typename List>
void ApplyHostIDs(TFXMCXml &reply, TXMLNode *tournament, const QString &groupName, List &sent)
{
    TXMLNode *group = reply.GetGroup(tournament, groupName);
    if (!group)
        return;
    for (int i = 0; i < group->Nodes().Count(); ++i) {
        TXMLNode *child = group->Nodes().Items(i);
        const QString guid = reply.GetItemAsString(child, QStringLiteral("GUID"));
        const int id = reply.GetItemAsInteger(child, QStringLiteral("ID"));
        for (auto *record : sent) {
            if constexpr (requires { record->GUID; }) {
                if (SameText(record->GUID, guid))
                    record->ID = id;
            }
        }
    }
}

} // namespace

std::unique_ptr<TSenderWakeUp> SystemSenderWakeUp()
{
    return std::make_unique<TSystemSenderWakeUp>();
}

TMCSendThread::TMCSendThread(TFXMCBase &hostLink, TTournament &tournament)
    : TMCSendThread(hostLink, tournament, TOptions{})
{
}

TMCSendThread::TMCSendThread(TFXMCBase &hostLink, TTournament &tournament, TOptions options)
    : FHostLink(hostLink), FTournament(tournament), FOptions(std::move(options)), FWakeUp(FOptions.WakeUp),
      FTarget(std::make_unique<QObject>()), FSelf(std::make_shared<TReleaseTarget>()),
      FStartTime(QDateTime::currentMSecsSinceEpoch())
{
    if (!FWakeUp)
        FWakeUp = SystemSenderWakeUp();
    FSelf->Sender = this;
    start();
}

TMCSendThread::~TMCSendThread()
{
    Stop();
    std::lock_guard lock(FSelf->Lock);
    FSelf->Sender = nullptr;
}

void TMCSendThread::Stop()
{
    FStopping = true;
    FWakeUp->Interrupt();
    if (isRunning() && QCoreApplication::instance() && QThread::currentThread() == FTarget->thread()) {
        // The thread may wait for a hand-over that only this thread can run.
        QEventLoop loop;
        bool wait = false;
        {
            std::lock_guard lock(FEndLock);
            if (!FEnded) {
                FStopLoop = &loop;
                wait = true;
            }
        }
        if (wait) {
            loop.exec();
            std::lock_guard lock(FEndLock);
            FStopLoop = nullptr;
        }
    }
    QThread::wait();
    ThreadWaitedFor(this);
}

TMCSendThread::THandOverResult TMCSendThread::HandOver(const std::function<void()> &fn)
{
    if (!QCoreApplication::instance())
        return THandOverResult::Fatal;
    THandOverResult result = THandOverResult::Done;
    QThread *poster = QThread::currentThread();
    CallPostedTo(FTarget.get());
    const bool invoked = QMetaObject::invokeMethod(
        FTarget.get(),
        [&] {
            PostedCallBegins();
            try {
                fn();
            } catch (const std::exception &) {
                result = THandOverResult::Failed;
            } catch (...) {
                result = THandOverResult::Fatal;
            }
            BlockingCallEnds(poster);
        },
        Qt::BlockingQueuedConnection);
    BlockingCallReturned();
    return invoked ? result : THandOverResult::Fatal;
}

void TMCSendThread::run()
{
    TThreadEnd end;
    while (!Stopping() && !QCoreApplication::closingDown()) {
        try {
            if (!RunCycle(false) || Stopping() || !RunCycle(true))
                break;
        } catch (const std::exception &) {
            // The loop goes on after the program's and the library's errors.
        } catch (...) {
            break;
        }
        // A failed send keeps its whole interval: saves do not hurry a
        // host that did not answer.
        if (ErrorCount == 0)
            FWakeUp->PauseForWork(LoopInterval);
        else
            FWakeUp->Pause(LoopInterval);
    }
    std::lock_guard lock(FEndLock);
    FEnded = true;
    if (FStopLoop)
        QMetaObject::invokeMethod(FStopLoop, "quit", Qt::QueuedConnection);
}

bool TMCSendThread::Send(TFXMCXml &message, TFXMCXml &reply, const QString &hostName)
{
    // The host is set and used under one hold of the client lock.
    auto guard = FHostLink.ClientGuard();
    FHostLink.SetServerName(hostName);
    return FHostLink.SendXml(message, reply);
}

// One cycle: while not blocked and something waits, build the message on
// the main thread, send it from here, and apply the outcome on the main
// thread again. False only when a hand-over failed for good.
bool TMCSendThread::RunCycle(bool madeAtStation)
{
    if (ErrorCount >= MaxErrors) {
        FWakeUp->Pause(BlockedInterval);
        return true;
    }
    if (PendingCount(madeAtStation) == 0)
        return true;
    std::unique_ptr<TFXMCXml> message;
    QString hostName;
    THandOverResult result = HandOver([&] {
        message = BuildMessage(madeAtStation);
        if (message)
            hostName = HostName();
    });
    if (result != THandOverResult::Done || !message)
        return result != THandOverResult::Fatal;
    TFXMCXml reply;
    const bool sent = Send(*message, reply, hostName);
    message.reset();
    QString word;
    if (!madeAtStation && HostAnswerOf(sent, reply, &word) == THostAnswer::Refused)
        return SendRefusedUpdate(word);
    result = HandOver([&] {
        if (madeAtStation)
            ApplyNewRecords(sent, reply);
        else
            ApplyUpdate(sent);
    });
    return result != THandOverResult::Fatal;
}

// ---------------------------------------------------------------------------
// The hand-overs (main thread)

void TMCSendThread::Report(int status)
{
    LastStatus = status;
    if (OnProcess)
        OnProcess(this, status);
}

QString TMCSendThread::HostName() const
{
    return FOptions.HostName ? FOptions.HostName() : QString();
}

int TMCSendThread::PendingCount(bool madeAtStation)
{
    int pending = 0;
    ForEachQueue([&](auto, TUploadKind kind, auto &queue, auto &) {
        if (UploadKindInfo(kind).MadeAtStation == madeAtStation)
            pending += CountOf(queue);
    });
    return pending;
}

std::unique_ptr<TFXMCXml> TMCSendThread::BuildMessage(bool madeAtStation)
{
    const auto ofMessage = [madeAtStation](TUploadKind kind) {
        return UploadKindInfo(kind).MadeAtStation == madeAtStation;
    };
    ForEachQueue([&](auto, TUploadKind kind, auto &, auto &copy) {
        if (ofMessage(kind))
            copy.Clear();
    });
    if (Stopping())
        return nullptr;
    int copied = 0;
    ForEachQueue([&](auto, TUploadKind kind, auto &queue, auto &copy) {
        if (ofMessage(kind)) {
            CopyQueue(queue, copy);
            copied += copy.Count();
        }
    });
    if (copied == 0)
        return nullptr;
    TInFlight &inFlight = FInFlight[madeAtStation];
    inFlight.Keys.clear();
    inFlight.Journal = CurrentJournal();
    std::vector<TUploadPiece> pieces;
    // A record saved several times (while the host was away, or within one
    // loop) goes up once per message, in the state it has now, as a
    // journal sent again sends each record's last state: a record made here
    // is created once, and the host is not sent states already gone. Every
    // save of it that the copy holds leaves the queue once the host has
    // taken it. The journal's key of each piece stands at the piece's place.
    std::unordered_set<const void *> added;
    ForEachQueue([&](auto, TUploadKind kind, auto &, auto &copy) {
        if (!ofMessage(kind))
            return;
        for (auto *record : copy)
            if (added.insert(record).second) {
                pieces.push_back({kind, record, nullptr});
                if (inFlight.Journal) {
                    const QString key = UploadKeyOf(kind, record);
                    inFlight.Keys.emplace_back(key, inFlight.Journal->LastSeq(key));
                }
            }
    });
    Report(StatusSending);
    if (!madeAtStation)
        FUpdatePieces = pieces;
    return BuildUploadMessage(madeAtStation, FHostLink.Password(), FHostLink.TournamentCode(), pieces);
}

bool TMCSendThread::SendRefusedUpdate(const QString &word)
{
    std::vector<TUploadKind> kinds;
    std::vector<int> pieces;
    THandOverResult result = HandOver([&] {
        for (const TUploadPiece &piece : FUpdatePieces) {
            pieces.push_back(int(kinds.size()));
            kinds.push_back(piece.Kind);
        }
    });
    if (result != THandOverResult::Done)
        return result != THandOverResult::Fatal;
    TUploadParts parts;
    SendRefusedUploadApart(
        kinds, pieces, word,
        [&](const std::vector<int> &part, QString &partWord) {
            if (Stopping())
                return THostAnswer::NoAnswer;
            std::unique_ptr<TFXMCXml> message;
            QString hostName;
            if (HandOver([&] {
                    message = BuildUpdatePart(part);
                    hostName = HostName();
                }) != THandOverResult::Done)
                return THostAnswer::NoAnswer;
            if (!message)
                return THostAnswer::Taken;
            TFXMCXml reply;
            const bool sent = Send(*message, reply, hostName);
            return HostAnswerOf(sent, reply, &partWord);
        },
        parts);
    result = HandOver([&] { ApplyUpdateParts(parts); });
    return result != THandOverResult::Fatal;
}

std::unique_ptr<TFXMCXml> TMCSendThread::BuildUpdatePart(const std::vector<int> &pieces)
{
    std::vector<TUploadPiece> part;
    for (const int index : pieces) {
        const TUploadPiece &piece = FUpdatePieces[size_t(index)];
        bool inFlight = false;
        ForEachQueue([&](auto type, TUploadKind kind, auto &, auto &copy) {
            using T = typename decltype(type)::type;
            if (kind == piece.Kind)
                inFlight = inFlight || copy.Contains(const_cast<T *>(static_cast<const T *>(piece.Record)));
        });
        if (inFlight)
            part.push_back(piece);
    }
    if (part.empty())
        return nullptr;
    return BuildUploadMessage(false, FHostLink.Password(), FHostLink.TournamentCode(), part);
}

void TMCSendThread::ApplyUpdateParts(const TUploadParts &parts)
{
    // A host that takes none of them is failing, whatever it says (its
    // error may be its own): a failed send, all of them queued still.
    // Once it takes some, what it refuses it refuses for the record.
    if (parts.Taken.empty()) {
        ApplyUpdate(false);
        return;
    }
    ++FTakenTotal;
    TInFlight &inFlight = FInFlight[false];
    std::vector<bool> settled(FUpdatePieces.size());
    for (const int piece : parts.Taken)
        settled[size_t(piece)] = true;
    QStringList records;
    std::vector<std::pair<QString, qint64>> refusedKeys;
    for (const auto &[piece, word] : parts.Refused) {
        settled[size_t(piece)] = true;
        const TUploadPiece &refused = FUpdatePieces[size_t(piece)];
        records << CarriedRecordLabel(JournalEntryOf(refused.Kind, refused.Record)) + QStringLiteral(": ") + word;
        if (size_t(piece) < inFlight.Keys.size())
            refusedKeys.push_back(inFlight.Keys[size_t(piece)]);
    }
    // The settled records leave the queues (each save of them the copy
    // holds: a record saved again since the copy stays), those still in
    // flight only.
    ForEachQueue([&](auto type, TUploadKind kind, auto &queue, auto &copy) {
        using T = typename decltype(type)::type;
        if (UploadKindInfo(kind).MadeAtStation)
            return;
        std::unordered_set<const T *> settledRecords;
        for (size_t i = 0; i < FUpdatePieces.size(); ++i)
            if (settled[i] && FUpdatePieces[i].Kind == kind)
                settledRecords.insert(static_cast<const T *>(FUpdatePieces[i].Record));
        std::remove_cvref_t<decltype(copy)> gone;
        for (auto *record : copy)
            if (settledRecords.contains(record))
                gone.Add(record);
        RemoveSent(queue, gone);
        copy.Clear();
    });
    TSendJournal *journal = inFlight.Journal == CurrentJournal() ? inFlight.Journal : nullptr;
    if (journal) {
        std::vector<std::pair<QString, qint64>> taken;
        for (const int piece : parts.Taken)
            if (size_t(piece) < inFlight.Keys.size())
                taken.push_back(inFlight.Keys[size_t(piece)]);
        journal->Taken(taken);
    }
    inFlight.Keys.clear();
    inFlight.Journal = nullptr;
    FUpdatePieces.clear();
    ReportOutcome(parts.Reached);
    if (!records.isEmpty())
        AskAboutRefused(journal, records, refusedKeys);
}

void TMCSendThread::AskAboutRefused(TSendJournal *journal, const QStringList &records,
                                    const std::vector<std::pair<QString, qint64>> &keys)
{
    // Asked from the main thread's events, not while this thread waits.
    QTimer::singleShot(0, FTarget.get(), [this, journal, records, keys] {
        if (!journal || journal != CurrentJournal()) {
            ShowModelMessage(RefusedChangesQuestion(records, false, false));
            return;
        }
        if (AskModelQuestion(RefusedChangesQuestion(records, false)))
            journal->CarryOver(keys);
        else
            journal->Taken(keys);
    });
}

void TMCSendThread::ApplyUpdate(bool sent)
{
    FUpdatePieces.clear();
    TInFlight &inFlight = FInFlight[false];
    ForEachQueue([&](auto, TUploadKind kind, auto &queue, auto &copy) {
        if (UploadKindInfo(kind).MadeAtStation)
            return;
        if (sent)
            RemoveSent(queue, copy);
        copy.Clear();
    });
    if (sent)
        ++FTakenTotal;
    // The host has them: the journal lets go of the states sent.
    if (sent && inFlight.Journal && inFlight.Journal == CurrentJournal())
        inFlight.Journal->Taken(inFlight.Keys);
    inFlight.Keys.clear();
    inFlight.Journal = nullptr;
    ReportOutcome(sent);
}

void TMCSendThread::ApplyNewRecords(bool sent, TFXMCXml &reply)
{
    TInFlight &inFlight = FInFlight[true];
    bool delivered = sent;
    if (sent) {
        TXMLNode *result = reply.XmlRoot() ? reply.GetGroup(reply.XmlRoot(), QStringLiteral("Result")) : nullptr;
        TXMLNode *tournamentNode = result ? reply.GetGroup(result, QStringLiteral("Tournament")) : nullptr;
        QSet<QString> taken;
        ForEachQueue([&](auto type, TUploadKind kind, auto &newQueue, auto &copy) {
            const TUploadKindInfo &info = UploadKindInfo(kind);
            if (!info.MadeAtStation)
                return;
            if (tournamentNode)
                ApplyHostIDs(reply, tournamentNode, info.Group, copy);
            // A record the reply gave no ID stays queued: the host has not
            // taken it, so the send counts as failed.
            std::remove_cvref_t<decltype(copy)> identified;
            for (auto *record : copy) {
                if (record->ID > 0) {
                    identified.Add(record);
                    taken.insert(UploadKeyOf(kind, record));
                } else {
                    delivered = false;
                }
            }
            RemoveSent(newQueue, identified);
            // Those with their host ID by now that were saved again since
            // the copy was taken: their next upload is an update.
            ForEachQueue([&](auto knownType, TUploadKind knownKind, auto &knownQueue, auto &) {
                if constexpr (std::is_same_v<decltype(type), decltype(knownType)>)
                    if (!UploadKindInfo(knownKind).MadeAtStation)
                        MoveIdentified(newQueue, knownQueue);
            });
        });
        if (!taken.isEmpty())
            ++FTakenTotal;
        // The journal's states as they were when the copy was taken: a
        // record saved again since then stays in it.
        if (inFlight.Journal && inFlight.Journal == CurrentJournal()) {
            std::erase_if(inFlight.Keys, [&](const auto &key) { return !taken.contains(key.first); });
            inFlight.Journal->Taken(inFlight.Keys);
        }
    }
    ForEachQueue([&](auto, TUploadKind kind, auto &, auto &copy) {
        if (UploadKindInfo(kind).MadeAtStation)
            copy.Clear();
    });
    inFlight.Keys.clear();
    inFlight.Journal = nullptr;
    ReportOutcome(delivered);
}

// A send's outcome: a delivery resets the failure count, a failure adds
// one; either way the sender then reports itself idle.
void TMCSendThread::ReportOutcome(bool delivered)
{
    if (delivered) {
        ErrorCount = 0;
        Report(StatusDelivered);
    } else {
        ++ErrorCount;
        ++FFailures;
        Report(StatusFailed);
    }
    Report(StatusIdle);
    if (FOutcomeLoop)
        FOutcomeLoop->quit();
}

// ---------------------------------------------------------------------------
// Queues

void TMCSendThread::Wake()
{
    ++FQueuedTotal;
    FWakeUp->Wake();
}

int TMCSendThread::QueuedCount()
{
    return PendingCount(false) + PendingCount(true);
}

int TMCSendThread::QueuedRecords()
{
    std::unordered_set<const void *> records;
    ForEachQueue([&](auto, TUploadKind, auto &queue, auto &) {
        TListGuard guard(queue);
        for (auto *record : queue)
            records.insert(record);
    });
    return int(records.size());
}

TMCSendThread::TWaiting TMCSendThread::Waiting()
{
    TWaiting waiting;
    const TSendJournal *journal = CurrentJournal();
    if (journal)
        waiting.Records = journal->Count();
    std::unordered_set<const void *> seen;
    const auto count = [&](TUploadKind kind, auto &queue) {
        TListGuard guard(queue);
        for (auto *record : queue)
            if (seen.insert(record).second && (!journal || journal->LastSeq(UploadKeyOf(kind, record)) == 0)) {
                ++waiting.Records;
                ++waiting.OutsideJournal;
            }
    };
    ForEachQueue([&](auto, TUploadKind kind, auto &queue, auto &) { count(kind, queue); });
    return waiting;
}

bool TMCSendThread::SendQueued(int timeoutMs)
{
    if (QueuedCount() == 0)
        return true;
    if (!isRunning() || Stopping() || FOutcomeLoop || !QCoreApplication::instance())
        return false;
    // One more try for a blocked sender; a failure blocks it again.
    if (ErrorCount >= MaxErrors)
        ErrorCount = MaxErrors - 1;
    FWakeUp->Wake();
    const int failuresBefore = FFailures;
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    FOutcomeLoop = &loop;
    while (QueuedCount() > 0 && FFailures == failuresBefore && isRunning()) {
        const qint64 left = timeoutMs - clock.elapsed();
        if (left <= 0)
            break;
        timer.start(static_cast<int>(std::min<qint64>(left, 50)));
        loop.exec();
    }
    FOutcomeLoop = nullptr;
    return QueuedCount() == 0;
}

void TMCSendThread::ClearQueues()
{
    ForEachQueue([](auto, TUploadKind, auto &queue, auto &copy) {
        ClearQueue(queue);
        copy.Clear();
    });
    FSetAside.clear();
    FSetAsideJournal = nullptr;
    for (TInFlight &inFlight : FInFlight) {
        inFlight.Keys.clear();
        inFlight.Journal = nullptr;
    }
    FUpdatePieces.clear();
}

void TMCSendThread::DropQueued()
{
    ClearQueues();
    if (TSendJournal *journal = CurrentJournal())
        journal->TakeAll();
}

std::vector<TMCSendThread::TQueuedMark> TMCSendThread::MarkQueued()
{
    TSendJournal *journal = CurrentJournal();
    std::vector<TQueuedMark> marks;
    ForEachQueue([&](auto, TUploadKind kind, auto &queue, auto &) {
        TListGuard guard(queue);
        std::unordered_map<const void *, size_t> at;
        for (auto *record : queue) {
            const auto [it, added] = at.try_emplace(record, marks.size());
            if (added)
                marks.push_back({kind, record, 0, journal ? journal->LastSeq(UploadKeyOf(kind, record)) : 0});
            ++marks[it->second].Count;
        }
    });
    return marks;
}

void TMCSendThread::SetAsideQueued(const std::vector<TQueuedMark> &asked)
{
    TSendJournal *journal = CurrentJournal();
    if (FSetAside.empty())
        FSetAsideJournal = journal;
    std::unordered_multimap<const void *, const TQueuedMark *> marked;
    marked.reserve(asked.size());
    for (const TQueuedMark &mark : asked)
        marked.emplace(mark.Record, &mark);
    const std::vector<TQueuedMark> now = MarkQueued();
    ForEachQueue([&](auto, TUploadKind kind, auto &queue, auto &) {
        std::unordered_set<const void *> aside;
        for (const TQueuedMark &mark : now) {
            if (mark.Kind != kind)
                continue;
            const auto [from, to] = marked.equal_range(mark.Record);
            if (std::any_of(from, to, [&](const auto &entry) {
                    const TQueuedMark &was = *entry.second;
                    return was.Kind == kind && was.Count == mark.Count && was.Seq == mark.Seq;
                }))
                aside.insert(mark.Record);
        }
        if (aside.empty())
            return;
        TListGuard guard(queue);
        auto &items = queue.Raw();
        for (auto *record : items)
            if (aside.contains(record)) {
                const QString key = UploadKeyOf(kind, record);
                FSetAside.push_back({kind, record, key, journal ? journal->LastSeq(key) : 0,
                                     JournalChangeLabel(kind, record, &FTournament)});
            }
        std::erase_if(items, [&](auto *record) { return aside.contains(record); });
    });
}

void TMCSendThread::RestoreSetAside()
{
    // Older than anything queued since: they go first again.
    ForEachQueue([&](auto type, TUploadKind kind, auto &queue, auto &) {
        using T = typename decltype(type)::type;
        std::vector<T *> back;
        for (const TSetAside &aside : FSetAside)
            if (aside.Kind == kind)
                back.push_back(static_cast<T *>(aside.Record));
        if (back.empty())
            return;
        TListGuard guard(queue);
        auto &items = queue.Raw();
        items.insert(items.begin(), back.begin(), back.end());
    });
    FSetAside.clear();
    FSetAsideJournal = nullptr;
}

QStringList TMCSendThread::DropSetAside()
{
    TSendJournal *journal = FSetAsideJournal == CurrentJournal() ? FSetAsideJournal : nullptr;
    QStringList dropped;
    QSet<QString> named;
    std::vector<std::pair<QString, qint64>> keys;
    for (const TSetAside &aside : FSetAside) {
        // The host took the record meanwhile (a send in flight when the
        // desk gave up, or a later state of it), or a later state waits,
        // which was not given up: nothing of it is dropped here.
        if (journal && journal->LastSeq(aside.Key) != aside.Seq)
            continue;
        keys.emplace_back(aside.Key, aside.Seq);
        if (!named.contains(aside.Key)) {
            named.insert(aside.Key);
            dropped << aside.Label;
        }
    }
    if (journal)
        journal->Taken(keys);
    FSetAside.clear();
    FSetAsideJournal = nullptr;
    return dropped;
}

TSendJournal *TMCSendThread::CurrentJournal() const
{
    return FOptions.Journals ? FOptions.Journals->Current() : nullptr;
}

void TMCSendThread::ForgetInJournal(TUploadKind kind, const void *record)
{
    if (TSendJournal *journal = CurrentJournal()) {
        const QString key = UploadKeyOf(kind, record);
        journal->Taken({{key, journal->LastSeq(key)}});
    }
}

template <typename Fn>
void TMCSendThread::WithSender(TReleaseTarget &target, Fn &&fn)
{
    std::lock_guard lock(target.Lock);
    if (target.Sender)
        fn(*target.Sender);
}

void TMCSendThread::InstallQueueRelease(TTournament &tournament)
{
    // The hooks outlive the thread harmlessly: they ask, under the release
    // lock, whether it is still there.
    std::shared_ptr<TReleaseTarget> self = FSelf;
    TQueueRelease &release = tournament.QueueRelease;
    // Each record type's hook (a type with two kinds gets the same twice).
#define FX_UPLOADED_KIND(Kind, Number, RecordKind, RecordType, ListType, Group, KeyLetter, MadeAtStation, SavedLog,    \
                         Change)                                                                                       \
    release.Release##RecordKind = [self](RecordType *record) {                                                         \
        WithSender(*self, [record](TMCSendThread &sender) { sender.Release(TRecordKind::RecordKind, record); });       \
    };
#include "state/uploaded_kinds.def"
#undef FX_UPLOADED_KIND
}
