#pragma once
// TMatchListView: one of the main window's match lists: a read-only table
// of whole rows over a TMatchListModel, one row selected at a time, rows
// painted by TMatchRowDelegate. Enter acts as a double click (OnOpen);
// Ctrl+Up and Ctrl+Down ask to move the selected match (OnMove, -1 or 1)
// and are consumed; the right button on a match's row selects that row
// and asks for the context menu (OnContextMenu), on empty space nothing;
// over the note column the tool tip is the match's note, over a cell that
// does not show its whole text (cut, or a draw in its event-first form)
// that text.

#include <QTableView>

#include <functional>
#include <memory>
#include <vector>

class TMatch;
class TMatchListModel;
class TTextWidths;

class TMatchListView : public QTableView {
public:
    explicit TMatchListView(QWidget *AParent = nullptr);
    ~TMatchListView() override;

    TMatchListModel *MatchModel() const;
    // The selected row's match, or null.
    TMatch *SelectedMatch() const;
    int SelectedRow() const;
    // Focuses and selects the row (none for -1) and scrolls it into view.
    void SelectRow(int row);
    // Sizes the columns by their fit (TColumnFit): fixed widths kept, each
    // column at least as wide as its caption; the time, match number, court
    // and score at least as wide as the widest text of their cells
    // (WholeTextWidth), so that none is cut; the sides, officials and
    // location no wider than theirs. When the list is narrower than all
    // of them, the officials, location and sides give way (FitColumns),
    // each down to a floor, and the draw no further than the widest of its
    // events' own names, so that every column stays in view from the
    // window's first size up (below, the list scrolls); the draw takes
    // what is left, and where it is narrower than its widest display
    // name, every draw shows its event's own name first
    // (TMatchListModel::SetDrawNamesEventFirst). Again whenever the list's
    // width changes, and once the rows' texts have changed (a zero-time
    // turn later, so that a run of saves is measured once).
    void ApplyColumnWidths();
    void FitColumns();
    // The least width of the column of the tag that shows every cell's
    // text whole, as painted: its indent (a court's icon, a side's flags
    // and marks included), the widest text of the rows, and a small gap;
    // 0 when no row has a text there.
    int WholeTextWidth(int tag);

    // The tool tip over the point of the viewport: the note over the note
    // column, the whole text over a cell that does not show it; empty
    // where there is none.
    QString ToolTipAt(const QPoint &APos) const;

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
    void changeEvent(QEvent *event) override;
    void updateGeometries() override;

private:
    void RowTextsChanged();
    void MeasureWholeTexts();
    // The draw column's form for its width.
    void FollowDrawWidth(int column, int width);

    int FFittedWidth = -1;
    // The whole widths of the columns (WholeTextWidth, by column) and the
    // width of the widest event's own name of the draw column, measured
    // while FTextsMeasured holds.
    bool FTextsMeasured = false;
    bool FRefitQueued = false;
    std::vector<int> FWholeWidths;
    // The measured columns that no row fills (an officials' column of a
    // tournament without officials).
    std::vector<bool> FNoText;
    int FDrawFloor = 0;
    std::unique_ptr<TTextWidths> FTextWidths;
    QMetaObject::Connection FModelConnections[5];
};
