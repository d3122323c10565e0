#include "hostlink/send_journal.h"

#include "common/text_compare.h"
#include "hostlink/upload_records.h"
#include "hostlink/wire/fxmc_xml.h"
#include "model/draws/match.h"
#include "model/draws/match_warning.h"
#include "model/people/payment.h"
#include "model/people/player.h"
#include "model/schedule/court.h"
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

// The record group of one upload, built into a scratch message.
template <typename Build>
QString UploadRecord(Build &&build)
{
    TFXMCXml xml;
    TXMLNode *node = build(xml, xml.AddGroup(xml.XmlRoot(), QStringLiteral("Tournament")));
    return node ? node->AsString() : QString();
}

TJournalEntry Entry(TJournalKind kind, QString key, QString record)
{
    TJournalEntry entry;
    entry.Kind = kind;
    entry.Key = std::move(key);
    entry.Record = std::move(record);
    return entry;
}

QString GroupOf(TJournalKind kind)
{
    switch (kind) {
    case TJournalKind::Match:
        return QStringLiteral("Matches");
    case TJournalKind::Court:
        return QStringLiteral("Courts");
    case TJournalKind::Player:
        return QStringLiteral("Players");
    case TJournalKind::MatchWarning:
    case TJournalKind::NewMatchWarning:
        return QStringLiteral("MatchWarnings");
    case TJournalKind::Payment:
    case TJournalKind::NewPayment:
        return QStringLiteral("Payments");
    }
    return QString();
}

void CopyNode(const TXMLNode &from, TXMLNode &to)
{
    to.SetEncodedText(from.EncodedText());
    for (int i = 0; i < from.Attributes().Count(); ++i) {
        const TXMLAttribute *a = from.Attributes().Items(i);
        to.Attributes().AddAttribute(a->Name, a->Value);
    }
    for (int i = 0; i < from.Nodes().Count(); ++i) {
        const TXMLNode *child = from.Nodes().Items(i);
        CopyNode(*child, *to.Nodes().Add(child->Name()));
    }
}

// The record's element into the group; false when its text holds no
// single whole element.
bool AddRecordText(TXMLNode *group, const QString &record)
{
    try {
        TSimpleXML doc;
        doc.SetMemoryBudget(64 * qint64(record.size()) + 65536);
        doc.LoadFromString(record);
        if (doc.OverBudget() || doc.Document()->Nodes().Count() != 1)
            return false;
        const TXMLNode *element = doc.Document()->Nodes().Items(0);
        if (!element->EndTagSeen() || !SameText(element->Name(), QStringLiteral("GROUP")))
            return false;
        CopyNode(*element, *group->Nodes().Add(element->Name()));
        return true;
    } catch (const std::exception &) {
        return false;
    }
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
    return kind == TJournalKind::NewMatchWarning || kind == TJournalKind::NewPayment;
}

QString JournalKey(const TMatch &match)
{
    return QStringLiteral("M%1").arg(match.ID);
}

QString JournalKey(const TCourt &court)
{
    return QStringLiteral("C%1").arg(court.ID);
}

QString JournalKey(const TPlayer &player)
{
    return QStringLiteral("P%1").arg(player.ID);
}

// A record made at the station keeps its GUID when the host gives it an
// ID, so its key stays the same across that step.
QString JournalKey(const TMatchWarning &warning)
{
    return warning.GUID.isEmpty() ? QStringLiteral("W%1").arg(warning.ID) : QStringLiteral("W{") + warning.GUID + u'}';
}

QString JournalKey(const TPayment &payment)
{
    return payment.GUID.isEmpty() ? QStringLiteral("Y%1").arg(payment.ID) : QStringLiteral("Y{") + payment.GUID + u'}';
}

TJournalEntry JournalEntryOf(const TMatch &match)
{
    return Entry(TJournalKind::Match, JournalKey(match),
                 UploadRecord([&](TFXMCXml &xml, TXMLNode *t) { return AddMatchUpload(xml, t, match); }));
}

TJournalEntry JournalEntryOf(const TCourt &court)
{
    return Entry(TJournalKind::Court, JournalKey(court),
                 UploadRecord([&](TFXMCXml &xml, TXMLNode *t) { return AddCourtUpload(xml, t, court); }));
}

TJournalEntry JournalEntryOf(const TPlayer &player)
{
    return Entry(TJournalKind::Player, JournalKey(player),
                 UploadRecord([&](TFXMCXml &xml, TXMLNode *t) { return AddPlayerUpload(xml, t, player); }));
}

TJournalEntry JournalEntryOf(const TMatchWarning &warning)
{
    const TJournalKind kind = warning.ID > 0 ? TJournalKind::MatchWarning : TJournalKind::NewMatchWarning;
    return Entry(kind, JournalKey(warning),
                 UploadRecord([&](TFXMCXml &xml, TXMLNode *t) { return AddMatchWarningUpload(xml, t, warning); }));
}

