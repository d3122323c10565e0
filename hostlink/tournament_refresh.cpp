#include "hostlink/tournament_refresh.h"

#include "hostlink/background_call.h"
#include "hostlink/send_journal.h"
#include "hostlink/send_thread.h"
#include "hostlink/tournament_import.h"
#include "hostlink/upload_parts.h"
#include "hostlink/wire/fxmc_base.h"
#include "hostlink/wire/fxmc_xml.h"
#include "model/base/message_service.h"
#include "xml/dravo_flat.h"
#include "xml/simple_xml.h"

#include <QFileInfo>
#include <QSet>

#include <exception>
#include <map>
#include <memory>
#include <tuple>

QString DropQueuedChangesQuestion(int count)
{
    return count == 1 ? QStringLiteral("1 change could not be delivered to Fixtra.\r\n"
                                       "Do you want to drop it and refresh the tournament?")
                      : QStringLiteral("%1 changes could not be delivered to Fixtra.\r\n"
                                       "Do you want to drop them and refresh the tournament?")
                            .arg(count);
}

QString DroppedChangeLogLine(const QString &change)
{
    return change + QStringLiteral(" was not delivered to Fixtra and was dropped");
}

QString FetchChangedMessage(int waiting)
{
    if (waiting <= 0)
        return QStringLiteral("Changes were saved at this station during each of the %1 fetches of the tournament. "
                              "Fixtra has them, but not the tournament it sent: the current tournament, which shows "
                              "them, was kept. Refresh again to fetch it.")
            .arg(MaxRefreshFetches);
    return QStringLiteral("Changes were saved at this station during each of the %1 fetches of the tournament. "
                          "The tournament Fixtra sent does not show them: the current tournament, which shows them, "
                          "was kept. Refresh again to fetch it. %2")
        .arg(MaxRefreshFetches)
        .arg(waiting == 1
                 ? QStringLiteral("1 change could not be delivered to Fixtra and waits to be sent.")
                 : QStringLiteral("%1 changes could not be delivered to Fixtra and wait to be sent.").arg(waiting));
}

QString FetchStalledMessage()
{
    return QStringLiteral("The host stopped sending the tournament. The current tournament was kept.");
}

QString FetchCancelledMessage()
{
    return QStringLiteral("The refresh was cancelled. The current tournament was kept.");
}

QString FetchTooSlowMessage()
{
    return QStringLiteral("The host sent the tournament too slowly; the station gave up waiting. The current "
                          "tournament was kept.");
}

QString FetchTooLargeMessage()
{
    return QStringLiteral("The tournament document is larger than the station accepts. The current tournament was "
                          "kept.");
}

QString FetchClosedMessage()
{
    return QStringLiteral("The host closed the connection without sending the tournament. The current tournament "
                          "was kept.");
}

QString FetchSilentMessage(int timeoutMs)
{
    return QStringLiteral("The host did not answer within %1. The current tournament was kept.")
        .arg(WaitText(timeoutMs));
}

QString FetchUnreadableMessage()
{
    return QStringLiteral("The host's reply could not be read. The current tournament was kept.");
}

QString FetchTooDeepMessage()
{
    return ImportTooDeepMessage();
}

QString FetchOutOfMemoryMessage()
{
    return QString::fromLatin1(ImportOutOfMemoryText);
}

QString FetchFailureMessage(TExchangeFailure failure, int timeoutMs)
{
    switch (failure) {
    case TExchangeFailure::Stalled:
        return FetchStalledMessage();
    case TExchangeFailure::Cancelled:
        return FetchCancelledMessage();
    case TExchangeFailure::TooSlow:
        return FetchTooSlowMessage();
    case TExchangeFailure::TooLarge:
        return FetchTooLargeMessage();
    case TExchangeFailure::Closed:
        return FetchClosedMessage();
    case TExchangeFailure::Silent:
        return FetchSilentMessage(timeoutMs);
    case TExchangeFailure::Unreadable:
        return FetchUnreadableMessage();
    case TExchangeFailure::TooDeep:
        return FetchTooDeepMessage();
    case TExchangeFailure::OutOfMemory:
        return FetchOutOfMemoryMessage();
    case TExchangeFailure::None:
    case TExchangeFailure::NoReply:
    case TExchangeFailure::Refused:
        break;
    }
    return QString();
}

