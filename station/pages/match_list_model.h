#pragma once
// TMatchListModel: one of the main window's three match lists as a table
// model. It holds no rows of its own: row i is match i of the tournament's
// filtered list it reads (FilteredScheduledMatches and its twins), and its
// row count is what the tournament last reported (SetRowCount, on
// OnUpdateMatchList), so that the view is told of every change through a
// reset. A row beyond the list's count stays empty.
//
// The list's records are the tournament's: a model that follows the
// notifier (Follow) lets go of them when a reset is announced (no rows, no
// list, so no view asks for a freed record), binds again once the model is
// whole, takes the row counts the tournament reports and repaints its rows
// when a match is saved. Attach and Detach do the same by hand.
//
// The texts of DisplayRole are what the row painter draws (for tests,
// copying and accessibility); MatchRole gives the match.

#include "station/pages/match_columns.h"

#include <QAbstractTableModel>

#include <functional>
#include <vector>

class TMatch;
class TMatchList;
class TTournament;
class TTournamentNotifier;

// Which of the tournament's lists a model shows: the full list the
// tournament reports (ScheduledMatches ...) and the filtered twin it reads
// (FilteredScheduledMatches ...).
struct TMatchListSource {
    std::function<const TMatchList *(const TTournament &)> Reported;
    std::function<const TMatchList *(const TTournament &)> Shown;
};

class TMatchListModel : public QAbstractTableModel {
public:
    static constexpr int MatchRole = Qt::UserRole + 1;
    static constexpr int TagRole = Qt::UserRole + 2;

    explicit TMatchListModel(QObject *AParent = nullptr);

    // The list read; not owned. Resets the model with the list's count.
    void Attach(const TMatchList *list);
    // No list, no rows.
    void Detach();
    // Follows the notifier's tournament: bound to the source's list now and
    // after every reset, let go of it when one is announced.
    void Follow(TTournamentNotifier &notifier, TMatchListSource source);
    const TMatchList *List() const { return FList; }

    void SetColumns(std::vector<TMatchColumn> columns);
    const std::vector<TMatchColumn> &Columns() const { return FColumns; }
    int ColumnTag(int column) const;
    // The first column with the tag, or -1.
    int ColumnOfTag(int tag) const;

    // Whether the draw column shows each draw's name with its event's own
    // name first (TDraw::DrawNameEventFirst): the view says so when the
    // column is narrower than its display names, and repaints.
    void SetDrawNamesEventFirst(bool AEventFirst);
    bool DrawNamesEventFirst() const { return FDrawNamesEventFirst; }
    // The text the row painter draws in the cell: MatchCellText, the draw's
    // name in the form the column shows.
    QString ShownText(const TMatch &match, int tag) const;

    // Takes the list's count as the row count and resets the views.
    void SetRowCount(int count);
    // The match of the row, or null beyond the list.
    TMatch *MatchAt(int row) const;
    // The row of the match: a scan from row 0; -1 when absent.
    int RowOf(const TMatch *match) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // A row with a match may be dragged (onto a court); the view decides
    // whether dragging is on.
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    void ListReported(const TMatchList *list);
    void RowsChanged();

    TTournamentNotifier *FNotifier = nullptr;
    TMatchListSource FSource;
    const TMatchList *FList = nullptr;
    int FRowCount = 0;
    std::vector<TMatchColumn> FColumns;
    bool FDrawNamesEventFirst = false;
};

// The whole text of a match's cell for the column's tag (side cells: the
// side captions, officials with their country code, the draw's display
// name).
QString MatchCellText(const TMatch &match, int tag);
