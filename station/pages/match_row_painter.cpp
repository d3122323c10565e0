#include "station/pages/match_row_painter.h"

#include "common/datetime.h"
#include "common/text_compare.h"
#include "model/competition/entry.h"
#include "model/draws/match.h"
#include "model/draws/match_list.h"
#include "model/draws/match_warning.h"
#include "model/draws/shown_sides.h"
#include "model/people/country.h"
#include "model/people/official.h"
#include "model/people/player.h"
#include "model/people/player_presence.h"
#include "model/schedule/court.h"
#include "model/tournament/tournament.h"
#include "model/vocabulary/check_in_types.h"
#include "platform/colors.h"
#include "platform/image_list.h"
#include "platform/program_helpers.h"
#include "reports/core/text_fit.h"
#include "station/pages/match_columns.h"
#include "station/pages/match_list_model.h"
#include "views/draws/data/highlight_colors.h"
#include "views/draws/data/sheet_cell_text.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QPalette>

#include <algorithm>

namespace {

bool DefaultOnCourt(const TMatch &match)
{
    return match.OnCourt();
}

bool DefaultIsPlayerWarned(const TMatch &match, const TPlayer &player)
{
    // The warning list's finder keeps the list sorted as it looks.
    return match.IsPlayerWarned(const_cast<TPlayer *>(&player));
}

bool DefaultCheckOfficalNeutrality(const TMatch &match, const TOfficial &official)
{
    return match.CheckOfficalNeutrality(&official);
}

bool OnCourt(const TMatchRowStyle &style, const TMatch &match)
{
    return style.OnCourt ? style.OnCourt(match) : DefaultOnCourt(match);
}

bool ContainsSearch(const QString &name, const QString &search)
{
    return !search.isEmpty() && AsciiLowerCase(name).contains(AsciiLowerCase(search));
}

void DrawSmall(QPainter &p, const TImageList *images, int x, int y, int index)
{
    if (images)
        images->Draw(p, x, y, index);
}

// Text from `indent` pixels right of the cell's left edge and 1 below its
// top, clipped to the cell; a text too wide ends in an ellipsis (a time or
// a score cut at a digit would read as another).
void CellText(QPainter &p, const QRect &cell, int indent, const QString &text)
{
    const QRect r(cell.left() + indent, cell.top() + 1, std::max(0, cell.width() - indent), cell.height() - 1);
    p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               FittedListText(text, p.fontMetrics(), r.width()));
}

// Right-aligned `inset` pixels inside the cell's right edge, dy below its
// top; ending in an ellipsis when too wide.
void RightCellText(QPainter &p, const QRect &cell, int inset, int dy, const QString &text)
{
    const QRect r(cell.left(), cell.top() + dy, std::max(0, cell.width() - inset), cell.height() - dy);
    p.drawText(r, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
               FittedListText(text, p.fontMetrics(), r.width()));
}

// Where a cell's text starts (or, right-aligned, how far inside its right
// edge it ends): the room the text has is the cell's width less this.
int TextInset(int tag, bool onCourt)
{
    switch (tag) {
    case mcCourt:
        return onCourt ? 20 : 4;
    case mcDuration:
        return 2;
    default:
        return 4;
    }
}

// A side cell's two parts: its first player's name (A) and its partner's
// (B), each with its player, flag and break minutes; a side without an
// entry is its caption alone.
struct TSideParts {
    QString A, B;
    const TPlayer *PA = nullptr;
    const TPlayer *PB = nullptr;
    int FlagA = -1, FlagB = -1;
    int BreakA = 0, BreakB = 0;
    // Whether the side shown won: its names are bold.
    bool Won = false;
};

