#include "hostlink/send_journal.h"

#include "hostlink/wire/fxmc_xml.h"
#include "xml/simple_xml.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QObject>
#include <QSaveFile>
#include <QSysInfo>
#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

#if defined(Q_OS_WIN)
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

constexpr char Magic[] = "FXQ1";
const QString FilePrefix = QStringLiteral("queue-");
const QString FileSuffix = QStringLiteral(".fxq");

QByteArray Encode(const QString &text)
{
    return text.toUtf8().toBase64();
}

bool Decode(const QByteArray &field, QString &text)
{
    const auto decoded = QByteArray::fromBase64Encoding(field, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return false;
    text = QString::fromUtf8(*decoded);
    return true;
}

QByteArray Check(QByteArrayView text)
{
    return QByteArray::number(qChecksum(text, Qt::ChecksumIso3309), 16).rightJustified(4, '0');
}

// The line's fields and its check, with the LF.
QByteArray Line(const QList<QByteArray> &fields)
{
    QByteArray text = fields.join(' ');
    text += ' ';
    text += Check(QByteArrayView(text).first(text.size() - 1));
    text += '\n';
    return text;
}

QByteArray PutLine(const TJournalEntry &entry)
{
    return Line({"P", QByteArray::number(entry.Seq), QByteArray::number(int(entry.Kind)), Encode(entry.Key),
                 Encode(entry.Record)});
}

bool ParseSeq(const QByteArray &field, qint64 &seq)
{
    bool ok = false;
    seq = field.toLongLong(&ok);
    return ok && seq > 0;
}

int SyncToDiskDefault(int handle)
{
#if defined(Q_OS_WIN)
    const int result = _commit(handle);
#elif defined(Q_OS_LINUX)
    const int result = ::fdatasync(handle);
#else
    const int result = ::fsync(handle);
#endif
    return result == 0 ? 0 : errno;
}

// A tournament code as a file name: letters, digits, "-" and "_" as they
// are, every other byte of its UTF-8 as %XX.
QString EncodeCode(const QString &code)
{
    QString name;
    for (const char c : code.toUtf8()) {
        const auto u = static_cast<unsigned char>(c);
        if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-' || u == '_')
            name += QLatin1Char(c);
        else
            name += QStringLiteral("%%1").arg(u, 2, 16, QLatin1Char('0')).toUpper();
    }
    return name;
}

// A copy of a damaged file beside it, as it was: "<file>.damaged", or the
// first of ".damaged.2" ... that is free. Its name without the folder, or
// empty when none could be made.
} // namespace

QString FreeDamagedCopyName(const QString &fileName)
{
    for (int n = 1; n <= 100; ++n) {
        const QString copy = fileName + QStringLiteral(".damaged") + (n > 1 ? QStringLiteral(".%1").arg(n) : QString());
        if (!QFile::exists(copy))
            return copy;
    }
    return QString();
}

QString KeepDamagedCopy(const QString &fileName)
{
    const QString copy = FreeDamagedCopyName(fileName);
    return !copy.isEmpty() && QFile::copy(fileName, copy) ? QFileInfo(copy).fileName() : QString();
}

QString ChangeCountText(int count)
{
    return count == 1 ? QStringLiteral("1 change") : QStringLiteral("%1 changes").arg(count);
}

QString JournalChangeLabel(TJournalKind kind, const QString &key)
{
    QString label = UploadKindInfo(kind).Change.arg(key.mid(1));
    if (!label.isEmpty())
        label[0] = label[0].toUpper();
    return label;
}

QString DamagedJournalNotice(const TJournalDamage &damage, const QString &tournamentCode)
{
    if (!damage.OtherCode.isEmpty())
        return QStringLiteral("The send journal %1 holds %2 made for tournament %3, not for %4: the file is kept "
                              "for %3 and offered at a login to %3")
            .arg(damage.FileName, ChangeCountText(damage.OtherChanges), damage.OtherCode, tournamentCode);
    QStringList sentences;
    if (damage.NoHeader)
        sentences << QStringLiteral("The send journal %1 names no tournament.").arg(damage.FileName);
    for (const TJournalLostChange &lost : damage.LostChanges)
        sentences << JournalChangeLabel(lost.Kind, lost.Key) +
                         (lost.EarlierStateWaits ? QStringLiteral(" could not be read from the send journal: it was "
                                                                  "not sent; the state before it is sent in its place.")
                                                 : QStringLiteral(" could not be read from the send journal: it was "
                                                                  "not sent."));
    if (damage.UnknownLines == 1)
        sentences << QStringLiteral("1 line of the send journal %1 could not be read at all.").arg(damage.FileName);
    else if (damage.UnknownLines > 1)
        sentences << QStringLiteral("%1 lines of the send journal %2 could not be read at all.")
                         .arg(damage.UnknownLines)
                         .arg(damage.FileName);
    if (damage.LostUnknown == 1)
        sentences << QStringLiteral("1 change could not be read from the send journal %1 and was lost; which record "
                                    "it was cannot be read.")
                         .arg(damage.FileName);
    else if (damage.LostUnknown > 1)
        sentences << QStringLiteral("%1 changes could not be read from the send journal %2 and were lost; which "
                                    "records they were cannot be read.")
                         .arg(damage.LostUnknown)
                         .arg(damage.FileName);
    if (sentences.isEmpty())
        sentences << (damage.BadLines == 1
                          ? QStringLiteral("1 line of the send journal %1 could not be read; no change was lost with "
                                           "it.")
                                .arg(damage.FileName)
                          : QStringLiteral("%1 lines of the send journal %2 could not be read; no change was lost "
                                           "with them.")
                                .arg(damage.BadLines)
                                .arg(damage.FileName));
    sentences << (damage.CopyName.isEmpty()
                      ? QStringLiteral("No copy of %1 could be kept.").arg(damage.FileName)
                      : QStringLiteral("A copy of %1 is kept as %2.").arg(damage.FileName, damage.CopyName));
    return sentences.join(u' ');
}

