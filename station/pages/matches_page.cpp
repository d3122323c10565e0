// The Matches page: the three match lists over the tournament's filtered
// lists, their columns by sport, the search, the location and court
// filters, the commands on the selected match, the jump to a match and the
// match dialog.
//
// The courts: a scheduled match dragged onto a court of the overview goes
// on it, after the questions about its players on other courts, a busy
// court and another scheduled court; a court is freed from the overview's
// context menu, and a match that was played on it gets its duration; a
// click on a busy court selects its match, a double click opens it; the
// balloon tells what is played on a court and since when. Every court
// changed is saved (the save hooks queue it for the host) and logged in
// the daily log.

#include "station/pages/matches_page.h"

#include "common/datetime.h"
#include "common/text_compare.h"
#include "model/base/date_texts.h"
#include "model/competition/entry.h"
#include "model/competition/event.h"
#include "model/draws/draw.h"
#include "model/draws/match.h"
#include "model/people/player.h"
#include "model/schedule/court.h"
#include "model/schedule/court_assignment.h"
#include "model/schedule/location.h"
#include "model/tournament/tournament.h"
#include "model/vocabulary/organisations.h"
#include "platform/image_list.h"
#include "state/tournament_notifier.h"
#include "station/controls/court_overview.h"
#include "station/controls/dravo_combo_box.h"
#include "station/controls/station_icons.h"
#include "station/forms/match_properties.h"
#include "station/forms/next_match_warned.h"
#include "station/pages/match_list_model.h"
#include "station/pages/match_list_view.h"
#include "station/session/station_session.h"
#include "views/common/messages.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QHBoxLayout>
#include <QIcon>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

#include <utility>

namespace {

// Stored on the three list views as the dynamic property "HelpContext".
constexpr int HelpContextMatches = 5000;

// The court overview's pictures until a sport is applied.
constexpr int DesignCourtImage = 14;
constexpr int DesignCourtBusyImage = 24;

// Index into the small image list, for the entry of the overview's context menu that frees a
// court.
constexpr int ImageFreeCourt = 135;

// The lists of lvMatch1 to lvMatch3.
const TMatchListSource MatchListSources[3] = {
    {[](const TTournament &t) { return &t.ScheduledMatches; },
     [](const TTournament &t) { return &t.FilteredScheduledMatches; }},
    {[](const TTournament &t) { return &t.UnscheduledMatches; },
     [](const TTournament &t) { return &t.FilteredUnscheduledMatches; }},
    {[](const TTournament &t) { return &t.FinishedMatches; },
     [](const TTournament &t) { return &t.FilteredFinishedMatches; }},
};

// The hourglass for the whole of a call, the normal cursor on every exit.
class THourGlass {
public:
    // Qt keeps override cursors on a stack, so one set needs exactly one restore. That is why the
    // class cannot be copied: a copy's destructor would pop a cursor it never pushed.
    THourGlass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~THourGlass() { QApplication::restoreOverrideCursor(); }
    THourGlass(const THourGlass &) = delete;
    THourGlass &operator=(const THourGlass &) = delete;
};

// Whole minutes from the start to now, rounded; never below 0 (a start
// time ahead of this station's clock is no negative duration).
long long MinutesSince(TDateTime AStart)
{
    // A start of 0 is not told apart here, so a caller tests for a missing start time first, as
    // the hint text does.
    return MinutesSinceStart(AStart, Now());
}

// Gives an empty text for a null match, a match without a draw and a draw without an event, so
// callers can put it in a sentence without testing first.
QString EventNameOf(const TMatch *AMatch)
{
    const TDraw *draw = AMatch ? AMatch->Draw() : nullptr;
    return draw && draw->Event ? draw->Event->Name : QString();
}

// The event whole, with its age group or category, as a question names it:
// weight classes of one name are held in several age groups.
QString FullEventNameOf(const TMatch *AMatch)
{
    // Walks the same chain as EventNameOf, match to draw to event, and ends in an empty text
    // wherever a link is null.
    const TDraw *draw = AMatch ? AMatch->Draw() : nullptr;
    return draw && draw->Event ? draw->Event->FullName() : QString();
}

} // namespace

