/*
 * Prints a score sheet for each match or rubber of a list and marks the printed ones.
 * QuickRepBeforePrint fits the band to the paper and resets the run; QuickRepNeedData then fills
 * the form for one band at a time and Advance moves on, twice per match in tennis. FBandMatch and
 * FBandSubMatch carry the current record to SheetBandPrinted, which notes the page it landed on.
 * After the run TakePrintedSheets turns those notes into the sheets that really reached paper, and
 * either QuickRepAfterPrint marks them at once or MarksOfFollowedPrint returns a function that
 * marks them later.
 */
#include "reports/sheets/score_sheet_report.h"

#include "reports/sheets/printed_marks.h"

#include "model/base/date_texts.h"
#include "model/competition/entry.h"
#include "model/competition/entry_comparers.h"
#include "model/competition/event.h"
#include "model/competition/scoring_format.h"
#include "model/draws/draw.h"
#include "model/draws/match.h"
#include "model/draws/match_list.h"
#include "model/draws/shown_sides.h"
#include "model/draws/sub_match.h"
#include "model/people/country.h"
#include "model/people/official.h"
#include "model/people/player.h"
#include "model/schedule/court.h"
#include "model/tournament/sport_rules.h"
#include "model/tournament/tournament.h"
#include "model/tournament/tournament_information.h"
#include "model/vocabulary/code_texts.h"
#include "platform/program_helpers.h"
#include "reports/core/report_tools.h"
#include "reports/sheets/score_sheet_form.h"
#include "state/configuration.h"
#include "views/common/messages.h"

#include <algorithm>
#include <set>
#include <utility>

namespace {

// The band of one sheet, in report units: the landscape design and a
// portrait page's height less its margins.
constexpr double ScoreSheetBandWidth = 2717;
constexpr double ScoreSheetLandscapeHeight = 1844;
constexpr double ScoreSheetPortraitHeight = 2710;

bool ScoreSheetPortrait(int ASport)
{
    return SportRules(ASport).PortraitScoreSheet;
}

TScoreSheetLayout ScoreSheetLayout(const TTournament &ATournament)
{
    return SportRules(ATournament.Sport).ScoreSheet;
}

QString ScoreSheetSportName(int ASport)
{
    // A sport whose rules hold no such name is called by its number, for example "sport 9".
    if (const char *name = SportRules(ASport).NameWithoutScoreSheet)
        return QString::fromLatin1(name);
    return QStringLiteral("sport %1").arg(ASport);
}

QString ScoreSheetOfficialName(const TOfficial *AOfficial)
{
    return AOfficial ? AOfficial->FLName() : QString();
}

QString ScoreSheetOfficialCountry(const TOfficial *AOfficial)
{
    return AOfficial && AOfficial->Country ? AOfficial->Country->Code : QString();
}

QString ScoreSheetBackNr(const TPlayer *APlayer)
{
    // A back number of 0 counts as none and gives an empty text, so no "0" appears on the sheet.
    return APlayer && APlayer->BackNr != 0 ? QString::number(APlayer->BackNr) : QString();
}

} // namespace

QString NoScoreSheetText(int ASport)
{
    return QStringLiteral("There is no score sheet for %1.").arg(ScoreSheetSportName(ASport));
}

bool CheckScoreSheetSport(int ASport)
{
    // The message is shown here, so a caller has nothing left to do on false but stop.
    if (TQRTelFormulier::HasLayout(ASport))
        return true;
    ShowStationMessage(TMsgDlgType::mtInformation, NoScoreSheetText(ASport));
    return false;
}

QStringList ScoreSheetTableCaptions(const TTournament &ATournament)
{
    // The order must match the values of ScoreSheetTableRow one for one; a column added here needs
    // its value at the same place there.
    return {QStringLiteral("Event"),     QStringLiteral("Round"),  QStringLiteral("Nr"),
            QStringLiteral("Date"),      QStringLiteral("Time"),   ATournament.CourtWords[0],
            QStringLiteral("Team 1"),    QStringLiteral("Team 2"), QStringLiteral("Official 1"),
            QStringLiteral("Official 2")};
}

