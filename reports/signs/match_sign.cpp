/*
 * Draws a sign for a match and builds the report that prints such signs, one or two to a page.
 * TqrMatchSigns walks its match list: each request for data puts the next match into the single
 * TQRMatchSign, adds that match's row to the export table and moves the index on.
 * TQRMatchSign::Print then lays the match out on the canvas in rows of the unit q. The sign and
 * the export row take their texts from the same functions, so both show the same names, seeds and
 * title. The match list and the tournament are held by pointer and must outlive the printing.
 */
#include "reports/signs/match_sign.h"

#include "model/competition/entry.h"
#include "model/competition/entry_comparers.h"
#include "model/competition/event.h"
#include "model/competition/scoring_format.h"
#include "model/competition/stage_entry.h"
#include "model/competition/stage_lists.h"
#include "model/draws/draw.h"
#include "model/draws/match.h"
#include "model/draws/match_list.h"
#include "model/people/player.h"
#include "model/schedule/court.h"
#include "model/tournament/sport_rules.h"
#include "model/tournament/tournament.h"
#include "platform/program_helpers.h"
#include "reports/core/report_picture.h"
#include "reports/core/report_preview.h"
#include "reports/core/report_printer.h"
#include "reports/core/report_tools.h"
#include "reports/core/text_fit.h"
#include "reports/printer_helpers.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRect>

#include <algorithm>
#include <cmath>

namespace {

// The canvas font at a height of APixels device pixels, in whole points.
void SetSignFont(QPainter &ACanvas, int APixels, bool ABold)
{
    QFont font = ACanvas.font();
    const int dpi = ACanvas.device() ? ACanvas.device()->logicalDpiY() : 96;
    // A height of 60 pixels at 300 dpi gives 60 * 72 / 300 = 14.4, so 14 points. The lower bound
    // of 1 keeps the size valid for QFont, which takes only sizes above zero, when a tiny sign
    // makes q zero.
    font.setPointSize(std::max(1, static_cast<int>(std::lround(APixels * 72.0 / std::max(1, dpi)))));
    font.setBold(ABold);
    ACanvas.setFont(font);
}

// A missing player gives an empty line, which leaves its row on the sign blank and is skipped in
// the export row.
QString SignPlayerLine(const TPlayer *APlayer, int AShowInfo)
{
    if (!APlayer)
        return QString();
    QString text = APlayer->FLName();
    const QString origin = PlayerOriginText(APlayer, AShowInfo);
    if (!origin.isEmpty())
        text += QStringLiteral(" (%1)").arg(origin);
    return text;
}

QString SignSeedText(const TEntry *AEntry, const TDraw *ADraw)
{
    if (!AEntry || !ADraw)
        return QString();
    const TStageEntry *stageEntry = AEntry->StageEntries.FindStage(ADraw->Stage);
    // Seeding belongs to the stage, so an entry that is not in the draw's stage, or has no
    // positive Seed1 there, gets no brackets at all.
    if (!stageEntry || stageEntry->Seed1 <= 0)
        return QString();
    return QStringLiteral(" [%1]").arg(stageEntry->Seed());
}

// Draws the logo at the right end of the title row; the left edge of
// what it takes (ARow's right edge without a logo).
int DrawSignLogo(QPainter &ACanvas, const TTournament *ATournament, const QRect &ARow)
{
    const int rowRight = ARow.x() + ARow.width();
    if (!ATournament)
        return rowRight;
    const QString logo = ATournament->Logo.trimmed();
    if (logo.isEmpty())
        return rowRight;
    TReportPicture picture;
    if (!picture.LoadFromHostName(logo) || picture.Width() < 1 || picture.Height() < 1)
        return rowRight;
    // The width follows from the row's height with the picture's proportions kept: 400 by 200 in a
    // row 40 pixels high gives 80. A very wide logo stops at the row's width. The size test above
    // also keeps this division from a zero height.
    const int width = std::min(ARow.width(), static_cast<int>(std::lround(static_cast<double>(picture.Width()) *
                                                                          ARow.height() / picture.Height())));
    DrawPictureFitted(ACanvas, picture, rowRight - width, ARow.y(), width, ARow.height());
    return rowRight - width;
}

// The side's boxes, 2q wide, the last ending at ARight.
void DrawSetBoxes(QPainter &ACanvas, int ASets, int AUnit, int ARight, int ATop)
{
    // With three sets, a unit of 10 and ARight at 600 the boxes start at 540, 560 and 580.
    // Neighbours share a line, since drawRect strokes the right edge at x + width.
    for (int i = 0; i < ASets; ++i)
        ACanvas.drawRect(QRect(ARight - (ASets - i) * 2 * AUnit, ATop, 2 * AUnit, 2 * AUnit));
}

} // namespace

