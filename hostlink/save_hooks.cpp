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

// A record the host would misread is refused before it is queued: only a
// match with a gap in its score so far.
template <typename T>
bool RefusedForUpload(const T &)
{
    return false;
}

bool RefusedForUpload(const TMatch &match)
{
    if (!HasEmptySetBeforeScoredSet(match))
        return false;
    ShowModelMessage(ScoreGapMessage(match));
    return true;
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

void TDM::SaveRecord(TRecordKind AKind, void *ARecord)
{
    if (!ARecord)
        return;
#define FX_UPLOADED_KIND(Kind, Number, RecordKind, RecordType, ListType, Group, KeyLetter, MadeAtStation, SavedLog,    \
                         Change)                                                                                       \
    if (AKind == TRecordKind::RecordKind)                                                                              \
        return Save(AKind, static_cast<RecordType *>(ARecord));
#include "state/uploaded_kinds.def"
#undef FX_UPLOADED_KIND
}

// Appends the record under its queue's lock and its state to the open
// tournament's journal (on the disk before this returns), then wakes the
// sender.
template <typename T>
void TDM::Save(TRecordKind recordKind, T *record)
{
    if (RefusedForUpload(*record))
        return;
    // Found by the record kind the model saved, not by the record's type.
    const TUploadKind kind = UploadKindOf(recordKind, record->ID);
    if (FSendThread) {
        FSendThread->Queue(kind, record);
        if (TSendJournal *journal = FSendThread->CurrentJournal())
            journal->Put(JournalEntryOf(kind, record));
        FSendThread->Wake();
    }
    const QString &line = UploadKindInfo(kind).SavedLog;
    Log(line.contains(QStringLiteral("%1")) ? line.arg(record->ID) : line);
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
