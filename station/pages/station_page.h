#pragma once
// TStationPage: a page of the main window's page stack (Draws, Matches,
// Weigh In). A page knows its number, the word and the picture the caption
// strip shows for it, and what it does around being shown; the window keeps
// one table of its pages keyed by the number and shows them all the same
// way:
//
//   BeforeShown(), the stack switches to the page, the caption strip takes
//   Caption() and CaptionImage(), AfterShown().
//
// A page that asks to be shown (a match to jump to) does so through its own
// OnShowPage event, which the window answers with ShowPage(Number()).
//
// Each page takes the station session and the window's pictures
// (TPageImages) and follows the notifier itself. Main thread only.

#include <QString>
#include <QWidget>

class TStationPage : public QWidget {
public:
    // The page numbers: the window's ActivePage and the navigation pane's
    // items.
    static constexpr int PageDraws = 1;
    static constexpr int PageMatches = 2;
    static constexpr int PageWeighIn = 3;
    static constexpr int PageCount = 3;

    TStationPage(int ANumber, QWidget *AParent) : QWidget(AParent), FNumber(ANumber) {}

    int Number() const { return FNumber; }
    // The caption strip's word, and its picture in the small image list.
    virtual QString Caption() const = 0;
    virtual int CaptionImage() const = 0;
    // Before the stack shows the page, and once it is shown and captioned.
    virtual void BeforeShown() {}
    virtual void AfterShown() {}

private:
    const int FNumber;
};
