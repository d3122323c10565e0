// What the match lists, reports and checks ask of the whole tournament:
// the matches of a day, a slot, a location or an event, the press list,
// the per-event and per-court statistics, the winners and the playing
// dates. None of them changes a record; the report collections are
// rebuilt.

#include "model/tournament/tournament.h"

#include "model/competition/entry.h"
#include "model/competition/event.h"
#include "model/competition/event_info.h"
#include "model/competition/event_statistic.h"
#include "model/competition/stage.h"
#include "model/draws/draw.h"
#include "model/draws/match.h"
#include "model/people/player.h"
#include "model/people/team_player.h"
#include "model/schedule/court.h"
#include "model/schedule/daily_match_data.h"
#include "model/schedule/tournament_day.h"
#include "model/schedule/tournament_time.h"

#include "common/datetime.h"
#include "model/base/utils.h"
#include "model/vocabulary/score_statuses.h"

#include <cmath>

namespace {

// Compares whole day numbers, so 23:59 and 0:01 of the next day differ although they are two
// minutes apart.
bool SameDay(TDateTime a, TDateTime b)
{
    return DateOf(a) == DateOf(b);
}

// A date-time counts days, and a day has 86400000 milliseconds: 0.5 gives 43200000. Rounding makes
// two values for the same moment equal even if their last floating-point digits differ, as when
// one was added up from a date and a time.
int64_t Milliseconds(TDateTime value)
{
    return std::llround(value * 86400000.0);
}

// Minutes between two date-times, rounded to the nearest, halves to even.
int MinutesBetween(TDateTime from, TDateTime to)
{
    // The difference is in days: 0.03125 becomes 45 minutes. A half goes to the even side, so 2.5
    // gives 2 and 3.5 gives 4. The result is negative when to lies before from.
    return static_cast<int>(RoundHalfEven((to - from) * 24.0 * 60.0));
}

// Adds one match to round r, which the caller must have checked to be 1 to 10. Minimum only goes
// down here, so it relies on a high start value.
void AddStat(TEventStatistic &s, int r, int value)
{
    ++s.Matches[r];
    s.TotalTime[r] += value;
    // Worked out anew at each call, so it is right after every match; Matches[r] is at least 1 by
    // now. After 30 and 50 it is 80 / 2 = 40.
    s.Average[r] = static_cast<double>(s.TotalTime[r]) / s.Matches[r];
    // A value of 0 counts in the number and the average but does not become the minimum.
    if (value > 0 && value < s.Minimum[r])
        s.Minimum[r] = value;
    if (value > s.Maximum[r])
        s.Maximum[r] = value;
}

// A total item over the others of the collection.
void AppendTotal(TEventStatistics &stats)
{
    if (stats.Count() == 0)
        return;
    // Taken before Add, so that the total does not add itself.
    const int n = stats.Count();
    TEventStatistic *total = stats.Add();
    total->Caption = QStringLiteral("Total");
    for (int i = 0; i < n; ++i) {
        const TEventStatistic *s = stats.Items(i);
        for (int r = 1; r <= 10; ++r) {
            total->TotalTime[r] += s->TotalTime[r];
            total->Matches[r] += s->Matches[r];
            if (s->Minimum[r] > 0 && s->Minimum[r] < total->Minimum[r])
                total->Minimum[r] = s->Minimum[r];
            if (s->Maximum[r] > total->Maximum[r])
                total->Maximum[r] = s->Maximum[r];
        }
    }
    // The averages come from the summed totals, not from the items' averages. Two matches
    // averaging 30 and one of 60 give 120 / 3 = 40, not 45.
    for (int r = 1; r <= 10; ++r)
        total->Average[r] = total->Matches[r] > 0 ? static_cast<double>(total->TotalTime[r]) / total->Matches[r] : 0;
    total->Totalize();
}

void AverageMinutes(TEventInfo &info)
{
    // Walkovers count as played but should not pull the average down: 10 played, 2 of them
    // walkovers, and 400 minutes give 50. With nothing but walkovers the average is 0.
    const int played = info.NumPlayed - info.Walkovers;
    info.AvgMinutes = played > 0 ? static_cast<double>(info.Minutes) / played : 0;
}

} // namespace

// ---------------------------------------------------------------------------
// Match lists

void TTournament::GetNotScheduleMatches(TMatchList &matchList) const
{
    matchList.Clear();
    for (TMatch *m : UnscheduledMatches)
        matchList.Add(m);
    // Finished matches that have no date belong here too. The test is on the date part, so a play
    // time holding only a time of day also counts as undated.
    for (TMatch *m : FinishedMatches)
        if (DateOf(m->PlayTime()) == 0)
            matchList.Add(m);
    matchList.Sort();
}

