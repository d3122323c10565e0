/*
 * Implements a tournament event and the event list: its links to other records, age, gender and
 * level checks, stages, statistics, and the saving, merging and deleting of events. The setters
 * keep both ends of a link in step, and Delete relies on them to take the event off the lists that
 * name it. Stages are created through NewStage, and the two insert methods end in RenumberStages,
 * which turns list positions into stored display orders. MergeTo moves entries, draws, prize
 * money, online entries and withdrawals first and calls Delete last, after which the event is
 * gone. Most limits and checks need the tournament and report no limit or no objection without it.
 */
#include "model/competition/event.h"

#include "model/vocabulary/consolation_types.h"
#include "model/vocabulary/organisations.h"
#include "model/vocabulary/sports.h"
#include "model/vocabulary/stage_types.h"

#include "common/text_compare.h"
#include "model/base/date_texts.h"
#include "model/base/list_sort.h"
#include "model/base/utils.h"
#include "model/base/xml_text.h"
#include "model/competition/entry.h"
#include "model/competition/event_info.h"
#include "model/competition/event_part.h"
#include "model/competition/event_prize_money.h"
#include "model/competition/event_sub_match.h"
#include "model/competition/league.h"
#include "model/competition/league_scoring_format.h"
#include "model/competition/online_entry.h"
#include "model/competition/stage.h"
#include "model/competition/stage_entry.h"
#include "model/competition/withdrawal.h"
#include "model/draws/bye_tables.h"
#include "model/draws/code_violation.h"
#include "model/draws/draw.h"
#include "model/draws/draw_format.h"
#include "model/draws/match.h"
#include "model/people/para_class.h"
#include "model/people/player.h"
#include "model/people/player_level.h"
#include "model/people/player_prize_money.h"
#include "model/people/rating_section.h"
#include "model/schedule/availability.h"
#include "model/schedule/event_schedule.h"
#include "model/schedule/event_schedule_block.h"
#include "model/schedule/event_schedule_item.h"
#include "model/schedule/tournament_day.h"
#include "model/tournament/record_protocol.h"
#include "model/tournament/tournament.h"
#include "model/tournament/tournament_information.h"
#include "model/tournament/transaction.h"
#include "model/vocabulary/code_texts.h"

#include <QCoreApplication>
#include <QDate>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// Leave the old record's list, store, join the new record's list.
template <typename Target>
void Relink(TEvent *event, Target *&field, Target *value)
{
    // The old list has to be left before the field is overwritten, because the field is the only
    // way to reach it. A null value merely unlinks, which is how Delete uses the setters.
    if (field)
        field->Events.RemoveItem(event);
    field = value;
    if (field)
        field->Events.Add(event);
}
} // namespace

// ---------------------------------------------------------------------------
// References

void TEvent::SetBlock(TEventScheduleBlock *value)
{
    Relink(this, FBlock, value);
}

void TEvent::SetDrawFormat(TDrawFormat *value)
{
    Relink(this, FDrawFormat, value);
}

void TEvent::SetLeague(TLeague *value)
{
    Relink(this, FLeague, value);
}

void TEvent::SetLeagueScoringFormat(TLeagueScoringFormat *value)
{
    Relink(this, FLeagueScoringFormat, value);
}

void TEvent::SetTournamentInformation(TTournamentInformation *value)
{
    Relink(this, FTournamentInformation, value);
}

void TEvent::SetParentEvent(TEvent *value)
{
    // The same exchange as in Relink, written out because the parent keeps its children in
    // ChildEvents and not in Events.
    if (FParentEvent)
        FParentEvent->ChildEvents.RemoveItem(this);
    FParentEvent = value;
    if (FParentEvent)
        FParentEvent->ChildEvents.Add(this);
}

// ---------------------------------------------------------------------------
// Names and codes

QString TEvent::FullName() const
{
    // League North and event Boys give "North Boys". When both names are the same text, the name
    // is given once.
    if (FLeague && !SameText(FLeague->Name, Name))
        return FLeague->Name + u' ' + Name;
    return Name;
}

// Combines doubles and gender into one code. Gender 3 has a code of its own only in doubles (5);
// otherwise it falls to the default. TEntry::AcceptMethod and TEntry::TeamRating test these
// numbers, so a changed value has to be changed there too.
int TEvent::MatchType() const
{
    if (IsDoubles()) {
        switch (Gender) {
        case 2:
            return 4;
        case 3:
            return 5;
        case 4:
            return 13;
        case 5:
            return 14;
        case 6:
            return 102;
        case 7:
            return 17;
        default:
            return 3;
        }
    }
    switch (Gender) {
    case 2:
        return 2;
    case 4:
        return 11;
    case 5:
        return 12;
    case 6:
        return 101;
    case 7:
        return 7;
    default:
        return 1;
    }
}

// Genders 1 and 4 share an icon, as do 2 and 5. Doubles icons lie two above the singles ones, and
// combinations without an icon of their own get the general 6 or 7.
int TEvent::MatchTypeIconIndex() const
{
    if (IsDoubles()) {
        switch (Gender) {
        case 1:
        case 4:
            return 3;
        case 2:
        case 5:
            return 4;
        case 3:
            return 5;
        default:
            return 7;
        }
    }
    switch (Gender) {
    case 1:
    case 4:
        return 1;
    case 2:
    case 5:
        return 2;
    default:
        return 6;
    }
}

// Only limits that are set are written, a 0 age meaning no limit and a fee equal to an empty
// Currency meaning no fee. The text is built from the present values each time.
QString TEvent::PropertiesLog() const
{
    QString s = GenderName(Gender) + u' ' + EventKindName(EventType);
    if (MaxLevel)
        s += QStringLiteral(" Level:") + MaxLevel->Name;
    if (MinAge != 0)
        s += QStringLiteral(" MinAge:") + QString::number(MinAge);
    if (MaxAge != 0)
        s += QStringLiteral(" MaxAge:") + QString::number(MaxAge);
    if (Fee != Currency())
        s += QStringLiteral(" Fee:") + FormatCurrencyAmount(Fee);
    return s;
}

// ---------------------------------------------------------------------------
// Counts

