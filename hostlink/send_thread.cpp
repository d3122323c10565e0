#include "hostlink/send_thread.h"

#include "common/thread_order.h"

#include "hostlink/send_journal.h"
#include "hostlink/upload_records.h"
#include "hostlink/wire/fxmc_base.h"
#include "hostlink/wire/fxmc_xml.h"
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

// Each copied record's journal key with the seq of its last state now.
template <typename List>
void AddSentKeys(const TSendJournal *journal, const List &copy, std::vector<std::pair<QString, qint64>> &keys)
{
    if (!journal)
        return;
    for (auto *record : copy) {
        const QString key = JournalKey(*record);
        keys.emplace_back(key, journal->LastSeq(key));
    }
}

TXMLNode *AddUpdateTournament(TFXMCXml &xml)
{
    return xml.AddGroup(xml.AddGroup(xml.XmlRoot(), QStringLiteral("Update")), QStringLiteral("Tournament"));
}

// Each child group of group's kind: its GUID and ID items.
template <typename Collection>
void ApplyHostIDs(TFXMCXml &reply, TXMLNode *tournament, const QString &groupName, Collection &records)
{
    TXMLNode *group = reply.GetGroup(tournament, groupName);
    if (!group)
        return;
    for (int i = 0; i < group->Nodes().Count(); ++i) {
        TXMLNode *child = group->Nodes().Items(i);
        auto *record = records.ItemByGUID(reply.GetItemAsString(child, QStringLiteral("GUID")));
        if (record)
            record->ID = reply.GetItemAsInteger(child, QStringLiteral("ID"));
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
            if (!UpdateCycle() || Stopping() || !NewRecordCycle())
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

bool TMCSendThread::UpdateCycle()
{
    const int pending = CountOf(MatchList) + CountOf(CourtList) + CountOf(PlayerList) + CountOf(MatchWarningList) +
                        CountOf(PaymentList);
    return RunCycle(
        pending, [this] { return BuildUpdate(); }, [this](bool sent, TFXMCXml &) { ApplyUpdate(sent); });
}

bool TMCSendThread::NewRecordCycle()
{
    const int pending = CountOf(NewMatchWarningList) + CountOf(NewPaymentList);
    return RunCycle(
        pending, [this] { return BuildNewRecords(); },
        [this](bool sent, TFXMCXml &reply) { ApplyNewRecords(sent, reply); });
}

// One cycle: while not blocked and something waits, build the message on
// the main thread, send it from here, and apply the outcome on the main
// thread again. False only when a hand-over failed for good.
bool TMCSendThread::RunCycle(int pending, const std::function<std::unique_ptr<TFXMCXml>()> &build,
                             const std::function<void(bool, TFXMCXml &)> &apply)
{
    if (ErrorCount >= MaxErrors) {
        FWakeUp->Pause(BlockedInterval);
        return true;
    }
    if (pending == 0)
        return true;
    std::unique_ptr<TFXMCXml> message;
    QString hostName;
    THandOverResult result = HandOver([&] {
        message = build();
        if (message)
            hostName = HostName();
    });
    if (result != THandOverResult::Done || !message)
        return result != THandOverResult::Fatal;
    TFXMCXml reply;
    const bool sent = Send(*message, reply, hostName);
    message.reset();
    result = HandOver([&] { apply(sent, reply); });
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

std::unique_ptr<TFXMCXml> TMCSendThread::BuildUpdate()
{
    FSentMatches.Clear();
    FSentCourts.Clear();
    FSentPlayers.Clear();
    FSentMatchWarnings.Clear();
    FSentPayments.Clear();
    if (Stopping())
        return nullptr;
    CopyQueue(MatchList, FSentMatches);
    CopyQueue(CourtList, FSentCourts);
    CopyQueue(PlayerList, FSentPlayers);
    CopyQueue(MatchWarningList, FSentMatchWarnings);
    CopyQueue(PaymentList, FSentPayments);
    if (FSentMatches.Count() + FSentCourts.Count() + FSentPlayers.Count() + FSentMatchWarnings.Count() +
            FSentPayments.Count() ==
        0)
        return nullptr;
    FSentKeys.clear();
    FSentJournal = CurrentJournal();
    AddSentKeys(FSentJournal, FSentMatches, FSentKeys);
    AddSentKeys(FSentJournal, FSentCourts, FSentKeys);
    AddSentKeys(FSentJournal, FSentPlayers, FSentKeys);
    AddSentKeys(FSentJournal, FSentMatchWarnings, FSentKeys);
    AddSentKeys(FSentJournal, FSentPayments, FSentKeys);
    Report(StatusSending);
    auto message =
        std::make_unique<TFXMCXml>(QStringLiteral("SENDUPDATE"), FHostLink.Password(), FHostLink.TournamentCode());
    TXMLNode *tournament = AddUpdateTournament(*message);
    for (TMatch *match : FSentMatches)
        AddMatchUpload(*message, tournament, *match);
    for (TCourt *court : FSentCourts)
        AddCourtUpload(*message, tournament, *court);
    for (TPlayer *player : FSentPlayers)
        AddPlayerUpload(*message, tournament, *player);
    for (TMatchWarning *warning : FSentMatchWarnings)
        AddMatchWarningUpload(*message, tournament, *warning);
    for (TPayment *payment : FSentPayments)
        AddPaymentUpload(*message, tournament, *payment, TPaymentUpload::SendUpdate);
    return message;
}

std::unique_ptr<TFXMCXml> TMCSendThread::BuildNewRecords()
{
    FSentNewMatchWarnings.Clear();
    FSentNewPayments.Clear();
    if (Stopping())
        return nullptr;
    CopyQueue(NewMatchWarningList, FSentNewMatchWarnings);
    CopyQueue(NewPaymentList, FSentNewPayments);
    if (FSentNewMatchWarnings.Count() + FSentNewPayments.Count() == 0)
        return nullptr;
    FSentNewKeys.clear();
    FSentNewJournal = CurrentJournal();
    AddSentKeys(FSentNewJournal, FSentNewMatchWarnings, FSentNewKeys);
    AddSentKeys(FSentNewJournal, FSentNewPayments, FSentNewKeys);
    Report(StatusSending);
    auto message =
        std::make_unique<TFXMCXml>(QStringLiteral("ADDRECORD"), FHostLink.Password(), FHostLink.TournamentCode());
    TXMLNode *tournament = AddUpdateTournament(*message);
    // A record saved twice is created once: each goes up once per message.
    std::unordered_set<const void *> added;
    for (TMatchWarning *warning : FSentNewMatchWarnings)
        if (added.insert(warning).second)
            AddMatchWarningUpload(*message, tournament, *warning);
    for (TPayment *payment : FSentNewPayments)
        if (added.insert(payment).second)
            AddPaymentUpload(*message, tournament, *payment, TPaymentUpload::AddRecord);
    return message;
}

void TMCSendThread::ApplyUpdate(bool sent)
{
    if (sent) {
        RemoveSent(MatchList, FSentMatches);
        RemoveSent(CourtList, FSentCourts);
        RemoveSent(PlayerList, FSentPlayers);
        RemoveSent(MatchWarningList, FSentMatchWarnings);
        RemoveSent(PaymentList, FSentPayments);
        // The host has them: the journal lets go of the states sent.
        if (FSentJournal && FSentJournal == CurrentJournal())
            FSentJournal->Taken(FSentKeys);
    }
    FSentKeys.clear();
    FSentJournal = nullptr;
    FSentMatches.Clear();
    FSentCourts.Clear();
    FSentPlayers.Clear();
    FSentMatchWarnings.Clear();
    FSentPayments.Clear();
    ReportOutcome(sent);
}

namespace {

// The sent new records the host gave an ID; false when one got none.
template <typename TList>
bool Identified(const TList &sent, TList &identified)
{
    bool all = true;
    for (auto *record : sent) {
        if (record->ID > 0)
            identified.Add(record);
        else
            all = false;
    }
    return all;
}

} // namespace

void TMCSendThread::ApplyNewRecords(bool sent, TFXMCXml &reply)
{
    bool delivered = sent;
    if (sent) {
        TXMLNode *result = reply.XmlRoot() ? reply.GetGroup(reply.XmlRoot(), QStringLiteral("Result")) : nullptr;
        TXMLNode *tournamentNode = result ? reply.GetGroup(result, QStringLiteral("Tournament")) : nullptr;
        if (tournamentNode) {
            ApplyHostIDs(reply, tournamentNode, QStringLiteral("Payments"), *FTournament.Payments);
            ApplyHostIDs(reply, tournamentNode, QStringLiteral("MatchWarnings"), *FTournament.MatchWarnings);
        }
        // A record the reply gave no ID stays queued: the host has not
        // taken it, so the send counts as failed.
        TMatchWarningList identifiedWarnings;
        TPaymentList identifiedPayments;
        const bool allWarnings = Identified(FSentNewMatchWarnings, identifiedWarnings);
        const bool allPayments = Identified(FSentNewPayments, identifiedPayments);
        delivered = allWarnings && allPayments;
        RemoveSent(NewMatchWarningList, identifiedWarnings);
        RemoveSent(NewPaymentList, identifiedPayments);
        // The journal's states as they were when the copy was taken: a
        // record saved again since then stays in it.
        if (FSentNewJournal && FSentNewJournal == CurrentJournal()) {
            QSet<QString> taken;
            for (const TMatchWarning *warning : identifiedWarnings)
                taken.insert(JournalKey(*warning));
            for (const TPayment *payment : identifiedPayments)
                taken.insert(JournalKey(*payment));
            std::erase_if(FSentNewKeys, [&](const auto &key) { return !taken.contains(key.first); });
            FSentNewJournal->Taken(FSentNewKeys);
        }
        MoveIdentified(NewMatchWarningList, MatchWarningList);
        MoveIdentified(NewPaymentList, PaymentList);
    }
    FSentNewKeys.clear();
    FSentNewJournal = nullptr;
    FSentNewMatchWarnings.Clear();
    FSentNewPayments.Clear();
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
    return CountOf(MatchList) + CountOf(CourtList) + CountOf(PlayerList) + CountOf(MatchWarningList) +
           CountOf(PaymentList) + CountOf(NewMatchWarningList) + CountOf(NewPaymentList);
}

TMCSendThread::TWaiting TMCSendThread::Waiting()
{
    TWaiting waiting;
    const TSendJournal *journal = CurrentJournal();
    if (journal)
        waiting.Records = journal->Count();
    std::unordered_set<const void *> seen;
    const auto count = [&](auto &queue) {
        TListGuard guard(queue);
        for (auto *record : queue)
            if (seen.insert(record).second && (!journal || journal->LastSeq(JournalKey(*record)) == 0)) {
                ++waiting.Records;
                ++waiting.OutsideJournal;
            }
    };
    count(MatchList);
    count(CourtList);
    count(PlayerList);
    count(MatchWarningList);
    count(PaymentList);
    count(NewMatchWarningList);
    count(NewPaymentList);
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
    ClearQueue(MatchList);
    ClearQueue(CourtList);
    ClearQueue(PlayerList);
    ClearQueue(MatchWarningList);
    ClearQueue(PaymentList);
    ClearQueue(NewMatchWarningList);
    ClearQueue(NewPaymentList);
    FSentMatches.Clear();
    FSentCourts.Clear();
    FSentPlayers.Clear();
    FSentMatchWarnings.Clear();
    FSentPayments.Clear();
    FSentNewMatchWarnings.Clear();
    FSentNewPayments.Clear();
    FSentKeys.clear();
    FSentNewKeys.clear();
    FSentJournal = nullptr;
    FSentNewJournal = nullptr;
}

void TMCSendThread::DropQueued()
{
    ClearQueues();
    if (TSendJournal *journal = CurrentJournal())
        journal->TakeAll();
}

TSendJournal *TMCSendThread::CurrentJournal() const
{
    return FOptions.Journals ? FOptions.Journals->Current() : nullptr;
}

template <typename T>
void TMCSendThread::ForgetInJournal(const T *record)
{
    if (TSendJournal *journal = CurrentJournal()) {
        const QString key = JournalKey(*record);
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
    release.ReleaseMatch = [self](TMatch *match) {
        WithSender(*self, [match](TMCSendThread &sender) { sender.ReleaseMatch(match); });
    };
    release.ReleaseCourt = [self](TCourt *court) {
        WithSender(*self, [court](TMCSendThread &sender) { sender.ReleaseCourt(court); });
    };
    release.ReleasePlayer = [self](TPlayer *player) {
        WithSender(*self, [player](TMCSendThread &sender) { sender.ReleasePlayer(player); });
    };
    release.ReleasePayment = [self](TPayment *payment) {
        WithSender(*self, [payment](TMCSendThread &sender) { sender.ReleasePayment(payment); });
    };
    release.ReleaseMatchWarning = [self](TMatchWarning *warning) {
        WithSender(*self, [warning](TMCSendThread &sender) { sender.ReleaseMatchWarning(warning); });
    };
}

namespace {

// Takes the record out of the queue; whether it stood there.
template <typename List, typename T>
bool TakeOut(List &queue, const T *record)
{
    TListGuard guard(queue);
    const bool queued = queue.Contains(record);
    queue.RemoveAll(record);
    return queued;
}

template <typename List, typename T>
bool TakeOutCopy(List &copy, const T *record)
{
    const bool queued = copy.Contains(record);
    copy.RemoveAll(record);
    return queued;
}

} // namespace

// A record deleted while it waited is never sent: its journal state goes
// with it.
void TMCSendThread::ReleaseMatch(TMatch *match)
{
    bool queued = TakeOut(MatchList, match);
    queued = TakeOutCopy(FSentMatches, match) || queued;
    if (queued)
        ForgetInJournal(match);
}

void TMCSendThread::ReleaseCourt(TCourt *court)
{
    bool queued = TakeOut(CourtList, court);
    queued = TakeOutCopy(FSentCourts, court) || queued;
    if (queued)
        ForgetInJournal(court);
}

void TMCSendThread::ReleasePlayer(TPlayer *player)
{
    bool queued = TakeOut(PlayerList, player);
    queued = TakeOutCopy(FSentPlayers, player) || queued;
    if (queued)
        ForgetInJournal(player);
}

void TMCSendThread::ReleasePayment(TPayment *payment)
{
    bool queued = TakeOut(PaymentList, payment);
    queued = TakeOut(NewPaymentList, payment) || queued;
    queued = TakeOutCopy(FSentPayments, payment) || queued;
    queued = TakeOutCopy(FSentNewPayments, payment) || queued;
    if (queued)
        ForgetInJournal(payment);
}

void TMCSendThread::ReleaseMatchWarning(TMatchWarning *warning)
{
    bool queued = TakeOut(MatchWarningList, warning);
    queued = TakeOut(NewMatchWarningList, warning) || queued;
    queued = TakeOutCopy(FSentMatchWarnings, warning) || queued;
    queued = TakeOutCopy(FSentNewMatchWarnings, warning) || queued;
    if (queued)
        ForgetInJournal(warning);
}
