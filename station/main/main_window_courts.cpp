// The courts on the Matches page: a scheduled match dragged onto a court of
// the overview goes on it, after the questions about its players on other
// courts, a busy court and another scheduled court; a court is freed from
// the overview's context menu, and a match that was played on it gets its
// duration; a click on a busy court selects its match, a double click opens
// it; the balloon tells what is played on a court and since when. Every
// court changed is saved (the save hooks queue it for the host) and logged
// in the daily log.

#include "station/main/main_window.h"

#include "common/datetime.h"
#include "model/base/date_texts.h"
#include "model/competition/entry.h"
#include "model/competition/event.h"
#include "model/draws/draw.h"
#include "model/draws/match.h"
#include "model/people/player.h"
#include "model/schedule/court.h"
#include "model/schedule/court_assignment.h"
#include "model/tournament/tournament.h"
#include "station/controls/court_overview.h"
#include "station/main/match_list_model.h"
#include "station/main/match_list_view.h"
#include "views/common/messages.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QIcon>
#include <QMenu>

#include <algorithm>
#include <cmath>

namespace {

// The hourglass for the whole of a call, the normal cursor on every exit.
class THourGlass {
public:
    THourGlass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~THourGlass() { QApplication::restoreOverrideCursor(); }
    THourGlass(const THourGlass &) = delete;
    THourGlass &operator=(const THourGlass &) = delete;
};

constexpr int ImageFreeCourt = 135;

// Whole minutes from the start to now, rounded; never below 0 (a start
// time ahead of this station's clock is no negative duration).
long long MinutesSince(TDateTime AStart)
{
    return MinutesSinceStart(AStart, Now());
}

QString EventNameOf(const TMatch *AMatch)
{
    const TDraw *draw = AMatch ? AMatch->Draw() : nullptr;
    return draw && draw->Event ? draw->Event->Name : QString();
}

} // namespace

void TfrmMain::BuildCourtHooks()
{
    CourtOverview1->OnClick = [this](TCourtOverview *) { CourtOverview1Click(); };
    CourtOverview1->OnDblClick = [this](TCourtOverview *) { CourtOverview1DblClick(); };
    CourtOverview1->OnDragOver = [this](TCourtOverview *, QObject *source, const QPoint &, bool &accept) {
        accept = CourtOverview1DragOver(source);
    };
    CourtOverview1->OnDragDrop = [this](TCourtOverview *, QObject *source, const QPoint &at) {
        if (CourtOverview1DragOver(source))
            CourtOverview1DragDrop(at);
    };
    CourtOverview1->OnMouseDown = [this](TCourtOverview *, Qt::MouseButton button, Qt::KeyboardModifiers,
                                         const QPoint &at) { CourtOverview1MouseDown(button, at); };
    CourtOverview1->OnGetHintText = [this](TCourtOverview *, TCourt *court, QString &hint) {
        hint = CourtOverview1GetHintText(court);
    };
    // The scheduled matches are dragged from their list onto the courts.
    lvMatch1->setDragEnabled(true);
    lvMatch1->setDragDropMode(QAbstractItemView::DragOnly);

    // The context menu: an entry without a command, then "Free Court".
    PopupCourtoverview = new QMenu(this);
    QAction *blank = PopupCourtoverview->addAction(QString());
    blank->setEnabled(false);
    blank->setVisible(false);
    dxBarBtnCourtOverviewFreeCourt = PopupCourtoverview->addAction(QStringLiteral("Free Court"));
    dxBarBtnCourtOverviewFreeCourt->setIcon(QIcon(imlSmall.Image(ImageFreeCourt)));
    connect(dxBarBtnCourtOverviewFreeCourt, &QAction::triggered, this,
            [this] { dxBarBtnCourtOverviewFreeCourtClick(); });
}

void TfrmMain::CourtOverview1Click()
{
    TCourt *court = CourtOverview1->MouseCourt();
    if (!court || !court->Match)
        return;
    const int row = FMatchModels[0]->RowOf(court->Match);
    if (row < 0)
        return;
    lvMatch1->SelectRow(row);
    lvMatch1->setFocus(Qt::MouseFocusReason);
}

void TfrmMain::CourtOverview1DblClick()
{
    TCourt *court = CourtOverview1->MouseCourt();
    if (!court || !court->Match)
        return;
    TMatch *match = court->Match;
    const int row = FMatchModels[0]->RowOf(match);
    if (row < 0)
        return;
    lvMatch1->SelectRow(row);
    lvMatch1->setFocus(Qt::MouseFocusReason);
    match->Properties();
}

bool TfrmMain::CourtOverview1DragOver(const QObject *ASource) const
{
    return ASource && ASource == lvMatch1;
}

void TfrmMain::CourtOverview1DragDrop(const QPoint &APoint)
{
    TCourt *court = CourtOverview1->ItemAt(APoint.x(), APoint.y());
    TMatch *match = lvMatch1->SelectedMatch();
    if (court && match)
        PutMatchOnCourt(match, court);
}

void TfrmMain::CourtOverview1MouseDown(Qt::MouseButton AButton, const QPoint &APoint)
{
    if (AButton != Qt::RightButton)
        return;
    CourtOverviewPos = APoint;
    PopupCourtoverview->popup(QCursor::pos());
}