namespace {
// The entry has a stage entry in a stage of the type (the reserve or the
// exclude list).
bool OnStageList(const TEntry *entry, int stageType)
{
    // A stage entry that is null or has no stage is passed over, so an entry standing in no stage
    // is on neither list.
    for (const TStageEntry *se : entry->StageEntries)
        if (se && se->Stage() && se->Stage()->StageType == stageType)
            return true;
    return false;
}

bool OnReserveOrExclude(const TEntry *entry)
{
    return OnStageList(entry, StageTypeReserve) || OnStageList(entry, StageTypeExclude);
}

bool FirstPlayerWeightChecked(const TEntry *entry)
{
    return entry->Player1() && entry->Player1()->WeightChecked;
}
} // namespace

int TEvent::NumChildEvents() const
{
    // The children are counted by going through the tournament's events and their parent links, so
    // the result without a tournament is 0.
    int n = 0;
    if (Tournament())
        for (const TEvent *e : *Tournament()->Events)
            if (e->ParentEvent() == this)
                ++n;
    return n;
}

int TEvent::NumCompleteTeams() const
{
    // With JudoCalculationType 1 an entry counts as complete only after its first player's weight
    // has been checked.
    const bool judoChecked = Tournament() && Tournament()->JudoCalculationType == 1;
    int n = 0;
    for (const TEntry *e : Entries) {
        // Entries on the reserve or exclude list are left out first; in doubles an entry without a
        // second player is left out as well and is counted by NumIncompleteTeams instead.
        if (OnReserveOrExclude(e) || (IsDoubles() && !e->Player2()))
            continue;
        if (judoChecked && !FirstPlayerWeightChecked(e))
            continue;
        ++n;
    }
    return n;
}

int TEvent::NumIncompleteTeams() const
{
    // Only a doubles entry can lack a partner, so the other events have no incomplete teams.
    if (!IsDoubles())
        return 0;
    int n = 0;
    for (const TEntry *e : Entries)
        if (!e->Player2() && !OnReserveOrExclude(e))
            ++n;
    return n;
}

int TEvent::NumExcludeTeams() const
{
    // An entry counts once however many of its stage entries are of this type. One that is on both
    // the exclude and the reserve list counts in both figures.
    return static_cast<int>(std::count_if(Entries.begin(), Entries.end(),
                                          [](const TEntry *e) { return OnStageList(e, StageTypeExclude); }));
}

int TEvent::NumReserveTeams() const
{
    return static_cast<int>(std::count_if(Entries.begin(), Entries.end(),
                                          [](const TEntry *e) { return OnStageList(e, StageTypeReserve); }));
}

int TEvent::NumWeightChecked() const
{
    return static_cast<int>(std::count_if(Entries.begin(), Entries.end(), FirstPlayerWeightChecked));
}

// ---------------------------------------------------------------------------
// Birth-date limits
//
// Calendar arithmetic on (year, month, day) integers: "minus n months" keeps
// the day and clamps it to the target month, "with year y" keeps month and
// day (29 February becomes 28 February in a common year). The limits are
// whole days, so the times of day of "end of year" and "end of month" drop
// out of the truncated results. A day that cannot be decoded, or a result
// outside the calendar, gives no limit.

namespace {
// The year is 64 bits wide so that a large age limit can carry it far outside the calendar without
// overflow; EncodeDay rejects such a year afterwards.
struct TYmd {
    long long y = 0;
    int m = 0;
    int d = 0;
};

// Stands for no lower age limit in MinDOB: no real birth date lies after it, so the "too young"
// test in CompareAge does not strike. MaxDOB uses 0 for the same purpose.
constexpr double NoMinDOB = 402133; // 31 December 3000

// The month must be 1 to 12, as it indexes the table directly. 1900 has 28 days in February and
// 2000 has 29.
int DaysInMonth(long long y, int m)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0))
        return 29;
    return days[m - 1];
}

// The range is tested before decoding. The finite test is needed separately, because NaN fails
// both comparisons and would get through them. On failure the output keeps its old value.
bool DecodeDay(TDateTime value, TYmd &out)
{
    // 1 January 0001 .. 31 December 9999
    if (!std::isfinite(value) || value < -693593.0 || value >= 2958466.0)
        return false;
    int y = 0, m = 0, d = 0;
    DecodeDate(value, y, m, d);
    out = {y, m, d};
    return true;
}

// Whole-day value of the date; false when it lies outside the calendar.
bool EncodeDay(const TYmd &date, TDateTime &out)
{
    // The year is checked while it still has 64 bits; after the cast to int a far-off year could
    // wrap round to one that looks valid.
    if (date.y < 1 || date.y > 9999)
        return false;
    return TryEncodeDate(static_cast<int>(date.y), date.m, date.d, out);
}

TYmd AddMonths(TYmd date, long long months)
{
    // Months are counted from January of year 0. 31 March 2024 less one month is 24289, which
    // gives year 2024 and month 2, and the day is then held to 29.
    long long total = date.y * 12 + (date.m - 1) + months;
    // Integer division cuts towards zero, so a negative total is rounded the other way by hand. A
    // total of -1 gives year -1 and month 12, which keeps the month within 1 to 12.
    long long y = total >= 0 ? total / 12 : -((-total + 11) / 12);
    int m = static_cast<int>(total - y * 12) + 1;
    date.y = y;
    date.m = m;
    date.d = std::min(date.d, DaysInMonth(y, m));
    return date;
}

TYmd WithYear(TYmd date, long long year)
{
    date.y = year;
    date.d = std::min(date.d, DaysInMonth(year, date.m));
    return date;
}

// The tournament must not be null; MaxDOB and MinDOB make sure of that before they call it.
bool JudoLikeRule(const TTournament *t)
{
    return HasYearStartAges(t->Organization) || t->Sport == SportJudo;
}

bool DayOfCollection(const TTournament *t, bool last, TYmd &out)
{
    // A tournament without days has no reference date, so the rules that depend on it are skipped
    // and no limit results.
    if (!t || !t->TournamentDays || t->TournamentDays->Count() == 0)
        return false;
    const TTournamentDays &days = *t->TournamentDays;
    // First and last go by position in the list, not by comparing dates, so the days must stand in
    // date order.
    const TTournamentDay *day = days.Items(last ? days.Count() - 1 : 0);
    return day && DecodeDay(day->Date, out);
}

// Whole days of a date, or nothing for a value that is no date.
bool WholeDays(TDateTime value, double &out)
{
    if (!std::isfinite(value))
        return false;
    out = std::floor(value);
    return true;
}
} // namespace

