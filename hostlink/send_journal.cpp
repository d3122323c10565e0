#include "hostlink/send_journal.h"

#include "hostlink/wire/fxmc_xml.h"
#include "model/base/date_texts.h"
#include "model/people/player.h"
#include "model/tournament/tournament.h"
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
#include <limits>
#include <map>
#include <mutex>
#include <optional>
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

namespace {

// A player's name as a notice gives it: a name as long as a host may send
// (which would make the balloon taller than the window) ends in "..." (one
// character) after its first MaxNoticeNameLength - 1 characters.
QString NameInNotice(const QString &name)
{
    if (name.size() <= MaxNoticeNameLength)
        return name;
    qsizetype keep = MaxNoticeNameLength - 1;
    if (name[keep - 1].isHighSurrogate())
        --keep;
    return name.left(keep) + QChar(0x2026);
}

// What a payment's or a warning's record names, as the desk knows it: the
// amount and the player, or the player and the match. Empty when its text
// does not read.
QString RecordWords(TJournalKind kind, const QString &record, const TTournament *tournament)
{
    const TRecordKind recordKind = UploadKindInfo(kind).RecordKind;
    if (record.isEmpty() || (recordKind != TRecordKind::Payment && recordKind != TRecordKind::MatchWarning))
        return QString();
    try {
        TSimpleXML doc;
        doc.SetMemoryBudget(64 * qint64(record.size()) + 65536);
        doc.LoadFromString(record);
        if (doc.OverBudget() || doc.Document()->Nodes().Count() != 1)
            return QString();
        TXMLNode *element = doc.Document()->Nodes().Items(0);
        TFXMCXml reader;
        int playerID = reader.GetItemAsInteger(element, QStringLiteral("PlayerID"));
        if (playerID == 0)
            playerID = reader.GetItemAsInteger(element, QStringLiteral("playerID"));
        QString player;
        if (playerID != 0) {
            const TPlayer *known =
                tournament && tournament->Players ? tournament->Players->ItemByID(playerID) : nullptr;
            // As the tournament's name format gives it; one that shows no
            // name gives the name as written.
            if (known)
                player = !known->FormatName().isEmpty() ? known->FormatName() : known->FLName().trimmed();
            if (player.isEmpty())
                player = QStringLiteral("player %1").arg(playerID);
            player = NameInNotice(player);
        }
        QStringList words;
        if (recordKind == TRecordKind::Payment) {
            if (!reader.GetItemAsString(element, QStringLiteral("Amount")).isEmpty())
                words << QStringLiteral("of ") + FormatCurrencyFixed(Currency::FromDouble(
                                                     reader.GetItemAsFloat(element, QStringLiteral("Amount"))));
            if (!player.isEmpty())
                words << QStringLiteral("for ") + player;
        } else {
            if (!player.isEmpty())
                words << QStringLiteral("for ") + player;
            if (const int match = reader.GetItemAsInteger(element, QStringLiteral("MatchID")); match != 0)
                words << QStringLiteral("in match %1").arg(match);
        }
        return words.join(u' ');
    } catch (const std::exception &) {
        return QString();
    }
}

QString FirstUpper(QString text)
{
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

QString FirstLower(QString text)
{
    if (!text.isEmpty())
        text[0] = text[0].toLower();
    return text;
}

// The notice; NAMED: how many lost changes it names one by one before it
// counts them and names the first few instead.
QString DamageText(const TJournalDamage &damage, const TTournament *tournament, int named)
{
    if (!damage.OtherCode.isEmpty())
        return QStringLiteral("The send journal %1 holds %2 made for tournament %3, not for %4: the file is kept "
                              "for %3 and offered at a login to %3")
            .arg(damage.FileName, ChangeCountText(damage.OtherChanges), damage.OtherCode, damage.TournamentCode);
    QStringList sentences;
    if (damage.NoHeader)
        sentences << QStringLiteral("The send journal %1 names no tournament.").arg(damage.FileName);
    const qsizetype lost = qsizetype(damage.LostChanges.size());
    if (lost <= named) {
        for (const TJournalLostChange &change : damage.LostChanges)
            sentences << JournalChangeLabel(change, tournament) +
                             (change.EarlierStateWaits
                                  ? QStringLiteral(" could not be read from the send journal: it was not sent; the "
                                                   "state before it is sent in its place.")
                                  : QStringLiteral(" could not be read from the send journal: it was not sent."));
    } else {
        QStringList first;
        for (qsizetype i = 0; i < NamedLostChanges; ++i)
            first << FirstLower(JournalChangeLabel(damage.LostChanges[size_t(i)], tournament));
        const qsizetype waits =
            std::count_if(damage.LostChanges.begin(), damage.LostChanges.end(),
                          [](const TJournalLostChange &change) { return change.EarlierStateWaits; });
        QString text = QStringLiteral("%1 changes could not be read from the send journal %2 and were not sent: %3 "
                                      "and %4 more")
                           .arg(lost)
                           .arg(damage.FileName, first.join(QStringLiteral(", ")))
                           .arg(lost - NamedLostChanges);
        if (waits == lost)
            text += QStringLiteral("; for each of them the state before is sent in its place");
        else if (waits > 0)
            text += QStringLiteral("; for %1 of them the state before is sent in its place").arg(waits);
        sentences << text + QStringLiteral(". The daily log names each of them.");
    }
    if (damage.UnknownLines == 1)
        sentences << QStringLiteral("1 line of the send journal %1 could not be read at all.").arg(damage.FileName);
    else if (damage.UnknownLines > 1)
        sentences << QStringLiteral("%1 lines of the send journal %2 could not be read at all.")
                         .arg(damage.UnknownLines)
                         .arg(damage.FileName);
    if (damage.LostUnknown == 1)
        sentences << QStringLiteral("1 change could not be read from the send journal %1 and was lost; which record "
                                    "it was cannot be read%2.")
                         .arg(damage.FileName, damage.LostUnknownEarlierMayWait
                                                   ? QStringLiteral(", and an earlier state of it may be sent in "
                                                                    "its place")
                                                   : QString());
    else if (damage.LostUnknown > 1)
        sentences << QStringLiteral("%1 changes could not be read from the send journal %2 and were lost; which "
                                    "records they were cannot be read%3.")
                         .arg(damage.LostUnknown)
                         .arg(damage.FileName, damage.LostUnknownEarlierMayWait
                                                   ? QStringLiteral(", and earlier states of them may be sent in "
                                                                    "their place")
                                                   : QString());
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

} // namespace

QString JournalChangeLabel(const TJournalLostChange &change, const TTournament *tournament)
{
    const TUploadKindInfo &info = UploadKindInfo(change.Kind);
    // A payment or a warning is keyed by its GUID, which the desk never
    // sees: it is named by what its record holds.
    const bool byRecord = info.RecordKind == TRecordKind::Payment || info.RecordKind == TRecordKind::MatchWarning;
    return FirstUpper(byRecord ? info.Change.arg(RecordWords(change.Kind, change.Record, tournament)).trimmed()
                               : info.Change.arg(change.Key.mid(1)));
}

QString JournalChangeLabel(TJournalKind kind, const QString &key)
{
    return FirstUpper(UploadKindInfo(kind).Change.arg(key.mid(1)));
}

QString JournalChangeLabel(TUploadKind kind, const void *record, const TTournament *tournament)
{
    const TRecordKind recordKind = UploadKindInfo(kind).RecordKind;
    if (recordKind != TRecordKind::Payment && recordKind != TRecordKind::MatchWarning)
        return JournalChangeLabel(kind, UploadKeyOf(kind, record));
    const TJournalEntry entry = JournalEntryOf(kind, record);
    return JournalChangeLabel(TJournalLostChange{entry.Kind, entry.Key, false, entry.Record}, tournament);
}

QString DamagedJournalNotice(const TJournalDamage &damage, const TTournament *tournament)
{
    return DamageText(damage, tournament, NamedLostChanges);
}

QString DamagedJournalLogText(const TJournalDamage &damage, const TTournament *tournament)
{
    return DamageText(damage, tournament, std::numeric_limits<int>::max());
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

// What a state's record says of itself when its text reads: a single
// whole element, the ID or GUID it names (as the key's part after its
// letter) and its host ID (above 0 only for a record the host made).
struct TRecordNames {
    QString Text;
    QString KeyPart;
    int ID = 0;
};

std::optional<TRecordNames> ReadRecordText(const QString &record)
{
    // The upload layouts write one whole <GROUP> element.
    if (!record.startsWith(u'<'))
        return std::nullopt;
    try {
        TSimpleXML doc;
        doc.SetMemoryBudget(64 * qint64(record.size()) + 65536);
        doc.LoadFromString(record);
        if (doc.OverBudget() || doc.Document()->Nodes().Count() != 1)
            return std::nullopt;
        TXMLNode *element = doc.Document()->Nodes().Items(0);
        if (!element->EndTagSeen() || element->Name().compare(u"GROUP", Qt::CaseInsensitive) != 0)
            return std::nullopt;
        TFXMCXml reader;
        TRecordNames names;
        names.Text = record;
        names.ID = reader.GetItemAsInteger(element, QStringLiteral("ID"));
        const QString guid = reader.GetItemAsString(element, QStringLiteral("GUID"));
        names.KeyPart = !guid.isEmpty() ? QStringLiteral("{") + guid + u'}'
                        : names.ID != 0 ? QString::number(names.ID)
                                        : QString();
        if (names.KeyPart.isEmpty())
            return std::nullopt;
        return names;
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

// A state's line that failed its check: its key and kind when what can be
// read of it agrees (see NameOfState), so that a changed byte cannot name
// another record.
struct TBadLine {
    qsizetype Position = 0;
    // What the line was: a state of a record, a note of what the host took
    // (or the header), or nothing that can be told.
    enum class TShape { State, Note, Unknown } Shape = TShape::Unknown;
    bool KeyRead = false;
    TJournalKind Kind = TJournalKind::Match;
    QString Key;
    // The record's text, when it reads.
    QString Record;
    // The highest seq of the lines read before it: its own is higher.
    qint64 After = 0;
};

// The fields of a state's line as one way of reading a damaged line gives
// them ("P seq kind key record check"); a field that is null is the one
// the damage cut apart, which cannot be read.
struct TStateFields {
    const QByteArray *Seq = nullptr;
    const QByteArray *Kind = nullptr;
    const QByteArray *Key = nullptr;
    const QByteArray *Record = nullptr;
    const QByteArray *Check = nullptr;
};

struct TNamedState {
    TJournalKind Kind = TJournalKind::Match;
    QString Key;
    QString Record;
    // The line as it would have been written with this kind and key passes
    // its check: the damage lay where this reading says.
    bool Confirmed = false;
    bool operator==(const TNamedState &other) const { return Kind == other.Kind && Key == other.Key; }
};

// Reads the record field of a line, once per text.
class TRecordFieldReader {
public:
    const std::optional<TRecordNames> &Read(const QByteArray &field)
    {
        auto it = FRead.find(field);
        if (it == FRead.end()) {
            std::optional<TRecordNames> names;
            QString text;
            if (Decode(field, text))
                names = ReadRecordText(text);
            it = FRead.emplace(field, std::move(names)).first;
        }
        return it->second;
    }

private:
    std::map<QByteArray, std::optional<TRecordNames>> FRead;
};

// Whether a record of this host ID belongs to the kind: only the kinds
// made at the station hold records the host has not numbered, as the save
// hooks choose the queue.
bool FitsKind(const TRecordNames &record, TJournalKind kind)
{
    return (record.ID > 0) != IsNewRecordKind(kind);
}

bool IsAnyKey(const QString &key)
{
    const auto &kinds = UploadKinds();
    return std::any_of(kinds.begin(), kinds.end(),
                       [&](const TUploadKindInfo &info) { return IsKeyOfKind(key, info.Kind); });
}

// Names a state from what reads of its kind, key and record, as long as
// no field that reads says otherwise: the kind and the key of one record
// (the kind's letter starts the key) whose record, when it reads, names
// the key's ID or GUID; else the kind and the record's ID or GUID when the
// key cannot be read; else the key and the record naming the same record
// when the kind does not fit them (the kind is the key letter's whose
// records are numbered as this one is).
std::optional<TNamedState> NameOfState(const TStateFields &fields, TRecordFieldReader &records)
{
    std::optional<TJournalKind> kind;
    if (fields.Kind) {
        bool ok = false;
        const int number = fields.Kind->toInt(&ok);
        if (ok && IsUploadKindNumber(number))
            kind = TJournalKind(number);
    }
    QString key;
    const bool keyRead = fields.Key && Decode(*fields.Key, key) && IsAnyKey(key);
    const std::optional<TRecordNames> noRecord;
    const std::optional<TRecordNames> &record = fields.Record ? records.Read(*fields.Record) : noRecord;
    std::optional<TNamedState> named;
    if (kind && keyRead && IsKeyOfKind(key, *kind)) {
        if (!record)
            named = TNamedState{*kind, key, QString()};
        else if (record->KeyPart == QStringView(key).mid(1) && FitsKind(*record, *kind))
            named = TNamedState{*kind, key, record->Text};
    } else if (kind && !keyRead && record && FitsKind(*record, *kind)) {
        const QString fromRecord = QLatin1Char(UploadKindInfo(*kind).KeyLetter) + record->KeyPart;
        if (IsKeyOfKind(fromRecord, *kind))
            named = TNamedState{*kind, fromRecord, record->Text};
    } else if (keyRead && record && record->KeyPart == QStringView(key).mid(1)) {
        for (const TUploadKindInfo &info : UploadKinds()) {
            if (!IsKeyOfKind(key, info.Kind) || !FitsKind(*record, info.Kind))
                continue;
            if (named)
                return std::nullopt;
            named = TNamedState{info.Kind, key, record->Text};
        }
    }
    // Whether the line rebuilt with this kind and key passes its check.
    const auto confirmed = [&](const TNamedState &state) {
        if (!fields.Seq || !fields.Record || !fields.Check)
            return false;
        const QByteArray text =
            QList<QByteArray>{"P", *fields.Seq, QByteArray::number(int(state.Kind)), Encode(state.Key), *fields.Record}
                .join(' ');
        return Check(text) == *fields.Check;
    };
    // A key that reads as another record's than the record names: the
    // record's is taken only when the check bears it out.
    if (!named && kind && record && FitsKind(*record, *kind)) {
        TNamedState fromRecord{*kind, QLatin1Char(UploadKindInfo(*kind).KeyLetter) + record->KeyPart, record->Text};
        if (IsKeyOfKind(fromRecord.Key, *kind) && confirmed(fromRecord))
            named = std::move(fromRecord);
    }
    if (named)
        named->Confirmed = confirmed(*named);
    return named;
}

// The state a line names whose check failed, when one byte's change
// leaves it plain: its fields "P seq kind key record check" as they are,
// or with one blank gone (two fields read as one) or one more (a field cut
// in two, which then reads as nothing). The ways of reading it whose
// rebuilt line passes the check count, if there are any; each way counted
// must name the same record, or none is named.
std::optional<TNamedState> NameOfDamagedState(const QList<QByteArray> &fields)
{
    // The longest key: a letter and a GUID in double braces, in base64.
    constexpr qsizetype MaxKeyField = 64;
    constexpr qsizetype MaxNumberField = 24;
    constexpr qsizetype CheckField = 4;
    TRecordFieldReader records;
    std::vector<TNamedState> named;
    const auto consider = [&](const TStateFields &state) {
        if (std::optional<TNamedState> one = NameOfState(state, records))
            named.push_back(std::move(*one));
    };
    if (fields.size() == 6) {
        consider({&fields[1], &fields[2], &fields[3], &fields[4], &fields[5]});
    } else if (fields.size() == 7) {
        // One more blank: fields m and m + 1 are one field of the line.
        for (int m = 1; m <= 5; ++m) {
            const auto field = [&](int logical) -> const QByteArray * {
                if (logical == m)
                    return nullptr;
                return &fields[logical < m ? logical : logical + 1];
            };
            consider({field(1), field(2), field(3), field(4), field(5)});
        }
    } else if (fields.size() == 5) {
        // One blank less: field m holds fields m and m + 1 of the line, and
        // the byte between them was the blank. Every field is whole then,
        // so each must read: the kind, a key of it and a record naming it.
        const auto isKey = [](const QByteArray &field) {
            QString key;
            return Decode(field, key) && IsAnyKey(key);
        };
        const auto whole = [&](const QByteArray &seq, const QByteArray &kind, const QByteArray &key,
                               const QByteArray &record, const QByteArray &check) {
            if (!isKey(key))
                return;
            std::optional<TNamedState> one = NameOfState({&seq, &kind, &key, &record, &check}, records);
            if (one && !one->Record.isEmpty())
                named.push_back(std::move(*one));
        };
        const auto split = [](const QByteArray &field, qsizetype first) {
            return std::make_pair(field.left(first), field.mid(first + 1));
        };
        for (qsizetype first = 1; first <= MaxNumberField && first + 1 < fields[1].size(); ++first) {
            const auto [seq, kind] = split(fields[1], first);
            whole(seq, kind, fields[2], fields[3], fields[4]);
        }
        for (qsizetype first = 1; first <= MaxNumberField && first + 1 < fields[2].size(); ++first) {
            const auto [kind, key] = split(fields[2], first);
            whole(fields[1], kind, key, fields[3], fields[4]);
        }
        for (qsizetype first = 1; first <= MaxKeyField && first + 1 < fields[3].size(); ++first)
            if (const QByteArray key = fields[3].left(first); isKey(key))
                whole(fields[1], fields[2], key, fields[3].mid(first + 1), fields[4]);
        if (fields[4].size() >= CheckField + 2) {
            const auto [record, check] = split(fields[4], fields[4].size() - CheckField - 1);
            whole(fields[1], fields[2], fields[3], record, check);
        }
    }
    // What the check bears out goes before what it cannot.
    if (std::any_of(named.begin(), named.end(), [](const TNamedState &one) { return one.Confirmed; }))
        std::erase_if(named, [](const TNamedState &one) { return !one.Confirmed; });
    if (named.empty())
        return std::nullopt;
    for (const TNamedState &other : named)
        if (!(other == named.front()))
            return std::nullopt;
    return named.front();
}

TBadLine ReadBadLine(const QByteArray &line, qsizetype position, qint64 lastSeq)
{
    TBadLine bad;
    bad.Position = position;
    bad.After = lastSeq;
    const QList<QByteArray> fields = line.split(' ');
    if ((position == 1 && fields[0] == Magic) || ((fields[0] == "D" || fields[0] == "X") && fields.size() <= 4)) {
        bad.Shape = TBadLine::TShape::Note;
        return bad;
    }
    if (fields[0] != "P" || fields.size() < 4)
        return bad;
    bad.Shape = TBadLine::TShape::State;
    if (std::optional<TNamedState> named = NameOfDamagedState(fields)) {
        bad.KeyRead = true;
        bad.Kind = named->Kind;
        bad.Key = std::move(named->Key);
        bad.Record = std::move(named->Record);
    }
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
    // The states read (their position and seq, in the file's order), what
    // the host took (by seq: its position and key) and what was given up
    // (position and seq).
    std::vector<std::pair<qsizetype, qint64>> states;
    std::map<qint64, std::pair<qsizetype, QString>> taken;
    std::vector<std::pair<qsizetype, qint64>> givenUp;
    std::vector<TBadLine> badLines;
    qint64 lastSeq = 0;
    int lines = 0;
    const auto bad = [&](TBadLine::TShape shape) {
        TBadLine line;
        line.Position = lines;
        line.Shape = shape;
        line.After = lastSeq;
        badLines.push_back(std::move(line));
    };
    while (!device.atEnd()) {
        QByteArray line = device.readLine(MaxJournalLineBytes + 1);
        if (line.isEmpty())
            break;
        ++lines;
        if (!line.endsWith('\n')) {
            if (line.size() >= MaxJournalLineBytes) {
                // Too long: skip to its end. Whose state it held is not read.
                ++reading.BadLines;
                bad(TBadLine::TShape::Unknown);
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
                bad(TBadLine::TShape::Note);
            }
        } else if (fields[0] == "P" && fields.size() == 5 && ParseSeq(fields[1], seq)) {
            bool kindOk = false;
            const int kind = fields[2].toInt(&kindOk);
            TJournalEntry entry;
            if (!kindOk || !IsUploadKindNumber(kind) || !Decode(fields[3], entry.Key) ||
                !Decode(fields[4], entry.Record)) {
                ++reading.BadLines;
                bad(TBadLine::TShape::State);
                continue;
            }
            entry.Kind = TJournalKind(kind);
            entry.Seq = seq;
            reading.LastSeq = std::max(reading.LastSeq, seq);
            lastSeq = std::max(lastSeq, seq);
            states.emplace_back(lines, seq);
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
                bad(TBadLine::TShape::Note);
                continue;
            }
            ++reading.SpentLines;
            reading.LastSeq = std::max(reading.LastSeq, seq);
            lastSeq = std::max(lastSeq, seq);
            lastTaken[key] = {lines, std::max(seq, lastTaken[key].second)};
            taken[seq] = {lines, key};
            auto it = live.find(key);
            if (it != live.end() && it->second.Seq <= seq) {
                live.erase(it);
                ++reading.SpentLines;
            }
        } else if (fields[0] == "X" && fields.size() == 2 && ParseSeq(fields[1], seq)) {
            ++reading.SpentLines;
            reading.LastSeq = std::max(reading.LastSeq, seq);
            lastSeq = std::max(lastSeq, seq);
            givenUp.emplace_back(lines, seq);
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
            bad(TBadLine::TShape::Unknown);
        }
    }
    // What each unread state's loss means now. Its seq is above that of
    // every line before it (After) and below that of the next state read:
    // a note of the host taking a seq in between, or of everything given
    // up past After, is about it, when it is the only unread line there.
    // Else: none when a later state of its record was read or the host
    // took one; else it is lost, and an earlier state read of the record
    // waits in its place.
    const auto nextState = [&](const TBadLine &line) {
        const auto next = std::upper_bound(states.begin(), states.end(), std::make_pair(line.Position, qint64(0)),
                                           [](const auto &a, const auto &b) { return a.first < b.first; });
        return next == states.end() ? std::numeric_limits<qint64>::max() : next->second;
    };
    // The unread lines that may have held a state, by the state read after
    // them.
    std::map<qint64, int> unreadBefore;
    for (const TBadLine &line : badLines)
        if (line.Shape != TBadLine::TShape::Note)
            ++unreadBefore[nextState(line)];
    const qsizetype firstLive = [&] {
        qsizetype first = std::numeric_limits<qsizetype>::max();
        for (const auto &[key, position] : livePosition)
            if (live.count(key) > 0)
                first = std::min(first, position);
        return first;
    }();
    std::map<QString, size_t> lostByKey;
    for (const TBadLine &line : badLines) {
        if (line.Shape == TBadLine::TShape::Unknown)
            ++reading.UnknownLines;
        if (line.Shape != TBadLine::TShape::State)
            continue;
        const qint64 next = nextState(line);
        const bool gaveUp = std::any_of(givenUp.begin(), givenUp.end(), [&](const auto &x) {
            return x.first > line.Position && x.second > line.After;
        });
        if (gaveUp)
            continue;
        if (unreadBefore[next] == 1) {
            const auto note = taken.upper_bound(line.After);
            if (note != taken.end() && note->first < next && note->second.first > line.Position)
                continue;
        }
        if (!line.KeyRead) {
            ++reading.LostUnknown;
            if (firstLive < line.Position)
                reading.LostUnknownEarlierMayWait = true;
            continue;
        }
        const auto livePlace = livePosition.find(line.Key);
        const bool liveNow = live.count(line.Key) > 0;
        if (liveNow && livePlace->second > line.Position)
            continue;
        const auto took = lastTaken.find(line.Key);
        if (took != lastTaken.end() && took->second.first > line.Position && took->second.second > line.After)
            continue;
        // One line per record: its last unread state.
        const auto known = lostByKey.find(line.Key);
        if (known != lostByKey.end()) {
            TJournalLostChange &lost = reading.LostChanges[known->second];
            lost.EarlierStateWaits = liveNow;
            if (!line.Record.isEmpty())
                lost.Record = line.Record;
            continue;
        }
        lostByKey[line.Key] = reading.LostChanges.size();
        reading.LostChanges.push_back({line.Kind, line.Key, liveNow, line.Record});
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
        FDamage.TournamentCode = FCode;
        FDamage.BadLines = reading.BadLines;
        FDamage.LostChanges = reading.LostChanges;
        FDamage.LostUnknown = reading.LostUnknown;
        FDamage.LostUnknownEarlierMayWait = reading.LostUnknownEarlierMayWait;
        FDamage.UnknownLines = reading.UnknownLines;
        FDamage.NoHeader = !reading.HasHeader;
        if (reading.HasHeader && reading.TournamentCode != FCode) {
            FDamage.OtherCode = reading.TournamentCode;
            FDamage.OtherChanges = int(reading.Entries.size());
        } else
            FDamage.CopyName = KeepDamagedCopy(FFileName);
        // The damage is told, and written to the daily log, once: by the
        // login that takes it (TakeDamage).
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

void TSendJournal::GiveBackDamage(const TJournalDamage &damage)
{
    FDamage = damage;
    FDamaged = true;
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

void TSendJournals::GiveBackDamage(const QString &fileName, const TJournalDamage &damage)
{
    if (const auto open = FJournals.find(fileName); open != FJournals.end() && open->second)
        open->second->GiveBackDamage(damage);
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
