/*
 * Ties the cells of a table to the matches of one draw and moves the cursor along them. A cell's
 * Tag holds a planning number; InitMatches turns it into a match pointer in Data, and selection,
 * highlighting and cursor moves then read one or the other. The cells do not own the matches, so
 * ReleaseRecords, Rebind or ForgetMatch has to clear the pointers when matches go away. The tab
 * name, the draw name and the column count follow from Draw and DrawSubType, and are empty or 0
 * without a draw.
 */
#include "views/draws/data/draw_sheet.h"

#include "model/base/xml_text.h"
#include "model/draws/draw.h"
#include "model/draws/match.h"
#include "model/tournament/tournament.h"
#include "model/vocabulary/consolation_types.h"
#include "model/vocabulary/draw_types.h"
#include "views/table/data/table_data.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>

// Gives each kind of sheet a block of 100000 planning numbers. Subtypes in one case share a block,
// and 0 covers the main sheet and every subtype not listed. The cursor code below divides planning
// numbers by the same 100000 to tell blocks apart.
int SubTypePlanningOffset(TDravoDrawSubType subType)
{
    switch (subType) {
    case ddConsolation:
    case ddConsolationPlayoff:
    case ddPlate:
    case ddCompassW:
        return 100000;
    case ddSpecialPlate:
    case ddCompassNE:
        return 200000;
    case ddConsolationPlate:
    case ddCompassSW:
        return 300000;
    case ddCompassN:
        return 400000;
    case ddCompassNW:
        return 500000;
    case ddCompassS:
        return 600000;
    case ddCompassSE:
        return 700000;
    default:
        return 0;
    }
}

TDrawSheet::TDrawSheet(TDravoTableData &table) : DrawColumns(this), FTable(table)
{
    // The default organisation gives the state titles. For a county tournament Init has to be
    // called again with its organisation, which is possible because it clears the collection
    // first.
    DrawColumns.Init();
}

TTournament *TDrawSheet::Tournament() const
{
    return Draw ? Draw->Tournament() : nullptr;
}

TMatch *TDrawSheet::MatchOf(const TDravoTableCell *cell) const
{
    // Data carries no type, so the cast relies on nothing but matches being stored there, as
    // InitMatches does.
    return cell ? static_cast<TMatch *>(cell->Data) : nullptr;
}

TDravoTableCell *TDrawSheet::CursorCell() const
{
    return FTable.Cells(FTable.Col(), FTable.Row());
}

// ---- binding ----

void TDrawSheet::InitMatches()
{
    // The first match of the draw's list for each planning number, as the
    // list's own lookup gives it.
    QHash<int, TMatch *> byPlanning;
    // Matches without a planning number or of another draw are left out; when two share a number,
    // the first in the list wins.
    if (Draw)
        for (TMatch *m : Draw->Matches)
            if (m && m->Planning != 0 && m->Draw() && m->Draw()->ID == Draw->ID && !byPlanning.contains(m->Planning))
                byPlanning.insert(m->Planning, m);
    // Row 0 is skipped. A cell with tag 0 keeps its Data, one with a negative tag is set to null,
    // and so is one whose number has no match.
    for (int r = 1; r < FTable.Rows(); ++r)
        for (TDravoTableCell *cell : FTable.DravoTableRows[r]->DravoTableCells)
            if (cell->Tag != 0)
                cell->Data = cell->Tag > 0 ? byPlanning.value(cell->Tag, nullptr) : nullptr;
}

void TDrawSheet::ReleaseRecords()
{
    Draw = nullptr;
    for (TDravoTableRow *row : FTable.DravoTableRows)
        for (TDravoTableCell *cell : row->DravoTableCells)
            cell->Data = nullptr;
}

void TDrawSheet::Rebind(TTournament *tournament)
{
    // The old pointers go first, so that none survives when the new tournament has no such draw.
    ReleaseRecords();
    if (tournament && tournament->Draws)
        Draw = tournament->Draws->ItemByID(ID);
    // Without a draw the lookup is empty and the tagged cells end up null.
    InitMatches();
}

