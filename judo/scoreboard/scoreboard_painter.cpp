// TScoreboardPainter: painting the scoreboard and the pause screen onto a
// canvas of any size, the flags and the penalty cards.
//
// Every position and font size is a proportion of the canvas, so the same
// routine serves the operator's small preview and a large public screen.
// Font heights in pixels are cell heights (the line's full height), except
// the pause text's, which is the height of the characters; point sizes are
// taken at 96 pixels per inch whatever the canvas says.

#include "judo/scoreboard/scoreboard_painter.h"

#include "judo/scoreboard/scoreboard_colors.h"
#include "judo/scoreboard/scoreboard_pictures.h"

#include "model/competition/entry.h"
#include "model/competition/event.h"
#include "model/draws/draw.h"
#include "model/draws/match.h"
#include "model/people/club.h"
#include "model/people/country.h"
#include "model/people/district.h"
#include "model/people/player.h"

#include "platform/colors.h"
#include "platform/program_helpers.h"
#include "platform/wmf_player.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

// The smallest font a text is shrunk to; below it the text is clipped.
constexpr int MinFontPoints = 4;
// The size of the picture a flag is drawn into before it is stretched.
constexpr int FlagPictureWidth = 390;
constexpr int FlagPictureHeight = 192;
constexpr int FlagFrameWidth = 16;
constexpr TColor FlagFrameColor = 2105376; // RGB 32, 32, 32
constexpr TColor ScoreFillColor = 8912895; // RGB 255, 255, 135

int Rnd(double x)
{
    return static_cast<int>(std::lround(x));
}

int PointsToPixels(int points)
{
    return std::max(1, Rnd(points * 96.0 / 72.0));
}

// The canvas font with a cell height (ascent plus descent) of `height`.
void SetCellHeight(QPainter &p, int height, bool bold)
{
    QFont f = p.font();
    f.setBold(bold);
    const int h = std::max(1, height);
    f.setPixelSize(h);
    const int cell = QFontMetrics(f).height();
    if (cell > 0 && cell != h)
        f.setPixelSize(std::max(1, Rnd(double(h) * h / cell)));
    p.setFont(f);
}

// The canvas font with characters (without the leading above them) of
// `height` pixels.
void SetCharHeight(QPainter &p, int height, bool bold)
{
    QFont f = p.font();
    f.setBold(bold);
    f.setPixelSize(std::max(1, height));
    p.setFont(f);
}

void SetPoints(QPainter &p, int points, bool bold)
{
    QFont f = p.font();
    f.setBold(bold);
    f.setPixelSize(PointsToPixels(points));
    p.setFont(f);
}

int FontPoints(const QPainter &p)
{
    return Rnd(p.font().pixelSize() * 72.0 / 96.0);
}

int TextWidth(const QPainter &p, const QString &text)
{
    return QFontMetrics(p.font()).horizontalAdvance(text);
}

void Fill(QPainter &p, const QRect &r, TColor c)
{
    p.fillRect(r, ToQColor(c));
}

// Where the texts go: the painter's cache of text pictures, and whoever
// wants to know what was drawn.
struct TTextOut {
    TTextCache &Cache;
    const std::function<void(const QRect &, const QFont &, int, const QString &)> &Told;
};

// The text in the canvas font, clipped to the rectangle, from the cache.
void DrawText(QPainter &p, const TTextOut &out, const QRect &r, int flags, const QString &text, TColor colour)
{
    if (r.isEmpty() || text.isEmpty())
        return;
    p.drawImage(r.topLeft(), out.Cache.Get(p.font(), ToQColor(colour), r.size(), flags, text));
    if (out.Told)
        out.Told(r, p.font(), flags, text);
}

void DrawLine(QPainter &p, const TTextOut &out, const QRect &r, int alignment, const QString &text, TColor colour)
{
    DrawText(p, out, r, alignment | Qt::TextSingleLine, text, colour);
}

