// Feeds arbitrary bytes to the send journal's reader (a journal file as a
// crash or a disk may leave it) and sends what it found through the
// builder of the messages that send it again. Errors are expected;
// crashes, hangs and unbounded allocation are not, and neither is an
// entry the reader keeps twice or out of order.
#include "hostlink/send_journal.h"
#include "hostlink/wire/fxmc_xml.h"

#include <QByteArray>
#include <QSet>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const TJournalReading reading = ReadSendJournal(bytes);
    QSet<QString> keys;
    qint64 seq = 0;
    for (const TJournalEntry &entry : reading.Entries) {
        if (keys.contains(entry.Key) || entry.Seq < seq || entry.Seq > reading.LastSeq)
            std::abort();
        keys.insert(entry.Key);
        seq = entry.Seq;
    }
    const TJournalMessages messages =
        BuildJournalMessages(reading.Entries, QStringLiteral("secret"), reading.TournamentCode);
    if (reading.Entries.empty() && (messages.Update || messages.NewRecords))
        std::abort();
    return 0;
}