QVariantList ScoreSheetTableRow(const TQRTelFormulier &AForm)
{
    // A side's players with their origins; a side without an entry has
    // its caption in the first origin.
    const auto side = [](const QString &AFirst, const QString &AFirstOrigin, const QString &ASecond,
                         const QString &ASecondOrigin) {
        // FillPlayerFields puts the caption in the first origin field when a side has no entry,
        // which is why that field stands in for the names.
        if (AFirst.isEmpty() && ASecond.isEmpty())
            return AFirstOrigin;
        QStringList players;
        // An empty name is dropped together with its origin. Names A and B, of which A alone has
        // the origin NED, give "A (NED) / B".
        for (const auto &[name, origin] : {std::pair{AFirst, AFirstOrigin}, std::pair{ASecond, ASecondOrigin}})
            if (!name.isEmpty())
                players << (origin.isEmpty() ? name : name + QStringLiteral(" (") + origin + QStringLiteral(")"));
        return players.join(QStringLiteral(" / "));
    };
    const auto official = [](const QString &AName, const QString &ACountry) {
        // A country without a name is left out, so a cell does not show a bare code in brackets.
        return ACountry.isEmpty() || AName.isEmpty() ? AName
                                                     : AName + QStringLiteral(" (") + ACountry + QStringLiteral(")");
    };
    // For a rubber the type name takes the Round column. A match number of 0 gives an empty cell,
    // while other numbers stay numeric for the export.
    return {AForm.EventName,
            AForm.SubMatchNrString.isEmpty() ? AForm.RoundName : AForm.SubMatchNrString,
            AForm.MatchNr != 0 ? QVariant(AForm.MatchNr) : QVariant(QString()),
            AForm.PlayDateString,
            AForm.PlayTimeString,
            AForm.CourtName,
            side(AForm.T1P1, AForm.Club1, AForm.T1P2, AForm.Club2),
            side(AForm.T2P1, AForm.Club3, AForm.T2P2, AForm.Club4),
            official(AForm.Official1, AForm.Official1Country),
            official(AForm.Official2, AForm.Official2Country)};
}

TqrScoreSheet::TqrScoreSheet(TTournament &ATournament, const TConfiguration &AConfiguration,
                             const QString &AProgramFolder)
    : FTournament(ATournament), FConfiguration(AConfiguration)
{
    Font = ReportFace(TReportFace::DejaVuSans);
    Font.setPixelSize(13);
    MarginLeft = MarginTop = MarginRight = MarginBottom = 12.7;
    PrintIfEmpty = true;
    TReportPrinter &printer = Printer();
    printer.PaperWidthMM = 210;
    printer.PaperHeightMM = 297;
    // Paper, margins and orientation come before the band, because the design size further down is
    // measured from them.
    const bool portrait = ScoreSheetPortrait(FTournament.Sport);
    printer.Orientation = portrait ? QPageLayout::Portrait : QPageLayout::Landscape;
    DetailBand1 = AddBand(TReportBandType::rbDetail, portrait ? ScoreSheetPortraitHeight : ScoreSheetLandscapeHeight);
    QRTelFormulier1 = DetailBand1->Add<TQRTelFormulier>();
    QRTelFormulier1->Font = ReportFace(TReportFace::DejaVuSans);
    QRTelFormulier1->Font.setPointSize(8);
    QRTelFormulier1->HeaderLogo = AProgramFolder + QStringLiteral("scoresheetheader.jpg");
    QRTelFormulier1->FooterLogo = AProgramFolder + QStringLiteral("scoresheetfooter.jpg");
    QRTelFormulier1->Width = ScoreSheetBandWidth;
    QRTelFormulier1->Height = DetailBand1->Height;
    // The sheet as it stands on A4 in its own orientation.
    FDesignWidth = BandWidth();
    FDesignHeight = portrait ? BodyHeight() - 5 : std::min(ScoreSheetLandscapeHeight, BodyHeight() - 5);
    // The exports: a row a sheet.
    Printer().ExportsTable = true;
    // The handlers capture this report, so it must stay in place while they can be called.
    // OnPrinted marks the sheets directly, whereas OnPrintFollowed hands back a function that
    // marks them when it is called.
    OnBeforePrint = [this](TReport &ASender) { QuickRepBeforePrint(ASender); };
    OnNeedData = [this](bool &AMoreData) { QuickRepNeedData(AMoreData); };
    OnPrinted = [this](TReport &ASender) { QuickRepAfterPrint(ASender); };
    OnPrintFollowed = [this](TReport &) { return MarksOfFollowedPrint(); };
    DetailBand1->OnAfterPrint = [this](TReportBand *) { SheetBandPrinted(); };
}

