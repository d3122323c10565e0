// The Matches page of the main window: the three match lists over the
// tournament's filtered lists, their columns by sport, the search, the
// location and court filters, the commands on the selected match and the
// jump to a match.

#include "station/main/main_window.h"

#include "common/text_compare.h"
#include "model/draws/draw.h"
#include "model/draws/match.h"
#include "model/schedule/court.h"
#include "model/schedule/location.h"
#include "model/tournament/tournament.h"
#include "model/vocabulary/organisations.h"
#include "state/configuration.h"
#include "station/controls/court_overview.h"
#include "station/controls/dravo_combo_box.h"
#include "station/forms/match_properties.h"
#include "station/forms/next_match_warned.h"
#include "station/main/match_list_model.h"
#include "station/main/match_list_view.h"
#include "station/main/station_icons.h"
#include "views/common/messages.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

constexpr int HelpContextMatches = 5000;

// The lists of lvMatch1 to lvMatch3.
const TMatchListSource MatchListSources[3] = {
    {[](const TTournament &t) { return &t.ScheduledMatches; },
     [](const TTournament &t) { return &t.FilteredScheduledMatches; }},
    {[](const TTournament &t) { return &t.UnscheduledMatches; },
     [](const TTournament &t) { return &t.FilteredUnscheduledMatches; }},
    {[](const TTournament &t) { return &t.FinishedMatches; },
     [](const TTournament &t) { return &t.FilteredFinishedMatches; }},
};

} // namespace

