#pragma once
// TTournamentImport: replaces the whole model with the tournament of the
// host's reply to SENDTOURNAMENTINFO (Result > Tournament): the numbered
// settings first, then the record groups in their fixed order, linked by
// the host's IDs. GUI-free: what the station itself does around it (the
// sender's queues, its hooks, its views) it is given as TTournamentImportHooks.
//
// A document that is not a tournament is refused before anything changes,
// and so is one that fails later: the new tournament is built beside the
// open one (TTournament::SwapContent) and takes its place only once the
// document was read whole. Every record of every group is charged what it
// costs before the first is made: a group whose text is too short for the
// records it holds, a group of more records than the station takes of a
// kind, or a document that with its records would take more than the
// station's ceiling (ImportMemoryCeiling) beside the tournament the station
// holds meanwhile, is refused.
// Nothing in a document can leave a dangling pointer or a loop without
// end: references that name no record stay empty, a match whose draw is
// unknown is left out, and a draw link that would close a cycle is cut.
// The import saves nothing, so nothing reaches the save hooks.

#include "common/fx_error.h"
#include "hostlink/wire/fxmc_frame.h"

#include <QLatin1StringView>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

class TConfiguration;
class TDravoFlatDoc;
class TFXMCXml;
class TTournament;
class TXMLNode;

// The reply holds no tournament; the model is untouched.
class ETournamentImportError : public EFXError {
public:
    using EFXError::EFXError;
};

// What the station does at its points of the import. Every hook may be
// left empty.
struct TTournamentImportHooks {
    // Empties the sender's seven queues, each under its own lock, before
    // the records they point to are freed.
    std::function<void()> EmptySendQueues;
    // The model is about to be cleared: whoever holds its records lets go
    // of them now (after the queues are emptied, before the Clear).
    std::function<void()> TournamentAboutToReset;
    // Installs OnUpdateMatchList, OnShowMatch and OnShowMatchInDraw.
    std::function<void(TTournament &)> InstallDisplayHooks;
    // Installs the save hooks: match, player, court, match warning, payment.
    std::function<void(TTournament &)> InstallSaveHooks;
    // The host-link object's tournament code (setting 1000; called only
    // when the document holds it).
    std::function<void(const QString &)> SetTournamentCode;
    // The model is whole again: the last call of an import that called
    // TournamentAboutToReset (which only an import that read its document
    // whole does).
    std::function<void()> TournamentReset;
    // One line for the log.
    std::function<void(const QString &)> Log;
    // The records read so far of all the document holds, in steps while
    // the new tournament is built (the open one is not touched then): first
    // 0, last done == total, a few dozen calls between. The station shows
    // it and paints; it must not change the model nor take user input.
    std::function<void(int done, int total)> Progress;
    // The import is over (the model whole again) and the model gave
    // notices on the way, the first ImportLoggedNotices of them already
    // written to the log (and a line with the number of the others):
    // values the station cannot use, left out. Called once, with all of
    // them; the station shows one summary. Not called when the import
    // fails.
    std::function<void(const QStringList &)> Notices;
};

// What a tournament document, the tournament the import builds of it and
// the tournament the station holds beside it until the new one replaces it
// may take together: a quarter of the memory the station may take (the
// machine's physical memory, or its control group's limit when that is
// less: station_memory.h), never less than ImportMemoryFloor nor more than
// ImportMemoryCap.
constexpr qint64 ImportMemoryFloor = 512LL * 1024 * 1024;
constexpr qint64 ImportMemoryCap = 2048LL * 1024 * 1024;
qint64 ImportMemoryCeiling(qint64 stationMemory);
// The ceiling of this station (its memory read once; the floor when the
// system does not tell).
qint64 ImportMemoryCeiling();

// The most records of one kind the station takes: ten times the largest
// groups of the largest tournaments (some 100,000 players, courts or
// matches). A group of more is no tournament's, however little each
// record costs.
constexpr qint64 ImportMaxRecordsOfAKind = 1'000'000;

class TTournamentImport {
public:
    TTournamentImport(TTournament &tournament, TConfiguration &configuration);

    TTournamentImportHooks Hooks;
    // What the document and the records built of it may take together.
    qint64 MemoryCeiling = ImportMemoryCeiling();
    // The most records of one kind a document may hold.
    qint64 MaxRecordsOfAKind = ImportMaxRecordsOfAKind;
    // Settings 1005 and 1006: program-wide values nothing else reads.
    int ProgramValue1005 = 0;
    int ProgramValue1006 = 0;

    // The whole import. ETournamentImportError "The reply holds no
    // tournament." when the reply has no DRAVOXML root with Result >
    // Tournament, "The tournament document is incomplete: it ends before
    // its end tag." when its text stops inside them, ImportTooDeepMessage
    // when its elements nest deeper than the station reads, and
    // ImportOutOfMemoryText when memory ran out before the new tournament
    // took the open one's place; then nothing has changed.
    void ImportTournament(const TFXMCXml &reply);
    // The same on the Tournament group's content read flat: the document's
    // top-level elements are the Tournament group's children.
    void ImportTournament(const TDravoFlatDoc &doc);
    // The tournament the station shows, which an import replaces.
    const TTournament &Shown() const { return FTournament; }

