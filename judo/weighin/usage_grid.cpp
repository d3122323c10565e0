/*
 * Draws a matrix of leagues against weight classes. SetTournament stores the tournament and has
 * Rebuild collect the leagues and one sample event per pair of bounds, from which the grid takes
 * its size. UpdateCellInformation later fills a cell from those lists, asking EventAt for the
 * event behind a crossing and Count for its number. The lists hold pointers to the tournament's
 * own objects, so ClearLists has to run before those objects go away.
 */
#include "judo/weighin/usage_grid.h"

#include "model/competition/event.h"
#include "model/competition/league.h"
#include "model/tournament/tournament.h"

using namespace DravoGrid;

namespace {
constexpr int LeagueColumnWidth = 85;
constexpr int CaptionRowHeight = 60;
constexpr int CellSize = 17;
} // namespace

TWeightUsage::TWeightUsage(QWidget *parent) : TCustomDravoGrid(parent) {}

void TWeightUsage::SetTournament(TTournament *value)
{
    if (!value) {
        ClearLists();
        return;
    }
    FTournament = value;
    Rebuild();
    viewport()->update();
}

void TWeightUsage::SetWeightUsageType(TWeightUsageType value)
{
    // Stored before Change runs, because an OnChange handler may read the type back to choose
    // which players to list.
    FWeightUsageType = value;
    if (FTournament)
        Change();
    viewport()->update();
}

void TWeightUsage::ClearLists()
{
    FTournament = nullptr;
    FWeights.Clear();
    FLeagueList.Clear();
    SetRows(1);
    SetColumns(1);
    viewport()->update();
}

QString TWeightUsage::WeightCaption(int minWeight, int maxWeight)
{
    QString caption;
    // Zero means that a bound is absent; with both bounds zero only the leading blank is left.
    if (minWeight != 0 && maxWeight != 0)
        caption = QStringLiteral("%1-%2 kg").arg(minWeight).arg(maxWeight);
    else if (maxWeight != 0)
        caption = QStringLiteral("-%1 kg").arg(maxWeight);
    else if (minWeight != 0)
        caption = QStringLiteral("+%1 kg").arg(minWeight);
    return QStringLiteral(" ") + caption;
}

void TWeightUsage::FillLeagues()
{
    FLeagueList.Clear();
    for (TLeague *league : *FTournament->Leagues)
        FLeagueList.Add(league);
    FLeagueList.SortGenderAge();
}

void TWeightUsage::FillWeightClasses()
{
    FWeights.Clear();
    for (TEvent *event : *FTournament->Events) {
        bool known = false;
        // The first event with a given pair of bounds stands for the whole column. A 60-66 class
        // in three leagues therefore gives one column, not three.
        for (const TEvent *weight : FWeights)
            if (weight->MinWeight == event->MinWeight && weight->MaxWeight == event->MaxWeight) {
                known = true;
                break;
            }
        if (!known)
            FWeights.Add(event);
    }
    FWeights.SortWeight();
}

void TWeightUsage::Rebuild()
{
    FillLeagues();
    FillWeightClasses();
    SetRows(FLeagueList.Count() + 1);
    SetColumns(FWeights.Count() + 1);

    SetColWidth(0, LeagueColumnWidth);
    SetRowHeight(0, CaptionRowHeight);
    for (int r = 1; r < Rows(); ++r)
        SetRowHeight(r, CellSize);
    for (int c = 1; c < Columns(); ++c)
        SetColWidth(c, CellSize);

    for (int r = 0; r < Rows(); ++r)
        for (int c = 0; c < Columns(); ++c) {
            TDravoGridCell *cell = Cells(c, r);
            TDravoGridCellItem *item = cell->Items.Add();
            cell->FrameRight = true;
            cell->FrameBottom = true;
            // The captions are turned because a class column is only 17 wide while the caption row
            // is 60 high.
            if (r == 0 && c > 0)
                item->FontRotation = 2700;
            if (r > 0 && c > 0)
                item->HorizontalAlignment = haCenter;
        }
    UpdateScrollBars();
}

TEvent *TWeightUsage::EventAt(int col, int row) const
{
    if (!FTournament || col <= 0 || row <= 0 || row - 1 >= FLeagueList.Count() || col - 1 >= FWeights.Count())
        return nullptr;
    const TLeague *league = FLeagueList.GetLeague(row - 1);
    const TEvent *weight = FWeights.GetEvent(col - 1);
    // The column's sample event may belong to another league, so the search compares bounds
    // instead of the event itself.
    for (TEvent *event : *FTournament->Events)
        if (event->League() == league && event->MinWeight == weight->MinWeight && event->MaxWeight == weight->MaxWeight)
            return event;
    return nullptr;
}

int TWeightUsage::Count(const TEvent *event) const
{
    switch (FWeightUsageType) {
    case wuApproved:
        return event->NumWeightChecked();
    case wuNotApproved:
        // Worked out as the remainder: 12 entries with 5 checked give 7.
        return event->NumEntries() - event->NumWeightChecked();
    case wuEntered:
        return event->NumEntries();
    }
    return 0;
}

void TWeightUsage::UpdateCellInformation(TDravoGridCell *cell)
{
    if (!cell || !FTournament || FTournament->Events->Count() == 0 || cell->Items.Count() == 0)
        return;
    TDravoGridCellItem *item = cell->Items.Items(0);
    const int r = cell->Row(), c = cell->Col();
    if (c == 0 && r > 0) {
        if (r - 1 < FLeagueList.Count())
            item->Text = FLeagueList.GetLeague(r - 1)->Name;
        item->MultiLine = false;
    } else if (r == 0 && c > 0) {
        if (c - 1 < FWeights.Count()) {
            const TEvent *weight = FWeights.GetEvent(c - 1);
            item->Text = WeightCaption(weight->MinWeight, weight->MaxWeight);
        }
        item->MultiLine = false;
    } else if (r > 0 && c > 0) {
        if (const TEvent *event = EventAt(c, r)) {
            // Starts from white on each call, so a crossing that was green at zero turns white
            // once its count rises.
            cell->Color = clWhite;
            const int count = Count(event);
            item->Text = QString::number(count);
            if (count == 0)
                cell->Color = ColorNoEntries;
        } else {
            cell->Color = ColorNoEvent;
        }
    }
}
