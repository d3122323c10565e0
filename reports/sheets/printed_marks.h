#pragma once
// The score-sheet marks this station has put on matches and rubbers and
// queued for the host, for the tournament shown. A host that does not keep
// the mark sends those records back unmarked on the next fetch; the
// station puts its marks back after the import, so that the desk still
// sees what was printed and no mark is queued a second time. Once the
// host sends a mark back, the host keeps it: from then on its word holds
// (a mark the host clears stays cleared).

#include <QString>

#include <set>

class TMatch;
class TSubMatch;
class TTournament;

class TPrintedMarks {
public:
    // The print marked AMatch (ARubber) and saved it for the host.
    void Marked(const TMatch &AMatch);
    void Marked(const TSubMatch &ARubber);
    // A record saved unmarked (cleared at the station): its mark is no
    // longer this station's to put back.
    void Saved(const TMatch &AMatch);
    void Saved(const TSubMatch &ARubber);
    // After each fetch of the tournament ACode into ATournament: the marks
    // the host sent back unmarked are set again (not saved: the host has
    // been told); returns how many. Another tournament's marks are
    // forgotten.
    int Restore(const QString &ACode, TTournament &ATournament);
    bool Empty() const { return FMatches.empty() && FRubbers.empty(); }
    // The tournament whose marks these are (the last fetched).
    const QString &Code() const { return FCode; }

private:
    QString FCode;
    std::set<int> FMatches;
    std::set<int> FRubbers;
};