QString FetchFailureLogWord(TExchangeFailure failure)
{
    switch (failure) {
    case TExchangeFailure::Stalled:
        return QStringLiteral("STALLED");
    case TExchangeFailure::Cancelled:
        return QStringLiteral("CANCELLED");
    case TExchangeFailure::TooSlow:
        return QStringLiteral("TOO SLOW");
    case TExchangeFailure::TooLarge:
        return QStringLiteral("TOO LARGE");
    case TExchangeFailure::Closed:
        return QStringLiteral("CLOSED WITHOUT AN ANSWER");
    case TExchangeFailure::Silent:
        return QStringLiteral("NO ANSWER");
    case TExchangeFailure::Unreadable:
        return QStringLiteral("UNREADABLE REPLY");
    case TExchangeFailure::TooDeep:
        return QStringLiteral("NESTED TOO DEEP");
    case TExchangeFailure::OutOfMemory:
        return QStringLiteral("OUT OF MEMORY");
    case TExchangeFailure::None:
    case TExchangeFailure::NoReply:
    case TExchangeFailure::Refused:
        break;
    }
    return QString();
}

QString FetchResultCodeMessage(const TRefreshResult &result)
{
    if (result.Failure == TExchangeFailure::Refused && result.ResultCode == FXMC_RESULT_ERROR)
        return HostErrorMessage(result.HostError) + QStringLiteral(" The current tournament was kept.");
    return ResultCodeMessage(result.ResultCode);
}

TQueuedChanges SettleQueuedChanges(TMCSendThread *sender, int sendTimeoutMs)
{
    if (!sender || sender->QueuedCount() == 0)
        return TQueuedChanges::NoneQueued;
    if (sender->SendQueued(sendTimeoutMs))
        return TQueuedChanges::Sent;
    const std::vector<TMCSendThread::TQueuedMark> asked = sender->MarkQueued();
    if (!AskModelQuestion(DropQueuedChangesQuestion(sender->QueuedRecords())))
        return TQueuedChanges::Kept;
    sender->SetAsideQueued(asked);
    return TQueuedChanges::Dropped;
}

QString CarriedChangesSentNotice(int count)
{
    return count == 1 ? QStringLiteral("1 change from the last run was sent")
                      : QStringLiteral("%1 changes from the last run were sent").arg(count);
}

QString OtherTournamentJournalNotice(const QString &tournamentCode, const QString &fileName)
{
    return QStringLiteral("Changes of tournament %1 from the last run are kept in %2; "
                          "they are sent at a login to that tournament")
        .arg(tournamentCode, fileName);
}

QString MisfiledJournalQuestion(const QString &fileName, int count, const QString &tournamentCode)
{
    return QStringLiteral("The send journal %1 holds %2 made for tournament %3 under another tournament's file "
                          "name.\r\nSend them to %3 now?")
        .arg(fileName, ChangeCountText(count), tournamentCode);
}

QString GiveUpMisfiledQuestion(const QString &fileName, int count, const QString &copyName)
{
    return QStringLiteral("Give up %1? A copy of %2 is kept as %3.\r\n"
                          "No keeps the file as it is; it is offered again at the next login.")
        .arg(count == 1 ? QStringLiteral("this change") : QStringLiteral("these %1 changes").arg(count), fileName,
             copyName);
}

QString MisfiledJournalGivenUpNotice(const QString &fileName, int count, const QString &copyName)
{
    return QStringLiteral("%1 of the send journal %2 %3 given up; a copy of it is kept as %4")
        .arg(ChangeCountText(count), fileName, count == 1 ? QStringLiteral("was") : QStringLiteral("were"), copyName);
}

QString HeldElsewhereJournalNotice(const QString &fileName, int count, const QString &hostName)
{
    return QStringLiteral("The send journal %1 holds %2 of this tournament, but a station on the computer %3 holds "
                          "its lock: they are not sent from here. If no station runs there any more, delete %1.lock "
                          "beside it and log in again to send them.")
        .arg(fileName, ChangeCountText(count), hostName);
}

QString MisfiledJournalNotTakenNotice(const QString &fileName)
{
    return QStringLiteral("The send journal %1 could not be taken over; it is kept as it is").arg(fileName);
}