TSideParts SidePartsOf(const TMatchRowStyle &style, const TMatch &match, bool side1Column, TDateTime now)
{
    TSideParts parts;
    // The side shown in this column, and whether it won.
    const int place = side1Column ? 1 : 2;
    parts.Won = ShownWinner(match, match.Winner()) == place;
    const TEntry *entry = ShownEntry(match, place);
    if (entry) {
        parts.PA = entry->Player1();
        parts.PB = entry->Player2();
        parts.A = parts.PA ? parts.PA->FormatName() : QString();
        if (parts.PB) {
            if (side1Column) {
                parts.B = QStringLiteral("+") + parts.PB->FormatName();
            } else {
                parts.A += QStringLiteral("+");
                parts.B = parts.PB->FormatName();
            }
        } else if (entry->PartnerWanted) {
            parts.B = QStringLiteral("+<Partner Wanted>");
        }
        auto flagOf = [&](const TPlayer *pl) {
            return style.ShowMatchFlags && pl && pl->Country ? pl->Country->ImageIndex : -1;
        };
        parts.FlagA = flagOf(parts.PA);
        parts.FlagB = flagOf(parts.PB);
        if (parts.FlagA == parts.FlagB) {
            if (side1Column)
                parts.FlagA = -1;
            else
                parts.FlagB = -1;
        }
    } else {
        // The captions are the sides as shown already.
        parts.A = side1Column ? match.Team1(false, false, true) : match.Team2(false, false, true);
    }
    // A line break in a name shows as a mark, measured as it is drawn.
    parts.A = SheetNameText(parts.A);
    parts.B = SheetNameText(parts.B);
    parts.BreakA = parts.PA ? parts.PA->BreakTime(now) : 0;
    parts.BreakB = parts.PB ? parts.PB->BreakTime(now) : 0;
    return parts;
}

// The room a part takes beside its text: its flag, its check-in marker
// and its break pie.
int PartExtras(const TMatchRowStyle &style, const QString &text, int flag, int minutes)
{
    int w = 0;
    if (flag >= 0)
        w += 23;
    if (minutes > 0)
        w += 16;
    if (style.ShowMatchColors && !text.isEmpty())
        w += 16;
    return w;
}

// The two parts' spans in a cell from L to R, for parts wA and wB wide
// (their extras included). Side by side at the cell's outer edge when both
// fit with their margins (2 pixels from the edge, and a first side's 2
// between its parts); else each in a share of the cell, where its name
// ends in an ellipsis.
struct TSidePlacement {
    int AL, AR, BL, BR;
};

TSidePlacement PlaceSideParts(int wA, int wB, int L, int R, bool side1Column)
{
    const int W = R - L;
    // Placed whole only inside the cell: a first side whose names were
    // placed a few pixels past the cell's left edge lost its first letter,
    // with no ellipsis to tell.
    if (wA + wB + (side1Column ? 4 : 2) <= W) {
        if (side1Column)
            return {R - wB - 4 - wA, R - wB - 2, R - wB - 2, R - 2};
        return {L + 2, L + wA + 2, L + wA + 2, L + wA + 2 + wB};
    }
    const int h = W / 2;
    if (h < wA && h < wB)
        return {L + 2, L + h, L + h, R - 2};
    if (h < wA)
        return {L + 2, R - wB - 2, R - wB - 2, R - 2};
    return {L + 2, L + wA, L + wA, R - 2};
}

} // namespace

QString FittedListText(const QString &AText, const QFontMetrics &AMetrics, int ARoom)
{
    // Only the start the room can show is measured or laid out.
    const QString marked = TextStartPastWidth(QFontMetricsF(AMetrics), SheetNameText(AText), ARoom);
    if (AMetrics.horizontalAdvance(marked) <= ARoom)
        return marked;
    return AMetrics.elidedText(marked, Qt::ElideRight, std::max(ARoom, 0));
}

TColor CheckInColor(const TMatchRowStyle &style, const TPlayer *player, const TMatch &match)
{
    if (!style.ShowMatchColors || !player)
        return clNone;
    if (player->IsPlaying)
        return CheckInPlayingColor;
    const TPlayer *players[4] = {match.Player1(), match.Player2(), match.Player3(), match.Player4()};
    for (int i = 0; i < 4; ++i) {
        if (players[i] != player)
            continue;
        if (IsPlayerPresent(match, i))
            return CheckInPresentColor;
        const bool warned =
            style.IsPlayerWarned ? style.IsPlayerWarned(match, *player) : DefaultIsPlayerWarned(match, *player);
        return warned ? CheckInWarnedColor : CheckInAbsentColor;
    }
    return clNone;
}

void DrawBreakPie(QPainter &canvas, const TImageList *smallImages, int x, int y, int minutes)
{
    const int angle = std::min(6 * std::max(minutes, 0), 360);
    DrawSmall(canvas, smallImages, x, y, ImageBreakClock);
    canvas.save();
    canvas.setRenderHint(QPainter::Antialiasing, false);
    canvas.setBrush(ToQColor(BreakPieColor));
    canvas.setPen(ToQColor(BreakPieColor));
    // From 3 o'clock counterclockwise by the angle: the pie shows
    // the rest still due (120 degrees for 20 minutes; at 60 minutes the
    // two radials meet and the circle is full).
    DrawPie(canvas, QPoint(x + 8, y + 8), 6, angle, 0);
    canvas.restore();
}

