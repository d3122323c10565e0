#pragma once
// TScoreEditBox: the box on the match dialog's "Score" page in which the
// operator types the set scores of one match. A white grid with one column
// per set on the right (side 1 above side 2, an optional tie-break row at
// the bottom) and the players' names with their flags on the left. An
// in-place editor moves from cell to cell; with AutoComplete on, the value
// typed first in a set fills in the opposing score by the sport's rules
// until the editor leaves that set. CheckWinner tells the dialog whether
// score, chosen winner and score status agree.
//
// Geometry: inside a 1-pixel sunken edge the drawing area is BW x BH; the
// score band is h = BH high (20 less with TieBreak: the tie-break row is
// the bottom 20 pixels), split at b = h / 2 into the side 1 and side 2
// rows. Set column c (1 .. NumSets) starts at BW - (NumSets - c + 1) x
// SetSize; the names area is the rest on the left.
//
// The unit also holds the conflict marking of an order-of-play view
// (UpdateOrderOfPlayConflicts), which the match dialog runs after a result
// moved a winner on.

#include "model/draws/score.h"
// The sport's completion rule (AutoCompleteScore) the box fills in by.
#include "model/draws/score_rules.h"

#include <QPoint>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>

class QLineEdit;
class QPainter;
class TImageList;
class TMatch;
class TOrderOfPlay;
class TOrderOfPlayItem;
class TScoringFormat;
class TTournament;

// Whether set ASetNr of the score is a tie-break score for its set type
// (6-7 or 7-6 in a set to 6, 5-4 in a short set, 4-3 in a fast-four set).
bool IsTieBreakScore(const TScoringFormat *AFormat, const TScore &AScore, int ASetNr);

class TScoreEditBox : public QWidget {
public:
    explicit TScoreEditBox(QWidget *AParent = nullptr);
    ~TScoreEditBox() override;

    // Results of CheckWinner.
    static constexpr int CheckPassed = 0;
    static constexpr int CheckWarning = 1;
    static constexpr int CheckError = 2;
    // Height of the tie-break row.
    static constexpr int TieBreakRowHeight = 20;

    // The score being edited: for sets 1 to 7 the points of side 1, of
    // side 2 and the tie-break (-1 none). The owner repaints after writing it.
    TScore Score;
    // Not read by the box; kept for the dialog.
    bool Walkover = false;
    bool Retired = false;
    // The texts of the checks that failed in the last CheckWinner, each
    // followed by a carriage return.
    QString ErrorString;
    // Both sides of the match are known.
    bool AllPlayersPresent = true;
    // The chosen score status (0 none); read by CheckWinner.
    int ScoreStatus = 0;
    // Complete the opposing score automatically.
    bool AutoComplete = false;
    // The box has a tie-break row.
    bool TieBreak = false;
    // A tie may be chosen; kept for the dialog.
    bool DrawPossible = true;
    int ScoringFormat_old = 0;
    // Flag pictures drawn before the names (not owned); none draws no flags.
    const TImageList *ImageList = nullptr;
    // Flag picture of each name; -1 none. The third names' flags are kept
    // for the dialog and never painted.
    int T1P1Flag = -1, T1P2Flag = -1, T2P1Flag = -1, T2P2Flag = -1;
    int T1P3Flag = 0, T2P3Flag = 0;

    // Raised after the editor has stored a non-empty value.
    std::function<void(TScoreEditBox *)> OnChange;
    // Raised when the focus leaves the box, after its own exit handling.
    std::function<void(TScoreEditBox *)> OnExit;

    // Writing these stores the value and repaints.
    int SetSize() const { return FSetSize; }
    void SetSetSize(int AValue);
    bool ShowNames() const { return FShowNames; }
    void SetShowNames(bool AValue);
    QString T1P1Name() const { return FT1P1Name; }
    void SetT1P1Name(const QString &AValue);
    QString T1P2Name() const { return FT1P2Name; }
    void SetT1P2Name(const QString &AValue);
    QString T1P3Name() const { return FT1P3Name; }
    void SetT1P3Name(const QString &AValue);
    QString T2P1Name() const { return FT2P1Name; }
    void SetT2P1Name(const QString &AValue);
    QString T2P2Name() const { return FT2P2Name; }
    void SetT2P2Name(const QString &AValue);
    QString T2P3Name() const { return FT2P3Name; }
    void SetT2P3Name(const QString &AValue);
    bool Doubles() const { return FDoubles; }
    void SetDoubles(bool AValue);
    bool Triples() const { return FTriples; }
    void SetTriples(bool AValue);
    // 0 none, 1 side 1, 2 side 2, 3 tie.
    int Winner() const { return FWinner; }
    void SetWinner(int AValue);
    // The format that gives the number of sets, the set types and the set
    // scores (not owned).
    TScoringFormat *ScoringFormat() const { return FScoringFormat; }
    void SetScoringFormat(TScoringFormat *AValue);
    // The match being edited (not owned); setting it also sets the scoring
    // format that applies to it.
    TMatch *Match() const { return FMatch; }
    void SetMatch(TMatch *AValue);