void TTournament::GetMatchesPerDay(const TTournamentDay *aDay, TMatchList &matchList) const
{
    matchList.Clear();
    if (!aDay)
        return;
    for (const TMatchList *list : {&ScheduledMatches, &FinishedMatches})
        for (TMatch *m : *list)
            if (m->PlayTime() != 0 && SameDay(m->PlayTime(), aDay->Date))
                matchList.Add(m);
    matchList.Sort();
}

void TTournament::GetMatchesPerTime(const TTournamenttime *aTime, TMatchList &matchList) const
{
    matchList.Clear();
    if (!aTime)
        return;
    const TTournamentDay *day = aTime->TournamentDay;
    // The slot stores its time apart from its day, while a match has both in one value: day 45000
    // and time 0.75 give 45000.75. A slot without a day keeps date 0.
    const TDateTime slot = (day ? DateOf(day->Date) : 0) + TimeOf(aTime->Time);
    // This walks the full collection instead of the scheduled and finished lists, so items that
    // are no real match have to be filtered out.
    for (TMatch *m : *Matches)
        if (m->IsMatch() && Milliseconds(m->PlayTime()) == Milliseconds(slot))
            matchList.Add(m);
    matchList.Sort();
}

void TTournament::GetMatchesPerLocation(const TLocation *aLocation, TMatchList &matchList) const
{
    matchList.Clear();
    for (const TMatchList *list : {&ScheduledMatches, &FinishedMatches})
        for (TMatch *m : *list)
            if (m->Court() && m->Court()->Location() == aLocation)
                matchList.Add(m);
    matchList.Sort();
}

void TTournament::GetMatchesPerEvent(const TEvent *event, TMatchList &matchList) const
{
    matchList.Clear();
    if (!event)
        return;
    for (const TDraw *d : event->Draws)
        for (TMatch *m : d->Matches)
            if (m->IsMatch() && m->IsPlayable())
                matchList.Add(m);
    matchList.SortEventDrawTime();
}

void TTournament::MakePressOverview(TMatchList &matchList) const
{
    // The list is left unsorted: matches stay in the order of events, their draws and the draws'
    // matches.
    matchList.Clear();
    for (const TEvent *e : *Events)
        for (const TDraw *d : e->Draws)
            for (TMatch *m : d->Matches)
                if (m->IsMatch() && m->Winner() != 0)
                    matchList.Add(m);
}

void TTournament::GetTennisKidsPlayers(const TDraw *draw, TPlayerList &drawPlayerList) const
{
    drawPlayerList.Clear();
    if (!draw)
        return;
    for (const TPlayer *team : *Teams) {
        // Teams are tied to a draw by its ID, not by a pointer.
        if (team->DrawID != draw->ID)
            continue;
        for (const TTeamPlayer *tp : team->TeamPlayers) {
            TPlayer *p = tp ? tp->Player() : nullptr;
            // A team is a TPlayer itself, so its own record is kept out. The IndexOf test lists a
            // player of two teams once.
            if (p && p != team && drawPlayerList.IndexOf(p) < 0)
                drawPlayerList.Add(p);
        }
    }
}

// ---------------------------------------------------------------------------
// Reports

void TTournament::MakeEventStatistics(int aType)
{
    EventStatisticsM->Clear();
    EventStatisticsQ->Clear();
    for (const TEvent *e : *Events) {
        // Both items are made before the draws are known, and the one that turns out to have no
        // draws is removed after the loop.
        TEventStatistic *qual = EventStatisticsQ->Add();
        qual->Caption = e->FullName() + QStringLiteral(" - ") + QStringLiteral("Qualification");
        TEventStatistic *main = EventStatisticsM->Add();
        main->Caption = e->FullName();
        bool hasMain = false, hasQual = false;
        for (const TDraw *d : e->Draws) {
            // A draw without a stage, or with a stage type other than 1, counts as qualification.
            const bool isMain = d->Stage && d->Stage->StageType == 1;
            (isMain ? hasMain : hasQual) = true;
            TEventStatistic *item = isMain ? main : qual;
            for (const TMatch *m : d->Matches) {
                // Only decided matches with score status 0 are measured.
                if (!m->IsMatch() || !m->IsPlayable() || m->Winner() == 0 || m->ScoreStatus() != 0)
                    continue;
                // Figures are grouped by the round as counted from the final; where that gives 0,
                // the match's own round number is used.
                int r = m->MaxRoundsToFinal(true, false, false);
                if (r == 0)
                    r = m->RoundNr;
                // AppendTotal reads rounds 1 to 10 only, and AddStat does not check its index.
                if (r < 1 || r > 10)
                    continue;
                // Type 1 measures duration; any other type measures shuttles.
                AddStat(*item, r, aType == 1 ? m->Duration() : m->Shuttles);
            }
            item->Totalize();
        }
        // What matters is whether a draw exists, not whether a match was counted, so an event
        // whose draws are still unplayed keeps its row.
        if (!hasQual)
            EventStatisticsQ->Remove(qual);
        if (!hasMain)
            EventStatisticsM->Remove(main);
    }
    // The totals come last, when the unused rows are gone.
    AppendTotal(*EventStatisticsM);
    AppendTotal(*EventStatisticsQ);
}