bool IsNewRecordKind(TJournalKind kind)
{
    return UploadKindInfo(kind).MadeAtStation;
}

TJournalEntry JournalEntryOf(TUploadKind kind, const void *record)
{
    TJournalEntry entry;
    entry.Kind = kind;
    entry.Key = UploadKeyOf(kind, record);
    // The upload element, built into a scratch message.
    TFXMCXml xml;
    TXMLNode *node = AddUploadOf(kind, xml, xml.AddGroup(xml.XmlRoot(), QStringLiteral("Tournament")), record);
    entry.Record = node ? node->AsString() : QString();
    return entry;
}

// ---------------------------------------------------------------------------
// Reading

namespace {

// A key of the shape its kind gives it: the kind's letter, then a host ID
// or, for a kind that can be made at the station, a GUID in braces.
bool IsKeyOfKind(const QString &key, TJournalKind kind)
{
    const TUploadKindInfo &info = UploadKindInfo(kind);
    if (key.size() < 2 || key[0] != QLatin1Char(info.KeyLetter))
        return false;
    const QStringView rest = QStringView(key).mid(1);
    if (rest.startsWith(u'{') && rest.endsWith(u'}'))
        return rest.size() > 2;
    bool ok = false;
    return rest.toLongLong(&ok) != 0 && ok;
}

// The ID or GUID the record's text names, as the key's part after its
// letter; empty when the text cannot be read.
QString RecordKeyPart(const QString &record)
{
    try {
        TSimpleXML doc;
        doc.SetMemoryBudget(64 * qint64(record.size()) + 65536);
        doc.LoadFromString(record);
        if (doc.OverBudget() || doc.Document()->Nodes().Count() != 1)
            return QString();
        TXMLNode *element = doc.Document()->Nodes().Items(0);
        TFXMCXml reader;
        const QString guid = reader.GetItemAsString(element, QStringLiteral("GUID"));
        const int id = reader.GetItemAsInteger(element, QStringLiteral("ID"));
        return !guid.isEmpty() ? QStringLiteral("{") + guid + u'}' : id != 0 ? QString::number(id) : QString();
    } catch (const std::exception &) {
        return QString();
    }
}

// A state's line that failed its check: its key and kind when its fields
// still agree with each other (the kind's letter starts the key, the
// record, when it can be read, names the key's ID or GUID), so that a
// changed byte cannot name another record.
struct TBadLine {
    qsizetype Position = 0;
    // What the line was: a state of a record, a note of what the host took
    // (or the header), or nothing that can be told.
    enum class TShape { State, Note, Unknown } Shape = TShape::Unknown;
    bool KeyRead = false;
    TJournalKind Kind = TJournalKind::Match;
    QString Key;
    qint64 Seq = 0;
};

TBadLine ReadBadLine(const QByteArray &line, qsizetype position, qint64 lastSeq)
{
    TBadLine bad;
    bad.Position = position;
    bad.Seq = lastSeq + 1;
    const QList<QByteArray> fields = line.split(' ');
    if ((position == 1 && fields[0] == Magic) || ((fields[0] == "D" || fields[0] == "X") && fields.size() <= 4)) {
        bad.Shape = TBadLine::TShape::Note;
        return bad;
    }
    if (fields[0] != "P" || fields.size() < 4)
        return bad;
    bad.Shape = TBadLine::TShape::State;
    if (fields.size() != 6)
        return bad;
    bool kindOk = false;
    const int kind = fields[2].toInt(&kindOk);
    QString key;
    QString record;
    if (!kindOk || !IsUploadKindNumber(kind) || !Decode(fields[3], key) || !IsKeyOfKind(key, TJournalKind(kind)))
        return bad;
    if (Decode(fields[4], record)) {
        const QString named = RecordKeyPart(record);
        if (!named.isEmpty() && named != QStringView(key).mid(1))
            return bad;
    }
    qint64 seq = 0;
    if (ParseSeq(fields[1], seq) && seq > lastSeq)
        bad.Seq = seq;
    bad.KeyRead = true;
    bad.Kind = TJournalKind(kind);
    bad.Key = key;
    return bad;
}

} // namespace