void TfrmMain::dxBarBtnCourtOverviewFreeCourtClick()
{
    if (TCourt *court = CourtOverview1->ItemAt(CourtOverviewPos.x(), CourtOverviewPos.y()))
        FreeCourt(court, true);
}

void TfrmMain::PutMatchOnCourt(TMatch *AMatch, TCourt *ACourt)
{
    if (!AMatch || !ACourt || !FTournament)
        return;
    const THourGlass hourGlass;
    const QString courtWord = FTournament->CourtWords[0];
    const TCourtAssignmentCheck check = CheckCourtAssignment(*AMatch, *ACourt, CourtOverview1->Location);

    // A court of another location is refused before anything is asked or
    // logged: a confirmed overwrite that then does not happen would be
    // logged as done.
    if (check.OtherLocation) {
        ShowStationMessage(TMsgDlgType::mtError,
                           QStringLiteral("You cannot put this match on %1 %2 as it is on another location.")
                               .arg(courtWord, ACourt->Name));
        return;
    }

    // Players elsewhere.
    if (!check.PlayersElsewhere.empty()) {
        QString elsewhere;
        for (const TPlayerElsewhere &other : check.PlayersElsewhere)
            elsewhere +=
                QStringLiteral("Player %1 is playing %2 on %3 %4.")
                    .arg(other.Player->FormatName(), EventNameOf(other.Court->Match), courtWord, other.Court->Name) +
                QLatin1Char('\n');
        if (!AskStationQuestion(TMsgDlgType::mtConfirmation,
                                elsewhere + QLatin1Char('\n') +
                                    QStringLiteral("Do you still want to put this match on the %1?").arg(courtWord)))
            return;
    }

    // A busy court.
    if (check.CourtBusy) {
        if (!AskStationQuestion(TMsgDlgType::mtWarning,
                                QStringLiteral("Another match is already on this %1. Do you want to put this match on "
                                               "this %1 instead?")
                                    .arg(courtWord)))
            return;
        WriteLog(QStringLiteral("Set match on court ") + ACourt->Name +
                 QStringLiteral(" USER CONFIRMED OVERWRITE BUSY COURT"));
    }

    // Scheduled on another court.
    if (TCourt *scheduled = check.ScheduledCourt) {
        if (!AskStationQuestion(TMsgDlgType::mtWarning,
                                QStringLiteral("This match is scheduled for %1 %2. Are you sure you want to put this "
                                               "match on %1 %3 instead?")
                                    .arg(courtWord, scheduled->Name, ACourt->Name)))
            return;
        WriteLog(QStringLiteral("Set match on court ") + ACourt->Name +
                 QStringLiteral(" USER CONFIRMED OVERWRITE MATCH SCHEDULED TO COURT ") + scheduled->Name);
    }

    // Off the courts that held it, onto this one.
    AssignMatchToCourt(*FTournament, *AMatch, *ACourt, Now());
    WriteLog(QStringLiteral("Set match on court ") + ACourt->Name + QLatin1Char(' ') + AMatch->LogInfo());
    // The overview and the lists repaint on the saves.
    FTournament->InitIsPlaying();
}

void TfrmMain::FreeCourt(TCourt *ACourt, bool AAsk)
{
    if (ACourt) {
        const QString courtWord = FTournament ? FTournament->CourtWords[0] : QString();
        if (AAsk &&
            !AskStationQuestion(TMsgDlgType::mtConfirmation,
                                QStringLiteral("Are you sure you want to clear %1 %2?").arg(courtWord, ACourt->Name)))
            return;
        const TCourtRelease release = ReleaseCourt(*ACourt, Now());
        WriteLog(QStringLiteral("Clear court ") + ACourt->Name + QLatin1Char(' ') +
                 (release.Match ? release.Match->LogInfo() : QStringLiteral(" - ")));
    }
    // The overview and the lists repaint on the court's save and on the
    // players' going off it.
    if (FTournament)
        FTournament->InitIsPlaying();
}

void TfrmMain::FreeCourtOfMatch(TMatch *AMatch)
{
    if (!AMatch || !FTournament)
        return;
    ReleaseCourtsOfMatch(*FTournament, *AMatch);
}

QString TfrmMain::CourtOverview1GetHintText(const TCourt *ACourt) const
{
    const TMatch *match = ACourt ? ACourt->Match : nullptr;
    if (!match)
        return QString();
    const uint8_t timeStyle = FTournament ? FTournament->TimeDisplayStyle : 0;
    QString text = EventNameOf(match) + QStringLiteral(" - ") + match->RoundName + QLatin1Char('\n') +
                   match->Team1(false, false, true) + QStringLiteral(" - ") + match->Team2(false, false, true) +
                   QLatin1Char('\n') + QStringLiteral("Start:") + QLatin1Char(' ') +
                   FormatDisplayTime(match->StartTime, timeStyle) + QLatin1Char(' ');
    // Without a start time there are no minutes to tell.
    if (match->StartTime != 0)
        text += QStringLiteral("(%1 minutes)").arg(MinutesSince(match->StartTime));
    return text;
}