// Only compares addresses and never reads the match. Every cell is searched, because one match can
// be bound to several.
void TDrawSheet::ForgetMatch(const TMatch *match)
{
    if (!match)
        return;
    for (TDravoTableRow *row : FTable.DravoTableRows)
        for (TDravoTableCell *cell : row->DravoTableCells)
            if (cell->Data == match)
                cell->Data = nullptr;
}

int TDrawSheet::BoundMatchCount() const
{
    // A match bound to several cells counts once.
    QSet<const void *> seen;
    for (TDravoTableRow *row : FTable.DravoTableRows)
        for (TDravoTableCell *cell : row->DravoTableCells)
            if (cell->Data)
                seen.insert(cell->Data);
    return static_cast<int>(seen.size());
}

// ---- selection ----

TMatch *TDrawSheet::SelectedMatch() const
{
    return MatchOf(CursorCell());
}

// Puts the cursor on the first cell bound to the match, searching row by row from row 1. The
// cursor stays where it is when the result is false.
bool TDrawSheet::SelectMatch(const TMatch *match)
{
    if (!match)
        return false;
    for (int r = 1; r < FTable.Rows(); ++r)
        for (TDravoTableCell *cell : FTable.DravoTableRows[r]->DravoTableCells)
            if (cell->Data == match) {
                TDravoTableData::TUpdateGuard update(&FTable);
                FTable.SetRow(r);
                FTable.SetCol(cell->Col());
                return true;
            }
    return false;
}

// Visible here means bound to some cell below row 0; the scroll position and hidden columns are
// not looked at.
bool TDrawSheet::IsMatchVisible(const TMatch *match) const
{
    if (!match)
        return false;
    for (int r = 1; r < FTable.Rows(); ++r)
        for (TDravoTableCell *cell : FTable.DravoTableRows[r]->DravoTableCells)
            if (cell->Data == match)
                return true;
    return false;
}

// Scrolls down so that the next line of the pair is in view as well. A pair is an odd planning
// number and the one after it, such as 2001 and 2002, so an even number has nothing to look for
// below. The cursor is expected to stand on the match already, since the search uses its column
// and row.
void TDrawSheet::ShowOpponent(const TMatch *match)
{
    if (!match || !Draw || (Draw->DrawType != DrawTypeKnockOut && Draw->DrawType != DrawTypeQualifying) ||
        match->Planning % 2 == 0)
        return;
    const int c = FTable.Col();
    const auto tagAt = [this, c](int r) {
        const TDravoTableCell *cell = FTable.Cells(c, r);
        return cell ? cell->Tag : 0;
    };
    const auto heightOf = [this](int r) {
        const TDravoTableRow *row = FTable.DravoTableRows[r];
        return row ? row->Height : 0;
    };
    int fixed = 0;
    for (int r = 0; r < FTable.FixedRows() && r < FTable.Rows(); ++r)
        fixed += heightOf(r);
    // The match can span several rows; its top is the first of the rows that carry its tag without
    // a gap.
    int topRow = FTable.Row();
    while (topRow > 0 && tagAt(topRow - 1) == match->Planning)
        --topRow;
    const int top = FTable.RowTop(topRow);
    int bottom = 0;
    // The last row with the partner's tag sets the bottom. If there is none, bottom stays 0 and
    // the method returns below without scrolling.
    for (int r = FTable.Row(); r < FTable.Rows(); ++r)
        if (tagAt(r) == match->Planning + 1)
            bottom = FTable.RowTop(r) + heightOf(r);
    // The client height in table units.
    const int height = FTable.ClientHeight() * 100 / std::max(FTable.Zoom(), 1);
    if (height >= bottom)
        return;
    // With bottom 900, height 400 and fixed rows of 20, delta is 520. If top is 500, the pair's
    // 400 units exceed the 360 allowed, and delta becomes 480, which favours the top of the match
    // over the end of its partner.
    int delta = bottom - height + fixed;
    if ((height - fixed) - fixed < bottom - top)
        delta = top - fixed;
    // Delta is in table units, so it is scaled by the zoom: 520 at zoom 150 scrolls by 780.
    FTable.SetScrollPosition(DravoTable::sbVertical,
                             FTable.ScrollPosition(DravoTable::sbVertical) + delta * FTable.Zoom() / 100);
}