// The lines of a text in the canvas font made to fit the box: the font
// shrinks one point at a time while the text is wider or taller than the
// box, down to the smallest size; lines still too wide are then cut with
// an ellipsis (and lines still too many are clipped by the box).
QString FitLines(QPainter &p, const QRect &box, int flags, const QString &text, bool bold)
{
    if (box.isEmpty() || text.isEmpty())
        return text;
    const auto fits = [&] {
        const QSize size = QFontMetrics(p.font()).size(flags, text);
        return size.width() <= box.width() && size.height() <= box.height();
    };
    int points = FontPoints(p);
    while (points > MinFontPoints && !fits()) {
        --points;
        SetPoints(p, points, bold);
    }
    if (fits())
        return text;
    // Each line measured as the box lays it out (its advance may be a
    // pixel less): a line too wide loses the blanks that pad its end
    // first, then is cut.
    const QFontMetrics metrics(p.font());
    const auto width = [&](const QString &line) { return metrics.size(flags, line).width(); };
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &line : lines) {
        if (width(line) <= box.width())
            continue;
        QString unpadded = line;
        while (unpadded.endsWith(QLatin1Char(' ')))
            unpadded.chop(1);
        int room = box.width();
        line = width(unpadded) <= room ? unpadded : metrics.elidedText(unpadded, Qt::ElideRight, room);
        while (room > 0 && width(line) > box.width())
            line = metrics.elidedText(unpadded, Qt::ElideRight, --room);
    }
    return lines.join(QLatin1Char('\n'));
}

// A line made to fit its box (FitLines), then drawn.
void DrawFittedLine(QPainter &p, const TTextOut &out, const QRect &r, int alignment, const QString &text, TColor colour)
{
    const int flags = alignment | Qt::TextSingleLine;
    DrawText(p, out, r, flags, FitLines(p, r, flags, text, p.font().bold()), colour);
}

TPlayer *SidePlayer(const TMatch *match, int side)
{
    if (!match)
        return nullptr;
    const TEntry *entry = side == 1 ? match->Entry1() : match->Entry2();
    return entry ? entry->Player1() : nullptr;
}

QString EventName(const TMatch *match)
{
    if (match && match->Draw() && match->Draw()->Event)
        return match->Draw()->Event->FullName();
    return QString();
}

// The band of a side: side 1 the top 35 percent, side 2 the next.
QRect BandRect(int side, int Width, int Height)
{
    const int top = side == 1 ? 0 : Rnd(0.35 * Height);
    const int bottom = side == 1 ? Rnd(0.35 * Height) : Rnd(0.7 * Height);
    return QRect(QPoint(0, top), QPoint(Width - 1, bottom - 1));
}