TDateTime TEvent::MaxDOB() const
{
    const TTournament *t = Tournament();
    TYmd last;
    // The result is the earliest birth date still allowed, and CompareAge treats a player born
    // before it as too old. 0 means no upper age limit.
    if (MaxAge == 0 || !DayOfCollection(t, true, last))
        return 0;
    // A player stays within the limit until the next birthday, hence one year more than MaxAge: a
    // limit of 14 goes 15 years back.
    const long long years = static_cast<long long>(MaxAge) + 1;
    bool set = false;
    TYmd value;
    // A later rule overwrites an earlier one, so the order of the tests below is their order of
    // precedence.
    auto apply = [&](const TYmd &date) {
        value = date;
        set = true;
    };
    if (t->Organization == OrganisationMonthEndAges) {
        // End of the last day's month plus 24 hours is the 1st of the next
        // month; whole years back from there.
        TYmd next = AddMonths({last.y, last.m, 1}, 1);
        // With MaxAge 14 and a last day of 20 May 2024, the first of the next month is 1 June 2024
        // and the limit is 1 June 2009.
        apply(AddMonths(next, -12 * years));
    }
    if (HasYearEndAges(t->Organization)) {
        long long baseYear = last.y;
        // For this grading a last day from October on counts for the following year, in years up
        // to 2018. MaxAge 14 with a last day in October 2018 gives 2019 less 15, that is 31
        // December 2004.
        if (Grading == 11 && baseYear <= 2018 && last.m >= 10)
            ++baseYear;
        apply({baseYear - years, 12, 31});
    }
    if (JudoLikeRule(t))
        apply({last.y - static_cast<long long>(MaxAge), 1, 1}); // the day after 31 December
    TDateTime result = 0;
    if (t->Sport == SportSquash) {
        TDateTime back = 0;
        // Squash goes by the exact day and ignores the rules above. MaxAge 14 with a last day of
        // 20 May 2024 gives 21 May 2009, so a player who turns 15 on that last day is already too
        // old.
        if (!EncodeDay(AddMonths(last, -12 * years), back))
            return 0;
        return back + 1;
    }
    if (!set || !EncodeDay(value, result))
        return 0;
    return result;
}

TDateTime TEvent::MinDOB() const
{
    const TTournament *t = Tournament();
    // The result is the latest birth date still allowed; a player born after it is too young. The
    // far-off NoMinDOB stands for no limit.
    if (MinAge == 0 || !t)
        return NoMinDOB;
    const long long years = MinAge;
    TYmd last, first;
    // Both ends of the tournament are needed because the rules differ: the first three go by the
    // last day, squash and badminton by the first.
    const bool hasLast = DayOfCollection(t, true, last);
    const bool hasFirst = DayOfCollection(t, false, first);
    bool set = false;
    TYmd value;
    auto apply = [&](const TYmd &date) {
        value = date;
        set = true;
    };
    if (hasLast && t->Organization == OrganisationMonthEndAges)
        apply(AddMonths({last.y, last.m, DaysInMonth(last.y, last.m)}, -12 * years));
    if (hasLast && HasYearEndAges(t->Organization)) {
        long long baseYear = last.y;
        // Wider than the shift in MaxDOB: for OrganisationOpenNrt it applies in every year, for
        // the others only up to 2018.
        const bool shift =
            Grading == 11 && last.m >= 10 && (t->Organization == OrganisationOpenNrt || baseYear <= 2018);
        if (shift)
            ++baseYear;
        apply({baseYear - years, 12, 31});
    }
    if (hasLast && JudoLikeRule(t))
        apply({last.y - years, 12, 31});
    if (hasFirst && t->Sport == SportSquash)
        apply(WithYear(first, first.y - years));
    if (hasFirst && t->Sport == SportBadminton)
        apply({first.y - years - 1, 12, 31});
    TDateTime result = 0;
    if (!set || !EncodeDay(value, result))
        return NoMinDOB;
    return result;
}

namespace {
int CompareAge(const TEvent *event, TDateTime dateOfBirth)
{
    double dob = 0;
    // The time of day is dropped from the birth date, so that a player born on the limit day
    // itself still fits both limits.
    if (!WholeDays(dateOfBirth, dob))
        return 0;
    const TDateTime maxDOB = event->MaxDOB();
    // 1 means too old, -1 too young and 0 that the age fits or cannot be judged. The lower limit
    // is tested last, so it decides if both tests strike.
    int result = 0;
    if (maxDOB != 0 && maxDOB > dob)
        result = 1;
    if (dob > event->MinDOB())
        result = -1;
    return result;
}
} // namespace

int TEvent::CheckPlayerAge(const TPlayer *player) const
{
    // A birth date of 0 counts as unknown and raises no objection.
    if (!player || player->DateOfBirth == 0)
        return 0;
    return CompareAge(this, player->DateOfBirth);
}

int TEvent::CheckEuropeAge(const TPlayer *player) const
{
    const TTournament *t = Tournament();
    if (!player || !t || t->TournamentDays->Count() == 0)
        return 0;
    // Only events with a maximum age of 14 or 12 are checked; the rest report 0.
    if (MaxAge != 14 && MaxAge != 12)
        return 0;
    return CompareAge(this, player->DateOfBirth);
}

int TEvent::CheckPlayerGender(const TPlayer *player) const
{
    if (!player)
        return 0;
    // The result other than 0 is the player's own gender code. Event genders outside 1, 2, 4 and
    // 5, such as the mixed 3, accept both.
    if (player->Gender == 1 && (Gender == 2 || Gender == 5))
        return 1;
    if (player->Gender == 2 && (Gender == 1 || Gender == 4))
        return 2;
    return 0;
}

int TEvent::CheckPlayerLevel(const TPlayer *player) const
{
    const TTournament *t = Tournament();
    if (!player || !t)
        return 0;
    const TPlayerLevel *level = player->EventLevel(this);
    // A player without a level for the event is not objected to.
    if (!level)
        return 0;
    const TPlayerLevels &levels = *t->PlayerLevels;
    const int index = levels.IndexOf(level);
    // Levels are compared by their position in the tournament's list, where the highest stands
    // first. With MaxLevel at position 2 and MinLevel at 5, positions 2 to 5 pass and 1 or 6 give
    // 1.
    if (MaxLevel && index < levels.IndexOf(MaxLevel))
        return 1;
    if (MinLevel && index > levels.IndexOf(MinLevel))
        return 1;
    // For this organisation a level of type 3 must also lie between the limits by its ID, in
    // addition to the test by position.
    if (t->Organization == OrganisationGradedNrt && level->LevelType() == 3) {
        if ((MaxLevel && level->ID < MaxLevel->ID) || (MinLevel && level->ID > MinLevel->ID))
            return 1;
    }
    return 0;
}

