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
// document was read whole. The records it builds count against a memory
// budget set by the document's size (ImportMemoryBudget), each record
// charged what it costs beyond what its element spells allows it; a
// document over it is refused.
// Nothing in a document can leave a dangling pointer or a loop without
// end: references that name no record stay empty, a match whose draw is
// unknown is left out, and a draw link that would close a cycle is cut.
// The import saves nothing, so nothing reaches the save hooks.

#include "common/fx_error.h"
#include "hostlink/wire/fxmc_frame.h"

#include <QString>
#include <QStringList>
#include <functional>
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

class TTournamentImport {
public:
    TTournamentImport(TTournament &tournament, TConfiguration &configuration);

    TTournamentImportHooks Hooks;
    // Settings 1005 and 1006: program-wide values nothing else reads.
    int ProgramValue1005 = 0;
    int ProgramValue1006 = 0;

    // The whole import. ETournamentImportError "The reply holds no
    // tournament." when the reply has no DRAVOXML root with Result >
    // Tournament, "The tournament document is incomplete: it ends before
    // its end tag." when its text stops inside them; then nothing has
    // changed.
    void ImportTournament(const TFXMCXml &reply);
    // The same on the Tournament group's content read flat: the document's
    // top-level elements are the Tournament group's children.
    void ImportTournament(const TDravoFlatDoc &doc);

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
    // document's budget (ImportMemoryBudget less what the document itself
    // holds) for the records it made and their texts.
    qint64 MemoryCharged() const { return FMemoryCharged; }

private:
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
    qint64 FMemoryCharged = 0;
    std::vector<std::function<void()>> FDeferred;
};

// The notices of one import written to the log one by one; the others
// are counted in one line.
constexpr int ImportLoggedNotices = 20;

// A document and what the import builds of it, together, are kept within
// ImportMemoryFactor times the document's text (at least
// ImportMemoryFloor): a tournament's records take a small multiple of their
// text, a text of empty records many times more.
// (The reply's own bound: its flat read counts against the same.)
constexpr qint64 ImportMemoryFactor = ReplyMemoryFactor;
constexpr qint64 ImportMemoryFloor = ReplyMemoryFloor;
qint64 ImportMemoryBudget(qint64 textSize);
// The refusal of a document over that budget, naming the kind of its
// records that takes the most ("courts", "players" ...; "records" where
// the kind is not known).
QString ImportOverBudgetMessage(const QString &kind);
inline constexpr char ImportOverBudgetText[] =
    "The tournament document holds more records than its size allows. The current tournament was kept.";
// A document that was cut short is refused before anything changes.
inline constexpr char ImportIncompleteText[] =
    "The tournament document is incomplete: it ends before its end tag. The current tournament was kept.";

// The Tournament group of a reply (DRAVOXML > Result > Tournament), or null.
TXMLNode *ReplyTournamentNode(const TFXMCXml &reply);
// Whether the reply holds a tournament whose text ran to the end tags of
// the Tournament group, of Result and of the root: a text that stops
// early (the frame whole, the document cut) is no tournament to import.
bool ReplyTournamentComplete(const TFXMCXml &reply);