QColor PlayerFontColor(bool selected)
{
    return selected ? QColor(Qt::white) : QColor(Qt::black);
}

int SeparatorWeight(const TMatch *previous, const TMatch &match)
{
    if (!previous)
        return 0;
    if (DateOf(previous->PlayTime()) != DateOf(match.PlayTime()))
        return 3;
    if (previous->PlayTime() != match.PlayTime())
        return 1;
    return 0;
}

void TTextWidths::UseFont(const QFont &AFont)
{
    QFont plain = AFont;
    plain.setBold(false);
    if (plain == FFonts[0])
        return;
    FFonts[0] = plain;
    FFonts[1] = plain;
    FFonts[1].setBold(true);
    Forget();
}

void TTextWidths::Forget()
{
    FWidths[0].clear();
    FWidths[1].clear();
    FSides.clear();
}

int TTextWidths::Width(const QString &AText, bool ABold)
{
    if (AText.isEmpty())
        return 0;
    QHash<QString, int> &widths = FWidths[ABold ? 1 : 0];
    const auto known = widths.constFind(AText);
    if (known != widths.constEnd())
        return *known;
    // Kept within bounds: a list changes its names at every import.
    if (widths.size() >= 100000)
        widths.clear();
    const QFontMetrics metrics(FFonts[ABold ? 1 : 0]);
    const QString measured = TextStartPastWidth(QFontMetricsF(metrics), AText, WidestListText);
    const int width = std::min(metrics.horizontalAdvance(measured), WidestListText + 1);
    widths.insert(AText, width);
    return width;
}

int TTextWidths::SideWidth(const TSideKey &AKey) const
{
    return FSides.value(AKey, -1);
}

void TTextWidths::KeepSideWidth(const TSideKey &AKey, int AWidth)
{
    if (FSides.size() >= 100000)
        FSides.clear();
    FSides.insert(AKey, AWidth);
}

size_t qHash(const TTextWidths::TSideKey &AKey, size_t ASeed)
{
    return qHashMulti(ASeed, AKey.Player1, AKey.Player2, AKey.Marks);
}

int TMatchRowDelegate::TextCellWidth(int tag, int ATextWidth)
{
    // The indent (a court's after the icon a called match shows: room kept
    // for it whether or not the match is called, so that the column does
    // not move when it is), the text, then a gap of 5 and the grid line.
    constexpr int gap = 6;
    return ATextWidth > 0 ? TextInset(tag, true) + ATextWidth + gap : 0;
}

int TMatchRowDelegate::SideCellWidth(const TMatch &match, bool side1Column, TDateTime ANow, TTextWidths &AWidths) const
{
    // A side with an entry is measured once for its players, as long as
    // nothing else its width depends on changes; a caption (a side still
    // to come) each time.
    const int place = side1Column ? 1 : 2;
    TTextWidths::TSideKey key;
    if (const TEntry *entry = ShownEntry(match, place)) {
        const TPlayer *a = entry->Player1();
        const TPlayer *b = entry->Player2();
        key.Player1 = a;
        key.Player2 = b;
        const bool marks[] = {entry->PartnerWanted,
                              ShownWinner(match, match.Winner()) == place,
                              a && a->BreakTime(ANow) > 0,
                              b && b->BreakTime(ANow) > 0,
                              FStyle.ShowMatchFlags,
                              FStyle.ShowMatchColors,
                              side1Column};
        for (size_t i = 0; i < std::size(marks); ++i)
            key.Marks |= int(marks[i]) << i;
        if (const int known = AWidths.SideWidth(key); known >= 0)
            return known;
    }
    const TSideParts parts = SidePartsOf(FStyle, match, side1Column, ANow);
    int width = 0;
    if (!parts.A.isEmpty() || !parts.B.isEmpty()) {
        const int wA = AWidths.Width(parts.A, parts.Won) + PartExtras(FStyle, parts.A, parts.FlagA, parts.BreakA);
        const int wB = AWidths.Width(parts.B, parts.Won) + PartExtras(FStyle, parts.B, parts.FlagB, parts.BreakB);
        // The parts stand 2 pixels inside the cell's edges (a first side's
        // 2 more between them); and the grid line.
        width = wA + wB + 4 + 2;
    }
    if (key.Player1 || key.Player2)
        AWidths.KeepSideWidth(key, width);
    return width;
}