TqrScoreSheet::~TqrScoreSheet() = default;

void TqrScoreSheet::SetMatchList(TMatchList *AList)
{
    // TakePrintedSheets looks the drawn matches up in this list after the run, so the list has to
    // last until then.
    MatchList = AList;
    SubMatchList = nullptr;
}

void TqrScoreSheet::SetSubMatchList(TSubMatchList *AList)
{
    // QuickRepNeedData tests MatchList first, so a match list left in place would be printed
    // instead of the rubbers.
    SubMatchList = AList;
    MatchList = nullptr;
}

void TqrScoreSheet::QuickRepBeforePrint(TReport &)
{
    // An earlier run leaves the index at its end, and a broken-off tennis run may leave the second
    // face pending; both start over here.
    index = 0;
    QRTelFormulier1->TennisPage = 0;
    QRTelFormulier1->TournamentName =
        FTournament.TournamentInformation ? FTournament.TournamentInformation->TournamentName : QString();
    QRTelFormulier1->Shading = FConfiguration.ScoreSheetShading;
    // One sheet a page whatever paper the printer gives: the band takes
    // the page's height less its margins (at most the landscape design).
    const double pageBody = BodyHeight() - 5;
    // On larger paper a portrait band grows with the page, while a landscape band stops at its
    // design height.
    DetailBand1->Height =
        ScoreSheetPortrait(FTournament.Sport) ? pageBody : std::min(ScoreSheetLandscapeHeight, pageBody);
    QRTelFormulier1->Width = BandWidth();
    QRTelFormulier1->Height = DetailBand1->Height;
    QRTelFormulier1->Scale = 1;
    // Paper narrower or shorter than the sheet's A4 gets the A4 sheet
    // scaled down to it, its texts no smaller than the floor.
    const double scale = std::min({1.0, BandWidth() / FDesignWidth, pageBody / FDesignHeight});
    if (scale < 1 - 1e-6) {
        // The form keeps its full design size, because its Print applies the scale to the whole
        // drawing; only the band takes the reduced height. Setting the form to the reduced size as
        // well would shrink the sheet twice.
        QRTelFormulier1->Width = FDesignWidth;
        QRTelFormulier1->Height = FDesignHeight;
        QRTelFormulier1->Scale = scale;
        DetailBand1->Height = FDesignHeight * scale;
    }
    ReportTitle = GetApplicationTitle();
    Printer().TableCaptions = ScoreSheetTableCaptions(FTournament);
    // Each run decides for itself: a preview after a print marks nothing.
    IsPrinted = Printer().Destination == TReportDestination::qrdPrinter;
    // Notes from an earlier run must go, since their page numbers would be checked against the
    // pages of this one.
    FDrawnSheets.clear();
    FBandMatch = nullptr;
    FBandSubMatch = nullptr;
}

void TqrScoreSheet::SheetBandPrinted()
{
    // Passes before the final one draw nothing, and a band without a current record has nothing to
    // mark.
    if (!FinalPass() || (!FBandMatch && !FBandSubMatch))
        return;
    // A tennis match comes by twice, once per face, and both visits must end in one entry: faces
    // on pages 3 and 4 give one sheet with the pages 3 and 4.
    auto sheet = std::find_if(FDrawnSheets.begin(), FDrawnSheets.end(), [this](const TDrawnSheet &drawn) {
        return drawn.Match == FBandMatch && drawn.SubMatch == FBandSubMatch;
    });
    if (sheet == FDrawnSheets.end()) {
        FDrawnSheets.push_back(TDrawnSheet{FBandMatch, FBandSubMatch, {}});
        // Adding to the vector may move its storage, so the iterator is taken afresh.
        sheet = std::prev(FDrawnSheets.end());
    }
    if (std::find(sheet->Pages.begin(), sheet->Pages.end(), PageNumber()) == sheet->Pages.end())
        sheet->Pages.push_back(PageNumber());
}