TJournalReading ReadSendJournal(QIODevice &device)
{
    TJournalReading reading;
    std::map<QString, TJournalEntry> live;
    // Where each key's state that is live now was read, and the last seq
    // the host took of each key, by position.
    std::map<QString, qsizetype> livePosition;
    std::map<QString, std::pair<qsizetype, qint64>> lastTaken;
    std::vector<TBadLine> badLines;
    qint64 lastSeq = 0;
    int lines = 0;
    while (!device.atEnd()) {
        QByteArray line = device.readLine(MaxJournalLineBytes + 1);
        if (line.isEmpty())
            break;
        ++lines;
        if (!line.endsWith('\n')) {
            if (line.size() >= MaxJournalLineBytes) {
                // Too long: skip to its end. Whose state it held is not read.
                ++reading.BadLines;
                badLines.push_back({lines, TBadLine::TShape::Unknown, false, TJournalKind::Match, QString(), 0});
                while (!device.atEnd()) {
                    const QByteArray rest = device.readLine(MaxJournalLineBytes + 1);
                    if (rest.endsWith('\n') || rest.isEmpty())
                        break;
                }
                continue;
            }
            // The last line stops short: the crash came while it was written.
            reading.TornLastLine = true;
            break;
        }
        line.chop(1);
        const qsizetype lastBlank = line.lastIndexOf(' ');
        if (lastBlank < 0 || line.mid(lastBlank + 1) != Check(QByteArrayView(line).first(lastBlank))) {
            ++reading.BadLines;
            badLines.push_back(ReadBadLine(line, lines, lastSeq));
            continue;
        }
        const QList<QByteArray> fields = line.left(lastBlank).split(' ');
        qint64 seq = 0;
        if (fields[0] == Magic && fields.size() == 2 && lines == 1) {
            reading.HasHeader = Decode(fields[1], reading.TournamentCode);
            if (!reading.HasHeader) {
                ++reading.BadLines;
                badLines.push_back({lines, TBadLine::TShape::Note, false, TJournalKind::Match, QString(), 0});
            }
        } else if (fields[0] == "P" && fields.size() == 5 && ParseSeq(fields[1], seq)) {
            bool kindOk = false;
            const int kind = fields[2].toInt(&kindOk);
            TJournalEntry entry;
            if (!kindOk || !IsUploadKindNumber(kind) || !Decode(fields[3], entry.Key) ||
                !Decode(fields[4], entry.Record)) {
                ++reading.BadLines;
                badLines.push_back({lines, TBadLine::TShape::State, false, TJournalKind::Match, QString(), 0});
                continue;
            }
            entry.Kind = TJournalKind(kind);
            entry.Seq = seq;
            reading.LastSeq = std::max(reading.LastSeq, seq);
            lastSeq = std::max(lastSeq, seq);
            auto it = live.find(entry.Key);
            if (it != live.end()) {
                ++reading.SpentLines;
                if (it->second.Seq > seq)
                    continue;
            }
            livePosition[entry.Key] = lines;
            live[entry.Key] = std::move(entry);
        } else if (fields[0] == "D" && fields.size() == 3 && ParseSeq(fields[1], seq)) {
            QString key;
            if (!Decode(fields[2], key)) {
                ++reading.BadLines;
                badLines.push_back({lines, TBadLine::TShape::Note, false, TJournalKind::Match, QString(), 0});
                continue;
            }
            ++reading.SpentLines;
            reading.LastSeq = std::max(reading.LastSeq, seq);
            lastSeq = std::max(lastSeq, seq);
            lastTaken[key] = {lines, std::max(seq, lastTaken[key].second)};
            auto it = live.find(key);
            if (it != live.end() && it->second.Seq <= seq) {
                live.erase(it);
                ++reading.SpentLines;
            }
        } else if (fields[0] == "X" && fields.size() == 2 && ParseSeq(fields[1], seq)) {
            ++reading.SpentLines;
            reading.LastSeq = std::max(reading.LastSeq, seq);
            lastSeq = std::max(lastSeq, seq);
            for (auto it = live.begin(); it != live.end();) {
                if (it->second.Seq <= seq) {
                    lastTaken[it->first] = {lines, seq};
                    it = live.erase(it);
                    ++reading.SpentLines;
                } else {
                    ++it;
                }
            }
        } else {
            ++reading.BadLines;
            badLines.push_back({lines, TBadLine::TShape::Unknown, false, TJournalKind::Match, QString(), 0});
        }
    }
    // What each unread state's loss means now: none when a later state of
    // its record was read or the host took it; else it is lost, and an
    // earlier state read of the record waits in its place.
    std::map<QString, size_t> lostByKey;
    for (const TBadLine &bad : badLines) {
        if (bad.Shape == TBadLine::TShape::Unknown)
            ++reading.UnknownLines;
        if (bad.Shape != TBadLine::TShape::State)
            continue;
        if (!bad.KeyRead) {
            ++reading.LostUnknown;
            continue;
        }
        const auto livePlace = livePosition.find(bad.Key);
        const bool liveNow = live.count(bad.Key) > 0;
        if (liveNow && livePlace->second > bad.Position)
            continue;
        const auto taken = lastTaken.find(bad.Key);
        if (taken != lastTaken.end() && taken->second.first > bad.Position && taken->second.second >= bad.Seq)
            continue;
        // One line per record: its last unread state.
        const auto known = lostByKey.find(bad.Key);
        if (known != lostByKey.end()) {
            reading.LostChanges[known->second].EarlierStateWaits = liveNow;
            continue;
        }
        lostByKey[bad.Key] = reading.LostChanges.size();
        reading.LostChanges.push_back({bad.Kind, bad.Key, liveNow});
    }
    reading.Entries.reserve(live.size());
    for (auto &[key, entry] : live)
        reading.Entries.push_back(std::move(entry));
    std::sort(reading.Entries.begin(), reading.Entries.end(),
              [](const TJournalEntry &a, const TJournalEntry &b) { return a.Seq < b.Seq; });
    return reading;
}