QString TMatchRowDelegate::CutCellText(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const auto *model = dynamic_cast<const TMatchListModel *>(index.model());
    const TMatch *match = model ? model->MatchAt(index.row()) : nullptr;
    if (!match)
        return QString();
    const int tag = model->ColumnTag(index.column());
    const QRect cell = option.rect;
    const QFontMetrics metrics(option.font);
    // Whether the text is wider than the room the cell gives it.
    const auto wider = [&](const QString &text, int room) {
        room = std::max(room, 0);
        return metrics.horizontalAdvance(TextStartPastWidth(QFontMetricsF(metrics), SheetNameText(text), room)) > room;
    };
    switch (tag) {
    case mcSide1:
    case mcSide2: {
        const bool side1Column = tag == mcSide1;
        const TSideParts parts = SidePartsOf(FStyle, *match, side1Column, PaintTime(option));
        QFont font = option.font;
        font.setBold(parts.Won);
        const QFontMetrics fm(font);
        const QFontMetricsF cellMetrics(fm);
        const auto widthInCell = [&](const QString &text) {
            const QString start = TextStartPastWidth(cellMetrics, text, cell.width());
            const int width = fm.horizontalAdvance(start);
            return start.size() < text.size() ? std::max(width, cell.width() + 1) : width;
        };
        const int textA = widthInCell(parts.A);
        const int textB = widthInCell(parts.B);
        const int extrasA = PartExtras(FStyle, parts.A, parts.FlagA, parts.BreakA);
        const int extrasB = PartExtras(FStyle, parts.B, parts.FlagB, parts.BreakB);
        const TSidePlacement at =
            PlaceSideParts(textA + extrasA, textB + extrasB, cell.left(), cell.left() + cell.width(), side1Column);
        const bool cutA = !parts.A.isEmpty() && textA > at.AR - at.AL - extrasA;
        const bool cutB = !parts.B.isEmpty() && textB > at.BR - at.BL - extrasB;
        // The side's caption: its names, and its seed.
        return cutA || cutB ? MatchCellText(*match, tag) : QString();
    }
    case mcTime:
    case mcDraw:
    case mcRound:
    case mcLocation:
    case mcScore:
    case mcOfficial1:
    case mcOfficial2:
    case mcCourt:
    case mcMatchNr:
    case mcDuration: {
        const QString whole = MatchCellText(*match, tag);
        const QString shown = model->ShownText(*match, tag);
        const int inset = TextInset(tag, tag == mcCourt && OnCourt(FStyle, *match));
        if (shown != whole || wider(shown, cell.width() - inset))
            return whole;
        return QString();
    }
    default:
        return QString();
    }
}

TMatchRowDelegate::TMatchRowDelegate(const TMatchRowStyle &style, QObject *AParent)
    : QStyledItemDelegate(AParent), FStyle(style)
{
}

bool TMatchRowDelegate::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint && watched == FViewport)
        FHasPaintTime = false;
    return QStyledItemDelegate::eventFilter(watched, event);
}

TDateTime TMatchRowDelegate::PaintTime(const QStyleOptionViewItem &option) const
{
    // Rows painted for a view: the time of the viewport's present paint.
    // A paint never lasts a second; past that (rows painted outside a
    // paint of the viewport) the time is taken again.
    const auto *view = qobject_cast<const QAbstractItemView *>(option.widget);
    QWidget *viewport = view ? view->viewport() : nullptr;
    if (!viewport)
        return Now();
    if (FViewport != viewport) {
        auto *self = const_cast<TMatchRowDelegate *>(this);
        if (FViewport)
            FViewport->removeEventFilter(self);
        viewport->installEventFilter(self);
        FViewport = viewport;
        FHasPaintTime = false;
    }
    if (!FHasPaintTime || FPaintTimeAge.elapsed() >= 1000) {
        FPaintTime = Now();
        FPaintTimeAge.start();
        FHasPaintTime = true;
    }
    return FPaintTime;
}

QSize TMatchRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    return QSize(20, std::max(18, option.fontMetrics.height() + 4));
}

void TMatchRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QPainter &p = *painter;
    const auto *model = dynamic_cast<const TMatchListModel *>(index.model());
    const TMatch *match = model ? model->MatchAt(index.row()) : nullptr;
    const QRect cell = option.rect;
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette &palette = option.palette;
    p.save();
    p.setClipRect(cell);

    // Background: the whole row in the match's highlight colour (darker
    // when selected), else the system's colours.
    QColor background = selected ? palette.color(QPalette::Highlight) : palette.color(QPalette::Base);
    if (match && match->Highlight != 0 && HighlightColor(match->Highlight) != 0)
        background = ToQColor(HighlightColor(match->Highlight, selected));
    p.fillRect(cell, background);
    if (!match) {
        p.restore();
        return;
    }

    QFont font = option.font;
    p.setFont(font);
    p.setPen(PlayerFontColor(selected));
    const int tag = model->ColumnTag(index.column());
    const int iconY = cell.top() + (cell.height() - 16) / 2;
    switch (tag) {
    case mcIcon:
        DrawSmall(p, FStyle.SmallImages, cell.left() + 2, iconY, FStyle.MatchIcon);
        break;
    case mcNote:
        if (!match->Note.trimmed().isEmpty())
            DrawSmall(p, FStyle.SmallImages, cell.left() + 2, iconY, ImageNote);
        break;
    case mcPrinted:
        if (match->ScoreSheetPrinted)
            DrawSmall(p, FStyle.SmallImages, cell.left() + 2, iconY, ImagePrinted);
        break;
    case mcTime:
    case mcDraw:
    case mcRound:
    case mcLocation:
    case mcScore:
        CellText(p, cell, TextInset(tag, false), model->ShownText(*match, tag));
        break;
    case mcMatchNr:
        RightCellText(p, cell, TextInset(tag, false), 1, match->MatchNrStr());
        break;
    case mcDuration:
        if (match->Duration() >= 1)
            RightCellText(p, cell, TextInset(tag, false), 0, QString::number(match->Duration()));
        break;
    case mcCourt: {
        const bool onCourt = OnCourt(FStyle, *match);
        if (onCourt)
            DrawSmall(p, FStyle.SmallImages, cell.left() + 2, iconY, FStyle.CourtListIcon);
        CellText(p, cell, TextInset(tag, onCourt), MatchCellText(*match, tag));
        break;
    }
    case mcOfficial1:
    case mcOfficial2: {
        const TOfficial *official = tag == mcOfficial1 ? match->Official1() : match->Official2();
        if (!official)
            break;
        const TTournament *t = match->Tournament();
        const bool notNeutral = t && t->OfficialNeutrality &&
                                (FStyle.CheckOfficalNeutrality ? FStyle.CheckOfficalNeutrality(*match, *official)
                                                               : DefaultCheckOfficalNeutrality(*match, *official));
        if (notNeutral) {
            p.fillRect(cell, ToQColor(0x0000FF));
            p.setPen(Qt::black);
        }
        CellText(p, cell, TextInset(tag, false), MatchCellText(*match, tag));
        break;
    }
    case mcSide1:
    case mcSide2:
        PaintSide(p, cell, *match, tag == mcSide1, selected, font, PaintTime(option));
        break;
    default:
        break;
    }

    // The separator along the row's top edge.
    const TMatchList *list = model->List();
    const TMatch *previous = index.row() > 0 && list ? list->Get(index.row() - 1) : nullptr;
    const int weight = SeparatorWeight(previous, *match);
    if (weight > 0) {
        const QColor line = weight == 1 ? QColor(0x80, 0x80, 0x80) : QColor(Qt::black);
        p.fillRect(QRect(cell.left(), cell.top(), cell.width(), weight), line);
    }
    p.restore();
}