// The order of the steps matters: BuildPage creates the widgets with the pictures, BuildCourtHooks
// needs the overview and lvMatch1 from it, and the column and filter calls need the models and
// combo boxes.
TMatchesPage::TMatchesPage(TStationSession &ASession, const TPageImages &AImages, QWidget *AParent)
    : TStationPage(PageMatches, AParent), FSession(ASession), FTournament(&ASession.Tournament()), FImages(AImages)
{
    FRowStyle.SmallImages = FImages.Small;
    FRowStyle.FlagImages = FImages.Flags;
    BuildPage();
    BuildCourtHooks();

    // The tournament's match dialog requests reach the page through the
    // notifier; after every import the filters offer the new locations and
    // courts.
    TTournamentNotifier *notifier = &FSession.Notifier();
    // The lambda shows the dialog for whichever match the signal carries; a command on this page
    // that calls the match's Properties comes back here by the same way.
    connect(notifier, &TTournamentNotifier::MatchProperties, this,
            [this](TMatch *match) { TournamentMatchProperties(match); });
    // Both combo boxes hold bare pointers to locations and courts, so they are filled again
    // whenever the tournament's records are replaced. FillCourtCombo also hands the tournament to
    // the overview again.
    connect(notifier, &TTournamentNotifier::TournamentReset, this, [this] {
        FillLocationCombo();
        FillCourtCombo();
    });

    // The columns, and the filters offering "<All>" before the first login.
    InitMatchColumns();
    FillLocationCombo();
    FillCourtCombo();
}

QString TMatchesPage::Caption() const
{
    return QStringLiteral("Matches");
}

// Follows the sport: the icon is the one SetSportImages last stored in the row style.
int TMatchesPage::CaptionImage() const
{
    return FRowStyle.MatchIcon;
}

// Runs on a changed selection, a model reset and a change of tab. A listener should therefore ask
// for the current match again and not assume that another row was picked. The hook may be unset.
void TMatchesPage::SelectedMatchChanged() const
{
    if (OnSelectedMatchChanged)
        OnSelectedMatchChanged();
}

// Qt would drop these connections itself only in the QObject destructor, after this class's
// members are gone. Cutting them first keeps a late signal from running a lambda on a half
// destroyed page.
TMatchesPage::~TMatchesPage()
{
    disconnect(&FSession.Notifier(), nullptr, this, nullptr);
}

void TMatchesPage::WriteLog(const QString &AText) const
{
    FSession.WriteLog(AText);
}

