#pragma once
// The page header and page footer of the list reports. The header prints
// the tournament's name (shrunk to the page width), the report's title, a
// row of facts (dates, city and country, web site) and the tournament
// logo at the right, over a rule; a draw sheet given in DravoDraw with a
// header type of 1 to 3 puts that sheet's own page header in its place.
// The footer prints the club name and web site over the page number, the
// print time and the application's title, or a box for a signature.
// Both draw in report units on the final pass only.

#include "reports/core/report.h"

#include <QDateTime>
#include <QFont>
#include <QString>

class QPainter;
class QRect;
class TDravoDraw;
class TTournament;

// The header's height: 76 pixels at 96 per inch, about 20.108 mm. The
// reports size their header bands from it.
constexpr int HeaderHeightPixels = 76;
long double HeaderHeight();

class TQRDravoHeader : public TReportComponent {
public:
    TQRDravoHeader();

    // The tournament whose name, facts and logo the header prints (not
    // owned); without one only the report title prints.
    TTournament *Tournament = nullptr;
    // The tournament name's face (printed at 16 points at the most) and
    // the face of the title and the facts.
    QFont Font1;
    QFont Font2;
    QString ReportTitle;
    // Not owned. With a header type of 1, 2 or 3 the header shows the
    // sheet's own page header stretched over its box.
    TDravoDraw *DravoDraw = nullptr;
    // The size on the screen, in pixels.
    int PixelWidth = 65;
    int PixelHeight = 65;

    void Print(TReport &AReport, double OfsX, double OfsY) override;
    // The designer's placeholder: frame, diagonals and the class name.
    void Paint(QPainter &APainter, const QRect &ARect) const;

private:
    void PrintStandard(TReport &AReport, const QRect &ARect);
    void PrintLogo(TReport &AReport, const QRect &ARect);
};

enum TFooterType { ftStandard = 0, ftITFSignature = 1 };

class TQRDravoFooter : public TReportComponent {
public:
    // Not owned; without one the club and web site lines stay empty.
    TTournament *Tournament = nullptr;
    TFooterType FooterType = ftStandard;
    // The label of the signature footer's first box.
    QString Caption;
    // The print time on the page line; the current time when not valid.
    QDateTime PrintTime;
    QString Name = QStringLiteral("QRDravoFooter");
    int PixelWidth = 65;
    int PixelHeight = 65;

    void Print(TReport &AReport, double OfsX, double OfsY) override;
    void Paint(QPainter &APainter, const QRect &ARect) const;

private:
    void PrintStandard(TReport &AReport, const QRect &ARect);
    void PrintSignature(TReport &AReport, const QRect &ARect);
};

// The page line's date and time: the locale's short date and its long
// time without a time-zone name.
QString FooterDateTimeText(const QDateTime &ATime);
// "City, Country", either alone without the comma, or empty.
QString CityCountryText(const QString &ACity, const QString &ACountry);
