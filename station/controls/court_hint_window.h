#pragma once
// TCourtHintWindow: the balloon the court overview shows above a court
// while the mouse rests on it. A white box with a blue outline, a pale
// blue title band and a point at the bottom that aims at the court; a
// frameless translucent tool-tip window (which the platform draws with a
// drop shadow) cut to the balloon's shape. Its three lines are about what
// is played on the court: the event, the two sides, the start time and
// the minutes since.

#include "common/datetime.h"

#include <QImage>
#include <QPolygon>
#include <QString>
#include <QWidget>
#include <functional>

class TCourt;

class TCourtHintWindow : public QWidget {
public:
    explicit TCourtHintWindow(QWidget *AOwner = nullptr);

    // The three lines: title, sides, start.
    QString S1, S2, S3;
    // The court's name where its owner does not show it whole (empty
    // otherwise): the title names the court before what is played on it.
    QString CourtName;
    // Horizontal shift of the point from the box's centre (negative: to
    // the left).
    int XOffset = 0;
    // The balloon's size: 200 x 84, the width grown to fit the lines up to
    // the screen's width (a line longer than that ends in "...").
    int HintWidth = 200;
    int HintHeight = 84;
    // The current time for the minutes since a start; Now() when unset.
    std::function<TDateTime()> Clock;

    // The hint window's own size for the text within the maximum width
    // (left and top 0). On the way takes the court, composes S1 to S3
    // from what is on it and sets HintWidth and HintHeight. A null court
    // stands for data that is not a court: no lines.
    QRect CalcHintRect(int AMaxWidth, const QString &AHint, TCourt *AData);
    // ActivateHint; the data was taken by CalcHintRect.
    void ActivateHintData(const QRect &ARect, const QString &AHint, TCourt *AData);
    // Shows the balloon, HintWidth x HintHeight, with its top-left corner
    // at the rectangle's, without taking the focus, cut to its shape.
    void ActivateHint(const QRect &ARect, const QString &AHint);

    // The balloon's outline in window coordinates: the box HintHeight - 10
    // high and, below it, a point 20 wide and 10 high centred at
    // HintWidth / 2 + XOffset.
    QPolygon BalloonPoints() const;
    // The court the balloon is about, or none.
    TCourt *Data() const { return FData; }
    // The window's overall opacity when drawn, 0 to 255: 1 at creation,
    // 254 from each activation.
    int CurrAlpha() const { return FCurrAlpha; }
    // The image of the balloon as last painted (with its alpha channel).
    const QImage &Bitmap() const { return FBitmap; }

    // The image of the balloon, HintWidth x HintHeight, as it is painted.
    void RenderBalloon();

protected:
    void paintEvent(QPaintEvent *AEvent) override;

private:
    QImage FBitmap;
    int FCurrAlpha = 1;
    TCourt *FData = nullptr;

    TDateTime CurrentTime() const;
    void ComposeLines(TCourt *ACourt);
};