bool ReplyTournamentCode(const TFXMCXml &reply, QString &code)
{
    constexpr int TournamentCodeSetting = 1000;
    TXMLNode *tournament = ReplyTournamentNode(reply);
    if (!tournament)
        return false;
    bool found = false;
    if (const TDravoFlatDoc *flat = reply.FlatContent(*tournament)) {
        flat->ForEachChild(flat->Group(flat->Root(), QLatin1StringView("Settings")), [&](TDravoFlatDoc::TNode s) {
            if (!found && flat->GetItemAsInteger(s, QLatin1StringView("ID")) == TournamentCodeSetting) {
                code = flat->GetItemAsString(s, QLatin1StringView("Value"));
                found = true;
            }
        });
        return found;
    }
    MaterializeNetworkContent(*tournament);
    TXMLNode *settings = reply.GetGroup(tournament, QStringLiteral("Settings"));
    for (int i = 0; settings && !found && i < settings->Nodes().Count(); ++i) {
        TXMLNode *setting = settings->Nodes().Items(i);
        if (reply.GetItemAsInteger(setting, QStringLiteral("ID")) == TournamentCodeSetting) {
            code = reply.GetItemAsString(setting, QStringLiteral("Value"));
            found = true;
        }
    }
    return found;
}

namespace {

// One exchange beside the main thread, which goes on with its events;
// word gets the host's message when it refused.
THostAnswer Exchange(TFXMCBase &hostLink, const QString &serverName, TFXMCXml &message, QString &word)
{
    TFXMCXml reply;
    bool sent = false;
    RunWhileWaiting([&] {
        auto guard = hostLink.ClientGuard();
        hostLink.SetServerName(serverName);
        sent = hostLink.SendXml(message, reply);
    });
    return HostAnswerOf(sent, reply, &word);
}

// What became of a journal's entries sent again.
struct TCarriedOutcome {
    // The host answered every exchange.
    bool Reached = true;
    int Taken = 0;
    // Each entry the host refused on its own, with the host's word.
    std::vector<std::pair<TJournalEntry, QString>> Refused;
};

// Sends the entries of one message (SendUploadInParts): what the host
// took leaves the journal.
void SendParts(TFXMCBase &hostLink, const QString &serverName, TSendJournal &journal,
               const std::vector<TJournalEntry> &entries, TCarriedOutcome &outcome)
{
    if (entries.empty() || !outcome.Reached)
        return;
    std::vector<TUploadKind> kinds;
    std::vector<int> pieces;
    for (const TJournalEntry &entry : entries) {
        pieces.push_back(int(kinds.size()));
        kinds.push_back(entry.Kind);
    }
    TUploadParts parts;
    SendUploadInParts(
        kinds, pieces,
        [&](const std::vector<int> &part, QString &word) {
            std::vector<TJournalEntry> some;
            for (const int piece : part)
                some.push_back(entries[size_t(piece)]);
            const TJournalMessages messages = BuildJournalMessages(some, hostLink.Password(), journal.TournamentCode());
            TFXMCXml *message = messages.Update ? messages.Update.get() : messages.NewRecords.get();
            return message ? Exchange(hostLink, serverName, *message, word) : THostAnswer::Taken;
        },
        parts);
    std::vector<std::pair<QString, qint64>> keys;
    for (const int piece : parts.Taken)
        keys.emplace_back(entries[size_t(piece)].Key, entries[size_t(piece)].Seq);
    journal.Taken(keys);
    outcome.Taken += int(parts.Taken.size());
    outcome.Reached = parts.Reached;
    for (const auto &[piece, word] : parts.Refused)
        outcome.Refused.emplace_back(entries[size_t(piece)], word);
}

// Sends the journal's entries as they were written, in the tournament's
// name: the records with a host ID with SENDUPDATE, those made at the
// station with ADDRECORD, each whatever became of the other. What the host
// took leaves the journal.
TCarriedOutcome SendCarried(TFXMCBase &hostLink, const QString &serverName, TSendJournal &journal,
                            const std::vector<TJournalEntry> &entries)
{
    TCarriedOutcome outcome;
    std::vector<TJournalEntry> updates;
    std::vector<TJournalEntry> newRecords;
    for (const TJournalEntry &entry : entries)
        (IsNewRecordKind(entry.Kind) ? newRecords : updates).push_back(entry);
    SendParts(hostLink, serverName, journal, updates, outcome);
    SendParts(hostLink, serverName, journal, newRecords, outcome);
    return outcome;
}

// Asks about each file named for another tournament whose changes were
// made for this one: sent with this tournament's carried journals (it is
// taken over), or given up with a copy kept, or kept as it is.
void SettleMisfiledJournals(TSendJournals &journals, const QString &code, TRefreshResult &result)
{
    for (const TMisfiledJournal &misfiled : journals.MisfiledJournals(code)) {
        const QString name = QFileInfo(misfiled.FileName).fileName();
        if (AskModelQuestion(MisfiledJournalQuestion(name, misfiled.Count, code))) {
            if (!journals.Adopt(misfiled.FileName, code))
                result.JournalNotices << MisfiledJournalNotTakenNotice(name);
            continue;
        }
        const QString copyName = QFileInfo(FreeDamagedCopyName(misfiled.FileName)).fileName();
        if (copyName.isEmpty() || !AskModelQuestion(GiveUpMisfiledQuestion(name, misfiled.Count, copyName)))
            continue;
        const QString copy = journals.GiveUp(misfiled.FileName);
        if (copy.isEmpty()) {
            result.JournalNotices << MisfiledJournalNotTakenNotice(name);
            continue;
        }
        result.CarriedDropped += misfiled.Count;
        result.JournalNotices << MisfiledJournalGivenUpNotice(name, misfiled.Count, copy);
    }
}

} // namespace

