// The contents of a draw sheet's cells, filled from the model before each
// paint or export.

#include "views/draws/data/draw_sheet.h"
#include "views/draws/data/sheet_cell_text.h"

#include "common/datetime.h"
#include "model/base/date_texts.h"
#include "model/competition/entry.h"
#include "model/competition/event.h"
#include "model/competition/link.h"
#include "model/competition/stage_entry.h"
#include "model/draws/draw.h"
#include "model/draws/match.h"
#include "model/people/club.h"
#include "model/people/country.h"
#include "model/people/district.h"
#include "model/people/official.h"
#include "model/people/player.h"
#include "model/tournament/tournament.h"
#include "model/vocabulary/consolation_types.h"
#include "model/vocabulary/draw_types.h"
#include "model/vocabulary/organisations.h"
#include "model/vocabulary/sheet_item_types.h"
#include "model/vocabulary/winners.h"
#include "views/draws/data/highlight_colors.h"
#include "views/table/data/table_data.h"

#include <QDate>
#include <QLocale>

namespace {

// Reduces a pool position by the pool's size until it lies within it.
int WithinPool(int value, int size)
{
    // A size of zero or less would keep the loop below from ending properly, so the value goes
    // back unchanged.
    if (size <= 0)
        return value;
    // Subtracting instead of taking a remainder keeps results in 1 to size: with size 4, 7 becomes
    // 3 and 8 becomes 4, where 8 % 4 would give 0. A 0 stays 0.
    while (value > size)
        value -= size;
    return value;
}

QString FormatNames(const TEntry *entry)
{
    if (!entry)
        return {};
    // Without a first player the text still starts with the line break, so the second player's
    // name keeps its place on the second line.
    QString text = entry->Player1() ? SheetNameText(entry->Player1()->GetFormatName()) : QString();
    if (entry->Player2())
        text += QLatin1Char('\n') + SheetNameText(entry->Player2()->GetFormatName());
    return text;
}

// The player's other active entries' events, separated by two blanks.
QString OtherEvents(const TPlayer *player, const TEvent *event)
{
    // The asterisk gets no separator of its own: the first event's name follows it directly, and
    // the two blanks come only from the second event on.
    QString text = player->PlaysPreviousWeek ? QStringLiteral("*") : QString();
    bool first = true;
    for (TEntry *entry : player->Entries) {
        if (!entry || !entry->Event() || entry->Event() == event || !entry->Active())
            continue;
        if (!first)
            text += QStringLiteral("  ");
        text += entry->Event()->FullName();
        first = false;
    }
    return text;
}

} // namespace

void TDrawSheet::UpdateExtraColumnInformation(const TMatch *match, int cellType, QString &text, int &imageIndex,
                                              int &stateIndex) const
{
    // The outputs are reset before any early return, so a line that lost its entry or player shows
    // an empty cell instead of the values of an earlier fill. An index of -1 means no picture.
    text.clear();
    imageIndex = -1;
    stateIndex = -1;
    const TEntry *entry = match ? match->Entry() : nullptr;
    if (!entry)
        return;
    // The last digit of the item type names the side: 1 takes the entry's first player, 2 its
    // second, and anything else gives no player.
    const int side = cellType % 10;
    const TPlayer *player = side == 1 ? entry->Player1() : side == 2 ? entry->Player2() : nullptr;
    const TEvent *event = Draw ? Draw->Event : nullptr;
    const TTournament *tournament = Tournament();
    const int organization = tournament ? tournament->Organization : 0;
    // The status belongs to the entry in the draw's stage and not to a player, so it is answered
    // before the check for a player and only for the first side's item.
    if (cellType == SheetColumnStatus + 1) {
        const TDraw *draw = match->Draw();
        const TStageEntry *stageEntry = draw && draw->Stage ? entry->StageEntries.FindStage(draw->Stage) : nullptr;
        if (stageEntry)
            text = stageEntry->StatusName();
        return;
    }
    // Ends here for the second half of a cell whose entry has one player; the text stays empty.
    if (!player || side < 1 || side > 2)
        return;
    switch (SheetColumnOfItem(cellType)) {
    case SheetColumnMemberID:
        text = player->MemberID;
        break;
    case SheetColumnLevel:
        text = player->EventLevelAsString(event);
        break;
    case SheetColumnDateOfBirth:
        // A date of 0 stands for an unknown date of birth and leaves the text empty.
        if (player->DateOfBirth != 0)
            text = QLocale().toString(ToQDate(player->DateOfBirth), QLocale::ShortFormat);
        break;
    case SheetColumnRanking:
        text = player->EventRankingAsString(event);
        break;
    case SheetColumnDistrict:
        if (player->Club() && player->Club()->District())
            text = player->Club()->District()->Code;
        break;
    case SheetColumnClub:
        if (player->Club())
            text = player->Club()->DisplayName();
        break;
    case SheetColumnState:
        if (organization == OrganisationCounties)
            text = player->County ? player->County->Code : QString();
        else
            text = player->State;
        break;
    case SheetColumnCountry:
        if (player->Country)
            text = player->Country->Code;
        break;
    case SheetColumnFlag:
        if (player->Country)
            imageIndex = player->Country->ImageIndex;
        break;
    case SheetColumnRating:
        text = player->EventRatingAsString(event);
        break;
    case SheetColumnCity:
        text = player->City;
        break;
    case SheetColumnOtherEvents:
        // The event of the match's own draw is the one left out of the list; the sheet's event
        // only steps in when the match has no draw.
        text = OtherEvents(player, match->Draw() ? match->Draw()->Event : event);
        break;
    case SheetColumnWTN:
        text = player->EventWTNAsString(event);
        break;
    default:
        break;
    }
}

