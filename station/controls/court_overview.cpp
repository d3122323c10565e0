#include "station/controls/court_overview.h"

#include "model/competition/event.h"
#include "model/draws/draw.h"
#include "model/draws/match.h"
#include "model/schedule/court.h"
#include "model/tournament/tournament.h"
#include "platform/image_list.h"
#include "reports/core/text_fit.h"
#include "state/tournament_notifier.h"
#include "station/controls/court_hint_window.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QToolTip>

#include <algorithm>

namespace {

// The court's caption: its name, or its position counting from 1.
QString CourtCaption(const TCourt &ACourt, int AIndex)
{
    return ACourt.Name.isEmpty() ? QString::number(AIndex + 1) : ACourt.Name;
}

// A caption takes at most this many lines.
constexpr int MaxCaptionLines = 2;

// The caption's lines within the cell's width, joined by line breaks: it
// wraps at its words (as "Court" / "12", "Sportcentrum" / "Hall B Court
// 3") onto MaxCaptionLines at most; a line still too wide (a word wider
// than the cell, or the rest of the caption on the last line) ends in
// "..." (one character). Only a start of a long name is measured: no
// character is narrower than a pixel, but some take none, so a start four
// times the width is measured and a name cut there still ends in the
// ellipsis.
QString FittedCaption(const QFontMetrics &AMetrics, const QString &ACaption, int AWidth)
{
    const qsizetype measured = 4 * qsizetype(std::max(AWidth, 1)) + 4;
    const QString text = ACaption.size() <= measured ? ACaption : ACaption.left(measured) + QChar(0x2026);
    const QStringList words = text.split(u' ', Qt::SkipEmptyParts);
    if (words.isEmpty())
        return AMetrics.elidedText(text, Qt::ElideRight, AWidth);
    QStringList lines;
    QString line;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString longer = line.isEmpty() ? words[i] : line + QLatin1Char(' ') + words[i];
        if (line.isEmpty() || AMetrics.horizontalAdvance(longer) <= AWidth) {
            line = longer;
            continue;
        }
        lines << line;
        if (lines.size() == MaxCaptionLines - 1) {
            line = words.mid(i).join(QLatin1Char(' '));
            break;
        }
        line = words[i];
    }
    lines << line;
    for (QString &shown : lines)
        shown = AMetrics.elidedText(shown, Qt::ElideRight, AWidth);
    return lines.join(QLatin1Char('\n'));
}

// Whether the caption, fitted to the cell, does not show the court's
// whole name.
bool CaptionCut(const QFontMetrics &AMetrics, const QString &ACaption, int AWidth)
{
    QString shown = FittedCaption(AMetrics, ACaption, AWidth);
    shown.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return shown != ACaption.simplified();
}

// Each line centred, from the top.
constexpr int CaptionFlags = Qt::AlignHCenter | Qt::AlignTop;

// The eight 1-pixel offsets of the white halo around a caption.
constexpr QPoint HaloOffsets[] = {{-1, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, 0}, {1, 0}, {0, 1}, {0, -1}};

// How strongly a court of another location is darkened, of 255.
constexpr int DimOpacity = 50;

} // namespace

TCourtOverview::TCourtOverview(QWidget *AParent) : QWidget(AParent)
{
    // The paint covers the whole control; nothing is erased first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setAcceptDrops(true);
    FHintWindow = new TCourtHintWindow(this);
}

TCourtOverview::~TCourtOverview() = default;

void TCourtOverview::SetTournament(TTournament *ATournament)
{
    if (FTournament != ATournament)
        HideHint();
    FTournament = ATournament;
    CalcSize();
    update();
}

void TCourtOverview::Follow(TTournamentNotifier &ANotifier)
{
    connect(&ANotifier, &TTournamentNotifier::TournamentAboutToReset, this, [this] {
        HideHint();
        Location = nullptr;
    });
    connect(&ANotifier, &TTournamentNotifier::TournamentReset, this, [this] { update(); });
    connect(&ANotifier, &TTournamentNotifier::RecordSaved, this, [this](TRecordKind kind, void *) {
        if (kind == TRecordKind::Court || kind == TRecordKind::Match)
            update();
    });
}

