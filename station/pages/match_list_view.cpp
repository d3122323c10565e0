#include "station/pages/match_list_view.h"

#include "model/draws/match.h"
#include "model/schedule/court.h"
#include "station/pages/match_columns.h"
#include "station/pages/match_list_model.h"
#include "station/pages/match_row_painter.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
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
}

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
    FTimeWidth = 0;
    FCourtWidth = 0;
    FHasOfficial[0] = FHasOfficial[1] = false;
    const TMatchListModel *m = MatchModel();
    if (!m)
        return;
    // As the rows paint them: the view's font, the text 4 pixels in; a
    // court's name 20 pixels in, after the court icon a called match shows
    // (room kept for it whether or not the match is called yet, so the
    // column does not move when a match is called); then a gap of 5 and
    // the grid line.
    const QFontMetrics metrics(font());
    constexpr int gap = 6;
    // A court's name may be as long as a host sends it: past this it ends
    // in an ellipsis, as the other names of the lists do.
    constexpr int widestCourt = 200;
    int time = 0;
    int court = 0;
    const bool hasTime = m->ColumnOfTag(mcTime) >= 0;
    const bool hasCourt = m->ColumnOfTag(mcCourt) >= 0;
    // A time's text is made from the match's play time and its place in
    // the order of play, a court's from the court: each such pair and each
    // court is measured once a pass (a list holds thousands of matches at
    // a few hundred times, and text is slow to measure).
    QSet<std::pair<TDateTime, const void *>> timesSeen;
    QSet<const TCourt *> courtsSeen;
    for (int row = 0; row < m->rowCount(); ++row) {
        const TMatch *match = m->MatchAt(row);
        if (!match)
            continue;
        FHasOfficial[0] = FHasOfficial[0] || match->Official1();
        FHasOfficial[1] = FHasOfficial[1] || match->Official2();
        if (hasTime) {
            const std::pair<TDateTime, const void *> key(match->PlayTime(),
                                                         match->OrderOfPlayItems.LastScheduledItem());
            if (!timesSeen.contains(key)) {
                timesSeen.insert(key);
                time = std::max(time, metrics.horizontalAdvance(MatchCellText(*match, mcTime)));
            }
        }
        if (hasCourt && match->Court() && !courtsSeen.contains(match->Court())) {
            courtsSeen.insert(match->Court());
            court = std::max(court, std::min(metrics.horizontalAdvance(
                                                 FittedListText(MatchCellText(*match, mcCourt), metrics, widestCourt)),
                                             widestCourt));
        }
    }
    FTimeWidth = time > 0 ? 4 + time + gap : 0;
    FCourtWidth = court > 0 ? 20 + court + gap : 0;
}

int TMatchListView::WholeTextWidth(int tag)
{
    if (!FTextsMeasured)
        MeasureWholeTexts();
    if (tag == mcTime)
        return FTimeWidth;
    if (tag == mcCourt)
        return FCourtWidth;
    return 0;
}

void TMatchListView::ApplyColumnWidths()
{
    const TMatchListModel *m = MatchModel();
    if (!m)
        return;
    for (int c = 0; c < int(m->Columns().size()); ++c) {
        const TMatchColumn &column = m->Columns()[size_t(c)];
        const bool fixed = column.MinWidth > 0 && column.MinWidth == column.MaxWidth;
        horizontalHeader()->setSectionResizeMode(c, fixed ? QHeaderView::Fixed : QHeaderView::Interactive);
    }
    FFittedWidth = -1;
    FitColumns();
}

