#include "state/tournament_notifier.h"

#include "model/tournament/tournament.h"
#include "state/host_reach.h"
#include "state/save_hooks.h"

namespace {

// The save events that reach the host: the save hooks queue them.
void ToSaveHooks(TSaveHooks &hooks, TRecordKind kind, void *record)
{
    switch (kind) {
    case TRecordKind::Match:
        hooks.SaveMatch(static_cast<TMatch *>(record));
        break;
    case TRecordKind::Player:
        hooks.SavePlayer(static_cast<TPlayer *>(record));
        break;
    case TRecordKind::Court:
        hooks.SaveCourt(static_cast<TCourt *>(record));
        break;
    case TRecordKind::MatchWarning:
        hooks.SaveMatchWarning(static_cast<TMatchWarning *>(record));
        break;
    case TRecordKind::Payment:
        hooks.SavePayment(static_cast<TPayment *>(record));
        break;
    default:
        break;
    }
}

} // namespace

bool SaveReachesHost(TRecordKind AKind)
{
    switch (AKind) {
    case TRecordKind::Match:
    case TRecordKind::Player:
    case TRecordKind::Court:
    case TRecordKind::MatchWarning:
    case TRecordKind::Payment:
        return true;
    default:
        return false;
    }
}

TTournamentNotifier::TTournamentNotifier(TSaveHooks &ASaveHooks, QObject *AParent)
    : QObject(AParent), FSaveHooks(ASaveHooks)
{
}

TTournamentNotifier::~TTournamentNotifier()
{
    Detach();
}

void TTournamentNotifier::Attach(TTournament &ATournament)
{
    Detach();
    FTournament = &ATournament;
#define FX_RECORD_EVENTS(SaveEvent, DeleteEvent, Type, Kind)                                                           \
    ATournament.SaveEvent = [this](Type *record) {                                                                     \
        ToSaveHooks(FSaveHooks, TRecordKind::Kind, record);                                                            \
        emit RecordSaved(TRecordKind::Kind, record);                                                                   \
    };                                                                                                                 \
    ATournament.DeleteEvent = [this](Type *record) { emit RecordDeleted(TRecordKind::Kind, record); };
#include "model/tournament/tournament_events.def"
#undef FX_RECORD_EVENTS
    ATournament.OnMatchProperties = [this](TMatch *match) { emit MatchProperties(match); };
    ATournament.OnUpdateMatchList = [this](TMatchList *list) { emit UpdateMatchList(list); };
    ATournament.OnShowMatch = [this](TMatch *match) { emit ShowMatch(match); };
    ATournament.OnShowMatchInDraw = [this](TMatch *match) { emit ShowMatchInDraw(match); };
    ATournament.OnChangeSport = [this](TTournament *t) { emit SportChanged(t->Sport); };
    ATournament.OnInvalidateDraw = [this](TDraw *draw) { emit InvalidateDraw(draw); };
    ATournament.OnEventStatusChanged = [this](TEvent *event) { emit EventStatusChanged(event); };
    ATournament.OnTournamentStatusChanged = [this] { emit TournamentStatusChanged(); };
    ATournament.OnPlayingChanged = [this] { emit PlayingChanged(); };
}

void TTournamentNotifier::Detach()
{
    if (!FTournament)
        return;
#define FX_RECORD_EVENTS(SaveEvent, DeleteEvent, Type, Kind)                                                           \
    FTournament->SaveEvent = nullptr;                                                                                  \
    FTournament->DeleteEvent = nullptr;
#include "model/tournament/tournament_events.def"
#undef FX_RECORD_EVENTS
    FTournament->OnMatchProperties = nullptr;
    FTournament->OnUpdateMatchList = nullptr;
    FTournament->OnShowMatch = nullptr;
    FTournament->OnShowMatchInDraw = nullptr;
    FTournament->OnChangeSport = nullptr;
    FTournament->OnInvalidateDraw = nullptr;
    FTournament->OnEventStatusChanged = nullptr;
    FTournament->OnTournamentStatusChanged = nullptr;
    FTournament->OnPlayingChanged = nullptr;
    FTournament = nullptr;
}

void TTournamentNotifier::BeginReset()
{
    if (FResetDepth++ == 0)
        emit TournamentAboutToReset();
}

void TTournamentNotifier::EndReset()
{
    if (FResetDepth == 0)
        return;
    if (--FResetDepth == 0)
        emit TournamentReset();
}
