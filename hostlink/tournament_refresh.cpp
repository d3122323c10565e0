#include "hostlink/tournament_refresh.h"

#include "hostlink/background_call.h"
#include "hostlink/send_thread.h"
#include "hostlink/tournament_import.h"
#include "hostlink/wire/fxmc_base.h"
#include "hostlink/wire/fxmc_xml.h"
#include "model/base/message_service.h"

QString DropQueuedChangesQuestion()
{
    return QStringLiteral("Some changes could not be delivered to Fixtra.\r\n"
                          "Do you want to drop them and refresh the tournament?");
}

QString FetchStalledMessage()
{
    return QStringLiteral("The host stopped sending the tournament. The current tournament was kept.");
}

QString FetchCancelledMessage()
{
    return QStringLiteral("The refresh was cancelled. The current tournament was kept.");
}

TQueuedChanges SettleQueuedChanges(TMCSendThread *sender, int sendTimeoutMs)
{
    if (!sender || sender->QueuedCount() == 0)
        return TQueuedChanges::NoneQueued;
    if (sender->SendQueued(sendTimeoutMs))
        return TQueuedChanges::Sent;
    if (!AskModelQuestion(DropQueuedChangesQuestion()))
        return TQueuedChanges::Kept;
    return TQueuedChanges::Dropped;
}

TRefreshResult RefreshTournament(TFXMCBase &hostLink, TMCSendThread *sender, TTournamentImport &import,
                                 const QString &serverName, int sendTimeoutMs, const std::atomic<bool> *cancel)
{
    TRefreshResult result;
    result.Queued = SettleQueuedChanges(sender, sendTimeoutMs);
    if (result.Queued == TQueuedChanges::Kept)
        return result;

    TFXMCXml request(QStringLiteral("SENDTOURNAMENTINFO"), hostLink.Password(), hostLink.TournamentCode());
    TFXMCXml reply;
    bool fetched = false;
    TExchangeFailure failure = TExchangeFailure::None;
    // The fetch (connecting, the transfer, unpacking and parsing a large
    // document) runs beside the main thread, which keeps painting; the
    // import below fills the model on the main thread.
    // Changes the user gave up must not go out during the fetch: then the
    // main thread takes no events (the sender's hand-overs wait) until the
    // import has emptied the queues.
    const auto fetch = [&] {
        auto guard = hostLink.ClientGuard();
        hostLink.SetServerName(serverName);
        fetched = hostLink.SendXml(request, reply, cancel, &failure);
    };
    if (result.Queued == TQueuedChanges::Dropped)
        fetch();
    else
        RunWhileWaiting(fetch);
    result.ResultCode = fetched ? FXMC_RESULT_OK : ReplyResultCode(reply);
    result.Stalled = failure == TExchangeFailure::Stalled;
    result.Cancelled = failure == TExchangeFailure::Cancelled;
    if (!fetched)
        return result;
    // The changes the user gave up go now, whatever the import's hooks do:
    // no queue may keep a record that the import frees. A reply that is no
    // tournament, or a cut one, is refused by the import before it changes
    // anything, and then the changes stay queued too.
    if (sender && result.Queued == TQueuedChanges::Dropped && ReplyTournamentComplete(reply))
        sender->ClearQueues();
    import.ImportTournament(reply);
    result.Imported = true;
    return result;
}