// Tints a bound cell by its relation to the cursor cell. It runs after the base and highlight
// colours are set, so a tint replaces them, and a later assignment in here replaces an earlier
// one. Printed sheets get no cursor colours.
void TDrawSheet::CursorRelations(TDravoTableCell *cell, const TMatch *match)
{
    if (FTable.IsPrinting() || !Draw)
        return;
    const TDravoTableCell *cursor = CursorCell();
    const TMatch *selected = MatchOf(cursor);
    const int t = cursor ? cursor->Tag : 0;
    const int drawType = Draw->DrawType;
    const int size = Draw->DrawSize;
    if (IsRoundRobinWithoutSwiss(drawType)) {
        // A pool tag is line x 1000 + column position, and position 0 is the entry's own cell. A
        // cursor on a pairing marks the cells of the two entries that meet.
        int c = t % 1000;
        int r = t / 1000;
        if (c != 0) {
            c = WithinPool(c, size);
            if (cell->Tag == r * 1000 || cell->Tag == c * 1000)
                cell->Color = DrawSheetColors::LightGrey;
        } else {
            // With the cursor on an entry's cell, all pairings of that entry are marked, in its
            // own line and in the other lines. For cursor tag 3000 in a pool of 4, cell 1007
            // matches because its position 7 reduces to 3.
            r = WithinPool(r, size);
            const int cellCol = WithinPool(cell->Tag % 1000, size);
            const int cellRow = WithinPool(cell->Tag / 1000, size);
            if (cellRow == r || cellCol == r)
                cell->Color = DrawSheetColors::LightGrey;
        }
    } else if (drawType == DrawTypeSwiss) {
        // The integer division drops the position from the planning number: a source planned at
        // 3002 marks the cell tagged 3000, the head of its line.
        if (selected && ((selected->Source1 && cell->Tag == selected->Source1->Planning / 1000 * 1000) ||
                         (selected->Source2 && cell->Tag == selected->Source2->Planning / 1000 * 1000)))
            cell->Color = DrawSheetColors::LightGrey;
    } else if (selected && match->Entry() && selected->Entry() == match->Entry()) {
        cell->Color = DrawSheetColors::PaleBlue;
    }
    if (!selected)
        return;
    // Related matches are found by comparing the cell's tag with their planning number. This draw
    // type marks both directions, the matches fed from the selected one and those feeding it.
    if (drawType == DrawTypeRoundsFromLastRow) {
        for (const TMatch *related : {selected->WinnerTo, selected->LoserTo, selected->Source1, selected->Source2})
            if (related && cell->Tag == related->Planning)
                cell->Color = DrawSheetColors::LightGrey;
    } else if (selected->Source1 && selected->Source1->LoserTo && cell->Tag == selected->Source1->LoserTo->Planning) {
        cell->Color = DrawSheetColors::LightGrey;
    }
}

