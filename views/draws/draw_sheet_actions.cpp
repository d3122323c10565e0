// The actions of the draw sheet on the line under the cursor, the keys
// and the double click that start them, and the sheet's pop-up menu.

#include "views/draws/dravo_draw.h"

#include "model/competition/entry.h"
#include "model/competition/event.h"
#include "model/competition/link.h"
#include "model/draws/draw.h"
#include "model/draws/match.h"
#include "model/draws/match_clear.h"
#include "model/tournament/tournament.h"
#include "model/vocabulary/consolation_types.h"
#include "model/vocabulary/draw_types.h"
#include "state/host_reach.h"
#include "views/common/messages.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QWheelEvent>

TMatch *TDravoDraw::MatchOfLine(TMatch *ALine)
{
    // Null is accepted so that callers can pass LineOrMessage() straight in. Without a line the
    // message has then been shown and nothing more happens; a line with no match behind it does
    // nothing, silently.
    if (!ALine)
        return nullptr;
    if (ALine->IsMatch())
        return ALine;
    TMatch *mirror = ALine->ReverseMatch();
    return mirror && mirror->IsMatch() ? mirror : nullptr;
}

TMatch *TDravoDraw::LineOrMessage() const
{
    TMatch *line = SelectedMatch();
    if (!line)
        ShowStationMessage(TMsgDlgType::mtInformation, QStringLiteral("no match"));
    return line;
}

void TDravoDraw::MatchProperties()
{
    if (TMatch *m = MatchOfLine(LineOrMessage()))
        m->Properties();
}

void TDravoDraw::PlanMatch()
{
    if (TMatch *m = MatchOfLine(LineOrMessage()))
        m->Plan();
}

void TDravoDraw::ShowMatch()
{
    if (TMatch *m = MatchOfLine(LineOrMessage()))
        m->Show();
}

void TDravoDraw::ShowOOPMatch()
{
    if (TMatch *m = MatchOfLine(LineOrMessage()))
        m->ShowOOP();
}

void TDravoDraw::SelectEntry()
{
    TMatch *line = LineOrMessage();
    // Source1 marks a line that is not filled by choosing an entry. The test is repeated here
    // because the keys and the double click do not ask ActionApplies.
    if (line && !line->Source1)
        line->SelectEntry();
}

void TDravoDraw::SelectConsolationEntry()
{
    TMatch *line = LineOrMessage();
    if (line && !line->Source1 && Draw && Draw->Consolation != ConsolationTypeRepechageSemiFinalists)
        line->SelectConsolationEntry();
}

void TDravoDraw::InsertFirstMatchConsolationEntry()
{
    TMatch *line = LineOrMessage();
    // Unlike SelectConsolationEntry this does not look at Source1: the line must be a loser's line
    // in a draw with first match consolation. Both end in the same request of the line.
    if (line && Draw && Draw->Consolation == ConsolationTypeFirstMatch && line->IsLoser())
        line->SelectConsolationEntry();
}

void TDravoDraw::ReplacePartner()
{
    TMatch *line = LineOrMessage();
    if (line && !line->Source1)
        line->ReplacePartner();
}

void TDravoDraw::EntryProperties()
{
    TMatch *line = LineOrMessage();
    if (line && line->Entry())
        line->EntryProperties();
}

void TDravoDraw::StageEntryProperties()
{
    TMatch *line = LineOrMessage();
    if (line && line->Entry())
        line->StageEntryProperties();
}

void TDravoDraw::Switch12()
{
    TMatch *line = LineOrMessage();
    // The event and the entry are tested in this order because each call relies on the pointer
    // before it. The swap is made on the entry itself, not on the line.
    if (!line || !Draw || !Draw->Event || !Draw->Event->IsDoubles() || !line->Entry())
        return;
    line->Entry()->Switch();
    viewport()->update();
}

void TDravoDraw::ShowDebugInfo()
{
    if (TMatch *line = LineOrMessage())
        line->ShowDebugInfo();
}