    // The Settings group of the Tournament group: each child in document
    // order; unknown IDs are ignored. Resets nothing.
    void ReadSettings(const TDravoFlatDoc &doc, int tournamentNode);
    // A setting the document leaves out keeps the value it had: the
    // tournament being built takes the open one's settings (the name
    // included) and, when the document names no sport, the open one's
    // sport set-up and standing rules. The tournament code, the settings
    // 1005 and 1006 and the configuration's values are never reset.
    void KeepSettings(bool documentNamesSport);
    // The record groups 1 to 23, in their order.
    void ReadRecordGroups(const TDravoFlatDoc &doc, int tournamentNode);
    // What the last read of the record groups counted against the
    // ceiling for the records it made and their texts (beside what the
    // document itself holds).
    qint64 MemoryCharged() const { return FMemoryCharged; }
    // All the last read of the record groups counted against the ceiling:
    // the document, its records and the tournament held beside it.
    qint64 MemoryCounted() const { return FMemoryCounted; }
    // The groups the last read of the record groups looked up, in the
    // order it looked them up: a group of the Tournament group by its ID,
    // a group within a record as "Matches/Sets". Each is a row of
    // ImportRecordGroups.
    const QStringList &GroupsRead() const { return FGroupsRead; }

private:
    // ImportTournament(reply) but for what memory running out means.
    void ImportReply(const TFXMCXml &reply);
    void ImportDocument(const TDravoFlatDoc &doc);
    // Reads the document into t, a tournament beside the open one.
    void BuildTournament(const TDravoFlatDoc &doc, TTournament &t);
    void ApplySport(int sport);
    void LogLine(const QString &text) const;
    // The tournament being read into: the one built beside the open one
    // during an import, else the open one.
    TTournament &Target() const { return FTarget ? *FTarget : FTournament; }
    // A step that reaches the station or its settings (the code, the
    // name, the sport, the configuration's values): taken at once, or,
    // while a tournament is being built, once it has replaced the open
    // one.
    void Notify(std::function<void()> step);

    TTournament &FTournament;
    TConfiguration &FConfiguration;
    TTournament *FTarget = nullptr;
    bool FBuilding = false;
    // The last import's tournament has taken the open one's place.
    bool FSwapped = false;
    qint64 FMemoryCharged = 0;
    qint64 FMemoryCounted = 0;
    // What a reply's tree holds beside the document being read (the tree
    // path of ImportTournament), counted with it against the ceiling.
    qint64 FTreeHeld = 0;
    QStringList FGroupsRead;
    std::vector<std::function<void()>> FDeferred;
};

// The notices of one import written to the log one by one; the others
// are counted in one line (ImportNoticesNotLoggedLine).
constexpr int ImportLoggedNotices = 20;
QString ImportNoticesNotLoggedLine(int count);

// The record groups the import reads, in the order it reads them: one
// table drives both the reading and the charge. A row of a group within a
// record names its record's group as Parent.
struct TImportRecordGroup {
    QLatin1StringView Group;
    QLatin1StringView Parent; // empty for a group of the Tournament group
    // The kind of its records in words, as a refusal names them.
    QLatin1StringView Words;
    // What one record (for a group within a record: one child) is charged
    // before it is made; 0 for a second reading of records charged by an
    // earlier row, and for children the import keeps nothing of.
    qint64 RecordCost = 0;
    // The text of the sparsest record the import builds as one of the
    // group (its ID and what it cannot be made without, in the shortest
    // form a document may spell it); a group of records that spell less
    // on average is refused. 0: no such bound.
    qint64 SparsestRecord = 0;
};
const std::vector<TImportRecordGroup> &ImportRecordGroups();
// A group whose records cost no more than this in all is taken however
// little its text spells (a few records left empty).
constexpr qint64 ImportSmallGroupCost = 16LL * 1024 * 1024;

// The refusal of a group whose text is too short for the records it
// holds ("courts", "players" ...; "records" where the kind is not known).
QString ImportOverBudgetMessage(const QString &kind);
// The refusal of a group of more records than the station takes of a kind.
QString ImportTooManyMessage(qint64 count, const QString &kind, qint64 most);
// The refusal of a document the station cannot hold: its records of the
// kinds that take the most (count and words, up to two) and the megabytes
// the document and its records would take.
QString ImportTooLargeMessage(const std::vector<std::pair<qint64, QString>> &kinds, qint64 bytes);
// The refusal of a document that the station could hold alone but not
// beside the tournament it holds until the new one replaces it (open, what
// that one takes), within ceiling.
QString ImportTooLargeBesideMessage(const std::vector<std::pair<qint64, QString>> &kinds, qint64 bytes, qint64 open,
                                    qint64 ceiling);
// A reply without a tournament is refused, and so is a document that was
// cut short, before anything changes.
inline constexpr char ImportNoTournamentText[] = "The reply holds no tournament. The current tournament was kept.";
inline constexpr char ImportIncompleteText[] =
    "The tournament document is incomplete: it ends before its end tag. The current tournament was kept.";
// So is one whose elements nest deeper than the station reads (naming how
// deep it reads, TDravoFlatDoc::MaxDepth levels inside the tournament),
// and one the station ran out of memory reading.
QString ImportTooDeepMessage();
inline constexpr char ImportOutOfMemoryText[] =
    "The station ran out of memory reading the tournament. The current tournament was kept.";

// The Tournament group of a reply (DRAVOXML > Result > Tournament), or null.
TXMLNode *ReplyTournamentNode(const TFXMCXml &reply);
// Whether the reply holds a tournament whose text ran to the end tags of
// the Tournament group, of Result and of the root: a text that stops
// early (the frame whole, the document cut) is no tournament to import.
bool ReplyTournamentComplete(const TFXMCXml &reply);
