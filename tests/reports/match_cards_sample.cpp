/*
 * Builds the badminton sample, picks out the matches of its first day and numbers them, then sets
 * up a card report or a sign report over that selection. The constructor does the selecting once,
 * and both report functions read the resulting FirstDay. The sign report is given a pointer to the
 * sample's tournament, so keep the sample alive as long as the report.
 */
#include "reports/match_cards_sample.h"

#include "model/draws/match.h"
#include "model/schedule/match_selection.h"
#include "model/schedule/tournament_day.h"
#include "reports/cards/report_match_cards.h"
#include "reports/signs/match_sign.h"
#include "tools/sample-tournament/sample_tournament.h"

TMatchCardsSample::TMatchCardsSample()
{
    BuildBadmintonSample(Tournament, TSampleOptions());
    // The sport's words for a court, as the station sets them.
    const QString words[4] = {QStringLiteral("Court"), QStringLiteral("court"), QStringLiteral("Courts"),
                              QStringLiteral("courts")};
    // Only empty words are filled in; a word the sample has already set stays.
    for (int i = 0; i < 4; ++i)
        if (Tournament.CourtWords[i].isEmpty())
            Tournament.CourtWords[i] = words[i];
    TMatchSelectionInput input;
    input.Days.push_back(Tournament.TournamentDays->Items(0));
    input.FromTime = 0;
    input.ToTime = EncodeTime(23, 59);
    SelectMatches(Tournament, input, FirstDay);
    // Numbers run from 1 in the order SelectMatches left the list, so this has to follow it.
    int number = 0;
    for (TMatch *match : FirstDay)
        match->matchNr = ++number;
}

TMatchCardsSample::~TMatchCardsSample() = default;

std::unique_ptr<TqrMatchCards> MatchCardsOfFirstDay(TMatchCardsSample &ASample)
{
    auto report = std::make_unique<TqrMatchCards>();
    report->ShowMatchNr = true;
    report->ShowExtraInfo = 4;
    report->Init(ASample.FirstDay);
    return report;
}

// AList is emptied first, so it can be used again. Asking for more matches than the day has gives
// them all. ScoreSheetInfo is set in the sample's tournament itself and stays 4 after the return.
std::unique_ptr<TqrMatchSigns> MatchSignsOfFirstDay(TMatchCardsSample &ASample, int AMatches, TMatchList &AList)
{
    AList.Clear();
    for (int i = 0; i < AMatches && i < ASample.FirstDay.Count(); ++i)
        AList.Add(ASample.FirstDay.GetMatch(i));
    // The players' clubs after their names.
    ASample.Tournament.ScoreSheetInfo = 4;
    auto report = std::make_unique<TqrMatchSigns>(&ASample.Tournament);
    report->ShowRound = true;
    report->Init(AList);
    return report;
}