void TDravoDraw::ForwardByes()
{
    // Needs a draw but no line, so it works wherever the cursor stands; without a draw, or in a
    // round robin, it returns before any question.
    if (!Draw || Draw->IsRoundRobin())
        return;
    // The draw changes and is sent: asked first.
    // Named with its event whole: every event has a "Main Draw", and
    // several weight classes share a name across age groups.
    if (!AskStationQuestion(TMsgDlgType::mtConfirmation,
                            QStringLiteral("Do you want to forward the byes of %1?").arg(Draw->FullDrawName())))
        return;
    Draw->ForwardByes();
    viewport()->update();
}

// Chooses one of three actions by what the cell holds. Source1 is tested first because the entry
// of a match line is its winner; tested later, a played match would be taken for a placed entry. A
// shown bye is hidden and saved without a question.
void TDravoDraw::ClearMatch()
{
    TMatch *line = LineOrMessage();
    if (!line)
        return;
    TMatch *m = line;
    // Wider than MatchOfLine: the mirrored cell is taken even if it is no match itself, so that an
    // entry or link placed there can be reached too.
    if (!line->IsMatch() && line->ReverseMatch())
        m = line->ReverseMatch();
    TEvent *event = Draw ? Draw->Event : nullptr;
    if (m->Source1) {
        if (AskStationQuestion(TMsgDlgType::mtConfirmation, QStringLiteral("Clear Match?")))
            ClearDrawMatch(*m);
    } else if (m->Entry() || m->Link()) {
        // DeleteEntry finds the line again and asks its own question, so none is asked here. It
        // does not report the answer, and the event's status is therefore updated after a "no" as
        // well.
        DeleteEntry();
        if (event)
            event->UpdateStatus();
    } else if (m->ShowBye) {
        m->ShowBye = false;
        m->Save();
    }
}

void TDravoDraw::DeleteEntry()
{
    TMatch *line = LineOrMessage();
    if (!line)
        return;
    TMatch *m = line;
    // Must pick the same cell as ClearMatch, which relies on this method to remove what it found
    // there.
    if (!line->IsMatch() && line->ReverseMatch())
        m = line->ReverseMatch();
    QString name;
    // If the cell has both, the question names the entry rather than the link. With neither there
    // is nothing to remove, and the method returns without asking.
    if (m->Entry())
        name = m->Entry()->Caption(false);
    else if (m->Link())
        name = m->Link()->Name;
    else
        return;
    if (!AskStationQuestion(TMsgDlgType::mtConfirmation,
                            QStringLiteral("Are you sure you want to remove %1 from the draw?").arg(name)))
        return;
    if (OnRemoveFromDraw)
        OnRemoveFromDraw(this, m);
    m->Clear();
}

void TDravoDraw::DrawEnter()
{
    // Reads the line without LineOrMessage, so that Enter or a double click beside the lines
    // brings up no message. In a Swiss draw planning 3000 then counts as an entry line and 3001 as
    // a match; in other draws, or without a draw, a missing Source1 makes the line empty.
    TMatch *line = SelectedMatch();
    if (!line)
        return;
    // A Swiss pool's entry lines are the multiples of 1000.
    const bool empty = Draw && Draw->DrawType == DrawTypeSwiss ? line->Planning % 1000 == 0 : line->Source1 == nullptr;
    // Only what is answered here: an entry selection nothing opens is no
    // command.
    if (!empty) {
        if (Answered(QStringLiteral("MatchProperties")))
            MatchProperties();
        return;
    }
    // An empty line on a sheet that is neither the main part nor the consolation does nothing.
    if (DrawSubType == ddMain && Answered(QStringLiteral("SelectEntry")))
        SelectEntry();
    else if (DrawSubType == ddConsolation && Answered(QStringLiteral("SelectConsolationEntry")))
        SelectConsolationEntry();
}

