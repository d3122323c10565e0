#pragma once
// TfrmMatchProperties: the match dialog ("Match Information"). It is made
// for one match by the main window, filled with SetMatch, shown modally
// and freed. On it the operator records the result (score, winner,
// status), puts the match on a court, names the officials, records the
// duration and shuttles, checks players in, marks them as warned, enters
// discounts and keeps a note. "OK" checks the result, applies and closes;
// "Apply" checks and applies and stays open; "Cancel" and Esc close
// without writing more. SetMatch writes nothing into the match (the
// minutes it offers as a started match's duration stay in the dialog), so
// a dialog closed without an apply leaves the match as it was. A score the
// model refuses (MatchResultRefusal) is refused with the model's text
// before anything is asked or written.
//
// Display sides: a match with ReverseHomeAway is shown with its second
// side first (rows 1 and 2 hold its Player3 and Player4, the score box's
// first side holds its side 2, "Team 1" stands for its side 2); Apply maps
// everything back to the match's own numbering.
//
// Apply writes through the records' own setters and Save, so every changed
// match, player and match warning reaches the save hooks; the dialog itself
// never talks to the host link nor writes a log line.
//
// A status or highlight code that the lists do not hold, and a scoring
// format that is not the tournament's, are kept as they are. A discount
// text that cannot be read as an amount is refused before anything is
// written.

#include "common/currency.h"
#include "model/draws/match_result.h"

#include <QDialog>
#include <QString>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QWidget;
class TDravoComboBoxEx;
class TEntry;
class TImageList;
class TImageListPicture;
class TMatch;
class TPlayer;
class TScoreEditBox;
class TTournament;

// The main window's pictures the dialog shows (none: no pictures).
struct TMatchDialogImages {
    const TImageList *Small = nullptr;
    const TImageList *Large = nullptr;
    const TImageList *Flags = nullptr;
    // The sport's match icon of the large list and court icon of the
    // small list (the busy court is the picture after it).
    int MatchIcon = 16;
    int CourtListIcon = 32;
    // The first of the six highlight swatches in the small list.
    int HighlightImageBase = 0;
    // The first of the five pictures of a message's state in the small
    // list, for the status codes 0, 1, 2, 3 and 100 in that order.
    int MessageStatusIcon = 240;
};

// The small list's picture of a tournament message's status; -1 for a
// status without one.
int MessageStatusImageIndex(const TMatchDialogImages &images, int status);

class TfrmMatchProperties : public QDialog {
public:
    // The pages, in their order on the page control.
    enum TPage { pgScore, pgCheckIn, pgWarned, pgPayments, pgNote, pgCodeViolation, pgMessages };
    static constexpr int RowCount = 4;

    // FormCreate: the controls that do not depend on a match, for the
    // tournament's sport.
    TfrmMatchProperties(QWidget *AOwner, TTournament *ATournament, const TMatchDialogImages &AImages = {});
    ~TfrmMatchProperties() override;

    // Binds the dialog to the match and fills every page. Called once,
    // before the dialog is shown.
    void SetMatch(TMatch *aMatch);
    // Writes every control back to the match (may run several times).
    // False when the model refuses the result: the operator is told and
    // nothing is written.
    bool Apply();
    // The result check, then Apply: true when applied. Refusals are told
    // to the operator and write nothing.
    bool CheckAndApply();
    // "OK" and "Apply".
    void Button3Click();
    void Button1Click();

    // The status code of the selected status item; 0 when none is selected.
    int SelectedScoreStatus() const;
    // The winner button from the score, while the match has no winner and
    // no status is selected.
    void SetWinnerFromScore();

    // What the last Apply did (nothing entered before the first).
    const TMatchResultOutcome &Result() const { return FResult; }

    // The payments page. A discount typed in a row shows the row's balance
    // with it at once; the player's own discount changes only by Apply.
    void edtDiscountChange(int ARow);
    // "Pay": PayPlayer, then the row's balance with the stored discount.
    void btnPayClick(int ARow);
    // A cash payment of the row's balance (with the typed discount) in the
    // payment dialog. Nothing when nothing is due. When the dialog is not
    // closed with OK the payment is deleted, also from the send queues.
    void PayPlayer(int ARow);
    // "Receipt" of a row: PrintReceipt with the row's player.
    void btnKwitantieClick(int ARow);
    // The player's receipt in the report preview, on the default
    // printer's paper; modal, printed from the preview.
    void PrintReceipt(TPlayer *APlayer);
    // The two pages the station keeps hidden: the match's code violations
    // and the messages linked to it (read-only lists).
    void FillCodeViolations();
    void FillMessages();

    // Form fields.
    int StartWinner = 0;
    TMatch *Match = nullptr;
    bool MatchMemoChanged = false;
    std::array<TPlayer *, RowCount> Players{};
    TEntry *Entry1 = nullptr;
    TEntry *Entry2 = nullptr;