void TfrmMain::BuildMatchesPage()
{
    auto *page = new QVBoxLayout(TabMatches);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);

    CourtOverview1 = new TCourtOverview(TabMatches);
    CourtOverview1->SetImageList(&imlLarge);
    CourtOverview1->SetCourtImageIndex(FCourtOverviewImage);
    CourtOverview1->SetCourtBusyImageIndex(24);
    CourtOverview1->Follow(*FNotifier);
    page->addWidget(CourtOverview1);

    // The search panel.
    pnlSearchMatch = new QWidget(TabMatches);
    pnlSearchMatch->setFixedHeight(25);
    auto *search = new QHBoxLayout(pnlSearchMatch);
    search->setContentsMargins(4, 1, 4, 1);
    search->setSpacing(4);
    edtMatchSearch = new QLineEdit(pnlSearchMatch);
    edtMatchSearch->setPlaceholderText(QStringLiteral("Search"));
    edtMatchSearch->addAction(QIcon(imlSmall.Image(siSearch)), QLineEdit::LeadingPosition);
    edtMatchSearch->setFixedWidth(180);
    btnMatchSearchPrevious = new QPushButton(QStringLiteral("Previous"), pnlSearchMatch);
    btnMatchSearchNext = new QPushButton(QStringLiteral("Next"), pnlSearchMatch);
    auto *lblLocation = new QLabel(QStringLiteral("Location:"), pnlSearchMatch);
    cbMatchLocation = new TDravoComboBoxEx(pnlSearchMatch);
    cbMatchLocation->SetSorted(false);
    cbMatchLocation->SetImages(&imlSmall);
    cbMatchLocation->setMinimumWidth(140);
    lblMatchCourt = new QLabel(QStringLiteral("Court:"), pnlSearchMatch);
    cbMatchCourt = new TDravoComboBoxEx(pnlSearchMatch);
    cbMatchCourt->SetSorted(false);
    cbMatchCourt->SetImages(&imlSmall);
    cbMatchCourt->setMinimumWidth(140);
    Button1 = new QPushButton(QStringLiteral("Login"), pnlSearchMatch);
    btnRefresh = new QPushButton(QStringLiteral("Refresh"), pnlSearchMatch);
    btnScoreboard = new QPushButton(QStringLiteral("Scoreboard"), pnlSearchMatch);
    btnScoreboard->setVisible(false);
    search->addWidget(edtMatchSearch);
    search->addWidget(btnMatchSearchPrevious);
    search->addWidget(btnMatchSearchNext);
    search->addSpacing(12);
    search->addWidget(lblLocation);
    search->addWidget(cbMatchLocation);
    search->addWidget(lblMatchCourt);
    search->addWidget(cbMatchCourt);
    search->addStretch(1);
    search->addWidget(Button1);
    search->addWidget(btnRefresh);
    search->addWidget(btnScoreboard);
    page->addWidget(pnlSearchMatch);

    connect(edtMatchSearch, &QLineEdit::textChanged, this, [this] { SearchMatch(0); });
    connect(btnMatchSearchPrevious, &QPushButton::clicked, this, [this] { SearchMatch(-1); });
    connect(btnMatchSearchNext, &QPushButton::clicked, this, [this] { SearchMatch(1); });
    connect(cbMatchLocation, &QComboBox::currentIndexChanged, this, [this](int index) {
        // cbMatchLocationChange.
        if (index < 0 || !FTournament)
            return;
        auto *location = static_cast<TLocation *>(cbMatchLocation->ItemObject(index));
        FTournament->SetLocationFilter(location);
        CourtOverview1->Location = location;
        CourtOverview1->update();
    });
    connect(cbMatchCourt, &QComboBox::currentIndexChanged, this, [this](int index) {
        // cbMatchCourtChange.
        if (index < 0 || !FTournament)
            return;
        FTournament->SetCourtFilter(static_cast<TCourt *>(cbMatchCourt->ItemObject(index)));
        CourtOverview1->update();
    });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(btnRefresh, &QPushButton::clicked, this, [this] { RequestTournament(); });

    // The three lists on pages without tabs, the tab set below them.
    pgMatches = new QStackedWidget(TabMatches);
    TMatchListView **views[3] = {&lvMatch1, &lvMatch2, &lvMatch3};
    for (int i = 0; i < 3; ++i) {
        auto *view = new TMatchListView(pgMatches);
        *views[i] = view;
        FMatchModels[i] = new TMatchListModel(view);
        FMatchModels[i]->Follow(*FNotifier, MatchListSources[i]);
        view->setModel(FMatchModels[i]);
        view->setItemDelegate(new TMatchRowDelegate(FRowStyle, view));
        view->setProperty("HelpContext", HelpContextMatches);
        ConnectMatchList(view);
        pgMatches->addWidget(view);
    }
    page->addWidget(pgMatches, 1);
    TabSet1 = new QTabBar(TabMatches);
    TabSet1->setShape(QTabBar::RoundedSouth);
    TabSet1->setDrawBase(false);
    TabSet1->addTab(QStringLiteral("Scheduled"));
    TabSet1->addTab(QStringLiteral("Not Scheduled"));
    TabSet1->addTab(QStringLiteral("Finished"));
    connect(TabSet1, &QTabBar::currentChanged, pgMatches, &QStackedWidget::setCurrentIndex);
    page->addWidget(TabSet1, 0, Qt::AlignLeft);

    // The commands on the selected match.
    actScoreSheet = new QAction(QStringLiteral("ScoreSheet"), this);
    actRoundRobinResults = new QAction(QStringLiteral("Round Robin Results..."), this);
    actRoundRobinResults->setVisible(false);
    actMatchSign = new QAction(QStringLiteral("Match Sign"), this);
    actMatchProperties = new QAction(QStringLiteral("Match Properties..."), this);
    actMatchMoveUp = new QAction(QStringLiteral("Move Up"), this);
    actMatchMoveDown = new QAction(QStringLiteral("Move Down"), this);
    connect(actMatchProperties, &QAction::triggered, this, [this] { MatchPropertiesLVExecute(); });
    connect(actMatchMoveUp, &QAction::triggered, this, [this] { MatchMoveUpExecute(); });
    connect(actMatchMoveDown, &QAction::triggered, this, [this] { MatchMoveDownExecute(); });
    connect(actRoundRobinResults, &QAction::triggered, this, [this] { actMatchRoundRobinResultsExecute(); });
    // The score sheet and match sign launchers connect to actScoreSheet
    // and actMatchSign; like the round-robin results they act on
    // ActiveMatchList()->SelectedMatch().
}

void TfrmMain::ConnectMatchList(TMatchListView *AView)
{
    AView->OnOpen = [this](TMatchListView *) { MatchPropertiesLVExecute(); };
    AView->OnMove = [this](TMatchListView *, int direction) { MoveSelectedMatch(direction); };
    AView->OnContextMenu = [this](TMatchListView *view, const QPoint &at) { ShowPopupMatch(view, at); };
}

TMatchListModel *TfrmMain::MatchModel(const TMatchListView *AView) const
{
    for (int i = 0; i < 3; ++i)
        if (AView && FMatchModels[i] && (i == 0 ? lvMatch1 : i == 1 ? lvMatch2 : lvMatch3) == AView)
            return FMatchModels[i];
    return nullptr;
}

TMatchListView *TfrmMain::ActiveMatchList() const
{
    switch (pgMatches->currentIndex()) {
    case 1:
        return lvMatch2;
    case 2:
        return lvMatch3;
    default:
        return lvMatch1;
    }
}

void TfrmMain::InitMatchColumns()
{
    const int sport = FTournament ? FTournament->Sport : 0;
    const QString courtWord = FTournament ? FTournament->CourtWords[0] : QString();
    // lvMatch2 and lvMatch3 take lvMatch1's columns; the finished list
    // adds the score and the duration.
    const std::vector<TMatchColumn> columns = MatchColumns(sport, courtWord, false);
    const TMatchListView *views[3] = {lvMatch1, lvMatch2, lvMatch3};
    for (int i = 0; i < 3; ++i) {
        FMatchModels[i]->SetColumns(i == 2 ? MatchColumns(sport, courtWord, true) : columns);
        const_cast<TMatchListView *>(views[i])->ApplyColumnWidths();
    }
}

