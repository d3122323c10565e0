#include "views/draws/data/draw_columns.h"

#include "model/draws/draw.h"
#include "model/vocabulary/draw_types.h"
#include "model/vocabulary/organisations.h"
#include "model/vocabulary/sheet_item_types.h"
#include "views/draws/data/draw_sheet.h"

int TDrawColumn::NumChars() const
{
    // Width / 6, halves to the even neighbour.
    int value = Width / 6;
    const int rest = Width % 6;
    if (rest > 3 || (rest == 3 && value % 2 == 1))
        ++value;
    return value;
}

void TDrawColumns::Init(int organization)
{
    const bool counties = organization == OrganisationCounties;
    struct TColumnRow {
        int ID;
        const char *Title;
        const char *Caption;
        int Width;
        DravoTable::THorizontalAlignment Alignment;
        int Type0;
    };
    using namespace DrawColumnBits;
    const TColumnRow rows[] = {
        {MemberID, "Member ID", "Member ID", 70, DravoTable::haCenter, SheetColumnMemberID},
        {Level, "Level", "L", 20, DravoTable::haCenter, SheetColumnLevel},
        {DateOfBirth, "Date of Birth", "DOB", 70, DravoTable::haCenter, SheetColumnDateOfBirth},
        {Status, "Status", "St.", 28, DravoTable::haCenter, SheetColumnStatus},
        {Rating, "Rating", "Rat.", counties ? 30 : 40, DravoTable::haCenter, SheetColumnRating},
        {Ranking, "Ranking", "Rank", 30, DravoTable::haCenter, SheetColumnRanking},
        {WTN, "WTN", "WTN", 40, DravoTable::haCenter, SheetColumnWTN},
        {District, "District", "Dist.", 30, DravoTable::haLeft, SheetColumnDistrict},
        {Club, "Club", "Club", 120, DravoTable::haLeft, SheetColumnClub},
        {City, "City", "City", 80, DravoTable::haLeft, SheetColumnCity},
        {State, counties ? "County" : "State", counties ? "Cnt" : "St.", 30, DravoTable::haLeft, SheetColumnState},
        {Country, "Country", "Cnty", 30, DravoTable::haCenter, SheetColumnCountry},
        {Flag, "Flag", "Flag", 30, DravoTable::haCenter, SheetColumnFlag},
        {OtherEvents, "Sch.", "Sch.", 100, DravoTable::haLeft, SheetColumnOtherEvents},
    };
    Clear();
    for (const TColumnRow &row : rows) {
        TDrawColumn *column = Add();
        column->Visible = false;
        column->ID = row.ID;
        column->Title = QString::fromLatin1(row.Title);
        column->Caption = QString::fromLatin1(row.Caption);
        column->Width = row.Width;
        column->HorizontalAlignment = row.Alignment;
        column->Type0 = row.Type0;
        column->Type1 = row.Type0 + 1;
        column->Type2 = row.Type0 + 2;
    }
}

namespace {
bool HasColumnType(const TDravoTableCell *cell, const TDrawColumn &column)
{
    if (!cell || cell->Items.Count() == 0)
        return false;
    const int type = cell->Items[0]->ItemType;
    return type == column.Type1 || type == column.Type2 || type == column.Type0;
}
} // namespace

void TDrawColumns::SetVisibleColumns(int mask)
{
    FVisibleColumns = mask;
    for (TDrawColumn *column : *this)
        column->Visible = (column->ID & mask) != 0;
    if (!FOwner)
        return;
    TDravoTableData &table = FOwner->Table();
    if (table.Rows() < 2)
        return;
    const int referenceRow = FOwner->Draw && FOwner->Draw->DrawType == DrawTypeRoundsFromLastRow ? 2 : 1;
    const TDravoTableRow *reference = table.DravoTableRows[referenceRow];
    if (!reference)
        return;
    for (const TDrawColumn *column : *this) {
        int sheetCol = -1;
        for (int c = 0; c < reference->Cols() && sheetCol < 0; ++c)
            if (HasColumnType(reference->DravoTableCells[c], *column))
                sheetCol = c;
        if (sheetCol < 0)
            continue;
        for (int r = 1; r < table.Rows(); ++r) {
            TDravoTableCell *cell = table.Cells(sheetCol, r);
            if (HasColumnType(cell, *column))
                cell->Visible = column->Visible;
        }
        if (TDravoTableCell *header = table.Cells(sheetCol, 0))
            header->Visible = column->Visible;
    }
}