void TDrawSheet::FillCellInformation(TDravoTableCell *cell, const TSheetCanvas &canvas)
{
    if (!cell)
        return;
    const TMatch *m = MatchOf(cell);
    const TTournament *tournament = Tournament();
    const bool exporting = FTable.Exporting();
    // An empty function tells the line texts not to shorten. The inner function keeps a reference
    // to the canvas, so it must not be kept beyond this call.
    const auto widthFor = [&canvas, exporting](bool bold) -> TMatch::TTextWidth {
        if (exporting || !canvas)
            return {};
        return [&canvas, bold](const QString &text) { return canvas(text, bold); };
    };
    if (m) {
        // Cells are refilled before each paint, so the colour starts from the window colour again;
        // otherwise the tints of an earlier cursor position would remain. Cells without a match
        // keep the colour they have.
        cell->Color = DravoTable::clWindow;
        if (m->Highlight != 0 && HighlightColor(m->Highlight) != 0)
            cell->Color = HighlightColor(m->Highlight);
        CursorRelations(cell, m);
    }
    const int cellWidth = cell->StoredWidth();
    for (TDravoTableCellItem *item : cell->Items) {
        if (!m) {
            if (item->ItemType == SheetItemStanding && Draw) {
                // The thousands of the tag, whatever its sign, give the place in the ranking list:
                // -3000 becomes 3 - 1 = 2, the third line. An index outside the list leaves the
                // item as it was.
                const int i = std::abs(cell->Tag) / 1000 - 1;
                const TMatch *line = i >= 0 && i < Draw->RankingList.Count() ? Draw->RankingList[i] : nullptr;
                if (line) {
                    // The item's own tag selects the standings column: 1 is the names, and other
                    // values are passed to StandingValue, with a trailing blank added for column
                    // 0.
                    if (item->Tag == 1)
                        item->Text = FormatNames(line->Entry());
                    else
                        item->Text =
                            line->StandingValue(item->Tag) + (item->Tag == 0 ? QStringLiteral(" ") : QString());
                }
            } else if (item->ItemType == SheetItemStandingsTitle && Draw) {
                item->Text = Draw->IsCalculated() ? QStringLiteral("Standings")
                                                  : QStringLiteral("Standings") + QStringLiteral(" - %1").arg("Manual");
            }
            continue;
        }
        const int type = item->ItemType;
        // A player-or-source item counts as a player item only once the match has an entry. Until
        // then it falls through to the source branch below, so the order of these two tests
        // matters.
        if (IsSheetPlayerItem(type) || (type == SheetItemPlayer1OrSource && m->Entry())) {
            // Bold is decided before the text is made, because the line must be measured in the
            // font it will be painted in.
            const bool bold = tournament && tournament->ShowSeedsBold && m->HasSeed();
            // The colour is set back to black because the same item may have been green while it
            // still showed a source.
            if (type != SheetItemPlayer2)
                item->FontColor = DravoTable::clBlack;
            item->FontBold = bold;
            item->Text = type == SheetItemPlayer2
                             ? m->Player2Line(widthFor(bold), cellWidth, PrintScheduledMatches, PrintScheduledDate)
                             : m->Player1Line(widthFor(bold), cellWidth, PrintScheduledMatches, PrintScheduledDate);
        } else if (type == SheetItemPlayer1OrSource) {
            if (m->Source1)
                item->FontColor = DrawSheetColors::SourceGreen;
            item->Text = m->SourceName(true);
        } else if (type == SheetItemScore) {
            item->Text = m->ScoreLine(PrintScheduledMatches, PrintScheduledDate);
            if (Draw && Draw->IsRoundRobin()) {
                item->StateIndex = m->ReverseHomeAway ? -1 : PoolMatchStateIndex;
                // A pairing has two cells in the grid, and a highlight set on the real match has
                // to show in both. This comes after the cursor tints and therefore wins over them.
                const TMatch *real = m->IsMatch() ? m : m->ReverseMatch();
                if (real && real->Highlight != 0 && HighlightColor(real->Highlight) != 0)
                    cell->Color = HighlightColor(real->Highlight);
            }
        } else if (type == SheetItemEntryWithSeed) {
            item->Text = EntryWithSeedText(m);
        } else if (type == SheetItemSource) {
            // A bye in the consolation part of a triple plate shows no source text.
            if (Draw && Draw->Consolation == ConsolationTypeTriplePlate && m->IsConsolation() && m->IsBye())
                item->Text.clear();
            else
                item->Text = m->SourceName(false);
        } else if (type == SheetItemOfficial) {
            // Exports leave officials out, prints follow the sheet's PrintOfficials, and the
            // screen follows the tournament's setting. The text is emptied when they are hidden,
            // so switching the setting off takes effect at the next fill.
            const bool show =
                !exporting && (FTable.IsPrinting() ? PrintOfficials : (tournament && tournament->ShowOfficials));
            item->Text = show && m->Official1() ? m->Official1()->InitialName() : QString();
        } else if (type == SheetItemWinnerToScore) {
            item->Text = m->WinnerTo ? m->WinnerTo->ScoreLine(PrintScheduledMatches, PrintScheduledDate) : QString();
        } else if (IsSheetPictureItem(type)) {
            // Cleared first so that no picture of an earlier player stays when the entry, the
            // player or the picture source is absent.
            item->Text.clear();
            item->ImageIndex = -1;
            item->Picture = nullptr;
            const TEntry *entry = m->Entry();
            const TPlayer *player = entry ? (type == SheetItemPicture1 ? entry->Player1() : entry->Player2()) : nullptr;
            if (player && PlayerPicture)
                item->Picture = PlayerPicture(player);
        } else if (IsSheetExtraColumnItem(type)) {
            UpdateExtraColumnInformation(m, type, item->Text, item->ImageIndex, item->StateIndex);
        }
    }
}

