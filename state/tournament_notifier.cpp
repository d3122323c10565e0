/*
 * Turns the tournament's callback slots into Qt signals. Attach fills the slots with lambdas that
 * capture this object, and Detach empties them. A saved record passes the save hooks first if
 * SaveReachesHost accepts its kind, then the signal; a deleted one goes to the signal alone.
 * BeginReset and EndReset share a depth counter, so nested resets are announced once at each end.
 */
#include "state/tournament_notifier.h"

#include "model/tournament/tournament.h"
#include "state/host_reach.h"
#include "state/save_hooks.h"

bool SaveReachesHost(TRecordKind AKind)
{
// Each row of the table becomes one comparison, in which only the RecordKind column is used. A row
// added to the table is therefore covered here without an edit.
#define FX_UPLOADED_KIND(Kind, Number, RecordKind, RecordType, ListType, Group, KeyLetter, MadeAtStation, SavedLog,    \
                         Change)                                                                                       \
    if (AKind == TRecordKind::RecordKind)                                                                              \
        return true;
#include "state/uploaded_kinds.def"
#undef FX_UPLOADED_KIND
    return false;
}

TTournamentNotifier::TTournamentNotifier(TSaveHooks &ASaveHooks, QObject *AParent)
    : QObject(AParent), FSaveHooks(ASaveHooks)
{
}

TTournamentNotifier::~TTournamentNotifier()
{
    // The lambdas hold a pointer to this object, so they must be gone before it is. An attached
    // tournament must still exist at this point.
    Detach();
}

void TTournamentNotifier::Attach(TTournament &ATournament)
{
    Detach();
    FTournament = &ATournament;
// Each row fills one save slot and one delete slot. The typed record is passed on as void *, so
// the kind sent with it is what tells a receiver its type.
#define FX_RECORD_EVENTS(SaveEvent, DeleteEvent, Type, Kind)                                                           \
    ATournament.SaveEvent = [this](Type *record) {                                                                     \
        if (SaveReachesHost(TRecordKind::Kind))                                                                        \
            FSaveHooks.SaveRecord(TRecordKind::Kind, record);                                                          \
        emit RecordSaved(TRecordKind::Kind, record);                                                                   \
    };                                                                                                                 \
    ATournament.DeleteEvent = [this](Type *record) { emit RecordDeleted(TRecordKind::Kind, record); };
#include "model/tournament/tournament_events.def"
#undef FX_RECORD_EVENTS
    ATournament.OnMatchProperties = [this](TMatch *match) { emit MatchProperties(match); };
    ATournament.OnUpdateMatchList = [this](TMatchList *list) { emit UpdateMatchList(list); };
    ATournament.OnShowMatch = [this](TMatch *match) { emit ShowMatch(match); };
    ATournament.OnShowMatchInDraw = [this](TMatch *match) { emit ShowMatchInDraw(match); };
    // The signal carries the sport's number, read when the slot fires, not the tournament.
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
// The same table as in Attach, so both cover the same record slots. The slots below are listed by
// hand: one added to Attach must be added here too, or its lambda outlives the attachment.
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
    // The depth is already 1 when the signal goes out, so Resetting() is true in its handlers. Two
    // nested pairs run 0, 1, 2, 1, 0 and emit only on the first and the last step.
    if (FResetDepth++ == 0)
        emit TournamentAboutToReset();
}

void TTournamentNotifier::EndReset()
{
    // An EndReset without a BeginReset is ignored, which keeps the depth from going negative.
    if (FResetDepth == 0)
        return;
    // The depth is back at 0 before the signal, so handlers see Resetting() as false.
    if (--FResetDepth == 0)
        emit TournamentReset();
}