void TqrScoreSheet::FillTournamentTexts(bool AWithTitles)
{
    TQRTelFormulier &form = *QRTelFormulier1;
    form.TournamentName =
        FTournament.TournamentInformation ? FTournament.TournamentInformation->TournamentName : QString();
    form.Sport = FTournament.Sport;
    form.ScoreSheetInfo = FTournament.ScoreSheetInfo;
    form.Website = FTournament.Website;
    form.TournamentLogo = FTournament.Logo;
    // Without titles the application title and the referee keep whatever they held; they are not
    // emptied.
    if (AWithTitles) {
        form.ReportAppTitle = FTournament.ReportAppTitle;
        form.Referee = FTournament.TournamentInformation ? FTournament.TournamentInformation->Referee : QString();
    }
}

void TqrScoreSheet::QuickRepNeedData(bool &AMoreData)
{
    TQRTelFormulier &form = *QRTelFormulier1;
    // A sport without a layout gives an empty band, which must not count as a drawn sheet and so
    // must not lead to a mark.
    const bool finalPass = FinalPass() && TQRTelFormulier::HasLayout(FTournament.Sport);
    if (MatchList) {
        // The index already points past the previous sheet, because Advance ran when that one was
        // filled. In tennis it stays put for the second face, and the same match is filled in
        // again.
        AMoreData = index < MatchList->Count();
        if (!AMoreData)
            return;
        FillTournamentTexts(true);
        Match = MatchList->Items(index);
        // A null item ends the run just as the end of the list does; the items after it are not
        // visited.
        if (!Match) {
            AMoreData = false;
            return;
        }
        FillPlayerFields(*Match);
        // A match may lack a draw, and a draw an event, so every text taken from them falls back
        // to empty.
        const TDraw *draw = Match->Draw();
        const TEvent *event = draw ? draw->Event : nullptr;
        form.IsDoubles = event && event->IsDoubles();
        form.EventName = draw ? draw->DrawName() : QString();
        // The squash sheet names the event in full; the tennis sheet, two
        // faces per match, numbers it by its round only.
        if (ScoreSheetLayout(FTournament) == TScoreSheetLayout::Squash)
            form.EventName = event ? event->FullName() : QString();
        form.RoundName = Match->RoundName;
        form.DrawName = draw ? draw->Name : QString();
        form.BestOfSets = SetCountOf(Match->GetMatchScoringFormat(), &FTournament);
        form.NoString = ScoreSheetLayout(FTournament) == TScoreSheetLayout::Tennis
                            ? Match->RoundName
                            : Match->RoundName + QStringLiteral(" - ") + Match->MatchNrStr();
        form.MatchNr = Match->matchNr;
        form.PlayDateString = FormatDisplayDate(Match->PlayTime(), FTournament.DateDisplayStyle);
        form.PlayTimeString = FormatDisplayTime(Match->PlayTime(), FTournament.TimeDisplayStyle);
        form.PlayDate = Match->PlayTime();
        form.CourtName = Match->Court() ? Match->Court()->Name : QString();
        form.Official1 = ScoreSheetOfficialName(Match->Official1());
        form.Official1Country = ScoreSheetOfficialCountry(Match->Official1());
        form.Official2 = ScoreSheetOfficialName(Match->Official2());
        form.Official2Country = ScoreSheetOfficialCountry(Match->Official2());
        // Set before the band is drawn and read by SheetBandPrinted afterwards. On earlier passes
        // it stays null, so nothing is noted then.
        FBandMatch = finalPass ? Match : nullptr;
        FBandSubMatch = nullptr;
        // Must come last: it copies the filled fields into the export row and then changes the
        // index and the tennis face.
        Advance();
        return;
    }
    if (SubMatchList) {
        AMoreData = index < SubMatchList->Count();
        if (!AMoreData)
            return;
        FillTournamentTexts(false);
        SubMatch = SubMatchList->Items(index);
        if (!SubMatch) {
            AMoreData = false;
            return;
        }
        FillPlayerFields(*SubMatch);
        // Date, time, court and draw belong to the match the rubber is part of; without one these
        // texts are left empty.
        const TMatch *parent = SubMatch->Match;
        const TDraw *draw = parent ? parent->Draw() : nullptr;
        form.SubMatchNrString = SubMatch->GetMatchTypeName();
        form.EventName = draw ? draw->DrawName() : QString();
        // A number or an order of 0 is left out. With the abbreviation MD, number 2 and order 5
        // the text is "MD2 (5)"; without an order it is "MD2".
        QString no = MatchTypeAbbreviation(SubMatch->MatchType);
        if (SubMatch->MatchTypeNo != 0)
            no += QString::number(SubMatch->MatchTypeNo);
        if (SubMatch->MatchOrder != 0)
            no += QStringLiteral(" (%1)").arg(SubMatch->MatchOrder);
        form.NoString = no;
        form.PlayDateString = parent ? FormatDisplayDate(parent->PlayTime(), FTournament.DateDisplayStyle) : QString();
        form.PlayTimeString = parent ? FormatDisplayTime(parent->PlayTime(), FTournament.TimeDisplayStyle) : QString();
        form.CourtName = parent && parent->Court() ? parent->Court()->Name : QString();
        FBandMatch = nullptr;
        FBandSubMatch = finalPass ? SubMatch : nullptr;
        Advance();
        return;
    }
    // With neither list set there is nothing to fill.
    AMoreData = false;
}