void TCourtOverview::SetImageList(const TImageList *AImageList)
{
    FImageList = AImageList;
    CalcSize();
    update();
}

void TCourtOverview::SetCourtImageIndex(int AIndex)
{
    FCourtImageIndex = AIndex;
    update();
}

void TCourtOverview::SetCourtBusyImageIndex(int AIndex)
{
    FCourtBusyImageIndex = AIndex;
    update();
}

void TCourtOverview::SetBorder(int ABorder)
{
    FBorder = ABorder;
    CalcSize();
    update();
}

QSize TCourtOverview::PictureSize() const
{
    return FImageList ? FImageList->Size() : QSize(32, 32);
}

int TCourtOverview::Columns() const
{
    const int cellWidth = PictureSize().width() + 6;
    return std::max(1, (width() - 2 * FBorder) / cellWidth);
}

int TCourtOverview::CourtCount() const
{
    return FTournament ? FTournament->Courts->Count() : 0;
}

int TCourtOverview::RowsInView() const
{
    const int columns = Columns();
    return std::min(4, (CourtCount() + columns - 1) / columns);
}

int TCourtOverview::CourtsInView() const
{
    return std::min(CourtCount(), RowsInView() * Columns());
}

void TCourtOverview::CalcSize()
{
    // A refresh may have freed the court the mouse was on.
    if (FMouseCourt && !IsCourtOfTournament(FMouseCourt))
        HideHint();
    const int h = PictureSize().height();
    const int rows = RowsInView();
    FCaptionBand = CaptionBand();
    const int height = std::max(0, FBorder + rows * (h + FCaptionBand + 2 * FBorder) + (rows - 1) * 6);
    if (height != this->height() || minimumHeight() != height || maximumHeight() != height)
        setFixedHeight(height);
}

int TCourtOverview::CaptionBand() const
{
    // The tallest caption of the courts in view (at most two lines).
    if (!FTournament)
        return 0;
    const int width = PictureSize().width() + 6;
    const QFontMetrics metrics(font());
    const QRect room(0, 0, width, MaxCaptionLines * metrics.lineSpacing() + metrics.height());
    const int inView = CourtsInView();
    int band = 0;
    for (int i = 0; i < inView; ++i) {
        const QString caption = FittedCaption(metrics, CourtCaption(*FTournament->Courts->Items(i), i), width);
        band = std::max(band, metrics.boundingRect(room, CaptionFlags, caption).height());
    }
    return band > 0 ? band + 1 : 0;
}

bool TCourtOverview::IsCourtOfTournament(const TCourt *ACourt) const
{
    // Only a court painted can be under the mouse.
    if (!ACourt || !FTournament)
        return false;
    const int painted = std::min(FPainted, CourtCount());
    for (int i = 0; i < painted; ++i)
        if (FTournament->Courts->Items(i) == ACourt)
            return true;
    return false;
}

TCourt *TCourtOverview::MouseCourt() const
{
    return IsCourtOfTournament(FMouseCourt) ? FMouseCourt : nullptr;
}

TCourt *TCourtOverview::ItemAt(int X, int Y) const
{
    // The courts painted last, whose cells are where they were drawn; the
    // others are not in view.
    if (!FTournament)
        return nullptr;
    const int painted = std::min(FPainted, CourtCount());
    for (int i = 0; i < painted; ++i) {
        TCourt *court = FTournament->Courts->Items(i);
        if (court->ItemRect.contains(X, Y))
            return court;
    }
    return nullptr;
}

void TCourtOverview::resizeEvent(QResizeEvent *AEvent)
{
    QWidget::resizeEvent(AEvent);
    CalcSize();
}