void DrawSignText(QPainter &ACanvas, const QString &AText, const QRect &ARect, int AFlags)
{
    DrawFittedText(ACanvas, AText, ARect, AFlags, SignTextMinPointSize);
}

TMatchSignLines MatchSignLines(const TMatch &AMatch, int AShowInfo)
{
    TMatchSignLines lines;
    const TDraw *draw = AMatch.Draw();
    // A match without a draw or an event is laid out as singles.
    const bool doubles = draw && draw->Event && draw->Event->IsDoubles();
    if (doubles) {
        lines.Side1[0] = SignPlayerLine(AMatch.Player1(), AShowInfo);
        lines.Side1[1] = SignPlayerLine(AMatch.Player2(), AShowInfo);
        lines.Side2[0] = SignPlayerLine(AMatch.Player3(), AShowInfo);
        lines.Side2[1] = SignPlayerLine(AMatch.Player4(), AShowInfo);
    } else {
        lines.Side1[1] = SignPlayerLine(AMatch.Player1(), AShowInfo);
        lines.Side2[0] = SignPlayerLine(AMatch.Player3(), AShowInfo);
    }
    // The seed is added after the names are set, as the assignments above would overwrite it. In
    // doubles it therefore follows side 1's second player and side 2's first.
    lines.Side1[1] += SignSeedText(AMatch.Entry1(), draw);
    lines.Side2[0] += SignSeedText(AMatch.Entry2(), draw);
    return lines;
}

QString MatchSignTitle(const TMatch &AMatch, bool AShowRound, bool AShowMatchNr)
{
    QString text = AMatch.DrawName();
    if (AShowRound)
        text += QStringLiteral(" - ") + AMatch.RoundName;
    if (AShowMatchNr)
        text += QStringLiteral(" - ") + AMatch.MatchNrStr();
    return text;
}

QStringList MatchSignTableCaptions(const TTournament *ATournament)
{
    // The order of the captions must stay that of the cells in MatchSignTableRow.
    return {QStringLiteral("Draw"), QStringLiteral("Team 1"), QStringLiteral("Time"),
            ATournament ? ATournament->CourtWords[0] : QStringLiteral("Court"), QStringLiteral("Team 2")};
}

QVariantList MatchSignTableRow(const TMatch &AMatch, bool AShowRound, bool AShowMatchNr, int AShowInfo)
{
    const TMatchSignLines lines = MatchSignLines(AMatch, AShowInfo);
    // Empty lines are dropped before joining, so a singles side reads as the name alone, without a
    // stray " / ".
    const auto side = [](const QString(&ALines)[2]) {
        QStringList shown;
        for (const QString &line : ALines)
            if (!line.isEmpty())
                shown << line;
        return shown.join(QStringLiteral(" / "));
    };
    return {MatchSignTitle(AMatch, AShowRound, AShowMatchNr), side(lines.Side1), AMatch.PlayTimeAsString(),
            AMatch.Court() ? AMatch.Court()->Name : QString(), side(lines.Side2)};
}

int MatchSignSetCount(const TMatch &AMatch)
{
    return std::max(0, SetCountOf(AMatch.GetMatchScoringFormat(), AMatch.Tournament()));
}

TQRMatchSign::TQRMatchSign()
{
    // Print starts from this font, and SetSignFont changes only its size and weight. The face
    // therefore lasts through the whole sign, while the 10 points are replaced before the first
    // text.
    Font = ReportFace(TReportFace::LiberationSans);
    Font.setPointSize(10);
}

