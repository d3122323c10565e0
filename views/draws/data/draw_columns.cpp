/*
 * Fills the collection from a fixed table of extra columns and switches them on by a bit mask.
 * Init leaves every column hidden, so SetVisibleColumns has to follow it before any is shown.
 */
#include "views/draws/data/draw_columns.h"

#include "model/draws/draw.h"
#include "model/vocabulary/draw_types.h"
#include "model/vocabulary/organisations.h"
#include "model/vocabulary/sheet_item_types.h"

int TDrawColumn::NumChars() const
{
    // Width / 6, halves to the even neighbour.
    int value = Width / 6;
    // Width 70 is 11 rest 4 and gives 12. A rest of 3 is the exact half: 15 stays at 2, while 21
    // goes from 3 to 4.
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
    // The order of the rows is the order of the columns. The bits do not rise along it (Rating's
    // 4096 stands between 8 and 16), so the table must not be sorted by ID.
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
        // The item types come in threes: header, player 1, player 2. Each SheetColumn constant
        // used above therefore needs the two values after it kept for the players' cells.
        column->Type1 = row.Type0 + 1;
        column->Type2 = row.Type0 + 2;
    }
}

void TDrawColumns::SetVisibleColumns(int mask)
{
    FVisibleColumns = mask;
    // A mask of 66 (64 + 2) shows Club and Level and hides the rest; bits that belong to no column
    // are stored but have no effect here.
    for (TDrawColumn *column : *this)
        column->Visible = (column->ID & mask) != 0;
}
