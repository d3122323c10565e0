#pragma once
// The send journal: every change the save hooks queue for the host is also
// written to a file in the station's data folder, one file per
// tournament, so that a change survives a crash of the station (kill, a
// power cut) and is sent at the next login to that tournament.
//
// What a journal keeps is what the sender would send: the upload record
// as the upload layouts build it (upload_records.h), with its GUID, so
// that the host's GUID rule keeps a record made at the station from being
// created twice when it is sent again. A record written twice keeps its
// last state. Once the host has taken a record, the journal says so; a
// journal whose every record was taken is removed.
//
// The file is text, one line per step, each line ended by LF and carrying
// a CRC-16 of its own text:
//   FXQ1 <code>                      the journal's tournament code
//   P <seq> <kind> <key> <record>    a record (queue kind 1-7), its last state
//   D <seq> <key>                    the host took the key's states up to seq
//   X <seq>                          every state up to seq was given up
// The code, the key and the record are base64 of their UTF-8 text; seq
// counts up within the file. Each line is appended and flushed (to the
// disk, not only the system) before the save returns. A line that does
// not end or whose check fails (a crash came mid-write) is skipped and the
// rest kept; the file is written again without it when it is opened.
//
// Main thread only.

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QIODevice;
class TCourt;
class TFXMCXml;
class TMatch;
class TMatchWarning;
class TPayment;
class TPlayer;

// The sender's seven queues.
enum class TJournalKind : int {
    Match = 1,
    Court = 2,
    Player = 3,
    MatchWarning = 4,
    Payment = 5,
    // Made at the station (no host ID yet): sent with ADDRECORD.
    NewMatchWarning = 6,
    NewPayment = 7,
};
bool IsNewRecordKind(TJournalKind kind);

struct TJournalEntry {
    TJournalKind Kind = TJournalKind::Match;
    // The record's identity: its kind's letter and its host ID, or, for
    // payments and warnings that have one, their GUID.
    QString Key;
    qint64 Seq = 0;
    // The upload record, compact XML.
    QString Record;
};

// The key of a record as the journal files it.
QString JournalKey(const TMatch &match);
QString JournalKey(const TCourt &court);
QString JournalKey(const TPlayer &player);
QString JournalKey(const TMatchWarning &warning);
QString JournalKey(const TPayment &payment);
// A record's entry now: its queue kind (as the save hooks choose it), key
// and upload record. Seq is 0.
TJournalEntry JournalEntryOf(const TMatch &match);
TJournalEntry JournalEntryOf(const TCourt &court);
TJournalEntry JournalEntryOf(const TPlayer &player);
TJournalEntry JournalEntryOf(const TMatchWarning &warning);
TJournalEntry JournalEntryOf(const TPayment &payment);

// What a journal's bytes hold.
struct TJournalReading {
    // The first line named a tournament.
    bool HasHeader = false;
    QString TournamentCode;
    // The records not yet taken, in the order of their last writing.
    std::vector<TJournalEntry> Entries;
    qint64 LastSeq = 0;
    // Lines skipped: cut, too long, or failing their check.
    int BadLines = 0;
    // The last line does not end (the crash came while it was written).
    bool TornLastLine = false;
    // Lines that say nothing any more (a later state, a record taken).
    int SpentLines = 0;
};

// A line longer than this is skipped (a record is a few hundred bytes).
constexpr qint64 MaxJournalLineBytes = 1 << 20;
// Reads a journal; never raises. Memory stays within the bytes read.
TJournalReading ReadSendJournal(QIODevice &device);
TJournalReading ReadSendJournal(const QByteArray &bytes);

// The messages that send entries again: a SENDUPDATE with the records that
// have a host ID (matches, courts, players, warnings, payments, in that
// order) and an ADDRECORD with the records made at the station; either is
// null when it would be empty. Records whose text is no element are left
// out (counted in skipped).
struct TJournalMessages {
    std::unique_ptr<TFXMCXml> Update;
    std::unique_ptr<TFXMCXml> NewRecords;
    int Skipped = 0;
};
TJournalMessages BuildJournalMessages(const std::vector<TJournalEntry> &entries, const QString &password,
                                      const QString &tournamentCode);

// One tournament's journal file.
class TSendJournal {
public:
    // Reads the file (when there is one): what it holds becomes the
    // entries carried over from an earlier run; a file with skipped or
    // spent lines is written again without them. log gets a line for each
    // thing worth telling (a torn last line, skipped lines).
    TSendJournal(QString fileName, QString tournamentCode, std::function<void(const QString &)> log = {});
    ~TSendJournal();
    TSendJournal(const TSendJournal &) = delete;
    TSendJournal &operator=(const TSendJournal &) = delete;

    const QString &FileName() const { return FFileName; }
    const QString &TournamentCode() const { return FCode; }

    // Writes the entry's state (appended and flushed to the disk) and
    // returns its seq; a key written before keeps only this state.
    qint64 Put(TJournalEntry entry);
    // The seq of the key's last state, 0 when none waits.
    qint64 LastSeq(const QString &key) const;
    // The host took these keys' states up to each seq.
    void Taken(const std::vector<std::pair<QString, qint64>> &keys);
    // Every state given up (the user dropped the changes).
    void TakeAll();
    // The entries carried over from an earlier run that still wait.
    std::vector<TJournalEntry> Carried() const;
    // The host took (or the user gave up) the carried entries as they
    // were read.
    void TakeCarried();
    // Entries waiting, carried or not.
    int Count() const { return int(FEntries.size()); }
    // Whether the last write failed to reach the file, and why (the
    // system's word). Each later write tries again, writing the file whole
    // so that it holds every state still waiting.
    bool WriteFailed() const { return FWriteFailed; }
    const QString &WriteError() const { return FWriteError; }
    // Called when WriteFailed or WriteError changes.
    std::function<void()> OnWriteStateChanged;

private:
    struct TState {
        TJournalEntry Entry;
        bool Carried = false;
    };
    void AppendLine(const QByteArray &line);
    void SetWriteState(bool failed, const QString &error);
    void Rewrite();
    void RemoveWhenEmpty();
    void Log(const QString &text) const;

    QString FFileName;
    QString FCode;
    std::function<void(const QString &)> FLog;
    std::map<QString, TState> FEntries;
    qint64 FSeq = 0;
    bool FHeaderWritten = false;
    bool FWriteFailed = false;
    QString FWriteError;
};

// The journals of the station: one folder, a file per tournament code.
class TSendJournals {
public:
    explicit TSendJournals(QString folder, std::function<void(const QString &)> log = {});
    ~TSendJournals();

    const QString &Folder() const { return FFolder; }
    // The file of a tournament's journal.
    QString FileNameFor(const QString &tournamentCode) const;

    // The journal that saves are written to: the open tournament's, or
    // null before the first tournament was imported.
    TSendJournal *Current() const { return FCurrent; }
    // A tournament was imported: its journal is current from now on.
    void SetTournament(const QString &tournamentCode);
    // The journal of a tournament (opened on first use).
    TSendJournal &Journal(const QString &tournamentCode);

    // The journals in the folder that hold changes from an earlier run, by
    // tournament code (the code each file names).
    std::vector<std::pair<QString, QString>> WaitingJournals();

    // Called when a journal's write state (WriteFailed, WriteError)
    // changes. Main thread.
    std::function<void()> OnWriteStateChanged;

private:
    QString FFolder;
    std::function<void(const QString &)> FLog;
    std::map<QString, std::unique_ptr<TSendJournal>> FJournals;
    TSendJournal *FCurrent = nullptr;
};
