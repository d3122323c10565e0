/*
 * Prints a payment receipt for every player in a list, one detail band per player. The report
 * engine calls back into the report: the before-print handler rewinds the player index and sets
 * the captions common to all receipts, then the need-data handler fills the band for one player at
 * a time until the list runs out. The same labels and memos are reused from player to player, so
 * filling has to overwrite or clear what the previous player left. Only once the texts are in
 * place is the band's height fitted, because that depends on how many lines they take. The list
 * must be handed over through Init before the report runs.
 */
#include "reports/receipt/report_receipt.h"

#include "reports/common/report_header.h"
#include "reports/core/report_memo.h"
#include "reports/core/report_preview.h"
#include "reports/core/report_tools.h"
#include "reports/core/text_fit.h"
#include "reports/printer_helpers.h"

#include "model/base/date_texts.h"
#include "model/base/lists.h"
#include "model/competition/entry.h"
#include "model/competition/entry_form_item.h"
#include "model/competition/event.h"
#include "model/people/country.h"
#include "model/people/player.h"
#include "model/tournament/tournament.h"
#include "model/tournament/tournament_information.h"
#include "platform/program_helpers.h"

#include <QImage>

#include <algorithm>

namespace {

// A label at millimetres from the band's corner; a width of 0 makes it as
// wide as its text.
TReportLabel *ReceiptLabel(TReportBand *ABand, double ALeftMM, double ATopMM, double AWidthMM, const QFont &AFont,
                           Qt::Alignment AAlignment = Qt::AlignLeft)
{
    // Positions come in millimetres and are stored in report units of a tenth of a millimetre, so
    // 18.0 becomes 180.
    TReportLabel *label = ABand->AddLabel(ALeftMM * 10, ATopMM * 10, AWidthMM * 10, QString(), AFont);
    label->Alignment = AAlignment;
    return label;
}

// An amount as the exports keep it: the amount itself, the same under
// every locale, where the page shows the desk's currency format.
QVariant ReceiptAmount(Currency AAmount)
{
    return QVariant::fromValue(TReportAmount{AAmount});
}

// The bottom row's tops (report units) at the band's own height.
constexpr double AppTop = 360;
constexpr double BottomRowTop = 392;

} // namespace

QStringList ReceiptEventTexts(const TPlayer &APlayer)
{
    QStringList texts;
    for (const TEntry *entry : APlayer.Entries) {
        const TEvent *event = entry ? entry->Event() : nullptr;
        if (!event)
            continue;
        // An event in which the entry has no matches is put in brackets. Both forms end in a
        // space, which is the only separator when the texts are joined.
        if (entry->Matches.Count() == 0)
            texts << QStringLiteral("(") + event->FullName() + QStringLiteral(") ");
        else
            texts << event->FullName() + QStringLiteral(" ");
    }
    return texts;
}

QString ReceiptEventsLine(const TPlayer &APlayer)
{
    return ReceiptEventTexts(APlayer).join(QString());
}

// Fills lines greedily and breaks only between events, never inside an event's name.
QStringList ReceiptEventLines(const TPlayer &APlayer, const QFont &AFont, double AWidth)
{
    // Measured in report units, a little short of the box, so that the
    // printer's own metrics never make a line run over it.
    static QImage device = [] {
        // 10000 dots per metre is 10 dots per millimetre, so one pixel measured on this image
        // equals one report unit. The image is static and is built once.
        QImage image(1, 1, QImage::Format_RGB32);
        image.setDotsPerMeterX(10000);
        image.setDotsPerMeterY(10000);
        return image;
    }();
    // For the 619 unit box this leaves about 600 units: a line of 400 followed by an event of 250
    // would make 650, so the event starts a new line.
    const double room = AWidth * 0.97;
    QStringList lines;
    QString line;
    for (const QString &text : ReceiptEventTexts(APlayer)) {
        const QString longer = line + text;
        // The check for an empty line keeps an event wider than the room on a line of its own
        // instead of emitting a blank line before it. Trimming leaves the trailing separator out
        // of the measurement.
        if (!line.isEmpty() && TextWidthUpTo(AFont, &device, longer.trimmed(), room) > room) {
            lines << line;
            line = text;
        } else {
            line = longer;
        }
    }
    if (!line.isEmpty())
        lines << line;
    return lines;
}

void ReceiptExtraItems(const TPlayer &APlayer, QStringList &AItems, QStringList &AFees)
{
    QVariantList amounts;
    ReceiptExtraItems(APlayer, AItems, AFees, amounts);
}