// The names are the object names given in BuildActionMenu, and the keys ask with the same strings.
// A name not listed here counts as answered, so a new action that depends on a handler needs its
// own test, or the menu will offer it with nothing behind it.
bool TDravoDraw::Answered(const QString &AName) const
{
    // Without a draw there is no tournament to ask, and the actions that need one of its handlers
    // count as unanswered.
    const TTournament *t = Draw ? Draw->Tournament() : nullptr;
    if (AName == QLatin1String("MatchProperties"))
        return t && t->OnMatchProperties;
    if (AName == QLatin1String("PlanMatch"))
        return t && t->OnPlanEvent;
    if (AName == QLatin1String("ShowMatch"))
        return t && t->OnShowMatch;
    if (AName == QLatin1String("ShowOOPMatch"))
        return t && t->OnShowOOPMatch;
    // The consolation entries are chosen in the same selection.
    if (AName == QLatin1String("SelectEntry") || AName == QLatin1String("SelectConsolationEntry") ||
        AName == QLatin1String("InsertFirstMatchConsolationEntry"))
        return t && t->OnSelectEntry;
    if (AName == QLatin1String("ReplacePartner"))
        return t && t->OnReplacePartner;
    if (AName == QLatin1String("EntryProperties"))
        return t && t->OnEntryProperties;
    if (AName == QLatin1String("StageEntryProperties"))
        return t && t->OnStageEntryProperties;
    // The pair's players change places in an entry that the host must be
    // told of, or the next refresh undoes it.
    if (AName == QLatin1String("Switch12"))
        return SaveReachesHost(TRecordKind::Entry);
    if (AName == QLatin1String("ShowDebugInfo"))
        return ShowDebugCommands;
    // The model does the rest itself and saves what changes.
    return true;
}

bool TDravoDraw::OffersAction(const QString &AName) const
{
    return Answered(AName);
}

// Whether an action makes sense at this moment, apart from whether anything answers it. The zoom
// steps and ForwardByes come first because they need no line; below the null check each test may
// use the line freely.
bool TDravoDraw::ActionApplies(const QString &AName) const
{
    // The zoom goes from 10 to 100 %: a step that cannot move is not
    // offered.
    if (AName == QLatin1String("ZoomIn"))
        return Zoom() < 100;
    if (AName == QLatin1String("ZoomOut"))
        return Zoom() > 10;
    if (AName == QLatin1String("Zoom100"))
        return Zoom() != 100;
    if (AName == QLatin1String("ForwardByes"))
        return Draw && !Draw->IsRoundRobin();
    TMatch *line = SelectedMatch();
    if (!line)
        return false;
    // Two views of the same line: m is null unless a real match stands behind it, while cell is
    // never null and is chosen as ClearMatch and DeleteEntry choose theirs. Tests for those two
    // actions must use cell, or the menu and the action would judge different cells.
    TMatch *m = MatchOfLine(line);
    TMatch *cell = !line->IsMatch() && line->ReverseMatch() ? line->ReverseMatch() : line;
    const TEvent *event = Draw ? Draw->Event : nullptr;
    if (AName == QLatin1String("MatchProperties") || AName == QLatin1String("PlanMatch") ||
        AName == QLatin1String("ShowMatch") || AName == QLatin1String("ShowOOPMatch"))
        return m != nullptr;
    if (AName == QLatin1String("SelectEntry"))
        return !line->Source1;
    if (AName == QLatin1String("SelectConsolationEntry"))
        return !line->Source1 && Draw && Draw->Consolation != ConsolationTypeRepechageSemiFinalists;
    if (AName == QLatin1String("InsertFirstMatchConsolationEntry"))
        return Draw && Draw->Consolation == ConsolationTypeFirstMatch && line->IsLoser();
    if (AName == QLatin1String("ReplacePartner"))
        return !line->Source1 && event && event->IsDoubles() && line->Entry() && line->Entry()->Player2();
    if (AName == QLatin1String("EntryProperties"))
        return line->Entry() != nullptr;
    if (AName == QLatin1String("StageEntryProperties"))
        return line->Entry() && Draw && line->Entry()->StageEntries.FindStage(Draw->Stage);
    if (AName == QLatin1String("Switch12"))
        return event && event->IsDoubles() && line->Entry();
    // The same three cases that ClearMatch handles; with none of them it would do nothing.
    if (AName == QLatin1String("ClearMatch"))
        return cell->Source1 || cell->Entry() || cell->Link() || cell->ShowBye;
    // A match line's entry is its winner: removing an entry is for the
    // lines that place one.
    if (AName == QLatin1String("DeleteEntry"))
        return !cell->Source1 && (cell->Entry() || cell->Link());
    return true;
}