void TMatchesPage::BuildPage()
{
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);

    CourtOverview1 = new TCourtOverview(this);
    CourtOverview1->SetImageList(FImages.Large);
    CourtOverview1->SetCourtImageIndex(DesignCourtImage);
    CourtOverview1->SetCourtBusyImageIndex(DesignCourtBusyImage);
    CourtOverview1->Follow(FSession.Notifier());
    page->addWidget(CourtOverview1);

    // The search panel.
    pnlSearchMatch = new QWidget(this);
    pnlSearchMatch->setFixedHeight(25);
    auto *search = new QHBoxLayout(pnlSearchMatch);
    search->setContentsMargins(4, 1, 4, 1);
    search->setSpacing(4);
    edtMatchSearch = new QLineEdit(pnlSearchMatch);
    edtMatchSearch->setPlaceholderText(QStringLiteral("Search"));
    edtMatchSearch->addAction(QIcon(FImages.Small->Image(siSearch)), QLineEdit::LeadingPosition);
    edtMatchSearch->setFixedWidth(180);
    btnMatchSearchPrevious = new QPushButton(QStringLiteral("Previous"), pnlSearchMatch);
    btnMatchSearchNext = new QPushButton(QStringLiteral("Next"), pnlSearchMatch);
    auto *lblLocation = new QLabel(QStringLiteral("Location:"), pnlSearchMatch);
    cbMatchLocation = new TDravoComboBoxEx(pnlSearchMatch);
    // Unsorted keeps the rows as they are added: "<All>" stays at index 0, and the index AddItem
    // returns still names the same row when the fill methods select it.
    cbMatchLocation->SetSorted(false);
    cbMatchLocation->SetImages(FImages.Small);
    cbMatchLocation->setMinimumWidth(140);
    lblMatchCourt = new QLabel(QStringLiteral("Court:"), pnlSearchMatch);
    cbMatchCourt = new TDravoComboBoxEx(pnlSearchMatch);
    cbMatchCourt->SetSorted(false);
    cbMatchCourt->SetImages(FImages.Small);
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

    // Typing searches with direction 0, from the top row down, so a longer text can stay on the
    // row already found instead of moving past it.
    connect(edtMatchSearch, &QLineEdit::textChanged, this, [this] { SearchMatch(0); });
    connect(btnMatchSearchPrevious, &QPushButton::clicked, this, [this] { SearchMatch(-1); });
    connect(btnMatchSearchNext, &QPushButton::clicked, this, [this] { SearchMatch(1); });
    // The signal also comes when code changes the index, which is why the fill methods block it.
    // Index -1 is the state of an empty combo box and must not touch the filter. The location goes
    // to the tournament and to the overview, so that lists and courts show the same one.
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

    // The three lists on pages without tabs, the tab set below them.
    pgMatches = new QStackedWidget(this);
    // Pointers to the three members, so that the loop can assign them. The index i ties everything
    // together: list i, model i, source i, stacked page i and tab i belong to each other, and a
    // changed order in one place must be changed in all.
    TMatchListView **views[3] = {&lvMatch1, &lvMatch2, &lvMatch3};
    for (int i = 0; i < 3; ++i) {
        auto *view = new TMatchListView(pgMatches);
        view->setObjectName(QStringLiteral("lvMatch%1").arg(i + 1));
        *views[i] = view;
        // The view is the parent of its model and its delegate, so both go when the view goes.
        FMatchModels[i] = new TMatchListModel(view);
        FMatchModels[i]->Follow(FSession.Notifier(), MatchListSources[i]);
        view->setModel(FMatchModels[i]);
        // The delegate keeps a reference to FRowStyle, not a copy. Later changes to the style,
        // such as the search text or the sport's icons, therefore reach the rows with a repaint
        // and no new delegate.
        view->setItemDelegate(new TMatchRowDelegate(FRowStyle, view));
        view->setProperty("HelpContext", HelpContextMatches);
        ConnectMatchList(view);
        pgMatches->addWidget(view);
        // Must come after setModel, which gives the view a new selection model; a connection made
        // earlier would listen to the old one.
        connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                [this] { SelectedMatchChanged(); });
        // A model reset clears the selection without a selectionChanged signal, so it is reported
        // separately. Otherwise commands would stay enabled for a match that is no longer
        // selected.
        connect(FMatchModels[i], &QAbstractItemModel::modelReset, this, [this] { SelectedMatchChanged(); });
    }
    page->addWidget(pgMatches, 1);
    TabSet1 = new QTabBar(this);
    TabSet1->setShape(QTabBar::RoundedSouth);
    TabSet1->setDrawBase(false);
    // The tabs are added in the order of the stacked pages, since the tab index is passed on as
    // the page index.
    TabSet1->addTab(QStringLiteral("Scheduled"));
    TabSet1->addTab(QStringLiteral("Not Scheduled"));
    TabSet1->addTab(QStringLiteral("Finished"));
    connect(TabSet1, &QTabBar::currentChanged, pgMatches, &QStackedWidget::setCurrentIndex);
    // Connected after the page switch: Qt calls slots in the order of their connection, so
    // ActiveMatchList already gives the new list when the listener asks for the selected match.
    connect(TabSet1, &QTabBar::currentChanged, this, [this] { SelectedMatchChanged(); });
    page->addWidget(TabSet1, 0, Qt::AlignLeft);

    // The commands on the selected match.
    actMatchProperties = new QAction(QStringLiteral("Match Properties..."), this);
    actMatchMoveUp = new QAction(QStringLiteral("Move Up"), this);
    actMatchMoveDown = new QAction(QStringLiteral("Move Down"), this);
    connect(actMatchProperties, &QAction::triggered, this, [this] { MatchPropertiesLVExecute(); });
    connect(actMatchMoveUp, &QAction::triggered, this, [this] { MatchMoveUpExecute(); });
    connect(actMatchMoveDown, &QAction::triggered, this, [this] { MatchMoveDownExecute(); });
}

