#pragma once
// TfrmPrintScoreSheets: the dialog "Scoresheets". It picks the matches of
// one tournament day between two times of day, leaves out the completed
// ones and, as the operator chooses, those with an unknown side, those
// already printed, those of other events and those of other locations,
// orders them by time or by court and shows their score sheets in the
// preview. Printing from the preview marks the printed sheets once the
// print service has printed them (the report saves each match once, which
// queues it for the host).
//
// The choices are kept in the report-setting store; the origin shown on
// the sheets is the tournament's ScoreSheetInfo.

#include <QDialog>
#include <QString>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class TConfiguration;
class TDravoComboBoxEx;
class TFollowedPrintJobs;
class TImageList;
class TMatchList;
class TPrintedMarks;
class TReport;
class TTournament;

class TfrmPrintScoreSheets : public QDialog {
public:
    // FormCreate. The settings and the program folder go to the score
    // sheets (TqrScoreSheet). ASmallImages: the main window's small image
    // list (none: no icons).
    TfrmPrintScoreSheets(QWidget *AOwner, TTournament &ATournament, const TConfiguration &AConfiguration,
                         QString AProgramFolder, const TImageList *ASmallImages = nullptr);

    void LoadSettings();
    void SaveSettings();
    // "OK": the selection, then the preview of its score sheets.
    void Button1Click();
    // The matches the dialog's choices select, ordered; false (and the
    // operator told) when a time does not parse, false silently without a
    // selected day.
    bool SelectMatches(TMatchList &AList);

    // Shows the prepared report; unset, the modal preview window.
    std::function<void(TReport &AReport)> ShowPreview;
    // Told of each mark a print puts on (none: nothing is told).
    TPrintedMarks *PrintedMarks = nullptr;
    // Where a print the service has not printed yet is followed, to mark
    // its sheets once it has (none: such a print marks nothing).
    TFollowedPrintJobs *PrintJobs = nullptr;

    QTreeWidget *lvDay = nullptr;
    QLabel *lblTime = nullptr;
    QLineEdit *Time1 = nullptr;
    QLabel *lblTo = nullptr;
    QLineEdit *Time2 = nullptr;
    QLabel *Label2 = nullptr;
    TDravoComboBoxEx *cbLocation = nullptr;
    QLabel *Label1 = nullptr;
    QComboBox *cbOrder = nullptr;
    QCheckBox *chkSkipUnknown = nullptr;
    QCheckBox *chkSkipPrinted = nullptr;
    QLabel *Label4 = nullptr;
    QComboBox *cbShow = nullptr;
    QLabel *Label5 = nullptr;
    QComboBox *cbEvent = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;

private:
    TTournament &FTournament;
    const TConfiguration &FConfiguration;
    const QString FProgramFolder;
};

// The word of the sport for a court: "Table" in table tennis, "Mat" in
// judo, else "Court".
QString ScoreSheetCourtWord(int ASport);
// A time of day typed as "hh:nn" (hours 0 to 23, minutes 0 to 59); false
// for anything else.
bool ParseScoreSheetTime(const QString &AText, double &ATime);

// The main window's "Scoresheets..." command after its printer check:
// refuses a sport without a score sheet, then shows the dialog with the
// preview's file exports hidden.
void ShowPrintScoreSheets(QWidget *AOwner, TTournament &ATournament, const TConfiguration &AConfiguration,
                          const QString &AProgramFolder, const TImageList *ASmallImages = nullptr,
                          TPrintedMarks *APrintedMarks = nullptr, TFollowedPrintJobs *APrintJobs = nullptr);
