#pragma once
// TLink: a link that places an entry of an earlier draw on lines of a later
// one (the winner of a bracket, a place in a pool's ranking, a qualifier of
// a qualifying draw or the loser of its qualifying round), and its
// collection TLinks.

#include "model/base/record_base.h"
#include "model/draws/match_list.h"

#include <QString>

class TDraw;
class TEntry;
class TMatch;

enum TLinkStatus { lsNotLinked = 0, lsLinked = 1, lsForwarded = 2 };

class TLink : public TRecord {
public:
    int ID = -1;
    // Which entry: the place in a pool's ranking, the qualifier number of a
    // qualifying draw, 1 for the winner of a bracket.
    int SourceRanking = 0;
    // Negative for a loser link of a qualifying draw.
    int InternalSourceRanking = 0;
    QString Name;
    // The target lines; kept by TMatch::SetLink.
    TMatchList Matches;

    // The draw the link leaves; the writer keeps the draws' Links lists.
    TDraw *SourceDraw() const { return FSourceDraw; }
    void SetSourceDraw(TDraw *value);
    QString GetName() const { return Name; }

    // At least one target line.
    bool Linked() const { return Matches.Count() > 0; }
    // Linked, and every target line holds an entry.
    bool Forwarded() const;
    TLinkStatus Status() const;
    // The source draw's stage comes later than the stage of the line's draw.
    bool IsLaterStage(const TMatch *linkMatch) const;

    // The source draw's line that decides the link: the final of a bracket
    // (ranking 1 only), the qualifier's line of a qualifying draw or, for
    // a loser link, the line of the one who lost it; null otherwise.
    TMatch *SourceMatch() const;
    // The entry at the link's source ranking and the number of lines that
    // hold that place (Entry is null unless exactly one does).
    int RankedEntry(TEntry *&entry) const;
    // The entry forwarded to the first target line is the right one.
    bool IsCorrect() const;
    // "<draw> Line <n>" naming the target line.
    QString Target() const;
    // "Pool A #1", "Qualifying - Q3", "Qualifying - Loser Q3" ...
    void GenerateName();
    // Places the ranked entry on every target line; a line that holds
    // another entry is replaced only when the user agrees (or without
    // asking when supressMessages is set).
    void AutoForward(bool supressMessages);

    // Fires OnSaveLink; a link is never batched.
    void Save();
    // Leaves its draw and its target lines (each saved), reports itself
    // through the open save batch or OnDeleteLink and frees itself.
    void Delete();

private:
    TDraw *FSourceDraw = nullptr;
};

class TLinks : public TRecordCollection<TLink> {
public:
    using TRecordCollection<TLink>::TRecordCollection;
};