// Runs after the fields are filled but before the band is drawn, so the value it leaves in
// TennisPage is the face that gets printed. The first call for a match turns 0 into 1 and the
// first face is drawn; the second turns 1 back into 0, the second face is drawn and the index
// moves on. Swapping that order would swap the two faces.
void TqrScoreSheet::Advance()
{
    TQRTelFormulier &form = *QRTelFormulier1;
    // A sheet's row for the exports, once a sheet (a tennis match's first
    // face).
    if (ScoreSheetLayout(FTournament) != TScoreSheetLayout::Tennis || form.TennisPage == 0)
        Printer().AddTableRow(ScoreSheetTableRow(form));
    if (ScoreSheetLayout(FTournament) == TScoreSheetLayout::Tennis) {
        if (form.TennisPage == 0) {
            form.TennisPage = 1;
            return;
        }
        form.TennisPage = 0;
    }
    ++index;
}

void TqrScoreSheet::FillPlayerFields(const TMatch &AMatch)
{
    TQRTelFormulier &form = *QRTelFormulier1;
    // The three arrays run in the same order, so one index reaches the name, origin and back
    // number of the same player.
    QString *names[] = {&form.T1P1, &form.T1P2, &form.T2P1, &form.T2P2};
    QString *clubs[] = {&form.Club1, &form.Club2, &form.Club3, &form.Club4};
    QString *backs[] = {&form.BackNr1, &form.BackNr2, &form.BackNr3, &form.BackNr4};
    // The one form serves all sheets, so a place that stays unfilled would otherwise show the
    // player of the previous match.
    for (int i = 0; i < 4; ++i) {
        names[i]->clear();
        clubs[i]->clear();
        backs[i]->clear();
    }
    const int info = FTournament.ScoreSheetInfo;
    struct TSide {
        TPlayer *First;
        TPlayer *Second;
        TEntry *Entry;
        QString Caption;
    };
    // A place without an entry shows the caption of the match's own side of
    // the same number (Team1 and Team2 name the sides as shown).
    const auto ownCaption = [&AMatch](int ASide) {
        return ShownSide(AMatch, ASide) == 1 ? AMatch.Team1(false, false, true) : AMatch.Team2(false, false, true);
    };
    const TSide sides[2] = {
        {ShownPlayer(AMatch, 0), ShownPlayer(AMatch, 1), ShownEntry(AMatch, 1), ownCaption(1)},
        {ShownPlayer(AMatch, 2), ShownPlayer(AMatch, 3), ShownEntry(AMatch, 2), ownCaption(2)},
    };
    for (int s = 0; s < 2; ++s) {
        const TSide &side = sides[s];
        // Side 0 fills the places 0 and 1, side 1 the places 2 and 3.
        const int at = s * 2;
        // The names stay empty and the caption goes into the origin field; ScoreSheetTableRow
        // relies on exactly this to show it.
        if (!side.Entry) {
            *clubs[at] = side.Caption;
            continue;
        }
        if (side.First) {
            *names[at] = side.First->GetFormatName();
            *backs[at] = ScoreSheetBackNr(side.First);
            *clubs[at] = PlayerOriginText(side.First, info);
        }
        // Tested apart from the first player, so a side with a single player leaves its second
        // place blank.
        if (side.Second) {
            *names[at + 1] = side.Second->GetFormatName();
            *backs[at + 1] = ScoreSheetBackNr(side.Second);
            *clubs[at + 1] = PlayerOriginText(side.Second, info);
        }
    }
}