void TDravoDraw::UpdateActionMenu()
{
    for (QAction *action : FActionMenu->actions()) {
        // The menu's owner may have added entries. Those lack the property set in BuildActionMenu
        // and are passed over, so their state stays as the owner left it.
        if (action->isSeparator() || action->objectName().isEmpty() || !action->property("SheetAction").toBool())
            continue;
        action->setVisible(OffersAction(action->objectName()));
        action->setEnabled(ActionApplies(action->objectName()));
    }
}

void TDravoDraw::ZoomTo(int AZoom)
{
    // The zoom is read back after setting instead of trusting the value asked for. Zooming in at
    // 100 asks for 110; if the table stays at 100, neither the menu nor OnZoomChanged is told.
    const int before = Zoom();
    SetZoom(AZoom);
    if (Zoom() != before)
        ZoomChanged();
}

void TDravoDraw::ZoomChanged()
{
    // The zoom steps the menu offers follow the zoom at once, however the
    // zoom changed and whoever triggers them next.
    UpdateActionMenu();
    if (OnZoomChanged)
        OnZoomChanged(this, Zoom());
}

void TDravoDraw::ZoomIn()
{
    ZoomTo(Zoom() + 10);
}

void TDravoDraw::ZoomOut()
{
    ZoomTo(Zoom() - 10);
}

void TDravoDraw::ZoomReset()
{
    ZoomTo(100);
}

void TDravoDraw::wheelEvent(QWheelEvent *event)
{
    // A wheel turn without Ctrl is ordinary scrolling and belongs to the table.
    if (!(event->modifiers() & Qt::ControlModifier)) {
        TCustomDravoTable::wheelEvent(event);
        return;
    }
    // Only the direction counts, not the distance: a delta of 120 and one of 15 both zoom by one
    // step of 10. A purely sideways turn has a delta of 0 and changes nothing.
    const int delta = event->angleDelta().y();
    if (delta > 0)
        ZoomIn();
    else if (delta < 0)
        ZoomOut();
    // Accepted even when the zoom did not move, so that the turn is not passed on to the parent
    // widget.
    event->accept();
}

void TDravoDraw::keyPressEvent(QKeyEvent *event)
{
    // The table's own keys move, scroll and zoom.
    const int zoom = Zoom();
    // The table changes the zoom by itself here, without ZoomTo, so the value from before is
    // compared afterwards to tell the menu and OnZoomChanged.
    TCustomDravoTable::keyPressEvent(event);
    if (Zoom() != zoom)
        ZoomChanged();
    const Qt::KeyboardModifiers mods = event->modifiers();
    const bool ctrl = mods & Qt::ControlModifier;
    const bool shift = mods & Qt::ShiftModifier;
    const bool alt = mods & Qt::AltModifier;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter alone opens what fits the line; with Ctrl it inserts a first match consolation
        // entry, provided an entry selection is answered.
        if (!ctrl)
            DrawEnter();
        else if (Answered(QStringLiteral("InsertFirstMatchConsolationEntry")))
            InsertFirstMatchConsolationEntry();
        break;
    case Qt::Key_Delete:
        // Goes by the cell's content like the menu's "Clear Match", questions included; without a
        // line it shows "no match".
        ClearMatch();
        break;
    case Qt::Key_F5:
        if (ctrl && alt && shift)
            ShowDebugInfo();
        break;
    // A key whose request nothing here answers is left out.
    case Qt::Key_F6:
        // Shift is tested first and shuts out the plain key: if the order of play is not answered,
        // Shift+F6 does nothing and does not fall back to ShowMatch.
        if (shift) {
            if (Answered(QStringLiteral("ShowOOPMatch")))
                ShowOOPMatch();
        } else if (Answered(QStringLiteral("ShowMatch"))) {
            ShowMatch();
        }
        break;
    case Qt::Key_F7:
        if (Answered(QStringLiteral("PlanMatch")))
            PlanMatch();
        break;
    case Qt::Key_F12:
        if (Answered(QStringLiteral("ReplacePartner")))
            ReplacePartner();
        break;
    case Qt::Key_Z:
        // All three modifiers are needed, and the handler is tested last because calling an empty
        // std::function would throw.
        if (ctrl && alt && shift && OnExportXSL)
            OnExportXSL(this);
        break;
    default:
        break;
    }
    // Reached after every key, handled or not, so an action started above need not ask for its own
    // painting.
    viewport()->update();
}

