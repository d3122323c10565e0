#pragma once
// TFixture: a league fixture, the dated rounds (TFixtureItem) in which a
// fixture template's rows are played; Execute turns the template into the
// planned numbers and dates of a league draw. TFixtures: its collection.
// A fixture's FixtureItems list holds exactly the items whose Fixture it is
// (kept by TFixtureItem::SetFixture).

#include "model/base/lists.h"
#include "model/base/record_base.h"

#include <QString>
#include <vector>

class TDraw;
class TFixtureItem;
class TFixtureTemplate;

class TFixtureItemsList : public TTypedList<TFixtureItem> {
public:
    TFixtureItem *GetFixtureItem(int index) const { return Get(index); }
    // Leaves the order as it is: the items keep the order they joined in.
    void Sort() {}
};

// One row of a fixture template as Execute applies it.
struct TFixtureTemplateRow {
    int Team1 = 0; // home team number
    int Team2 = 0; // away team number
    int Round = 0;
    int MatchNr = 0;
    int Stage = 0; // leg
    int Location = 0;
};

// DateSetting, TimeSetting
constexpr int FixtureSettingFromRound = 0;
constexpr int FixtureSettingFromHomeTeam = 1;

class TFixture : public TRecord {
public:
    TFixture() = default;
    TFixture(const TFixture &) = delete;
    TFixture &operator=(const TFixture &) = delete;

    int ID = -1;
    QString Name;
    TFixtureTemplate *FixtureTemplate = nullptr;
    TFixtureItemsList FixtureItems;
    // FixtureSettingFromHomeTeam: the day (the time) is the home team's
    // DayOfWeek (PlanTime) rather than the dated round's.
    int DateSetting = FixtureSettingFromRound;
    int TimeSetting = FixtureSettingFromRound;

    // Plans the draw after its fixture (normally this one): the rows of
    // that fixture's template give each pairing's match its leg, numbers,
    // location and round, and the fixture's dated rounds its play time;
    // then the draw's round names are recomputed and its matches
    // reclassified. Nothing happens without a template.
    void Execute(TDraw *draw);
    // As Execute, with the template's rows given.
    void Execute(TDraw *draw, const std::vector<TFixtureTemplateRow> &rows);
    // The rows of a template in their order.
    static std::vector<TFixtureTemplateRow> TemplateRows(const TFixtureTemplate *fixtureTemplate);

    // Fires OnSaveFixture.
    void Save();
    // Deletes its dated rounds, drops the template, takes itself off every
    // draw (each saved), fires OnDeleteFixture and frees the record.
    void Delete();
};

class TFixtures : public TRecordCollection<TFixture> {
public:
    using TRecordCollection<TFixture>::TRecordCollection;
    // Null for a name that is empty after trimming; otherwise the first
    // fixture whose Name equals the untrimmed name without regard to case.
    TFixture *FindName(const QString &name) const;
};