void TqrScoreSheet::FillPlayerFields(const TSubMatch &ASubMatch)
{
    TQRTelFormulier &form = *QRTelFormulier1;
    QString *names[] = {&form.T1P1, &form.T1P2, &form.T2P1, &form.T2P2};
    QString *clubs[] = {&form.Club1, &form.Club2, &form.Club3, &form.Club4};
    QString *backs[] = {&form.BackNr1, &form.BackNr2, &form.BackNr3, &form.BackNr4};
    for (int i = 0; i < 4; ++i) {
        names[i]->clear();
        clubs[i]->clear();
        backs[i]->clear();
    }
    // In a rubber the origin fields hold the team's name from the parent match, whatever kind of
    // origin the tournament has chosen.
    const TMatch *parent = ASubMatch.Match;
    const QString home = parent ? parent->Team1(false, false, true) : QString();
    const QString away = parent ? parent->Team2(false, false, true) : QString();
    // The order must follow that of the field arrays above: both home players, then both away
    // players. The choice of team name by i < 2 depends on it.
    const TPlayer *players[] = {ASubMatch.HomeTeamPlayer1(), ASubMatch.HomeTeamPlayer2(), ASubMatch.AwayTeamPlayer1(),
                                ASubMatch.AwayTeamPlayer2()};
    for (int i = 0; i < 4; ++i) {
        // A missing player leaves all three of his fields empty; unlike a match, a rubber gets no
        // caption in that place.
        if (!players[i])
            continue;
        *names[i] = players[i]->GetFormatName();
        *backs[i] = ScoreSheetBackNr(players[i]);
        *clubs[i] = i < 2 ? home : away;
    }
}

namespace {

// Marks the sheet printed and saves it (the host learns it), once.
bool MarkSheetPrinted(TMatch &AMatch, TPrintedMarks *AMarks)
{
    // The result tells whether this call made the mark, which lets a caller count new marks; a
    // reprint changes and saves nothing.
    if (AMatch.ScoreSheetPrinted)
        return false;
    // The flag is set before Save so that the saved record carries it, and AMarks hears of it
    // last. AMarks may be null.
    AMatch.ScoreSheetPrinted = true;
    AMatch.Save();
    if (AMarks)
        AMarks->Marked(AMatch);
    return true;
}

bool MarkSheetPrinted(TSubMatch &ARubber, TPrintedMarks *AMarks)
{
    // Works as for a match, with the flag kept on the rubber itself and not on its parent.
    if (ARubber.ScoreSheetPrinted)
        return false;
    ARubber.ScoreSheetPrinted = true;
    ARubber.Save();
    if (AMarks)
        AMarks->Marked(ARubber);
    return true;
}

QString MarkedText(int ACount)
{
    return ACount == 1 ? QStringLiteral("1 score sheet marked printed")
                       : QStringLiteral("%1 score sheets marked printed").arg(ACount);
}

} // namespace