void TCourtOverview::paintEvent(QPaintEvent *)
{
    CalcSize();
    if (width() <= 0 || height() <= 0)
        return;

    QPainter p(this);
    p.setFont(font());
    p.fillRect(rect(), palette().color(QPalette::Button));
    if (!FTournament)
        return;

    const QSize picture = PictureSize();
    const int w = picture.width();
    const int h = picture.height();
    const int columns = Columns();
    const QFontMetrics metrics(p.font());
    // Only the courts in view: at most four rows; the later ones cannot
    // be seen nor pointed at, and are not drawn, measured nor given a cell.
    const int inView = CourtsInView();
    FPainted = inView;
    int x = FBorder;
    int y = FBorder;
    int column = 0;
    for (int i = 0; i < inView; ++i) {
        TCourt *court = FTournament->Courts->Items(i);
        // Every cell is recorded, with pictures or without, so that captions
        // and hit tests always find the court where it is drawn.
        court->ItemRect = QRect(x, y, w + 6, h);
        if (FImageList) {
            FImageList->Draw(p, x + 3, y, FCourtImageIndex);
            if (const TMatch *m = court->Match) {
                const TEvent *event = m->Draw() ? m->Draw()->Event : nullptr;
                const int kind = event ? event->MatchTypeIconIndex() : 1;
                FImageList->Draw(p, x + 3, y, FCourtBusyImageIndex + kind - 1);
            }
        }

        // The caption stands in the band below the picture, on one line or
        // two; where it is cut it ends in an ellipsis.
        const QRect textRect(x, y + h + 1, w + 6, std::max(0, FCaptionBand - 1));
        const QString caption = FittedCaption(metrics, CourtCaption(*court, i), textRect.width());
        p.setPen(Qt::white);
        for (const QPoint &offset : HaloOffsets)
            p.drawText(textRect.translated(offset), CaptionFlags, caption);
        p.setPen(Qt::black);
        p.drawText(textRect, CaptionFlags, caption);

        if (Location && court->Location() != Location)
            p.fillRect(QRect(x, y, w + 6, h + FCaptionBand + 6), QColor(0, 0, 0, DimOpacity));

        x += w + 6;
        if (++column == columns) {
            x = FBorder;
            y += h + FCaptionBand + 2 * FBorder + 6;
            column = 0;
        }
    }
}

QString TCourtOverview::CutCaptionName(const TCourt *ACourt) const
{
    if (!ACourt || !FTournament)
        return QString();
    const int painted = std::min(FPainted, CourtCount());
    for (int i = 0; i < painted; ++i)
        if (FTournament->Courts->Items(i) == ACourt) {
            const QString caption = CourtCaption(*ACourt, i);
            return CaptionCut(QFontMetrics(font()), caption, PictureSize().width() + 6) ? caption : QString();
        }
    return QString();
}

TCourt *TCourtOverview::CaptionCourtAt(const QPoint &APos) const
{
    if (TCourt *court = ItemAt(APos.x(), APos.y()))
        return court;
    if (!FTournament)
        return nullptr;
    const int painted = std::min(FPainted, CourtCount());
    for (int i = 0; i < painted; ++i) {
        TCourt *court = FTournament->Courts->Items(i);
        const QRect &cell = court->ItemRect;
        if (QRect(cell.left(), cell.bottom() + 1, cell.width(), FCaptionBand).contains(APos))
            return court;
    }
    return nullptr;
}

bool TCourtOverview::event(QEvent *AEvent)
{
    if (AEvent->type() == QEvent::ToolTip) {
        // A court whose caption is cut: its whole name, unless its balloon
        // (which names it) is up.
        // The pointer may rest on the cut caption itself, below the
        // picture.
        const auto *help = static_cast<QHelpEvent *>(AEvent);
        const TCourt *court = CaptionCourtAt(help->pos());
        const QString name = FHintWindow->isVisible() || !court ? QString() : CutCaptionName(court);
        if (name.isEmpty()) {
            QToolTip::hideText();
        } else {
            // As wide as the screen at most: a name as long as a host sends
            // it ends in an ellipsis there too.
            const QScreen *shown = screen();
            const int room = (shown ? shown->availableGeometry().width() : 1920) - 40;
            const QFontMetrics metrics(QToolTip::font());
            const QString start = TextStartPastWidth(QFontMetricsF(metrics), name, room);
            const QString tip = start.size() == name.size() && metrics.horizontalAdvance(name) <= room
                                    ? name
                                    : metrics.elidedText(start, Qt::ElideRight, room);
            QToolTip::showText(help->globalPos(), tip, this, court->ItemRect.adjusted(0, 0, 0, FCaptionBand));
        }
        return true;
    }
    return QWidget::event(AEvent);
}

