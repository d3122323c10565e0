#pragma once
// TTournamentNotifier: the one object of the station that assigns the
// tournament's event slots. Each slot it takes is re-emitted as a Qt
// signal, so that the main window, the lists and the views connect to the
// signal and never overwrite each other's slot; the five save events go
// to the save hooks (the data module DM, when there is one). The window's
// areas add the events they need here, one slot and one signal each.

#include <QObject>

class TMatch;
class TMatchList;
class TTournament;

class TTournamentNotifier : public QObject {
    Q_OBJECT

public:
    explicit TTournamentNotifier(QObject *AParent = nullptr);
    // Empties the slots it assigned.
    ~TTournamentNotifier() override;

    // Takes the tournament's slots; a tournament attached before is
    // released first. Attaching the same tournament again takes its slots
    // again (the import does so after it cleared the model).
    void Attach(TTournament &ATournament);
    // Empties the slots it assigned; nothing when none is attached.
    void Detach();
    TTournament *Tournament() const { return FTournament; }

signals:
    // OnMatchProperties: the model asks for a match's dialog.
    void MatchProperties(TMatch *AMatch);
    // OnUpdateMatchList: one of the three full match lists (scheduled,
    // unscheduled, finished) and its filtered twin changed.
    void UpdateMatchList(TMatchList *AList);
    // OnShowMatch and OnShowMatchInDraw: bring a match into view.
    void ShowMatch(TMatch *AMatch);
    void ShowMatchInDraw(TMatch *AMatch);

private:
    TTournament *FTournament = nullptr;
};
