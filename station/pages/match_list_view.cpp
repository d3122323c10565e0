#include "station/pages/match_list_view.h"

#include "model/draws/match.h"
#include "station/pages/match_columns.h"
#include "station/pages/match_list_model.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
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
    if (available == FFittedWidth)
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
        widths[c] = fixed ? column.Width : std::max(column.Width, metrics.horizontalAdvance(column.Caption) + 16);
        total += widths[c];
    }
    // When the list is too narrow for every column, the wide ones give
    // way first, down to a floor, so that the last columns (the finished
    // list's score and duration) stay in view: the sides, the officials,
    // the location, the draw, the time.
    struct TGroup {
        std::vector<int> Tags;
        int Floor;
    };
    const TGroup groups[] = {{{mcSide1, mcSide2}, 120},
                             {{mcOfficial1, mcOfficial2}, 80},
                             {{mcLocation}, 70},
                             {{mcDraw}, 70},
                             {{mcTime}, 100}};
    int excess = total - available;
    for (const TGroup &group : groups) {
        if (excess <= 0)
            break;
        std::vector<size_t> members;
        for (size_t c = 0; c < columns.size(); ++c)
            for (int tag : group.Tags)
                if (columns[c].Tag == tag && widths[c] > group.Floor)
                    members.push_back(c);
        // An even share of what is missing from each, as far as its floor.
        for (size_t i = 0; i < members.size() && excess > 0; ++i) {
            const size_t c = members[i];
            const int share = (excess + int(members.size() - i) - 1) / int(members.size() - i);
            const int take = std::min(share, widths[c] - group.Floor);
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
