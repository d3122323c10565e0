/*
 * Edits and draws a match score as a grid, one column a set, with rows for side 1, side 2 and, if
 * wanted, the tie-break. A single line edit is moved over the current cell: keys and clicks set
 * FEditPosition, ShowEditor loads that cell, and EditorChange writes the typed number into Score,
 * which painting and CheckWinner read. Focus passes between box and editor without ending the
 * edit; when it goes to another control, LeaveBox closes the editor and calls OnExit. The last
 * function is separate and marks clashing items of an order of play.
 */
#include "station/controls/score_edit_box.h"

#include "model/competition/scoring_format.h"
#include "model/draws/match.h"
#include "model/draws/score_rules.h"
#include "model/schedule/order_of_play.h"
#include "model/schedule/order_of_play_item.h"
#include "model/tournament/sport_rules.h"
#include "model/tournament/tournament.h"
#include "model/vocabulary/score_statuses.h"
#include "model/vocabulary/set_types.h"
#include "model/vocabulary/sports.h"
#include "model/vocabulary/winners.h"
#include "platform/image_list.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

const QColor LineColor(0xE0, 0xE0, 0xE0);
// Fills a set whose score is not valid, and the half of a chosen winner whom the score does not
// bear out.
const QColor MarkColor(255, 128, 128);

constexpr int EditorHeight = 17;

bool IsOneOf(int value, std::initializer_list<int> values)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

// Score statuses that settle a match without its score being played out.
bool StatusExcusesScore(int scoreStatus)
{
    return IsOneOf(scoreStatus, {ScoreStatusWalkover, ScoreStatusNoMatch, ScoreStatusWalkoverOnAcceptance,
                                 ScoreStatusDefault, ScoreStatusNotPlayed, ScoreStatusDefaultMisconduct,
                                 ScoreStatusDefaultOther, ScoreStatusMedicalWalkover});
}

// Last-set types played as a deciding tie-break: no tie-break row of
// their own for the keys ...
bool LastSetSkipsTieBreakByKey(int lastSetType)
{
    return IsOneOf(lastSetType, {SetTypeMatchTieBreak10, SetTypeMatchTieBreak7, SetTypeTenPoints, SetTypeSevenPoints,
                                 SetTypeMatchTieBreak7SuddenDeath});
}

// ... and for the mouse.
bool LastSetSkipsTieBreakByMouse(int lastSetType)
{
    return IsOneOf(lastSetType, {SetTypeMatchTieBreak10, SetTypeTenPoints, SetTypeMatchTieBreak15});
}

} // namespace

// Tells whether a set stands at the score that a tie-break leads to, in either order: 7-6 in a
// default or six-game set, 5-4 in a short set, 4-3 in SetTypeFastFour114. A 7-5 gives false, as do
// the other set types and set numbers outside the score. Without a format the default type counts.
bool IsTieBreakScore(const TScoringFormat *AFormat, const TScore &AScore, int ASetNr)
{
    if (ASetNr < 1 || ASetNr > TScore::SetCount)
        return false;
    const int t = AFormat ? AFormat->SetTypeForSet(ASetNr) : SetTypeDefault;
    const int s1 = AScore.Get(ASetNr, 1), s2 = AScore.Get(ASetNr, 2);
    auto is = [s1, s2](int x, int y) { return (s1 == x && s2 == y) || (s1 == y && s2 == x); };
    switch (t) {
    case SetTypeDefault:
    case SetTypeSixGames:
        return is(6, 7);
    case SetTypeShortSet:
        return is(5, 4);
    case SetTypeFastFour114:
        return is(3, 4);
    default:
        return false;
    }
}

// ---------------------------------------------------------------------------
// TScoreEditBox

TScoreEditBox::TScoreEditBox(QWidget *AParent) : QWidget(AParent)
{
    // The paint covers the whole control; nothing is erased first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Tab enters the box; a click places the editor itself.
    setFocusPolicy(Qt::TabFocus);
    // In row 3 the value -1 means no tie-break, because 0 is a tie-break score that gets shown;
    // rows 1 and 2 use 0 for an empty cell.
    for (int s = 1; s <= TScore::SetCount; ++s)
        Score.Set(s, 3, -1);

    FEditBox = new QLineEdit(this);
    FEditBox->hide();
    FEditBox->setFont(font());
    FEditBox->setMaxLength(3);
    // Click focus keeps the editor out of the Tab order, so Tab pressed in a cell goes on to the
    // next control.
    FEditBox->setFocusPolicy(Qt::ClickFocus);
    FEditBox->setAlignment(Qt::AlignCenter);
    FEditBox->setFrame(false);
    FEditBox->installEventFilter(this);
    // textChanged also comes when code sets the text, so FSettingText must be up around each
    // setText that is not the user's typing.
    connect(FEditBox, &QLineEdit::textChanged, this, [this] {
        if (!FSettingText)
            EditorChange();
    });
}