void TfrmMain::SearchMatch(int ADirection)
{
    MatchSearchText = edtMatchSearch->text().trimmed();
    FRowStyle.SearchText = MatchSearchText;
    TMatchListView *view = ActiveMatchList();
    TMatchListModel *model = MatchModel(view);
    const int rows = model ? model->rowCount() : 0;
    if (rows == 0)
        return;
    const int selected = view->SelectedRow();
    int row = 0;
    int step = 1;
    if (ADirection > 0) {
        row = selected >= 0 ? selected + 1 : 0;
    } else if (ADirection < 0) {
        row = selected >= 0 ? selected - 1 : 0;
        step = -1;
    }
    const QString text = AsciiLowerCase(MatchSearchText);
    if (!text.isEmpty()) {
        for (; row >= 0 && row < rows; row += step) {
            const TMatch *match = model->MatchAt(row);
            if (!match)
                continue;
            if (AsciiLowerCase(match->Team1(false, false, true)).contains(text) ||
                AsciiLowerCase(match->Team2(false, false, true)).contains(text)) {
                view->SelectRow(row);
                break;
            }
        }
    }
    view->viewport()->update();
}

void TfrmMain::FillLocationCombo()
{
    const bool blocked = cbMatchLocation->blockSignals(true);
    cbMatchLocation->clear();
    cbMatchLocation->BeginUpdate();
    cbMatchLocation->AddItem(QStringLiteral("<All>"));
    int selected = 0;
    if (FTournament) {
        for (TLocation *location : *FTournament->Locations) {
            const int at = cbMatchLocation->AddItem(location->Name, siLocation, location);
            if (location == FTournament->LocationFilter())
                selected = at;
        }
    }
    cbMatchLocation->EndUpdate();
    cbMatchLocation->setCurrentIndex(selected);
    cbMatchLocation->blockSignals(blocked);
    // Applied as a choice would be.
    if (FTournament) {
        auto *location = static_cast<TLocation *>(cbMatchLocation->ItemObject(selected));
        FTournament->SetLocationFilter(location);
        CourtOverview1->Location = location;
        CourtOverview1->update();
    }
}

void TfrmMain::FillCourtCombo()
{
    const bool blocked = cbMatchCourt->blockSignals(true);
    cbMatchCourt->clear();
    cbMatchCourt->BeginUpdate();
    cbMatchCourt->AddItem(QStringLiteral("<All>"));
    int selected = 0;
    if (FTournament) {
        FTournament->Courts->Sort();
        for (TCourt *court : *FTournament->Courts) {
            const int at = cbMatchCourt->AddItem(court->Name, FCourtListIcon, court);
            if (court == FTournament->CourtFilter())
                selected = at;
        }
        // Before any sport is applied the words are empty: the label keeps
        // its first text.
        if (!FTournament->CourtWords[0].isEmpty())
            lblMatchCourt->setText(FTournament->CourtWords[0] + QStringLiteral(":"));
    }
    cbMatchCourt->EndUpdate();
    cbMatchCourt->setCurrentIndex(selected);
    cbMatchCourt->blockSignals(blocked);
    if (FTournament)
        FTournament->SetCourtFilter(static_cast<TCourt *>(cbMatchCourt->ItemObject(selected)));
    CourtOverview1->SetTournament(FTournament);
    CourtOverview1->CalcSize();
    CourtOverview1->update();
    // Without courts the overview keeps a strip of 10 pixels above the
    // search panel.
    if (!FTournament || FTournament->Courts->Count() == 0)
        CourtOverview1->setFixedHeight(10);
}