// ---- names ----

QString TDrawSheet::SubTypeTitle(const QString &name) const
{
    const auto withWord = [&name](const char *word) { return name + QStringLiteral(" - ") + QLatin1String(word); };
    const auto withPlaces = [this, &name](int first, int last) {
        return name + QStringLiteral(" - ") + Draw->FormatPlaces(first, last);
    };
    switch (DrawSubType) {
    case ddMain:
        return name;
    case ddPlayOff:
        return withWord("Playoff");
    case ddConsolation:
        return withWord("Consolation");
    case ddConsolationPlayoff:
        return withWord("Cons.Playoff");
    case ddPlate:
        return withWord("Plate");
    case ddSpecialPlate:
        return withWord("Special Plate");
    case ddConsolationPlate:
        return withWord("Consolation Plate");
    // The places depend on the draw as well as on the subtype: a knock-out with a PlayOffSize of
    // 16 plays for 9 to 16 only if its DrawSize is 16 too, and for 5 to 16 otherwise.
    case ddPlate5_8:
        if (Draw->DrawType == DrawTypeQualifying)
            return Draw->DrawEndSize < 8 ? withPlaces(5, 16) : withPlaces(9, 16);
        if (Draw->DrawType == DrawTypeKnockOut) {
            if (Draw->PlayOffSize == 8)
                return withPlaces(5, 8);
            if (Draw->PlayOffSize == 16 && Draw->DrawSize == 16)
                return withPlaces(9, 16);
            return withPlaces(5, 16);
        }
        // The other draw types use the draw's full name whatever name was passed in, so the tab
        // shows it too.
        return Draw->DrawName() + QStringLiteral(" - ") + Draw->FormatPlaces(5, 16);
    case ddPlate17_32:
        return withPlaces(17, 32);
    case ddPlate33_36:
        return withPlaces(33, 36);
    case ddPlate37_48:
        return withPlaces(37, 48);
    case ddPlate49_64:
        return withPlaces(49, 64);
    case ddPlate65_128:
        // Ends at 68 despite the subtype's name; the next subtype goes on from 69.
        return withPlaces(65, 68);
    case ddPlate69_80:
        return withPlaces(69, 80);
    case ddPlate81_96:
        return withPlaces(81, 96);
    case ddPlate97_100:
        return withPlaces(97, 100);
    case ddPlate101_112:
        return withPlaces(101, 112);
    case ddPlate113_128:
        return withPlaces(113, 128);
    case ddCompassW:
        return withWord("West");
    case ddCompassS:
        return withWord("South");
    case ddCompassN:
        return withWord("North");
    case ddCompassSW:
        return withWord("South-West");
    case ddCompassSE:
        return withWord("South-East");
    case ddCompassNW:
        return withWord("North-West");
    case ddCompassNE:
        return withWord("North-East");
    }
    return name;
}

namespace {
// A compass draw of 32 lines names its main, west, south and north sheets
// by what they play for; empty for every other sheet.
QString Compass32Title(const TDraw &draw, TDravoDrawSubType subType)
{
    if (draw.DrawType != DrawTypeCompass || draw.DrawSize != 32)
        return {};
    const QString prefix = draw.Name + QStringLiteral(" - ");
    switch (subType) {
    case ddMain:
        return prefix + QStringLiteral("Main Draw");
    case ddCompassW:
        return prefix + QStringLiteral("Consolation Draw");
    case ddCompassS:
        return prefix + QStringLiteral("Consolation Draw") + QStringLiteral(" (Pos 21-32)");
    case ddCompassN:
        return prefix + QStringLiteral("Main Draw") + QStringLiteral(" (Pos 5-16)");
    default:
        return {};
    }
}
} // namespace

