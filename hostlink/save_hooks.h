#pragma once
// TDM: the station's save hooks. SaveRecord takes what the model saves
// outside a batch of a kind that reaches the host (forwarded by the
// station's notifier through TSaveHooks), appends it to its uploaded
// kind's queue of the sender thread (uploaded_kinds.h), under that queue's
// lock, wakes the sender, then writes the kind's line to the queued-saves
// log beside the program. A record saved again is queued again. With a
// send journal, the record's state is written there too before the
// handler returns.
//
// A match whose score has a set without a score before a set with one is
// refused: the upload numbers sets by their order, so the host would read
// the later set as the earlier one. The operator is told through the
// message service and the match is neither queued nor logged. (A result
// with such a score is refused before anything changes, with the same
// text, by the result use case, EnterMatchResult; this is the last guard.)
//
// Main thread only. No lock is held while the log is written.

#include "state/save_hooks.h"

#include <QString>

class QDateTime;
class TMCSendThread;
class TMatch;

// The queued-saves log: the program file's full name with its extension
// replaced by ".log".
QString QueuedSavesLogFileName();
// "yyyy/mm/dd hh:nn:ss.zzz", then ": " and the text when the text is not
// empty.
QString QueuedSavesLogLine(const QDateTime &when, const QString &text);
// What the operator is told when a match with a gap in its score is saved.
QString ScoreGapMessage(const TMatch &match);

class TDM : public TSaveHooks {
public:
    // The sender whose queues the handlers fill (none: nothing is queued,
    // the line is still written) and the log file.
    explicit TDM(TMCSendThread *sendThread = nullptr, QString logFileName = QueuedSavesLogFileName());

    TMCSendThread *SendThread() const { return FSendThread; }
    void SetSendThread(TMCSendThread *value) { FSendThread = value; }
    const QString &LogFileName() const { return FLogFileName; }

    void SaveRecord(TRecordKind AKind, void *ARecord) override;

    // Appends one line stamped now; errors lose the line and nothing else.
    void Log(const QString &S) const;

private:
    template <typename T>
    void Save(TRecordKind recordKind, T *record);

    TMCSendThread *FSendThread;
    QString FLogFileName;
};