void TDravoDraw::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The table handles the click first; DrawEnter then acts on the line the cursor is on after
    // that.
    TCustomDravoTable::mouseDoubleClickEvent(event);
    DrawEnter();
}

void TDravoDraw::BuildActionMenu()
{
    FActionMenu = new QMenu(this);
    // Name is the key that Answered and ActionApplies compare, so it must match their strings
    // exactly; Text is what the operator sees.
    struct TMenuAction {
        const char *Name;
        const char *Text;
        void (TDravoDraw::*Run)();
    };
    // The order here is the order in the menu, and an element without a name becomes a separator.
    // What follows a tab in the text is shown in the shortcut column only: no shortcut is set on
    // the action, and the keys themselves are handled in the key event.
    static constexpr TMenuAction actions[] = {
        {"MatchProperties", "Match Properties...", &TDravoDraw::MatchProperties},
        {"PlanMatch", "Plan Match", &TDravoDraw::PlanMatch},
        {"ShowMatch", "Show Match", &TDravoDraw::ShowMatch},
        {"ShowOOPMatch", "Show in Order of Play", &TDravoDraw::ShowOOPMatch},
        {nullptr, nullptr, nullptr},
        {"SelectEntry", "Select Entry...", &TDravoDraw::SelectEntry},
        {"SelectConsolationEntry", "Select Consolation Entry...", &TDravoDraw::SelectConsolationEntry},
        {"InsertFirstMatchConsolationEntry", "Insert First Match Consolation Entry...",
         &TDravoDraw::InsertFirstMatchConsolationEntry},
        {"ReplacePartner", "Replace Partner...", &TDravoDraw::ReplacePartner},
        {"EntryProperties", "Entry Properties...", &TDravoDraw::EntryProperties},
        {"StageEntryProperties", "Stage Entry Properties...", &TDravoDraw::StageEntryProperties},
        {"Switch12", "Switch Players", &TDravoDraw::Switch12},
        {nullptr, nullptr, nullptr},
        {"ForwardByes", "Forward Byes", &TDravoDraw::ForwardByes},
        {"ClearMatch", "Clear Match", &TDravoDraw::ClearMatch},
        {"DeleteEntry", "Remove From Draw", &TDravoDraw::DeleteEntry},
        {"ShowDebugInfo", "Debug Info", &TDravoDraw::ShowDebugInfo},
        {nullptr, nullptr, nullptr},
        {"ZoomIn", "Zoom In\t+", &TDravoDraw::ZoomIn},
        {"ZoomOut", "Zoom Out\t-", &TDravoDraw::ZoomOut},
        {"Zoom100", "100 %\t0", &TDravoDraw::ZoomReset},
    };
    for (const TMenuAction &a : actions) {
        if (!a.Name) {
            FActionMenu->addSeparator();
            continue;
        }
        QAction *action = FActionMenu->addAction(QString::fromLatin1(a.Text));
        action->setObjectName(QString::fromLatin1(a.Name));
        // Marks the entry as the sheet's own, which UpdateActionMenu and the handler for the
        // closing menu both look for.
        action->setProperty("SheetAction", true);
        // Copied into the lambda by value, since it is called long after this loop has ended.
        const auto run = a.Run;
        QObject::connect(action, &QAction::triggered, this, [this, run] {
            (this->*run)();
            viewport()->update();
        });
    }
    // The signal comes before the menu appears, so it opens with the state of the line under the
    // cursor at that moment.
    QObject::connect(FActionMenu, &QMenu::aboutToShow, this, [this] { UpdateActionMenu(); });
    // Outside the menu the entries stay the sheet's commands, each
    // checking its line itself.
    QObject::connect(FActionMenu, &QMenu::aboutToHide, this, [this] {
        // A disabled action ignores trigger(), so one switched off for the last line would
        // otherwise stay dead for callers outside the menu. Only enabling is undone; entries
        // hidden for want of a handler stay hidden.
        for (QAction *action : FActionMenu->actions())
            if (action->property("SheetAction").toBool())
                action->setEnabled(true);
    });
}