TJournalReading ReadSendJournal(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return ReadSendJournal(buffer);
}

TJournalMessages BuildJournalMessages(const std::vector<TJournalEntry> &entries, const QString &password,
                                      const QString &tournamentCode)
{
    TJournalMessages messages;
    std::vector<TUploadPiece> pieces;
    bool update = false;
    bool newRecords = false;
    for (const TJournalEntry &entry : entries) {
        pieces.push_back({entry.Kind, nullptr, &entry.Record});
        (IsNewRecordKind(entry.Kind) ? newRecords : update) = true;
    }
    if (update)
        messages.Update = BuildUploadMessage(false, password, tournamentCode, pieces, &messages.Skipped);
    if (newRecords)
        messages.NewRecords = BuildUploadMessage(true, password, tournamentCode, pieces, &messages.Skipped);
    return messages;
}

// ---------------------------------------------------------------------------
// One journal

TSendJournal::TSendJournal(QString fileName, QString tournamentCode, std::function<void(const QString &)> log,
                           TJournalSync sync)
    : FFileName(std::move(fileName)), FCode(std::move(tournamentCode)), FLog(std::move(log)),
      FLock(std::make_unique<QLockFile>(FFileName + QStringLiteral(".lock"))), FSync(std::move(sync)),
      FEvents(std::make_unique<QObject>())
{
    // Held until the journal goes; a lock left by a station that no longer
    // runs is taken over.
    FLock->setStaleLockTime(0);
    QDir().mkpath(QFileInfo(FFileName).absolutePath());
    FOwned = FLock->tryLock(0);
    if (!FOwned)
        return;
    QFile file(FFileName);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return;
    const QString name = QFileInfo(FFileName).fileName();
    // A file that holds nothing at all was made by a write that did not
    // reach it (as on a full disk): nothing of it is lost, so it goes with
    // nothing to tell.
    if (file.size() == 0) {
        file.close();
        QFile::remove(FFileName);
        Log(QStringLiteral("Send journal %1 held nothing (no write reached it, as when the disk is full) and was "
                           "removed")
                .arg(name));
        ReleaseIfGone();
        return;
    }
    TJournalReading reading = ReadSendJournal(file);
    file.close();
    // A file that holds nothing but a torn line was cut while its first
    // line was written: that is no damage.
    const bool onlyTorn = reading.TornLastLine && reading.BadLines == 0 && reading.Entries.empty();
    if (reading.BadLines > 0 || (!reading.HasHeader && !onlyTorn) ||
        (reading.HasHeader && reading.TournamentCode != FCode)) {
        FDamaged = true;
        FDamage.FileName = name;
        FDamage.BadLines = reading.BadLines;
        FDamage.LostChanges = reading.LostChanges;
        FDamage.LostUnknown = reading.LostUnknown;
        FDamage.UnknownLines = reading.UnknownLines;
        FDamage.NoHeader = !reading.HasHeader;
        if (reading.HasHeader && reading.TournamentCode != FCode) {
            FDamage.OtherCode = reading.TournamentCode;
            FDamage.OtherChanges = int(reading.Entries.size());
        } else
            FDamage.CopyName = KeepDamagedCopy(FFileName);
        Log(DamagedJournalNotice(FDamage, FCode));
        // Another tournament's changes: neither sent nor written over.
        if (Foreign())
            return;
    }
    if (reading.TornLastLine)
        Log(QStringLiteral("Send journal %1: the last line was cut short (the station stopped while writing it) "
                           "and was skipped")
                .arg(name));
    FSeq = reading.LastSeq;
    for (TJournalEntry &entry : reading.Entries) {
        const QString key = entry.Key;
        FEntries[key] = TState{std::move(entry), true};
    }
    if (FEntries.empty()) {
        QFile::remove(FFileName);
        ReleaseIfGone();
        return;
    }
    FHeaderWritten = true;
    if (reading.TornLastLine || reading.BadLines > 0 || reading.SpentLines > 0 || !reading.HasHeader)
        Rewrite();
}