std::vector<TqrScoreSheet::TDrawnSheet> TqrScoreSheet::TakePrintedSheets()
{
    // Only a run whose pages reached the printer marks, once, and only the
    // sheets whose every page it printed (a print of some pages marks the
    // sheets on them).
    std::vector<TDrawnSheet> printed;
    // A preview leaves IsPrinted false, so looking at sheets on screen does not mark them.
    if (!IsPrinted || !FinalPass())
        return printed;
    // The notes are taken out, so whichever handler asks first gets the sheets and a second call
    // finds none. The clear makes sure of that, as a moved-from vector has no promised content.
    std::vector<TDrawnSheet> sheets = std::move(FDrawnSheets);
    FDrawnSheets.clear();
    for (TDrawnSheet &sheet : sheets) {
        // A tennis match on pages 3 and 4 of which page 3 alone was printed is left out. The test
        // for no pages is needed because all_of is true for an empty range.
        if (sheet.Pages.empty() ||
            !std::all_of(sheet.Pages.begin(), sheet.Pages.end(), [this](int page) { return PagePrinted(page); }))
            continue;
        // Checked before the record itself is touched: a match that has left the list since it was
        // drawn is dropped, and so is one drawn when no match list is set any more.
        if (sheet.Match && !(MatchList && MatchList->Contains(sheet.Match)))
            sheet.Match = nullptr;
        if (sheet.SubMatch && !(SubMatchList && SubMatchList->Contains(sheet.SubMatch)))
            sheet.SubMatch = nullptr;
        if (sheet.Match || sheet.SubMatch)
            printed.push_back(std::move(sheet));
    }
    return printed;
}

void TqrScoreSheet::QuickRepAfterPrint(TReport &)
{
    // Used when the outcome is known at once, so the record pointers from the list can be followed
    // directly.
    for (const TDrawnSheet &sheet : TakePrintedSheets()) {
        if (sheet.Match)
            MarkSheetPrinted(*sheet.Match, PrintedMarks);
        if (sheet.SubMatch)
            MarkSheetPrinted(*sheet.SubMatch, PrintedMarks);
    }
}

std::function<QString()> TqrScoreSheet::MarksOfFollowedPrint()
{
    // The sheets by their IDs: the records may be fetched anew before the
    // job has printed (a record without an ID cannot be found again, and
    // is marked only by a print that completes while it waits).
    std::vector<int> matches;
    std::vector<int> rubbers;
    // Taking the sheets here leaves none for QuickRepAfterPrint, so a followed job is not marked
    // twice.
    for (const TDrawnSheet &sheet : TakePrintedSheets()) {
        if (sheet.Match && sheet.Match->ID > 0)
            matches.push_back(sheet.Match->ID);
        if (sheet.SubMatch && sheet.SubMatch->ID > 0)
            rubbers.push_back(sheet.SubMatch->ID);
    }
    // An empty function tells the caller that there is nothing to mark later.
    if (matches.empty() && rubbers.empty())
        return {};
    // Copied into locals so that the function below does not capture the report, which may be gone
    // by the time it runs. The tournament and the marks object must still exist then.
    TTournament *tournament = &FTournament;
    TPrintedMarks *marks = PrintedMarks;
    const QString code = marks ? marks->Code() : QString();
    return [tournament, marks, code, matches, rubbers]() -> QString {
        // Another tournament fetched meanwhile has other records of the
        // same IDs.
        if (marks && marks->Code() != code)
            return QStringLiteral("another tournament is shown now, nothing was marked");
        int marked = 0;
        // Records are looked up afresh by ID; one that no longer exists is skipped, and one marked
        // in the meantime is not counted.
        for (int id : matches)
            if (TMatch *match = tournament->Matches->ItemByID(id))
                marked += MarkSheetPrinted(*match, marks) ? 1 : 0;
        if (!rubbers.empty()) {
            // Rubbers are found by walking through the matches, and the set lets one walk serve
            // all the wanted IDs.
            const std::set<int> wanted(rubbers.begin(), rubbers.end());
            for (TMatch *match : *tournament->Matches)
                for (TSubMatch *rubber : match->SubMatches)
                    if (rubber && wanted.count(rubber->ID))
                        marked += MarkSheetPrinted(*rubber, marks) ? 1 : 0;
        }
        // Counts new marks, not printed sheets: of three sheets with one marked before, the text
        // says "2 score sheets marked printed".
        return MarkedText(marked);
    };
}