// The open and move hooks ignore the view they are given and work on the active list, which is the
// one on screen and so the one that received the input. The context menu takes the view itself,
// because its entries differ by list.
void TMatchesPage::ConnectMatchList(TMatchListView *AView)
{
    AView->OnOpen = [this](TMatchListView *) { MatchPropertiesLVExecute(); };
    AView->OnMove = [this](TMatchListView *, int direction) { MoveSelectedMatch(direction); };
    AView->OnContextMenu = [this](TMatchListView *view, const QPoint &at) { ShowPopupMatch(view, at); };
}

// Turns a list number into its view, and any other number into null. MatchModel relies on the
// numbers 0 to 2 being the indexes of FMatchModels.
TMatchListView *TMatchesPage::MatchList(int AIndex) const
{
    switch (AIndex) {
    case ScheduledList:
        return lvMatch1;
    case UnscheduledList:
        return lvMatch2;
    case FinishedList:
        return lvMatch3;
    default:
        return nullptr;
    }
}

// The way back from a view to its model, found by comparing pointers. Null for a null view or one
// that is not among the three lists, so callers test the result.
TMatchListModel *TMatchesPage::MatchModel(const TMatchListView *AView) const
{
    for (int i = 0; i < 3; ++i)
        if (AView && FMatchModels[i] && MatchList(i) == AView)
            return FMatchModels[i];
    return nullptr;
}

// Goes by the stacked page shown; any index but 1 and 2, also the -1 of an empty stack, gives the
// scheduled list, so the result is one of the three views.
TMatchListView *TMatchesPage::ActiveMatchList() const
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

// The rows read the new icons from the shared style at their next paint. The court filter's rows
// take CourtListIcon when they are added, so those already there keep the old icon until
// FillCourtCombo runs again. The busy picture is the same for every sport passed in.
void TMatchesPage::SetSportImages(int ACourtListIcon, int AMatchIcon, int ACourtOverviewImage)
{
    FRowStyle.MatchIcon = AMatchIcon;
    FRowStyle.CourtListIcon = ACourtListIcon;
    CourtOverview1->SetCourtImageIndex(ACourtOverviewImage);
    CourtOverview1->SetCourtBusyImageIndex(siCourtBusy);
}

// Builds the columns from the sport number and the tournament's word for a court, so it has to run
// again when either changes. Without a tournament it uses sport 0 and an empty word.
void TMatchesPage::InitMatchColumns()
{
    const int sport = FTournament ? FTournament->Sport : 0;
    const QString courtWord = FTournament ? FTournament->CourtWords[0] : QString();
    // lvMatch2 and lvMatch3 take lvMatch1's columns; the finished list
    // adds the score and the duration.
    const std::vector<TMatchColumn> columns = MatchColumns(sport, courtWord, false);
    TMatchListView *views[3] = {lvMatch1, lvMatch2, lvMatch3};
    for (int i = 0; i < 3; ++i) {
        // The widths are applied after the columns are set, since they belong to the columns of
        // the model.
        FMatchModels[i]->SetColumns(i == 2 ? MatchColumns(sport, courtWord, true) : columns);
        views[i]->ApplyColumnWidths();
    }
}