QString TDrawSheet::TabName() const
{
    if (!Draw)
        return {};
    const QString compass = Compass32Title(*Draw, DrawSubType);
    return compass.isEmpty() ? SubTypeTitle(Draw->Name) : compass;
}

QString TDrawSheet::DrawName() const
{
    if (!Draw)
        return {};
    const QString compass = Compass32Title(*Draw, DrawSubType);
    return compass.isEmpty() ? SubTypeTitle(Draw->DrawName()) : compass;
}

QString TDrawSheet::TabCaption() const
{
    QString caption = TabName();
    // Qt takes a single ampersand in a tab's caption as a mnemonic mark, so "U12 & U14" has to
    // become "U12 && U14".
    caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return caption;
}

void TDrawSheet::AsXML(QStringList &xml) const
{
    if (!Draw)
        return;
    xml.append(QStringLiteral("  <DRAVODRAW ID=\"%1\" SHEETID=\"%2\" DRAWNAME=\"%3\" TABNAME=\"%4\" "
                              "DRAWSUBTYPE=\"%5\" DRAWID=\"%6\"></DRAVODRAW>")
                   .arg(ID)
                   .arg(SheetID)
                   .arg(XmlAttributeText(DrawName()), XmlAttributeText(TabName()))
                   .arg(static_cast<int>(DrawSubType))
                   .arg(Draw->ID));
}

namespace {
// Rounds to the nearest power: 24 gives 5 and 20 gives 4. Zero and negative values give 0 instead
// of an undefined logarithm.
int RoundedLog2(double value)
{
    return value > 0 ? static_cast<int>(std::lround(std::log2(value))) : 0;
}
} // namespace

int TDrawSheet::NumCols() const
{
    if (!Draw)
        return 0;
    // The size is first cut to the part that plays on this sheet. A main sheet of 32 then has 5 +
    // 1 = 6 columns, and a west sheet of the same draw, with 16, has 5.
    double n = Draw->DrawSize;
    switch (DrawSubType) {
    case ddConsolation:
    case ddPlate:
    case ddSpecialPlate:
    case ddCompassW:
        n /= 2;
        break;
    case ddConsolationPlate:
    case ddCompassS:
    case ddCompassN:
        n /= 4;
        break;
    case ddCompassSW:
    case ddCompassSE:
    case ddCompassNW:
    case ddCompassNE:
        n /= 8;
        break;
    default:
        break;
    }
    int result = RoundedLog2(n) + 1;
    if (DrawSubType == ddConsolation) {
        if (Draw->Consolation == ConsolationTypeFirstMatch)
            result = RoundedLog2(n) + 2;
        else if (Draw->Consolation == ConsolationTypeFullFeedIn) {
            // With n at 16 and a last feed-in round of 8, half is 4 and the result is 2 + 2 * (4 -
            // 2) + 1 = 7: rounds beyond that point count twice.
            const double half = Draw->LastFeedInRound() / 2.0;
            const double logHalf = half > 0 ? std::log2(half) : 0;
            result = RoundedLog2(half) + 2 * static_cast<int>(std::lround((n > 0 ? std::log2(n) : 0) - logHalf)) + 1;
        } else if (Draw->Consolation == ConsolationTypeRepechageAllRounds) {
            // These are 2 * log2(size) - 3; any other size keeps the general result.
            switch (Draw->DrawSize) {
            case 8:
                result = 3;
                break;
            case 16:
                result = 5;
                break;
            case 32:
                result = 7;
                break;
            case 64:
                result = 9;
                break;
            case 128:
                result = 11;
                break;
            default:
                break;
            }
        }
    }
    // The draw type has the last word and can adjust or replace the result so far. A qualifying
    // draw stops early: 32 lines down to 4 take 6 - 2 = 4 columns.
    if (Draw->DrawType == DrawTypeQualifying && DrawSubType != ddConsolation)
        result -= RoundedLog2(Draw->DrawEndSize);
    else if (Draw->DrawType == DrawTypeDoubleElimination)
        result += 2;
    else if (Draw->DrawType == DrawTypeDoubleEliminationConsFinal)
        result = DrawSubType == ddConsolation ? 2 * RoundedLog2(Draw->DrawSize) - 1 : result + 2;
    else if (Draw->DrawType == DrawTypeRoundsFromLastRow) {
        // The three sizes follow 4 * log2(size) - 3; other sizes keep the general result.
        if (Draw->DrawSize == 8)
            result = 9;
        else if (Draw->DrawSize == 16)
            result = 13;
        else if (Draw->DrawSize == 32)
            result = 17;
    }
    return result;
}