// ---------------------------------------------------------------------------
// Stages

namespace {
QString StageBaseName(int stageType)
{
    // The texts stay literals inside the translate calls because Qt's lupdate collects literals
    // and cannot follow a variable. Reserve and exclude have no name here; CheckStages passes
    // theirs itself.
    switch (stageType) {
    case StageTypeMain:
        return QCoreApplication::translate("TEvent", "Main Draw");
    case StageTypeQualifying:
        return QCoreApplication::translate("TEvent", "Qualifying");
    case StageTypeLuckyLosers:
        return QCoreApplication::translate("TEvent", "Lucky Losers");
    case StageTypePreQualifying:
        return QCoreApplication::translate("TEvent", "Pre-Qualifying");
    case StageTypeConsolation:
        return QCoreApplication::translate("TEvent", "Consolation");
    case StageTypePlayOff:
        return QCoreApplication::translate("TEvent", "Playoff");
    case StageTypeGroup:
        return QCoreApplication::translate("TEvent", "Group Stage");
    case StageTypeExtra:
        return QCoreApplication::translate("TEvent", "Extra");
    default:
        return QString();
    }
}
} // namespace

TStage *TEvent::NewStage(int stageType, const QString &name, int displayOrder)
{
    TTournament *t = Tournament();
    if (!t)
        return nullptr;
    TStage *s = t->Stages->Add();
    s->SetEvent(this);
    s->StageType = stageType;
    s->Name = name;
    s->SetDisplayOrder(displayOrder);
    // Saved last, so that the stored stage already has its event, type, name and order.
    s->Save();
    return s;
}

TStage *TEvent::AddStageType(int stageType)
{
    const QString base = StageBaseName(stageType);
    auto taken = [&](const QString &name) {
        for (const TStage *s : Stages)
            if (SameText(s->Name, name))
                return true;
        return false;
    };
    QString name = base;
    // The first free name is taken: Consolation, then Consolation #2, then Consolation #3.
    // Numbering starts at 2 because the plain name stands for the first.
    for (int n = 2; taken(name); ++n)
        name = base + QStringLiteral(" #") + QString::number(n);
    return NewStage(stageType, name, Stages.NewStageOrder());
}

void TEvent::RenumberStages()
{
    // The order of the list decides and the numbers follow it. Exclusive stage types are passed
    // over without using up a number, and only stages whose number changes are saved: orders 1, 3
    // and 4 save the last two as 2 and 3.
    int next = 1;
    for (TStage *s : Stages) {
        if (IsExclusiveStageType(s->StageType))
            continue;
        if (s->DisplayOrder() != next) {
            s->SetDisplayOrder(next);
            s->Save();
        }
        ++next;
    }
    Stages.Sort();
}

TStage *TEvent::InsertStageTypeAfter(int stageType, TStage *otherStage)
{
    // Looked up before the new stage is added, since afterwards the last stage could be the new
    // one itself.
    if (!otherStage)
        otherStage = Stages.LastStage(false);
    TStage *s = AddStageType(stageType);
    if (!s)
        return nullptr;
    if (otherStage) {
        // A play-off takes over the scoring formats of the stage it is placed at; other types keep
        // what they were created with.
        if (stageType == StageTypePlayOff) {
            s->SetScoringFormat(otherStage->ScoringFormat());
            s->SetScoringFormatCons(otherStage->ScoringFormatCons());
        }
        // The new stage takes the other's place; the other moves down.
        const int at = Stages.IndexOf(otherStage);
        if (at >= 0)
            Stages.Move(Stages.IndexOf(s), at);
    }
    // The move changed only the list position. Renumbering turns it into display orders before it
    // sorts, so leaving it out would lose the new place at the next sort.
    RenumberStages();
    return s;
}

TStage *TEvent::InsertStageTypeBefore(int stageType, TStage *otherStage)
{
    if (!otherStage)
        otherStage = Stages.LastStage(false);
    TStage *s = AddStageType(stageType);
    if (!s)
        return nullptr;
    if (otherStage) {
        // Directly after the other stage.
        Stages.Remove(s);
        // Looked up after the new stage has left the list, because its removal can shift the
        // positions. If the other stage is not in the list, the new one goes to the end.
        const int at = Stages.IndexOf(otherStage);
        Stages.Insert(at >= 0 ? at + 1 : Stages.Count(), s);
    }
    RenumberStages();
    return s;
}

TStage *TEvent::GetEmptyStage(int stageType)
{
    TStage *lastOfType = nullptr;
    for (TStage *s : Stages) {
        if (s->StageType != stageType)
            continue;
        // A stage counts as empty only with neither draws nor stage entries, and the first such
        // stage is reused without creating anything.
        if (s->Draws.Count() == 0 && s->StageEntries.Count() == 0)
            return s;
        lastOfType = s;
    }
    // When all stages of the type are in use, a further one is added at the last of them. An event
    // with no stage of the type gets null, so this does not introduce a new type.
    return lastOfType ? InsertStageTypeAfter(stageType, lastOfType) : nullptr;
}