TSendJournal::~TSendJournal()
{
    // The writer makes what was written durable before it ends; an event
    // of it not yet taken goes with FEvents.
    FWriter.reset();
    FOpen.reset();
    FEvents.reset();
}

bool TSendJournal::TakeDamage(TJournalDamage &damage)
{
    if (!FDamaged)
        return false;
    FDamaged = false;
    damage = FDamage;
    return true;
}

void TSendJournal::Log(const QString &text) const
{
    if (FLog)
        FLog(text);
}

// The open file, shared with the writer thread while it syncs it: the
// last of the two to let go closes it.
struct TSendJournal::TOpenFile {
    QFile File;
    explicit TOpenFile(const QString &name) : File(name) {}
};

// Makes what was written to a file durable on the disk, beside the main
// thread: a request while a sync runs is served by the next, which covers
// every write made before it (the order of the writes is the order they
// were made in, on the main thread). A sync that fails is reported (the
// system's error number), and so is the first that succeeds after one.
class TSendJournal::TWriter {
public:
    TWriter(TJournalSync sync, std::function<void(int)> report)
        : FSync(std::move(sync)), FReport(std::move(report)), FThread([this] { Run(); })
    {
    }
    ~TWriter()
    {
        {
            std::lock_guard lock(FLock);
            FStop = true;
        }
        FSignal.notify_all();
        FThread.join();
    }
    void Request(std::shared_ptr<TOpenFile> file)
    {
        {
            std::lock_guard lock(FLock);
            FPending = std::move(file);
        }
        FSignal.notify_all();
    }

private:
    void Run()
    {
        std::unique_lock lock(FLock);
        for (;;) {
            FSignal.wait(lock, [this] { return FStop || FPending; });
            std::shared_ptr<TOpenFile> file = std::move(FPending);
            if (!file && FStop)
                return;
            lock.unlock();
            if (file) {
                const int error = FSync(file->File.handle());
                if (error != 0 || FFailed)
                    FReport(error);
                FFailed = error != 0;
            }
            file.reset();
            lock.lock();
        }
    }

    TJournalSync FSync;
    std::function<void(int)> FReport;
    // The last sync failed (the writer's thread only).
    bool FFailed = false;
    std::mutex FLock;
    std::condition_variable FSignal;
    std::shared_ptr<TOpenFile> FPending;
    bool FStop = false;
    std::thread FThread;
};

void TSendJournal::SetWriteState(bool failed, const QString &error)
{
    // The change is still queued and goes to the host in this run; only a
    // crash would lose it now. Said once until a write succeeds again.
    if (failed && !FWriteFailed)
        Log(QStringLiteral("Send journal %1 could not be written: %2").arg(FFileName, error));
    FWriteFailed = failed;
    FWriteError = failed ? error : QString();
}