void TQRMatchSign::Print(TReport &AReport, double OfsX, double OfsY)
{
    TReportPrinter &printer = AReport.Printer();
    // These tests come before canvas.save(), so an early return leaves no saved state behind.
    if (!Enabled || !AReport.FinalPass() || !printer.Canvas() || !Match)
        return;
    QPainter &canvas = *printer.Canvas();
    const TMatch &match = *Match;
    const TTournament *tournament = match.Tournament();
    canvas.save();
    canvas.setFont(Font);
    canvas.setPen(Qt::black);
    canvas.setBrush(Qt::NoBrush);

    const QRect r(printer.XPos(Left + OfsX), printer.YPos(Top + OfsY), printer.XSize(Width), printer.YSize(Height));
    // A height of 900 pixels gives q = 50. Rounding can make 18 rows up to 9 pixels taller or
    // shorter than the rectangle.
    const int q = static_cast<int>(std::lround(r.height() / 18.0));
    const int right = r.x() + r.width();
    // Rows AFrom to ATo (in q), from ALeft pixels in from R's left edge up
    // to the pixel before AEnd; row() reaches R's right edge.
    const auto rowTo = [&](int AFrom, int ATo, int ALeft, int AEnd) {
        // QRect built from two points includes both corners, hence the AEnd - 1.
        return QRect(QPoint(r.x() + ALeft, r.y() + AFrom * q), QPoint(AEnd - 1, r.y() + ATo * q));
    };
    const auto row = [&](int AFrom, int ATo, int ALeft = 0) { return rowTo(AFrom, ATo, ALeft, right + 1); };
    const int single = Qt::TextSingleLine | Qt::TextDontClip;
    const int nameFlags = Qt::AlignLeft | Qt::AlignVCenter | single;

    // Title row, the logo at its right end.
    QRect title = row(0, 2);
    int titleRight = right;
    try {
        // The logo goes first because its left edge decides how much room the title has. If
        // loading throws, titleRight still holds the full width.
        titleRight = DrawSignLogo(canvas, tournament, QRect(r.x(), r.y(), r.width(), 2 * q));
    } catch (...) {
        // A logo that cannot be read is left out.
    }
    title.setRight(titleRight);
    SetSignFont(canvas, 2 * q, true);
    DrawSignText(canvas, MatchSignTitle(match, ShowRound, ShowMatchNr), title, nameFlags);
    SetPrinterPen(&printer, canvas, 0, 4);
    canvas.drawLine(r.x(), r.y() + 2 * q, right, r.y() + 2 * q);

    const TMatchSignLines lines = MatchSignLines(match, ShowInfo);
    SetSignFont(canvas, 3 * q, false);
    DrawSignText(canvas, lines.Side1[0], row(2, 5), nameFlags);
    DrawSignText(canvas, lines.Side1[1], row(5, 8), nameFlags);

    // The sets that fit the sign's width. The time and the court share
    // their rows with the boxes and end 1 mm before the first box's line.
    const int sets = q > 0 ? std::min(MatchSignSetCount(match), r.width() / (2 * q)) : 0;
    const int indent = printer.XSize(50);
    // With the sign at x = 0, 2000 pixels wide, q = 50 and three sets, the boxes begin at 1700 and
    // the texts end a millimetre before that. The lower bound stops the text box at zero width
    // when many boxes reach back to the indent.
    const int besideBoxes = std::max(r.x() + indent, right - sets * 2 * q - printer.XSize(10));
    SetSignFont(canvas, q, false);
    // The time sits at the bottom of its row and the court at the top of the next, so the two
    // lines stand close together around 10q.
    DrawSignText(canvas, match.PlayTimeAsString() + QStringLiteral("  "), rowTo(8, 10, indent, besideBoxes),
                 Qt::AlignLeft | Qt::AlignBottom | single);
    DrawSetBoxes(canvas, sets, q, right, r.y() + 8 * q);

    // Without a court or a tournament the text is empty and nothing is drawn.
    const QString court = match.Court() && tournament
                              ? tournament->CourtWords[0] + QStringLiteral(": ") + match.Court()->Name
                              : QString();
    DrawSignText(canvas, court, rowTo(10, 12, indent, besideBoxes), Qt::AlignLeft | Qt::AlignTop | single);
    SetPrinterPen(&printer, canvas, 0, 12);
    canvas.drawLine(r.x(), r.y() + 9 * q, r.x(), r.y() + 13 * q);
    // Back to the pen of the first row of boxes, so that both sides' boxes look alike.
    SetPrinterPen(&printer, canvas, 0, 4);
    DrawSetBoxes(canvas, sets, q, right, r.y() + 10 * q);

    SetSignFont(canvas, 3 * q, false);
    DrawSignText(canvas, lines.Side2[0], row(12, 15), nameFlags);
    DrawSignText(canvas, lines.Side2[1], row(15, 18), nameFlags);
    canvas.restore();
}