// ---- cursor ----

bool TDrawSheet::IsLineSelected(const TDravoTableCell *cell) const
{
    const TDravoTableCell *cursor = CursorCell();
    if (!cell)
        return false;
    if (cell == cursor)
        return true;
    // Every bound cell with the cursor's tag belongs to its line. An unbound cell counts only when
    // it is the cursor cell itself.
    return cursor && cell->Data && cell->Tag == cursor->Tag;
}

bool TDrawSheet::MayTakeCursor(const TDravoTableCell *cell) const
{
    // Without a draw the cursor may go anywhere; with one, only to cells bound to a match.
    return !Draw || (cell && cell->Data);
}

// Goes to the nearest other line above in the same column and there to its topmost row. If rows 3
// and 4 carry 1001, row 5 has 0 and rows 6 and 7 carry 1002, the cursor moves from row 7 to row 3.
void TDrawSheet::MoveUp()
{
    const TDravoTableCell *cursor = CursorCell();
    if (!cursor)
        return;
    const int c = FTable.Col();
    const int t = cursor->Tag;
    int r = FTable.Row() - 1;
    int target = 0;
    for (; r >= 0; --r) {
        const TDravoTableCell *cell = FTable.Cells(c, r);
        if (cell && cell->Tag != t && cell->Tag != 0) {
            target = cell->Tag;
            break;
        }
    }
    // No other line was found, so the cursor stays.
    if (r < 0)
        return;
    while (r > 0) {
        const TDravoTableCell *above = FTable.Cells(c, r - 1);
        if (!above || above->Tag != target)
            break;
        --r;
    }
    FTable.SetRow(r);
}

// The mirror of MoveUp, ending on the lowest row of the next line. Negative tags are passed over
// here, whereas MoveUp accepts them.
void TDrawSheet::MoveDown()
{
    const TDravoTableCell *cursor = CursorCell();
    if (!cursor)
        return;
    const int c = FTable.Col();
    const int t = cursor->Tag;
    int r = FTable.Row() + 1;
    int target = 0;
    for (; r < FTable.Rows(); ++r) {
        const TDravoTableCell *cell = FTable.Cells(c, r);
        if (cell && cell->Tag != t && cell->Tag > 0) {
            target = cell->Tag;
            break;
        }
    }
    if (r >= FTable.Rows())
        return;
    while (r + 1 < FTable.Rows()) {
        const TDravoTableCell *below = FTable.Cells(c, r + 1);
        if (!below || below->Tag != target)
            break;
        ++r;
    }
    FTable.SetRow(r);
}

