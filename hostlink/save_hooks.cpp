#include "hostlink/save_hooks.h"

#include "common/cp1252.h"
#include "hostlink/log_files.h"
#include "hostlink/send_journal.h"
#include "hostlink/send_thread.h"
#include "hostlink/upload_records.h"
#include "model/base/message_service.h"
#include "model/draws/match.h"
#include "model/draws/match_result.h"
#include "model/draws/match_warning.h"
#include "model/people/payment.h"
#include "model/people/player.h"
#include "model/schedule/court.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Appends the record under the queue's lock and its state to the open
// tournament's journal (on the disk before this returns), then wakes the
// sender.
template <typename List, typename T>
void Enqueue(TMCSendThread &sender, List &queue, T *record)
{
    {
        TListGuard guard(queue);
        queue.Add(record);
    }
    if (TSendJournal *journal = sender.CurrentJournal())
        journal->Put(JournalEntryOf(*record));
    sender.Wake();
}

} // namespace

QString QueuedSavesLogFileName()
{
    const QFileInfo program(QCoreApplication::applicationFilePath());
    return QDir::toNativeSeparators(program.dir().filePath(program.completeBaseName() + QStringLiteral(".log")));
}

QString QueuedSavesLogLine(const QDateTime &when, const QString &text)
{
    return text.isEmpty() ? LogStamp(when) : LogStamp(when) + QStringLiteral(": ") + text;
}

QString ScoreGapMessage(const TMatch &match)
{
    return ScoreGapMessage(match.ID);
}

TDM::TDM(TMCSendThread *sendThread, QString logFileName) : FSendThread(sendThread), FLogFileName(std::move(logFileName))
{
}

void TDM::SaveMatch(TMatch *Match)
{
    if (!Match)
        return;
    if (HasEmptySetBeforeScoredSet(*Match)) {
        ShowModelMessage(ScoreGapMessage(*Match));
        return;
    }
    if (FSendThread)
        Enqueue(*FSendThread, FSendThread->MatchList, Match);
    Log(QStringLiteral("Saved match %1").arg(Match->ID));
}

void TDM::SavePlayer(TPlayer *Player)
{
    if (!Player)
        return;
    if (FSendThread)
        Enqueue(*FSendThread, FSendThread->PlayerList, Player);
    Log(QStringLiteral("Saved player %1").arg(Player->ID));
}

void TDM::SaveCourt(TCourt *Court)
{
    if (!Court)
        return;
    if (FSendThread)
        Enqueue(*FSendThread, FSendThread->CourtList, Court);
    Log(QStringLiteral("Saved Court %1").arg(Court->ID));
}

void TDM::SaveMatchWarning(TMatchWarning *MatchWarning)
{
    if (!MatchWarning)
        return;
    const bool known = MatchWarning->ID > 0;
    if (FSendThread)
        Enqueue(*FSendThread, known ? FSendThread->MatchWarningList : FSendThread->NewMatchWarningList, MatchWarning);
    Log(known ? QStringLiteral("Saved matchwarning %1").arg(MatchWarning->ID) : QStringLiteral("NEW matchwarning "));
}

void TDM::SavePayment(TPayment *Payment)
{
    if (!Payment)
        return;
    const bool known = Payment->ID > 0;
    if (FSendThread)
        Enqueue(*FSendThread, known ? FSendThread->PaymentList : FSendThread->NewPaymentList, Payment);
    Log(known ? QStringLiteral("Saved payment %1").arg(Payment->ID) : QStringLiteral("NEW payment"));
}

void TDM::Log(const QString &S) const
{
    try {
        if (FLogFileName.isEmpty())
            return;
        QFile file(FLogFileName);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
            return;
        file.write(EncodeCp1252(QueuedSavesLogLine(QDateTime::currentDateTime(), S) + QStringLiteral("\r\n"), true));
        file.close();
    } catch (...) {
        // The line is lost; the caller goes on.
    }
}
