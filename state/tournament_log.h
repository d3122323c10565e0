#pragma once
// TTournamentLog: the audit record of a draw edit, with the computer and
// the user that made it. A record is built line by line on an empty log and
// handed over whole by SaveTournamentLog, which clears the log whether or
// not anyone took it: the log is empty between records.
//
// The record goes two ways: to the tournament's OnSaveTournamentLog when
// that slot is assigned (the model's persistence), and to the log's own
// OnSaveRecord, through which the station session writes it to the daily
// log. There is no global log: the station session owns one
// (TStationSession::TournamentLog) and hands it to the sheets by
// reference; tests make their own.
//
// The one record of this program is the removal of an entry or a link
// from a draw line (WriteEntryRemoval), written after the operator
// confirmed the removal and before the line is cleared.
//
// Texts from outside (names, captions) are written with every control
// character (line breaks included) replaced by a blank, so that a name
// never starts a line of its own in the record or in the daily log.
// Plain C++ over QtCore; main thread only.

#include <QString>
#include <QStringList>

#include <functional>

class TDraw;
class TEntry;
class TLink;
class TMatch;
class TTournament;

class TTournamentLog {
public:
    // The action group and action of an entry's or link's removal.
    static constexpr int EntryRemovalActionGroup = 4;
    static constexpr int EntryRemovalAction = 10;
    // The longest computer or user name read from the system.
    static constexpr int MaxNameLength = 256;

    using TRecordEvent = std::function<void(int actionGroup, int action, const QString &log, int data)>;

    TTournamentLog() = default;
    TTournamentLog(const TTournamentLog &) = delete;
    TTournamentLog &operator=(const TTournamentLog &) = delete;

    // The record being built, one text per line.
    QStringList Lines;
    // Fired by SaveTournamentLog with the whole record; unset: nobody
    // takes it but the tournament's slot.
    TRecordEvent OnSaveRecord;
    // The computer's and the signed-in user's names; unset: the system's
    // (the host name, the login name), empty when the system gives none,
    // at most MaxNameLength characters.
    std::function<QString()> ComputerName;
    std::function<QString()> UserName;

    int Count() const { return static_cast<int>(Lines.size()); }
    void Add(const QString &line) { Lines << line; }
    void Clear() { Lines.clear(); }
    // Every line followed by a line break.
    QString Text() const;

    // Adds "COMPUTER: " and the computer's name, then "USER: " and the
    // user's name.
    void AddComputerInfo();
    // Hands the record to the tournament's OnSaveTournamentLog (when the
    // tournament is given and the slot assigned) and to OnSaveRecord (when
    // set), then clears the log in every case.
    void SaveTournamentLog(TTournament *tournament, int actionGroup, int action, int data);

    // The lines of an entry's or a link's removal from line `planning` of
    // the draw: "Delete player/link from draw", "Draw:" and the draw's
    // full name, "Line:" and planning mod 1000; then, for an entry with a
    // stage entry for the draw's stage, "Entry:" with its caption (no
    // country) and "[Seed: %s] [Status: %s]"; for a link instead,
    // "Link:" and its name.
    static QStringList EntryRemovalLines(const TDraw &draw, int planning, const TEntry *entry, const TLink *link);
    // The whole record of the removal of the match's entry or link: the
    // computer info, the removal lines, handed over with action group 4,
    // action 10 and the match's ID. The caller clears the line afterwards.
    void WriteEntryRemoval(const TDraw &draw, const TMatch &match);

    // The system's names, as ComputerName and UserName read them unset.
    static QString SystemComputerName();
    static QString SystemUserName();
};