    // Controls.
    QTabWidget *PageControl1 = nullptr;
    QWidget *TabScore = nullptr;
    QWidget *TabCheckIn = nullptr;
    QWidget *TabWarned = nullptr;
    QWidget *tabPayments = nullptr;
    QWidget *TabSheet5 = nullptr;
    QWidget *tabCodeViolation = nullptr;
    QWidget *tabMessages = nullptr;
    std::array<TImageListPicture *, 5> ImageListPictures{};
    QTreeWidget *lvCodeViolation = nullptr;
    QTreeWidget *lvMessage = nullptr;

    QLabel *lblDraw = nullptr;
    QLabel *lblRound = nullptr;
    QLabel *lblMatchNr = nullptr;
    QLabel *lblNr = nullptr;
    QLabel *lblPlanning = nullptr;
    TScoreEditBox *ScoreEditBox1 = nullptr;
    QComboBox *cbScoreStatus = nullptr;
    QCheckBox *chkForwardLoser = nullptr;
    QLabel *lblScoringFormat = nullptr;
    QComboBox *cbScoringFormat = nullptr;
    QRadioButton *rgUnknown = nullptr;
    QRadioButton *rgTeam1 = nullptr;
    QRadioButton *rgTeam2 = nullptr;
    QRadioButton *rgDraw = nullptr;
    QLabel *Label8 = nullptr;
    QLabel *lblCourt = nullptr;
    TDravoComboBoxEx *cbCourt = nullptr;
    QSpinBox *udDuration = nullptr;
    QLabel *lblShuttles = nullptr;
    QSpinBox *udShuttles = nullptr;
    TDravoComboBoxEx *cbUmpire = nullptr;
    QLabel *lblServiceJudge = nullptr;
    TDravoComboBoxEx *cbServiceJudge = nullptr;

    std::array<QCheckBox *, RowCount> chkAanwezig{};
    std::array<QCheckBox *, RowCount> chkFirstCheckIn{};

    QLabel *lblPlayTime = nullptr;
    QLabel *lblPrevPlayTime = nullptr;
    std::array<QCheckBox *, RowCount> chkWaarschuw{};
    // Phone, office phone, mobile phone of each row.
    std::array<std::array<QLabel *, 3>, RowCount> lblTelefoon{};
    std::array<std::array<QToolButton *, 3>, RowCount> BtnDial{};
    std::array<QPushButton *, RowCount> btnEmail{};
    std::array<QPushButton *, RowCount> btnSMS{};

    std::array<QLabel *, RowCount> lblPlayer{};
    std::array<QLabel *, RowCount> lblFee{};
    std::array<QLineEdit *, RowCount> edtDiscount{};
    std::array<QLabel *, RowCount> lblDue{};
    std::array<QPushButton *, RowCount> btnKwitantie{};
    std::array<QPushButton *, RowCount> btnPay{};

    QLabel *lblMemoTimeStamp = nullptr;
    TDravoComboBoxEx *cbHighlight = nullptr;
    QPlainTextEdit *MatchMemo = nullptr;

    QPushButton *Button3 = nullptr; // "OK"
    QPushButton *Button2 = nullptr; // "Cancel"
    QPushButton *Button1 = nullptr; // "Apply"

protected:
    // Key preview: the dialog's keys before any control's.
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;
    void showEvent(QShowEvent *AEvent) override;

private:
    void FormCreate();
    void BuildScorePage();
    void BuildCheckInPage();
    void BuildWarnedPage();
    void BuildPaymentsPage();
    void BuildNotePage();
    void BuildHiddenPages();
    void FillScoringFormats();
    void FillCourts();
    void FillOfficials(TDravoComboBoxEx *ACombo, const void *ASelected);
    void ShowRow(int ARow, TPlayer *APlayer, bool APresent);
    void HideFeeRow(int ARow);
    bool FormKeyDown(int AKey);
    void cbScoreStatusChange();
    void CheckWinnerButton(QRadioButton *AButton);
    // The match's player shown in the row (0 .. 3).
    TPlayer *MatchPlayerOfRow(int ARow) const;
    // The discounts typed, read; false (with the row) for one that cannot
    // be read.
    // The row player's balance with the discount typed in its row.
    Currency TypedAmountDue(int ARow) const;
    bool ReadDiscounts(std::array<Currency, RowCount> &AAmounts, int &ABadRow) const;
    // What the controls hold, as the result use case takes it.
    TMatchResultInput ResultInput() const;

    TTournament *FTournament;
    TMatchDialogImages FImages;
    TMatchResultOutcome FResult;
};

// The text of a balance due, shown red and bold when above 0.
void ShowAmountDue(QLabel *ALabel, Currency AAmount);
