#pragma once
// TLeague: a league that groups events into an age band or category (in
// judo the weight classes of one gender and age band); leagues can nest.
// TLeagues is the tournament's collection of them.

#include "common/currency.h"
#include "model/base/color.h"
#include "model/base/lists.h"
#include "model/base/record_base.h"

#include <QString>

class TDrawFormat;
class TPlayerLevel;

class TLeague : public TRecord {
public:
    TLeague() = default;
    TLeague(const TLeague &) = delete;
    TLeague &operator=(const TLeague &) = delete;

    int ID = -1;
    QString Name;
    // Child leagues; kept by the children's SetParent.
    TLeagueList Leagues;
    // Events of the league; kept by TEvent::SetLeague.
    TEventList Events;
    int DisplayOrder = 0;
    QString ForeignID;
    int MaxAge = 0;
    Currency Fee;
    int MinAge = 0;
    // 1 men, 2 women, 3 mixed, 4 boys, 5 girls, 6 any gender, 7 quad.
    int Gender = 0;
    // Contest time in minutes (in judo the length of a contest).
    int ContestTime = 0;
    TColor Color = 0;
    TPlayerLevel *MaxLevel = nullptr;
    TPlayerLevel *MinLevel = nullptr;
    int MatchBreak = 60;
    int Grading = 0;

    TLeague *Parent() const { return FParent; }
    // Leaves the old parent's Leagues, joins the new one's (null joins none).
    void SetParent(TLeague *value);
    // 1 singles, 2 doubles; 0 is stored as 1.
    int EventType() const { return FEventType; }
    void SetEventType(int value) { FEventType = value == 0 ? 1 : value; }
    TDrawFormat *DrawFormat() const { return FDrawFormat; }
    // Leaves the old draw format's Leagues, joins the new one's.
    void SetDrawFormat(TDrawFormat *value);

    // Into the open batch, else OnSaveLeague.
    void Save();
    // True when every event of the league can be deleted.
    bool CanDelete() const;
    // Children move to this league's parent, the events are deleted, the
    // league leaves its draw format and parent, OnDeleteLeague fires and the
    // league is freed. Callers check CanDelete first.
    void Delete();

private:
    TLeague *FParent = nullptr;
    int FEventType = 1;
    TDrawFormat *FDrawFormat = nullptr;
};

class TLeagues : public TRecordCollection<TLeague> {
public:
    using TRecordCollection<TLeague>::TRecordCollection;

    // The first league with that display order (0 is an ordinary value).
    TLeague *ItemByDisPlayOrder(int displayOrder) const;
    // Null for a text empty after trimming blanks; else the first league
    // whose ForeignID equals the untrimmed text, ignoring case.
    TLeague *ItemByForeignID(const QString &foreignID) const;
    // The first league of that name, ignoring case.
    TLeague *ItemByName(const QString &name) const;
    TLeague *ItemByGenderAge(int gender, int minAge, int maxAge) const;
    void Exchange(int index1, int index2);
    // Exchange with the neighbour, then CheckDisplayOrder; nothing for the
    // first (last) league or one not in the collection.
    void MoveUp(TLeague *league);
    void MoveDown(TLeague *league);
    // Every league whose DisplayOrder differs from its index gets the index
    // and is saved.
    void CheckDisplayOrder();
    // SortByAge, then every league gets its index as DisplayOrder and is saved.
    void SetDefaultOrder();
    // DisplayOrder, MinAge, MaxAge, EventType, Gender, name.
    void Sort();
    // MinAge, MaxAge, EventType, Gender, name.
    void SortByAge();
};