namespace {

// What the desk gave up in one refresh: the queued changes the sender set
// aside and the carried changes of the journals. Dropped once the import
// has read the document whole, just before it replaces the model; a
// refresh that replaces nothing (a failed fetch, a refused document, a
// "No") puts the set-aside changes back in the queues.
struct TGivenUp {
    struct TCarried {
        TSendJournal *Journal = nullptr;
        TJournalKind Kind = TJournalKind::Match;
        QString Key;
        qint64 Seq = 0;
        // As the daily log names it if it is dropped.
        QString Label;
    };
    TMCSendThread *Sender = nullptr;
    std::vector<TCarried> Carried;
    QSet<QString> CarriedKeys;
    bool Dropped = false;

    explicit TGivenUp(TMCSendThread *sender) : Sender(sender) {}
    TGivenUp(const TGivenUp &) = delete;
    TGivenUp &operator=(const TGivenUp &) = delete;
    ~TGivenUp() { Restore(); }

    // The set-aside changes back in the queues (once).
    void Restore()
    {
        if (!Dropped && Sender)
            Sender->RestoreSetAside();
        Dropped = true;
    }

    // ATournament: the one shown, whose players name a payment or warning.
    void GiveUpCarried(TSendJournal *journal, const TJournalEntry &entry, const TTournament &ATournament)
    {
        Carried.push_back(
            {journal, entry.Kind, entry.Key, entry.Seq,
             JournalChangeLabel(TJournalLostChange{entry.Kind, entry.Key, false, entry.Record}, &ATournament)});
        CarriedKeys.insert(entry.Key);
    }
    // Each change given up, as the daily log names it; carriedDropped
    // counts those of the journals.
    QStringList Drop(int &carriedDropped)
    {
        Dropped = true;
        QStringList changes = Sender ? Sender->DropSetAside() : QStringList();
        for (const TCarried &carried : Carried) {
            if (carried.Journal->LastSeq(carried.Key) != carried.Seq)
                continue;
            carried.Journal->Taken({{carried.Key, carried.Seq}});
            ++carriedDropped;
            changes << carried.Label;
        }
        return changes;
    }
};

} // namespace

