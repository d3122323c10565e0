#pragma once
// TFixtureTemplate: a fixed schedule for a round robin of DrawSize teams
// meeting Stages times (one row per match: round, home and away team
// numbers, leg, location code, match number), and its collection
// TFixtureTemplates. Validate checks a template into a readable log;
// Execute stamps it onto the matches of a pool.
//
// TRoundRobinMatch: one pairing of two team numbers while a round-robin
// schedule is built.

#include "model/base/collections.h"
#include "model/base/record_base.h"

#include <QString>

class TDraw;
class TFixtureTemplateItem;

// The rows of a template, in the order they joined it.
class TFixtureTemplateItemsList : public TPointerList<TFixtureTemplateItem> {
public:
    TFixtureTemplateItem *GetFixtureTemplateItem(int index) const { return Items(index); }
    // Rows keep the order in which they joined: nothing to do.
    void Sort() {}
};

class TFixtureTemplate : public TRecord {
public:
    int ID = -1;
    QString Name;
    // Number of teams.
    int DrawSize = 0;
    // Number of legs: how many times each pair of teams meets.
    int Stages = 0;
    bool IsDefault = false;
    // Kept by TFixtureTemplateItem::SetFixtureTemplate.
    TFixtureTemplateItemsList FixtureTemplateItems;
    // Written by Validate: one line per finding, each ending with "\r".
    QString ValidationLog;
    int ValidationErrors = 0;

    // OnSaveFixtureTemplate.
    void Save();
    // Deletes its rows; every draw using it gets none and is saved; fires
    // OnDeleteFixtureTemplate and frees itself.
    void Delete();
    // Checks rounds, legs, team numbers, matches per round and team, and
    // how often and where each pair meets. True when no error was counted.
    bool Validate();
    // Applies the rows to the draw's matches (planning number Team1 x 1000
    // + Team2), then rebuilds the round names and files the matches again.
    // The matches are not saved.
    void Execute(TDraw *draw);
};

class TFixtureTemplates : public TRecordCollection<TFixtureTemplate> {
public:
    using TRecordCollection<TFixtureTemplate>::TRecordCollection;
    // Null for a name that is empty after trimming; else the first
    // template whose name equals it without regard to the case of A to Z.
    TFixtureTemplate *FindName(const QString &name) const;
};

struct TRoundRobinMatch {
    int Team1 = 0;
    int Team2 = 0;
    void SwapHomeAway()
    {
        const int t = Team1;
        Team1 = Team2;
        Team2 = t;
    }
};
