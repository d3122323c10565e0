#include "station/pages/match_list_view.h"

#include "common/datetime.h"
#include "model/competition/event.h"
#include "model/draws/draw.h"
#include "model/draws/match.h"
#include "model/people/official.h"
#include "model/schedule/court.h"
#include "model/schedule/location.h"
#include "station/pages/match_columns.h"
#include "station/pages/match_list_model.h"
#include "station/pages/match_row_painter.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QSet>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <vector>

TMatchListView::TMatchListView(QWidget *AParent) : QTableView(AParent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(true);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(19);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(false);
    // The icon columns are 20 pixels wide, below the style's usual least.
    horizontalHeader()->setMinimumSectionSize(20);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    FTextWidths = std::make_unique<TTextWidths>();
    // A draw column made narrower or wider by hand changes its form too.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int column, int, int width) { FollowDrawWidth(column, width); });
}

TMatchListView::~TMatchListView() = default;

TMatchListModel *TMatchListView::MatchModel() const
{
    return dynamic_cast<TMatchListModel *>(model());
}

int TMatchListView::SelectedRow() const
{
    const QModelIndex current = currentIndex();
    if (!current.isValid() || !selectionModel() || !selectionModel()->isRowSelected(current.row(), QModelIndex()))
        return -1;
    return current.row();
}

TMatch *TMatchListView::SelectedMatch() const
{
    const TMatchListModel *m = MatchModel();
    return m ? m->MatchAt(SelectedRow()) : nullptr;
}

void TMatchListView::SelectRow(int row)
{
    if (!model())
        return;
    if (row < 0 || row >= model()->rowCount()) {
        clearSelection();
        return;
    }
    const QModelIndex index = model()->index(row, 0);
    setCurrentIndex(index);
    selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(index);
}

void TMatchListView::setModel(QAbstractItemModel *AModel)
{
    for (QMetaObject::Connection &c : FModelConnections)
        disconnect(c);
    QTableView::setModel(AModel);
    FTextsMeasured = false;
    FTextWidths->Forget();
    if (!AModel)
        return;
    // A time, a court or the rows themselves changed: measured again.
    const auto changed = [this] { RowTextsChanged(); };
    FModelConnections[0] = connect(AModel, &QAbstractItemModel::modelReset, this, changed);
    FModelConnections[1] = connect(AModel, &QAbstractItemModel::dataChanged, this, changed);
    FModelConnections[2] = connect(AModel, &QAbstractItemModel::rowsInserted, this, changed);
    FModelConnections[3] = connect(AModel, &QAbstractItemModel::rowsRemoved, this, changed);
    FModelConnections[4] = connect(AModel, &QAbstractItemModel::layoutChanged, this, changed);
}

void TMatchListView::RowTextsChanged()
{
    FTextsMeasured = false;
    // Let go of (another tournament's players): what was kept of them goes.
    if (const TMatchListModel *m = MatchModel(); !m || !m->List())
        FTextWidths->Forget();
    if (FRefitQueued)
        return;
    FRefitQueued = true;
    QTimer::singleShot(0, this, [this] {
        FRefitQueued = false;
        // A list out of sight is measured when it is shown.
        if (isVisible())
            FitColumns();
    });
}

