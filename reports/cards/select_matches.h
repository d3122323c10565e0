#pragma once
// The "Select Matches" dialog of the match cards: the days to print (with
// the first day's start time and the last day's end time), the locations
// and events, and the order and page breaks of the cards. The selection
// is rebuilt on every change (SelectMatches of the model) and the count
// shown; OK needs at least one match. The dialog owns the selection.

#include "model/draws/match_list.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class TImageList;
class TTournament;

class TfrmSelectMatches : public QDialog {
public:
    explicit TfrmSelectMatches(TTournament &ATournament, QWidget *AParent = nullptr);
    ~TfrmSelectMatches() override;

    // The selected matches.
    TMatchList MatchList;
    // The order's code (TMatchSelectionOrder) and the new-page check box,
    // taken when OK is pressed.
    int SortOrder = 0;
    bool NewPage = false;
    // Off: completed matches are left out.
    bool IncludeFinishedMatches = true;

    // Rebuilds the selection from the lists and the time edits.
    void RebuildSelection();
    // Checks or unchecks every item of the list, then rebuilds once.
    void CheckAll(QTreeWidget *AList, bool AChecked);
    // Gives every item of the events list the picture of its event's
    // state (EventStatusImageIndex) from the list; nothing for null.
    void SetEventStatusImages(const TImageList *AImages);

    QTabWidget *Tabs() const { return FTabs; }
    QTreeWidget *DaysList() const { return FDays; }
    QTreeWidget *LocationsList() const { return FLocations; }
    QTreeWidget *EventsList() const { return FEvents; }
    QLineEdit *FromTimeEdit() const { return FFromTime; }
    QLineEdit *ToTimeEdit() const { return FToTime; }
    QComboBox *OrderBox() const { return FOrder; }
    QCheckBox *NewPageBox() const { return FNewPage; }
    QLabel *CountLabel() const { return FCount; }
    QPushButton *OkButton() const { return FOk; }

    void accept() override;
    void reject() override;

private:
    QWidget *ListPage(QTreeWidget *&AList, const QString &ACaption, int AWidth);
    void FillLists();
    void OrderChanged();
    void TimeEdited(QLineEdit *AEdit);
    void ListItemChanged();

    TTournament &FTournament;
    QTabWidget *FTabs = nullptr;
    QTreeWidget *FDays = nullptr;
    QTreeWidget *FLocations = nullptr;
    QTreeWidget *FEvents = nullptr;
    QLineEdit *FFromTime = nullptr;
    QLineEdit *FToTime = nullptr;
    QComboBox *FOrder = nullptr;
    QCheckBox *FNewPage = nullptr;
    QLabel *FCount = nullptr;
    QPushButton *FOk = nullptr;
    bool FMuted = true;
};

// A time of day typed as hours and minutes ("8:00", "08:00", "23:59"):
// false when the text is not one.
bool ReadTimeOfDay(const QString &AText, TDateTime &ATime);
