/*
 * Connects one tournament's callback slots to Qt signals and to the global data module. Attaching
 * fills the slots with small functions and detaching empties the same ones, so the two lists must
 * stay in step. The tournament is held by plain pointer and must still exist when it is detached,
 * which the destructor also does.
 */
#include "station/main/tournament_notifier.h"

#include "hostlink/save_hooks.h"
#include "model/tournament/tournament.h"
#include "station/main/main_window.h"

TTournamentNotifier::TTournamentNotifier(QObject *AParent) : QObject(AParent) {}

TTournamentNotifier::~TTournamentNotifier()
{
    Detach();
}

void TTournamentNotifier::Attach(TTournament &ATournament)
{
    // Comes first so that a tournament attached earlier keeps no function pointing to this object.
    Detach();
    FTournament = &ATournament;
    // These four capture this object, so they must be emptied before it is destroyed.
    ATournament.OnMatchProperties = [this](TMatch *match) { emit MatchProperties(match); };
    ATournament.OnUpdateMatchList = [this](TMatchList *list) { emit UpdateMatchList(list); };
    ATournament.OnShowMatch = [this](TMatch *match) { emit ShowMatch(match); };
    ATournament.OnShowMatchInDraw = [this](TMatch *match) { emit ShowMatchInDraw(match); };
    // The save hooks: what the model saves outside a batch is queued for
    // the host.
    ATournament.OnSaveMatch = [](TMatch *match) {
        // DM is looked up at each save, not on attaching, so it may appear or go later; without it
        // the save is skipped.
        if (DM)
            DM->SaveMatch(match);
    };
    ATournament.OnSavePlayer = [](TPlayer *player) {
        if (DM)
            DM->SavePlayer(player);
    };
    ATournament.OnSaveCourt = [](TCourt *court) {
        if (DM)
            DM->SaveCourt(court);
    };
    ATournament.OnSaveMatchWarning = [](TMatchWarning *warning) {
        if (DM)
            DM->SaveMatchWarning(warning);
    };
    ATournament.OnSavePayment = [](TPayment *payment) {
        if (DM)
            DM->SavePayment(payment);
    };
}

void TTournamentNotifier::Detach()
{
    // Makes a repeated call harmless, as when the destructor follows an explicit detach.
    if (!FTournament)
        return;
    FTournament->OnMatchProperties = nullptr;
    FTournament->OnUpdateMatchList = nullptr;
    FTournament->OnShowMatch = nullptr;
    FTournament->OnShowMatchInDraw = nullptr;
    FTournament->OnSaveMatch = nullptr;
    FTournament->OnSavePlayer = nullptr;
    FTournament->OnSaveCourt = nullptr;
    FTournament->OnSaveMatchWarning = nullptr;
    FTournament->OnSavePayment = nullptr;
    FTournament = nullptr;
}
