/*
 * Prints a list of matches as rows of columns, with the day in the page title. The constructor
 * builds the bands, Init hands over the list and AddColumns makes a caption and a cell for each
 * column; PlaceColumns sets them out over the band's width. While printing,
 * qrWedstrijdenBeforePrint resets the state, QuickRepNeedData moves Match to the next row, and
 * LabelPrint fills each cell from Match. The day of the current row also goes into DayText, which
 * the group band reads through a function registered by name.
 */
#include "reports/lists/matches_per_day.h"

#include "reports/common/report_header.h"
#include "reports/core/report_picture.h"
#include "reports/core/report_tools.h"
#include "reports/core/text_fit.h"

#include "common/datetime.h"
#include "model/base/date_texts.h"
#include "model/base/lists.h"
#include "model/draws/match.h"
#include "model/draws/match_list.h"
#include "model/people/official.h"
#include "model/schedule/court.h"
#include "model/schedule/location.h"
#include "model/tournament/tournament.h"
#include "model/vocabulary/report_column.h"
#include "platform/program_helpers.h"

#include <QFontMetricsF>
#include <QImage>

#include <algorithm>
#include <map>

namespace {

// A static inside a function is made on first use, so it exists whenever other start-up code asks
// for it.
QString &DayText()
{
    static QString day;
    return day;
}

using TReportFunction = std::function<QString()>;

std::map<QString, TReportFunction> &ReportFunctions()
{
    // The registration below runs during static initialisation; being local, the map is certain to
    // be constructed before it is filled.
    static std::map<QString, TReportFunction> functions;
    return functions;
}

// Registered once, when the program starts.
const bool GroupMatchPerDayRegistered = [] {
    auto &functions = ReportFunctions();
    const QString name = QString::fromLatin1(GroupMatchPerDayFunction);
    if (functions.find(name) == functions.end())
        functions.emplace(name, [] { return DayText(); });
    return true;
}();

// Pixels at 96 per inch of the page's parts.
constexpr int PerDayColumnHeaderPixels = 16;
constexpr int PerDayDetailPixels = 16;
constexpr int PerDayFooterPixels = 28;
constexpr int PerDayBannerPixels = 48;

} // namespace

bool ReportFunctionKnown(const QString &AName)
{
    (void)GroupMatchPerDayRegistered;
    return ReportFunctions().count(AName) > 0;
}

QString CallReportFunction(const QString &AName)
{
    // An unknown name gives an empty text, which looks the same as a known function with nothing
    // to say; ReportFunctionKnown tells them apart.
    const auto it = ReportFunctions().find(AName);
    return it == ReportFunctions().end() ? QString() : it->second();
}

QString CurrentMatchDay()
{
    return DayText();
}

double DesignPixelsToUnits(double APixels)
{
    // Report units are tenths of a millimetre, 254 to the inch: 96 pixels make 254 units and a row
    // of 16 pixels about 42.3.
    return APixels * 254.0 / 96.0;
}

namespace {

// A device of 96 pixels per inch, whatever the screen.
QImage &DesignDevice()
{
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        // 3780 dots per metre times 0.0254 is 96.01 per inch, so measured widths can be compared
        // directly with widths in design pixels.
        image.setDotsPerMeterX(3780);
        image.setDotsPerMeterY(3780);
        return image;
    }();
    return device;
}

} // namespace

double DesignTextWidth(const QFont &AFont, const QString &AText)
{
    return QFontMetricsF(AFont, &DesignDevice()).horizontalAdvance(AText);
}

double DesignTextWidthUpTo(const QFont &AFont, const QString &AText, double ALimit)
{
    return TextWidthUpTo(AFont, &DesignDevice(), AText, ALimit);
}