void TSendJournal::AppendLine(const QByteArray &line)
{
    // A lock that could not be made (the folder cannot be written) is
    // tried again at each write.
    if (!FOwned && !HeldByAnother()) {
        QDir().mkpath(QFileInfo(FFileName).absolutePath());
        FOwned = FLock->tryLock(0);
    }
    if (!FOwned) {
        // Another station's file: this one never writes it.
        if (!FWriteFailed)
            Log(QStringLiteral("Send journal %1 could not be written: %2")
                    .arg(FFileName, HeldByAnother() ? QStringLiteral("another station holds it")
                                                    : QStringLiteral("its lock cannot be made")));
        FWriteError = HeldByAnother() ? QStringLiteral("another station holds it")
                                      : QStringLiteral("its folder cannot be written");
        FWriteFailed = true;
        return;
    }
    // After a failed write the file lacks what came meanwhile, and after a
    // failed sync the disk may lack what the file held: it is written
    // again whole, with every state still waiting.
    if (FWriteFailed || FSyncLost) {
        Rewrite();
        return;
    }
    QByteArray bytes;
    if (!FHeaderWritten)
        bytes = Line({Magic, Encode(FCode)});
    bytes += line;
    QString error;
    if (!FOpen) {
        QDir().mkpath(QFileInfo(FFileName).absolutePath());
        auto open = std::make_shared<TOpenFile>(FFileName);
        // Unbuffered: each write is the system's (in its cache) when it returns.
        if (open->File.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
            FOpen = std::move(open);
        else
            error = open->File.errorString();
    }
    if (FOpen && FOpen->File.write(bytes) == bytes.size()) {
        FHeaderWritten = true;
        SetWriteState(false, QString());
        RequestSync(FOpen);
        return;
    }
    if (FOpen)
        error = FOpen->File.errorString();
    // Opened again at the next write.
    FOpen.reset();
    SetWriteState(true, error);
}

// The header and the entries still waiting, in place of what the file held.
void TSendJournal::Rewrite()
{
    if (!FOwned)
        return;
    // The file is replaced: the next write opens the new one.
    FOpen.reset();
    std::vector<const TJournalEntry *> entries;
    for (const auto &[key, state] : FEntries)
        entries.push_back(&state.Entry);
    std::sort(entries.begin(), entries.end(),
              [](const TJournalEntry *a, const TJournalEntry *b) { return a->Seq < b->Seq; });
    QByteArray bytes = Line({Magic, Encode(FCode)});
    for (const TJournalEntry *entry : entries)
        bytes += PutLine(*entry);
    QDir().mkpath(QFileInfo(FFileName).absolutePath());
    QSaveFile file(FFileName);
    const bool written = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
    FHeaderWritten = true;
    SetWriteState(!written, written ? QString() : file.errorString());
    if (!written)
        return;
    // The new file is made durable by the writer thread as every write is
    // (the next write opens it again).
    FSyncLost = false;
    auto rewritten = std::make_shared<TOpenFile>(FFileName);
    if (rewritten->File.open(QIODevice::WriteOnly | QIODevice::Append))
        RequestSync(std::move(rewritten));
}

void TSendJournal::RequestSync(std::shared_ptr<TOpenFile> file)
{
    if (!FWriter)
        FWriter = std::make_unique<TWriter>(FSync ? FSync : TJournalSync(SyncToDiskDefault), [this](int error) {
            // From the writer thread: taken by the main thread's events.
            QMetaObject::invokeMethod(
                FEvents.get(), [this, error] { Synced(error); }, Qt::QueuedConnection);
        });
    FWriter->Request(std::move(file));
}

void TSendJournal::Synced(int error)
{
    if (error != 0)
        FSyncLost = true;
    const QString text = error != 0 ? qt_error_string(error) : QString();
    if (text == FSyncError)
        return;
    if (error != 0)
        Log(QStringLiteral("Send journal %1 could not be made durable on the disk: %2").arg(FFileName, text));
    else
        Log(QStringLiteral("Send journal %1 is made durable on the disk again").arg(FFileName));
    FSyncError = text;
    Changed();
}

void TSendJournal::RemoveWhenEmpty()
{
    if (!FEntries.empty() || !FOwned)
        return;
    FOpen.reset();
    QFile::remove(FFileName);
    FHeaderWritten = false;
    ReleaseIfGone();
}

void TSendJournal::ReleaseIfGone()
{
    // The lock goes with the file, unless the station keeps the file's name
    // for its next change.
    if (FReserved || !FOwned || !FEntries.empty() || QFile::exists(FFileName))
        return;
    FLock->unlock();
    FOwned = false;
}

void TSendJournal::Reserve()
{
    FReserved = true;
    if (!FOwned && !HeldByAnother()) {
        QDir().mkpath(QFileInfo(FFileName).absolutePath());
        FOwned = FLock->tryLock(0);
    }
}

qint64 TSendJournal::Put(TJournalEntry entry)
{
    entry.Seq = ++FSeq;
    const QByteArray line = PutLine(entry);
    const qint64 seq = entry.Seq;
    const QString key = entry.Key;
    FEntries[key] = TState{std::move(entry), false};
    AppendLine(line);
    Changed();
    return seq;
}

qint64 TSendJournal::LastSeq(const QString &key) const
{
    const auto it = FEntries.find(key);
    return it == FEntries.end() ? 0 : it->second.Entry.Seq;
}

void TSendJournal::Taken(const std::vector<std::pair<QString, qint64>> &keys)
{
    QByteArray lines;
    for (const auto &[key, seq] : keys) {
        const auto it = FEntries.find(key);
        if (it == FEntries.end() || seq <= 0 || it->second.Entry.Seq > seq)
            continue;
        FEntries.erase(it);
        lines += Line({"D", QByteArray::number(seq), Encode(key)});
    }
    if (lines.isEmpty())
        return;
    if (FEntries.empty())
        RemoveWhenEmpty();
    else
        AppendLine(lines);
    Changed();
}

void TSendJournal::TakeAll()
{
    if (FEntries.empty())
        return;
    FEntries.clear();
    RemoveWhenEmpty();
    Changed();
}

bool TSendJournal::HeldByAnother() const
{
    return !FOwned && FLock->error() == QLockFile::LockFailedError;
}

void TSendJournal::Changed()
{
    if (OnChanged)
        OnChanged(*this);
}

std::vector<TJournalEntry> TSendJournal::Carried() const
{
    std::vector<TJournalEntry> carried;
    for (const auto &[key, state] : FEntries)
        if (state.Carried)
            carried.push_back(state.Entry);
    std::sort(carried.begin(), carried.end(),
              [](const TJournalEntry &a, const TJournalEntry &b) { return a.Seq < b.Seq; });
    return carried;
}

void TSendJournal::TakeCarried()
{
    std::vector<std::pair<QString, qint64>> keys;
    for (const auto &[key, state] : FEntries)
        if (state.Carried)
            keys.emplace_back(key, state.Entry.Seq);
    Taken(keys);
}

void TSendJournal::CarryOver(const std::vector<std::pair<QString, qint64>> &keys)
{
    for (const auto &[key, seq] : keys) {
        const auto it = FEntries.find(key);
        if (it != FEntries.end() && it->second.Entry.Seq == seq)
            it->second.Carried = true;
    }
}

// ---------------------------------------------------------------------------
// The folder

TSendJournals::TSendJournals(QString folder, std::function<void(const QString &)> log, TJournalSync sync)
    : FFolder(std::move(folder)), FLog(std::move(log)), FSync(std::move(sync))
{
}

TSendJournals::~TSendJournals() = default;

QString TSendJournals::FileNameFor(const QString &tournamentCode, int slot) const
{
    const QString station = slot > 1 ? QStringLiteral(".%1").arg(slot) : QString();
    return QDir(FFolder).filePath(FilePrefix + EncodeCode(tournamentCode) + station + FileSuffix);
}

TSendJournal &TSendJournals::Open(const QString &fileName, const QString &tournamentCode)
{
    auto &journal = FJournals[fileName];
    // A file another station held when it was last asked for is tried
    // again: that station may have stopped since. A file read for another
    // tournament than this one that holds nothing of it now (it names
    // another in its header, or what it carried went) is read again.
    const bool inUse = OwnsJournal(journal.get());
    const bool otherCode = journal && journal->TournamentCode() != tournamentCode && journal->Count() == 0;
    if (!journal || ((!journal->Owned() || otherCode) && !inUse)) {
        journal.reset();
        journal = std::make_unique<TSendJournal>(fileName, tournamentCode, FLog, FSync);
        journal->OnChanged = [this](TSendJournal &changed) {
            if (OnJournalChanged)
                OnJournalChanged(changed);
        };
    }
    return *journal;
}

TSendJournal &TSendJournals::Journal(const QString &tournamentCode)
{
    if (TSendJournal *own = FOwn[tournamentCode])
        return *own;
    TSendJournal *journal = nullptr;
    for (int slot = 1; slot <= MaxStations; ++slot) {
        const QString fileName = FileNameFor(tournamentCode, slot);
        // A file left by a station that stopped is this station's now,
        // with what it carries.
        journal = &Open(fileName, tournamentCode);
        // A folder that cannot be written: this file, tried at each write.
        if ((journal->Owned() && !journal->Foreign() && journal->TournamentCode() == tournamentCode) ||
            (!journal->Owned() && !journal->HeldByAnother()))
            break;
    }
    // Every file is held: the last one, which cannot be written, says so.
    FOwn[tournamentCode] = journal;
    journal->Reserve();
    return *journal;
}

void TSendJournals::RemoveStaleLocks()
{
    const QDir folder(FFolder);
    const QStringList names =
        folder.entryList({FilePrefix + u'*' + FileSuffix + QStringLiteral(".lock")}, QDir::Files, QDir::Name);
    for (const QString &name : names) {
        const QString journal = folder.filePath(name.chopped(5));
        const auto held = FJournals.find(journal);
        if ((held != FJournals.end() && held->second->Owned()) || QFile::exists(journal))
            continue;
        // Left by a station that no longer runs: taken and let go, which
        // removes it. One a running station holds stays.
        QLockFile lock(folder.filePath(name));
        lock.setStaleLockTime(0);
        if (lock.tryLock(0))
            lock.unlock();
    }
}

std::vector<TSendJournal *> TSendJournals::JournalsOf(const QString &tournamentCode)
{
    RemoveStaleLocks();
    std::vector<TSendJournal *> journals{&Journal(tournamentCode)};
    for (const TFile &file : Files()) {
        if (file.Code != tournamentCode)
            continue;
        TSendJournal &journal = Open(file.Name, file.Code);
        if (journal.Owned() && &journal != journals.front() && journal.TournamentCode() == tournamentCode)
            journals.push_back(&journal);
    }
    // Files named for another tournament whose changes were made for this
    // one, taken over (Adopt).
    for (const auto &[name, journal] : FJournals)
        if (journal->TournamentCode() == tournamentCode && journal->Owned() && !journal->Foreign() &&
            std::find(journals.begin(), journals.end(), journal.get()) == journals.end())
            journals.push_back(journal.get());
    return journals;
}

bool TSendJournals::OwnsJournal(const TSendJournal *journal) const
{
    if (!journal)
        return false;
    for (const auto &[code, own] : FOwn)
        if (own == journal)
            return true;
    return false;
}

namespace {
// How many changes the journal file holds whose header names the
// tournament; 0 for none, another tournament's or a file that cannot be
// read.
int ChangesMadeFor(const QString &fileName, const QString &tournamentCode)
{
    QFile journal(fileName);
    if (!journal.open(QIODevice::ReadOnly))
        return 0;
    const TJournalReading reading = ReadSendJournal(journal);
    return reading.HasHeader && reading.TournamentCode == tournamentCode ? int(reading.Entries.size()) : 0;
}
} // namespace

std::vector<TMisfiledJournal> TSendJournals::MisfiledJournals(const QString &tournamentCode)
{
    std::vector<TMisfiledJournal> misfiled;
    for (const TFile &file : Files()) {
        if (file.Code == tournamentCode)
            continue;
        const auto held = FJournals.find(file.Name);
        std::unique_ptr<QLockFile> lock;
        if (held != FJournals.end() && held->second->Owned()) {
            // Read for its name's tournament and found to be another's:
            // this station holds it and has written nothing to it.
            if (!held->second->Foreign())
                continue;
        } else {
            // No running station may hold it.
            lock = std::make_unique<QLockFile>(file.Name + QStringLiteral(".lock"));
            lock->setStaleLockTime(0);
            if (!lock->tryLock(0))
                continue;
        }
        if (const int changes = ChangesMadeFor(file.Name, tournamentCode); changes > 0)
            misfiled.push_back({file.Name, file.Code, changes});
    }
    return misfiled;
}

std::vector<TJournalHeldElsewhere> TSendJournals::HeldOnOtherComputers(const QString &tournamentCode) const
{
    std::vector<TJournalHeldElsewhere> held;
    const QString here = QSysInfo::machineHostName();
    for (const TFile &file : Files()) {
        if (file.Code != tournamentCode)
            continue;
        if (const auto open = FJournals.find(file.Name); open != FJournals.end() && open->second->Owned())
            continue;
        // Only read: the lock stays whoever holds it.
        const QLockFile lock(file.Name + QStringLiteral(".lock"));
        qint64 pid = 0;
        QString hostName;
        QString application;
        if (!lock.getLockInfo(&pid, &hostName, &application) || hostName.isEmpty() || hostName == here)
            continue;
        if (const int changes = ChangesMadeFor(file.Name, tournamentCode); changes > 0)
            held.push_back({file.Name, hostName, changes});
    }
    return held;
}

TSendJournal *TSendJournals::Adopt(const QString &fileName, const QString &tournamentCode)
{
    const auto held = FJournals.find(fileName);
    if (held != FJournals.end() && OwnsJournal(held->second.get()))
        return nullptr;
    // Read again as the header's tournament's journal, with its lock.
    TSendJournal &journal = Open(fileName, tournamentCode);
    if (!journal.Owned() || journal.Foreign() || journal.TournamentCode() != tournamentCode)
        return nullptr;
    return &journal;
}

QString TSendJournals::GiveUp(const QString &fileName)
{
    const auto held = FJournals.find(fileName);
    if (held != FJournals.end() && OwnsJournal(held->second.get()))
        return QString();
    std::unique_ptr<QLockFile> lock;
    if (held == FJournals.end() || !held->second->Owned()) {
        lock = std::make_unique<QLockFile>(fileName + QStringLiteral(".lock"));
        lock->setStaleLockTime(0);
        if (!lock->tryLock(0))
            return QString();
    }
    // Nothing goes without its copy.
    const QString copy = KeepDamagedCopy(fileName);
    if (copy.isEmpty() || !QFile::remove(fileName))
        return QString();
    if (held != FJournals.end())
        FJournals.erase(held);
    return copy;
}

void TSendJournals::SetTournament(const QString &tournamentCode)
{
    FCurrent = &Journal(tournamentCode);
}

std::vector<TSendJournals::TFile> TSendJournals::Files() const
{
    std::vector<TFile> files;
    const QStringList names = QDir(FFolder).entryList({FilePrefix + u'*' + FileSuffix}, QDir::Files, QDir::Name);
    for (const QString &name : names) {
        TFile file;
        file.Name = QDir(FFolder).filePath(name);
        QString encoded = name.mid(FilePrefix.size(), name.size() - FilePrefix.size() - FileSuffix.size());
        // "<code>.<slot>": the code's own dots are written as %2E.
        const qsizetype dot = encoded.lastIndexOf(u'.');
        if (dot >= 0) {
            bool ok = false;
            file.Slot = encoded.mid(dot + 1).toInt(&ok);
            if (!ok || file.Slot < 2)
                continue;
            encoded.truncate(dot);
        }
        file.Code = QUrl::fromPercentEncoding(encoded.toLatin1());
        // Only a name this folder would give the code: another is no
        // journal of ours.
        if (FileNameFor(file.Code, file.Slot) == file.Name)
            files.push_back(std::move(file));
    }
    return files;
}

std::vector<std::pair<QString, QString>> TSendJournals::WaitingJournals()
{
    std::vector<std::pair<QString, QString>> waiting;
    for (const TFile &file : Files()) {
        const auto held = FJournals.find(file.Name);
        if (held != FJournals.end() && held->second->Owned() && !held->second->Foreign()) {
            if (!held->second->Carried().empty())
                waiting.emplace_back(held->second->TournamentCode(), file.Name);
            continue;
        }
        // Another station's file is looked at, never written: only when no
        // running station holds it, since that one sends what it holds.
        QLockFile lock(file.Name + QStringLiteral(".lock"));
        if (held == FJournals.end() || !held->second->Owned()) {
            lock.setStaleLockTime(0);
            if (!lock.tryLock(0))
                continue;
        }
        // The changes are the tournament's the header names.
        QFile journal(file.Name);
        if (!journal.open(QIODevice::ReadOnly))
            continue;
        const TJournalReading reading = ReadSendJournal(journal);
        if (!reading.Entries.empty())
            waiting.emplace_back(reading.HasHeader ? reading.TournamentCode : file.Code, file.Name);
    }
    return waiting;
}