void TMatchListView::FitColumns()
{
    const TMatchListModel *m = MatchModel();
    if (!m)
        return;
    const int available = viewport()->width();
    // The whole widths of the times and courts, measured again when the
    // rows' texts changed.
    const int timeBefore = FTimeWidth;
    const int courtBefore = FCourtWidth;
    const bool officialsBefore[2] = {FHasOfficial[0], FHasOfficial[1]};
    if (!FTextsMeasured)
        MeasureWholeTexts();
    if (available == FFittedWidth && FTimeWidth == timeBefore && FCourtWidth == courtBefore &&
        FHasOfficial[0] == officialsBefore[0] && FHasOfficial[1] == officialsBefore[1])
        return;
    FFittedWidth = available;
    const std::vector<TMatchColumn> &columns = m->Columns();
    // A caption never wider than its column: the widths were made for a
    // narrower font than many systems have.
    const QFontMetrics metrics(horizontalHeader()->font());
    std::vector<int> widths(columns.size());
    int total = 0;
    for (size_t c = 0; c < columns.size(); ++c) {
        const TMatchColumn &column = columns[c];
        const bool fixed = column.MinWidth > 0 && column.MinWidth == column.MaxWidth;
        const int caption = metrics.horizontalAdvance(column.Caption) + 16;
        widths[c] = fixed ? column.Width : std::max(column.Width, caption);
        // A time or a court is read whole: when it starts, where.
        widths[c] = std::max(widths[c], WholeTextWidth(column.Tag));
        // An officials' column that no row fills needs room for its caption
        // only; the room goes to the texts that are cut.
        if ((column.Tag == mcOfficial1 && !FHasOfficial[0]) || (column.Tag == mcOfficial2 && !FHasOfficial[1]))
            widths[c] = caption;
        total += widths[c];
    }
    // When the list is too narrow for every column, the wide ones give
    // way first, down to a floor, so that the last columns (the finished
    // list's score and duration) stay in view: the sides, the officials,
    // the location, the draw; when that is not yet enough, the officials
    // down to their captions (a floor of 0). The time and the court never
    // give way.
    struct TGroup {
        std::vector<int> Tags;
        int Floor;
    };
    const TGroup groups[] = {{{mcSide1, mcSide2}, 120},
                             {{mcOfficial1, mcOfficial2}, 80},
                             {{mcLocation}, 70},
                             {{mcDraw}, 70},
                             {{mcOfficial1, mcOfficial2}, 0}};
    int excess = total - available;
    for (const TGroup &group : groups) {
        if (excess <= 0)
            break;
        std::vector<size_t> members;
        std::vector<int> floors(columns.size());
        for (size_t c = 0; c < columns.size(); ++c) {
            floors[c] = std::max(group.Floor, metrics.horizontalAdvance(columns[c].Caption) + 16);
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
    // Room left over goes to the texts that are cut first: the Draw
    // column (event and weight class) up to twice its width, then the two
    // sides share the rest, so that the list fills its window.
    int spare = -excess;
    for (size_t c = 0; c < columns.size() && spare > 0; ++c)
        if (columns[c].Tag == mcDraw) {
            const int add = std::min(spare, widths[c]);
            widths[c] += add;
            spare -= add;
        }
    std::vector<size_t> sides;
    for (size_t c = 0; c < columns.size(); ++c)
        if (columns[c].Tag == mcSide1 || columns[c].Tag == mcSide2)
            sides.push_back(c);
    for (size_t i = 0; i < sides.size() && spare > 0; ++i) {
        const int add = spare / int(sides.size() - i);
        widths[sides[i]] += add;
        spare -= add;
    }
    for (size_t c = 0; c < columns.size(); ++c)
        setColumnWidth(int(c), widths[c]);
}

void TMatchListView::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    FitColumns();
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

bool TMatchListView::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const QModelIndex under = indexAt(help->pos());
        const TMatchListModel *m = MatchModel();
        if (m && under.isValid() && m->ColumnTag(under.column()) == mcNote) {
            if (const TMatch *match = m->MatchAt(under.row())) {
                const QString note = match->Note.trimmed();
                if (note.isEmpty())
                    QToolTip::hideText();
                else
                    QToolTip::showText(help->globalPos(), note, viewport(), visualRect(under));
                return true;
            }
        }
    }
    return QTableView::viewportEvent(event);
}