TRefreshResult RefreshTournament(TFXMCBase &hostLink, TMCSendThread *sender, TTournamentImport &import,
                                 const QString &serverName, int sendTimeoutMs, const std::atomic<bool> *cancel,
                                 TFrameReceived *received)
{
    TRefreshResult result;
    result.Queued = SettleQueuedChanges(sender, sendTimeoutMs);
    if (result.Queued == TQueuedChanges::Kept)
        return result;
    TGivenUp givenUp(sender);
    TSendJournals *journals = sender ? sender->Journals() : nullptr;

    // A refresh that ends in a failure (a document the import refuses)
    // tells the desk nothing of the journals: each keeps its damage for
    // the next login to tell.
    struct TDamagesBack {
        TSendJournals *Journals;
        std::vector<std::pair<QString, TJournalDamage>> Taken;
        const int Unwinding = std::uncaught_exceptions();
        ~TDamagesBack()
        {
            if (Journals && std::uncaught_exceptions() > Unwinding)
                for (const auto &[file, damage] : Taken)
                    Journals->GiveBackDamage(file, damage);
        }
    } damagesBack{journals, {}};

    std::unique_ptr<TFXMCXml> reply;
    // Keys of carried entries the host refused in this refresh.
    QSet<QString> refusedKeys;
    bool misfiledAsked = false;
    for (int fetchNr = 1;; ++fetchNr) {
        TFXMCXml request(QStringLiteral("SENDTOURNAMENTINFO"), hostLink.Password(), hostLink.TournamentCode());
        reply = std::make_unique<TFXMCXml>();
        bool fetched = false;
        TExchangeFailure failure = TExchangeFailure::None;
        // The fetch (connecting, the transfer, unpacking and parsing a large
        // document) runs beside the main thread, which keeps painting and
        // takes the sender's hand-overs; the import below fills the model
        // on the main thread. Once the host has announced its reply it has
        // written the document, and the link lets the sender go: a change
        // saved during the fetch reaches the host while the document comes,
        // and is not in it.
        const qint64 queuedBefore = sender ? sender->QueuedTotal() : 0;
        const qint64 takenBefore = sender ? sender->TakenTotal() : 0;
        RunWhileWaiting([&] { fetched = hostLink.FetchXml(serverName, request, *reply, cancel, &failure, received); });
        result.ResultCode = fetched ? FXMC_RESULT_OK : ReplyResultCode(*reply);
        result.Stalled = failure == TExchangeFailure::Stalled;
        result.Cancelled = failure == TExchangeFailure::Cancelled;
        result.TooSlow = failure == TExchangeFailure::TooSlow;
        result.TooLarge = failure == TExchangeFailure::TooLarge;
        result.Failure = failure;
        if (!fetched) {
            if (failure == TExchangeFailure::Refused)
                result.HostError = ReplyErrorText(*reply);
            return result;
        }

        // Changes the host took after it wrote this document, which it does
        // not show; and the changes it could not be given.
        bool sentAfter = false;
        bool reached = true;
        int undelivered = 0;
        std::vector<TSendJournal *> carriedJournals;
        const auto waitingCarried = [&](TSendJournal &journal) {
            std::vector<TJournalEntry> entries = journal.Carried();
            std::erase_if(entries, [&](const TJournalEntry &entry) {
                return refusedKeys.contains(entry.Key) || givenUp.CarriedKeys.contains(entry.Key);
            });
            return entries;
        };

        // What an earlier run left for this tournament goes first.
        QString code;
        if (journals && ReplyTournamentComplete(*reply) && ReplyTournamentCode(*reply, code)) {
            // Files named for another tournament that hold changes made for
            // this one: the desk chooses, once a refresh.
            if (!misfiledAsked) {
                misfiledAsked = true;
                SettleMisfiledJournals(*journals, code, result);
                for (const TJournalHeldElsewhere &held : journals->HeldOnOtherComputers(code))
                    result.JournalNotices
                        << HeldElsewhereJournalNotice(QFileInfo(held.FileName).fileName(), held.Count, held.HostName);
            }
            // This station's journal and those that stations which stopped
            // left for this tournament.
            std::vector<std::tuple<TSendJournal *, TJournalEntry, QString>> refused;
            for (TSendJournal *journal : journals->JournalsOf(code)) {
                TJournalDamage damage;
                if (journal->TakeDamage(damage)) {
                    damagesBack.Taken.emplace_back(journal->FileName(), damage);
                    result.JournalDamages.push_back(std::move(damage));
                }
                // What the host refused in this refresh is asked about once.
                const std::vector<TJournalEntry> entries = waitingCarried(*journal);
                if (entries.empty())
                    continue;
                carriedJournals.push_back(journal);
                if (!reached)
                    continue;
                const TCarriedOutcome outcome = SendCarried(hostLink, serverName, *journal, entries);
                result.CarriedSent += outcome.Taken;
                sentAfter = sentAfter || outcome.Taken > 0;
                reached = outcome.Reached;
                for (const auto &[entry, word] : outcome.Refused) {
                    refusedKeys.insert(entry.Key);
                    refused.emplace_back(journal, entry, word);
                }
            }
            if (!refused.empty()) {
                QStringList records;
                for (const auto &[journal, entry, word] : refused)
                    records << CarriedRecordLabel(entry) + QStringLiteral(": ") + word;
                result.RefusedRecords = records;
                // "Yes" keeps them for a later login, "No" gives up just these.
                if (!AskModelQuestion(RefusedChangesQuestion(records))) {
                    for (const auto &[journal, entry, word] : refused)
                        journal->Taken({{entry.Key, entry.Seq}});
                    result.CarriedDropped += int(refused.size());
                } else {
                    result.CarriedKept += int(refused.size());
                }
            }
            for (TSendJournal *journal : carriedJournals)
                undelivered += int(waitingCarried(*journal).size());
        }
        // A change saved while the document was on its way (queued still,
        // or sent meanwhile, after the host wrote the document): sent, and
        // the tournament fetched again with it.
        const bool savedDuringFetch = sender && (sender->QueuedCount() > 0 || sender->QueuedTotal() != queuedBefore);
        // What the sender delivered while the document came is not in it,
        // even when a later change could not be delivered.
        sentAfter = sentAfter || (sender && sender->TakenTotal() != takenBefore);
        if (savedDuringFetch) {
            if (reached && sender->SendQueued(sendTimeoutMs)) {
                sentAfter = true;
                if (result.Queued == TQueuedChanges::NoneQueued)
                    result.Queued = TQueuedChanges::Sent;
            } else {
                undelivered += sender->QueuedRecords();
            }
        }
        // Asked about only what the host did not take; "Yes" gives up just
        // those, "No" keeps everything and the tournament shown. After the
        // last fetch, when the host took changes its document lacks, no
        // document replaces the model whatever the answer: nothing is
        // asked, and what the host did not take waits.
        const bool importable = !sentAfter || fetchNr < MaxRefreshFetches;
        if (undelivered > 0 && importable) {
            const std::vector<TMCSendThread::TQueuedMark> asked =
                sender ? sender->MarkQueued() : std::vector<TMCSendThread::TQueuedMark>();
            if (!AskModelQuestion(DropQueuedChangesQuestion(undelivered))) {
                result.Queued = TQueuedChanges::Kept;
                return result;
            }
            for (TSendJournal *journal : carriedJournals)
                for (const TJournalEntry &entry : waitingCarried(*journal))
                    givenUp.GiveUpCarried(journal, entry, import.Shown());
            if (sender && sender->QueuedCount() > 0) {
                sender->SetAsideQueued(asked);
                result.Queued = TQueuedChanges::Dropped;
            }
        }
        if (!sentAfter)
            break;
        // The host took changes that this document does not show: a
        // document fetched after them shows them. Importing one without
        // them would put back their records' states from before, which a
        // later save of those records would send the host again.
        if (fetchNr < MaxRefreshFetches)
            continue;
        result.ChangedWhileFetched = true;
        // Nothing replaces the model: what the desk gave up waits again,
        // with what the host did not take.
        givenUp.Restore();
        result.ChangesWaiting = (sender ? sender->QueuedRecords() : 0) + int(givenUp.Carried.size());
        for (TSendJournal *journal : carriedJournals)
            result.ChangesWaiting += int(waitingCarried(*journal).size());
        return result;
    }
    // The changes the desk gave up go just before the import replaces the
    // model, once it has read the document whole: no queue may keep a
    // record that the import frees, and a document the import refuses
    // leaves them waiting, as it leaves the tournament.
    const std::function<void()> emptyQueues = import.Hooks.EmptySendQueues;
    struct THookBack {
        TTournamentImportHooks &Hooks;
        const std::function<void()> &Hook;
        ~THookBack() { Hooks.EmptySendQueues = Hook; }
    } hookBack{import.Hooks, emptyQueues};
    import.Hooks.EmptySendQueues = [&] { result.DroppedChanges = givenUp.Drop(result.CarriedDropped);
    if (emptyQueues)
        emptyQueues();
};
import.ImportTournament(*reply);
result.Imported = true;
// Only a document the import took names the journals to tell of: one
// it refused leaves the journals as they were.
if (journals) {
    QString code;
    ReplyTournamentCode(*reply, code);
    // A file named for this tournament that holds another's changes was
    // told with the journal notices.
    QSet<QString> told;
    for (TSendJournal *journal : journals->JournalsOf(code))
        if (journal->Foreign())
            told.insert(journal->FileName());
    for (const auto &[other, file] : journals->WaitingJournals())
        if (other != code && !told.contains(file))
            result.OtherJournals.emplace_back(other, QFileInfo(file).fileName());
}
return result;
}