TStage *TEvent::CheckStages()
{
    const TTournament *t = Tournament();
    if (!t)
        return nullptr;
    // The number rises only with stages created here. A new tennis event with qualifying gets main
    // draw 1, qualifying 2 and lucky losers 3; types that exist already are left alone, so
    // repeated calls add nothing.
    int next = 1;
    if (!StageOfType(StageTypeMain))
        NewStage(StageTypeMain, StageBaseName(StageTypeMain), next++);
    if (SeparateSeeding || AddsQualifyingStages(t->Organization)) {
        if (!StageOfType(StageTypeQualifying))
            NewStage(StageTypeQualifying, StageBaseName(StageTypeQualifying), next++);
        if (IsTennisScored(t->Sport) && !StageOfType(StageTypeLuckyLosers))
            NewStage(StageTypeLuckyLosers, StageBaseName(StageTypeLuckyLosers), next++);
    }
    // Reserve and exclude take their own type number as display order and stay out of the running
    // numbers.
    if (!StageOfType(StageTypeReserve))
        NewStage(StageTypeReserve, QCoreApplication::translate("TEvent", "Reserve"), StageTypeReserve);
    if (!StageOfType(StageTypeExclude))
        NewStage(StageTypeExclude, QCoreApplication::translate("TEvent", "Exclude"), StageTypeExclude);
    // The consolation stage has to come first, because the extra stage is placed directly after
    // it. A missing qualifying stage is passed on as null, and the insert method then uses the
    // last stage.
    if (t->Organization == OrganisationCounties) {
        if (!StageOfType(StageTypeConsolation))
            InsertStageTypeBefore(StageTypeConsolation, StageOfType(StageTypeQualifying));
        if (!StageOfType(StageTypeExtra))
            InsertStageTypeBefore(StageTypeExtra, StageOfType(StageTypeConsolation));
    }
    if (t->Organization == OrganisationExtraStageAfterMain) {
        if (!StageOfType(StageTypeQualifying))
            InsertStageTypeBefore(StageTypeQualifying, StageOfType(StageTypeMain));
        if (!StageOfType(StageTypeExtra))
            InsertStageTypeAfter(StageTypeExtra, StageOfType(StageTypeMain));
    }
    return StageOfType(StageTypeMain);
}

// ---------------------------------------------------------------------------
// Status

void TEvent::CalculateDrawStats()
{
    // Cleared first because the stage figures are added up below; without it a second call would
    // double them.
    DrawStats.Clear();
    DrawStats.NumDraws = Draws.Count();
    for (TStage *s : Stages) {
        // The stage works out its own figures before they are read. The progress is calculated
        // last, from the finished totals.
        s->CalculateStats();
        DrawStats.NumScheduled += s->DrawStats.NumScheduled;
        DrawStats.NumNotScheduled += s->DrawStats.NumNotScheduled;
        DrawStats.NumMatches += s->DrawStats.NumMatches;
        DrawStats.NumResults += s->DrawStats.NumResults;
        DrawStats.NumEntriesInDraw += s->DrawStats.NumEntriesInDraw;
        DrawStats.NumEntries += s->DrawStats.NumEntries;
    }
    DrawStats.CalculateProgress();
}

void TEvent::UpdateStatus()
{
    CalculateDrawStats();
    const TEventStatus status = DrawStatsToEventStatus(DrawStats);
    // An unchanged status ends here, so listeners hear only of real changes.
    if (status == FEventStatus)
        return;
    // Stored before the callback runs, so that a handler reading the event sees the new status.
    FEventStatus = status;
    if (Tournament() && Tournament()->OnEventStatusChanged)
        Tournament()->OnEventStatusChanged(this);
}

// ---------------------------------------------------------------------------
// Other queries

TDrawFormat *TEvent::GetDrawFormat() const
{
    if (FDrawFormat)
        return FDrawFormat;
    TTournament *t = Tournament();
    return t ? t->DrawFormats->DefaultDrawFormat() : nullptr;
}

bool TEvent::HasDuplicateDrawNames() const
{
    // Compares each pair of draws once and stops at the first match.
    for (int i = 0; i < Draws.Count(); ++i)
        for (int j = i + 1; j < Draws.Count(); ++j)
            if (SameText(Draws.GetDraw(i)->Name, Draws.GetDraw(j)->Name))
                return true;
    return false;
}

bool TEvent::IsNrt() const
{
    const TTournament *t = Tournament();
    if (!t)
        return false;
    // Which events qualify depends on the organisation: one goes by the grading, the other wants
    // an event without maximum level or age limits that is neither a child nor a parent.
    if (t->Organization == OrganisationGradedNrt)
        return Grading == 3;
    if (t->Organization == OrganisationOpenNrt)
        return !MaxLevel && MinAge == 0 && MaxAge == 0 && NumChildEvents() == 0 && !FParentEvent;
    return false;
}

void TEvent::InitITFDrawSize()
{
    const TTournament *t = Tournament();
    // Women's singles change only QualEndSize, and only from 50000 in prize money; men's and
    // women's doubles get fixed sizes. For other events the sizes stay as they are.
    if (Gender == 2 && EventType == 1) {
        if (t && t->WomensInformation && t->WomensInformation->PrizeMoney() >= 50000)
            QualEndSize = 4;
    } else if (Gender == 1 && EventType == 2) {
        MainDrawSize = 16;
        QualDrawSize = 0;
        QualEndSize = 0;
    } else if (Gender == 2 && EventType == 2) {
        MainDrawSize = 16;
        QualDrawSize = 4;
        QualEndSize = 2;
    }
}

void TEvent::CheckITFDrawSize()
{
    NormaliseITFMainDrawSize(MainDrawSize, MainMaxEntries);
    NormaliseITFQualDrawSize(QualDrawSize, QualEndSize, QualMaxEntries);
}

namespace {
int OrganizationCode(const TTournament *t)
{
    return t ? t->Organization : 0;
}
} // namespace

bool TEvent::ShowConsolationRoster() const
{
    if (OrganizationCode(Tournament()) != OrganisationMonthEndAges)
        return false;
    return std::any_of(Draws.begin(), Draws.end(), [](const TDraw *d) {
        // A draw without a stage counts as one outside qualifying. The test in
        // ShowQualConsolationRoster is the exact opposite, so a custom consolation draw falls
        // under one of the two methods and not both.
        return !(d->Stage && d->Stage->StageType == StageTypeQualifying) && d->Consolation == ConsolationTypeCustom;
    });
}

bool TEvent::ShowQualConsolationRoster() const
{
    if (OrganizationCode(Tournament()) != OrganisationMonthEndAges)
        return false;
    return std::any_of(Draws.begin(), Draws.end(), [](const TDraw *d) {
        return d->Stage && d->Stage->StageType == StageTypeQualifying && d->Consolation == ConsolationTypeCustom;
    });
}

bool TEvent::ShowPreQualificationRoster() const
{
    return OrganizationCode(Tournament()) == OrganisationAsianNames;
}

