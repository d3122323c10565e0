/*
 * Turns the badminton sample into one with a small, known second day. It first clears that day's
 * order of play, then gives unscheduled matches a time on it and enters a full result for the
 * first of them. Clearing comes first so that the day's old matches do not mix with the new ones.
 */
#include "matches_sample.h"

#include "common/datetime.h"
#include "model/draws/match.h"
#include "model/draws/match_list.h"
#include "model/schedule/court.h"
#include "model/schedule/order_of_play.h"
#include "model/schedule/order_of_play_item.h"
#include "model/schedule/tournament_day.h"
#include "model/tournament/tournament.h"
#include "tools/sample-tournament/sample_tournament.h"

#include <vector>

void BuildMatchesSample(TTournament &ATournament)
{
    BuildBadmintonSample(ATournament, TSampleOptions());
    // With a single day the sample is left as built, and no match is moved.
    if (ATournament.TournamentDays->Count() < 2)
        return;
    // The sample's own order of play of the second day (the next round)
    // is taken off: the day holds the six below alone.
    const TTournamentDay *secondDay = ATournament.TournamentDays->Items(1);
    // The items are gathered before any is deleted, so that the collection is not changed while it
    // is being walked.
    std::vector<TOrderOfPlayItem *> items;
    for (TOrderOfPlayItem *item : *ATournament.OrderOfPlayItems)
        if (item->OrderOfPlay && item->OrderOfPlay->TournamentDay == secondDay)
            items.push_back(item);
    for (TOrderOfPlayItem *item : items) {
        if (TMatch *match = item->Match) {
            match->SetPlayTime(0);
            match->SetCourt(nullptr);
            match->Save();
        }
        item->Delete();
    }
    // The orders of play go after their items, because the items were found through their
    // OrderOfPlay.
    std::vector<TOrderOfPlay *> plays;
    for (TOrderOfPlay *play : *ATournament.OrderOfPlays)
        if (play->TournamentDay == secondDay)
            plays.push_back(play);
    for (TOrderOfPlay *play : plays)
        play->Delete();

    const TDateTime second = secondDay->Date;
    TMatchList unscheduled;
    ATournament.GetNotScheduleMatches(unscheduled);
    int moved = 0;
    for (TMatch *match : unscheduled) {
        if (moved >= MatchesSampleSecondDay)
            break;
        // A match skipped here does not count towards the six; if too few qualify, the day holds
        // fewer.
        if (!match->Entry1() || !match->Entry2() || match->Completed())
            continue;
        // With six matches, those with moved 0 to 2 start at 10:00 and 3 to 5 at 10:30.
        match->SetPlayTime(second + EncodeTime(10, moved < MatchesSampleSecondDay / 2 ? 0 : 30));
        // Side 2 wins 21-15 and 21-17; the 41 minutes agree with 10:02 to 10:43.
        if (moved == 0) {
            match->SetCourt(ATournament.Courts->Items(0));
            match->SetScores(1, 1, 15);
            match->SetScores(1, 2, 21);
            match->SetScores(2, 1, 17);
            match->SetScores(2, 2, 21);
            match->SetDuration(41);
            match->StartTime = second + EncodeTime(10, 2);
            match->EndTime = second + EncodeTime(10, 43);
            match->SetWinner(2);
        }
        // Saving files the match under its new day.
        match->Save();
        ++moved;
    }
}
