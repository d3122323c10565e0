#pragma once
// One match card: the slip the desk hands to the players or the umpire
// of a match. Tournament, draw and round, time and court over the two
// sides with a box of score fields per set (and a result column in table
// tennis), a line to circle the winner, and where the winner and the loser
// play next. The match cards report sizes it to its detail band and gives
// it one match per band; it draws in report units on the final pass.

#include "reports/core/report.h"

#include <QFont>
#include <QString>
#include <QStringList>
#include <QVariantList>

class QPainter;
class QRect;
class TMatch;
class TTournament;

// The smallest point size DrawTextFitWidth and the card's names go down
// to; a text still too wide there is cut to what its box shows.
constexpr int CardTextMinPointSize = 4;

// Draws AText into ARect with the Qt flags AFlags, the canvas font
// lowered a point at a time while the text is wider than the box; the
// canvas keeps its font. The height of the drawn text; 0 (and nothing
// drawn) for an empty text.
int DrawTextFitWidth(QPainter &ACanvas, const QString &AText, const QRect &ARect, int AFlags);

class TQRMatchCardLabel : public TReportComponent {
public:
    TQRMatchCardLabel();

    // The match of the card (not owned).
    TMatch *Match = nullptr;
    // Under each name: 0 nothing, 1 country, 2 county, 3 state, 4 club.
    int ShowExtraInfo = 0;
    // The match's own number and those of the next matches.
    bool ShowMatchNr = false;
    QFont Font;

    void Print(TReport &AReport, double OfsX, double OfsY) override;
    // The designer's placeholder: frame, diagonals and the class name.
    void Paint(QPainter &APainter, const QRect &ARect) const;
};

// The texts of the card that do not depend on the drawing.
// The draw strip: draw name, " - ", round, and " - #n" with numbers.
QString MatchCardDrawText(const TMatch &AMatch, bool AShowMatchNr);
// "Winner: <date time> (#n)"; empty without a next match with a time.
QString MatchCardWinnerText(const TMatch &AMatch, bool AShowMatchNr);
// "Loser: <date time> (#n)" of the match the loser of the first source
// plays on to; empty when there is none with a time.
QString MatchCardLoserText(const TMatch &AMatch, bool AShowMatchNr);
// What the exports write of the cards: a row a card with the draw, the
// round, the number (with AShowMatchNr), the time, the court, each side's
// names (and its extra information, with AShowExtraInfo 1 to 4) and the
// winner's and the loser's next match, under these captions.
QStringList MatchCardTableCaptions(const TTournament *ATournament, bool AShowMatchNr, int AShowExtraInfo);
QVariantList MatchCardTableRow(const TMatch &AMatch, bool AShowMatchNr, int AShowExtraInfo);
// The number of set columns of the score grid (at least 1), without the
// result column of table tennis.
int MatchCardSetCount(const TMatch &AMatch);