namespace {
// The players of the entries that played a match other than a walkover,
// each once.
void PlayingPlayers(const TEntryList &entries, TPlayerList &players)
{
    for (const TEntry *e : entries) {
        // An entry with walkovers only is left out with both its players. The Contains test below
        // keeps a player with several entries from weighing twice in the averages.
        if (e->NumMatchesPlayedExclWalkovers() < 1)
            continue;
        for (TPlayer *p : {e->Player1(), e->Player2()})
            if (p && !players.Contains(p))
                players.Add(p);
    }
}
} // namespace

double TEvent::Top4AVGRating() const
{
    TPlayerList players;
    PlayingPlayers(Entries, players);
    if (IsDoubles())
        players.SortRating2();
    else
        players.SortRating1();
    double sum = 0;
    int count = 0;
    for (const TPlayer *p : players) {
        if (count == 4)
            break;
        const double rating = p->EventRating(this);
        // A player without a rating is skipped and does not use up one of the four places. The
        // divisor is the number found, so ratings 8, 7 and 6 alone average 7.
        if (rating != 0) {
            sum += rating;
            ++count;
        }
    }
    return count == 0 ? 0 : sum / count;
}

double TEvent::Top8AVGRank() const
{
    // NumRanked fills the empty places below, so without it there is no average to give.
    if (NumRanked == 0)
        return 0;
    TPlayerList players;
    PlayingPlayers(Entries, players);
    players.SortEventRanking(const_cast<TEvent *>(this));
    double sum = 0;
    int count = 0;
    for (const TPlayer *p : players) {
        if (count == 8)
            break;
        const int ranking = p->EventRanking(this);
        if (ranking != 0) {
            sum += ranking;
            ++count;
        }
    }
    // Places not filled by a ranked player count as NumRanked, and the divisor stays 8. Six
    // players adding up to 120 with NumRanked 100 give 120 plus 200, and 320 / 8 is 40.
    sum += static_cast<double>(8 - count) * NumRanked;
    return sum / 8;
}

TDateTime TEvent::JudoStartTime() const
{
    TDateTime earliest = 0;
    bool found = false;
    for (const TEventPart *part : EventParts) {
        const TEventScheduleItem *item = part ? part->EventScheduleItem() : nullptr;
        // Written as a negated comparison so that NaN is skipped together with 0 and negative
        // times.
        if (!item || !(item->StartTime > 0))
            continue;
        const TEventScheduleBlock *block = item->Block();
        const TEventSchedule *schedule = block ? block->EventSchedule() : nullptr;
        const TTournamentDay *day = schedule ? schedule->TournamentDay : nullptr;
        double date = 0;
        if (!day || !WholeDays(day->Date, date))
            continue; // a part without a day has no start
        // The day is cut to a whole number and the start time is a fraction of a day: day 45000
        // and 0.375 give 09:00 on that day.
        const TDateTime start = date + item->StartTime;
        if (!found || start < earliest) {
            earliest = start;
            found = true;
        }
    }
    return found ? earliest : 0;
}

void TEvent::AsXML(QStringList &xml) const
{
    // The name goes in last because chained arg calls also search text inserted earlier; a name
    // holding %2 would otherwise be changed by the next call.
    xml << QStringLiteral("  <EVENT ID=\"%1\" NAME=\"%2\">").arg(ID).arg(XmlAttributeText(Name));
    xml << QStringLiteral("  <STAGES>");
    // Passing the three strings in a single arg call replaces the markers in one pass, so a stage
    // name containing %3 stays as it is.
    for (const TStage *s : Stages)
        xml << QStringLiteral("  <STAGE ID=\"%1\" NAME=\"%2\" STAGETYPE=\"%3\" />")
                   .arg(QString::number(s->ID), XmlAttributeText(s->Name), QString::number(s->StageType));
    xml << QStringLiteral("  </STAGES>");
    xml << QStringLiteral("  <ENTRIES>");
    for (const TEntry *e : Entries)
        e->DrawXML(xml);
    xml << QStringLiteral("  </ENTRIES>");
    xml << QStringLiteral("<DRAWS>");
    for (const TDraw *d : Draws)
        if (d && d->ShowOnLiveBoard)
            d->AsXML(xml);
    xml << QStringLiteral("</DRAWS>");
    xml << QStringLiteral("  </EVENT>");
}

// ---------------------------------------------------------------------------
// Persistence

void TEvent::Save()
{
    SaveRecord(this, &TDravoTransaction::EventListSave, &TTournamentEvents::OnSaveEvent);
}

namespace {
// Deletes each record of the list by its own Delete, which reports it and
// takes it off every other list that holds it.
template <typename List>
void DeleteOwnRecords(List &list)
{
    while (list.Count() > 0) {
        auto *r = list.Items(0);
        // Taken off the list before its Delete, so that the loop ends whether or not Delete
        // touches this list, and because the record must not be used afterwards.
        list.RemoveAll(r);
        r->Delete();
    }
}
} // namespace

