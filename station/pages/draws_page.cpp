// The draws page: the events tree, one tab per sheet of the selected
// event's draws, the model's request to show a match in its draw, the
// sheets lent to other windows and the round-robin results on a pool's
// sheet.

#include "station/pages/draws_page.h"

#include "model/competition/event.h"
#include "model/competition/league.h"
#include "model/draws/draw.h"
#include "model/draws/match.h"
#include "model/tournament/tournament.h"
#include "model/vocabulary/draw_types.h"
#include "platform/image_list.h"
#include "platform/program_faces.h"
#include "platform/program_helpers.h"
#include "reports/core/report_preview.h"
#include "reports/core/text_fit.h"
#include "reports/draws/draw_sheet_report.h"
#include "reports/printer_helpers.h"
#include "state/tournament_notifier.h"
#include "station/forms/round_robin_results.h"
#include "station/session/station_session.h"
#include "views/common/messages.h"
#include "views/draws/data/draw_sheet_plan.h"
#include "views/draws/data/tournament_log.h"
#include "views/draws/dravo_draw.h"

#include <QAction>
#include <QEvent>
#include <QFileDialog>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QSaveFile>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <exception>

namespace {

// The league picture of the tree, in the small image list.
constexpr int LeagueTreeImage = 288;
// The tree's width on the left of the tabs.
constexpr int EventTreeWidth = 177;
// Sheets freed in one turn of the event loop after a reset: a turn stays
// short, so that the lists and the input wait for none of it.
constexpr int RetiredSheetsPerTurn = 4;

// A tab caption too wide for the tab widget is elided to its width less
// the room of the tab's frame and of the scroll buttons; the width counts
// as no less than this while the page is not laid out yet.
constexpr int MinDrawTabRoom = 640;
constexpr int DrawTabMargin = 64;

// What a tree node holds: its record and whether that is an event.
constexpr int NodeObjectRole = Qt::UserRole;
constexpr int NodeIsEventRole = Qt::UserRole + 1;

const void *NodeObject(const QTreeWidgetItem *item)
{
    return item ? reinterpret_cast<const void *>(item->data(0, NodeObjectRole).value<quintptr>()) : nullptr;
}

QTreeWidgetItem *FindDrawTreeNode(const QTreeWidget &tree, const void *object)
{
    if (!object)
        return nullptr;
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
        QTreeWidgetItem *root = tree.topLevelItem(i);
        if (NodeObject(root) == object)
            return root;
        for (int j = 0; j < root->childCount(); ++j)
            if (NodeObject(root->child(j)) == object)
                return root->child(j);
    }
    return nullptr;
}

// What a node of the tree is given of a name: the tree elides it at its
// end as it paints, and what it shows lies within the tree's width, so a
// name of thousands of characters is never laid out whole.
QString TreeNodeText(const QTreeWidget &tree, const QString &name)
{
    return TextStartPastWidth(QFontMetricsF(tree.font()), name, EventTreeWidth);
}

QIcon DrawTreeIcon(const TImageList *images, int index)
{
    if (!images || index < 0 || index >= images->Count())
        return QIcon();
    const QPixmap picture = images->Image(index);
    return picture.isNull() ? QIcon() : QIcon(picture);
}

// The tree's click: a release left of the selected node's text toggles the
// node's expansion.
class TDrawTreeClickFilter : public QObject {
public:
    TDrawTreeClickFilter(QTreeWidget *tree) : QObject(tree), FTree(tree) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::MouseButtonRelease || watched != FTree->viewport())
            return false;
        QTreeWidgetItem *item = FTree->currentItem();
        if (!item || item->childCount() == 0)
            return false;
        const QRect rect = FTree->visualItemRect(item);
        const int iconWidth = item->icon(0).isNull() ? 0 : FTree->iconSize().width() + 4;
        const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
        if (rect.isValid() && at.y() >= rect.top() && at.y() <= rect.bottom() && at.x() < rect.left() + iconWidth) {
            FTree->setUpdatesEnabled(false);
            item->setExpanded(!item->isExpanded());
            FTree->setUpdatesEnabled(true);
        }
        return false;
    }

private:
    QTreeWidget *FTree;
};

} // namespace