TJournalEntry JournalEntryOf(const TPayment &payment)
{
    const bool known = payment.ID > 0;
    return Entry(known ? TJournalKind::Payment : TJournalKind::NewPayment, JournalKey(payment),
                 UploadRecord([&](TFXMCXml &xml, TXMLNode *t) {
                     return AddPaymentUpload(xml, t, payment,
                                             known ? TPaymentUpload::SendUpdate : TPaymentUpload::AddRecord);
                 }));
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
            if (!kindOk || kind < int(TJournalKind::Match) || kind > int(TJournalKind::NewPayment) ||
                !Decode(fields[3], entry.Key) || !Decode(fields[4], entry.Record)) {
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
    std::vector<const TJournalEntry *> ordered;
    for (const TJournalEntry &entry : entries)
        ordered.push_back(&entry);
    // Matches, courts, players, warnings, payments; in the order written.
    const auto rank = [](TJournalKind kind) {
        switch (kind) {
        case TJournalKind::NewMatchWarning:
            return int(TJournalKind::MatchWarning);
        case TJournalKind::NewPayment:
            return int(TJournalKind::Payment);
        default:
            return int(kind);
        }
    };
    std::stable_sort(ordered.begin(), ordered.end(),
                     [&](const TJournalEntry *a, const TJournalEntry *b) { return rank(a->Kind) < rank(b->Kind); });
    for (const TJournalEntry *entry : ordered) {
        auto &message = IsNewRecordKind(entry->Kind) ? messages.NewRecords : messages.Update;
        if (!message)
            message = std::make_unique<TFXMCXml>(IsNewRecordKind(entry->Kind) ? QStringLiteral("ADDRECORD")
                                                                              : QStringLiteral("SENDUPDATE"),
                                                 password, tournamentCode);
        TXMLNode *update = message->GetGroup(message->XmlRoot(), QStringLiteral("Update"));
        if (!update)
            update = message->AddGroup(message->XmlRoot(), QStringLiteral("Update"));
        TXMLNode *tournament = message->GetGroup(update, QStringLiteral("Tournament"));
        if (!tournament)
            tournament = message->AddGroup(update, QStringLiteral("Tournament"));
        const QString groupName = GroupOf(entry->Kind);
        TXMLNode *group = message->GetGroup(tournament, groupName);
        if (!group)
            group = message->AddGroup(tournament, groupName);
        if (!AddRecordText(group, entry->Record))
            ++messages.Skipped;
    }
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

void TSendJournal::SetWriteState(bool failed, const QString &error)
{
    const bool changed = failed != FWriteFailed || (failed && error != FWriteError);
    FWriteFailed = failed;
    FWriteError = failed ? error : QString();
    if (changed && OnWriteStateChanged)
        OnWriteStateChanged();
}

void TSendJournal::AppendLine(const QByteArray &line)
{
    // After a failed write the file lacks what came meanwhile: it is
    // written again whole, with every state still waiting.
    if (FWriteFailed) {
        Rewrite();
        return;
    }
    QByteArray bytes;
    if (!FHeaderWritten)
        bytes = Line({Magic, Encode(FCode)});
    bytes += line;
    QDir().mkpath(QFileInfo(FFileName).absolutePath());
    QFile file(FFileName);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append) && file.write(bytes) == bytes.size() && file.flush()) {
        SyncToDisk(file);
        file.close();
        FHeaderWritten = true;
        SetWriteState(false, QString());
        return;
    }
    // The change is still queued and goes to the host in this run; only a
    // crash would lose it now. Said once until a write succeeds again.
    Log(QStringLiteral("Send journal %1 could not be written: %2").arg(FFileName, file.errorString()));
    SetWriteState(true, file.errorString());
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
    QDir().mkpath(QFileInfo(FFileName).absolutePath());
    QSaveFile file(FFileName);
    const bool written = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
    FHeaderWritten = true;
    if (written) {
        SetWriteState(false, QString());
        return;
    }
    if (!FWriteFailed)
        Log(QStringLiteral("Send journal %1 could not be written: %2").arg(FFileName, file.errorString()));
    SetWriteState(true, file.errorString());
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
    const QByteArray line = PutLine(entry);
    const qint64 seq = entry.Seq;
    const QString key = entry.Key;
    FEntries[key] = TState{std::move(entry), false};
    AppendLine(line);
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
    if (!journal) {
        journal = std::make_unique<TSendJournal>(FileNameFor(tournamentCode), tournamentCode, FLog);
        journal->OnWriteStateChanged = [this] {
            if (OnWriteStateChanged)
                OnWriteStateChanged();
        };
    }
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
