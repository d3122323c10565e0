#pragma once
// TTournamentNotifier: the one object of the station that assigns the
// tournament's event slots. What the model saves outside a batch goes to
// the save hooks first when its kind reaches the host (SaveReachesHost,
// through TSaveHooks, state/save_hooks.h); then every slot it takes is
// re-emitted as a Qt signal, so that the windows, lists and views connect
// to the signal and never overwrite each other's slot.
//
// Around an import (and the close) the model is cleared and filled again:
// the notifier announces it with TournamentAboutToReset, after which no
// record the view holds may be touched again, and TournamentReset once the
// model is whole. Each view lets go of its records on the first and binds
// again on the second.
//
// Main thread only. GUI-free and free of the host link: windows, lists and
// views of any layer above connect to it.

#include "model/tournament/tournament_events.h"

#include <QObject>

class TSaveHooks;
class TDraw;
class TEvent;
class TMatch;
class TMatchList;
class TTournament;

class TTournamentNotifier : public QObject {
    Q_OBJECT

public:
    // The save hooks the uploaded kinds' saves go to; they outlive the
    // notifier.
    explicit TTournamentNotifier(TSaveHooks &ASaveHooks, QObject *AParent = nullptr);
    // Empties the slots it assigned.
    ~TTournamentNotifier() override;

    // Takes the tournament's slots; a tournament attached before is
    // released first. Attaching the same tournament again takes its slots
    // again (the import does so after it cleared the model).
    void Attach(TTournament &ATournament);
    // Empties the slots it assigned; nothing when none is attached.
    void Detach();
    TTournament *Tournament() const { return FTournament; }
    TSaveHooks &SaveHooks() const { return FSaveHooks; }

    // The model is about to be cleared and filled again: emits
    // TournamentAboutToReset. Calls nest; only the outermost announces.
    void BeginReset();
    // The model is whole again: emits TournamentReset (outermost only).
    void EndReset();
    bool Resetting() const { return FResetDepth > 0; }

signals:
    // Every record kind's save and delete, after the save hooks had it.
    // RecordAs<TRecordKind::Match>(kind, record) gives the typed record.
    void RecordSaved(TRecordKind kind, void *record);
    void RecordDeleted(TRecordKind kind, void *record);
    // OnMatchProperties: the model asks for a match's dialog.
    void MatchProperties(TMatch *AMatch);
    // OnUpdateMatchList: one of the three full match lists (scheduled,
    // unscheduled, finished) and its filtered twin changed.
    void UpdateMatchList(TMatchList *AList);
    // OnShowMatch and OnShowMatchInDraw: bring a match into view.
    void ShowMatch(TMatch *AMatch);
    void ShowMatchInDraw(TMatch *AMatch);
    // OnInvalidateDraw: a draw's sheet must be painted again.
    void InvalidateDraw(TDraw *ADraw);
    // OnChangeSport: the tournament was set up for its sport (Sport).
    void SportChanged(int ASport);
    // OnEventStatusChanged and OnTournamentStatusChanged.
    void EventStatusChanged(TEvent *AEvent);
    void TournamentStatusChanged();
    // OnPlayingChanged: players went on or off the courts.
    void PlayingChanged();
    // Around the clear and fill of the model (see above).
    void TournamentAboutToReset();
    void TournamentReset();

private:
    TSaveHooks &FSaveHooks;
    TTournament *FTournament = nullptr;
    int FResetDepth = 0;
};