QString DrawTabCaption(const TDravoDraw &ASheet, const QTabWidget &ATabs)
{
    const int room = std::max(ATabs.width(), MinDrawTabRoom) - DrawTabMargin;
    const QFontMetricsF metrics(ATabs.tabBar()->font());
    const QString name = ASheet.TabName();
    QString caption = TextStartPastWidth(metrics, name, room);
    if (caption.size() < name.size())
        caption = metrics.elidedText(caption, Qt::ElideRight, room);
    caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return caption;
}

TDrawsPage::TDrawsPage(TStationSession &ASession, const TPageImages &AImages, QWidget *AParent)
    : QWidget(AParent), FSession(ASession), FNotifier(&ASession.Notifier()), FTournament(&ASession.Tournament()),
      FImages(AImages)
{
    auto *page = new QHBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);

    tvEvent = new QTreeWidget(this);
    tvEvent->setObjectName(QStringLiteral("tvEvent"));
    tvEvent->setFixedWidth(EventTreeWidth);
    tvEvent->setHeaderHidden(true);
    tvEvent->setColumnCount(1);
    tvEvent->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvEvent->setSelectionBehavior(QAbstractItemView::SelectRows);
    tvEvent->setSelectionMode(QAbstractItemView::SingleSelection);
    tvEvent->setRootIsDecorated(false);
    tvEvent->setIndentation(12);
    tvEvent->setIconSize(QSize(16, 16));
    tvEvent->viewport()->installEventFilter(new TDrawTreeClickFilter(tvEvent));
    connect(tvEvent, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *item, QTreeWidgetItem *) { tvEventChange(item); });
    page->addWidget(tvEvent);

    pgDraw = new QTabWidget(this);
    pgDraw->setObjectName(QStringLiteral("pgDraw"));
    pgDraw->setUsesScrollButtons(true);
    pgDraw->setDocumentMode(true);
    connect(pgDraw, &QTabWidget::currentChanged, this, [this](int index) {
        UpdateStatusText();
        // The tab shown first the next time the event is selected.
        if (FRebuildingDrawTabs || index < 0)
            return;
        if (TEvent *event = SelectedEvent())
            event->LastVisibleDraw = index;
    });
    page->addWidget(pgDraw, 1);

    const QByteArray debug = qgetenv("FXNETWORK_DEBUG");
    FShowDebugCommands = !debug.isEmpty() && debug != "0";

    // Where the sheets off the tabs wait.
    FDrawSheetStore = new QWidget(this);
    FDrawSheetStore->setObjectName(QStringLiteral("DrawSheetStore"));
    FDrawSheetStore->hide();
    FRetireTimer = new QTimer(this);
    FRetireTimer->setSingleShot(true);
    FRetireTimer->setInterval(0);
    connect(FRetireTimer, &QTimer::timeout, this, [this] { FreeRetiredSheets(); });

    // The sheets go with the records they show, and come again with the
    // next tournament; the model asks to show a match in its draw.
    connect(FNotifier, &TTournamentNotifier::TournamentAboutToReset, this, [this] { TournamentAboutToReset(); });
    connect(FNotifier, &TTournamentNotifier::TournamentReset, this, [this] { TournamentReset(); });
    connect(FNotifier, &TTournamentNotifier::ShowMatchInDraw, this, [this](TMatch *match) { ShowMatchInDraw(match); });
    // The tree's picture of an event follows its state.
    connect(FNotifier, &TTournamentNotifier::EventStatusChanged, this, [this](TEvent *event) {
        if (QTreeWidgetItem *node = FindDrawTreeNode(*tvEvent, event))
            node->setIcon(0, EventTreeIcon(event));
    });

    RefreshDrawTabs();
}

TDrawsPage::~TDrawsPage()
{
    // The tree and the tabs go with the page's children: nothing they
    // announce meanwhile reaches the page.
    disconnect(FNotifier, nullptr, this, nullptr);
    disconnect(tvEvent, nullptr, this, nullptr);
    disconnect(pgDraw, nullptr, this, nullptr);
}

void TDrawsPage::TournamentAboutToReset()
{
    ReleaseDrawViews();
}

void TDrawsPage::TournamentReset()
{
    // The events tree, and the event selected before, found again by its
    // ID: the tabs make its sheets; those of the other draws wait until
    // they are shown.
    FillEventTree();
    if (FSelectedEventID != 0 && FTournament)
        SelectEvent(FTournament->Events->ItemByID(FSelectedEventID));
    else
        RefreshDrawTabs();
    FSelectedEventID = 0;
}

