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
//   P <seq> <kind> <key> <record>    a record (its uploaded kind's number), its last state
//   D <seq> <key>                    the host took the key's states up to seq
//   X <seq>                          every state up to seq was given up
// The code, the key and the record are base64 of their UTF-8 text; seq
// counts up within the file. Each line is written to the file (the
// system's, in its cache) before the save returns, so a crash of the
// station loses nothing; a writer thread of the journal then makes it
// durable on the disk (the sync), taking together what came meanwhile, so
// a power cut loses at most the last moments. The main thread never waits
// for the disk's sync. A line that does
// not end or whose check fails (a crash came mid-write) is skipped and the
// rest kept; the file is written again without it when it is opened.
//
// Main thread only (the writer thread is the journal's own).

#include "hostlink/uploaded_kinds.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QIODevice;
class QLockFile;
class QObject;
class TFXMCXml;
class TTournament;

// The kind of a journal's record: the uploaded kind (uploaded_kinds.h),
// whose number the lines carry.
using TJournalKind = TUploadKind;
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

// A record's entry now: its queue kind (as the save hooks choose it), key
// and upload record. Seq is 0.
TJournalEntry JournalEntryOf(TUploadKind kind, const void *record);
template <typename T>
TJournalEntry JournalEntryOf(const T &record)
{
    return JournalEntryOf(UploadKindOf(record), &record);
}

// A state of a record whose line could not be read, and which no later
// line of the file made needless (a later state, the host taking it): it
// is lost. Its record is known by the line's key, read when the line's
// fields still agree with each other.
struct TJournalLostChange {
    TJournalKind Kind = TJournalKind::Match;
    QString Key;
    // An earlier state of the record was read: that one waits in its place.
    bool EarlierStateWaits = false;
    // The record's text as the damaged line holds it, when it reads: what
    // the desk is told of a payment or a warning (its player, its amount
    // or match) comes from it.
    QString Record;
};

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
    // What of them held a state of a record that is lost: by record where
    // the line's key could be read, else counted.
    std::vector<TJournalLostChange> LostChanges;
    int LostUnknown = 0;
    // A state of a record was read before one of those counted: it may be
    // that record's, and then it waits in the lost one's place.
    bool LostUnknownEarlierMayWait = false;
    // Lines that cannot be told as a state or a note at all.
    int UnknownLines = 0;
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

// The messages that send entries again, built as the sender builds them
// (BuildUploadMessage): a SENDUPDATE with the records that have a host ID
// and an ADDRECORD with the records made at the station; either is null
// when it would be empty. Records whose text is no element are left out
// (counted in skipped).
struct TJournalMessages {
    std::unique_ptr<TFXMCXml> Update;
    std::unique_ptr<TFXMCXml> NewRecords;
    int Skipped = 0;
};
TJournalMessages BuildJournalMessages(const std::vector<TJournalEntry> &entries, const QString &password,
                                      const QString &tournamentCode);

// Makes what was written to an open file (its handle) durable on the disk
// and returns 0, or the system's error number when it could not; empty:
// the system's (fdatasync). Called on a journal's writer thread.
using TJournalSync = std::function<int(int handle)>;

// What was wrong with a journal file when it was read.
struct TJournalDamage {
    // The file's name, without its folder, and the tournament the station
    // read it for (the one its name gives).
    QString FileName;
    QString TournamentCode;
    // Lines that could not be read (cut, too long, failing their check),
    // and the changes lost with them (TJournalReading).
    int BadLines = 0;
    std::vector<TJournalLostChange> LostChanges;
    int LostUnknown = 0;
    bool LostUnknownEarlierMayWait = false;
    int UnknownLines = 0;
    // The file names no tournament (its first line could not be read).
    // (An empty file, which a full disk leaves, is no damage: it goes.)
    bool NoHeader = false;
    // The tournament the file's header names when it is not the one its
    // name gives: the changes were made for that one, and nothing of them
    // is sent to this; the file is kept as it is. The changes it holds.
    QString OtherCode;
    int OtherChanges = 0;
    // The copy of the file as it was read, beside it (without its folder;
    // empty when none could be made or none is needed).
    QString CopyName;
};
// "1 change", "N changes".
QString ChangeCountText(int count);
// The name a copy of a damaged file beside it takes: "<file>.damaged", or
// the first of ".damaged.2" ... that is free (an earlier copy is never
// written over); empty when none is.
QString FreeDamagedCopyName(const QString &fileName);
// Copies the file there; the copy's name without its folder, or empty
// when none could be made.
QString KeepDamagedCopy(const QString &fileName);
// What the desk is told at the login: each lost change by its record
// where it can be told ("The result of match 100366 could not be read from
// the send journal: it was not sent."), the others counted, and the copy
// kept. More than NamedLostChanges lost changes are one sentence that
// counts them and names the first few; the daily log's line
// (DamagedJournalLogText) names each. A payment or a warning is named as
// the desk sees it, with the player of TOURNAMENT (when given) that its
// record names.
constexpr int NamedLostChanges = 3;
// The longest player's name a notice gives whole: five times the samples'
// longest (20 characters); a longer one ends in an ellipsis.
constexpr qsizetype MaxNoticeNameLength = 100;
QString DamagedJournalNotice(const TJournalDamage &damage, const TTournament *tournament = nullptr);
QString DamagedJournalLogText(const TJournalDamage &damage, const TTournament *tournament = nullptr);
// "The result of match 12", "The new payment of 25.00 for Jan Jansen": a
// record's lost change by its kind and key, and its record where it reads.
QString JournalChangeLabel(const TJournalLostChange &change, const TTournament *tournament = nullptr);
// "The result of match 12", "The new payment {GUID}": a record's change by
// its kind and journal key alone.
QString JournalChangeLabel(TJournalKind kind, const QString &key);
// A record's change as the desk sees it, from the record itself (a payment
// or a warning by its player of TOURNAMENT and its amount or match).
QString JournalChangeLabel(TUploadKind kind, const void *record, const TTournament *tournament);

