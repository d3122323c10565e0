#pragma once
// TMatchListView: one of the main window's match lists: a read-only table
// of whole rows over a TMatchListModel, one row selected at a time, rows
// painted by TMatchRowDelegate. Enter acts as a double click (OnOpen);
// Ctrl+Up and Ctrl+Down ask to move the selected match (OnMove, -1 or 1)
// and are consumed; the right button on a match's row selects that row
// and asks for the context menu (OnContextMenu), on empty space nothing;
// over the note column the tool tip is the match's note.

#include <QTableView>

#include <functional>

class TMatch;
class TMatchListModel;

class TMatchListView : public QTableView {
public:
    explicit TMatchListView(QWidget *AParent = nullptr);

    TMatchListModel *MatchModel() const;
    // The selected row's match, or null.
    TMatch *SelectedMatch() const;
    int SelectedRow() const;
    // Focuses and selects the row (none for -1) and scrolls it into view.
    void SelectRow(int row);
    // Sizes the columns from the model's widths, fixed widths kept fixed,
    // each at least as wide as its caption; the Time and Court columns at
    // least as wide as the widest text of their cells (WholeTextWidth), so
    // that a time or a court is never cut; an officials' column that no
    // row fills as wide as its caption. When the list is narrower than
    // all of them, the wide columns give way (FitColumns), each down to a
    // floor, so that every column stays in view from the window's first
    // size up (below, the list scrolls); when it is wider, the room left
    // goes to the Draw column (up to twice its width), then to the two
    // sides, so the columns fill the list. Again whenever the list's
    // width changes, and once the rows' texts have changed (a zero-time
    // turn later, so that a run of saves is measured once).
    void ApplyColumnWidths();
    void FitColumns();
    // The least width of the column of the tag that shows every cell's text
    // whole: its indent (a court's icon included), the widest text of the
    // rows, and a small gap; 0 for the columns whose texts may be cut.
    int WholeTextWidth(int tag);

    void setModel(QAbstractItemModel *AModel) override;

    std::function<void(TMatchListView *)> OnOpen;
    std::function<void(TMatchListView *, int direction)> OnMove;
    std::function<void(TMatchListView *, const QPoint &globalPos)> OnContextMenu;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void updateGeometries() override;

private:
    void RowTextsChanged();
    void MeasureWholeTexts();

    int FFittedWidth = -1;
    // The whole widths of the Time and Court columns, measured while
    // FTextsMeasured holds.
    bool FTextsMeasured = false;
    bool FRefitQueued = false;
    int FTimeWidth = 0;
    int FCourtWidth = 0;
    // Whether a row names a first or a second official.
    bool FHasOfficial[2] = {false, false};
    QMetaObject::Connection FModelConnections[5];
};