void TMatchListView::MeasureWholeTexts()
{
    FTextsMeasured = true;
    const TMatchListModel *m = MatchModel();
    FWholeWidths.assign(m ? m->Columns().size() : 0, 0);
    FNoText.assign(FWholeWidths.size(), false);
    FDrawFloor = 0;
    if (!m)
        return;
    // As the rows paint them: the view's font, each text after its indent
    // (TMatchRowDelegate::TextCellWidth), a side with its flags and marks.
    const QFont listFont = font();
    const auto *rows = dynamic_cast<const TMatchRowDelegate *>(itemDelegate());
    const TDateTime now = Now();
    TTextWidths &widths = *FTextWidths;
    widths.UseFont(listFont);
    const auto width = [&](const QString &text) { return widths.Width(text); };
    // A court's name may be as long as a host sends it: past this it ends
    // in an ellipsis, as the other names of the lists do.
    constexpr int widestCourt = 200;
    // By tag: the widest text (a side's whole cell width).
    QHash<int, int> widest;
    int eventName = 0;
    const auto widen = [&](int tag, int w) {
        int &most = widest[tag];
        most = std::max(most, w);
    };
    const auto has = [m](int tag) { return m->ColumnOfTag(tag) >= 0; };
    const bool hasTime = has(mcTime), hasCourt = has(mcCourt), hasDraw = has(mcDraw), hasNr = has(mcMatchNr),
               hasLocation = has(mcLocation), hasScore = has(mcScore), hasSides = has(mcSide1) || has(mcSide2),
               hasOfficials = has(mcOfficial1) || has(mcOfficial2);
    // A time's text is made from the match's play time and its place in
    // the order of play, a court's from the court, a draw's, a location's
    // and an official's from theirs: each is measured once a pass (a list
    // holds thousands of matches at a few hundred times), and each text
    // once a run (TTextWidths).
    QSet<std::pair<TDateTime, const void *>> timesSeen;
    QSet<const void *> seen;
    for (int row = 0; row < m->rowCount(); ++row) {
        const TMatch *match = m->MatchAt(row);
        if (!match)
            continue;
        if (hasTime) {
            const std::pair<TDateTime, const void *> key(match->PlayTime(),
                                                         match->OrderOfPlayItems.LastScheduledItem());
            if (!timesSeen.contains(key)) {
                timesSeen.insert(key);
                widen(mcTime, width(MatchCellText(*match, mcTime)));
            }
        }
        if (hasNr)
            widen(mcMatchNr, width(match->MatchNrStr()));
        if (hasCourt && match->Court() && !seen.contains(match->Court())) {
            seen.insert(match->Court());
            widen(mcCourt, std::min(width(MatchCellText(*match, mcCourt)), widestCourt));
        }
        if (hasDraw && match->Draw() && !seen.contains(match->Draw())) {
            const TDraw *draw = match->Draw();
            seen.insert(draw);
            widen(mcDraw, width(draw->DrawName()));
            eventName = std::max(
                eventName, width(draw->Event && !draw->Event->Name.isEmpty() ? draw->Event->Name : draw->DrawName()));
        }
        if (hasLocation && match->CalcLocation() && !seen.contains(match->CalcLocation())) {
            seen.insert(match->CalcLocation());
            widen(mcLocation, width(MatchCellText(*match, mcLocation)));
        }
        if (hasOfficials) {
            const TOfficial *officials[2] = {match->Official1(), match->Official2()};
            for (int i = 0; i < 2; ++i)
                if (officials[i]) {
                    // Seen once for each column it stands in.
                    const void *key = reinterpret_cast<const char *>(officials[i]) + i;
                    if (!seen.contains(key)) {
                        seen.insert(key);
                        widen(i == 0 ? mcOfficial1 : mcOfficial2,
                              width(MatchCellText(*match, i == 0 ? mcOfficial1 : mcOfficial2)));
                    }
                }
        }
        if (hasScore)
            widen(mcScore, width(MatchCellText(*match, mcScore)));
        if (hasSides)
            for (const int tag : {int(mcSide1), int(mcSide2)}) {
                // The whole cell, flags and marks with the names.
                const int cell = rows ? rows->SideCellWidth(*match, tag == mcSide1, now, widths)
                                      : TMatchRowDelegate::TextCellWidth(tag, width(MatchCellText(*match, tag)));
                widen(tag, cell);
            }
    }
    for (size_t c = 0; c < m->Columns().size(); ++c) {
        const int tag = m->Columns()[c].Tag;
        const int most = widest.value(tag, 0);
        FWholeWidths[c] = tag == mcSide1 || tag == mcSide2 ? most : TMatchRowDelegate::TextCellWidth(tag, most);
        const TColumnFit fit = m->Columns()[c].Fit;
        FNoText[c] = most == 0 && tag != mcDraw && (fit == TColumnFit::Whole || fit == TColumnFit::UpToText);
    }
    FDrawFloor = TMatchRowDelegate::TextCellWidth(mcDraw, eventName);
}

int TMatchListView::WholeTextWidth(int tag)
{
    if (!FTextsMeasured)
        MeasureWholeTexts();
    const TMatchListModel *m = MatchModel();
    const int column = m ? m->ColumnOfTag(tag) : -1;
    return column >= 0 && column < int(FWholeWidths.size()) ? FWholeWidths[size_t(column)] : 0;
}