void TCourtOverview::mouseMoveEvent(QMouseEvent *AEvent)
{
    QWidget::mouseMoveEvent(AEvent);
    const QPoint pos = AEvent->position().toPoint();
    TCourt *court = ItemAt(pos.x(), pos.y());
    if (!court) {
        HideHint();
        return;
    }
    if (court == FMouseCourt)
        return;
    HintText.clear();
    if (OnGetHintText)
        OnGetHintText(this, court, HintText);
    if (!HintText.trimmed().isEmpty())
        ShowHintAt(court->ItemRect.topLeft(), court, HintText);
    else
        HideHint();
    FMouseCourt = court;
}

void TCourtOverview::HideHint()
{
    FMouseCourt = nullptr;
    if (FHintWindow->isVisible())
        FHintWindow->hide();
}

void TCourtOverview::ShowHintAt(const QPoint &ACellCorner, TCourt *ACourt, const QString &AText)
{
    const QPoint p = mapToGlobal(ACellCorner);
    // The balloon names the court where the strip cuts its name.
    FHintWindow->CourtName = CutCaptionName(ACourt);
    QRect r = FHintWindow->CalcHintRect(500, AText, ACourt);
    r.setRight(FHintWindow->HintWidth - 1);
    r.setBottom(FHintWindow->HintHeight - 1);
    r.translate(p.x() + 16 - (FHintWindow->HintWidth - r.left()) / 2, p.y() - (FHintWindow->HintHeight - r.top()) - 2);
    // The balloon stays on the screen: past the left (right) edge it moves
    // right (left) and its point left (right) by as much, so that it still
    // aims at the court, the point kept on the box; above the top it moves
    // down.
    const QScreen *screen = QGuiApplication::screenAt(p);
    if (!screen)
        screen = this->screen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 1 << 20, 1 << 20);
    int shift = 0;
    if (r.width() <= area.width()) {
        if (r.left() < area.left())
            shift = area.left() - r.left();
        else if (r.right() > area.right())
            shift = area.right() - r.right();
    } else {
        shift = area.left() - r.left();
    }
    r.translate(shift, 0);
    const int half = FHintWindow->HintWidth / 2;
    FHintWindow->XOffset = std::clamp(-shift, 10 - half, std::max(half - 10, 10 - half));
    if (r.top() < area.top())
        r.moveTop(area.top());
    FHintWindow->ActivateHintData(r, AText, ACourt);
}

void TCourtOverview::mousePressEvent(QMouseEvent *AEvent)
{
    QWidget::mousePressEvent(AEvent);
    FSkipClick = false;
    if (OnMouseDown)
        OnMouseDown(this, AEvent->button(), AEvent->modifiers(), AEvent->position().toPoint());
}

void TCourtOverview::mouseReleaseEvent(QMouseEvent *AEvent)
{
    QWidget::mouseReleaseEvent(AEvent);
    const bool skip = FSkipClick;
    FSkipClick = false;
    if (skip || AEvent->button() != Qt::LeftButton || !rect().contains(AEvent->position().toPoint()))
        return;
    if (OnClick)
        OnClick(this);
}

void TCourtOverview::mouseDoubleClickEvent(QMouseEvent *AEvent)
{
    QWidget::mouseDoubleClickEvent(AEvent);
    if (AEvent->button() != Qt::LeftButton)
        return;
    FSkipClick = true;
    if (OnDblClick)
        OnDblClick(this);
}

void TCourtOverview::leaveEvent(QEvent *AEvent)
{
    QWidget::leaveEvent(AEvent);
    HideHint();
}

void TCourtOverview::focusOutEvent(QFocusEvent *AEvent)
{
    QWidget::focusOutEvent(AEvent);
    HideHint();
}

void TCourtOverview::dragEnterEvent(QDragEnterEvent *AEvent)
{
    dragMoveEvent(AEvent);
}

void TCourtOverview::dragMoveEvent(QDragMoveEvent *AEvent)
{
    bool accept = false;
    if (OnDragOver)
        OnDragOver(this, AEvent->source(), AEvent->position().toPoint(), accept);
    if (accept)
        AEvent->acceptProposedAction();
    else
        AEvent->ignore();
}

void TCourtOverview::dropEvent(QDropEvent *AEvent)
{
    if (OnDragDrop)
        OnDragDrop(this, AEvent->source(), AEvent->position().toPoint());
    AEvent->acceptProposedAction();
}