TScoreEditBox::~TScoreEditBox()
{
    // The editor goes with the box; its last focus change is not a leave.
    FEditBox->removeEventFilter(this);
}

void TScoreEditBox::SetSetSize(int AValue)
{
    // A column is at least one pixel: clicks divide by it.
    FSetSize = std::max(1, AValue);
    update();
}

void TScoreEditBox::SetShowNames(bool AValue)
{
    FShowNames = AValue;
    update();
}

void TScoreEditBox::SetT1P1Name(const QString &AValue)
{
    FT1P1Name = AValue;
    update();
}

void TScoreEditBox::SetT1P2Name(const QString &AValue)
{
    FT1P2Name = AValue;
    update();
}

void TScoreEditBox::SetT1P3Name(const QString &AValue)
{
    FT1P3Name = AValue;
    update();
}

void TScoreEditBox::SetT2P1Name(const QString &AValue)
{
    FT2P1Name = AValue;
    update();
}

void TScoreEditBox::SetT2P2Name(const QString &AValue)
{
    FT2P2Name = AValue;
    update();
}

void TScoreEditBox::SetT2P3Name(const QString &AValue)
{
    FT2P3Name = AValue;
    update();
}

void TScoreEditBox::SetDoubles(bool AValue)
{
    FDoubles = AValue;
    update();
}

void TScoreEditBox::SetTriples(bool AValue)
{
    FTriples = AValue;
    update();
}

void TScoreEditBox::SetWinner(int AValue)
{
    FWinner = AValue;
    update();
}

void TScoreEditBox::SetScoringFormat(TScoringFormat *AValue)
{
    FScoringFormat = AValue;
    update();
}

void TScoreEditBox::SetMatch(TMatch *AValue)
{
    // A null match leaves the scoring format as it was; a match replaces the format set before it.
    FMatch = AValue;
    if (FMatch)
        SetScoringFormat(FMatch->GetMatchScoringFormat());
}

// ---- rules of the score ----

const TTournament *TScoreEditBox::RulesTournament() const
{
    return ScoreRulesTournament(FScoringFormat, FMatch);
}

int TScoreEditBox::Sport() const
{
    const TTournament *t = RulesTournament();
    // Without a tournament to ask, the box works by the rules of tennis.
    return t ? t->Sport : SportTennis;
}

int TScoreEditBox::NumSets() const
{
    // The format comes from the host: the score holds seven sets.
    return std::clamp(SetCountOf(FScoringFormat, RulesTournament()), 0, TScore::SetCount);
}

int TScoreEditBox::SetTypeOfSet(int ASetNr) const
{
    return FScoringFormat ? FScoringFormat->SetTypeForSet(ASetNr) : SetTypeDefault;
}

int TScoreEditBox::LastSetType() const
{
    return FScoringFormat ? FScoringFormat->LastSetType : SetTypeDefault;
}

int TScoreEditBox::SetScoreOfSet(int ASetNr) const
{
    if (FScoringFormat)
        return FScoringFormat->SetScore(ASetNr);
    const TTournament *t = RulesTournament();
    return SetTypeScore(SetTypeDefault, 0, t ? t->DefaultScore : 0);
}

bool TScoreEditBox::HasTieBreakRow(int ASetNr) const
{
    // A stored tie-break keeps its row reachable even when the set no longer calls for one: after
    // 7-6 is corrected to 7-5, the old value can still be entered and deleted.
    return IsTieBreakScore(FScoringFormat, Score, ASetNr) || Score.Get(ASetNr, 3) != -1;
}

bool TScoreEditBox::IsEmpty() const
{
    // Looks at the sets of the format alone, and at the two sides alone: a tie-break without games
    // still counts as empty.
    for (int s = 1; s <= NumSets(); ++s)
        if (Score.Get(s, 1) != 0 || Score.Get(s, 2) != 0)
            return false;
    return true;
}

void TScoreEditBox::ResetAutoScore()
{
    // Lifts the locks of FreezeAutoScore, so that each set may be filled in again.
    AutoCompleted.fill(false);
    AutoCompleteIndex = -1;
}