QRect Span(int left, int top, int right, int bottom)
{
    return QRect(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

// The top of the strip along the bottom that holds the pause text and the
// mat number: the lower half of the bottom 30 percent.
int BottomStripTop(int Height)
{
    const int top = Rnd(0.7 * Height);
    return top + (Height - top) / 2;
}

// The penalty card picture for the number of shido, scaled to the width of
// the area and standing on its bottom, white left transparent.
void DrawPenaltyCards(QPainter &p, const QRect &area, int shido)
{
    if (area.isEmpty())
        return;
    TMetafile cards;
    try {
        LoadGraphicFromDataFile(cards, QStringLiteral("bmp\\GeleKaarten%1.wmf").arg(shido));
    } catch (...) {
        return; // no archive, or a damaged entry: no cards
    }
    if (cards.Empty())
        return;
    QImage picture(area.size(), QImage::Format_ARGB32);
    picture.fill(Qt::white);
    const double factor = cards.Width() > 0 ? double(area.width()) / cards.Width() : 1.0;
    const double w = (cards.Width() > 0 ? cards.Width() : area.width()) * factor;
    const double h = (cards.Height() > 0 ? cards.Height() : area.height()) * factor;
    {
        QPainter pp(&picture);
        cards.Play(pp, QRectF(0, area.height() - h, w, h));
    }
    // White is the transparent colour.
    for (int y = 0; y < picture.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            if ((line[x] & 0x00FFFFFF) == 0x00FFFFFF)
                line[x] = 0;
    }
    p.drawImage(area.topLeft(), picture);
}

} // namespace

TScoreboardPainter::TScoreboardPainter()
    : FFlags(std::make_unique<TFlagCache>()), FPausePicture(std::make_unique<TPausePicture>()),
      FTexts(std::make_unique<TTextCache>())
{
}

TScoreboardPainter::~TScoreboardPainter() = default;

// ---------------------------------------------------------------------------
// Flags

void TScoreboardPainter::DrawFlag(QPainter &ACanvas, const QRect &ARect, const QString &ACode)
{
    const QString code = ACode.trimmed();
    if (code.isEmpty() || ARect.isEmpty())
        return;
    try {
        const QImage *picture = FFlags->Find(code);
        if (!picture) {
            const QByteArray bytes = ReadDataFileEntry(QStringLiteral("flag\\") + code + QStringLiteral(".wmf"));
            if (bytes.isEmpty())
                return; // not cached: looked up again at the next paint
            TMetafile flag;
            flag.LoadFromBytes(bytes);
            QImage framed(FlagPictureWidth, FlagPictureHeight, QImage::Format_RGB32);
            framed.fill(Qt::white);
            {
                QPainter fp(&framed);
                flag.Play(fp, QRectF(0, 0, FlagPictureWidth, FlagPictureHeight));
                fp.setBrush(Qt::NoBrush);
                fp.setPen(QPen(ToQColor(FlagFrameColor), FlagFrameWidth));
                fp.drawRect(QRectF(0, 0, FlagPictureWidth, FlagPictureHeight));
            }
            FFlags->Add(code, framed);
            picture = FFlags->Find(code);
        }
        ACanvas.save();
        ACanvas.setRenderHint(QPainter::SmoothPixmapTransform, true);
        ACanvas.drawImage(ARect, *picture);
        ACanvas.restore();
    } catch (...) {
        // The flag is simply missing.
    }
}

// ---------------------------------------------------------------------------
// The whole picture

void TScoreboardPainter::Paint(QPainter &ACanvas, TJudoMatch &AMatch, int Width, int Height, bool IsPreview)
{
    if (Width <= 0 || Height <= 0)
        return;
    const TJudoMatch::TBoardDisplay display = AMatch.EvaluateBoardDisplay(IsPreview);
    PaintDisplay(ACanvas, AMatch, display, Width, Height);
}

void TScoreboardPainter::PaintDisplay(QPainter &ACanvas, const TJudoMatch &AMatch,
                                      const TJudoMatch::TBoardDisplay &ADisplay, int Width, int Height)
{
    if (Width <= 0 || Height <= 0)
        return;
    const TJudoSettings settings = AMatch.Settings();
    ACanvas.save();
    ACanvas.setClipRect(0, 0, Width, Height);
    if (!ADisplay.Board)
        PaintPauseScreen(ACanvas, AMatch, Width, Height, settings);
    else
        PaintBoard(ACanvas, AMatch, ADisplay, Width, Height);
    PaintMatNr(ACanvas, Width, Height, settings);
    ACanvas.restore();
}

void TScoreboardPainter::PaintPauseScreen(QPainter &p, const TJudoMatch &AMatch, int Width, int Height,
                                          const TJudoSettings &settings)
{
    const TTextOut out{*FTexts, OnDrawText};
    p.fillRect(0, 0, Width, Height, Qt::black);

    const QImage &picture =
        FPausePicture->Get(AMatch.PauseIndex == 1 ? settings.JudoPauseScreen2 : settings.JudoPauseScreen1);
    if (!picture.isNull() && picture.width() > 0 && picture.height() > 0) {
        // Never enlarged: scaled down to the height, then to the width.
        double w = picture.width(), h = picture.height();
        if (h > Height) {
            w = std::round(w * Height / h);
            h = Height;
        }
        if (w > Width) {
            h = std::round(h * Width / w);
            w = Width;
        }
        const QRect target((Width - int(w)) / 2, (Height - int(h)) / 2, int(w), int(h));
        p.save();
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        p.drawImage(target, picture);
        p.restore();
    }

    if (!settings.JudoPauseText.isEmpty()) {
        const int top = BottomStripTop(Height);
        QRect r = Span(0, top, Width, Height);
        p.fillRect(r, Qt::black);
        SetCharHeight(p, r.height(), false);
        if (settings.JudoShowMatNr)
            r.setRight(r.right() - TextWidth(p, QStringLiteral(" %1 ").arg(settings.JudoMatNr)));
        // One point smaller at a time while the text is too wide, down to
        // the smallest size; beyond that the text is clipped.
        int points = FontPoints(p);
        while (points > MinFontPoints && TextWidth(p, settings.JudoPauseText) > r.width()) {
            --points;
            SetPoints(p, points, false);
        }
        if (r.width() > 0)
            DrawFittedLine(p, out, r, Qt::AlignCenter, settings.JudoPauseText, clWhite);
    }
}

void TScoreboardPainter::PaintMatNr(QPainter &p, int Width, int Height, const TJudoSettings &settings)
{
    const TTextOut out{*FTexts, OnDrawText};
    if (!settings.JudoShowMatNr)
        return;
    const QString text = QStringLiteral(" %1 ").arg(settings.JudoMatNr);
    const int top = BottomStripTop(Height);
    SetCellHeight(p, Rnd((Height - top) / 1.3), true);
    const int w = TextWidth(p, text);
    const QRect r = Span(Width - w, top, Width, Height);
    p.fillRect(r, Qt::white);
    DrawLine(p, out, r, Qt::AlignCenter, text, 0);
}

void TScoreboardPainter::PaintBoard(QPainter &p, const TJudoMatch &m, const TJudoMatch::TBoardDisplay &display,
                                    int Width, int Height)
{
    const TTextOut out{*FTexts, OnDrawText};
    // Side 1's band, name and score.
    PaintSide(p, m, display.Sides[0], 1, Width, Height);

    // The clock.
    const int clockTop = Rnd(0.7 * Height);
    const QRect clock = Span(0, clockTop, Width / 2, Height);
    const int cw = clock.width(), ch = clock.height();
    Fill(p, clock, display.ClockColor);
    {
        const QRect digits = Span(clock.left() + cw / 3, clock.top(), clock.left() + cw, clock.top() + ch);
        SetCellHeight(p, Rnd(0.75 * digits.height()), false);
        const int seconds = m.GoldenScoreActive ? m.DisplayGoldenScoreTime : m.DisplayRemainingTime;
        DrawFittedLine(p, out, digits, Qt::AlignCenter, QString::asprintf("%d:%.02d", seconds / 60, seconds % 60),
                       m.ScoreboardColors.Side1Text);
    }

    // The hold-down bar.
    if (m.HoudGreep != 0) {
        const QRect bar = Span(Rnd(0.2 * cw), clock.top() + Rnd(0.1 * ch), Rnd(0.3 * cw), clock.top() + Rnd(0.9 * ch));
        p.fillRect(bar, Qt::black);
        const int filled =
            m.HoudGreepTime > 0
                ? std::clamp(Rnd(double(bar.height()) * m.DisplayHoudGreepTime / m.HoudGreepTime), 0, bar.height())
                : 0;
        const QRect part =
            Span(bar.left(), bar.top() + bar.height() - filled, bar.left() + bar.width(), bar.top() + bar.height());
        Fill(p, part, m.HoudGreep == 1 ? clWhite : m.ScoreboardColors.Side2Color);
        const QRect secondsArea = Span(clock.left(), clock.top(), bar.left(), clock.top() + ch);
        SetCellHeight(p, Rnd(0.75 * ch) / 2, true);
        DrawFittedLine(p, out, secondsArea, Qt::AlignCenter, QString::number(m.DisplayHoudGreepTime % 60),
                       m.ScoreboardColors.Side1Text);
        p.save();
        p.setBrush(Qt::NoBrush);
        QPen pen(Qt::black, 3);
        pen.setJoinStyle(Qt::MiterJoin);
        p.setPen(pen);
        p.drawRect(QRectF(bar).adjusted(0.5, 0.5, -0.5, -0.5));
        p.restore();
    }

    // Side 2's band, name and score.
    PaintSide(p, m, display.Sides[1], 2, Width, Height);

    // The info panel.
    const QRect info = Span(Width / 2, clockTop, Width, Height);
    Fill(p, info, m.ScoreboardColors.InfoBackground);
    if (m.Match) {
        SetCellHeight(p, info.height() / 4, true);
        QString text;
        if (m.NextMatchStatus && m.NextMatch) {
            text = QStringLiteral("Next") + QStringLiteral(": ") + QLatin1Char('\n') + EventName(m.NextMatch) +
                   QLatin1Char('\n') + m.NextMatch->Team1(false, false, false) + QLatin1Char('\n') +
                   m.NextMatch->Team2(false, false, false);
        } else {
            text = QStringLiteral(" ") + m.Match->RoundName + QStringLiteral(" \n ") + EventName(m.Match) +
                   QStringLiteral(" ");
        }
        // Long event names and sides shrink to the panel, then are cut.
        const int flags = Qt::AlignLeft | Qt::AlignTop;
        text = FitLines(p, info, flags, text, true);
        DrawText(p, out, info, flags, text, m.ScoreboardColors.InfoText);
    }

    // The golden score banner, before the golden score clock has first run.
    if (display.GoldenScoreBanner) {
        const QRect strip = Span(0, clockTop, Width, Height);
        Fill(p, strip, m.ScoreboardColors.GoldenScore);
        SetCellHeight(p, strip.height() / 2, true);
        DrawFittedLine(p, out, strip, Qt::AlignCenter, QStringLiteral("GOLDEN SCORE"), 0);
    }
}

void TScoreboardPainter::PaintSide(QPainter &p, const TJudoMatch &m, const TJudoMatch::TScoreDisplay &shown, int side,
                                   int Width, int Height)
{
    const TTextOut out{*FTexts, OnDrawText};
    const bool first = side == 1;
    const QRect band = BandRect(side, Width, Height);
    const int bw = band.width(), bh = band.height(), top = band.top(), bottom = top + bh;
    const TColor textColour = first ? m.ScoreboardColors.Side1Text : m.ScoreboardColors.Side2Text;
    Fill(p, band, first ? m.ScoreboardColors.Side1Background : m.ScoreboardColors.Side2Color);
    SetCellHeight(p, bh, false);

    // The name, with the flag before it.
    if (const TPlayer *player = SidePlayer(m.Match, side)) {
        QRect name = Span(0, top + Rnd(0.2 * bh), Rnd(0.73 * bw), top + Rnd(0.7 * bh));
        SetCellHeight(p, name.height(), true);
        if (m.ShowCountry() && player->Country) {
            const int flagWidth = std::abs(Rnd(name.height() * 1.25));
            DrawFlag(p, QRect(name.left(), name.top(), flagWidth, name.height()), player->Country->Code);
            name.setLeft(name.left() + flagWidth);
        }
        QString text = QStringLiteral(" ") + player->GetFormatName();
        int alignment = Qt::AlignCenter;
        if (TextWidth(p, text) + name.left() > name.width()) {
            text = QStringLiteral(" ") + player->InitialName();
            alignment = Qt::AlignLeft | Qt::AlignVCenter;
        }
        // The winner's name blinks.
        if (!(m.Winner == side && !m.BlinkStatus)) {
            // Cut, it ends in "…": a name cut short would read as another.
            if (TextWidth(p, text) > name.width())
                text = QFontMetrics(p.font()).elidedText(text, Qt::ElideRight, std::max(0, name.width()));
            if (!text.isEmpty())
                DrawLine(p, out, name, alignment, text, textColour);
        }

        // District and club.
        if (m.ShowDistrict() && player->Club()) {
            const TClub *club = player->Club();
            QRect line = Span(0, top + Rnd(0.7 * bh), Rnd(0.75 * bw), bottom);
            SetCellHeight(p, line.height(), true);
            if (const TDistrict *district = club->District()) {
                const QString abbreviation = district->Abbreviation + QStringLiteral(" ");
                DrawFittedLine(p, out, line, Qt::AlignLeft | Qt::AlignVCenter, abbreviation, textColour);
                line.setLeft(line.left() + TextWidth(p, abbreviation));
            }
            if (line.width() > 0)
                DrawFittedLine(p, out, line, Qt::AlignLeft | Qt::AlignVCenter, club->Name + QStringLiteral(" "),
                               textColour);
        }
    }

    // The score.
    const QRect score = Span(Rnd(0.75 * bw), top, bw, bottom);
    SetCellHeight(p, Rnd(0.75 * score.height()), true);
    const int hantei = first ? m.Hantei1 : m.Hantei2;
    const int virtualIppon = first ? m.VirtualIppon1 : m.VirtualIppon2;
    const int virtualWazari = first ? m.VirtualWazari1 : m.VirtualWazari2;
    if (hantei == 1 || virtualIppon == 1) {
        Fill(p, score, ScoreFillColor);
        const bool visible = hantei == 1 || !shown.IpponBlinks || !m.BlinkStatus;
        if (visible) {
            SetPoints(p, score.height() / 6, true);
            DrawFittedLine(p, out, score, Qt::AlignCenter,
                           hantei == 1 ? QStringLiteral("WINNER") : QStringLiteral("IPPON"), 0);
        }
    } else {
        if (!shown.WazariBlinks || !m.BlinkStatus)
            DrawLine(p, out, score, Qt::AlignLeft | Qt::AlignVCenter, QString::number(virtualWazari), textColour);
        const int shido = first ? m.Shido1 : m.Shido2;
        if (shido > 0)
            DrawPenaltyCards(p, Span(Rnd(0.85 * bw), top, bw, bottom), shido);
    }
}
