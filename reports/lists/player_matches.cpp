#include "reports/lists/player_matches.h"

#include "reports/common/report_header.h"
#include "reports/core/report_tools.h"
#include "reports/lists/matches_per_day.h"

#include "model/base/lists.h"
#include "model/competition/event.h"
#include "model/draws/draw.h"
#include "model/draws/match.h"
#include "model/people/country.h"
#include "model/people/player.h"
#include "model/schedule/court.h"
#include "model/schedule/location.h"
#include "model/tournament/tournament.h"
#include "platform/program_helpers.h"

#include <algorithm>

namespace {

// A label at design pixels (96 per inch) of the band.
TReportLabel *DesignLabel(TReportBand *ABand, int ALeft, int ATop, int AWidth, const QString &ACaption,
                          const QFont &AFont, Qt::Alignment AAlignment = Qt::AlignLeft)
{
    TReportLabel *label = ABand->AddLabel(DesignPixelsToUnits(ALeft), DesignPixelsToUnits(ATop),
                                          AWidth > 0 ? DesignPixelsToUnits(AWidth) : 0, ACaption, AFont);
    label->Alignment = AAlignment;
    return label;
}

constexpr int AddressBandPixels = 157;
// The match row's columns at their design places. The first team is
// right-justified against the "-" between the teams; the second team's
// column ends well before the court's.
constexpr int TimeLeftPixels = 160;
constexpr int TimePixels = 114;
constexpr int ColumnGapPixels = 2;
constexpr int Team1RightPixels = 461;
constexpr int Team1CaptionLeftPixels = 300;
constexpr int TeamCaptionPixels = 161;
constexpr int DashLeftPixels = 464;
constexpr int Team2LeftPixels = 475;
constexpr int Team2CaptionLeftPixels = 472;
constexpr int Team2Pixels = 185;
constexpr int CourtLeftPixels = 744;
// How far the teams may move right when the time column grows, and what
// the first team's column keeps when they can move no further.
constexpr int TeamsShiftPixels = CourtLeftPixels - ColumnGapPixels - Team2LeftPixels - Team2Pixels;
constexpr int Team1MinPixels = 100;
constexpr int MatchRowPixels = 16;
constexpr int PlayerFooterPixels = 28;

} // namespace