// A journal file named for another tournament than the one its header
// names.
struct TMisfiledJournal {
    QString FileName;
    // The tournament its name gives.
    QString NameCode;
    // The changes it holds.
    int Count = 0;
};

// A journal file of a tournament whose lock names a station on another
// computer (a user folder shared between computers, or this computer under
// an earlier name): whether that station still runs cannot be seen from
// here, so the file is left to it, and the desk is told.
struct TJournalHeldElsewhere {
    QString FileName;
    // The computer the lock names.
    QString HostName;
    // The changes it holds for the tournament.
    int Count = 0;
};

// One journal file. It belongs to one running station: the journal holds
// a lock on it (a lock file beside it, "<file>.lock", which a station that
// ended, however it ended, no longer holds) from when it is made until it
// goes, or until the file goes (the station's own file aside, Reserve),
// and only its owner writes, rewrites or removes the file.
class TSendJournal {
public:
    // Takes the file's lock; when another running station holds it, the
    // journal is not Owned and leaves the file alone. Else it reads the
    // file (when there is one): what it holds becomes the entries carried
    // over from an earlier run; a file with skipped or spent lines is
    // written again without them. log gets a line for each thing worth
    // telling (a torn last line, skipped lines).
    TSendJournal(QString fileName, QString tournamentCode, std::function<void(const QString &)> log = {},
                 TJournalSync sync = {});
    ~TSendJournal();
    TSendJournal(const TSendJournal &) = delete;
    TSendJournal &operator=(const TSendJournal &) = delete;

    const QString &FileName() const { return FFileName; }
    const QString &TournamentCode() const { return FCode; }
    // Whether this station holds the file's lock, and whether another
    // running station does (else the lock could not be made: the folder
    // cannot be written, and each write tries again).
    bool Owned() const { return FOwned; }
    bool HeldByAnother() const;
    // The file names another tournament: it is kept as it is and none of
    // it is carried, written or sent.
    bool Foreign() const { return !FDamage.OtherCode.isEmpty(); }
    // The damage found when the file was read, once: what a login tells.
    // False when there was none or it was taken before.
    bool TakeDamage(TJournalDamage &damage);
    // A damage taken that the desk was not told of after all (the refresh
    // that took it ended in a failure): the next login takes it again.
    void GiveBackDamage(const TJournalDamage &damage);

    // Writes the entry's state (appended to the file; durable on the disk
    // soon after, from the writer thread) and returns its seq; a key
    // written before keeps only this state.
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
    // These keys' states wait for the next login as the carried entries
    // do (the host refused them and the desk kept them).
    void CarryOver(const std::vector<std::pair<QString, qint64>> &keys);
    // Entries waiting, carried or not.
    int Count() const { return int(FEntries.size()); }
    // The station writes its changes to this file: its lock is kept while
    // the journal lives, also while the file is gone (the name stays this
    // station's). The lock of any other journal goes with its file.
    void Reserve();
    // Whether the last write failed to reach the file, or the writer
    // thread's last sync failed to make it durable on the disk, and why
    // (the system's word). Each later write tries again, writing the file
    // whole so that it holds every state still waiting; a failed sync is
    // told once the main thread takes its event, and is over once a later
    // sync succeeds.
    bool WriteFailed() const { return FWriteFailed || !FSyncError.isEmpty(); }
    // The file holds every state that waits, but the disk reported an
    // error making it durable (WriteError says it): the station stopping
    // loses none of them, a fault of the disk or a power cut may.
    bool SyncFailed() const { return !FWriteFailed && !FSyncError.isEmpty(); }
    QString WriteError() const { return FWriteFailed ? FWriteError : FSyncError; }
    // After every step that changes what waits (Count) or whether the
    // file can be written (WriteFailed): the station shows both.
    std::function<void(TSendJournal &)> OnChanged;

private:
    struct TState {
        TJournalEntry Entry;
        bool Carried = false;
    };
    void AppendLine(const QByteArray &line);
    void SetWriteState(bool failed, const QString &error);
    void Rewrite();
    void RemoveWhenEmpty();
    // Lets go of the file's lock once the file has gone (not Reserved).
    void ReleaseIfGone();
    void Log(const QString &text) const;
    void Changed();
    // The writer thread's sync ended (0, or the system's error number).
    void Synced(int error);
    struct TOpenFile;
    // The writer thread makes what was written to the file durable.
    void RequestSync(std::shared_ptr<TOpenFile> file);