TqrMatchesPerDay::TqrMatchesPerDay(TTournament *ATournament) : FTournament(ATournament)
{
    Printer().Orientation = QPageLayout::Landscape;
    Font = ReportFont(10);
    LabelFont = ReportFont(8);
    ReportTitle = GetApplicationTitle();

    PageHeaderBand1 = AddBand(TReportBandType::rbPageHeader, static_cast<double>(HeaderHeight() * 10));
    PageHeaderBand1->FrameBottom = true;
    QRDravoHeader1 = PageHeaderBand1->Add<TQRDravoHeader>();
    QRDravoHeader1->Tournament = ATournament;
    QRDravoHeader1->Font1 = ReportFont(16, true);
    QRDravoHeader1->Font2 = ReportFont(12, true);
    QRDravoHeader1->Height = PageHeaderBand1->Height;

    ColumnHeaderBand1 = AddBand(TReportBandType::rbColumnHeader, DesignPixelsToUnits(PerDayColumnHeaderPixels));
    ColumnHeaderBand1->FrameBottom = true;

    QRGroup1 = AddBand(TReportBandType::rbGroupHeader, 0);
    // The group's value is the day text, which QuickRepNeedData sets for each row. The band has
    // height 0 and so takes no room itself.
    QRGroup1->Expression = [] { return CallReportFunction(QString::fromLatin1(GroupMatchPerDayFunction)); };

    DetailBand1 = AddBand(TReportBandType::rbDetail, DesignPixelsToUnits(PerDayDetailPixels));

    PageFooterBand1 = AddBand(TReportBandType::rbPageFooter, DesignPixelsToUnits(PerDayFooterPixels));
    PageFooterBand1->FrameTop = true;
    QRDravoFooter1 = PageFooterBand1->Add<TQRDravoFooter>();
    QRDravoFooter1->Tournament = ATournament;
    QRDravoFooter1->Height = PageFooterBand1->Height;

    FooterBannerBand = AddBand(TReportBandType::rbChild, DesignPixelsToUnits(PerDayBannerPixels));
    PageFooterBand1->ChildBand = FooterBannerBand;
    QRDravoImage1 = FooterBannerBand->Add<TQRDravoImage>();
    QRDravoImage1->SetCenter(true);
    QRDravoImage1->SetStretch(true);
    QRDravoImage1->Width = BandWidth();
    const QString banner = ATournament ? ATournament->DrawBanner : QString();
    TReportPicture bannerPicture;
    // A missing banner and one that fails to load end alike: the band gets height 0 and the footer
    // takes no extra space.
    if (!banner.isEmpty() && bannerPicture.LoadFromHostName(banner)) {
        FooterBannerBand->Height = static_cast<double>(PixelsToMM(PerDayBannerPixels) * 10);
        QRDravoImage1->SetPicture(bannerPicture);
    } else {
        FooterBannerBand->Height = 0;
    }
    QRDravoImage1->Height = FooterBannerBand->Height;

    OnBeforePrint = [this](TReport &) { qrWedstrijdenBeforePrint(); };
    OnNeedData = [this](bool &more) { QuickRepNeedData(more); };
}

void TqrMatchesPerDay::Init(const TMatchList *AMatchList)
{
    // Only the pointer is kept, so the list must live until printing is done. Null prints no rows.
    MatchList = AMatchList;
}

TMatchExtra TqrMatchesPerDay::Extra() const
{
    // One extra is shown at most and the order of the tests decides: with country and club both
    // set, the country is printed.
    if (ShowCountry)
        return meCountry;
    if (ShowMemberID)
        return meMemberID;
    if (ShowClub)
        return meClub;
    if (ShowState)
        return meState;
    return meNone;
}

// Widths are worked out in design pixels and converted once at the end. Hand over all columns in
// one call: PlaceColumns does nothing while the band's width is unchanged, so columns added later
// at the same width would stay unplaced.
void TqrMatchesPerDay::AddColumns(const TReportColumnList &AColumns, const TMatchList &AMatches)
{
    const double bandWidth = BandWidth();
    QFont captionFont = LabelFont;
    captionFont.setBold(true);
    // The band's width in design pixels.
    const double bandPixels = bandWidth * 96.0 / 254.0;
    for (int i = 0; i < AColumns.Count(); ++i) {
        const TReportColumn *column = AColumns.Items(i);
        if (!column)
            continue;
        double w = column->PrintWidth;
        switch (column->ColumnID) {
        case 1: {
            // Wide enough for the longest ID.
            double m = w;
            for (int j = 0; j < AMatches.Count(); ++j)
                m = std::max(m,
                             DesignTextWidth(LabelFont, QString::number(AMatches.Items(j)->ID) + QStringLiteral("  ")));
            // The column grows to its longest ID but not past the band: a print width of 40 with
            // an ID measuring 52 gives 52. The two spaces measured along keep the next column
            // clear.
            w = std::min(m, bandPixels);
            break;
        }
        case 2: {
            // A name wider than the column keeps the column's width, so
            // names are measured only as far as the column.
            double m = 60;
            // This column can only shrink. With a print width of 150, a longest name of 110 with
            // its spaces gives 110, and names of 40 give the minimum of 60.
            for (int j = 0; j < AMatches.Count(); ++j) {
                const QString name = AMatches.Items(j)->DrawName();
                if (DesignTextWidthUpTo(LabelFont, name, std::max(m, w)) > m)
                    m = DesignTextWidthUpTo(LabelFont, name + QStringLiteral("  "), std::max(m, w));
            }
            w = std::min(w, m);
            break;
        }
        case 7: {
            // Never wider than the band.
            double m = w;
            for (int j = 0; j < AMatches.Count(); ++j) {
                const TCourt *court = AMatches.Items(j)->Court();
                if (!court)
                    continue;
                m = std::max(m, DesignTextWidthUpTo(LabelFont, court->Name + QStringLiteral("   "), bandPixels));
            }
            // This column can only grow: a print width of 80 becomes 95 for a court name measuring
            // 95 with its spaces.
            w = std::max(w, std::min(m, bandPixels));
            break;
        }
        case 4:
        case 5:
            // The allowances add up: country and club together widen each side's column by 120
            // pixels.
            if (ShowCountry)
                w += 30;
            if (ShowMemberID)
                w += 60;
            if (ShowClub)
                w += 90;
            break;
        default:
            break;
        }
        TPlacedColumn placed;
        placed.Width = DesignPixelsToUnits(w);
        // Position and width are provisional; PlaceColumns sets them.
        placed.Caption = ColumnHeaderBand1->AddLabel(0, 0, 0, column->PrintCaption(), captionFont);
        placed.Cell = DetailBand1->AddLabel(0, 0, placed.Width, QStringLiteral(" "), LabelFont);
        // LabelPrint knows by this tag which column it is filling.
        placed.Cell->Tag = column->ColumnID;
        placed.Cell->OnPrint = [this](TReportLabel *sender, QString &value) { LabelPrint(sender, value); };
        placed.RightAligned = column->ColumnID == 4 || column->ColumnID == 11 || column->ColumnID == 3;
        if (placed.RightAligned) {
            placed.Cell->Alignment = Qt::AlignRight;
            placed.Caption->Alignment = Qt::AlignRight;
        }
        FColumns.push_back(placed);
    }
    PlaceColumns();
}