void TDrawsPage::CreateDrawViews()
{
    if (!FTournament)
        return;
    for (TDraw *draw : *FTournament->Draws)
        AddDrawViews(draw);
}

void TDrawsPage::AddDrawViews(TDraw *ADraw)
{
    if (!ADraw || FDrawViews.contains(ADraw))
        return;
    std::vector<TDravoDraw *> &sheets = FDrawViews[ADraw];
    const std::vector<TDrawSheetPlan> plans = DrawSheetPlans(*ADraw);
    for (size_t i = 0; i < plans.size(); ++i) {
        const TDrawSheetPlan &plan = plans[i];
        auto *sheet = new TDravoDraw(FDrawSheetStore);
        sheet->hide();
        QFont sheetFont = ReportFace(TReportFace::DejaVuSans);
        sheetFont.setPixelSize(font().pixelSize() > 0 ? font().pixelSize() : 11);
        sheet->setFont(sheetFont);
        sheet->SetImages(FImages.Flags);
        // Only the main sheet and the plate of a draw with inline
        // consolation show state pictures.
        if (i == 0 || (ADraw->DrawType == DrawTypeKnockOutInlineConsolation && plan.SubType == ddPlate))
            sheet->StateImages = FImages.Small;
        sheet->Build(ADraw, plan);
        sheet->Follow(*FNotifier);
        // The removal record of an entry or link reaches the daily log
        // through the session's tournament log.
        TTournamentLog *log = &FSession.TournamentLog();
        sheet->OnRemoveFromDraw = [log](TDravoDraw *sender, TMatch *line) {
            if (sender && sender->Draw && line)
                log->WriteEntryRemoval(*sender->Draw, *line);
        };
        AddSheetCommands(sheet);
        sheets.push_back(sheet);
    }
}

std::vector<TDravoDraw *> TDrawsPage::DrawViews(TDraw *ADraw)
{
    if (!ADraw)
        return {};
    AddDrawViews(ADraw);
    return FDrawViews.value(ADraw);
}

std::vector<TDravoDraw *> TDrawsPage::MadeDrawViews(const TDraw *ADraw) const
{
    return FDrawViews.value(ADraw);
}

TEvent *TDrawsPage::SelectedEvent() const
{
    const QTreeWidgetItem *item = tvEvent ? tvEvent->currentItem() : nullptr;
    if (!item || !item->data(0, NodeIsEventRole).toBool())
        return nullptr;
    return static_cast<TEvent *>(const_cast<void *>(NodeObject(item)));
}

void TDrawsPage::FillEventTree()
{
    const void *selected = NodeObject(tvEvent->currentItem());
    tvEvent->setUpdatesEnabled(false);
    {
        const QSignalBlocker blocker(tvEvent);
        tvEvent->clear();
        if (FTournament) {
            for (TLeague *league : *FTournament->Leagues) {
                auto *node = new QTreeWidgetItem(tvEvent, QStringList{TreeNodeText(*tvEvent, league->Name)});
                node->setData(0, NodeObjectRole, QVariant::fromValue(reinterpret_cast<quintptr>(league)));
                node->setData(0, NodeIsEventRole, false);
                node->setIcon(0, DrawTreeIcon(FImages.Small, LeagueTreeImage));
            }
            FTournament->Events->Sort();
            for (TEvent *event : *FTournament->Events) {
                QTreeWidgetItem *parent = FindDrawTreeNode(*tvEvent, event->League());
                const QStringList text{TreeNodeText(*tvEvent, event->Name)};
                auto *node = parent ? new QTreeWidgetItem(parent, text) : new QTreeWidgetItem(tvEvent, text);
                if (parent)
                    parent->setExpanded(true);
                node->setData(0, NodeObjectRole, QVariant::fromValue(reinterpret_cast<quintptr>(event)));
                node->setData(0, NodeIsEventRole, true);
                node->setIcon(0, EventTreeIcon(event));
            }
        }
        if (QTreeWidgetItem *again = FindDrawTreeNode(*tvEvent, selected))
            tvEvent->setCurrentItem(again);
    }
    tvEvent->setUpdatesEnabled(true);
}

