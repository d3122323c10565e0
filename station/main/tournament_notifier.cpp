#include "station/main/tournament_notifier.h"

#include "model/tournament/tournament.h"

TTournamentNotifier::TTournamentNotifier(QObject *AParent) : QObject(AParent) {}

TTournamentNotifier::~TTournamentNotifier()
{
    Detach();
}

void TTournamentNotifier::Attach(TTournament &ATournament)
{
    Detach();
    FTournament = &ATournament;
    ATournament.OnMatchProperties = [this](TMatch *match) { emit MatchProperties(match); };
}

void TTournamentNotifier::Detach()
{
    if (!FTournament)
        return;
    FTournament->OnMatchProperties = nullptr;
    FTournament = nullptr;
}