void TqrMatchesPerDay::PlaceColumns()
{
    // The columns in a row while they fit the band; the next starts a row
    // below. On narrower paper the list takes more rows (no column wider
    // than the band), never a smaller font.
    const double bandWidth = BandWidth();
    // A negative FPlacedWidth means that nothing has been placed yet, so the first call with
    // columns always goes through.
    if (FColumns.empty() || bandWidth == FPlacedWidth)
        return;
    // The heights of a single row are kept once, before any row is added. Each later layout starts
    // from them; otherwise a change of paper would add its rows to those of the last.
    if (FPlacedWidth < 0) {
        FHeaderHeight = ColumnHeaderBand1->Height;
        FDetailHeight = DetailBand1->Height;
    }
    FPlacedWidth = bandWidth;
    const double rowStep = DesignPixelsToUnits(20);
    ColumnHeaderBand1->Height = FHeaderHeight;
    DetailBand1->Height = FDetailHeight;
    double x = 0;
    double top = 0;
    for (const TPlacedColumn &column : FColumns) {
        const double width = std::min(column.Width, bandWidth);
        // The small margin absorbs rounding, and x > 0 stops a column as wide as the band from
        // leaving an empty row above it. On a band of 1900, columns of 800, 700 and 600 put the
        // third on a second row, since 1500 + 600 is too much.
        if (x + width > bandWidth + 1e-6 && x > 0) {
            top += rowStep;
            x = 0;
            ColumnHeaderBand1->Height += rowStep;
            DetailBand1->Height += rowStep;
        }
        column.Caption->Left = x;
        column.Caption->Top = top;
        column.Cell->Left = x;
        column.Cell->Top = top;
        column.Cell->Width = width;
        x += width;
        // A right-aligned caption needs the column's width to line up with its cell. The gap of 10
        // pixels, about 26.5 units, keeps the text from touching the column after it.
        if (column.RightAligned) {
            column.Caption->Width = width;
            x += DesignPixelsToUnits(10);
        }
    }
}

QString TqrMatchesPerDay::TitleOf(const TMatch *AMatch) const
{
    // Without a match the date is left out, so an empty list still gets a title.
    QString title = QStringLiteral("Matches of") + QStringLiteral(" ") +
                    (AMatch ? FormatLongDayDate(static_cast<TDateTime>(DateOf(AMatch->PlayTime()))) : QString());
    if (Location)
        title += QStringLiteral(" - ") + Location->Name;
    return title;
}

void TqrMatchesPerDay::qrWedstrijdenBeforePrint()
{
    // Everything left from an earlier run is cleared, so the same report can be printed again. The
    // layout and widths are set anew because the paper may have changed since.
    index = 0;
    Match = nullptr;
    DayText().clear();
    PlaceColumns();
    QRDravoHeader1->Width = BandWidth();
    QRDravoFooter1->Width = BandWidth();
    QRDravoImage1->Width = BandWidth();
    ReportTitle = GetApplicationTitle();
    // The first page's header prints before the first row is asked for.
    QRDravoHeader1->ReportTitle = TitleOf(MatchList && MatchList->Count() > 0 ? MatchList->Items(0) : nullptr);
}

