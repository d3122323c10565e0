/*
 * Presents a match list as a table with one whole row selected at a time and hands user actions to
 * its owner through the callbacks OnOpen, OnMove and OnContextMenu, which may be left unset. The
 * view changes no match itself. Rows become matches through MatchModel(), so with no model, or one
 * of another type, there is no selected match, no column layout and no note tip. SelectedRow() is
 * the base of SelectedMatch() and of the context menu check.
 */
#include "station/main/match_list_view.h"

#include "model/draws/match.h"
#include "station/main/match_columns.h"
#include "station/main/match_list_model.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolTip>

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
    // Rows keep this height because the vertical header, though hidden, still governs row size and
    // is fixed.
    verticalHeader()->setDefaultSectionSize(19);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
}

TMatchListModel *TMatchListView::MatchModel() const
{
    return dynamic_cast<TMatchListModel *>(model());
}

int TMatchListView::SelectedRow() const
{
    const QModelIndex current = currentIndex();
    // The current index outlives clearSelection(), so being current is not enough: the row must be
    // selected as well.
    if (!current.isValid() || !selectionModel() || !selectionModel()->isRowSelected(current.row(), QModelIndex()))
        return -1;
    return current.row();
}

TMatch *TMatchListView::SelectedMatch() const
{
    const TMatchListModel *m = MatchModel();
    // With nothing selected MatchAt gets row -1, which it has to accept.
    return m ? m->MatchAt(SelectedRow()) : nullptr;
}

void TMatchListView::SelectRow(int row)
{
    if (!model())
        return;
    // Out of range means no selection: in a list of 5 rows, both -1 and 5 clear it, and
    // SelectedRow() then gives -1.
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
        setColumnWidth(c, column.Width);
        // Equal, positive limits lock the column: 40 and 40 is fixed, while 0 and 0 or 40 and 90
        // can be dragged.
        const bool fixed = column.MinWidth > 0 && column.MinWidth == column.MaxWidth;
        horizontalHeader()->setSectionResizeMode(c, fixed ? QHeaderView::Fixed : QHeaderView::Interactive);
    }
}

void TMatchListView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (OnOpen)
            OnOpen(this);
        // Accepted even without a callback, so the key does not travel on to the parent widget.
        event->accept();
        return;
    }
    if ((event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) && (event->modifiers() & Qt::ControlModifier)) {
        // Ctrl+Up passes -1 and Ctrl+Down 1; the selection is not moved here, and the table never
        // sees the key.
        if (OnMove)
            OnMove(this, event->key() == Qt::Key_Up ? -1 : 1);
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void TMatchListView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The base class goes first, so its handling of the click is done when OnOpen runs.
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
    // A right press skips the base class and leaves the selection alone. The menu needs a selected
    // row and a match under the pointer, but these may differ: with row 2 selected, a right press
    // on row 5 opens the menu with row 2 still selected.
    const QModelIndex under = indexAt(event->position().toPoint());
    const TMatchListModel *m = MatchModel();
    if (SelectedRow() >= 0 && m && under.isValid() && m->MatchAt(under.row()) && OnContextMenu)
        OnContextMenu(this, event->globalPosition().toPoint());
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
                // A blank note hides the tip, so one from a neighbouring row does not linger.
                // Passing the cell's rectangle makes a shown tip vanish when the pointer leaves
                // that cell.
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
