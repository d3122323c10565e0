#pragma once
// TTournamentEvents: the events through which the model hands persistence
// and display requests to the program that hosts it. A public base of
// TTournament (t->OnSaveMatch). Each is a single slot; in the station one
// notifier assigns them all.

#include <QString>
#include <QStringList>
#include <functional>

#define FX_RECORD_EVENTS(SaveEvent, DeleteEvent, Type, Kind) class Type;
#include "model/tournament/tournament_events.def"
#undef FX_RECORD_EVENTS
class TCourt;
class TDraw;
class TEntry;
class TEvent;
class TLinkList;
class TLocation;
class TMatch;
class TMatchList;
class TOrderOfPlayItem;
class TStageEntry;
class TStageEntryList;
class TSubMatch;
class TTournament;

// The record kinds with a save and a delete event, one value each, in the
// order of their events.
enum class TRecordKind {
#define FX_RECORD_EVENTS(SaveEvent, DeleteEvent, Type, Kind) Kind,
#include "model/tournament/tournament_events.def"
#undef FX_RECORD_EVENTS
};

// The record type behind each kind (TPlayer is the type of two kinds).
template <TRecordKind K>
struct TRecordKindType;
#define FX_RECORD_EVENTS(SaveEvent, DeleteEvent, RecordType, Kind)                                                     \
    template <>                                                                                                        \
    struct TRecordKindType<TRecordKind::Kind> {                                                                        \
        using Type = RecordType;                                                                                       \
    };
#include "model/tournament/tournament_events.def"
#undef FX_RECORD_EVENTS

// The record passed with a kind, typed, when the kind is K; null otherwise.
template <TRecordKind K>
typename TRecordKindType<K>::Type *RecordAs(TRecordKind kind, void *record)
{
    return kind == K ? static_cast<typename TRecordKindType<K>::Type *>(record) : nullptr;
}

class TTournamentEvents {
public:
    // ---- persistence events ----
#define FX_RECORD_EVENTS(SaveEvent, DeleteEvent, Type, Kind)                                                           \
    std::function<void(Type *)> SaveEvent;                                                                             \
    std::function<void(Type *)> DeleteEvent;
#include "model/tournament/tournament_events.def"
#undef FX_RECORD_EVENTS
    std::function<void(TMatchList *)> OnSaveMatchList;
    std::function<void(int actionGroup, int action, const QString &log, int data)> OnSaveTournamentLog;

    // ---- notification and request events ----
    std::function<void(TTournament *sender)> OnChangeSport;
    std::function<void()> OnBeginTransaction;
    std::function<void()> OnCommitTransaction;
    std::function<void(TMatch *)> OnPlanEvent;
    std::function<void(TMatch *)> OnShowMatch;
    std::function<void(TMatch *)> OnShowMatchInDraw;
    std::function<void(TMatch *)> OnShowOOPMatch;
    std::function<void(TMatch *)> OnMatchProperties;
    std::function<void(TEntry *)> OnEntryProperties;
    std::function<void(TStageEntry *)> OnStageEntryProperties;
    std::function<void(TOrderOfPlayItem *)> OnOOPCellProperties;
    std::function<void(TOrderOfPlayItem *)> OnOOPMatchProperties;
    std::function<void(TOrderOfPlayItem *)> OnOOPSubMatchProperties;
    std::function<void(TMatch *)> OnReplacePartner;
    using TSelectEntryEvent = std::function<void(TMatch *match, TStageEntryList *stageEntries,
                                                 TStageEntryList *allEntries, TLinkList *links)>;
    TSelectEntryEvent OnSelectEntry;
    TSelectEntryEvent OnSelectConsolationEntry;
    std::function<void(TMatchList *)> OnUpdateMatchList;
    std::function<void(TDraw *)> OnInvalidateDraw;
    std::function<void(TEvent *)> OnEventStatusChanged;
    std::function<void()> OnTournamentStatusChanged;
    // InitIsPlaying changed which players are marked as playing.
    std::function<void()> OnPlayingChanged;
    std::function<void(int valueID)> OnTournamentValueChanged;
    std::function<void(TDraw *, QStringList *drawTemplate)> OnReadDrawTemplate;
    std::function<void(TLocation *)> OnUploadLocation;
    std::function<void(TCourt *)> OnUploadCourt;
    std::function<void(TMatch *)> OnUploadMatch;
    std::function<void(TSubMatch *)> OnUploadSubMatch;
};