QIcon TDrawsPage::EventTreeIcon(const TEvent *AEvent) const
{
    return DrawTreeIcon(FImages.Large, AEvent ? EventStatusImageIndex(static_cast<int>(AEvent->Status())) : -1);
}

void TDrawsPage::tvEventChange(QTreeWidgetItem *AItem)
{
    SelectEvent(NodeObject(AItem));
}

void TDrawsPage::SelectEvent(const void *AObject)
{
    {
        const QSignalBlocker blocker(tvEvent);
        if (QTreeWidgetItem *node = FindDrawTreeNode(*tvEvent, AObject)) {
            tvEvent->setCurrentItem(node);
            tvEvent->scrollToItem(node);
        }
    }
    RefreshDrawTabs();
}

void TDrawsPage::DetachDrawSheets()
{
    for (int i = 0; i < pgDraw->count(); ++i) {
        // The sheet class has no meta-object of its own, so children are
        // told apart by their C++ type.
        const QObjectList children = pgDraw->widget(i)->children();
        for (QObject *child : children) {
            if (auto *sheet = dynamic_cast<TDravoDraw *>(child)) {
                sheet->hide();
                sheet->setParent(FDrawSheetStore);
            }
        }
    }
}

void TDrawsPage::PlaceSheetOnTab(TDravoDraw *ASheet, QWidget *ATab)
{
    ASheet->setParent(ATab);
    if (QLayout *layout = ATab->layout())
        layout->addWidget(ASheet);
    ASheet->show();
}

void TDrawsPage::RefreshDrawTabs()
{
    if (!pgDraw)
        return;
    FRebuildingDrawTabs = true;
    pgDraw->hide();
    DetachDrawSheets();
    while (pgDraw->count() > 0) {
        QWidget *tab = pgDraw->widget(0);
        pgDraw->removeTab(0);
        delete tab;
    }
    if (TEvent *event = SelectedEvent()) {
        TDrawList draws = event->Draws;
        draws.Sort();
        for (TDraw *draw : draws) {
            for (TDravoDraw *sheet : DrawViews(draw)) {
                auto *tab = new QWidget;
                auto *layout = new QVBoxLayout(tab);
                layout->setContentsMargins(0, 0, 0, 0);
                // A sheet lent to another window stays there; its tab
                // waits empty until it is given back.
                if (sheet->parentWidget() == FDrawSheetStore)
                    PlaceSheetOnTab(sheet, tab);
                pgDraw->addTab(tab, DrawTabCaption(*sheet, *pgDraw));
            }
        }
        if (event->LastVisibleDraw >= 0 && event->LastVisibleDraw < pgDraw->count())
            pgDraw->setCurrentIndex(event->LastVisibleDraw);
    }
    if (pgDraw->count() == 0) {
        auto *tab = new QWidget;
        auto *label = new QLabel(QStringLiteral("No draws"), tab);
        label->setObjectName(QStringLiteral("lblNoDraws"));
        label->move(8, 16);
        pgDraw->addTab(tab, QString());
    }
    pgDraw->show();
    FRebuildingDrawTabs = false;
}

void TDrawsPage::ReleaseDrawViews()
{
    const TEvent *event = SelectedEvent();
    FSelectedEventID = event ? event->ID : 0;
    FRebuildingDrawTabs = true;
    DetachDrawSheets();
    while (pgDraw->count() > 0) {
        QWidget *tab = pgDraw->widget(0);
        pgDraw->removeTab(0);
        delete tab;
    }
    {
        const QSignalBlocker blocker(tvEvent);
        tvEvent->clear();
    }
    // Every sheet lets go of its records now. A lent one goes at once:
    // its loan sees it gone. The others wait in the store and are freed
    // from the event loop, after the new tournament's lists.
    for (const std::vector<TDravoDraw *> &sheets : std::as_const(FDrawViews))
        for (TDravoDraw *sheet : sheets) {
            sheet->LetGo();
            if (sheet->parentWidget() != FDrawSheetStore) {
                delete sheet;
                continue;
            }
            sheet->OnRemoveFromDraw = nullptr;
            FRetiredSheets.emplace_back(sheet);
        }
    FDrawViews.clear();
    if (!FRetiredSheets.empty())
        FRetireTimer->start();
    FRebuildingDrawTabs = false;
}

