#include "reports/cards/report_match_cards.h"

#include "model/draws/match.h"
#include "model/draws/match_list.h"
#include "model/schedule/match_selection.h"
#include "platform/program_helpers.h"
#include "reports/cards/match_card_label.h"

#include <algorithm>
#include <cmath>

TqrMatchCards::TqrMatchCards()
{
    Printer().Orientation = QPageLayout::Landscape;
    MarginTop = 8;
    MarginBottom = 8;
    MarginLeft = 6;
    MarginRight = 6;
    PrintIfEmpty = true;
    DetailBand1 = AddBand(TReportBandType::rbDetail, FCardHeight);
    ReportTitle = GetApplicationTitle();
    // The exports: a row a card.
    Printer().ExportsTable = true;
    OnBeforePrint = [this](TReport &) {
        index = 0;
        ReportTitle = GetApplicationTitle();
        LayOutCards();
        const TMatch *first = MatchList && MatchList->Count() > 0 ? MatchList->GetMatch(0) : nullptr;
        Printer().TableCaptions =
            MatchCardTableCaptions(first ? first->Tournament() : nullptr, ShowMatchNr, ShowExtraInfo);
    };
    OnNeedData = [this](bool &AMoreData) { FillPage(AMoreData); };
}

TqrMatchCards::~TqrMatchCards() = default;

void TqrMatchCards::Init(TMatchList &AMatchList)
{
    MatchList = &AMatchList;
}

void TqrMatchCards::SetCardsPerPage(int ANumber)
{
    if (ANumber == 8) {
        // Portrait on the printer's own paper.
        Printer().Orientation = QPageLayout::Portrait;
        FCardHeight = std::max(1.0, std::floor(BodyHeight() / 4 + 1e-9));
        FQuarterPage = true;
    }
    LayOutCards();
}

int TqrMatchCards::CardColumns() const
{
    // Two columns while a card keeps about the width of one on an upright
    // A4 page (99 mm, less a printer's border); on narrower paper one card
    // a row.
    return BandWidth() / 2 >= MatchCardsMinWidth - 1e-6 ? 2 : 1;
}

double TqrMatchCards::CardWidth() const
{
    return BandWidth() / CardColumns();
}

double TqrMatchCards::CardHeight() const
{
    // Four cards a column take a quarter of the page while that is not
    // much lower than on the paper they were set for (a printer's border
    // takes a little). Otherwise a card keeps its height on every paper
    // (fewer a page where the paper is shorter), and is never taller than
    // the page.
    if (FQuarterPage) {
        const double quarter = std::floor(BodyHeight() / 4 + 1e-9);
        if (quarter >= 0.85 * FCardHeight)
            return quarter;
    }
    return std::min(FCardHeight, std::max(1.0, BodyHeight()));
}

int TqrMatchCards::CardsPerColumn() const
{
    const int rows = static_cast<int>(std::floor(BodyHeight() / CardHeight() + 1e-6));
    return std::clamp(rows, 1, 100);
}

void TqrMatchCards::LayOutCards()
{
    const int rows = CardsPerColumn();
    const int count = CardColumns() * rows;
    const double height = CardHeight();
    while (static_cast<int>(FCards.size()) < count)
        FCards.push_back(DetailBand1->Add<TQRMatchCardLabel>());
    DetailBand1->Height = rows * height;
    for (int i = 0; i < static_cast<int>(FCards.size()); ++i) {
        TQRMatchCardLabel *card = FCards[i];
        card->Enabled = i < count;
        card->Left = (i / rows) * CardWidth();
        card->Top = (i % rows) * height;
        card->Width = CardWidth();
        card->Height = height;
        card->Match = nullptr;
    }
}

void TqrMatchCards::FillPage(bool &AMoreData)
{
    const int total = MatchList ? MatchList->Count() : 0;
    AMoreData = index < total;
    if (!AMoreData)
        return;
    const int count = CardsPerPage();
    int slot = 0;
    for (; slot < count && index < total; ++slot) {
        TMatch *match = MatchList->GetMatch(index);
        if (slot > 0 && NewPageAfterGroup) {
            const TMatch *previous = MatchList->GetMatch(index - 1);
            if (match && previous && MatchGroupChanged(*previous, *match, GroupType))
                break;
        }
        TQRMatchCardLabel *card = FCards[slot];
        card->Match = match;
        card->ShowExtraInfo = ShowExtraInfo;
        card->ShowMatchNr = ShowMatchNr;
        if (match)
            Printer().AddTableRow(MatchCardTableRow(*match, ShowMatchNr, ShowExtraInfo));
        ++index;
    }
    for (; slot < static_cast<int>(FCards.size()); ++slot)
        FCards[slot]->Match = nullptr;
}