// The three lists run in parallel: the same index gives an item's text, its formatted fee and its
// raw amount. Whatever is added to one must be added to the others, or fees appear beside the
// wrong item.
void ReceiptExtraItems(const TPlayer &APlayer, QStringList &AItems, QStringList &AFees, QVariantList &AAmounts)
{
    AItems.clear();
    AFees.clear();
    AAmounts.clear();
    for (const TEntryFormCharge &charge : EntryFormCharges(APlayer.PlayerEntryFormItems)) {
        AItems << charge.Question->FieldName + QStringLiteral(" (%1)").arg(charge.Units);
        AFees << FormatCurrencyAmount(charge.Amount);
        AAmounts << ReceiptAmount(charge.Amount);
    }
    // The discount is stored as a positive deduction, so it is subtracted from zero: a discount of
    // 5 is listed as -5. A zero discount gets no line.
    if (APlayer.Discount != Currency()) {
        AItems << QStringLiteral("Discount");
        AFees << FormatCurrencyAmount(Currency() - APlayer.Discount);
        AAmounts << ReceiptAmount(Currency() - APlayer.Discount);
    }
}

TqrReceipt::TqrReceipt(TTournament *ATournament) : FTournament(ATournament)
{
    MarginLeft = MarginTop = MarginRight = MarginBottom = 12.7;
    // The fields stand where they do on upright A4; on a narrower page
    // they narrow with it.
    DesignBandWidth = BandWidth();
    Font = ReportFont(8);
    ReportTitle = GetApplicationTitle();
    const QFont text = ReportFont(8);
    const QFont big = ReportFont(16, true);

    DetailBand1 = AddBand(TReportBandType::rbDetail, DetailHeight);
    DetailBand1->FrameBottom = true;

    QRLabel1 = ReceiptLabel(DetailBand1, 18.0, 0.0, 20.9, big);
    QRLabel1->AutoSize = true;
    QRLabel1->OnPrint = [](TReportLabel *, QString &AValue) { AValue = QStringLiteral("Receipt"); };
    lblAmount = ReceiptLabel(DetailBand1, 154.5, 1.1, 28.6, big, Qt::AlignRight);
    lblAmount->AutoSize = true;
    lblTournament = ReceiptLabel(DetailBand1, 18.0, 8.5, 0, text);
    // Clipped at the entry fee's column, which stands on the same line.
    lblEvents = ReceiptLabel(DetailBand1, 18.0, 12.7, 61.9, text);
    // This column starts at 81.5 mm, just past the events label, which ends at 18.0 + 61.9 = 79.9
    // mm.
    lblEntryFee = ReceiptLabel(DetailBand1, 81.5, 12.7, 0, text);
    lblPlayer = ReceiptLabel(DetailBand1, 113.2, 12.7, 0, ReportFont(8, true));

    // Takes the event lines after the first. It has the left edge and width of lblEvents, since
    // the lines were wrapped for that width, and no height until FitBand gives it one.
    lblEventsMore = DetailBand1->Add<TReportMemo>();
    lblEventsMore->Left = 180;
    lblEventsMore->Top = 169;
    lblEventsMore->Width = 619;
    lblEventsMore->Height = 0;
    lblEventsMore->Font = text;

    lblExtraItems = DetailBand1->Add<TReportMemo>();
    lblExtraItems->Left = 180;
    lblExtraItems->Top = 169;
    lblExtraItems->Width = 619;
    lblExtraItems->Height = ExtraItemsHeight;
    lblExtraItems->Font = text;
    // Shares its top and height with lblExtraItems so that each fee stands level with its item.
    lblExtraItemsFee = DetailBand1->Add<TReportMemo>();
    lblExtraItemsFee->Left = 815;
    lblExtraItemsFee->Top = 169;
    lblExtraItemsFee->Width = 183;
    lblExtraItemsFee->Height = ExtraItemsHeight;
    lblExtraItemsFee->Font = text;

    lblAddress = ReceiptLabel(DetailBand1, 113.2, 16.9, 0, text);
    lblCity = ReceiptLabel(DetailBand1, 113.2, 21.2, 0, text);
    lblCountry = ReceiptLabel(DetailBand1, 113.2, 25.4, 0, text);

    // AppTop is in report units, while ReceiptLabel expects millimetres and multiplies by 10
    // again.
    lblApp = ReceiptLabel(DetailBand1, 153.7, AppTop / 10, 30.7, text, Qt::AlignRight);
    lblApp->AutoSize = true;
    QRSysData2 = ReceiptLabel(DetailBand1, 3.2, BottomRowTop / 10, 0, text);
    QRSysData2->OnPrint = [this](TReportLabel *, QString &AValue) {
        AValue = FooterDateTimeText(PrintTime.isValid() ? PrintTime : QDateTime::currentDateTime());
    };
    lblLic = ReceiptLabel(DetailBand1, 64.6, BottomRowTop / 10, 0, text);
    lblWeb = ReceiptLabel(DetailBand1, 163.0, BottomRowTop / 10, 21.4, text, Qt::AlignRight);
    lblWeb->AutoSize = true;

    OnBeforePrint = [this](TReport &) { QuickRepBeforePrint(); };
    OnNeedData = [this](bool &more) { QuickRepNeedData(more); };
}