// Works from the records that hang on the event inwards to the event itself, which is reported and
// then removed from the tournament's list at the very end. The tournament is fetched at the start,
// and without one nothing is done.
void TEvent::Delete()
{
    TTournament *t = Tournament();
    if (!t)
        return;
    // 1. Availability records.
    while (Availability.Count() > 0) {
        TAvailability *a = Availability.GetAvailability(0);
        Availability.RemoveAll(a);
        // Reported while the record still exists; removing it from the tournament's collection
        // comes after.
        DeleteRecord(a, &TDravoTransaction::AvailabilityListDelete, &TDravoTransaction::AvailabilityListSave,
                     &TTournamentEvents::OnDeleteAvailability);
        t->Availabilities->Remove(a);
    }
    // 2. Rubber definitions, prize money, rating sections, schedule parts
    //    and online entries.
    DeleteOwnRecords(EventSubMatches);
    // Prize money and online entries also stand in their players' lists,
    // which their own Delete empties.
    DeleteOwnRecords(EventPrizeMoneys);
    DeleteOwnRecords(PlayerPrizeMoneys);
    // A section's entries leave it before it is freed.
    while (TRatingSection *rs = RatingSections.First()) {
        rs->Delete();
        RatingSections.RemoveAll(rs); // a section outside the collection
    }
    // A part leaves its block and schedule item too.
    DeleteOwnRecords(EventParts);
    DeleteOwnRecords(OnlineEntries);
    // 3. Children become top events.
    while (ChildEvents.Count() > 0)
        ChildEvents.GetEvent(0)->SetParentEvent(nullptr);
    // 4. Off the lists of the records it belongs to.
    SetBlock(nullptr);
    // The setters are used rather than plain assignments because they also take the event off the
    // other record's list, which would otherwise keep a pointer to a freed event.
    SetParentEvent(nullptr);
    SetLeague(nullptr);
    SetDrawFormat(nullptr);
    SetTournamentInformation(nullptr);
    SetLeagueScoringFormat(nullptr);
    // 5. Stages.
    while (Stages.Count() > 0) {
        TStage *s = Stages.GetStage(0);
        s->Delete();
        Stages.RemoveAll(s); // a stage outside the collection
    }
    // Entries and draws of an event that CanDelete refuses keep no pointer
    // to it, and neither do the statistics rows.
    for (TEntry *e : TEntryList(Entries))
        if (e->Event() == this)
            e->SetEvent(nullptr);
    // The loop before this walks a copy of the list, so that SetEvent may change Entries
    // meanwhile. Clearing drops whatever is still listed.
    Entries.Clear();
    // Goes through all draws of the tournament and not just this event's list, so that a draw
    // naming the event without being listed here is found too.
    for (TDraw *d : *t->Draws)
        if (d->Event == this)
            d->Event = nullptr;
    Draws.Clear();
    for (TEventInfo *info : *t->EventInfoList)
        if (info->Event == this)
            info->Event = nullptr;
    // Entry offences name the event without standing in a list of it, and
    // prize money named past its setters keeps no pointer either.
    for (TCodeViolation *v : *t->CodeViolations)
        if (v->Event == this)
            v->Event = nullptr;
    for (TWithDrawal *w : *t->Withdrawals)
        if (w->Event == this)
            w->Event = nullptr;
    for (TEventPrizeMoney *row : *t->EventPrizeMoneys)
        if (row->Event() == this)
            row->SetEvent(nullptr);
    for (TPlayerPrizeMoney *row : *t->PlayerPrizeMoneys)
        if (row->Event() == this)
            row->SetEvent(nullptr);
    // 6. The batch or the delete event.
    DeleteRecord(this, &TDravoTransaction::EventListDelete, &TDravoTransaction::EventListSave,
                 &TTournamentEvents::OnDeleteEvent);
    // 7. Freed.
    t->Events->Remove(this);
}

namespace {
// Saving and deleting the entries, matches and draws that a merge moves.
void SaveEntry(TEntry *entry)
{
    SaveRecord(entry, &TDravoTransaction::EntryListSave, &TTournamentEvents::OnSaveEntry);
}

void SaveMatch(TMatch *match)
{
    SaveRecord(match, &TDravoTransaction::MatchListSave, &TTournamentEvents::OnSaveMatch);
}

void SaveDraw(TDraw *draw)
{
    // No transaction list is passed for draws, unlike entries and matches; only the save event is
    // given.
    SaveRecord(draw, &TTournamentEvents::OnSaveDraw);
}

// An entry whose matches went to another entry: off its players and event,
// out of the batch, the delete event, freed.
void DeleteMergedEntry(TEntry *entry)
{
    // Fetched before the links are cut, because it is still needed for the report and the removal
    // at the end.
    TTournament *t = entry->Tournament();
    entry->SetPlayer1(nullptr);
    entry->SetPlayer2(nullptr);
    entry->SetEvent(nullptr);
    // Neither a stage nor a rating section keeps the freed entry.
    while (TStageEntry *se = entry->StageEntries.First()) {
        se->Delete();
        entry->StageEntries.RemoveAll(se);
    }
    entry->SetRatingSection(nullptr);
    if (!t)
        return;
    // The entry is reported before it is removed from the tournament's list, since it must still
    // be readable here.
    DeleteRecord(entry, &TDravoTransaction::EntryListDelete, &TDravoTransaction::EntryListSave,
                 &TTournamentEvents::OnDeleteEntry);
    t->Entries->Remove(entry);
}
} // namespace

void TEvent::MergeTo(TEvent *newEvent)
{
    // Merging an event into itself would end in deleting it, so that case is refused along with
    // null.
    if (!newEvent || newEvent == this)
        return;
    while (Entries.Count() > 0) {
        TEntry *taken = Entries.GetEntry(0);
        Entries.RemoveAll(taken);
        // The same pair may already be entered in the new event. Then its matches go to that entry
        // and this one is deleted; otherwise the entry moves over whole.
        TEntry *same = newEvent->Entries.FindPlayer(taken->Player1(), taken->Player2());
        if (same && same != taken) {
            while (taken->Matches.Count() > 0) {
                TMatch *m = taken->Matches.Items(0);
                m->SetEntry(same);
                // SetEntry may have taken the match off the old list already. The explicit removal
                // covers the case where it has not, without which the loop would not end.
                if (taken->Matches.Contains(m))
                    taken->Matches.RemoveAll(m);
                SaveMatch(m);
            }
            // The entry leaves its stages with this event's stages.
            DeleteMergedEntry(taken);
        } else {
            taken->SetEvent(newEvent);
            SaveEntry(taken);
        }
    }
    while (Draws.Count() > 0) {
        TDraw *d = Draws.GetDraw(0);
        // The writers keep both events' and both stages' draw lists.
        d->SetEvent(newEvent);
        // Makes sure that the draw has left this list, so that the loop moves on to the next one.
        Draws.RemoveAll(d);
        // This event's stages go; the draw joins the new event's stage of
        // the same type, when it has one.
        if (d->Stage && d->Stage->Event() == this)
            d->SetStage(newEvent->Stages.ItemByStageType(d->Stage->StageType));
        // Saved once both the event and the stage are settled, so that the stored draw does not
        // name a stage that is about to go.
        SaveDraw(d);
    }
    // What the players won here moves with the draws it was won in.
    while (TPlayerPrizeMoney *row = PlayerPrizeMoneys.First()) {
        PlayerPrizeMoneys.RemoveAll(row);
        if (row->Event() == this)
            row->SetEvent(nullptr);
        // Moved before the closing Delete, which would otherwise delete the rows still standing in
        // this list.
        row->SetEvent(newEvent);
        row->Save();
    }
    // So do the entries made online for this event: they stand for the
    // new event rather than going with this one.
    while (TOnlineEntry *entry = OnlineEntries.First()) {
        OnlineEntries.RemoveAll(entry);
        entry->SetEvent(newEvent);
        entry->Save();
    }
    // A withdrawal from this event is one from the new event.
    if (TTournament *t = Tournament()) {
        for (TWithDrawal *w : *t->Withdrawals) {
            if (w->Event == this) {
                w->Event = newEvent;
                w->Save();
            }
        }
    }
    // Must stay last: Delete removes the stages and everything not moved, and frees the event.
    // Neither this method nor its caller may use the event afterwards.
    Delete();
}