void TMatchListView::ApplyColumnWidths()
{
    const TMatchListModel *m = MatchModel();
    if (!m)
        return;
    for (int c = 0; c < int(m->Columns().size()); ++c) {
        const TMatchColumn &column = m->Columns()[size_t(c)];
        const bool fixed = column.Fit == TColumnFit::Fixed;
        horizontalHeader()->setSectionResizeMode(c, fixed ? QHeaderView::Fixed : QHeaderView::Interactive);
    }
    FFittedWidth = -1;
    FTextsMeasured = false;
    FitColumns();
}

void TMatchListView::FitColumns()
{
    TMatchListModel *m = MatchModel();
    if (!m)
        return;
    const int available = viewport()->width();
    // The whole widths, measured again when the rows' texts changed.
    const std::vector<int> wholeBefore = FWholeWidths;
    const int floorBefore = FDrawFloor;
    if (!FTextsMeasured)
        MeasureWholeTexts();
    if (available == FFittedWidth && FWholeWidths == wholeBefore && FDrawFloor == floorBefore)
        return;
    FFittedWidth = available;
    const std::vector<TMatchColumn> &columns = m->Columns();
    // A caption never wider than its column: the widths were made for a
    // narrower font than many systems have. No column narrower than the
    // header lets a section be (a court column of no caption and no court
    // would be made wider than planned, and the list wider than its window).
    const QFontMetrics metrics(horizontalHeader()->font());
    const int narrowest = horizontalHeader()->minimumSectionSize();
    std::vector<int> captions(columns.size());
    std::vector<int> widths(columns.size());
    int total = 0;
    for (size_t c = 0; c < columns.size(); ++c) {
        const TMatchColumn &column = columns[c];
        captions[c] = std::max(metrics.horizontalAdvance(column.Caption) + 16, narrowest);
        switch (column.Fit) {
        case TColumnFit::Fixed:
            widths[c] = column.Width;
            break;
        case TColumnFit::Design:
            widths[c] = std::max(column.Width, captions[c]);
            break;
        default:
            // As wide as the widest text (a column no row fills: its
            // caption).
            widths[c] = std::max(captions[c], FWholeWidths[c]);
            break;
        }
        total += widths[c];
    }
    // When the list is too narrow for every column, the names give way,
    // each down to a floor, so that the last columns (the finished list's
    // score and duration) stay in view: first the officials and the
    // location (a court tells where a match is played), then the sides,
    // then the draw as far as its events' own names; when that is not yet
    // enough, the officials and the location down to their captions, the
    // sides further, then a column that no row fills below its caption
    // (the caption's first letter and an ellipsis), and last the draw. The
    // time, the match number, the court and the score never give way.
    struct TGroup {
        std::vector<int> Tags;
        int Floor;
        // The columns without text, whatever their tag.
        bool NoText = false;
    };
    const TGroup groups[] = {{{mcOfficial1, mcOfficial2}, 80},
                             {{mcLocation}, 70},
                             {{mcSide1, mcSide2}, 120},
                             {{mcDraw}, std::max(70, FDrawFloor)},
                             {{mcOfficial1, mcOfficial2}, 0},
                             {{mcLocation}, 0},
                             {{mcSide1, mcSide2}, 80},
                             {{}, 0, true},
                             {{mcDraw}, 0}};
    int excess = total - available;
    for (const TGroup &group : groups) {
        if (excess <= 0)
            break;
        std::vector<size_t> members;
        std::vector<int> floors(columns.size());
        for (size_t c = 0; c < columns.size(); ++c) {
            if (group.NoText) {
                floors[c] =
                    std::max(metrics.horizontalAdvance(columns[c].Caption.left(1) + QChar(0x2026)) + 16, narrowest);
                if (c < FNoText.size() && FNoText[c] && widths[c] > floors[c])
                    members.push_back(c);
                continue;
            }
            floors[c] = std::max(group.Floor, captions[c]);
            for (int tag : group.Tags)
                if (columns[c].Tag == tag && widths[c] > floors[c])
                    members.push_back(c);
        }
        // An even share of what is missing from each, as far as its floor.
        for (size_t i = 0; i < members.size() && excess > 0; ++i) {
            const size_t c = members[i];
            const int share = (excess + int(members.size() - i) - 1) / int(members.size() - i);
            const int take = std::min(share, widths[c] - floors[c]);
            widths[c] -= take;
            excess -= take;
        }
    }
    // The room left over goes to the draw (event, weight class and draw),
    // so that the list fills its window; the other columns have what their
    // texts need.
    const int draw = m->ColumnOfTag(mcDraw);
    if (excess < 0 && draw >= 0)
        widths[size_t(draw)] -= excess;
    else if (excess < 0 && !widths.empty())
        widths.back() -= excess;
    for (size_t c = 0; c < columns.size(); ++c)
        setColumnWidth(int(c), widths[c]);
    if (draw >= 0)
        FollowDrawWidth(draw, widths[size_t(draw)]);
}