void TScoreEditBox::FreezeAutoScore()
{
    // Locks the set filled in last, if there is one. ShowEditor and LeaveBox call this, so the
    // fill follows the typing as long as the editor stays in the cell and is final once it moves.
    if (AutoCompleteIndex >= 1 && AutoCompleteIndex <= TScore::SetCount)
        AutoCompleted[static_cast<size_t>(AutoCompleteIndex)] = true;
}

void TScoreEditBox::SetAutoScore(int ASetNr, int ASide, int AValue)
{
    // A locked set keeps its other side: when 4 typed for side 1 has filled in side 2 and the
    // editor moves down, correcting side 2 no longer changes the 4.
    if (AutoCompleted[static_cast<size_t>(ASetNr)])
        return;
    Score.Set(ASetNr, ASide, AValue);
    if (Score.Get(ASetNr, 1) != 0 || Score.Get(ASetNr, 2) != 0)
        AutoCompleteIndex = ASetNr;
}

// ---- the editor ----

void TScoreEditBox::ShowEditor()
{
    // Comes first because this call marks the end of work in the former cell, whichever key or
    // click led here.
    FreezeAutoScore();
    const int n = NumSets();
    if (n < 1) {
        // A format without sets has no cell to edit.
        FEditBox->hide();
        NoChange = false;
        return;
    }
    // The format may have changed since the position was set: set 5 becomes set 3 when the format
    // now has three sets.
    FEditPosition.setX(std::clamp(FEditPosition.x(), 1, n));
    const int x = FEditPosition.x(), row = FEditPosition.y();

    FEditBox->setFont(font());
    FEditBox->resize(FSetSize - 1, EditorHeight);

    QString text;
    if (row == 3) {
        const int tieBreak = Score.Get(x, 3);
        if (tieBreak != -1)
            text = QString::number(tieBreak);
    } else {
        const int value = Score.Get(x, row);
        if (value != 0)
            text = QString::number(value);
    }
    // Without the flag, loading the cell would run EditorChange as if the user had typed the
    // value.
    FSettingText = true;
    FEditBox->setText(text);
    FSettingText = false;

    // Centres the editor in the upper or lower half, or puts it just below the tie-break line.
    // With a height of 64 and no tie-break row, eh is 60 and half is 30, so row 1 gets top 10 and
    // row 2 gets top 40.
    const int eh = height() - 4 - (TieBreak ? TieBreakRowHeight : 0);
    const int half = eh / 2;
    int top = 0;
    if (row == 1)
        top = (half - EditorHeight) / 2 + 4;
    else if (row == 2)
        top = (eh - half - EditorHeight) / 2 + half + 4;
    else
        top = eh + 6;
    // Columns are counted from the right edge, as in paintEvent. With a width of 300, columns of
    // 20 and three sets, set 2 starts at 300 - 2 * 20 = 260, one pixel right of its painted line;
    // the editor is a pixel narrower than the column, so the lines stay visible.
    FEditBox->move(width() - (n - x + 1) * FSetSize, top);

    if (AutoComplete)
        FEditBox->setMaxLength(3);
    FEditBox->show();
    FEditBox->setFocus(Qt::OtherFocusReason);
    // With the old value selected the next digit replaces it: a 6 followed by a typed 4 becomes 4,
    // not 64.
    FEditBox->selectAll();
    NoChange = false;
}

void TScoreEditBox::SetFocus()
{
    setFocus(Qt::OtherFocusReason);
    // Called here as well, since setFocus brings no focus-in event when the box already has the
    // focus or its window is not active.
    ShowEditor();
}

void TScoreEditBox::DoHome()
{
    FEditPosition = QPoint(1, 1);
    ShowEditor();
}

void TScoreEditBox::DoEnd()
{
    FEditPosition = QPoint(std::max(1, NumSets()), 2);
    ShowEditor();
}

void TScoreEditBox::DoLeft()
{
    if (FEditPosition.x() > 1)
        FEditPosition.rx() -= 1;
    ShowEditor();
}

void TScoreEditBox::DoRight()
{
    if (FEditPosition.x() < NumSets())
        FEditPosition.rx() += 1;
    ShowEditor();
}

void TScoreEditBox::DoDown()
{
    // Walks the cells in the order a score is spoken: side 1, side 2, the tie-break if the set has
    // one, then side 1 of the next set. After 7-6 in set 1 the way is (1,1), (1,2), (1,3), (2,1);
    // after 6-4 it skips (1,3). At the end of the last set the position stays, and the editor is
    // just loaded again.
    const int n = NumSets();
    const int x = FEditPosition.x(), row = FEditPosition.y();
    bool tieBreak = false;
    if (IsTennisScored(Sport()) && TieBreak) {
        tieBreak = HasTieBreakRow(x);
        // A last set that is itself a tie-break has its points in rows 1 and 2 and needs no third
        // row.
        if (x == n && LastSetSkipsTieBreakByKey(LastSetType()))
            tieBreak = false;
    }
    if (row == 2 && tieBreak)
        FEditPosition.setY(3);
    else if (row == 1)
        FEditPosition.setY(2);
    else if (x < n)
        FEditPosition = QPoint(x + 1, 1);
    NoChange = true;
    ShowEditor();
}