void TqrMatchesPerDay::QuickRepNeedData(bool &AMoreData)
{
    AMoreData = MatchList && index < MatchList->Count();
    if (!AMoreData) {
        Match = nullptr;
        return;
    }
    // Taken before Match moves on; the test for a new day below compares the two.
    TMatch *previous = Match;
    Match = MatchList->Items(index);
    // The title and day text change before NewColumn is called, so what is printed from there on
    // already carries the new day.
    QRDravoHeader1->ReportTitle = TitleOf(Match);
    DayText() = FormatDayDate(Match->PlayTime());
    DetailBand1->FrameBottom = false;
    // The line under a row closes a block: with VolgordeVeld 0 it is drawn when the next match has
    // another play time, otherwise when it is on another court. If there is no next match it stays
    // off.
    if (const TMatch *next = MatchList->Items(index + 1)) {
        if (VolgordeVeld == 0)
            DetailBand1->FrameBottom = CompareDateTime(next->PlayTime(), Match->PlayTime()) != 0;
        else
            DetailBand1->FrameBottom = next->Court() != Match->Court();
    }
    // Only the order by time breaks at a new date; index > 0 keeps the first row from causing a
    // break.
    if (VolgordeVeld == 0 && index > 0 && previous && DateOf(previous->PlayTime()) != DateOf(Match->PlayTime()))
        NewColumn();
    // Moved on last, as the code above uses index for the row being printed.
    ++index;
}

void TqrMatchesPerDay::LabelPrint(TReportLabel *ASender, QString &AValue)
{
    // A space is the answer for every case that sets nothing: no match, an unknown tag or a
    // missing value.
    AValue = QStringLiteral(" ");
    const TMatch *match = Match;
    if (!match || !ASender)
        return;
    const uint8_t timeStyle = FTournament ? FTournament->TimeDisplayStyle : 0;
    // Worked out from the match for every cell, so names, extras and score in one row agree on who
    // stands first.
    const TMatchListSides sides = MatchListSides(*match);
    const TMatchExtra extra = Extra();
    switch (ASender->Tag) {
    case 1:
        AValue = QString::number(match->ID);
        break;
    case 2:
        AValue = match->DrawName();
        break;
    case 3:
        AValue = match->MatchNrStr();
        break;
    case 4:
    case 5: {
        const bool first = ASender->Tag == 4;
        const TEntry *entry = first ? sides.FirstEntry : sides.SecondEntry;
        // The extra is put in brackets on the outer side of each name: the first side reads "Name
        // (NED)[1]", the second "(NED) Name[1]".
        QString extraText = MatchListExtraText(entry, extra);
        if (entry && extra != meNone && !extraText.isEmpty())
            extraText = first ? QStringLiteral(" (") + extraText + QStringLiteral(")")
                              : QStringLiteral("(") + extraText + QStringLiteral(") ");
        else
            extraText.clear();
        const QString seed = ShowSeed ? MatchListSeedText(*match, entry) : QString();
        auto compose = [&](bool shortName) {
            const QString name = MatchListSideName(*match, sides, first, shortName);
            return first ? name + extraText + seed : extraText + name + seed;
        };
        // Measured in the font it prints in: the winner's is bold.
        if (first)
            ASender->Font.setBold(sides.FirstWon);
        AValue = compose(false);
        // Back from report units to the pixels the text is measured in: a cell of 423.3 units is
        // 160 pixels. If the full name is wider, the short form is used without measuring again.
        const double cellPixels = ASender->Width * 96.0 / 254.0;
        if (DesignTextWidthUpTo(ASender->Font, AValue, cellPixels) > cellPixels)
            AValue = compose(true);
        break;
    }
    case 6:
        // A time of exactly zero counts as no time set, so the cell stays blank.
        if (TimeOf(match->PlayTime()) != 0)
            AValue = FormatDisplayTime(match->PlayTime(), timeStyle);
        break;
    case 7:
        if (match->Court())
            AValue = match->Court()->Name;
        break;
    case 8:
        // A match may have no location; the cell then keeps its space.
        if (const TLocation *location = match->CalcLocation())
            AValue = location->Name;
        break;
    case 9:
        AValue = match->RoundName;
        break;
    case 10:
        AValue = MatchListScore(*match, sides);
        break;
    case 11:
        // A duration of 0 prints as blank, not as "0".
        if (match->Duration() != 0)
            AValue = QString::number(match->Duration());
        break;
    case 13:
        // Officials get their country only through ShowCountry; the other extras apply to the
        // sides alone.
        AValue = MatchListOfficialText(match->Official1(), ShowCountry);
        break;
    case 14:
        AValue = MatchListOfficialText(match->Official2(), ShowCountry);
        break;
    case 20:
        AValue = FormatDisplayTime(match->StartTime, timeStyle);
        break;
    case 21:
        AValue = FormatDisplayTime(match->EndTime, timeStyle);
        break;
    default:
        break;
    }
}