void TTournament::MakeEventInfoList()
{
    EventInfoList->Clear();
    const int days = TournamentDays->Count();
    // One cell per day, then one for matches without a day, then one for the sum. With 3 days the
    // width is 5: cells 0 to 2 are the days, 3 the undated matches and 4 the sum.
    const size_t width = static_cast<size_t>(days) + 2;
    for (TEvent *e : *Events) {
        TEventInfo *info = EventInfoList->Add();
        info->Event = e;
        info->EventName = e->FullName();
        for (const TEntry *entry : e->Entries) {
            ++info->NumEntries;
            // An entry counts as entered as soon as it stands in at least one match.
            if (entry->Matches.Count() > 0)
                ++info->Entered;
            else
                ++info->NotInDraw;
        }
        info->MatchesPerDay.assign(width, 0);
        for (const TDraw *d : e->Draws)
            for (const TMatch *m : d->Matches) {
                if (!m->IsMatch())
                    continue;
                const bool playable = m->IsPlayable();
                const bool completed = m->Completed();
                if (playable) {
                    ++info->NumMatches;
                    if (completed) {
                        ++info->NumPlayed;
                        // A walkover stays in NumPlayed; AverageMinutes takes it out again.
                        if (IsWalkover(m->ScoreStatus()))
                            ++info->Walkovers;
                        info->Sets += m->SetCount();
                        info->Games += m->GamesFor() + m->GamesAgainst();
                        info->Minutes += m->Duration();
                    } else if (m->PlayTime() == 0) {
                        ++info->NumPlan;
                    }
                }
                // Stays -1 when the match has no play time or one outside the tournament days.
                int dayIndex = -1;
                if (m->PlayTime() != 0)
                    for (int i = 0; i < days; ++i)
                        if (SameDay(TournamentDays->Items(i)->Date, m->PlayTime())) {
                            dayIndex = i;
                            break;
                        }
                // A match with a day counts there even when it is not playable. Without a day only
                // a playable, uncompleted match is counted, so the sum of the cells can differ
                // from NumMatches.
                if (dayIndex >= 0)
                    ++info->MatchesPerDay[dayIndex];
                else if (playable && !completed)
                    ++info->MatchesPerDay[width - 2];
            }
        int sum = 0;
        // Stops before the last cell, which receives the sum: 4, 6, 2 and 1 give 13.
        for (size_t i = 0; i + 1 < width; ++i)
            sum += info->MatchesPerDay[i];
        info->MatchesPerDay[width - 1] = sum;
        AverageMinutes(*info);
    }

    // Counted before the total is added, so the total leaves itself out.
    const int n = EventInfoList->Count();
    TEventInfo *total = EventInfoList->Add();
    total->EventName = QStringLiteral("Total");
    total->MatchesPerDay.assign(width, 0);
    for (int i = 0; i < n; ++i) {
        const TEventInfo *info = EventInfoList->Items(i);
        total->NumEntries += info->NumEntries;
        total->Entered += info->Entered;
        total->NotInDraw += info->NotInDraw;
        total->NumMatches += info->NumMatches;
        total->NumPlayed += info->NumPlayed;
        total->NumPlan += info->NumPlan;
        total->Walkovers += info->Walkovers;
        total->Sets += info->Sets;
        total->Games += info->Games;
        total->Minutes += info->Minutes;
        // The sum cells are added up as well, so the total's last cell needs no pass of its own.
        for (size_t j = 0; j < width; ++j)
            total->MatchesPerDay[j] += info->MatchesPerDay[j];
    }
    AverageMinutes(*total);
}

