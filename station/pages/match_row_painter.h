#pragma once
// TMatchRowDelegate: paints the rows of the main window's match lists from
// their matches: the background (the match's highlight colour, darker when
// selected), the separator above a row whose play time or day differs from
// the row before it, and each cell by its column's tag; the two side cells
// with their names (bold for the winner), flags, check-in markers, break
// pies, amount-due lines and the search hit.
//
// What it reads beyond the match: TMatchRowStyle (pictures, search text,
// the program settings it follows), and the check-in, first-check-in and
// neutrality settings of the match's tournament.

#include "common/datetime.h"
#include "model/base/color.h"

#include <QElapsedTimer>
#include <QFont>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QStyledItemDelegate>

#include <functional>

class QFontMetrics;
class QPainter;
class TImageList;
class TMatch;
class TOfficial;
class TPlayer;

// Colours of the row painting (0x00BBGGRR).
constexpr TColor CheckInPlayingColor = 0x00C9FF;
constexpr TColor CheckInPresentColor = 0x33BA4F;
constexpr TColor CheckInWarnedColor = 0xEA9F0F;
constexpr TColor CheckInAbsentColor = 0x263BDF;
constexpr TColor BreakPieColor = 0x8080FF;
constexpr TColor clNone = 0x1FFFFFFF;
// Pictures of the small image list the rows use.
constexpr int ImagePrinted = 100;
constexpr int ImageNote = 104;
constexpr int ImageBreakClock = 184;

struct TMatchRowStyle {
    const TImageList *SmallImages = nullptr;
    const TImageList *FlagImages = nullptr;
    // The sport's match icon and court list icon (small images).
    int MatchIcon = 16;
    int CourtListIcon = 32;
    // The match search's text, already trimmed.
    QString SearchText;
    // Program settings (ShowMatchFlags, ShowMatchColors, clWedstrijdBT).
    bool ShowMatchFlags = true;
    bool ShowMatchColors = true;
    TColor AmountDueColor = 0x0000FF;

    // The model's answers the painting asks for; empty: the match's own
    // (TMatch::OnCourt, IsPlayerWarned, CheckOfficalNeutrality). Tests set
    // them to paint a state without building its records.
    // Whether the match is its court's current match.
    std::function<bool(const TMatch &)> OnCourt;
    // Whether the player's warning for the match is confirmed for its
    // present time.
    std::function<bool(const TMatch &, const TPlayer &)> IsPlayerWarned;
    // Whether the official is not neutral for the match: shares a country
    // or a club with one of its present players.
    std::function<bool(const TMatch &, const TOfficial &)> CheckOfficalNeutrality;
};

// Colour of the player's check-in marker in the match, or clNone.
TColor CheckInColor(const TMatchRowStyle &style, const TPlayer *player, const TMatch &match);
// The break marker in the 16 x 16 square at (x, y): the clock picture and
// a pie of 6 degrees per minute, a full circle from 60 minutes.
void DrawBreakPie(QPainter &canvas, const TImageList *smallImages, int x, int y, int minutes);
// White on a selected row, black otherwise.
QColor PlayerFontColor(bool selected);
// A list text as a cell ARoom pixels wide shows it: each line break (and
// other control character) as the sheets show it (a pilcrow), elided at
// its end when it is wider than the room.
QString FittedListText(const QString &AText, const QFontMetrics &AMetrics, int ARoom);
// The separator above a row: 0 none, 1 a thin grey line (another play
// time), 3 a thick black line (another day).
int SeparatorWeight(const TMatch *previous, const TMatch &match);

// The widest a list counts a text (a name as long as a host sends it):
// wider, it ends in an ellipsis whatever the window.
constexpr int WidestListText = 600;

// The widths of list texts in one font, plain and bold, kept from one
// measuring of a list to the next: a list holds thousands of rows of a
// few hundred names, times and scores, and text is slow to measure. A text
// is measured only as far as WidestListText (a wider one counts as one
// pixel more); a text measured in another font than the last is measured
// again. The side cells' widths are kept too, by their players and what
// else a side's width depends on: the station never renames a player, so
// they hold until Forget (a new tournament's players).
class TTextWidths {
public:
    // The font the widths are of; those kept for another font go.
    void UseFont(const QFont &AFont);
    // The text's width in the font, or in its bold face.
    int Width(const QString &AText, bool ABold = false);
    void Forget();

    // What a side cell's width depends on beyond the font.
    struct TSideKey {
        const void *Player1 = nullptr;
        const void *Player2 = nullptr;
        // Bit by bit: partner wanted, won, a break pie for either player,
        // the flags shown, the check-in marks shown, the first side.
        int Marks = 0;
        bool operator==(const TSideKey &) const = default;
    };
    // The side's width as kept, or -1.
    int SideWidth(const TSideKey &AKey) const;
    void KeepSideWidth(const TSideKey &AKey, int AWidth);

private:
    QFont FFonts[2];
    QHash<QString, int> FWidths[2];
    QHash<TSideKey, int> FSides;
};
size_t qHash(const TTextWidths::TSideKey &AKey, size_t ASeed = 0);

class TMatchRowDelegate : public QStyledItemDelegate {
public:
    // style must outlive the delegate.
    explicit TMatchRowDelegate(const TMatchRowStyle &style, QObject *AParent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The least width of a cell of the tag whose text (measured in the
    // list's font: ATextWidth) the cell paints whole: the text's indent
    // (a court's after its icon), the text and a gap before the grid line.
    static int TextCellWidth(int tag, int ATextWidth);
    // The least width of a side cell of the match that paints its names
    // whole, as they are laid out: their flags, check-in markers and break
    // pies (at ANow) and the margins; in the font AWidths uses.
    int SideCellWidth(const TMatch &match, bool side1Column, TDateTime ANow, TTextWidths &AWidths) const;
    // The whole text of the cell when the cell, at its width, does not
    // show it as it is (cut, or the draw in its event-first form); else
    // empty.
    QString CutCellText(const QStyleOptionViewItem &option, const QModelIndex &index) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The time the rows' rules are asked at: taken once when the view's
    // viewport starts a paint, so all rows of one paint show one time.
    TDateTime PaintTime(const QStyleOptionViewItem &option) const;
    void PaintSide(QPainter &p, const QRect &cell, const TMatch &match, bool side1Column, bool selected,
                   const QFont &font, TDateTime now) const;

    const TMatchRowStyle &FStyle;
    mutable QPointer<QWidget> FViewport;
    mutable TDateTime FPaintTime = 0;
    mutable bool FHasPaintTime = false;
    mutable QElapsedTimer FPaintTimeAge;
};
