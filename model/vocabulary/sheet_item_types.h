#pragma once
// What an item of a draw sheet's cell shows (TDravoTableCellItem::ItemType):
// the layouts set the type, and before every paint the sheet fills the
// item from the model by it.

constexpr int SheetItemFixedText = 0;        // a text the layout set (headers, numbers)
constexpr int SheetItemPlayer1 = 1;          // the line's player-1 text
constexpr int SheetItemPlayer2 = 2;          // the line's player-2 text
constexpr int SheetItemScore = 3;            // the score line of the bound match
constexpr int SheetItemGridLabel = 4;        // a fixed text of the progressive grid (row numbers, column letters)
constexpr int SheetItemEntryWithSeed = 5;    // the entry's names with its seed (progressive grid)
constexpr int SheetItemStanding = 6;         // a pool standings value (rank, names or statistic)
constexpr int SheetItemSource = 7;           // where the line's player comes from
constexpr int SheetItemOfficial = 8;         // the first official's initial name
constexpr int SheetItemWinnerToScore = 9;    // the score line of the match the line's winner goes to
constexpr int SheetItemPlayer1OrSource = 10; // the player-1 text, or the source text with the winner wording
constexpr int SheetItemStandingsTitle = 11;  // the title of the pool standings

// The values of the extra columns (TDrawColumn): a column's base code
// (Type0) is a multiple of 10, and its items for player 1 and player 2
// (Type1, Type2) are the base + 1 and + 2.
constexpr int SheetColumnMemberID = 100;
constexpr int SheetColumnLevel = 110;
constexpr int SheetColumnDateOfBirth = 120;
constexpr int SheetColumnStatus = 130; // the entry's status, once per entry (on player 1's item)
constexpr int SheetColumnRanking = 140;
constexpr int SheetColumnDistrict = 150;
constexpr int SheetColumnClub = 160;
constexpr int SheetColumnState = 170; // the county under OrganisationCounties
constexpr int SheetColumnCountry = 180;
constexpr int SheetColumnFlag = 190;
constexpr int SheetColumnPicture = 200; // no column of the sheet has it: the players' pictures
constexpr int SheetColumnRating = 210;
constexpr int SheetColumnCity = 220;
constexpr int SheetColumnOtherEvents = 230;
constexpr int SheetColumnWTN = 240;

constexpr int SheetItemExtraColumnFirst = SheetColumnMemberID + 1;
constexpr int SheetItemExtraColumnLast = SheetColumnWTN + 2;
constexpr int SheetItemPicture1 = SheetColumnPicture + 1;
constexpr int SheetItemPicture2 = SheetColumnPicture + 2;

// The base code of an extra column's item.
constexpr int SheetColumnOfItem(int itemType)
{
    return itemType / 10 * 10;
}

// The line's player texts, by which the extra columns find their place.
constexpr bool IsSheetPlayerItem(int itemType)
{
    return itemType == SheetItemPlayer1 || itemType == SheetItemPlayer2;
}

constexpr bool IsSheetPictureItem(int itemType)
{
    return itemType == SheetItemPicture1 || itemType == SheetItemPicture2;
}

// The values of the extra columns, the pictures excepted.
constexpr bool IsSheetExtraColumnItem(int itemType)
{
    return itemType >= SheetItemExtraColumnFirst && itemType <= SheetItemExtraColumnLast &&
           !IsSheetPictureItem(itemType);
}