    // Focuses the box and shows the editor on the current cell.
    void SetFocus();
    // Cell moves; each shows the editor on the new cell.
    void DoUp();
    void DoDown();
    void DoLeft();
    void DoRight();
    void DoHome();
    void DoEnd();

    // The winner check: CheckPassed, CheckWarning or CheckError (the
    // highest level met); fills ErrorString.
    int CheckWinner();
    // Every set 1 .. NumSets is 0-0 (tie-breaks not looked at).
    bool IsEmpty() const;
    // Lets automatic completion fill every set again.
    void ResetAutoScore();

    // The number of sets shown: the format's (the tournament's without a
    // format), 0 to 7.
    int NumSets() const;
    // The current cell: x the set, y the row (1 side 1, 2 side 2, 3 the
    // tie-break).
    QPoint EditPosition() const { return FEditPosition; }
    QLineEdit *Editor() const { return FEditBox; }

protected:
    void paintEvent(QPaintEvent *AEvent) override;
    void mousePressEvent(QMouseEvent *AEvent) override;
    void keyPressEvent(QKeyEvent *AEvent) override;
    void focusInEvent(QFocusEvent *AEvent) override;
    void focusOutEvent(QFocusEvent *AEvent) override;
    bool event(QEvent *AEvent) override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    QString FT1P1Name, FT1P2Name, FT1P3Name, FT2P1Name, FT2P2Name, FT2P3Name;
    int FWinner = 0;
    QLineEdit *FEditBox = nullptr;
    QPoint FEditPosition{1, 1};
    bool FDoubles = false;
    bool FTriples = false;
    int FSetSize = 18;
    bool FShowNames = true;
    bool NoChange = false;
    std::array<bool, TScore::SetCount + 1> AutoCompleted{};
    int AutoCompleteIndex = -1;
    TMatch *FMatch = nullptr;
    TScoringFormat *FScoringFormat = nullptr;
    // While the editor's text is written by the box itself.
    bool FSettingText = false;

    // The tournament whose rules apply: the format's, else the match's,
    // else the open one.
    const TTournament *RulesTournament() const;
    int Sport() const;
    int SetTypeOfSet(int ASetNr) const;
    int LastSetType() const;
    int SetScoreOfSet(int ASetNr) const;
    bool HasTieBreakRow(int ASetNr) const;

    void ShowEditor();
    void FreezeAutoScore();
    void SetAutoScore(int ASetNr, int ASide, int AValue);
    void EditorChange();
    bool EditorKeyDown(QKeyEvent *AEvent);
    bool EditorKeyPress(QKeyEvent *AEvent);
    // The focus went to a widget outside the box.
    void LeaveBox();
    bool OwnsFocusWidget(const QWidget *AWidget) const;
    void FocusPreviousOutside();

    void PaintNames(QPainter &ACanvas, const QRect &ANames, int AHalf);
};

// The order-of-play view whose cells the conflict marking colours.
class TOrderOfPlayView {
public:
    virtual ~TOrderOfPlayView() = default;
    // The order of play the view shows.
    virtual TOrderOfPlay *OrderOfPlay() const = 0;
    virtual void Invalidate() = 0;
};

// Whether two cells of one order of play collide. Unless the caller hands
// in its own test, the cells' rule (TOrderOfPlayItem::Conflicts) decides.
using TOrderOfPlayConflictTest = std::function<bool(const TOrderOfPlayItem *, const TOrderOfPlayItem *)>;

// Marks the cells of the view's order of play: every cell's Highlight
// back to 0, then for each pair of cells (in the order of the order of
// play's cell list) that conflict, 4 when in the same round, 3 one round
// apart, 2 two apart, 1 further apart, each cell keeping its highest
// level; then the view repaints. Nothing without a view or order of play.
void UpdateOrderOfPlayConflicts(TOrderOfPlayView *AView, const TOrderOfPlayConflictTest &AConflicts = {});