void TDrawsPage::FreeRetiredSheets()
{
    int freed = 0;
    while (!FRetiredSheets.empty() && freed < RetiredSheetsPerTurn) {
        QPointer<TDravoDraw> sheet = FRetiredSheets.back();
        FRetiredSheets.pop_back();
        if (sheet) {
            delete sheet.data();
            ++freed;
        }
    }
    if (!FRetiredSheets.empty())
        FRetireTimer->start();
}

void TDrawsPage::ShowMatchInDraw(TMatch *AMatch)
{
    if (!AMatch)
        return;
    // Showing the page puts the tabs up again.
    if (OnShowPage)
        OnShowPage(this);
    else
        RefreshDrawTabs();
    TDraw *draw = AMatch->Draw();
    QTreeWidgetItem *node = FindDrawTreeNode(*tvEvent, draw ? draw->Event : nullptr);
    if (!node)
        return;
    // Selecting the node puts the event's sheets on the tabs.
    if (tvEvent->currentItem() != node)
        tvEvent->setCurrentItem(node);
    tvEvent->scrollToItem(node);
    // The tabs made the draw's sheets when they put them up.
    const std::vector<TDravoDraw *> sheets = DrawViews(draw);
    for (int i = 0; i < pgDraw->count(); ++i) {
        for (TDravoDraw *sheet : sheets) {
            if (sheet->parentWidget() != pgDraw->widget(i) || !sheet->SelectMatch(AMatch))
                continue;
            pgDraw->setCurrentIndex(i);
            sheet->ShowOpponent(AMatch);
            if (sheet->focusPolicy() != Qt::NoFocus && sheet->isEnabled())
                sheet->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

std::unique_ptr<TDrawSheetLoan> TDrawsPage::LendDrawSheet(TDraw *ADraw, QWidget *ABorrower)
{
    const std::vector<TDravoDraw *> sheets = DrawViews(ADraw);
    if (sheets.empty() || !ABorrower)
        return nullptr;
    return std::make_unique<TDrawSheetLoan>(FDrawSheetStore, sheets.front(), ABorrower);
}

bool TDrawsPage::CanShowRoundRobinResults(const TMatch *AMatch) const
{
    // The results window shows the pool's sheet: a pool without one has
    // nothing to show.
    const TDraw *draw = AMatch ? AMatch->Draw() : nullptr;
    return draw && draw->IsRoundRobin() && !DrawSheetPlans(*draw).empty();
}

void TDrawsPage::ShowRoundRobinResults(TMatch *AMatch)
{
    if (!CanShowRoundRobinResults(AMatch))
        return;
    TDraw *draw = AMatch->Draw();
    const QString drawName = draw->Name;
    FSession.WriteLog(QStringLiteral("Round robin results opened for ") + drawName);
    try {
        auto form =
            std::make_unique<TfrmRoundRobinResults>(StationDialogParent(window()), FImages.Small, FSession.Clock());
        // Declared after the window, the loan ends first: the sheet is back
        // on its tab, with the page's handlers, before the window goes,
        // also when showing it fails.
        const std::unique_ptr<TDrawSheetLoan> loan = LendDrawSheet(draw, form.get());
        if (!loan || !loan->Sheet())
            return;
        form->SetDravoDraw(loan->Sheet());
        form->exec();
    } catch (const std::exception &e) {
        FSession.WriteLog(QStringLiteral("Round robin results ") + drawName + QStringLiteral(" ERROR ") +
                          QString::fromUtf8(e.what()));
        ShowStationMessage(TMsgDlgType::mtError, QString::fromUtf8(e.what()));
    }
}

TDrawSheetLoan::TDrawSheetLoan(QWidget *AStore, TDravoDraw *ASheet, QWidget *ABorrower)
    : FStore(AStore), FSheet(ASheet), FHome(ASheet ? ASheet->parentWidget() : nullptr)
{
    if (!ASheet || !ABorrower)
        return;
    ASheet->setParent(ABorrower);
    ASheet->show();
    // A borrower freed with the sheet still in it gives the sheet back
    // first, before its children go.
    FBorrowerGone = QObject::connect(ABorrower, &QObject::destroyed, ASheet, [this] { GiveBack(); });
}

TDrawSheetLoan::~TDrawSheetLoan()
{
    GiveBack();
}

TDravoDraw *TDrawSheetLoan::Sheet() const
{
    return FSheet.data();
}

void TDrawSheetLoan::GiveBack()
{
    QObject::disconnect(FBorrowerGone);
    TDravoDraw *sheet = FSheet.data();
    FSheet = nullptr;
    if (!sheet)
        return;
    QWidget *home = FHome ? FHome.data() : FStore.data();
    if (!home) {
        // Neither the tab nor the page is left: nothing owns it now.
        delete sheet;
        return;
    }
    sheet->hide();
    sheet->setParent(home);
    if (home != FStore.data()) {
        if (QLayout *layout = home->layout())
            layout->addWidget(sheet);
        sheet->show();
    }
    sheet->OnMouseDown = nullptr;
    sheet->viewport()->update();
}

// ---------------------------------------------------------------------------
// A sheet on paper and in a file

namespace {

// The HTML page around a sheet's table: its name as the title, and the
// frame classes of its cells drawn as borders.
QStringList SheetHTMLDocument(const QString &ATitle, const QStringList &ATable)
{
    QStringList page;
    page << QStringLiteral("<!DOCTYPE html>") << QStringLiteral("<html>") << QStringLiteral("<head>")
         << QStringLiteral("<meta charset=\"utf-8\">")
         << QStringLiteral("<title>%1</title>").arg(ATitle.toHtmlEscaped()) << QStringLiteral("<style>")
         << QStringLiteral("td { font-family: '%1', sans-serif; font-size: 8pt; overflow: hidden; }")
                .arg(ReportFaceFamily(TReportFace::DejaVuSans));
    static const char sides[] = {'t', 'b', 'l', 'r'};
    static const char *const names[] = {"top", "bottom", "left", "right"};
    for (int set = 1; set < 16; ++set) {
        QString letters, rules;
        for (int i = 0; i < 4; ++i)
            if (set & (1 << i)) {
                letters += QLatin1Char(sides[i]);
                rules += QStringLiteral(" border-%1: 1px solid black;").arg(QLatin1String(names[i]));
            }
        page << QStringLiteral(".border%1 {%2 }").arg(letters, rules);
    }
    page << QStringLiteral("</style>") << QStringLiteral("</head>") << QStringLiteral("<body>") << ATable
         << QStringLiteral("</body>") << QStringLiteral("</html>");
    return page;
}

// The draw's name as a file name with AExtension: the characters a file
// name cannot hold on the desks' systems become "_"; "draw" for a draw
// without a name.
QString SheetFileName(const QString &ADrawName, const QString &AExtension)
{
    QString name = ADrawName.simplified();
    for (QChar &c : name)
        if (c < QLatin1Char(' ') || QStringLiteral("/\\:*?\"<>|").contains(c))
            c = QLatin1Char('_');
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    if (name.isEmpty())
        name = QStringLiteral("draw");
    return name.left(200) + AExtension;
}

// The style sheet around the sheet's rows: a draw document renders as the
// sheet's table.
QStringList SheetXSLDocument(const QStringList &ARows)
{
    QStringList sheet;
    sheet << QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")
          << QStringLiteral("<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">")
          << QStringLiteral("<xsl:template match=\"/\">")
          << QStringLiteral("  <table border=\"0\" cellspacing=\"0\" cellpadding=\"1\">") << ARows
          << QStringLiteral("  </table>") << QStringLiteral("</xsl:template>") << QStringLiteral("</xsl:stylesheet>");
    return sheet;
}

} // namespace

void TDrawsPage::AddSheetCommands(TDravoDraw *ASheet)
{
    ASheet->ShowDebugCommands = FShowDebugCommands;
    QMenu *menu = ASheet->ActionMenu();
    menu->addSeparator();
    struct TCommand {
        const char *Name;
        const char *Text;
        void (TDrawsPage::*Run)(TDravoDraw *);
    };
    static constexpr TCommand commands[] = {
        {"SheetPrint", "Print...", nullptr},
        {"SheetPreview", "Preview...", nullptr},
        {"SheetExportHTML", "Export HTML...", &TDrawsPage::ExportDrawSheetHTML},
        {"SheetExportXSL", "Export XSL...", &TDrawsPage::ExportDrawSheetXSL},
    };
    QPointer<TDravoDraw> sheet(ASheet);
    for (const TCommand &c : commands) {
        QAction *action = menu->addAction(QString::fromLatin1(c.Text));
        action->setObjectName(QString::fromLatin1(c.Name));
        const bool preview = QLatin1String(c.Name) == QLatin1String("SheetPreview");
        const auto run = c.Run;
        connect(action, &QAction::triggered, this, [this, sheet, run, preview] {
            if (!sheet)
                return;
            if (run)
                (this->*run)(sheet.data());
            else
                PrintDrawSheet(sheet.data(), preview);
        });
    }
    ASheet->OnExportXSL = [this](TDravoDraw *sender) { ExportDrawSheetXSL(sender); };
    ASheet->OnZoomChanged = [this](TDravoDraw *, int) { UpdateStatusText(); };
}

TDravoDraw *TDrawsPage::ShownSheet() const
{
    QWidget *tab = pgDraw ? pgDraw->currentWidget() : nullptr;
    if (!tab)
        return nullptr;
    for (QObject *child : tab->children())
        if (auto *sheet = dynamic_cast<TDravoDraw *>(child))
            return sheet;
    return nullptr;
}

void TDrawsPage::PrintDrawSheet(TDravoDraw *ASheet, bool APreview)
{
    if (!ASheet || !ASheet->Draw)
        return;
    try {
        TqrDrawSheet report(*ASheet);
        InitReportPrinter(report.Printer());
        if (OnSheetReport) {
            OnSheetReport(report, APreview);
        } else if (APreview) {
            PreviewReportModal(report, window());
        } else {
            // The preview's own printer choice and print, its window unseen.
            TQRDravoPreview preview(report, window());
            preview.Prepare();
            preview.PrintReport();
        }
    } catch (const std::exception &e) {
        ShowStationMessage(TMsgDlgType::mtError, QString::fromUtf8(e.what()));
    }
}

void TDrawsPage::ExportDrawSheetHTML(TDravoDraw *ASheet)
{
    WriteSheetFile(ASheet, false);
}

void TDrawsPage::ExportDrawSheetXSL(TDravoDraw *ASheet)
{
    WriteSheetFile(ASheet, true);
}

void TDrawsPage::WriteSheetFile(TDravoDraw *ASheet, bool AXSL)
{
    if (!ASheet || !ASheet->Draw)
        return;
    const QString title = AXSL ? QStringLiteral("Export XSL") : QStringLiteral("Export HTML");
    const QString filter =
        AXSL ? QStringLiteral("XSL style sheet (*.xsl)") : QStringLiteral("HTML page (*.html *.htm)");
    const QString proposed =
        AXSL ? QStringLiteral("draw.xsl") : SheetFileName(ASheet->DrawName(), QStringLiteral(".html"));
    const QString fileName = AskSaveFileName
                                 ? AskSaveFileName(title, filter, proposed)
                                 : QFileDialog::getSaveFileName(StationDialogParent(window()), title, proposed, filter);
    if (fileName.isEmpty())
        return;
    QStringList table;
    if (AXSL)
        ASheet->AsXSL(&table);
    else
        ASheet->AsHTML(&table);
    const QStringList lines = AXSL ? SheetXSLDocument(table) : SheetHTMLDocument(ASheet->DrawName(), table);
    QSaveFile file(fileName);
    bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    if (written) {
        const QByteArray text = (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
        written = file.write(text) == text.size() && file.commit();
    }
    if (!written)
        ShowStationMessage(TMsgDlgType::mtError, QStringLiteral("The file %1 could not be written.").arg(fileName));
}

QString TDrawsPage::StatusText() const
{
    // The page in view in its window (the window itself may be hidden).
    const TDravoDraw *sheet = isVisibleTo(window()) ? ShownSheet() : nullptr;
    if (!sheet || sheet->Zoom() == 100)
        return QString();
    return QStringLiteral("Zoom %1 %").arg(sheet->Zoom());
}

void TDrawsPage::UpdateStatusText() const
{
    if (OnStatusText)
        OnStatusText(StatusText());
}

void TDrawsPage::showEvent(QShowEvent *AEvent)
{
    QWidget::showEvent(AEvent);
    UpdateStatusText();
}

void TDrawsPage::hideEvent(QHideEvent *AEvent)
{
    QWidget::hideEvent(AEvent);
    if (OnStatusText)
        OnStatusText(QString());
}
