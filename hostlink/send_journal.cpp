#include "hostlink/send_journal.h"

#include "hostlink/wire/fxmc_xml.h"
#include "xml/simple_xml.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>

#include <algorithm>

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

void SyncToDisk(QFile &file)
{
#if defined(Q_OS_WIN)
    _commit(file.handle());
#else
    ::fsync(file.handle());
#endif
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

} // namespace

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

TJournalReading ReadSendJournal(QIODevice &device)
{
    TJournalReading reading;
    std::map<QString, TJournalEntry> live;
    int lines = 0;
    while (!device.atEnd()) {
        QByteArray line = device.readLine(MaxJournalLineBytes + 1);
        if (line.isEmpty())
            break;
        ++lines;
        if (!line.endsWith('\n')) {
            if (line.size() >= MaxJournalLineBytes) {
                // Too long: skip to its end.
                ++reading.BadLines;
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
            continue;
        }
        const QList<QByteArray> fields = line.left(lastBlank).split(' ');
        qint64 seq = 0;
        if (fields[0] == Magic && fields.size() == 2 && lines == 1) {
            reading.HasHeader = Decode(fields[1], reading.TournamentCode);
            if (!reading.HasHeader)
                ++reading.BadLines;
        } else if (fields[0] == "P" && fields.size() == 5 && ParseSeq(fields[1], seq)) {
            bool kindOk = false;
            const int kind = fields[2].toInt(&kindOk);
            TJournalEntry entry;
            if (!kindOk || !IsUploadKindNumber(kind) || !Decode(fields[3], entry.Key) ||
                !Decode(fields[4], entry.Record)) {
                ++reading.BadLines;
                continue;
            }
            entry.Kind = TJournalKind(kind);
            entry.Seq = seq;
            reading.LastSeq = std::max(reading.LastSeq, seq);
            auto it = live.find(entry.Key);
            if (it != live.end()) {
                ++reading.SpentLines;
                if (it->second.Seq > seq)
                    continue;
            }
            live[entry.Key] = std::move(entry);
        } else if (fields[0] == "D" && fields.size() == 3 && ParseSeq(fields[1], seq)) {
            QString key;
            if (!Decode(fields[2], key)) {
                ++reading.BadLines;
                continue;
            }
            ++reading.SpentLines;
            reading.LastSeq = std::max(reading.LastSeq, seq);
            auto it = live.find(key);
            if (it != live.end() && it->second.Seq <= seq) {
                live.erase(it);
                ++reading.SpentLines;
            }
        } else if (fields[0] == "X" && fields.size() == 2 && ParseSeq(fields[1], seq)) {
            ++reading.SpentLines;
            reading.LastSeq = std::max(reading.LastSeq, seq);
            for (auto it = live.begin(); it != live.end();) {
                if (it->second.Seq <= seq) {
                    it = live.erase(it);
                    ++reading.SpentLines;
                } else {
                    ++it;
                }
            }
        } else {
            ++reading.BadLines;
        }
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

TSendJournal::TSendJournal(QString fileName, QString tournamentCode, std::function<void(const QString &)> log)
    : FFileName(std::move(fileName)), FCode(std::move(tournamentCode)), FLog(std::move(log))
{
    QFile file(FFileName);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return;
    TJournalReading reading = ReadSendJournal(file);
    file.close();
    const QString name = QFileInfo(FFileName).fileName();
    if (reading.TornLastLine)
        Log(QStringLiteral("Send journal %1: the last line was cut short (the station stopped while writing it) "
                           "and was skipped")
                .arg(name));
    if (reading.BadLines > 0)
        Log(QStringLiteral("Send journal %1: %2 unreadable line(s) skipped").arg(name).arg(reading.BadLines));
    FSeq = reading.LastSeq;
    for (TJournalEntry &entry : reading.Entries) {
        const QString key = entry.Key;
        FEntries[key] = TState{std::move(entry), true};
    }
    if (FEntries.empty()) {
        QFile::remove(FFileName);
        return;
    }
    FHeaderWritten = true;
    if (reading.TornLastLine || reading.BadLines > 0 || reading.SpentLines > 0 || !reading.HasHeader)
        Rewrite();
}

TSendJournal::~TSendJournal() = default;

void TSendJournal::Log(const QString &text) const
{
    if (FLog)
        FLog(text);
}

void TSendJournal::AppendLine(const QByteArray &line)
{
    QByteArray bytes;
    if (!FHeaderWritten)
        bytes = Line({Magic, Encode(FCode)});
    bytes += line;
    // After a failed write the file may end inside a line: this one starts
    // a line of its own.
    if (FWriteFailed)
        bytes.prepend('\n');
    QDir().mkpath(QFileInfo(FFileName).absolutePath());
    QFile file(FFileName);
    const bool failedBefore = FWriteFailed;
    FWriteFailed = true;
    if (file.open(QIODevice::WriteOnly | QIODevice::Append) && file.write(bytes) == bytes.size() && file.flush()) {
        SyncToDisk(file);
        file.close();
        FHeaderWritten = true;
        FWriteFailed = false;
        return;
    }
    // The change is still queued and goes to the host in this run; only a
    // crash would lose it now. Said once until a write succeeds again.
    if (!failedBefore)
        Log(QStringLiteral("Send journal %1 could not be written: %2").arg(FFileName, file.errorString()));
}

// The header and the entries still waiting, in place of what the file held.
void TSendJournal::Rewrite()
{
    std::vector<const TJournalEntry *> entries;
    for (const auto &[key, state] : FEntries)
        entries.push_back(&state.Entry);
    std::sort(entries.begin(), entries.end(),
              [](const TJournalEntry *a, const TJournalEntry *b) { return a->Seq < b->Seq; });
    QByteArray bytes = Line({Magic, Encode(FCode)});
    for (const TJournalEntry *entry : entries)
        bytes += PutLine(*entry);
    QSaveFile file(FFileName);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size())
        FWriteFailed = !file.commit();
    else
        FWriteFailed = true;
    FHeaderWritten = true;
}

void TSendJournal::RemoveWhenEmpty()
{
    if (!FEntries.empty())
        return;
    QFile::remove(FFileName);
    FHeaderWritten = false;
}

qint64 TSendJournal::Put(TJournalEntry entry)
{
    entry.Seq = ++FSeq;
    AppendLine(PutLine(entry));
    const qint64 seq = entry.Seq;
    const QString key = entry.Key;
    FEntries[key] = TState{std::move(entry), false};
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
}

void TSendJournal::TakeAll()
{
    if (FEntries.empty())
        return;
    FEntries.clear();
    RemoveWhenEmpty();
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

// ---------------------------------------------------------------------------
// The folder

TSendJournals::TSendJournals(QString folder, std::function<void(const QString &)> log)
    : FFolder(std::move(folder)), FLog(std::move(log))
{
}

TSendJournals::~TSendJournals() = default;

QString TSendJournals::FileNameFor(const QString &tournamentCode) const
{
    return QDir(FFolder).filePath(FilePrefix + EncodeCode(tournamentCode) + FileSuffix);
}

TSendJournal &TSendJournals::Journal(const QString &tournamentCode)
{
    auto &journal = FJournals[tournamentCode];
    if (!journal)
        journal = std::make_unique<TSendJournal>(FileNameFor(tournamentCode), tournamentCode, FLog);
    return *journal;
}

void TSendJournals::SetTournament(const QString &tournamentCode)
{
    FCurrent = &Journal(tournamentCode);
}

std::vector<std::pair<QString, QString>> TSendJournals::WaitingJournals()
{
    std::vector<std::pair<QString, QString>> waiting;
    const QStringList files = QDir(FFolder).entryList({FilePrefix + u'*' + FileSuffix}, QDir::Files, QDir::Name);
    for (const QString &file : files) {
        const QString encoded = file.mid(FilePrefix.size(), file.size() - FilePrefix.size() - FileSuffix.size());
        const QString code = QUrl::fromPercentEncoding(encoded.toLatin1());
        // Only a name this folder would give the code: another is no
        // journal of ours.
        if (FileNameFor(code) != QDir(FFolder).filePath(file))
            continue;
        TSendJournal &journal = Journal(code);
        if (!journal.Carried().empty())
            waiting.emplace_back(code, journal.FileName());
    }
    return waiting;
}