QString TDrawSheet::EntryWithSeedText(const TMatch *m) const
{
    const TEntry *entry = m->Entry();
    const TTournament *tournament = Tournament();
    if (entry) {
        QString text = entry->Player1() ? SheetNameText(entry->Player1()->GetFormatName()) : QString();
        const TStageEntry *stageEntry = Draw && Draw->Stage ? entry->StageEntries.FindStage(Draw->Stage) : nullptr;
        // The seed follows the first player's name in brackets, as in "Name [3]", ahead of any
        // second line.
        if (stageEntry)
            text += QStringLiteral(" [%1]").arg(stageEntry->Seed());
        if (entry->Player2())
            text += QLatin1Char('\n') + SheetNameText(entry->Player2()->GetFormatName());
        else if (entry->PartnerWanted)
            text += QLatin1Char('\n') + QStringLiteral("<Partner Wanted>");
        // When all places are played out, the cell also carries the result. If side 2 won, the
        // reversed score is used; without one of these three outcomes nothing is added.
        if (Draw && Draw->DrawType == DrawTypeKnockOutAllPlaces) {
            if (m->Winner() == WinnerSide1 || m->Winner() == WinnerLevel)
                text += QStringLiteral("\r\n") + m->Score();
            else if (m->Winner() == WinnerSide2)
                text += QStringLiteral("\r\n") + m->ReverseScore();
        }
        return text;
    }
    // Without an entry, a link's name goes before both the schedule and the source.
    if (m->Link())
        return SheetNameText(m->Link()->GetName());
    const bool scheduled = m->PlayTime() != 0;
    const QString when = scheduled && PrintScheduledMatches
                             ? FormatDisplayDate(m->PlayTime()) + QLatin1Char(' ') + FormatDisplayTime(m->PlayTime())
                             : QString();
    if (Draw && Draw->DrawType == DrawTypeKnockOutAllPlaces) {
        QString text = m->SourceName(false);
        // A loser's line shows just its source; the match number and time are added on a second
        // line for the others.
        if (!m->IsLoser()) {
            text += QStringLiteral("\r\n");
            if (tournament && tournament->ShowMatchNrsInDraws)
                text += QStringLiteral("%1: ").arg(m->MatchNrStr());
            text += when;
        }
        return text;
    }
    return scheduled ? when : m->SourceName(false);
}