void TfrmMain::TournamentMatchProperties(TMatch *AMatch)
{
    if (!AMatch || !FTournament)
        return;
    if (OpenMatchDialog) {
        OpenMatchDialog(AMatch);
        return;
    }
    const int startWinner = AMatch->Winner();
    TCourt *startCourt = FTournament->Courts->FindMatch(AMatch->ID);
    bool accepted = false;
    {
        TMatchDialogImages images;
        images.Small = &imlSmall;
        images.Large = &imlLarge;
        images.Flags = &imlFlag;
        images.MatchIcon = FMatchIcon;
        images.CourtListIcon = FCourtListIcon;
        images.HighlightImageBase = FHighlightImageBase;
        TfrmMatchProperties dialog(StationDialogParent(this), FTournament, images);
        dialog.SetMatch(AMatch);
        const int shownWinner = AMatch->Winner();
        accepted = dialog.exec() == QDialog::Accepted;
        if (accepted) {
            // The result is final: the courts still holding the decided
            // match are free.
            if (!dialog.Result().CourtsToFree.empty())
                FreeCourtOfMatch(AMatch);
            const int organization = FTournament->Organization;
            const bool noQuestion = SkipsNextMatchQuestion(organization);
            TMatch *next = AMatch->WinnerTo;
            if (!noQuestion && AMatch->Winner() != shownWinner && AMatch->Winner() != 0 && next &&
                next->PlayTime() != 0 && FTournament->CheckNextMatchWarned) {
                TfrmNextMatchWarned warned(StationDialogParent(this), &imlLarge);
                warned.SetMatch(AMatch);
                warned.exec();
            }
        }
    }
    // Logged whether or not the dialog was closed with OK: "Apply" may
    // have written before "Cancel".
    if (AMatch->Winner() != startWinner)
        WriteLog(QStringLiteral("Match winner updated (old:%1)").arg(startWinner) + AMatch->LogInfo());
    TCourt *court = FTournament->Courts->FindMatch(AMatch->ID);
    if (court != startCourt) {
        if (startCourt)
            WriteLog(QStringLiteral("Court %1 free by match winner ").arg(startCourt->Name) + AMatch->LogInfo());
        else
            WriteLog(QStringLiteral("Court free by match winner") + AMatch->LogInfo());
    }
    // The lists repaint on the saves and on the players' change.
    FTournament->InitIsPlaying();
}

void TfrmMain::MatchPropertiesLVExecute()
{
    TMatchListView *view = ActiveMatchList();
    TMatch *match = view->SelectedMatch();
    if (!match)
        return;
    match->Properties();
    // The lists may have been rebuilt meanwhile.
    if (TMatchListModel *model = MatchModel(view))
        view->SelectRow(model->RowOf(match));
}

void TfrmMain::MoveSelectedMatch(int ADirection)
{
    TMatchListView *view = ActiveMatchList();
    if (view != lvMatch1)
        return;
    TMatch *match = view->SelectedMatch();
    if (!match)
        return;
    // The neighbour is the one the list shows, so the move shows there.
    const TMatchList *shown = FMatchModels[0]->List();
    bool moved = false;
    if (MoveScheduledMatch)
        moved = MoveScheduledMatch(match, ADirection);
    else if (shown)
        moved = ADirection < 0 ? match->MoveUp(*shown) : match->MoveDown(*shown);
    else
        moved = ADirection < 0 ? match->MoveUp() : match->MoveDown();
    if (!moved)
        return;
    view->SelectRow(FMatchModels[0]->RowOf(match));
}

void TfrmMain::MatchMoveUpExecute()
{
    MoveSelectedMatch(-1);
}

void TfrmMain::MatchMoveDownExecute()
{
    MoveSelectedMatch(1);
}

void TfrmMain::UpdateRoundRobinAction(TMatch *AMatch)
{
    // The results window shows the pool's sheet: a pool without one has
    // nothing to show.
    const TDraw *draw = AMatch ? AMatch->Draw() : nullptr;
    actRoundRobinResults->setEnabled(draw && draw->IsRoundRobin() && !DrawViews(draw).empty());
}

QList<QAction *> TfrmMain::PopupMatchActions(const TMatchListView *AView) const
{
    QList<QAction *> actions = {actScoreSheet, actRoundRobinResults, actMatchSign, actMatchProperties};
    if (AView == lvMatch1)
        actions << actMatchMoveUp << actMatchMoveDown;
    return actions;
}

void TfrmMain::ShowPopupMatch(TMatchListView *AView, const QPoint &AGlobalPos)
{
    UpdateRoundRobinAction(AView->SelectedMatch());
    QMenu PopupMatch(this);
    PopupMatch.addAction(actScoreSheet);
    PopupMatch.addAction(actRoundRobinResults);
    PopupMatch.addAction(actMatchSign);
    PopupMatch.addSeparator();
    PopupMatch.addAction(actMatchProperties);
    if (AView == lvMatch1) {
        PopupMatch.addSeparator();
        PopupMatch.addAction(actMatchMoveUp);
        PopupMatch.addAction(actMatchMoveDown);
    }
    PopupMatch.exec(AGlobalPos);
}

void TfrmMain::ShowMatch(TMatch *AMatch)
{
    if (!AMatch)
        return;
    TMatchListView *views[3] = {lvMatch1, lvMatch2, lvMatch3};
    for (int i = 0; i < 3; ++i) {
        const int row = FMatchModels[i]->RowOf(AMatch);
        if (row < 0)
            continue;
        ShowPage(PageMatches);
        TabSet1->setCurrentIndex(i);
        views[i]->SelectRow(row);
        views[i]->setFocus(Qt::OtherFocusReason);
        return;
    }
}
