#pragma once
// The badminton sample with numbered matches, and the match cards and
// match signs of its first day, for the reports' tests and the screenshot
// program (docs/reports/match-cards.pdf and match-signs.pdf).

#include "model/draws/match_list.h"
#include "model/tournament/tournament.h"

#include <QString>

#include <memory>

class TqrMatchCards;
class TqrMatchSigns;

struct TMatchCardsSample {
    TMatchCardsSample();
    ~TMatchCardsSample();
    TTournament Tournament;
    // The first day's matches by time and match order.
    TMatchList FirstDay;
};

// The cards of the first day, six a page with the match numbers, on A4.
std::unique_ptr<TqrMatchCards> MatchCardsOfFirstDay(TMatchCardsSample &ASample);
// The signs of the first day's first AMatches matches, on A4.
std::unique_ptr<TqrMatchSigns> MatchSignsOfFirstDay(TMatchCardsSample &ASample, int AMatches, TMatchList &AList);