void TMatchRowDelegate::PaintSide(QPainter &p, const QRect &cell, const TMatch &match, bool side1Column, bool selected,
                                  const QFont &baseFont, TDateTime now) const
{
    const TSideParts parts = SidePartsOf(FStyle, match, side1Column, now);
    const QString &a = parts.A;
    const QString &b = parts.B;
    const TPlayer *pA = parts.PA;
    const TPlayer *pB = parts.PB;
    const int flagA = parts.FlagA, flagB = parts.FlagB;
    const int breakA = parts.BreakA, breakB = parts.BreakB;
    QFont font = baseFont;
    font.setBold(parts.Won);
    const QFontMetrics fm(font);
    // A name is measured only as far as the cell: wider than the cell, it
    // is placed and elided alike however wide it is.
    const QFontMetricsF cellMetrics(fm);
    auto widthInCell = [&](const QString &text) {
        const QString start = TextStartPastWidth(cellMetrics, text, cell.width());
        const int width = fm.horizontalAdvance(start);
        return start.size() < text.size() ? std::max(width, cell.width() + 1) : width;
    };
    const int textA = widthInCell(a);
    const int textB = widthInCell(b);
    const int wA = textA + PartExtras(FStyle, a, flagA, breakA);
    const int wB = textB + PartExtras(FStyle, b, flagB, breakB);
    const int L = cell.left();
    const TSidePlacement at = PlaceSideParts(wA, wB, L, cell.left() + cell.width(), side1Column);
    const int aL = at.AL, aR = at.AR, bL = at.BL, bR = at.BR;

    const TTournament *t = match.Tournament();
    const QColor fontColor = PlayerFontColor(selected);
    auto paintPart = [&](bool partB) {
        const QString &text = partB ? b : a;
        if (text.isEmpty())
            return;
        const TPlayer *player = partB ? pB : pA;
        const int flag = partB ? flagB : flagA;
        int left = partB ? bL : aL;
        int right = partB ? bR : aR;
        const int top = cell.top();
        const int height = cell.height();
        p.setFont(font);
        p.setPen(fontColor);

        // The search hit behind the name.
        if (!FStyle.SearchText.isEmpty() && (!partB || player) &&
            ContainsSearch(partB ? player->FormatName() : text, FStyle.SearchText)) {
            QRect hit(left, top, right - left, height);
            if (side1Column && !partB)
                hit.setLeft(std::max(right - wA, L + 2));
            else if (!side1Column && partB)
                hit.setWidth(wB);
            p.fillRect(hit, QColor(0, 0xFF, 0));
            p.setPen(Qt::black);
        }
        // The flag at the part's outer end.
        if (flag >= 0) {
            if (side1Column) {
                if (FStyle.FlagImages)
                    FStyle.FlagImages->Draw(p, right - 21, top + 1, flag);
                right -= 23;
            } else {
                if (FStyle.FlagImages)
                    FStyle.FlagImages->Draw(p, left, top + 1, flag);
                left += 23;
            }
        }
        // The check-in marker.
        if (FStyle.ShowMatchColors) {
            const QRect box = side1Column ? QRect(right - 16, top, 16, height) : QRect(left, top, 16, height);
            const TColor c = CheckInColor(FStyle, player, match);
            if (c != clNone) {
                p.save();
                p.setPen(Qt::NoPen);
                p.setBrush(ToQColor(c));
                p.drawRoundedRect(box.adjusted(1, 1, -1, -1), 2, 2);
                p.restore();
            }
            if (t && t->ShowFirstCheckIn && player && !player->FirstCheckIn) {
                p.save();
                QFont bold = font;
                bold.setBold(true);
                p.setFont(bold);
                p.setPen(Qt::white);
                p.drawText(box, Qt::AlignCenter, QStringLiteral("1"));
                p.restore();
            }
            if (side1Column)
                right -= 16;
            else
                left += 16;
        }
        // The break pie.
        const int minutes = partB ? breakB : breakA;
        if (minutes > 0) {
            const int y = top + (height - 16) / 2;
            if (side1Column) {
                DrawBreakPie(p, FStyle.SmallImages, right - 16, y, minutes);
                right -= 16;
            } else {
                DrawBreakPie(p, FStyle.SmallImages, left, y, minutes);
                left += 16;
            }
        }
        // The name.
        const int room = std::max(0, right - left);
        // A text as wide as its room is shown whole (the room was made for
        // its rounded width); a wider one ends in an ellipsis.
        const int fullWidth = partB ? textB : textA;
        const bool fits = fullWidth <= room;
        const QString shown = fits ? text : FittedListText(text, fm, room);
        const int textWidth = fits ? fullWidth : std::min(fm.horizontalAdvance(shown), room);
        p.drawText(QRect(left, top, room, height),
                   (side1Column ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter | Qt::TextSingleLine, shown);
        // The amount due under the name.
        if (FStyle.ShowMatchColors && player && player->OwesMoney()) {
            int x1 = side1Column ? right - textWidth : left;
            int x2 = side1Column ? right : left + textWidth;
            if (side1Column && partB)
                x1 += fm.horizontalAdvance(QStringLiteral("+"));
            if (!side1Column && !partB && pB)
                x2 -= fm.horizontalAdvance(QStringLiteral("+"));
            if (x2 > x1)
                p.fillRect(QRect(x1, cell.top() + height - 3, x2 - x1, 2), ToQColor(FStyle.AmountDueColor));
        }
    };
    if (side1Column) {
        paintPart(true);
        paintPart(false);
    } else {
        paintPart(false);
        paintPart(true);
    }
    p.setFont(baseFont);
}