TqrPlayerMatches::TqrPlayerMatches(TTournament *ATournament)
{
    Printer().Orientation = QPageLayout::Landscape;
    // The columns stand where they do on A4 turned; on a narrower page they
    // narrow with it.
    DesignBandWidth = BandWidth();
    Font = ReportFont(8);
    ReportTitle = GetApplicationTitle();
    const QFont row = ReportFont(8);
    const QFont caption = ReportFont(8, true);
    const QFont address = ReportFont(10, true);

    DetailBand1 = AddBand(TReportBandType::rbDetail, static_cast<double>(HeaderHeight() * 10));
    QRDravoHeader1 = DetailBand1->Add<TQRDravoHeader>();
    QRDravoHeader1->Tournament = ATournament;
    QRDravoHeader1->Font1 = ReportFont(16, true);
    QRDravoHeader1->Font2 = ReportFont(12, true);
    QRDravoHeader1->Height = DetailBand1->Height;
    DetailBand1->OnBeforePrint = [this](TReportBand *, bool &) { DetailBand1BeforePrint(); };

    AddressBand = AddBand(TReportBandType::rbChild, DesignPixelsToUnits(AddressBandPixels));
    lblName = DesignLabel(AddressBand, 572, 42, 0, QString(), address);
    lblAddress = DesignLabel(AddressBand, 572, 62, 0, QString(), address);
    lblCity = DesignLabel(AddressBand, 572, 82, 0, QString(), address);
    lblCountry = DesignLabel(AddressBand, 572, 102, 0, QString(), address);

    QRGroup1 = AddBand(TReportBandType::rbChild, DesignPixelsToUnits(MatchRowPixels));
    QRGroup1->FrameBottom = true;
    AddressBand->ChildBand = QRGroup1;
    DesignLabel(QRGroup1, 0, 0, 0, QStringLiteral("Event"), caption);
    DesignLabel(QRGroup1, 112, 0, 0, QStringLiteral("Round"), caption);
    DesignLabel(QRGroup1, 160, 0, 0, QStringLiteral("Time"), caption);
    Team1Caption = DesignLabel(QRGroup1, Team1CaptionLeftPixels, 0, TeamCaptionPixels, QStringLiteral("Team1"), caption,
                               Qt::AlignRight);
    Team2Caption =
        DesignLabel(QRGroup1, Team2CaptionLeftPixels, 0, TeamCaptionPixels, QStringLiteral("Team2"), caption);
    const QString courtWord =
        ATournament && !ATournament->CourtWords[0].isEmpty() ? ATournament->CourtWords[0] : QStringLiteral("Court");
    lblCourtCaption = DesignLabel(QRGroup1, CourtLeftPixels, 0, 0, courtWord, caption);
    DesignLabel(QRGroup1, 848, 0, 0, QStringLiteral("Location"), caption);

    QRSubDetail1 = AddBand(TReportBandType::rbSubDetail, DesignPixelsToUnits(MatchRowPixels));
    QRSubDetail1->HeaderBand = AddressBand;
    QRSubDetail1->OnNeedData = [this](bool &more) { QRSubDetail1NeedData(more); };
    lblEvent = DesignLabel(QRSubDetail1, 0, 0, 110, QString(), row);
    lblRound = DesignLabel(QRSubDetail1, 112, 0, 46, QString(), row);
    // A date and time of day, up to the first team's column.
    lblTime = DesignLabel(QRSubDetail1, TimeLeftPixels, 0, TimePixels, QString(), row);
    const int team1Left = TimeLeftPixels + TimePixels + ColumnGapPixels;
    lblTeam1 = DesignLabel(QRSubDetail1, team1Left, 0, Team1RightPixels - team1Left, QString(), row, Qt::AlignRight);
    TeamsDash = DesignLabel(QRSubDetail1, DashLeftPixels, 0, 0, QStringLiteral("-"), row);
    lblTeam2 = DesignLabel(QRSubDetail1, Team2LeftPixels, 0, Team2Pixels, QString(), row);
    // A side still to be decided ("Winner #12 - 20-03 14:30") shows its
    // time: the teams' texts are lowered to fit before they are cut.
    lblTeam1->ShrinkFloor = ShrinkToFitMinPointSize;
    lblTeam2->ShrinkFloor = ShrinkToFitMinPointSize;
    lblCourt = DesignLabel(QRSubDetail1, CourtLeftPixels, 0, 102, QString(), row);
    lblLocation = DesignLabel(QRSubDetail1, 848, 0, 0, QString(), row);

    PagefooterBand1 = AddBand(TReportBandType::rbPageFooter, DesignPixelsToUnits(PlayerFooterPixels));
    PagefooterBand1->FrameTop = true;
    QRDravoFooter1 = PagefooterBand1->Add<TQRDravoFooter>();
    QRDravoFooter1->Tournament = ATournament;
    QRDravoFooter1->Height = PagefooterBand1->Height;

    OnBeforePrint = [this](TReport &) { qrSpelerWedstrijdBeforePrint(); };
    OnNeedData = [this](bool &more) { QuickRepNeedData(more); };
}

void TqrPlayerMatches::Init(const TPlayerList *APlayerList)
{
    PlayerList = APlayerList;
}

void TqrPlayerMatches::qrSpelerWedstrijdBeforePrint()
{
    PlayerIndex = 0;
    MatchIndex = 0;
    MatchList.Clear();
    QRDravoHeader1->Width = BandWidth();
    QRDravoFooter1->Width = BandWidth();
    ReportTitle = GetApplicationTitle();
    // The address block takes room only when it is shown.
    AddressBand->Height = ShowAddress ? DesignPixelsToUnits(AddressBandPixels) : 0;
    for (TReportLabel *label : {lblName, lblAddress, lblCity, lblCountry})
        label->Enabled = ShowAddress;
    LayOutTimeColumn();
}