// Direction 0 looks from the top, 1 below the selected row, -1 above it. With row 4 selected,
// typing starts at row 0, Next at 5 and Previous at 3. The search stops at either end without
// wrapping round, and a search without a hit leaves the selection as it was.
void TMatchesPage::SearchMatch(int ADirection)
{
    // Stored before the test for an empty list, so that the row style has the new text even when
    // there is nothing to search.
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
    // With nothing selected every direction starts at row 0. Previous from row 0 starts at -1,
    // which ends the loop before its first pass.
    if (ADirection > 0) {
        row = selected >= 0 ? selected + 1 : 0;
    } else if (ADirection < 0) {
        row = selected >= 0 ? selected - 1 : 0;
        step = -1;
    }
    // The text and the team names are folded in the same way, so that case does not decide a hit.
    // An empty text is left out because every name contains it, and the first row would be
    // selected.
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
    // The delegate draws the search hit, so the rows are repainted even when the selection did not
    // move, for instance after the text was cleared.
    view->viewport()->update();
}

// Rebuilds the rows and keeps the filter's choice. The signals are blocked first: emptying the box
// and adding the first row change its index, and the change handler would then set the filter to
// "<All>" before the loop compares with it.
void TMatchesPage::FillLocationCombo()
{
    const bool blocked = cbMatchLocation->blockSignals(true);
    cbMatchLocation->clear();
    cbMatchLocation->BeginUpdate();
    cbMatchLocation->AddItem(QStringLiteral("<All>"));
    // Row 0 is "<All>". With locations A, B and C and the filter on B, the rows are 0 to 3 and
    // selected becomes 2. A filter whose location is no longer in the list leaves 0, and the
    // filter is cleared with it below.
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
    // Puts back the state found at the start and not plain false, so that a caller who had blocked
    // the signals keeps them blocked.
    cbMatchLocation->blockSignals(blocked);
    // Applied as a choice would be.
    if (FTournament) {
        // The blocked signals kept the change handler from running, so its work is done here:
        // filter, overview and combo box end up on the same location.
        auto *location = static_cast<TLocation *>(cbMatchLocation->ItemObject(selected));
        FTournament->SetLocationFilter(location);
        CourtOverview1->Location = location;
        CourtOverview1->update();
    }
}

