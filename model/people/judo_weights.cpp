// The judo weigh-in's choice of weight, league and weight class of a
// player. None of these changes the model.

#include "model/competition/event.h"
#include "model/competition/league.h"
#include "model/people/player.h"
#include "model/tournament/tournament.h"

#include <cmath>

double TPlayer::CurrentWeight() const
{
    // Only an exact 0 means "not recorded"; negative values and NaN stand.
    if (Weight2 != 0 || std::isnan(Weight2))
        return Weight2;
    if (Weight != 0 || std::isnan(Weight))
        return Weight;
    return entryWeight;
}

namespace {
// Boys count as men and girls as women; other codes are open to both.
int LeagueGender(const TLeague *league)
{
    switch (league->Gender) {
    case 4:
        return 1;
    case 5:
        return 2;
    default:
        return league->Gender;
    }
}

// The date of birth lies in the window of the league's first event, by
// whole days. A NaN on either side fails.
bool FitsAgeWindow(const TLeague *league, TDateTime dateOfBirth)
{
    const TEvent *first = league->Events.First();
    if (!first || !std::isfinite(dateOfBirth))
        return false;
    const double dob = std::floor(dateOfBirth);
    const double maxDOB = first->MaxDOB();
    const double minDOB = first->MinDOB();
    return maxDOB <= dob && dob <= minDOB;
}
} // namespace

bool TEvent::HoldsWeight(double weight) const
{
    // NaN fails every comparison and so fits nowhere.
    if (!(weight > 0))
        return false;
    const bool openUpwards = MaxWeight <= MinWeight;
    return (MinWeight == 0 || weight > MinWeight) && (openUpwards || weight <= MaxWeight);
}

TLeague *TPlayer::CalculateJudoLeague() const
{
    const TTournament *t = Tournament();
    if (!t)
        return nullptr;
    TLeagueList fitting;
    for (TLeague *league : *t->Leagues) {
        const int g = LeagueGender(league);
        if ((Gender == 1 && g == 2) || (Gender == 2 && g == 1))
            continue;
        if (league->Events.Count() == 0)
            continue;
        if (FitsAgeWindow(league, DateOfBirth))
            fitting.Add(league);
    }
    fitting.SortAge();
    return fitting.First();
}

TEvent *TPlayer::CalculateJudoEvent(const TLeague *league) const
{
    if (!league)
        return nullptr;
    const double w = CurrentWeight();
    TEvent *choice = nullptr;
    for (TEvent *e : league->Events) {
        if (!e->HoldsWeight(w))
            continue;
        // A later candidate wins only with a tighter, bounded upper limit.
        if (!choice || (e->MaxWeight > 0 && e->MaxWeight < choice->MaxWeight))
            choice = e;
    }
    return choice;
}

TEvent *TPlayer::CalculateJudoEvent() const
{
    if (Gender == 0 || DateOfBirth == 0 || CurrentWeight() == 0)
        return nullptr;
    TLeague *league = CalculateJudoLeague();
    return league ? CalculateJudoEvent(league) : nullptr;
}