void TTournament::MakeDailyMatchDataList()
{
    DailyMatchDatas->Clear();
    TMatchList list;
    // The steps below subtract start, end and play times, so a match that lacks one of them is
    // left out.
    for (TMatch *m : *Matches)
        if (m->IsMatch() && m->Winner() != 0 && m->PlayTime() != 0 && m->StartTime != 0 && m->EndTime != 0 &&
            m->Court())
            list.Add(m);
    // Puts the matches of one day and court next to each other in time order, which the gap
    // calculation relies on.
    list.SortDateCourtTime();
    const TMatch *previous = nullptr;
    for (TMatch *m : list) {
        const TMatch *before = previous;
        // Moved on before the continue below, so a match without a data item still counts as the
        // one before its successor.
        previous = m;
        TDailyMatchData *d = DailyMatchDatas->Find(TournamentDays->ItemByDate(m->PlayTime()), m->Court());
        if (!d)
            continue;
        // A start of 0 means not set yet. The end needs no such test, as any real time is later
        // than 0.
        if (d->StartTime == 0 || d->StartTime > m->StartTime)
            d->StartTime = m->StartTime;
        if (d->EndTime < m->EndTime)
            d->EndTime = m->EndTime;
        ++d->NumMatches;
        d->Duration += m->Duration();
        // A play time at midnight is taken as a date only and gives no delay. Planned 10:00 and
        // started 10:12 adds 12; an early start adds a negative number.
        if (TimeOf(m->PlayTime()) > 0) {
            ++d->NumDelay;
            d->Delay += MinutesBetween(m->PlayTime(), m->StartTime);
        }
        // The first match on a court or day has no gap before it. An end at 11:00 and a next start
        // at 11:20 give 20 empty minutes; overlapping matches give none.
        if (before && SameDay(before->PlayTime(), m->PlayTime()) && before->Court() == m->Court()) {
            const int gap = MinutesBetween(before->EndTime, m->StartTime);
            if (gap > 0) {
                ++d->NumEmpty;
                d->EmptyTime += gap;
            }
        }
    }
}

// Adds to what eventWinnerList already holds; a caller that wants a fresh list must empty it
// first.
void TTournament::MakeEventWinnerList(TEventWinnerList &eventWinnerList, bool semis, bool consWinner, bool consRunnerUp)
{
    // The events in their own order (the collection's sort, not reversed).
    Events->Sort(false);
    for (TEvent *e : *Events) {
        const TStage *last = e->Stages.LastStage(true);
        for (TDraw *d : e->Draws) {
            // Only a ready draw at position 1 of the event's last stage decides the final places.
            if (d->Stage != last || !d->Ready() || d->Position != 1)
                continue;
            // Adds an item for each entry the draw gives at a position; a position can yield
            // several entries, and null ones are passed over.
            auto append = [&](int position, int as) {
                TEntryList entries;
                d->WinnerByPos(entries, position);
                for (TEntry *entry : entries) {
                    if (!entry)
                        continue;
                    TEventWinner *w = eventWinnerList.Add();
                    w->Event = e;
                    w->Entry = entry;
                    w->Draw = d;
                    w->Position = as;
                }
            };
            for (int pos = 1; pos <= (semis ? 4 : 2); ++pos)
                append(pos, pos);
            if (d->Consolation != 0) {
                if (consWinner)
                    append(-1, -1);
                if (consRunnerUp)
                    append(-2, -2);
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Dates

QString TTournament::PlayingDates() const
{
    // The first and last items are taken as the first and last dates, so the days must be in date
    // order. A single day is shown without a dash.
    const int n = TournamentDays->Count();
    if (n == 0)
        return QString();
    QString text = TournamentDays->Items(0)->AsString();
    if (n > 1)
        text += QStringLiteral(" - ") + TournamentDays->Items(n - 1)->AsString();
    return text;
}

int TTournament::DaysPastLastDay() const
{
    return DaysPastLastDay(Now());
}

int TTournament::DaysPastLastDay(TDateTime now) const
{
    const int n = TournamentDays->Count();
    if (n == 0)
        return 0;
    // Midnight at the start of the last day. With last = 100, a now of 100.75 gives 0 and 101.25
    // gives 1, so the last day itself is not yet past.
    const TDateTime last = DateOf(TournamentDays->Items(n - 1)->Date);
    if (now <= last)
        return 0;
    return static_cast<int>(std::floor(now - last));
}

bool TTournament::IsPlaying() const
{
    return IsPlaying(Now());
}

bool TTournament::IsPlaying(TDateTime now) const
{
    const int n = TournamentDays->Count();
    if (n == 0)
        return false;
    // Whole days are compared, so the first and the last day count in full, up to midnight. The
    // days must be in date order here too.
    const int today = DateOf(now);
    return today >= DateOf(TournamentDays->Items(0)->Date) && today <= DateOf(TournamentDays->Items(n - 1)->Date);
}
