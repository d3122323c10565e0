// The main window's pages, its navigation pane and what applying the
// host's sport sets: icons, court words and the sport's commands.

#include "station/main/main_window.h"

#include "model/tournament/sport_rules.h"
#include "model/tournament/tournament.h"
#include "model/vocabulary/sports.h"
#include "state/configuration.h"
#include "station/controls/court_overview.h"
#include "station/controls/image_list_picture.h"
#include "station/controls/nav_bar.h"
#include "station/controls/station_icons.h"
#include "station/pages/matches_page.h"
#include "station/session/station_session.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>

namespace {

// Five blanks before the page's word in the caption strip.
const QString NavigationCaptionIndent = QStringLiteral("     ");

// The icons a sport sets: court list, match, court overview's free court,
// the navigation item's.
struct TSportIcons {
    int Sport;
    int CourtList, Match, OverviewFree, Navigation;
};

// A sport without a row here keeps whatever icons the window had before, since ApplySport sets
// them on a match only.
constexpr TSportIcons SportIcons[] = {
    {SportTennis, siCourt, siTennis, siCourt, siTennis},
    {SportSquash, siSquash, siSquash, siSquashCourt, siSquash},
    {SportBadminton, siBadmintonCourt, siBadminton, siBadmintonCourt, siBadminton},
    {SportTableTennis, siTableTennis, siTableTennis, siTable, siTableTennis},
    {SportJudo, siJudo, siJudo, siMat, siJudo},
};

} // namespace

void TfrmMain::ShowPage(int APage)
{
    // A number with no page returns before anything changes, so ActivePage and the caption still
    // agree with the page on screen.
    TStationPage *page = Page(APage);
    if (!page)
        return;
    // Set ahead of the page's own hooks and of the stack's change signal, so code they run already
    // finds the new number.
    ActivePage = APage;
    // Runs while the previous page is still in front; AfterShown follows once the page and its
    // caption are in place.
    page->BeforeShown();
    pgMain->setCurrentWidget(page);
    ImageListPicture2->SetImageIndex(page->CaptionImage());
    lblOutlookCaption->setText(NavigationCaptionIndent + page->Caption());
    page->AfterShown();
}

// Rebuilds the pane from the sport and the two judo settings, and ShowOptions runs it again after
// the dialog. Only judo can hide Matches or offer Weigh In. With both settings on, the current
// page stays; with one on, the window moves to that page; with both off, a judo tournament gets an
// empty pane.
void TfrmMain::FillNavBar()
{
    dxNavBar1->Clear();
    const bool judo = FTournament && FTournament->Sport == SportJudo;
    const TConfiguration &settings = FSession.Configuration();
    if (judo && settings.ShowWeighIn) {
        dxNavBar1->Add({QStringLiteral("Weigh In"), siWeighInLarge, PageWeighIn});
        if (!settings.ShowMatches)
            ShowPage(PageWeighIn);
    }
    if (!(judo && !settings.ShowMatches)) {
        dxNavBar1->Add({QStringLiteral("Matches"), FNavigationIcon, PageMatches});
        if (judo && !settings.ShowWeighIn)
            ShowPage(PageMatches);
    }
}

void TfrmMain::ApplySport(int ASport)
{
    // The model's side (TTournament::InitSport) is the import's; here the
    // window's pictures and words follow the sport.
    for (const TSportIcons &icons : SportIcons) {
        if (icons.Sport != ASport)
            continue;
        FCourtListIcon = icons.CourtList;
        FMatchIcon = icons.Match;
        FCourtOverviewImage = icons.OverviewFree;
        // The pane takes this up when FillNavBar next adds the Matches item.
        FNavigationIcon = icons.Navigation;
    }
    if (FMatchesPage)
        FMatchesPage->SetSportImages(FCourtListIcon, FMatchIcon, FCourtOverviewImage);
    // ShowPage took the caption picture when the page opened, so a sport change under an open
    // Matches page has to replace it here.
    if (ActivePage == PageMatches)
        ImageListPicture2->SetImageIndex(FMatchIcon);

    if (FTournament) {
        const TSportRules &rules = SportRules(ASport);
        for (int i = 0; i < 4; ++i)
            FTournament->CourtWords[i] = QString::fromLatin1(rules.CourtWords[i]);
    }
    actCheckWeight->setVisible(ASport == SportJudo);
    // This looks at the tournament's own Sport, not at ASport, and returns without painting for
    // anything but judo.
    JudoMatchPaintScoreBoard();
}

void TfrmMain::UpdateSportActions()
{
    const int sport = FTournament ? FTournament->Sport : 0;
    actRoundRobinResults->setVisible(sport == SportTableTennis);
    FMatchesPage->ScoreboardButton()->setVisible(sport == SportJudo);
    mnuExtra->menuAction()->setVisible(sport == SportJudo);
    actCheckWeight->setVisible(sport == SportJudo);
}
