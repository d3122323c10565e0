#pragma once
// The match sign: a landscape sheet per match put up at the court. The
// draw (and the logo) in the title row, the two sides' names with their
// origin and seeds in large type, the time and the court between them,
// and for each side an empty box per set to write the score in (the time
// and the court end where their row's boxes begin). The sign
// is laid out in units q = round(height / 18) of its rectangle: title 2q,
// four name lines of 3q and the time and court rows of 2q each.

#include "reports/core/report.h"

#include <QFont>
#include <QString>
#include <QStringList>
#include <QVariantList>

class QPainter;
class QRect;
class TMatch;
class TMatchList;
class TSubMatch;
class TTournament;

// The smallest point size DrawSignText goes down to; a text still too
// wide there is cut to what its box shows.
constexpr int SignTextMinPointSize = 4;

// Draws AText into ARect with the Qt flags AFlags, the canvas font one
// point smaller at a time while the text is wider than the box (not below
// SignTextMinPointSize); the canvas keeps its font. Nothing for an empty
// text.
void DrawSignText(QPainter &ACanvas, const QString &AText, const QRect &ARect, int AFlags);

// The texts of the sign. A side's two lines: for doubles both players,
// for singles side 1's player on its second line and side 2's on its
// first, so both face the middle. A player is "first last" and " (...)"
// with the origin of AShowInfo (1 country, 2 county, 3 state, 4 club);
// the lines next to the middle get " [seed]" when the side is seeded in
// the stage of the match's draw.
struct TMatchSignLines {
    QString Side1[2];
    QString Side2[2];
};
TMatchSignLines MatchSignLines(const TMatch &AMatch, int AShowInfo);
// Draw name, " - " round when AShowRound, " - " match number when
// AShowMatchNr.
QString MatchSignTitle(const TMatch &AMatch, bool AShowRound, bool AShowMatchNr);
// What the exports write of the signs: a row a sign with the title, side
// 1's lines, the time, the court and side 2's lines (a side's two lines
// joined by " / "), under these captions.
QStringList MatchSignTableCaptions(const TTournament *ATournament);
QVariantList MatchSignTableRow(const TMatch &AMatch, bool AShowRound, bool AShowMatchNr, int AShowInfo);
// Boxes per side: the sets of the match's scoring format (the
// tournament's number of sets without one), at least 0.
int MatchSignSetCount(const TMatch &AMatch);

class TQRMatchSign : public TReportComponent {
public:
    TQRMatchSign();

    TMatch *Match = nullptr;
    // One rubber of a team match; never set by the station.
    TSubMatch *SubMatch = nullptr;
    bool ShowRound = false;
    bool ShowMatchNr = false;
    // The origin shown after each name (the score-sheet info codes).
    int ShowInfo = 0;
    QFont Font;

    void Print(TReport &AReport, double OfsX, double OfsY) override;
    // The designer's placeholder: frame, diagonals and the class name.
    void Paint(QPainter &APainter, const QRect &ARect) const;
};

class TqrMatchSigns : public TReport {
public:
    explicit TqrMatchSigns(const TTournament *ATournament = nullptr);
    ~TqrMatchSigns() override;

    // The matches (not owned).
    TMatchList *MatchList = nullptr;
    int index = 0;
    bool ShowRound = false;
    bool ShowMatchNr = false;

    TReportBand *DetailBand1 = nullptr;
    TQRMatchSign *QRMatchSign1 = nullptr;

    void Init(TMatchList &AMatchList);
    // 1: one sign filling the page; 2: two signs 110 mm high (at most
    // half the page) on a portrait page, each band ruled along its top.
    // Other numbers leave the layout.
    void SetSignsPerPage(int ANumSigns);

private:
    // The bands for the paper the report has now: at the start of each
    // pass, after a change of paper too.
    void LayOutSigns();
    int FSignsPerPage = 1;
};

// The main window's match sign command: the sign of the match, previewed
// modally.
void PrintMatchSign(TMatch &AMatch, QWidget *AParent = nullptr);