void TqrReceipt::Init(const TPlayerList *aPlayerList)
{
    // Only the pointer is kept, so the list must outlive the report's run.
    PlayerList = aPlayerList;
}

void TqrReceipt::QuickRepBeforePrint()
{
    // Starting over here lets the same report be run again from the first player.
    index = 0;
    lblLic->Caption = FTournament ? FTournament->ClubName : QString();
    lblApp->Caption = GetApplicationTitle();
    lblWeb->Caption = FTournament ? FTournament->Website : QString();
    ReportTitle = GetApplicationTitle();
    // The printer's copy of the title is the one that names the print job.
    Printer().ReportTitle = ReportTitle;
}

void TqrReceipt::QuickRepNeedData(bool &AMoreData)
{
    // A missing list counts as an empty one and gives no bands.
    AMoreData = PlayerList && index < PlayerList->Count();
    if (!AMoreData)
        return;
    FillBand(PlayerList->Items(index));
    ++index;
}

void TqrReceipt::FillBand(const TPlayer *APlayer)
{
    if (!APlayer) {
        // The entry fee keeps what the band showed before.
        for (TReportLabel *label : {lblTournament, lblPlayer, lblAddress, lblCity, lblCountry, lblAmount, lblEvents})
            label->Caption.clear();
        // The raw amount is reset along with the caption, or it would still hold the previous
        // player's total.
        lblAmount->Value = QVariant();
        lblEventsMore->Lines.clear();
        lblExtraItems->Lines.clear();
        lblExtraItemsFee->Lines.clear();
        lblExtraItemsFee->Values.clear();
        FitBand();
        return;
    }
    lblTournament->Caption = FTournament && FTournament->TournamentInformation
                                 ? FTournament->TournamentInformation->TournamentName
                                 : QString();
    lblPlayer->Caption = APlayer->FormatName();
    lblAddress->Caption = APlayer->Address;
    lblCity->Caption = APlayer->PostalCode + QStringLiteral(" ") + APlayer->City;
    lblCountry->Caption = APlayer->Country ? APlayer->Country->Name : QString();
    // The total is net of the discount, which the extra items also show as a negative line.
    const Currency amount = APlayer->TotalFee() - APlayer->Discount;
    lblAmount->Caption = FormatCurrencyAmount(amount);
    lblAmount->Value = ReceiptAmount(amount);
    const Currency entryFee = FTournament ? FTournament->CalculateEntryFee(APlayer->Entries) : Currency();
    lblEntryFee->Caption = FormatCurrencyAmount(entryFee);
    lblEntryFee->Value = ReceiptAmount(entryFee);
    QStringList events = ReceiptEventLines(*APlayer, lblEvents->Font, lblEvents->Width);
    // The first line goes beside the entry fee and takeFirst removes it, so the memo below gets
    // only the rest.
    lblEvents->Caption = events.isEmpty() ? QString() : events.takeFirst();
    lblEventsMore->Lines = events;
    ReceiptExtraItems(*APlayer, lblExtraItems->Lines, lblExtraItemsFee->Lines, lblExtraItemsFee->Values);
    FitBand();
}

// Works from the line counts, so it must run after the memos are filled. Positions are computed
// from the fixed design values and not from the current ones, so a band that grew for one player
// returns to its normal height for the next.
void TqrReceipt::FitBand()
{
    // The events' further lines push the item lines down.
    const double events = TReportMemo::LinesHeight(lblEventsMore->Font, static_cast<int>(lblEventsMore->Lines.size()));
    lblEventsMore->Height = events;
    lblExtraItems->Top = lblExtraItemsFee->Top = 169 + events;
    const double needed =
        events + TReportMemo::LinesHeight(lblExtraItems->Font, static_cast<int>(lblExtraItems->Lines.size()));
    // If ExtraItemsHeight were 200, with 60 units of event lines and 250 of items, 310 would be
    // needed: the band grows by 110 and the item memos get 200 + 110 - 60 = 250. When everything
    // fits, growth is 0 and the memos only give up the height the event lines took.
    const double grow = std::max(0.0, needed - ExtraItemsHeight);
    lblExtraItems->Height = lblExtraItemsFee->Height = ExtraItemsHeight + grow - events;
    DetailBand1->Height = DetailHeight + grow;
    lblApp->Top = AppTop + grow;
    for (TReportLabel *label : {QRSysData2, lblLic, lblWeb})
        label->Top = BottomRowTop + grow;
}

void PreviewReceipt(TTournament *ATournament, TPlayer *APlayer, QWidget *AParent)
{
    // Declared before the report, so it is destroyed after it and the pointer given to Init stays
    // valid throughout.
    TPlayerList players;
    TqrReceipt report(ATournament);
    InitReportPrinter(report.Printer());
    players.Add(APlayer);
    report.Init(&players);
    PreviewReportModal(report, AParent);
}