// Finds the target by tag, not by Data, and takes the first hit from row 1 down. A null target or
// one not on this sheet leaves the cursor alone, so callers can pass a match's links unchecked.
void TDrawSheet::MoveToPlanning(const TMatch *target)
{
    if (!target)
        return;
    for (int r = 1; r < FTable.Rows(); ++r)
        for (TDravoTableCell *cell : FTable.DravoTableRows[r]->DravoTableCells)
            if (cell->Tag == target->Planning) {
                TDravoTableData::TUpdateGuard update(&FTable);
                FTable.SetRow(r);
                FTable.SetCol(cell->Col());
                return;
            }
}

namespace {
// The draws whose cursor moves left and right along the lines: to where a
// line's player came from and to where its winner goes.
bool FollowsLines(int drawType)
{
    switch (drawType) {
    case DrawTypeKnockOut:
    case DrawTypeKnockOutAllPlaces:
    case DrawTypeQualifying:
    case DrawTypeContinuous:
    case DrawTypeDoubleElimination:
    case DrawTypeKnockOutInlineConsolation:
    case DrawTypeDoubleEliminationConsFinal:
        return true;
    default:
        return false;
    }
}

// The draws whose odd sections are drawn right to left; they follow the
// lines too.
bool HasMirroredSections(int drawType)
{
    return drawType == DrawTypeCompass || drawType == DrawTypeMatchPlay;
}

// Where a line's player came from: its first source, or the line whose
// losers it takes when it has no source in its own block.
const TMatch *CameFrom(const TMatch *m)
{
    // Integer division gives the block: 203001 is in block 2 and 103001 in block 1, so the second
    // is no source for the first and LoserTo is used.
    if (m->Source1 && m->Source1->Planning / 100000 == m->Planning / 100000)
        return m->Source1;
    return m->LoserTo;
}
} // namespace

void TDrawSheet::MoveLeft()
{
    const TMatch *m = SelectedMatch();
    const int drawType = Draw ? Draw->DrawType : DrawTypeNone;
    if (Draw && (FollowsLines(drawType) || HasMirroredSections(drawType))) {
        // In these draws a cursor on an unbound cell does not move; there is no fallback to the
        // search by cell below.
        if (!m)
            return;
        // Planning 103001 lies in block 1, which is odd and drawn right to left, so left leads to
        // the winner's next match.
        const bool rightToLeft = HasMirroredSections(drawType) && (m->Planning / 100000) % 2 == 1;
        MoveToPlanning(rightToLeft ? m->WinnerTo : CameFrom(m));
        return;
    }
    const TDravoTableCell *cursor = CursorCell();
    if (!cursor)
        return;
    // The other draws, and a sheet without one, step to the nearest cell of the row with a
    // different tag, skipping untagged cells.
    for (int c = FTable.Col() - 1; c >= 0; --c) {
        const TDravoTableCell *cell = FTable.Cells(c, FTable.Row());
        if (cell && cell->Tag != cursor->Tag && cell->Tag != 0) {
            FTable.SetCol(c);
            return;
        }
    }
}

void TDrawSheet::MoveRight()
{
    const TMatch *m = SelectedMatch();
    const int drawType = Draw ? Draw->DrawType : DrawTypeNone;
    if (Draw && (FollowsLines(drawType) || HasMirroredSections(drawType))) {
        if (!m)
            return;
        const bool rightToLeft = HasMirroredSections(drawType) && (m->Planning / 100000) % 2 == 1;
        // In a mirrored section the source lies to the right; it is taken directly, without the
        // block test of CameFrom.
        MoveToPlanning(rightToLeft ? m->Source1 : m->WinnerTo);
        return;
    }
    const TDravoTableCell *cursor = CursorCell();
    const TDravoTableRow *row = FTable.DravoTableRows[FTable.Row()];
    if (!cursor || !row)
        return;
    // The limit is this row's own number of cells.
    for (int c = FTable.Col() + 1; c < row->Cols(); ++c) {
        const TDravoTableCell *cell = FTable.Cells(c, FTable.Row());
        if (cell && cell->Tag != cursor->Tag && cell->Tag != 0) {
            FTable.SetCol(c);
            return;
        }
    }
}