void TQRMatchSign::Paint(QPainter &APainter, const QRect &ARect) const
{
    APainter.save();
    APainter.setPen(Qt::black);
    APainter.setBrush(Qt::NoBrush);
    APainter.drawRect(ARect);
    APainter.drawLine(ARect.topLeft(), ARect.bottomRight());
    APainter.drawLine(ARect.topRight(), ARect.bottomLeft());
    APainter.drawText(ARect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, QStringLiteral("QRMatchSign"));
    APainter.restore();
}

TqrMatchSigns::TqrMatchSigns(const TTournament *ATournament)
{
    Printer().Orientation = QPageLayout::Landscape;
    MarginTop = 12;
    MarginBottom = 12;
    MarginLeft = 5;
    MarginRight = 5;
    PrintIfEmpty = true;
    ReportTitle = GetApplicationTitle();
    // The band and the sign must exist before SetSignsPerPage at the end of the constructor, which
    // sets their sizes through these pointers.
    DetailBand1 = AddBand(TReportBandType::rbDetail, 0);
    QRMatchSign1 = DetailBand1->Add<TQRMatchSign>();
    QRMatchSign1->ShowInfo = ATournament ? ATournament->ScoreSheetInfo : 0;
    // The exports: a row a sign.
    Printer().ExportsTable = true;
    // Runs before each pass: the index returns to the first match, and the sizes are worked out
    // again.
    OnBeforePrint = [this, ATournament](TReport &) {
        index = 0;
        ReportTitle = GetApplicationTitle();
        LayOutSigns();
        Printer().TableCaptions = MatchSignTableCaptions(ATournament);
    };
    OnNeedData = [this](bool &AMoreData) {
        AMoreData = MatchList && index < MatchList->Count();
        if (!AMoreData)
            return;
        QRMatchSign1->Match = MatchList->GetMatch(index);
        QRMatchSign1->ShowRound = ShowRound;
        QRMatchSign1->ShowMatchNr = ShowMatchNr;
        if (QRMatchSign1->Match)
            Printer().AddTableRow(
                MatchSignTableRow(*QRMatchSign1->Match, ShowRound, ShowMatchNr, QRMatchSign1->ShowInfo));
        // Moves on for a null match too: that turn prints an empty sign and adds no export row.
        ++index;
    };
    SetSignsPerPage(1);
}

TqrMatchSigns::~TqrMatchSigns() = default;

// Keeps only the list's address and goes back to one sign a page, so a call of SetSignsPerPage(2)
// belongs after this one.
void TqrMatchSigns::Init(TMatchList &AMatchList)
{
    MatchList = &AMatchList;
    SetSignsPerPage(1);
}

void TqrMatchSigns::SetSignsPerPage(int ANumSigns)
{
    // The orientation is set before LayOutSigns, which measures the page.
    if (ANumSigns == 2) {
        Printer().Orientation = QPageLayout::Portrait;
        DetailBand1->FrameTop = true;
    }
    if (ANumSigns == 1 || ANumSigns == 2)
        FSignsPerPage = ANumSigns;
    LayOutSigns();
}

void TqrMatchSigns::LayOutSigns()
{
    // The signs fill the printable part of the paper the report has now.
    const double body = BodyHeight();
    if (FSignsPerPage == 1) {
        DetailBand1->Height = body - 10;
        QRMatchSign1->Height = DetailBand1->Height;
    } else {
        // Half the body, rounded down to a whole millimetre (10 units), so that two bands always
        // fit: a body of 2730 gives 136.5, then 136, then 1360. The small addend keeps a quotient
        // a hair under a whole number from losing a millimetre.
        DetailBand1->Height = std::floor(body / 20 + 1e-9) * 10;
        // The title's letters reach a little above the sign: on a printer
        // that cannot print the paper's edge the sign starts a millimetre
        // down its band, so that they stay on the printable part.
        QRMatchSign1->Top = Printer().Unprintable().top() > 0 ? 10 : 0;
        // 110 mm, or the half page where the paper is smaller.
        QRMatchSign1->Height = std::min(1100.0, DetailBand1->Height - QRMatchSign1->Top);
    }
    QRMatchSign1->Width = BandWidth();
}

void PrintMatchSign(TMatch &AMatch, QWidget *AParent)
{
    // Declared before the report, so the list is destroyed after the report that points to it. The
    // modal preview keeps both alive while it is open.
    TMatchList list;
    list.Add(&AMatch);
    TqrMatchSigns report(AMatch.Tournament());
    InitReportPrinter(report.Printer());
    report.Init(list);
    PreviewReportModal(report, AParent);
}
