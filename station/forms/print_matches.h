#pragma once
// TfrmPrintMatches: the dialog behind the "Matches..." command ("Print
// Matches"). The operator ticks playing days (and "Not scheduled") and
// fields, may limit the list to a location and, for printing, to a window
// of times of day, chooses the order and one piece of extra information
// for the names, and previews or prints the matches-per-day report or
// writes the matches to a spreadsheet, one sheet a day. The chosen extra
// and times are kept in the report-setting store.

#include "model/base/lists.h"
#include "model/vocabulary/report_column.h"

#include "common/datetime.h"

#include <QDialog>
#include <QString>

#include <functional>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class TDravoComboBoxEx;
class TImageList;
struct TPrintMatchesChoice;
class TReportPrinter;
class TTournament;
class TqrMatchesPerDay;

class TfrmPrintMatches : public QDialog {
public:
    // The main window's pictures of the day and location items.
    static constexpr int DayImage = 83;
    static constexpr int LocationImage = 49;

    // FormCreate. AImages: the main window's small pictures (none: no
    // pictures). ATournament is not owned.
    explicit TfrmPrintMatches(TTournament &ATournament, QWidget *AOwner = nullptr, const TImageList *AImages = nullptr);
    ~TfrmPrintMatches() override;

    // "Preview" (APreview) and "Print".
    void PrintReport(bool APreview);
    // "Excel".
    void ExportSpreadsheet();
    // Keeps each readable time as its report setting.
    void SaveTimes();
    // The dialog's choice as the print and the export read it (the ticked
    // days and fields, the location, the order and the extra).
    TPrintMatchesChoice Choice() const;

    // Where the report goes: unset, it is previewed modally or printed on
    // the default printer; tests take it here.
    std::function<void(TqrMatchesPerDay &AReport, bool APreview)> OnReport;
    // Print's printer set-up, after the default printer was named in it;
    // tests name their own here.
    std::function<void(TReportPrinter &APrinter)> OnPrinter;
    // The file to write the spreadsheet to, from the proposed name; empty
    // when cancelled. Unset, the save dialog asks.
    std::function<QString(const QString &AProposed)> AskSaveFileName;

    TReportColumns ReportColumns;
    TReportColumnList ReportColumnList;

    QListWidget *lvDay = nullptr;
    QListWidget *lvFields = nullptr;
    QLineEdit *Time1 = nullptr;
    QLineEdit *Time2 = nullptr;
    TDravoComboBoxEx *cbLocation = nullptr;
    QComboBox *cbSortering = nullptr;
    QComboBox *cbMatchExtra = nullptr;
    QPushButton *Button3 = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button4 = nullptr;
    QPushButton *Button2 = nullptr;
    QPushButton *Button6 = nullptr;
    QPushButton *Button7 = nullptr;

private:
    void FormCreate(const TImageList *AImages);
    void TickAllFields(bool ATicked);
    // The time in the field; false (with the message and the focus in the
    // field) when it cannot be read.
    bool ReadTime(QLineEdit *AEdit, TDateTime &ATime) const;

    TTournament &FTournament;
};
