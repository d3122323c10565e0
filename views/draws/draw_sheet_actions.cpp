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
#include "views/common/messages.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

TMatch *TDravoDraw::MatchOfLine(TMatch *ALine)
{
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
    if (!Draw)
        return;
    Draw->ForwardByes();
    viewport()->update();
}

void TDravoDraw::ClearMatch()
{
    TMatch *line = LineOrMessage();
    if (!line)
        return;
    TMatch *m = line;
    if (!line->IsMatch() && line->ReverseMatch())
        m = line->ReverseMatch();
    TEvent *event = Draw ? Draw->Event : nullptr;
    if (m->Source1) {
        if (AskStationQuestion(TMsgDlgType::mtConfirmation, QStringLiteral("Clear Match?")))
            ClearDrawMatch(*m);
    } else if (m->Entry() || m->Link()) {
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
    if (!line->IsMatch() && line->ReverseMatch())
        m = line->ReverseMatch();
    QString name;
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
    TMatch *line = SelectedMatch();
    if (!line)
        return;
    // A Swiss pool's entry lines are the multiples of 1000.
    const bool empty = Draw && Draw->DrawType == DrawTypeSwiss ? line->Planning % 1000 == 0 : line->Source1 == nullptr;
    if (!empty) {
        MatchProperties();
        return;
    }
    if (DrawSubType == ddMain)
        SelectEntry();
    else if (DrawSubType == ddConsolation)
        SelectConsolationEntry();
}

void TDravoDraw::keyPressEvent(QKeyEvent *event)
{
    TCustomDravoTable::keyPressEvent(event);
    const Qt::KeyboardModifiers mods = event->modifiers();
    const bool ctrl = mods & Qt::ControlModifier;
    const bool shift = mods & Qt::ShiftModifier;
    const bool alt = mods & Qt::AltModifier;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (ctrl)
            InsertFirstMatchConsolationEntry();
        else
            DrawEnter();
        break;
    case Qt::Key_Delete:
        ClearMatch();
        break;
    case Qt::Key_F5:
        if (ctrl && alt && shift)
            ShowDebugInfo();
        break;
    case Qt::Key_F6:
        if (shift)
            ShowOOPMatch();
        else
            ShowMatch();
        break;
    case Qt::Key_F7:
        PlanMatch();
        break;
    case Qt::Key_F12:
        ReplacePartner();
        break;
    default:
        break;
    }
    viewport()->update();
}

void TDravoDraw::mouseDoubleClickEvent(QMouseEvent *event)
{
    TCustomDravoTable::mouseDoubleClickEvent(event);
    DrawEnter();
}

void TDravoDraw::BuildActionMenu()
{
    FActionMenu = new QMenu(this);
    struct TMenuAction {
        const char *Name;
        const char *Text;
        void (TDravoDraw::*Run)();
    };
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
    };
    for (const TMenuAction &a : actions) {
        if (!a.Name) {
            FActionMenu->addSeparator();
            continue;
        }
        QAction *action = FActionMenu->addAction(QString::fromLatin1(a.Text));
        action->setObjectName(QString::fromLatin1(a.Name));
        const auto run = a.Run;
        QObject::connect(action, &QAction::triggered, this, [this, run] {
            (this->*run)();
            viewport()->update();
        });
    }
}