    QString FFileName;
    QString FCode;
    std::function<void(const QString &)> FLog;
    class TWriter;
    std::unique_ptr<QLockFile> FLock;
    bool FOwned = false;
    bool FReserved = false;
    TJournalSync FSync;
    std::shared_ptr<TOpenFile> FOpen;
    std::unique_ptr<TWriter> FWriter;
    // Lives on the main thread: the writer's events reach the journal
    // through it.
    std::unique_ptr<QObject> FEvents;
    QString FWriteError;
    // The last sync's failure, as the main thread was told it.
    QString FSyncError;
    // A sync failed: what the file holds may not be on the disk, so the
    // next write writes it whole.
    bool FSyncLost = false;
    TJournalDamage FDamage;
    bool FDamaged = false;
    std::map<QString, TState> FEntries;
    qint64 FSeq = 0;
    bool FHeaderWritten = false;
    bool FWriteFailed = false;
};

// The journals of the station: one folder, files named by tournament
// code. A station writes its changes to a file of its own: the first of
// "queue-<code>.fxq", "queue-<code>.2.fxq" ... that no other running
// station holds. At a login the station takes over every other file of
// the tournament that no running station holds (one a station left when it
// stopped) and sends what they carry; each file goes once its own entries
// are all taken.
class TSendJournals {
public:
    explicit TSendJournals(QString folder, std::function<void(const QString &)> log = {}, TJournalSync sync = {});
    ~TSendJournals();

    // Stations of one tournament on one folder at most.
    static constexpr int MaxStations = 32;

    const QString &Folder() const { return FFolder; }
    // The file of a tournament's journal; slot 1 is the first station's.
    QString FileNameFor(const QString &tournamentCode, int slot = 1) const;

    // The journal that saves are written to: the open tournament's, or
    // null before the first tournament was imported.
    TSendJournal *Current() const { return FCurrent; }
    // A tournament was imported: its journal is current from now on.
    void SetTournament(const QString &tournamentCode);
    // This station's journal of a tournament (opened on first use).
    TSendJournal &Journal(const QString &tournamentCode);
    // This station's journal of the tournament first, then every other
    // file of the tournament that no running station holds, taken over.
    // Lock files that stations which stopped left beside files long gone
    // are removed first.
    std::vector<TSendJournal *> JournalsOf(const QString &tournamentCode);

    // Any of the station's journals changed what waits or whether it can
    // be written (TSendJournal::OnChanged); the station's status shows
    // the current journal's Count and WriteFailed.
    std::function<void(TSendJournal &)> OnJournalChanged;

    // The files in the folder that hold changes from an earlier run and
    // that no other running station holds: the tournament the changes were
    // made for (the code the file's header names) and the file.
    std::vector<std::pair<QString, QString>> WaitingJournals();

    // The files named for another tournament whose header names this one
    // (the changes were made for it) that hold changes and that no other
    // running station holds. Neither read as journals nor changed.
    std::vector<TMisfiledJournal> MisfiledJournals(const QString &tournamentCode);
    // The files of tournamentCode that hold changes and whose lock a
    // station on another computer holds. Neither read as journals nor
    // changed.
    std::vector<TJournalHeldElsewhere> HeldOnOtherComputers(const QString &tournamentCode) const;
    // Takes such a file over as a journal of the tournament its header
    // names: it is among JournalsOf that tournament from now on, and goes
    // once its entries are all taken. Null when it cannot be (another
    // station holds it, or it is not that tournament's).
    TSendJournal *Adopt(const QString &fileName, const QString &tournamentCode);
    // Gives up what such a file holds: a copy is kept beside it
    // (KeepDamagedCopy) and the file goes. The copy's name without its
    // folder, or empty when none could be made: then the file stays.
    QString GiveUp(const QString &fileName);
    // GiveBackDamage to the journal of the file (its whole name), when it
    // is still open.
    void GiveBackDamage(const QString &fileName, const TJournalDamage &damage);

private:
    // The journal of a file, opened (and its lock tried) on first use.
    TSendJournal &Open(const QString &fileName, const QString &tournamentCode);
    // The journal files in the folder: their code and slot.
    struct TFile {
        QString Name;
        QString Code;
        int Slot = 1;
    };
    std::vector<TFile> Files() const;
    // The lock files of journal files long gone that no running station
    // holds (a station that stopped left them) are removed.
    void RemoveStaleLocks();
    // The journal is this station's own of a tournament.
    bool OwnsJournal(const TSendJournal *journal) const;

    QString FFolder;
    std::function<void(const QString &)> FLog;
    TJournalSync FSync;
    // By file name.
    std::map<QString, std::unique_ptr<TSendJournal>> FJournals;
    // This station's journal of each tournament.
    std::map<QString, TSendJournal *> FOwn;
    TSendJournal *FCurrent = nullptr;
};
