#pragma once
// The match cards report: one card per match of a selection, in two
// columns filled top to bottom, three cards a column on a landscape page
// or four on a portrait one (on smaller paper fewer, in one column where
// two do not fit its width). With NewPageAfterGroup the card of a new
// group (day, location, event or court, by GroupType) starts a new page.
//
// Each page is one detail band holding the page's cards: a card's cell
// (the card band) is the column's width by CardBandHeight(), and the
// detail band is as many cells high as fit the page.

#include "reports/core/report.h"

#include <vector>

class TMatchList;
class TQRMatchCardLabel;

// The card band's height in report units: a landscape page of six cards.
constexpr double MatchCardsBandHeight = 621.77;
// The narrowest card two go side by side at, in report units: about the
// width of a card on an upright A4 page (99 mm).
constexpr double MatchCardsMinWidth = 900;

class TqrMatchCards : public TReport {
public:
    TqrMatchCards();
    ~TqrMatchCards() override;

    // The selection (not owned).
    TMatchList *MatchList = nullptr;
    // The next match to print.
    int index = 0;
    // Under each name: 0 nothing, 1 country, 2 county, 3 state, 4 club.
    int ShowExtraInfo = 0;
    bool ShowMatchNr = false;
    // The group codes of the selection's orders (TMatchSelectionOrder).
    int GroupType = 0;
    bool NewPageAfterGroup = false;

    void Init(TMatchList &AMatchList);
    // 8 turns the page to portrait on the same paper with four cards a
    // column; with any number the cards take the card band's size.
    void SetCardsPerPage(int ANumber);

    double CardBandHeight() const { return FCardHeight; }
    // A card's cell on the report's paper: as high as the card band (at
    // most the page), a column wide.
    double CardWidth() const;
    double CardHeight() const;
    // Columns (two, or one on paper too narrow for two cards), cards a
    // column and a page on the report's paper.
    int CardColumns() const;
    int CardsPerColumn() const;
    int CardsPerPage() const { return CardColumns() * CardsPerColumn(); }

    TReportBand *DetailBand1 = nullptr;
    // The page's cards in print order (down the first column, then the
    // second); those past the page's last match have no match.
    const std::vector<TQRMatchCardLabel *> &Cards() const { return FCards; }

private:
    void LayOutCards();
    void FillPage(bool &AMoreData);

    double FCardHeight = MatchCardsBandHeight;
    // Four cards a column (SetCardsPerPage(8)).
    bool FQuarterPage = false;
    std::vector<TQRMatchCardLabel *> FCards;
};