void TScoreEditBox::DoUp()
{
    // The way of DoDown backwards: from side 1 of set 2 it goes to the tie-break of set 1 if there
    // is one, otherwise to side 2 of set 1. The last-set exception is not needed, because the set
    // gone back to is never the last one.
    const int x = FEditPosition.x(), row = FEditPosition.y();
    bool previousTieBreak = false;
    if (IsTennisScored(Sport()) && TieBreak && x >= 2)
        previousTieBreak = HasTieBreakRow(x - 1);
    if (row == 1 && previousTieBreak)
        FEditPosition = QPoint(x - 1, 3);
    else if (row == 2 || row == 3)
        FEditPosition.setY(row - 1);
    else if (row == 1 && x > 1)
        FEditPosition = QPoint(x - 1, 2);
    ShowEditor();
}

void TScoreEditBox::EditorChange()
{
    const int x = FEditPosition.x(), row = FEditPosition.y();
    if (x < 1 || x > TScore::SetCount || row < 1 || row > 3)
        return;
    // Pasted text can hold anything, so the digits are picked out and the rest is dropped: 6a
    // becomes 6. The cleaned text is put back under FSettingText, or this method would be entered
    // again from within itself.
    const QString typed = FEditBox->text();
    QString digits;
    for (const QChar c : typed)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    if (digits != typed) {
        FSettingText = true;
        FEditBox->setText(digits);
        FSettingText = false;
    }
    bool ok = false;
    int value = digits.toInt(&ok);
    if (!ok)
        value = 0;
    Score.Set(x, row, value);
    // An emptied cell stores 0 for a side but -1 for a tie-break, which overrides the 0 just
    // written; otherwise the deleted tie-break would be drawn as 0.
    if (digits.isEmpty()) {
        if (row == 3)
            Score.Set(x, 3, -1);
        return;
    }
    // Typing one side's games may settle the other side's. The rule gets the set's type and score
    // and the other side's present value; when it returns false that side stays as it is. The
    // tie-break row is never filled in this way.
    if (AutoComplete && !NoChange && (row == 1 || row == 2)) {
        const int side = row == 1 ? 2 : 1;
        int fill = 0;
        if (AutoCompleteScore(Sport(), SetTypeOfSet(x), x, SetScoreOfSet(x), value, Score.Get(x, side), fill))
            SetAutoScore(x, side, fill);
    }
    if (OnChange)
        OnChange(this);
    update();
}

bool TScoreEditBox::EditorKeyDown(QKeyEvent *AEvent)
{
    switch (AEvent->key()) {
    case Qt::Key_End:
        DoEnd();
        return true;
    case Qt::Key_Home:
        DoHome();
        return true;
    case Qt::Key_Left:
        DoLeft();
        return true;
    case Qt::Key_Up:
        DoUp();
        return true;
    case Qt::Key_Right:
        DoRight();
        return true;
    case Qt::Key_Down:
        DoDown();
        return true;
    default:
        return false;
    }
}

bool TScoreEditBox::EditorKeyPress(QKeyEvent *AEvent)
{
    // For 6-4 the 6 goes through to the editor, the hyphen is swallowed and moves down to side 2,
    // and the 4 replaces what is selected there. Returning true keeps the character out of the
    // text.
    const QString text = AEvent->text();
    if (text.size() != 1 || !text.at(0).isPrint())
        return false; // Backspace, Delete, Enter, Esc and Tab keep their meaning
    const QChar c = text.at(0);
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        return false;
    // A separator ("6-4", "6 4", "6/4") moves on to the next cell.
    DoDown();
    return true;
}