// ---------------------------------------------------------------------------
// TEvents

TEvent *TEvents::ItemByForeignID(const QString &foreignID) const
{
    // An empty ID finds nothing; otherwise it would match the first event that has no foreign ID.
    if (foreignID.trimmed().isEmpty())
        return nullptr;
    return FindIf([&](const TEvent *e) { return SameText(e->ForeignID, foreignID); });
}

TEvent *TEvents::ItemByName(const QString &name) const
{
    return FindIf([&](const TEvent *e) { return SameText(e->Name, name); });
}

TEvent *TEvents::ItemByLeagueName(const QString &leagueName, const QString &eventName) const
{
    // A blank league name looks for an event without a league, as the pointer then stays null. A
    // name that matches no league returns null early, so that it is not taken for a blank one.
    TLeague *league = nullptr;
    const QString trimmed = leagueName.trimmed();
    if (!trimmed.isEmpty()) {
        if (!Tournament())
            return nullptr;
        league = Tournament()->Leagues->ItemByName(trimmed);
        if (!league)
            return nullptr;
    }
    return FindIf([&](const TEvent *e) { return e->League() == league && SameText(e->Name, eventName); });
}

TEvent *TEvents::FindSinglesEvent(const TEvent *event, int gender) const
{
    if (!event)
        return nullptr;
    return FindIf([&](const TEvent *e) {
        // Only singles events with the same age limits come into question, and the first that fits
        // is returned.
        if (e->EventType != 1 || e->MaxAge != event->MaxAge || e->MinAge != event->MinAge)
            return false;
        // The player's gender matters only for a mixed event: 1 finds singles of gender 1 or 4,
        // and 2 finds 2 or 5. For other events the singles must have the same gender as the event.
        if (event->Gender != 3)
            return e->Gender == event->Gender;
        if (gender == 1)
            return e->Gender == 1 || e->Gender == 4;
        if (gender == 2)
            return e->Gender == 2 || e->Gender == 5;
        return false;
    });
}

void TEvents::Exchange(int index1, int index2)
{
    // Positions outside the list are ignored. The check comes before the casts, since a negative
    // index would turn into a huge unsigned one.
    if (index1 >= 0 && index2 >= 0 && index1 < Count() && index2 < Count())
        std::swap(FItems[static_cast<size_t>(index1)], FItems[static_cast<size_t>(index2)]);
}

void TEvents::RenumberSortOrder()
{
    for (int i = 0; i < Count(); ++i) {
        TEvent *e = Items(i);
        // Numbers run from 0 in list order, and only changed events are saved. After one swap in a
        // list already numbered, that is two events.
        if (e->SortOrder != i) {
            e->SortOrder = i;
            e->Save();
        }
    }
}

void TEvents::MoveUp(TEvent *event)
{
    const int i = IndexOf(event);
    // Covers both the first event and one not in the list, whose index is -1.
    if (i <= 0)
        return;
    // The swap alone would be lost at the next Sort, which reads SortOrder, so the numbers are
    // rewritten and saved at once.
    Exchange(i, i - 1);
    RenumberSortOrder();
}

void TEvents::MoveDown(TEvent *event)
{
    const int i = IndexOf(event);
    if (i < 0 || i >= Count() - 1)
        return;
    Exchange(i, i + 1);
    RenumberSortOrder();
}

namespace {
int InformationID(const TEvent *e)
{
    // A child uses its parent's information, so that both compare equal at this step. Only one
    // level of parents is followed.
    const TEvent *top = e->ParentEvent() ? e->ParentEvent() : e;
    return top->TournamentInformation() ? top->TournamentInformation()->ID : 0;
}

int CompareEvents(const TEvent *a, const TEvent *b)
{
    // A positive result puts a after b. A child therefore comes after its parent whatever the
    // other keys say, and events of different information records are kept apart next, in reverse
    // ID order because the arguments are swapped.
    int r;
    if (a->ParentEvent() == b)
        r = 1;
    else if (b->ParentEvent() == a)
        r = -1;
    else
        r = CompareOrder(InformationID(b), InformationID(a));
    if (r != 0)
        return r;
    // The first key that differs decides. SortOrder comes second, so an order set by hand ranks
    // behind the league but before all the properties. A new key has to go into both arrays at the
    // same position.
    const int keysA[] = {a->League() ? a->League()->DisplayOrder : 0,
                         a->SortOrder,
                         a->ParaClass ? a->ParaClass->ID : 0,
                         a->MaxLevel ? a->MaxLevel->ID : 0,
                         a->MinAge,
                         a->MaxAge,
                         a->EventType,
                         a->Gender,
                         a->MinWeight,
                         a->MaxWeight,
                         a->Grading,
                         a->SubGrading,
                         a->SubGrading2};
    const int keysB[] = {b->League() ? b->League()->DisplayOrder : 0,
                         b->SortOrder,
                         b->ParaClass ? b->ParaClass->ID : 0,
                         b->MaxLevel ? b->MaxLevel->ID : 0,
                         b->MinAge,
                         b->MaxAge,
                         b->EventType,
                         b->Gender,
                         b->MinWeight,
                         b->MaxWeight,
                         b->Grading,
                         b->SubGrading,
                         b->SubGrading2};
    for (size_t k = 0; k < std::size(keysA); ++k)
        if ((r = CompareOrder(keysA[k], keysB[k])) != 0)
            return r;
    // The name is the last resort, for events that agree in all the keys.
    return CompareText(a->Name, b->Name);
}
} // namespace

void TEvents::Sort(bool reverse)
{
    const int n = Count();
    for (int i = 0; i < n - 1; ++i)
        for (int j = i + 1; j < n; ++j) {
            // Compares each position with all later ones and swaps when the later event belongs
            // first. Reversing negates the whole result, so children then come before their
            // parents. Only the list order changes; SortOrder is neither rewritten nor saved.
            int r = CompareEvents(Items(i), Items(j));
            if (reverse)
                r = -r;
            if (r > 0)
                Exchange(i, j);
        }
}