// Works like FillLocationCombo, and also gives the overview its tournament and size. It is
// therefore needed after a change of the courts even when the filter itself stays the same.
void TMatchesPage::FillCourtCombo()
{
    const bool blocked = cbMatchCourt->blockSignals(true);
    cbMatchCourt->clear();
    cbMatchCourt->BeginUpdate();
    cbMatchCourt->AddItem(QStringLiteral("<All>"));
    int selected = 0;
    if (FTournament) {
        // Sorts the tournament's own list in place, not a copy, so whatever walks Courts
        // afterwards sees this order too. It comes before the rows are added and before the
        // overview is sized.
        FTournament->Courts->Sort();
        for (TCourt *court : *FTournament->Courts) {
            const int at = cbMatchCourt->AddItem(court->Name, FRowStyle.CourtListIcon, court);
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
    // The size is worked out after the tournament is set. The fixed strip for a tournament without
    // courts comes last, so that it has the final word on the height.
    CourtOverview1->CalcSize();
    CourtOverview1->update();
    // Without courts the overview keeps a strip of 10 pixels above the
    // search panel.
    if (!FTournament || FTournament->Courts->Count() == 0)
        CourtOverview1->setFixedHeight(10);
}

// Shows the dialog and then does what follows from its result: frees courts, asks about the next
// match, logs what changed and recomputes who is playing. When the OpenMatchDialog hook is set it
// replaces all of this, not just the dialog.
void TMatchesPage::TournamentMatchProperties(TMatch *AMatch)
{
    if (!AMatch || !FTournament)
        return;
    if (OpenMatchDialog) {
        OpenMatchDialog(AMatch);
        return;
    }
    // Winner and court are noted before the dialog exists, because the log below compares the
    // state before with the state after.
    const int startWinner = AMatch->Winner();
    TCourt *startCourt = FTournament->Courts->FindMatch(AMatch->ID);
    bool accepted = false;
    {
        TMatchDialogImages images;
        images.Small = FImages.Small;
        images.Large = FImages.Large;
        images.Flags = FImages.Flags;
        images.MatchIcon = FRowStyle.MatchIcon;
        images.CourtListIcon = FRowStyle.CourtListIcon;
        images.HighlightImageBase = FImages.HighlightImageBase;
        TfrmMatchProperties dialog(StationDialogParent(window()), FTournament, images);
        dialog.SetMatch(AMatch);
        // Read after SetMatch and kept apart from startWinner: the question about the next match
        // goes by changes made while the dialog was open, the log by changes since this method
        // began.
        const int shownWinner = AMatch->Winner();
        accepted = dialog.exec() == QDialog::Accepted;
        if (accepted) {
            // The result is final: the courts still holding the decided
            // match are free.
            if (!dialog.Result().CourtsToFree.empty())
                FreeCourtOfMatch(AMatch);
            const int organization = FTournament->Organization;
            // The question comes only for a new, known winner whose next match has a play time.
            // From winner 0 to 1 it is asked; from 1 back to 0, or from 1 to 1, it is not. The
            // tournament's own setting and the organization can switch it off.
            const bool noQuestion = SkipsNextMatchQuestion(organization);
            TMatch *next = AMatch->WinnerTo;
            if (!noQuestion && AMatch->Winner() != shownWinner && AMatch->Winner() != 0 && next &&
                next->PlayTime() != 0 && FTournament->CheckNextMatchWarned) {
                TfrmNextMatchWarned warned(StationDialogParent(window()), FImages.Large);
                warned.SetMatch(AMatch);
                warned.exec();
            }
        }
    }
    // Logged whether or not the dialog was closed with OK: "Apply" may
    // have written before "Cancel".
    if (AMatch->Winner() != startWinner)
        WriteLog(QStringLiteral("Match winner updated (old:%1)").arg(startWinner) + AMatch->LogInfo());
    // Looked up again, because FreeCourtOfMatch above may have taken the match off its court.
    // Equal pointers mean that nothing happened to the court and nothing is logged.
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

// Does not open the dialog itself: Properties sends the request through the notifier to
// TournamentMatchProperties. The view is taken beforehand, so the match is selected again in the
// list the command started from.
void TMatchesPage::MatchPropertiesLVExecute()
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

// A negative direction moves up, any other down. Only the scheduled list can be rearranged, so the
// call does nothing while another list is active. The MoveScheduledMatch hook goes first when it
// is set and then decides alone whether the match moved.
void TMatchesPage::MoveSelectedMatch(int ADirection)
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
    // Selected by match and not by the old row number, which now belongs to the neighbour it
    // changed places with.
    view->SelectRow(FMatchModels[0]->RowOf(match));
}

void TMatchesPage::MatchMoveUpExecute()
{
    MoveSelectedMatch(-1);
}

void TMatchesPage::MatchMoveDownExecute()
{
    MoveSelectedMatch(1);
}

// Keeps the pointers only. The page does not own these actions, so they must live as long as its
// menu can be opened or the list must be replaced first.
void TMatchesPage::SetLeadingMatchActions(const QList<QAction *> &AActions)
{
    FLeadingMatchActions = AActions;
}

void TMatchesPage::SetTrailingMatchActions(const QList<QAction *> &AActions)
{
    FTrailingMatchActions = AActions;
}

// The same actions in the same order as ShowPopupMatch, without the separators. A change to one of
// the two has to be made in the other.
QList<QAction *> TMatchesPage::PopupMatchActions(const TMatchListView *AView) const
{
    QList<QAction *> actions = FLeadingMatchActions;
    actions << actMatchProperties << FTrailingMatchActions;
    if (AView == lvMatch1)
        actions << actMatchMoveUp << actMatchMoveDown;
    return actions;
}

// The hook runs before the menu is built, so it can still enable, disable or replace actions for
// the selected match, which may be null.
void TMatchesPage::ShowPopupMatch(TMatchListView *AView, const QPoint &AGlobalPos)
{
    if (OnMatchMenuAboutToShow)
        OnMatchMenuAboutToShow(AView->SelectedMatch());
    // The menu lives for this call only. Adding an existing action does not hand over its
    // ownership, so the actions outlast the menu. A separator with nothing above it is not shown
    // by QMenu.
    QMenu PopupMatch(this);
    for (QAction *action : std::as_const(FLeadingMatchActions))
        PopupMatch.addAction(action);
    PopupMatch.addSeparator();
    PopupMatch.addAction(actMatchProperties);
    for (QAction *action : std::as_const(FTrailingMatchActions))
        PopupMatch.addAction(action);
    if (AView == lvMatch1) {
        PopupMatch.addSeparator();
        PopupMatch.addAction(actMatchMoveUp);
        PopupMatch.addAction(actMatchMoveDown);
    }
    PopupMatch.exec(AGlobalPos);
}

// Tries the lists in tab order and stops at the first that has a row for the match. A match
// without a row in any of them changes neither the page nor the selection.
void TMatchesPage::ShowMatch(TMatch *AMatch)
{
    if (!AMatch)
        return;
    TMatchListView *views[3] = {lvMatch1, lvMatch2, lvMatch3};
    for (int i = 0; i < 3; ++i) {
        const int row = FMatchModels[i]->RowOf(AMatch);
        if (row < 0)
            continue;
        if (OnShowPage)
            OnShowPage(this);
        // The page and the tab are switched before the row is selected and focused, since a widget
        // can only take the keyboard focus while it is visible.
        TabSet1->setCurrentIndex(i);
        views[i]->SelectRow(row);
        views[i]->setFocus(Qt::OtherFocusReason);
        return;
    }
}

// ---- courts ----

void TMatchesPage::BuildCourtHooks()
{
    CourtOverview1->OnClick = [this](TCourtOverview *) { CourtOverview1Click(); };
    CourtOverview1->OnDblClick = [this](TCourtOverview *) { CourtOverview1DblClick(); };
    CourtOverview1->OnDragOver = [this](TCourtOverview *, QObject *source, const QPoint &, bool &accept) {
        accept = CourtOverview1DragOver(source);
    };
    // The drop tests the source again for itself and does not rely on the answer given while the
    // drag was moving.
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
    // The list starts drags but accepts none, so a match dropped on it does not change its order.
    lvMatch1->setDragDropMode(QAbstractItemView::DragOnly);

    // The context menu: an entry without a command, then "Free Court".
    PopupCourtoverview = new QMenu(this);
    QAction *blank = PopupCourtoverview->addAction(QString());
    blank->setEnabled(false);
    blank->setVisible(false);
    dxBarBtnCourtOverviewFreeCourt = PopupCourtoverview->addAction(QStringLiteral("Free Court"));
    dxBarBtnCourtOverviewFreeCourt->setIcon(QIcon(FImages.Small->Image(ImageFreeCourt)));
    connect(dxBarBtnCourtOverviewFreeCourt, &QAction::triggered, this,
            [this] { dxBarBtnCourtOverviewFreeCourtClick(); });
}

// Selects the match in the scheduled list. An empty court, or one whose match has no row in that
// list, is ignored.
void TMatchesPage::CourtOverview1Click()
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

// Applies the same tests as a single click, so a match without a row in the scheduled list is not
// opened either.
void TMatchesPage::CourtOverview1DblClick()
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

// Compares the source widget by address. The source is null for a drag from another application,
// which is refused like a drag from any other widget.
bool TMatchesPage::CourtOverview1DragOver(const QObject *ASource) const
{
    return ASource && ASource == lvMatch1;
}

// The drag's data is not read: the match meant is the one selected in the scheduled list, where
// the drag began. A drop that hits no court does nothing.
void TMatchesPage::CourtOverview1DragDrop(const QPoint &APoint)
{
    TCourt *court = CourtOverview1->ItemAt(APoint.x(), APoint.y());
    TMatch *match = lvMatch1->SelectedMatch();
    if (court && match)
        PutMatchOnCourt(match, court);
}

void TMatchesPage::CourtOverview1MouseDown(Qt::MouseButton AButton, const QPoint &APoint)
{
    if (AButton != Qt::RightButton)
        return;
    // The point is kept in the overview's coordinates for the menu command, which comes later,
    // when the mouse is over the menu and no longer over the court. popup returns at once; the
    // menu itself is placed by the global cursor position.
    CourtOverviewPos = APoint;
    PopupCourtoverview->popup(QCursor::pos());
}

// Finds the court from the point of the right click. The menu also opens beside the courts, and
// the command then does nothing.
void TMatchesPage::dxBarBtnCourtOverviewFreeCourtClick()
{
    if (TCourt *court = CourtOverview1->ItemAt(CourtOverviewPos.x(), CourtOverviewPos.y()))
        FreeCourt(court, true);
}

// Everything is checked once at the start and the questions follow in a fixed order: players
// elsewhere, busy court, other scheduled court. No court is touched until all that apply are
// answered with yes, so a no at any point leaves the match where it was.
void TMatchesPage::PutMatchOnCourt(TMatch *AMatch, TCourt *ACourt)
{
    if (!AMatch || !ACourt || !FTournament)
        return;
    // Needs its name: an unnamed object would be destroyed at the end of this statement, and the
    // hourglass with it.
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
        // One line for each entry found, then an empty line and one question for them all, so two
        // players elsewhere still take a single answer.
        QString elsewhere;
        for (const TPlayerElsewhere &other : check.PlayersElsewhere)
            elsewhere += QStringLiteral("Player %1 is playing %2 on %3 %4.")
                             .arg(other.Player->FormatName(), FullEventNameOf(other.Court->Match), courtWord,
                                  other.Court->Name) +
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
    // Written after the assignment, so that the log does not tell of a match on a court before it
    // is there.
    WriteLog(QStringLiteral("Set match on court ") + ACourt->Name + QLatin1Char(' ') + AMatch->LogInfo());
    // The overview and the lists repaint on the saves.
    FTournament->InitIsPlaying();
}

// AAsk false clears the court without the question. A null court is passed over, but the players'
// state is still recomputed at the end.
void TMatchesPage::FreeCourt(TCourt *ACourt, bool AAsk)
{
    if (ACourt) {
        const QString courtWord = FTournament ? FTournament->CourtWords[0] : QString();
        if (AAsk &&
            !AskStationQuestion(TMsgDlgType::mtConfirmation,
                                QStringLiteral("Are you sure you want to clear %1 %2?").arg(courtWord, ACourt->Name)))
            return;
        // The release hands back the match that was on the court, because the court itself no
        // longer tells it. It is null when the court was empty, and the log then has a dash in its
        // place.
        const TCourtRelease release = ReleaseCourt(*ACourt, Now());
        WriteLog(QStringLiteral("Clear court ") + ACourt->Name + QLatin1Char(' ') +
                 (release.Match ? release.Match->LogInfo() : QStringLiteral(" - ")));
    }
    // The overview and the lists repaint on the court's save and on the
    // players' going off it.
    if (FTournament)
        FTournament->InitIsPlaying();
}

// Unlike FreeCourt it asks nothing, writes no log line and does not recompute who is playing;
// TournamentMatchProperties does the last two after the dialog. Another caller would have to do
// the same.
void TMatchesPage::FreeCourtOfMatch(TMatch *AMatch)
{
    if (!AMatch || !FTournament)
        return;
    ReleaseCourtsOfMatch(*FTournament, *AMatch);
}

// An empty text for a null or free court. Otherwise three lines: event and round, the two teams,
// and the start. A match started at 14:05 shows "(12 minutes)" after its start time at 14:17.
QString TMatchesPage::CourtOverview1GetHintText(const TCourt *ACourt) const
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