bool TScoreEditBox::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AWatched == FEditBox) {
        switch (AEvent->type()) {
        case QEvent::ShortcutOverride: {
            // The cell keys belong to the box, not to the dialog's shortcuts.
            auto *key = static_cast<QKeyEvent *>(AEvent);
            if (IsOneOf(key->key(),
                        {Qt::Key_End, Qt::Key_Home, Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Down})) {
                AEvent->accept();
                return true;
            }
            break;
        }
        case QEvent::KeyPress: {
            auto *key = static_cast<QKeyEvent *>(AEvent);
            // Taken before the line edit sees it, since the normal step back would land on the
            // box, whose focusInEvent opens the editor again.
            if (key->key() == Qt::Key_Backtab) {
                FocusPreviousOutside();
                return true;
            }
            if (EditorKeyDown(key) || EditorKeyPress(key))
                return true;
            break;
        }
        case QEvent::FocusOut:
            // By now the application already names the new focus widget, so focus handed from the
            // editor to the box is recognised and is no leave.
            if (!OwnsFocusWidget(QApplication::focusWidget())) {
                const auto reason = static_cast<QFocusEvent *>(AEvent)->reason();
                // Switching to another window or opening a popup, such as the editor's context
                // menu, keeps the cell open, so the user comes back to the same place.
                if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                    LeaveBox();
            }
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(AWatched, AEvent);
}

bool TScoreEditBox::OwnsFocusWidget(const QWidget *AWidget) const
{
    return AWidget && (AWidget == this || isAncestorOf(AWidget));
}

void TScoreEditBox::FocusPreviousOutside()
{
    // The editor comes right after the box in the focus chain: going back
    // from it would enter the box again.
    for (QWidget *w = previousInFocusChain(); w && w != this; w = w->previousInFocusChain()) {
        // When no control qualifies, the loop comes round to the box and ends, and the focus stays
        // where it is.
        if (OwnsFocusWidget(w) || !(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled() || !w->isVisibleTo(window()))
            continue;
        w->setFocus(Qt::BacktabFocusReason);
        return;
    }
}

void TScoreEditBox::LeaveBox()
{
    FEditBox->hide();
    FreezeAutoScore();
    // The next entry by Tab starts at the first cell again.
    FEditPosition = QPoint(1, 1);
    // Draws at once, not at the next event, so the finished score is on screen before the OnExit
    // handler runs.
    repaint();
    if (OnExit)
        OnExit(this);
}

bool TScoreEditBox::event(QEvent *AEvent)
{
    // Accepting the override makes Qt deliver the arrow as an ordinary key press, which
    // keyPressEvent then holds back from the dialog.
    if (AEvent->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(AEvent);
        if (IsOneOf(key->key(), {Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Down})) {
            AEvent->accept();
            return true;
        }
    }
    return QWidget::event(AEvent);
}

void TScoreEditBox::keyPressEvent(QKeyEvent *AEvent)
{
    // The arrows stay with the box (the dialog must not move the focus
    // with them); every other key goes on to the dialog.
    if (IsOneOf(AEvent->key(), {Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Down}))
        AEvent->accept();
    else
        AEvent->ignore();
}

void TScoreEditBox::focusInEvent(QFocusEvent *AEvent)
{
    QWidget::focusInEvent(AEvent);
    ShowEditor();
}

void TScoreEditBox::focusOutEvent(QFocusEvent *AEvent)
{
    QWidget::focusOutEvent(AEvent);
    // Focus that goes to the editor stays in the box.
    if (OwnsFocusWidget(QApplication::focusWidget()))
        return;
    const auto reason = AEvent->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
        LeaveBox();
}

void TScoreEditBox::mousePressEvent(QMouseEvent *AEvent)
{
    if (!isEnabled())
        return;
    // A click on the names, or in a box without sets, keeps this first cell.
    FEditPosition = QPoint(1, 1);
    const int n = NumSets();
    const int bw = width() - 2, bh = height() - 2;
    const int h = bh - (TieBreak ? TieBreakRowHeight : 0);
    const int b = h / 2;
    const int namesWidth = bw - n * FSetSize;
    const int x = AEvent->position().toPoint().x() - 2;
    const int y = AEvent->position().toPoint().y() - 2;
    if (n >= 1 && x > namesWidth) {
        // With 302 pixels of width, three sets and columns of 20, bw is 300 and the names take
        // 240. A click at 265 gives x = 263, and 23 / 20 = 1 means the second column, set 2.
        const int column = (x - namesWidth) / FSetSize;
        int row = 2;
        if (y <= b)
            row = 1;
        else if (TieBreak && y > h)
            row = 3;
        const int set = std::min(column + 1, n);
        // Such a last set has no tie-break cell, so the click goes to side 2 above it.
        if (row == 3 && set == n && LastSetSkipsTieBreakByMouse(LastSetType()))
            row = 2;
        FEditPosition = QPoint(set, row);
    }
    ShowEditor();
}

// ---- the winner check ----

int TScoreEditBox::CheckWinner()
{
    // Checks and reports without changing score or winner. Every complaint is collected, so the
    // user sees them together, and the caller gets the gravest level.
    ErrorString.clear();
    const int n = NumSets();
    // More than half of the sets: 2 of 3, or 3 of 5.
    const int needed = n / 2 + 1;
    const bool tennis = IsTennisScored(Sport());
    const int setType = FScoringFormat ? FScoringFormat->SetType : SetTypeDefault;
    const TTournament *tournament = RulesTournament();
    const bool show00 = tournament && tournament->Show0_0;
    int level = CheckPassed;
    // Each message ends in a carriage return. Taking the maximum needs the check levels to rise
    // with their gravity, and keeps a later warning from hiding an earlier error.
    auto fail = [&](int checkLevel, const QString &text) {
        ErrorString += text + QLatin1Char('\r');
        level = std::max(level, checkLevel);
    };

    int scored = 0, won1 = 0, won2 = 0, balance = 0, total1 = 0, total2 = 0;
    for (int s = 1; s <= n; ++s) {
        const int side1 = Score.Get(s, 1), side2 = Score.Get(s, 2);
        // A set at 0-0 counts as not played and is not checked.
        if (side1 != 0 || side2 != 0) {
            ++scored;
            if ((won1 >= needed || won2 >= needed) && setType != SetTypePointTotals)
                fail(CheckWarning, (tennis ? QStringLiteral("The match is finished after %1 sets.")
                                           : QStringLiteral("The match is finished after %1 games."))
                                       .arg(s - 1));
            // The reminder of a 7-6 set's missing tie-break belongs to the
            // federation editions of the program, not to the station.
            if (!IsValidSetScore(FScoringFormat, s, side1, side2))
                fail(CheckWarning, (tennis ? QStringLiteral("Please check the score in set %1.")
                                           : QStringLiteral("Please check the score in game %1."))
                                       .arg(s));
        }
        // The higher number takes the set whether or not the set score is valid, which is reported
        // on its own above. Equal numbers give the set to nobody, so balance is the sets of side 1
        // less those of side 2.
        const int d = side1 - side2;
        if (d > 0) {
            ++won1;
            ++balance;
        } else if (d < 0) {
            ++won2;
            --balance;
        }
        total1 += side1;
        total2 += side2;
    }

    const bool excused = StatusExcusesScore(ScoreStatus);
    if (AllPlayersPresent && !show00 && scored == 0 && FWinner != WinnerNone && !excused)
        fail(CheckWarning, QStringLiteral("You selected a winner without entering a score."));
    // This list is shorter than that of StatusExcusesScore: the default statuses are left out, so
    // a score may stand beside them.
    if (scored > 0 && IsOneOf(ScoreStatus, {ScoreStatusWalkover, ScoreStatusWalkoverOnAcceptance, ScoreStatusNotPlayed,
                                            ScoreStatusMedicalWalkover}))
        fail(CheckError, QStringLiteral("You have entered a score, but also selected a walkover status."));
    if (scored == 0 && FWinner == WinnerNone && IsWalkover(ScoreStatus))
        fail(CheckError, QStringLiteral("You have selected a walkover status, but no winner."));
    if (FWinner != WinnerNone && ScoreStatus == ScoreStatusNotPlayed)
        fail(CheckError, QStringLiteral("You have selected a winner, but the score status does not allow this."));

    bool wrongWinner = false;
    // With point totals the sum decides, not the sets won: 15-10 and 8-15 make 23 to 25, p is -2,
    // and side 2 must be the winner.
    if (setType == SetTypePointTotals) {
        const int p = total1 - total2;
        wrongWinner = (p > 0 && FWinner != WinnerSide1) || (p < 0 && FWinner != WinnerSide2) ||
                      (scored > 0 && p == 0 && FWinner != WinnerLevel) || (scored > 0 && FWinner == WinnerNone);
    } else {
        // One set each, as in 6-4 4-6, gives a balance of 0 and asks for WinnerLevel. Any score at
        // all without a chosen winner is also questioned.
        wrongWinner = (won1 == needed && FWinner != WinnerSide1) || (won2 == needed && FWinner != WinnerSide2) ||
                      (scored > 0 && balance == 0 && FWinner != WinnerLevel) || (scored > 0 && FWinner == WinnerNone);
    }
    if (wrongWinner)
        fail(CheckWarning, QStringLiteral("Please check the selected winner."));

    // A single 6-4 in a three-set match gives side 1 one set of the two needed, so choosing side 1
    // brings this warning unless the status explains the early end.
    if (AllPlayersPresent && IsSideWinner(FWinner) && !excused && won1 < needed && won2 < needed)
        fail(CheckWarning, QStringLiteral("The score is incomplete."));
    return level;
}

// ---- painting ----

void TScoreEditBox::paintEvent(QPaintEvent *)
{
    if (width() <= 0 || height() <= 0)
        return;
    QPainter p(this);

    // The sunken 1-pixel edge.
    const QRect outer = rect();
    p.setPen(palette().color(QPalette::Dark));
    p.drawLine(outer.topLeft(), outer.topRight());
    p.drawLine(outer.topLeft(), outer.bottomLeft());
    p.setPen(palette().color(QPalette::Light));
    p.drawLine(outer.bottomLeft(), outer.bottomRight());
    p.drawLine(outer.topRight(), outer.bottomRight());

    const int bw = width() - 2, bh = height() - 2;
    if (bw <= 0 || bh <= 0)
        return;
    // From here on, coordinates count from inside the edge, and bw and bh are the inner size.
    p.translate(1, 1);
    p.setClipRect(0, 0, bw, bh);
    p.setFont(font());
    p.fillRect(0, 0, bw, bh, Qt::white);
    p.setPen(QPen(LineColor, 1));
    p.setBrush(Qt::NoBrush);

    const int n = NumSets();
    const int h = bh - (TieBreak ? TieBreakRowHeight : 0);
    const int b = h / 2;
    // The columns take their width from the right and the names get what is left: 300 inside with
    // three columns of 20 leaves 240, with columns at 240, 260 and 280. Too many wide columns make
    // this negative, hence the tests before names and label are drawn.
    const int namesWidth = bw - n * FSetSize;

    if (TieBreak) {
        p.setPen(LineColor);
        p.drawLine(0, h, bw - 1, h);
        p.setPen(Qt::black);
        if (namesWidth - 4 > 0)
            p.drawText(QRect(0, h, namesWidth - 4, bh - h), Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                       QStringLiteral("Tie-break"));
    }

    const TTournament *tournament = RulesTournament();
    const bool show00 = tournament && tournament->Show0_0;
    for (int c = 1; c <= n; ++c) {
        const int x = bw - (n - c + 1) * FSetSize;
        const int side1 = Score.Get(c, 1), side2 = Score.Get(c, 2);
        if (side1 != 0 || side2 != 0 || show00) {
            if (!IsValidSetScore(FScoringFormat, c, side1, side2))
                p.fillRect(QRect(x, 0, FSetSize, h), MarkColor);
            p.setPen(Qt::black);
            p.drawText(QRect(x, 0, FSetSize, b), Qt::AlignCenter | Qt::TextSingleLine, QString::number(side1));
            p.drawText(QRect(x, b, FSetSize, h - b), Qt::AlignCenter | Qt::TextSingleLine, QString::number(side2));
        }
        const int tieBreak = Score.Get(c, 3);
        if (TieBreak && tieBreak != -1) {
            p.setPen(Qt::black);
            p.drawText(QRect(x, h, FSetSize, bh - h), Qt::AlignCenter | Qt::TextSingleLine, QString::number(tieBreak));
        }
        // Drawn after the column's fill, which would cover it.
        p.setPen(LineColor);
        p.drawLine(x, 0, x, bh - 1);
    }

    if (FShowNames && namesWidth > 0 && h > 0)
        PaintNames(p, QRect(0, 0, namesWidth, h), b);

    // The middle line comes last because the marks of sets and names fill across it.
    p.setPen(LineColor);
    p.drawLine(0, b, bw - 1, b);
}

void TScoreEditBox::PaintNames(QPainter &ACanvas, const QRect &ANames, int AHalf)
{
    ACanvas.save();
    // Long names are cut off here instead of running into the score columns; the restore at the
    // end lifts this clip again.
    ACanvas.setClipRect(ANames, Qt::IntersectClip);
    const int b = AHalf;
    // Negative, so adding H moves up by one text height and subtracting it moves down.
    const int H = -QFontInfo(font()).pixelSize();
    const int x0 = ANames.left() + 2;
    const int scoreWinner = WinnerFromScore(Score, FScoringFormat);

    auto fontFor = [this](int side) {
        QFont f = font();
        f.setBold(FWinner == side);
        return f;
    };
    auto text = [&](int x, int y, const QString &s) {
        ACanvas.setPen(Qt::black);
        // Callers give the top of the text, while drawText at a point wants the baseline.
        ACanvas.drawText(QPoint(x, y + ACanvas.fontMetrics().ascent()), s);
    };
    auto line = [&](int x, int y, int flag, const QString &s) {
        if (ImageList)
            ImageList->Draw(ACanvas, x, y, flag);
        // The room for the flag is kept even without an image list, so the names start at the same
        // place.
        text(x + 23, y, s);
    };

    for (int side = 1; side <= 2; ++side) {
        // The loop's side numbers are compared directly with the winner value. A chosen winner is
        // marked when the score names someone else or nobody, but not while players are missing.
        if (FWinner == side && AllPlayersPresent && scoreWinner != FWinner) {
            const QRect half = side == 1 ? QRect(ANames.left(), ANames.top(), ANames.width(), b - ANames.top())
                                         : QRect(ANames.left(), b, ANames.width(), ANames.bottom() + 1 - b);
            ACanvas.fillRect(half, MarkColor);
        }
        ACanvas.setFont(fontFor(side));
        if (FTriples) {
            if (side == 1) {
                // The pairs are stacked outwards from the middle line. With b = 40 and a 12-pixel
                // font, H is -12: side 1 has its second player at 25 and its first at 9, side 2
                // its first at 42 and its second at 58. A third player shares the second one's
                // line.
                line(x0, b + H - 3, T1P2Flag, FT1P2Name + QLatin1Char('/') + FT1P3Name);
                line(x0, b + 2 * H - 7, T1P1Flag, FT1P1Name);
            } else {
                line(x0, b + 2, T2P1Flag, FT2P1Name);
                line(x0, b - H + 6, T2P2Flag, FT2P2Name + QLatin1Char('/') + FT2P3Name);
            }
        } else if (FDoubles) {
            if (side == 1) {
                line(x0, b + H - 3, T1P2Flag, FT1P2Name);
                line(x0, b + 2 * H - 7, T1P1Flag, FT1P1Name);
            } else {
                line(x0, b + 2, T2P1Flag, FT2P1Name);
                line(x0, b - H + 6, T2P2Flag, FT2P2Name);
            }
        } else {
            // A single name stands a quarter of b away from the middle line: with the same numbers
            // y is 13 for side 1 and 50 for side 2.
            const int y = side == 1 ? b - b / 4 - 5 + H : b + b / 4;
            int x = x0;
            if (SportRules(Sport()).SidesArePlayers) {
                // The judoka's colour: white for side 1, red for side 2.
                ACanvas.setPen(LineColor);
                ACanvas.setBrush(side == 1 ? QColor(Qt::white) : QColor(Qt::red));
                ACanvas.drawRect(x0 + 2, y, 15, 15);
                ACanvas.setBrush(Qt::NoBrush);
                x += 20;
            }
            line(x, y + 2, side == 1 ? T1P1Flag : T2P1Flag, side == 1 ? FT1P1Name : FT2P1Name);
        }
    }
    ACanvas.restore();
}

// ---------------------------------------------------------------------------
// Conflict marking of an order of play

void UpdateOrderOfPlayConflicts(TOrderOfPlayView *AView, const TOrderOfPlayConflictTest &AConflicts)
{
    if (!AView)
        return;
    TOrderOfPlay *oop = AView->OrderOfPlay();
    if (!oop)
        return;
    // Without a test from the caller the items' own Conflicts decides.
    const TOrderOfPlayConflictTest conflicts =
        AConflicts ? AConflicts : [](const TOrderOfPlayItem *a, const TOrderOfPlayItem *b) { return a->Conflicts(b); };
    std::vector<TOrderOfPlayItem *> cells;
    for (TOrderOfPlayItem *item : oop->OrderOfPlayItems)
        if (item)
            cells.push_back(item);
    // All marks are cleared before any is set, so a conflict that has been resolved loses its
    // colour.
    for (TOrderOfPlayItem *cell : cells)
        cell->Highlight = 0;
    // Each pair is asked about once, in one order, and the answer counts for both items, so the
    // test must not depend on which comes first.
    for (size_t i = 0; i < cells.size(); ++i)
        for (size_t j = i + 1; j < cells.size(); ++j) {
            if (!conflicts(cells[i], cells[j]))
                continue;
            const int d = std::abs(cells[i]->RoundNr() - cells[j]->RoundNr());
            // The nearer the rounds, the stronger the mark: 4 in the same round, 3 and 2 for one
            // and two rounds apart, 1 beyond that. An item in round 2 that clashes with items in
            // rounds 3 and 6 gets 3 and 1, and the maximum keeps 3.
            const int level = d == 0 ? 4 : d == 1 ? 3 : d == 2 ? 2 : 1;
            cells[i]->Highlight = std::max(cells[i]->Highlight, level);
            cells[j]->Highlight = std::max(cells[j]->Highlight, level);
        }
    AView->Invalidate();
}