void TqrPlayerMatches::LayOutTimeColumn()
{
    // The widest time text of the rows to print, with a blank's room, so
    // that a long date style or the locale's day and month names show
    // whole. What the time takes beyond its design width moves the teams
    // right, into the room before the court's column, and past that comes
    // off the first team's column.
    const double limit = Team1RightPixels + TeamsShiftPixels - Team1MinPixels - ColumnGapPixels - TimeLeftPixels;
    double time = TimePixels;
    for (int i = 0; PlayerList && i < PlayerList->Count() && time < limit; ++i) {
        TMatchList matches;
        PlayerList->Items(i)->MatchesToPlay(matches, false, false);
        for (int j = 0; j < matches.Count() && time < limit; ++j)
            time =
                std::max(time, DesignTextWidthUpTo(lblTime->Font,
                                                   matches.Items(j)->PlayTimeAsString() + QStringLiteral(" "), limit));
    }
    time = std::min(time, limit);
    const double shift = std::min(time - TimePixels, static_cast<double>(TeamsShiftPixels));
    const double team1Left = TimeLeftPixels + time + ColumnGapPixels;
    lblTime->Width = DesignPixelsToUnits(time);
    lblTeam1->Left = DesignPixelsToUnits(team1Left);
    lblTeam1->Width = DesignPixelsToUnits(Team1RightPixels + shift - team1Left);
    Team1Caption->Left = DesignPixelsToUnits(Team1CaptionLeftPixels + shift);
    TeamsDash->Left = DesignPixelsToUnits(DashLeftPixels + shift);
    lblTeam2->Left = DesignPixelsToUnits(Team2LeftPixels + shift);
    Team2Caption->Left = DesignPixelsToUnits(Team2CaptionLeftPixels + shift);
}

void TqrPlayerMatches::QuickRepNeedData(bool &AMoreData)
{
    AMoreData = PlayerList && PlayerIndex < PlayerList->Count();
    if (!AMoreData)
        return;
    // Every player after the first on a page of his own, when asked.
    if (OnePlayerPerPage && PlayerIndex > 0)
        NewPage();
    const TPlayer *player = PlayerList->Items(PlayerIndex);
    QRDravoHeader1->ReportTitle = QStringLiteral("Matches of ") + QStringLiteral(" ") + player->FormatName();
    lblName->Caption = player->FLName();
    lblAddress->Caption = player->Address;
    lblCity->Caption = player->PostalCode + QStringLiteral(" ") + player->City;
    lblCountry->Caption = player->Country ? player->Country->Name : QString();
    MatchList.Clear();
    MatchIndex = 0;
    player->MatchesToPlay(MatchList, false, false);
    MatchList.Sort();
    ++PlayerIndex;
}

void TqrPlayerMatches::DetailBand1BeforePrint()
{
    DetailBand1->FrameTop = !OnePlayerPerPage;
    double needed = DetailBand1->Height + AddressBand->Height + QRGroup1->Height;
    needed += QRSubDetail1->Height * MatchList.Count();
    if (needed >= SpaceLeft())
        NewPage();
}

void TqrPlayerMatches::QRSubDetail1NeedData(bool &AMoreData)
{
    AMoreData = MatchIndex < MatchList.Count();
    if (!AMoreData)
        return;
    const TMatch *match = MatchList.Items(MatchIndex);
    const TDraw *draw = match->Draw();
    lblEvent->Caption = draw && draw->Event ? draw->Event->FullName() : QString();
    lblRound->Caption = match->RoundName;
    lblTime->Caption = match->PlayTimeAsString();
    lblCourt->Caption = match->Court() ? match->Court()->FullName() : QString();
    lblTeam1->Caption = match->Team1(false, false, true);
    lblTeam2->Caption = match->Team2(false, false, true);
    lblLocation->Caption = match->CalcLocation() ? match->CalcLocation()->Name : QString();
    ++MatchIndex;
}