void TMatchListView::FollowDrawWidth(int column, int width)
{
    TMatchListModel *m = MatchModel();
    if (!m || m->ColumnTag(column) != mcDraw || column >= int(FWholeWidths.size()))
        return;
    // Narrower than its widest display name, the column shows every draw
    // by its event's own name first, so that the events of one category
    // (whose display names start with it) stay told apart.
    const bool eventFirst = width < FWholeWidths[size_t(column)];
    if (eventFirst == m->DrawNamesEventFirst())
        return;
    m->SetDrawNamesEventFirst(eventFirst);
    viewport()->update();
}

void TMatchListView::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    FitColumns();
}

void TMatchListView::changeEvent(QEvent *event)
{
    QTableView::changeEvent(event);
    // Texts measured in another font are measured again.
    if (event->type() == QEvent::FontChange)
        RowTextsChanged();
}

void TMatchListView::showEvent(QShowEvent *event)
{
    QTableView::showEvent(event);
    // Rows that changed while the list was out of sight.
    FitColumns();
}

void TMatchListView::updateGeometries()
{
    QTableView::updateGeometries();
    // A scroll bar that came or went changed the room.
    FitColumns();
}

void TMatchListView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (OnOpen)
            OnOpen(this);
        event->accept();
        return;
    }
    if ((event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) && (event->modifiers() & Qt::ControlModifier)) {
        if (OnMove)
            OnMove(this, event->key() == Qt::Key_Up ? -1 : 1);
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void TMatchListView::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTableView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton && OnOpen)
        OnOpen(this);
}

void TMatchListView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::RightButton) {
        QTableView::mousePressEvent(event);
        return;
    }
    // The menu acts on the row under the mouse: it is selected first. On
    // empty space there is no match to act on, and every command of the
    // menu needs one: no menu, and the selection stays.
    const QModelIndex under = indexAt(event->position().toPoint());
    const TMatchListModel *m = MatchModel();
    if (m && under.isValid() && m->MatchAt(under.row())) {
        SelectRow(under.row());
        setFocus(Qt::MouseFocusReason);
        if (OnContextMenu)
            OnContextMenu(this, event->globalPosition().toPoint());
    }
    event->accept();
}

QString TMatchListView::ToolTipAt(const QPoint &APos) const
{
    const QModelIndex under = indexAt(APos);
    const TMatchListModel *m = MatchModel();
    const TMatch *match = m && under.isValid() ? m->MatchAt(under.row()) : nullptr;
    if (!match)
        return QString();
    if (m->ColumnTag(under.column()) == mcNote)
        return match->Note.trimmed();
    // A cell that does not show its whole text: the text.
    const auto *rows = dynamic_cast<const TMatchRowDelegate *>(itemDelegate());
    if (!rows)
        return QString();
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualRect(under);
    const QString whole = rows->CutCellText(option, under);
    if (whole.isEmpty())
        return QString();
    // As wide as the screen at most: a name as long as a host sends it
    // ends in an ellipsis there too.
    const QScreen *shown = screen();
    const int room = (shown ? shown->availableGeometry().width() : 1920) - 40;
    return FittedListText(whole, QFontMetrics(QToolTip::font()), room);
}

bool TMatchListView::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const QString tip = ToolTipAt(help->pos());
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, viewport(), visualRect(indexAt(help->pos())));
        return true;
    }
    return QTableView::viewportEvent(event);
}
