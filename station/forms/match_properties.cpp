/*
 * Shows one match for editing and hands the edited values to the match model. FormCreate builds
 * the pages once, SetMatch fills them from a match, and "OK" and "Apply" both run CheckAndApply,
 * which reads the controls through ResultInput and passes them to EnterMatchResult. The player
 * rows and the two sides of the score box follow the display order, so values are turned into the
 * match's own numbering when they are read back. SetMatch has to run first, as it sets Match,
 * Players and StartWinner, which the other methods rely on. Payments go their own way: a confirmed
 * one is kept at once, without "OK".
 */
#include "station/forms/match_properties.h"

#include "common/datetime.h"
#include "model/base/date_texts.h"
#include "model/competition/entry.h"
#include "model/competition/event.h"
#include "model/competition/scoring_format.h"
#include "model/draws/code_violation.h"
#include "model/draws/draw.h"
#include "model/draws/match.h"
#include "model/draws/match_result.h"
#include "model/draws/score_rules.h"
#include "model/draws/shown_sides.h"
#include "model/people/country.h"
#include "model/people/official.h"
#include "model/people/payment.h"
#include "model/people/player.h"
#include "model/people/player_presence.h"
#include "model/schedule/court.h"
#include "model/schedule/location.h"
#include "model/tournament/message_match.h"
#include "model/tournament/sport_rules.h"
#include "model/tournament/tournament.h"
#include "model/tournament/tournament_message.h"
#include "model/vocabulary/check_in_types.h"
#include "model/vocabulary/code_texts.h"
#include "model/vocabulary/points_types.h"
#include "model/vocabulary/winners.h"
#include "platform/image_list.h"
#include "reports/receipt/report_receipt.h"
#include "station/controls/dravo_combo_box.h"
#include "station/controls/image_list_picture.h"
#include "station/controls/score_edit_box.h"
#include "station/forms/payment_properties.h"
#include "views/common/dialog_buttons.h"
#include "views/common/messages.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// These numbers are put on the dialog and its pages as the dynamic property "HelpContext". The
// note page and the two hidden pages set none of their own.
constexpr int HelpContextMatchDialog = 5100;
constexpr int HelpContextMatchScore = 5110;
constexpr int HelpContextCheckIn = 5120;
constexpr int HelpContextWarned = 5130;
constexpr int HelpContextPayments = 5140;
// Pictures of the small image list on the dial buttons and the officials.
constexpr int ImagePhone = 191;
// The three picture numbers here repeat siPhone (191), siMobile (216) and siOfficial (51) of
// TStationImage. Nothing ties them together, so a renumbering there has to be made here as well.
constexpr int ImageMobile = 216;
constexpr int ImageOfficial = 51;
// Draw types in which a match may end in a tie.
bool TiePossible(int drawType)
{
    // SetMatch asks this to decide whether the "Tie" button and its F7 label are shown: draw type
    // 4 shows them, draw type 3 does not.
    return drawType == 2 || drawType == 4 || drawType == 8 || drawType == 9;
}

// A page with its picture top left and a bevel line below it; returns the
// layout the page's controls go into.
QVBoxLayout *StartPage(QWidget *page, TImageListPicture *&picture, QHBoxLayout *&beside)
{
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(8, 8, 8, 8);
    // Both reference arguments are results. The row is handed back still open to the right of the
    // picture, so that each page can put its own labels or a stretch there.
    beside = new QHBoxLayout;
    picture = new TImageListPicture(page);
    picture->setFixedSize(32, 32);
    beside->addWidget(picture, 0, Qt::AlignTop);
    layout->addLayout(beside);
    auto *bevel = new QFrame(page);
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    layout->addWidget(bevel);
    return layout;
}

QLabel *BoldKey(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

QString CourtCaption(const TCourt *court)
{
    // The court must not be null. A court "3" at a location "Hall A" reads "3 - Hall A"; without a
    // location only the court's name is shown.
    if (court->Location())
        return court->Name + QStringLiteral(" - ") + court->Location()->Name;
    return court->Name;
}

// A discount typed by the operator; empty counts as 0.
bool ParseDiscount(const QString &text, Currency &amount)
{
    if (text.trimmed().isEmpty()) {
        amount = Currency();
        return true;
    }
    // The callers treat a failure differently: ReadDiscounts stops at the row and reports it,
    // while TypedAmountDue goes on with a discount of 0.
    return ParseCurrencyText(text, amount);
}

} // namespace

// Only an amount above zero is bold and red. Zero and negative amounts set the normal weight and
// colour explicitly, because the same label is written again whenever the discount changes and
// would otherwise keep the look of the earlier amount.
void ShowAmountDue(QLabel *ALabel, Currency AAmount)
{
    ALabel->setText(FormatCurrencyAmount(AAmount));
    QFont font = ALabel->font();
    font.setBold(AAmount > Currency());
    ALabel->setFont(font);
    QPalette palette = ALabel->palette();
    palette.setColor(QPalette::WindowText,
                     AAmount > Currency() ? QColor(Qt::red) : QApplication::palette().color(QPalette::WindowText));
    ALabel->setPalette(palette);
}

// After construction the pages exist but show no match until SetMatch is called. A null tournament
// is provided for: the rules of sport 0 apply, and the format, court and official lists hold just
// their first entry.
TfrmMatchProperties::TfrmMatchProperties(QWidget *AOwner, TTournament *ATournament, const TMatchDialogImages &AImages)
    : QDialog(AOwner), FTournament(ATournament), FImages(AImages)
{
    FormCreate();
}

TfrmMatchProperties::~TfrmMatchProperties()
{
    // Undoes the installation at the end of FormCreate. It is taken off first, so that no key
    // press is handed to the dialog while its parts are being destroyed.
    qApp->removeEventFilter(this);
}

// Makes the controls and then fits them to the sport. The pages have to be built before the
// sport's rules are applied, since the rules show, hide, rename and fill controls that the Build
// methods create. Nothing here depends on a particular match.
void TfrmMatchProperties::FormCreate()
{
    setWindowTitle(QStringLiteral("Match Information"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setProperty("HelpContext", HelpContextMatchDialog);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSize(8);
    setFont(tahoma);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);
    PageControl1 = new QTabWidget(this);
    layout->addWidget(PageControl1, 1);
    // The order of these calls fixes the tab indices, and the pg constants used with
    // setCurrentIndex and setTabVisible have to agree with it. A new page placed between two
    // others shifts those after it.
    BuildScorePage();
    BuildCheckInPage();
    BuildWarnedPage();
    BuildPaymentsPage();
    BuildNotePage();
    BuildHiddenPages();

    const TDialogButtons buttons = AddDialogButtons(this, layout);
    Button3 = buttons.Ok;
    Button2 = buttons.Cancel;
    Button1 = buttons.Apply;
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });

    const int sport = FTournament ? FTournament->Sport : 0;
    const TSportRules &rules = SportRules(sport);

    // C1. The score page first, with the sport's match icon.
    PageControl1->setCurrentIndex(pgScore);
    // C2, C7. The program-wide court word.
    if (FTournament)
        FTournament->CourtWords[0] = QString::fromLatin1(rules.CourtWords[0]);
    // C3, C4. The score box.
    ScoreEditBox1->ImageList = FImages.Flags;
    ScoreEditBox1->AutoComplete = true;
    ScoreEditBox1->TieBreak = rules.TieBreakRowInDialog;
    // The tie-break row takes 20 pixels more: 85 with it, 65 without.
    ScoreEditBox1->setFixedHeight(rules.TieBreakRowInDialog ? 85 : 65);
    // C5 to C7. The shuttles and the second official, under the sport's
    // label.
    const bool shuttles = rules.HasShuttles;
    lblShuttles->setVisible(shuttles);
    udShuttles->setVisible(shuttles);
    const bool secondOfficial = rules.HasSecondOfficial;
    lblServiceJudge->setVisible(secondOfficial);
    cbServiceJudge->setVisible(secondOfficial);
    if (rules.SecondOfficialLabel)
        lblServiceJudge->setText(QString::fromLatin1(rules.SecondOfficialLabel) + QStringLiteral(":"));
    // C8.
    PageControl1->setTabVisible(pgCodeViolation, false);
    // A hidden tab keeps its index, so the pg numbers of the other pages hold. The page's list
    // also exists and is filled, which lets FillMessages run without asking whether the page can
    // be seen.
    PageControl1->setTabVisible(pgMessages, false);
    PageControl1->setTabVisible(pgCheckIn, true);
    lblCourt->setText((FTournament ? FTournament->CourtWords[0] : QStringLiteral("Court")) + QStringLiteral(":"));
    // The format row is out of sight but still in use: SetMatch selects the match's format in the
    // list and ResultInput reads it from there, so the format passes through an edit unchanged.
    lblScoringFormat->setVisible(false);
    cbScoringFormat->setVisible(false);
    // C9. The page pictures and the dial glyphs.
    for (TImageListPicture *picture : ImageListPictures) {
        picture->SetImageList(FImages.Large);
        picture->SetImageIndex(FImages.MatchIcon);
    }
    // Columns 0 and 1 hold the home and office numbers and column 2 the mobile one, in the order
    // in which ShowRow fills them; hence the mobile picture for the last column only.
    if (FImages.Small)
        for (auto &row : BtnDial)
            for (int i = 0; i < 3; ++i)
                row[i]->setIcon(QIcon(FImages.Small->Image(i < 2 ? ImagePhone : ImageMobile)));
    // C10. The statuses.
    cbScoreStatus->clear();
    // The status code is the item's data, not its position. With sides that are players, position
    // 1 holds code 16; otherwise it holds code 1. Everything that selects or reads a status
    // therefore goes through the data. Adding the first item also makes it current and so runs
    // cbScoreStatusChange before any match is shown.
    cbScoreStatus->addItem(QString(), 0);
    if (rules.SidesArePlayers) {
        cbScoreStatus->addItem(ScoreStatusName(16), 16);
        cbScoreStatus->addItem(ScoreStatusName(18), 18);
    } else {
        cbScoreStatus->addItem(QStringLiteral("w.o."), 1);
        cbScoreStatus->addItem(QStringLiteral("Ret."), 2);
        cbScoreStatus->addItem(QStringLiteral("Dis."), 3);
    }
    // C11. The highlights: none, then the six swatches.
    cbHighlight->SetSorted(false);
    cbHighlight->SetImages(FImages.Small);
    cbHighlight->AddItem(QString(), -1, nullptr);
    // The code 1 to 6 is stored in the item's object pointer as a plain number and is never
    // followed as an address. Code 1 takes the picture at HighlightImageBase itself and code 6 the
    // one five further on. The empty entry above has a null object, which reads back as code 0.
    for (int code = 1; code <= 6; ++code)
        cbHighlight->AddItem(QString(), FImages.HighlightImageBase + code - 1,
                             reinterpret_cast<void *>(static_cast<intptr_t>(code)));
    // C12.
    FillScoringFormats();

    // Key preview.
    qApp->installEventFilter(this);
}

// Builds the score page and connects its controls with each other: the score box proposes a
// winner, the winner buttons report back to the box, and the status list passes its code on to it.
// Courts and officials are left empty here and are filled for each match by SetMatch.
void TfrmMatchProperties::BuildScorePage()
{
    TabScore = new QWidget(PageControl1);
    TabScore->setProperty("HelpContext", HelpContextMatchScore);
    PageControl1->addTab(TabScore, QStringLiteral("Score"));
    QHBoxLayout *beside = nullptr;
    QVBoxLayout *page = StartPage(TabScore, ImageListPictures[0], beside);
    auto *info = new QGridLayout;
    beside->addLayout(info, 1);
    lblDraw = new QLabel(TabScore);
    lblRound = new QLabel(TabScore);
    lblMatchNr = new QLabel(QStringLiteral("Nr:"), TabScore);
    lblNr = new QLabel(TabScore);
    lblPlanning = new QLabel(TabScore);
    info->addWidget(new QLabel(QStringLiteral("Draw:"), TabScore), 0, 0);
    info->addWidget(lblDraw, 0, 1);
    info->addWidget(new QLabel(QStringLiteral("Round:"), TabScore), 1, 0);
    info->addWidget(lblRound, 1, 1);
    info->addWidget(lblMatchNr, 0, 2);
    info->addWidget(lblNr, 0, 3);
    info->addWidget(new QLabel(QStringLiteral("Time:"), TabScore), 1, 2);
    info->addWidget(lblPlanning, 1, 3);
    info->setColumnStretch(1, 1);
    info->setColumnStretch(3, 1);

    auto *grid = new QGridLayout;
    page->addLayout(grid);
    // Counts the grid rows. Each row's last addWidget or addLayout raises it, so a control added
    // to a row has to go before that call.
    int row = 0;
    ScoreEditBox1 = new TScoreEditBox(TabScore);
    ScoreEditBox1->SetSetSize(18);
    ScoreEditBox1->SetShowNames(true);
    ScoreEditBox1->setMinimumWidth(360);
    // As long as the match has no stored winner, a change of the score also moves the winner
    // buttons. Once a winner is stored, editing the score leaves the choice to the operator.
    ScoreEditBox1->OnChange = [this](TScoreEditBox *) {
        if (Match && Match->Winner() == 0)
            SetWinnerFromScore();
    };
    ScoreEditBox1->OnExit = ScoreEditBox1->OnChange;
    grid->addWidget(new QLabel(QStringLiteral("Score:"), TabScore), row, 0, Qt::AlignTop);
    grid->addWidget(ScoreEditBox1, row++, 1, 1, 3);

    cbScoreStatus = new QComboBox(TabScore);
    chkForwardLoser = new QCheckBox(QStringLiteral("Forward Loser"), TabScore);
    chkForwardLoser->setVisible(false);
    grid->addWidget(new QLabel(QStringLiteral("Status:"), TabScore), row, 0);
    grid->addWidget(cbScoreStatus, row, 1);
    grid->addWidget(chkForwardLoser, row++, 2, 1, 2);
    connect(cbScoreStatus, &QComboBox::currentIndexChanged, this, [this] { cbScoreStatusChange(); });

    lblScoringFormat = new QLabel(QStringLiteral("Scoring Format:"), TabScore);
    cbScoringFormat = new QComboBox(TabScore);
    grid->addWidget(lblScoringFormat, row, 0);
    grid->addWidget(cbScoringFormat, row++, 1, 1, 3);
    connect(cbScoringFormat, &QComboBox::currentIndexChanged, this, [this] { cbScoreStatusChange(); });

    auto *winners = new QHBoxLayout;
    rgUnknown = new QRadioButton(QStringLiteral("Unknown"), TabScore);
    rgTeam1 = new QRadioButton(QStringLiteral("Team 1"), TabScore);
    rgTeam2 = new QRadioButton(QStringLiteral("Team 2"), TabScore);
    rgDraw = new QRadioButton(QStringLiteral("Tie"), TabScore);
    // Kept as a member, unlike the other key labels, because SetMatch hides it together with the
    // "Tie" button.
    Label8 = BoldKey(QStringLiteral("F7"), TabScore);
    winners->addWidget(BoldKey(QStringLiteral("F4"), TabScore));
    winners->addWidget(rgUnknown);
    winners->addWidget(BoldKey(QStringLiteral("F5"), TabScore));
    winners->addWidget(rgTeam1);
    winners->addWidget(BoldKey(QStringLiteral("F6"), TabScore));
    winners->addWidget(rgTeam2);
    winners->addWidget(Label8);
    winners->addWidget(rgDraw);
    winners->addStretch(1);
    grid->addWidget(new QLabel(QStringLiteral("Winner:"), TabScore), row, 0);
    grid->addLayout(winners, row++, 1, 1, 3);
    // The codes count the sides as shown, not as the match numbers them. A change of choice
    // toggles two buttons, one off and one on, and only the one switched on reports: going from
    // "Team 1" to "Team 2" sends 2 and nothing for the button that goes off.
    const std::pair<QRadioButton *, int> codes[] = {{rgUnknown, 0}, {rgTeam1, 1}, {rgTeam2, 2}, {rgDraw, 3}};
    for (const auto &[button, code] : codes)
        connect(button, &QRadioButton::toggled, this, [this, code = code](bool checked) {
            // rgUnknownClick .. rgDrawClick.
            if (checked)
                ScoreEditBox1->SetWinner(code);
        });

    lblCourt = new QLabel(QStringLiteral("Court:"), TabScore);
    cbCourt = new TDravoComboBoxEx(TabScore);
    cbCourt->SetSorted(false);
    grid->addWidget(lblCourt, row, 0);
    grid->addWidget(cbCourt, row++, 1, 1, 3);

    auto *numbers = new QHBoxLayout;
    udDuration = new QSpinBox(TabScore);
    udDuration->setObjectName(QStringLiteral("edtDuur"));
    // The spin box limits whatever is set to this range, so a duration taken from SetMatch or
    // typed by the operator reads back as 0 to 1000.
    udDuration->setRange(0, 1000);
    lblShuttles = new QLabel(QStringLiteral("Shuttles:"), TabScore);
    udShuttles = new QSpinBox(TabScore);
    udShuttles->setObjectName(QStringLiteral("edtShuttles"));
    udShuttles->setRange(0, 1000);
    numbers->addWidget(udDuration);
    numbers->addSpacing(12);
    numbers->addWidget(lblShuttles);
    numbers->addWidget(udShuttles);
    numbers->addStretch(1);
    grid->addWidget(new QLabel(QStringLiteral("Duration:"), TabScore), row, 0);
    grid->addLayout(numbers, row++, 1, 1, 3);

    cbUmpire = new TDravoComboBoxEx(TabScore);
    cbUmpire->setMaxVisibleItems(20);
    grid->addWidget(new QLabel(QStringLiteral("Umpire:"), TabScore), row, 0);
    grid->addWidget(cbUmpire, row++, 1, 1, 3);
    lblServiceJudge = new QLabel(QStringLiteral("Service Judge:"), TabScore);
    cbServiceJudge = new TDravoComboBoxEx(TabScore);
    cbServiceJudge->setMaxVisibleItems(20);
    grid->addWidget(lblServiceJudge, row, 0);
    grid->addWidget(cbServiceJudge, row++, 1, 1, 3);
    grid->setColumnStretch(1, 1);
    page->addStretch(1);
}

void TfrmMatchProperties::BuildCheckInPage()
{
    TabCheckIn = new QWidget(PageControl1);
    TabCheckIn->setProperty("HelpContext", HelpContextCheckIn);
    PageControl1->addTab(TabCheckIn, QStringLiteral("Check in"));
    QHBoxLayout *beside = nullptr;
    QVBoxLayout *page = StartPage(TabCheckIn, ImageListPictures[1], beside);
    beside->addStretch(1);
    for (int r = 0; r < RowCount; ++r) {
        chkAanwezig[r] = new QCheckBox(TabCheckIn);
        chkAanwezig[r]->setObjectName(QStringLiteral("chkAanwezig%1").arg(r + 1));
        // A row starts disabled and is enabled by ShowRow once a player stands in it. The object
        // names count from 1, the rows from 0: row 0 is "chkAanwezig1".
        chkAanwezig[r]->setEnabled(false);
        chkFirstCheckIn[r] = new QCheckBox(QStringLiteral("First check-in"), TabCheckIn);
        chkFirstCheckIn[r]->setObjectName(QStringLiteral("chkFirstCheckIn%1").arg(r + 1));
        page->addWidget(chkAanwezig[r]);
        auto *indent = new QHBoxLayout;
        indent->addSpacing(20);
        indent->addWidget(chkFirstCheckIn[r]);
        page->addLayout(indent);
    }
    page->addStretch(1);
}

void TfrmMatchProperties::BuildWarnedPage()
{
    TabWarned = new QWidget(PageControl1);
    TabWarned->setProperty("HelpContext", HelpContextWarned);
    PageControl1->addTab(TabWarned, QStringLiteral("Warned"));
    QHBoxLayout *beside = nullptr;
    QVBoxLayout *page = StartPage(TabWarned, ImageListPictures[2], beside);
    auto *times = new QVBoxLayout;
    lblPlayTime = new QLabel(TabWarned);
    lblPrevPlayTime = new QLabel(TabWarned);
    times->addWidget(lblPlayTime);
    times->addWidget(lblPrevPlayTime);
    beside->addLayout(times, 1);
    auto *grid = new QGridLayout;
    page->addLayout(grid);
    for (int r = 0; r < RowCount; ++r) {
        // Each player takes three grid rows, one per telephone number: row 1 uses grid rows 3, 4
        // and 5. The tick box spans all three.
        const int top = r * 3;
        chkWaarschuw[r] = new QCheckBox(TabWarned);
        chkWaarschuw[r]->setObjectName(QStringLiteral("chkWaarschuw%1").arg(r + 1));
        chkWaarschuw[r]->setEnabled(false);
        grid->addWidget(chkWaarschuw[r], top, 0, 3, 1, Qt::AlignTop);
        for (int i = 0; i < 3; ++i) {
            lblTelefoon[r][i] = new QLabel(TabWarned);
            lblTelefoon[r][i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            BtnDial[r][i] = new QToolButton(TabWarned);
            BtnDial[r][i]->setAutoRaise(true);
            BtnDial[r][i]->setEnabled(false);
            BtnDial[r][i]->setFixedSize(20, 20);
            grid->addWidget(lblTelefoon[r][i], top + i, 1);
            grid->addWidget(BtnDial[r][i], top + i, 2);
        }
        btnEmail[r] = new QPushButton(QStringLiteral("E-mail"), TabWarned);
        btnEmail[r]->setEnabled(false);
        btnSMS[r] = new QPushButton(QStringLiteral("SMS"), TabWarned);
        btnSMS[r]->setEnabled(false);
        connect(btnEmail[r], &QPushButton::clicked, this, [this] { FillMessages(); });
        connect(btnSMS[r], &QPushButton::clicked, this, [this] { FillMessages(); });
        grid->addWidget(btnEmail[r], top, 3);
        grid->addWidget(btnSMS[r], top + 1, 3);
    }
    grid->setColumnStretch(0, 1);
    page->addStretch(1);
}

void TfrmMatchProperties::BuildPaymentsPage()
{
    tabPayments = new QWidget(PageControl1);
    tabPayments->setProperty("HelpContext", HelpContextPayments);
    PageControl1->addTab(tabPayments, QStringLiteral("Payments"));
    QHBoxLayout *beside = nullptr;
    QVBoxLayout *page = StartPage(tabPayments, ImageListPictures[3], beside);
    beside->addStretch(1);
    auto *grid = new QGridLayout;
    page->addLayout(grid);
    for (int r = 0; r < RowCount; ++r) {
        // Each player takes two grid rows, the fee above the discount and balance: row 2 uses grid
        // rows 4 and 5.
        const int top = r * 2;
        lblPlayer[r] = new QLabel(tabPayments);
        lblFee[r] = new QLabel(QStringLiteral("Amount"), tabPayments);
        lblFee[r]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        edtDiscount[r] = new QLineEdit(tabPayments);
        edtDiscount[r]->setAlignment(Qt::AlignRight);
        edtDiscount[r]->setEnabled(false);
        edtDiscount[r]->setMaximumWidth(80);
        lblDue[r] = new QLabel(tabPayments);
        lblDue[r]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        btnKwitantie[r] = new QPushButton(QStringLiteral("Receipt"), tabPayments);
        btnKwitantie[r]->setEnabled(false);
        btnPay[r] = new QPushButton(QStringLiteral("Pay"), tabPayments);
        btnPay[r]->setEnabled(false);
        grid->addWidget(lblPlayer[r], top, 0);
        grid->addWidget(lblFee[r], top, 1);
        grid->addWidget(new QLabel(QStringLiteral("Discount:"), tabPayments), top + 1, 0, Qt::AlignRight);
        grid->addWidget(edtDiscount[r], top + 1, 1);
        grid->addWidget(new QLabel(QStringLiteral("Balance Due:"), tabPayments), top + 1, 2, Qt::AlignRight);
        grid->addWidget(lblDue[r], top + 1, 3);
        grid->addWidget(btnKwitantie[r], top, 4);
        grid->addWidget(btnPay[r], top + 1, 4);
        connect(btnKwitantie[r], &QPushButton::clicked, this, [this, r] { btnKwitantieClick(r); });
        connect(btnPay[r], &QPushButton::clicked, this, [this, r] { btnPayClick(r); });
        // This signal also fires when ShowRow puts in the stored discount, not just when the
        // operator types. Players therefore has to be filled before the rows are shown, or the
        // change would be ignored.
        connect(edtDiscount[r], &QLineEdit::textChanged, this, [this, r] { edtDiscountChange(r); });
    }
    grid->setColumnStretch(0, 1);
    page->addStretch(1);
}

void TfrmMatchProperties::BuildNotePage()
{
    TabSheet5 = new QWidget(PageControl1);
    PageControl1->addTab(TabSheet5, QStringLiteral("Note"));
    QHBoxLayout *beside = nullptr;
    QVBoxLayout *page = StartPage(TabSheet5, ImageListPictures[4], beside);
    lblMemoTimeStamp = new QLabel(TabSheet5);
    beside->addWidget(lblMemoTimeStamp, 1);
    beside->addWidget(new QLabel(QStringLiteral("Highlight"), TabSheet5));
    cbHighlight = new TDravoComboBoxEx(TabSheet5);
    cbHighlight->setFixedWidth(47);
    beside->addWidget(cbHighlight);
    MatchMemo = new QPlainTextEdit(TabSheet5);
    QPalette palette = MatchMemo->palette();
    // $CCFFFF: light yellow.
    palette.setColor(QPalette::Base, QColor(0xFF, 0xFF, 0xCC));
    MatchMemo->setPalette(palette);
    MatchMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    page->addWidget(MatchMemo, 1);
    connect(MatchMemo, &QPlainTextEdit::textChanged, this, [this] { MatchMemoChanged = true; });
}

void TfrmMatchProperties::FillScoringFormats()
{
    cbScoringFormat->clear();
    // The format's address is the item's data, and null stands for "<Default>". A match without a
    // format of its own thus finds this entry by the same search as the others. The addresses are
    // only borrowed from the tournament.
    cbScoringFormat->addItem(QStringLiteral("<Default>"), QVariant::fromValue<void *>(nullptr));
    if (FTournament)
        for (TScoringFormat *format : *FTournament->ScoringFormats)
            cbScoringFormat->addItem(format->Name, QVariant::fromValue<void *>(format));
    cbScoringFormat->setCurrentIndex(0);
}

// Run for each match, since the pictures depend on the time of the match. It needs Match to be set
// and does not test it; SetMatch calls it after setting Match.
void TfrmMatchProperties::FillCourts()
{
    cbCourt->clear();
    cbCourt->SetImages(FImages.Small);
    cbCourt->BeginUpdate();
    cbCourt->AddItem(QStringLiteral("<None>"));
    int selected = 0;
    if (FTournament) {
        for (TCourt *court : *FTournament->Courts) {
            // The picture after CourtListIcon marks a court that is busy at this match's time; a
            // free court gets CourtListIcon itself.
            const int image = FImages.CourtListIcon + (court->Busy(Match->PlayTime()) ? 1 : 0);
            // The position is remembered for the selection below. That works because this list was
            // set not to sort, so an item stays where it was added. A match without a court keeps
            // 0, the "<None>" entry.
            const int at = cbCourt->AddItem(CourtCaption(court), image, court);
            if (court == Match->Court())
                selected = at;
        }
    }
    cbCourt->EndUpdate();
    cbCourt->setCurrentIndex(selected);
}

// Fills either of the two official lists. ASelected is only compared with the item objects and
// never followed; null leaves the first entry selected.
void TfrmMatchProperties::FillOfficials(TDravoComboBoxEx *ACombo, const void *ASelected)
{
    ACombo->clear();
    ACombo->SetImages(FImages.Small);
    ACombo->SetSorted(false);
    ACombo->AddItem(QStringLiteral("<None>"));
    if (FTournament) {
        for (TOfficial *official : *FTournament->Officials) {
            QString caption = official->LFName();
            // The country code is added in brackets, so officials with the same name but from
            // different countries can be told apart.
            if (official->Country)
                caption += QStringLiteral(" (") + official->Country->Code + QStringLiteral(")");
            ACombo->AddItem(caption, ImageOfficial, official);
        }
    }
    // Sorting is switched on only after the fill and can move the items. The selection is
    // therefore found by its object afterwards, not by the position returned when the item was
    // added.
    ACombo->SetSorted(true);
    ACombo->setCurrentIndex(0);
    for (int i = 0; i < ACombo->count(); ++i)
        if (ASelected && ACombo->ItemObject(i) == ASelected)
            ACombo->setCurrentIndex(i);
}

TPlayer *TfrmMatchProperties::MatchPlayerOfRow(int ARow) const
{
    if (!Match)
        return nullptr;
    // Rows 0 and 1 belong to the side shown first and rows 2 and 3 to the side shown second,
    // whichever sides these are in the match. The result may be null, and the users of Players
    // test for that.
    return ShownPlayer(*Match, ARow);
}

// Fills the controls from a match; a null match leaves the dialog as it was. Match, Players and
// the entries come first, because the helper methods and the signals fired by setting controls
// read them. The note's change flag comes after the note for the same reason. What the operator
// edits stays in the controls until ResultInput collects it.
void TfrmMatchProperties::SetMatch(TMatch *aMatch)
{
    if (!aMatch)
        return;
    // S1.
    Match = aMatch;
    for (int r = 0; r < RowCount; ++r)
        Players[r] = MatchPlayerOfRow(r);
    Entry1 = ShownEntry(*Match, 1);
    Entry2 = ShownEntry(*Match, 2);
    // The winner as it was when the match was put into the dialog. ResultInput passes it on beside
    // the chosen one.
    StartWinner = Match->Winner();
    TDraw *draw = Match->Draw();
    TEvent *event = draw ? draw->Event : nullptr;
    // A match without a draw or an event counts as singles here.
    const bool doubles = event && event->IsDoubles();

    // S2.
    ScoreEditBox1->SetDoubles(doubles);
    ScoreEditBox1->SetScoringFormat(Match->ScoringFormat);
    {
        const int at = cbScoringFormat->findData(QVariant::fromValue<void *>(Match->ScoringFormat));
        // A format the tournament does not list stays unselected (and kept).
        cbScoringFormat->setCurrentIndex(at);
    }
    ScoreEditBox1->SetMatch(Match);

    // S3.
    for (int r = 0; r < RowCount; ++r) {
        // Empties what an earlier match may have left. Rows without a player are not written again
        // further down, so without this they would still show the previous player's name and
        // numbers.
        for (int i = 0; i < 3; ++i) {
            lblTelefoon[r][i]->clear();
            BtnDial[r][i]->setVisible(false);
        }
        lblPlayer[r]->clear();
        lblFee[r]->clear();
        chkAanwezig[r]->setText(QString());
        chkWaarschuw[r]->setText(QString());
        chkFirstCheckIn[r]->setVisible(false);
    }
    // S4.
    ScoreEditBox1->AllPlayersPresent = Entry1 && Entry2;
    // S5. Presence in the match's own numbering.
    bool present[RowCount];
    // The presence values are indexed by the match's numbering, the rows by the display order. If
    // ownIndex[0] is 2, row 0 shows present[2], and ResultInput later writes that row's tick to
    // Present[2]. Using r directly would tick the wrong player whenever the two orders differ.
    for (int i = 0; i < RowCount; ++i)
        present[i] = IsPlayerPresent(*Match, i);
    // Row r shows the match's player at this index.
    const std::array<int, RowCount> ownIndex = ShownOrder(*Match);

    // S6, S7.
    const auto side = [&](TEntry *entry, int firstRow, bool second) {
        // Handles one shown side: with an entry the names come from its one or two players, and
        // each row with a player is filled by ShowRow. A doubles entry lacking its second player
        // shows "<Partner Wanted>" if it asks for one, otherwise an empty name.
        if (entry) {
            TPlayer *p1 = Players[firstRow];
            TPlayer *p2 = Players[firstRow + 1];
            const QString name1 = p1 ? p1->FormatName() : QString();
            QString name2 = p2 ? p2->FormatName() : QString();
            if (!p2 && doubles && entry->PartnerWanted)
                name2 = QStringLiteral("<Partner Wanted>");
            if (second) {
                ScoreEditBox1->SetT2P1Name(name1);
                ScoreEditBox1->SetT2P2Name(name2);
            } else {
                ScoreEditBox1->SetT1P1Name(name1);
                ScoreEditBox1->SetT1P2Name(name2);
            }
            for (int r = firstRow; r < firstRow + 2; ++r) {
                if (Players[r])
                    ShowRow(r, Players[r], present[ownIndex[r]]);
                else
                    HideFeeRow(r);
            }
        } else {
            // Without an entry the match's own text for the side stands in the first name line,
            // and both rows lose their fee and balance labels.
            const QString caption = second ? Match->Team2(false, false, false) : Match->Team1(false, false, false);
            if (second)
                ScoreEditBox1->SetT2P1Name(caption);
            else
                ScoreEditBox1->SetT1P1Name(caption);
            HideFeeRow(firstRow);
            HideFeeRow(firstRow + 1);
        }
    };
    side(Entry1, 0, false);
    side(Entry2, 2, true);

    // S9. The score by display sides.
    TScore score;
    // Columns 1 and 2 are fetched through ShownSide, so that each score stands beside the names of
    // its side. Column 3 belongs to neither side and is copied without turning.
    for (int set = 1; set <= TScore::SetCount; ++set) {
        score.Set(set, 1, Match->GetScores(set, ShownSide(*Match, 1)));
        score.Set(set, 2, Match->GetScores(set, ShownSide(*Match, 2)));
        score.Set(set, 3, Match->GetScores(set, 3));
    }
    ScoreEditBox1->Score = score;
    // Score was assigned directly, so the repaint has to be requested here.
    ScoreEditBox1->update();

    // S10.
    const int winner = ShownWinner(*Match, Match->Winner());
    // The code now counts the shown sides, as the buttons do. A code that is neither a side nor a
    // level result ends at "Unknown".
    if (winner == WinnerSide1)
        rgTeam1->setChecked(true);
    else if (winner == WinnerSide2)
        rgTeam2->setChecked(true);
    else if (winner == WinnerLevel)
        rgDraw->setChecked(true);
    else
        rgUnknown->setChecked(true);
    // SetChecked on an already checked button does not toggle: the box
    // gets the code in every case.
    ScoreEditBox1->SetWinner(IsSideWinner(winner) || winner == WinnerLevel ? winner : WinnerNone);

    // S11, S12.
    cbScoreStatus->setCurrentIndex(cbScoreStatus->findData(Match->ScoreStatus()));
    chkForwardLoser->setChecked(Match->ForwardLoser);
    // Called directly because the list signals only when its index changes. Two matches in a row
    // with the same status would otherwise leave "Forward Loser" as it was for the first.
    cbScoreStatusChange();

    // S13, S14.
    lblRound->setText(Match->RoundName);
    lblDraw->setText(draw ? draw->DrawName() : QString());
    lblPlanning->setText(Match->PlayTimeAsString());
    lblNr->setText(Match->MatchNrStr());
    // A time of 0 means that none is set, and the line stays blank. The previous time is treated
    // likewise.
    lblPlayTime->setText(Match->PlayTime() != 0 ? QStringLiteral("Scheduled %1").arg(Match->PlayTimeAsString())
                                                : QString());
    const uint8_t dateStyle = FTournament ? FTournament->DateDisplayStyle : 0;
    const uint8_t timeStyle = FTournament ? FTournament->TimeDisplayStyle : 0;
    lblPrevPlayTime->setText(Match->PrevPlayTime != 0
                                 ? QStringLiteral("(Previously %1)")
                                       .arg(FormatDisplayDate(Match->PrevPlayTime, dateStyle) + QStringLiteral(" ") +
                                            FormatDisplayTime(Match->PrevPlayTime, timeStyle))
                                 : QString());

    // S15, S16.
    rgTeam1->setText(Match->Team1(false, false, true));
    rgTeam2->setText(Match->Team2(false, false, true));
    // The button, its F7 label and the score box's DrawPossible belong together.
    // SetWinnerFromScore and FormKeyDown look at the button's visibility instead of asking for the
    // draw type again.
    const bool tie = draw && TiePossible(draw->DrawType);
    rgDraw->setVisible(tie);
    Label8->setVisible(tie);
    if (!tie)
        ScoreEditBox1->DrawPossible = false;

    // S17, S18.
    FillCourts();
    FillOfficials(cbUmpire, Match->Official1());
    FillOfficials(cbServiceJudge, Match->Official2());

    // S19. A started match offers the minutes since its start; the match
    // keeps its own duration until a result is applied, so Cancel leaves
    // nothing of it behind.
    udDuration->setValue(OfferedDuration(*Match, Now()));
    udShuttles->setValue(Match->Shuttles);

    // S20.
    int highlight = -1;
    // Compares the numbers kept in the item objects with the match's code. A code outside 0 to 6
    // finds nothing and leaves -1, which ResultInput takes as "do not touch".
    for (int i = 0; i < cbHighlight->count(); ++i)
        if (reinterpret_cast<intptr_t>(cbHighlight->ItemObject(i)) == Match->Highlight)
            highlight = i;
    cbHighlight->setCurrentIndex(highlight);
    MatchMemo->setPlainText(Match->Note);
    // Putting the text in has just set this flag through textChanged. It is cleared afterwards, so
    // that from here on it means an edit by the operator; swapping the two lines would report
    // every note as changed.
    MatchMemoChanged = false;
    lblMemoTimeStamp->setText(Match->NoteTimeStamp != 0
                                  ? QLocale().toString(ToQDateTime(Match->NoteTimeStamp), QLocale::ShortFormat)
                                  : QString());
    // The lists of the hidden pages are filled for each match too.
    FillCodeViolations();
    FillMessages();
}

// Fills one player's row on the check-in, warned and payments pages and sets the flag in the score
// box. The player must not be null, and APresent must already belong to this player, not to the
// row number in the match's own order.
void TfrmMatchProperties::ShowRow(int ARow, TPlayer *APlayer, bool APresent)
{
    // S8.
    const int flag = APlayer->Country ? APlayer->Country->ImageIndex : -1;
    // Rows 0 and 1 are the first and second player of shown side 1, and rows 2 and 3 those of
    // shown side 2. Without a country the flag is -1.
    switch (ARow) {
    case 0:
        ScoreEditBox1->T1P1Flag = flag;
        break;
    case 1:
        ScoreEditBox1->T1P2Flag = flag;
        break;
    case 2:
        ScoreEditBox1->T2P1Flag = flag;
        break;
    default:
        ScoreEditBox1->T2P2Flag = flag;
        break;
    }
    const QString name = APlayer->FormatName();
    chkAanwezig[ARow]->setText(name);
    chkWaarschuw[ARow]->setText(name);
    lblPlayer[ARow]->setText(name);
    // The order home, office, mobile has to match the pictures that FormCreate put on the dial
    // buttons. A number of spaces only counts as missing and hides its button.
    const QString phones[3] = {APlayer->PhoneHome, APlayer->PhoneOffice, APlayer->Mobile};
    for (int i = 0; i < 3; ++i) {
        lblTelefoon[ARow][i]->setText(phones[i]);
        BtnDial[ARow][i]->setVisible(!phones[i].trimmed().isEmpty());
    }
    chkAanwezig[ARow]->setEnabled(true);
    chkWaarschuw[ARow]->setEnabled(true);
    // Only the visibility depends on the tournament's setting. The tick is set below in either
    // case and ResultInput reads it in either case, so a hidden box carries the player's value
    // through unchanged.
    chkFirstCheckIn[ARow]->setVisible(FTournament && FTournament->ShowFirstCheckIn);
    chkAanwezig[ARow]->setChecked(APresent);
    chkWaarschuw[ARow]->setChecked(Match->IsPlayerWarned(APlayer));
    chkFirstCheckIn[ARow]->setChecked(APlayer->FirstCheckIn);
    edtDiscount[ARow]->setEnabled(true);
    btnKwitantie[ARow]->setEnabled(true);
    btnPay[ARow]->setEnabled(true);
    lblFee[ARow]->setText(FormatCurrencyAmount(APlayer->TotalFee()));
    ShowAmountDue(lblDue[ARow], APlayer->AmountDue());
    // Setting this text can run edtDiscountChange, which writes the balance again, this time with
    // the discount as read from the field.
    edtDiscount[ARow]->setText(FormatCurrencyFixed(APlayer->Discount));
    btnEmail[ARow]->setEnabled(!APlayer->Email.isEmpty());
    // Brings back labels that HideFeeRow may have hidden for an earlier match.
    lblFee[ARow]->setVisible(true);
    lblDue[ARow]->setVisible(true);
}

void TfrmMatchProperties::HideFeeRow(int ARow)
{
    lblFee[ARow]->setVisible(false);
    lblDue[ARow]->setVisible(false);
}

// Keeps two things in step with the chosen status: the code in the score box and the visibility of
// "Forward Loser". SetMatch also calls it directly.
void TfrmMatchProperties::cbScoreStatusChange()
{
    const int status = SelectedScoreStatus();
    // Offered only when a status is chosen and the match's first source has a place for its loser
    // to go to. Hiding the box does not clear its tick, and ResultInput reads the tick in either
    // case.
    chkForwardLoser->setVisible(Match && Match->Source1 && Match->Source1->LoserTo && status > 0);
    ScoreEditBox1->ScoreStatus = status;
}

int TfrmMatchProperties::SelectedScoreStatus() const
{
    // A match may carry a code that the sport's list lacks, for example 1 where the list offers 16
    // and 18. Nothing is selected then and this returns 0; ResultInput tests the index itself, so
    // that this 0 is not taken for a choice.
    return cbScoreStatus->currentIndex() < 0 ? 0 : cbScoreStatus->currentData().toInt();
}

// Proposes a winner from the score in the box. It keeps out when the match already has a winner or
// when a status is chosen, since the points alone do not tell who won then.
void TfrmMatchProperties::SetWinnerFromScore()
{
    if (!Match || Match->Winner() != 0 || SelectedScoreStatus() != 0)
        return;
    // The box holds the shown sides, so result 1 means the side shown first and fits "Team 1"
    // without turning. A result outside 0 to 3 leaves the buttons as they are.
    switch (WinnerFromScore(ScoreEditBox1->Score, Match->GetMatchScoringFormat())) {
    case 0:
        rgUnknown->setChecked(true);
        break;
    case 1:
        rgTeam1->setChecked(true);
        break;
    case 2:
        rgTeam2->setChecked(true);
        break;
    // A level score selects "Tie" only where that button is offered, otherwise "Unknown".
    // isVisibleTo can also answer this before the dialog is on the screen, when isVisible would
    // still be false.
    case 3:
        (rgDraw->isVisibleTo(this) ? rgDraw : rgUnknown)->setChecked(true);
        break;
    default:
        break;
    }
}

// Puts the focus back into the score box, so that typing can go on straight after a function key.
void TfrmMatchProperties::CheckWinnerButton(QRadioButton *AButton)
{
    AButton->setChecked(true);
    ScoreEditBox1->SetFocus();
}

// Returns true when the key is used up, and eventFilter then keeps it from the focused control. F7
// in a draw without ties is used up as well but changes nothing.
bool TfrmMatchProperties::FormKeyDown(int AKey)
{
    switch (AKey) {
    case Qt::Key_Escape:
        reject();
        return true;
    case Qt::Key_F4:
    case Qt::Key_F5:
    case Qt::Key_F6:
    case Qt::Key_F7:
        // With the score page disabled, the winner keys are passed on unused.
        if (!TabScore->isEnabled())
            return false;
        if (AKey == Qt::Key_F4)
            CheckWinnerButton(rgUnknown);
        else if (AKey == Qt::Key_F5)
            CheckWinnerButton(rgTeam1);
        else if (AKey == Qt::Key_F6)
            CheckWinnerButton(rgTeam2);
        else if (rgDraw->isVisibleTo(this))
            CheckWinnerButton(rgDraw);
        return true;
    default:
        return false;
    }
}

// Sees the key presses of the whole program before their targets do, because it is installed on
// the application. That is how Escape and F4 to F7 work whichever control of the dialog has the
// focus.
bool TfrmMatchProperties::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    // Qt delivers a key press to the native window object as well, which is not a widget. The type
    // test leaves that pass out and makes the cast below valid.
    if (AEvent->type() == QEvent::KeyPress && AWatched->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(AWatched);
        // Only keys meant for this dialog's own window (not a list's
        // drop-down or another window).
        if (widget == this || (isAncestorOf(widget) && widget->window() == this))
            if (FormKeyDown(static_cast<QKeyEvent *>(AEvent)->key()))
                return true;
    }
    return QDialog::eventFilter(AWatched, AEvent);
}

// Lets the operator type a score at once. If another page is in front, the score box is not
// visible and the focus is left alone.
void TfrmMatchProperties::showEvent(QShowEvent *AEvent)
{
    QDialog::showEvent(AEvent);
    // FormActivate.
    if (ScoreEditBox1->isVisible() && ScoreEditBox1->isEnabled())
        ScoreEditBox1->SetFocus();
}

// Reads the discounts in row order and stops at the first text that is no amount, giving its row
// in ABadRow. On success ABadRow is not written, so callers set it to -1 beforehand. A row without
// a player gives 0, whatever its field holds.
bool TfrmMatchProperties::ReadDiscounts(std::array<Currency, RowCount> &AAmounts, int &ABadRow) const
{
    for (int r = 0; r < RowCount; ++r) {
        AAmounts[r] = Currency();
        if (!Players[r])
            continue;
        if (!ParseDiscount(edtDiscount[r]->text(), AAmounts[r])) {
            ABadRow = r;
            return false;
        }
    }
    return true;
}

// The common path of "OK" and "Apply"; false means that nothing was entered and the dialog should
// stay open. The checks run from the score box through the model's refusal and the operator's
// confirmation to the discounts. Only Apply at the end enters anything, so stopping at an earlier
// step leaves the match as it was.
bool TfrmMatchProperties::CheckAndApply()
{
    if (!Match)
        return false;
    // Three outcomes are told apart: CheckError stops here, CheckPassed goes on without a word,
    // and anything else is a doubt that the operator may overrule below.
    const int check = ScoreEditBox1->CheckWinner();
    if (check == TScoreEditBox::CheckError) {
        ShowStationMessage(TMsgDlgType::mtError, ScoreEditBox1->ErrorString);
        return false;
    }
    // A score the model refuses is refused here, before any question.
    if (const QString refusal = MatchResultRefusal(*Match, ResultInput()); !refusal.isEmpty()) {
        ShowStationMessage(TMsgDlgType::mtError, refusal);
        return false;
    }
    // With points counted as point totals the question is left out and a doubtful score goes on.
    if (check != TScoreEditBox::CheckPassed && !(FTournament && FTournament->PointsType == PointsTypePointTotals)) {
        const QString question = ScoreEditBox1->ErrorString + QStringLiteral("\r") +
                                 QStringLiteral("Click yes to save.") + QStringLiteral("\r\n") +
                                 QStringLiteral("Click no to edit.");
        if (!AskStationQuestion(TMsgDlgType::mtWarning, question))
            return false;
    }
    std::array<Currency, RowCount> discounts;
    int badRow = -1;
    if (!ReadDiscounts(discounts, badRow)) {
        // The page is brought to the front before its field gets the focus, since a field on a
        // covered page is not visible. badRow is valid here because ReadDiscounts sets it whenever
        // it returns false.
        PageControl1->setCurrentIndex(pgPayments);
        edtDiscount[badRow]->setFocus();
        ShowStationMessage(TMsgDlgType::mtError,
                           QStringLiteral("'%1' is not a valid amount.").arg(edtDiscount[badRow]->text()));
        return false;
    }
    return Apply();
}

void TfrmMatchProperties::Button3Click()
{
    if (CheckAndApply())
        accept();
}

// The result is not needed: the dialog stays open whether the values were entered or not.
void TfrmMatchProperties::Button1Click()
{
    CheckAndApply();
}

// Reads the controls afresh and enters them as one result. EnterMatchResult can still refuse
// although CheckAndApply asked beforehand; its text is then shown and false keeps the dialog open.
// The outcome remains in FResult.
bool TfrmMatchProperties::Apply()
{
    if (!Match)
        return false;
    FResult = EnterMatchResult(*Match, ResultInput(), Now());
    if (!FResult.Refusal.isEmpty()) {
        ShowStationMessage(TMsgDlgType::mtError, FResult.Refusal);
        return false;
    }
    return true;
}

// Collects the controls into one input without changing the match or the players. It is called for
// the refusal check and again for the entry itself, and it needs Match to be set. A field that is
// not assigned here keeps the default of TMatchResultInput.
TMatchResultInput TfrmMatchProperties::ResultInput() const
{
    TMatchResultInput input;
    input.Source = TMatchResultSource::MatchDialog;
    input.Court = ComboSelectedItem<TCourt>(cbCourt);
    input.Umpire = ComboSelectedItem<TOfficial>(cbUmpire);
    input.ServiceJudge = ComboSelectedItem<TOfficial>(cbServiceJudge);
    // The score box holds the display sides.
    const TScore &score = ScoreEditBox1->Score;
    // Turns the shown columns back into the match's sides; the same ShownSide serves both ways. A
    // set stored as 21-15 and shown swapped stands in the box as 15-21, and side 1 is then read
    // from column 2, which gives 21 again.
    for (int set = 1; set <= TScore::SetCount; ++set) {
        input.Scores.Set(set, 1, score.Get(set, ShownSide(*Match, 1)));
        input.Scores.Set(set, 2, score.Get(set, ShownSide(*Match, 2)));
        input.Scores.Set(set, 3, score.Get(set, 3));
    }
    // The buttons name shown sides, so the choice is turned as well: with the sides shown swapped,
    // "Team 1" gives side 2. "Unknown" assigns nothing.
    if (rgTeam1->isChecked())
        input.Winner = ShownWinner(*Match, WinnerSide1);
    else if (rgTeam2->isChecked())
        input.Winner = ShownWinner(*Match, WinnerSide2);
    else if (rgDraw->isChecked())
        input.Winner = 3;
    // A code the list does not hold stays as it is.
    if (cbScoreStatus->currentIndex() >= 0)
        input.ScoreStatus = SelectedScoreStatus();
    input.ForwardLoser = chkForwardLoser->isChecked();
    // No selection means that the match's format is not in the list. The field is then left alone,
    // whereas "<Default>" is a real choice and assigns null.
    if (cbScoringFormat->currentIndex() >= 0)
        input.ScoringFormat = static_cast<TScoringFormat *>(cbScoringFormat->currentData().value<void *>());
    // Row r stands for the match's player at ownIndex[r].
    const std::array<int, RowCount> ownIndex = ShownOrder(*Match);
    // Checked readable before anything was written; from an unreadable
    // row on the discounts stay as they are.
    std::array<Currency, RowCount> discounts;
    int badRow = -1;
    // The result is ignored because this also runs before CheckAndApply has checked the discounts.
    // With row 2 unreadable, rows 0 and 1 pass their discounts on and rows 2 and 3 pass none.
    ReadDiscounts(discounts, badRow);
    for (int r = 0; r < RowCount; ++r) {
        // Ticks and discounts are filed under the match's own numbering, the reverse of what
        // SetMatch did when it showed them.
        const int i = ownIndex[r];
        input.Present[i] = chkAanwezig[r]->isChecked();
        input.Warned[i] = chkWaarschuw[r]->isChecked();
        input.FirstCheckIn[i] = chkFirstCheckIn[r]->isChecked();
        if (Players[r] && !(badRow >= 0 && r >= badRow))
            input.Discounts[i] = discounts[r];
    }
    input.Duration = udDuration->value();
    input.Shuttles = udShuttles->value();
    // A code the list does not hold stays as it is.
    if (cbHighlight->currentIndex() >= 0)
        input.Highlight = static_cast<int>(ComboSelectedObject(cbHighlight, -1));
    input.Note = MatchMemo->toPlainText();
    // The text is always passed along; this flag tells whether the operator has edited it since
    // SetMatch.
    input.NoteChanged = MatchMemoChanged;
    input.StartWinner = StartWinner;
    return input;
}

// ---------------------------------------------------------------------------
// The payments page

Currency TfrmMatchProperties::TypedAmountDue(int ARow) const
{
    // Unreadable text counts as no discount here, so the balance can follow while an amount is
    // still half typed. The row must have a player, which the callers check.
    Currency discount;
    if (!ParseDiscount(edtDiscount[ARow]->text(), discount))
        discount = Currency();
    // The player's balance with the typed discount; the player keeps its own.
    return Players[ARow]->AmountDueWithDiscount(discount);
}

// Runs on each change of the text and touches only the balance label. The typed discount reaches
// the player no earlier than "OK" or "Apply".
void TfrmMatchProperties::edtDiscountChange(int ARow)
{
    if (ARow < 0 || ARow >= RowCount || !Players[ARow])
        return;
    ShowAmountDue(lblDue[ARow], TypedAmountDue(ARow));
}

// The balance is written again whether the payment was confirmed or not.
void TfrmMatchProperties::btnPayClick(int ARow)
{
    if (ARow < 0 || ARow >= RowCount || !Players[ARow])
        return;
    PayPlayer(ARow);
    ShowAmountDue(lblDue[ARow], Players[ARow]->AmountDue());
}

// Offers a cash payment for the whole balance of the row's player. With nothing due, or a balance
// in the player's favour, no payment is made and no dialog opens.
void TfrmMatchProperties::PayPlayer(int ARow)
{
    TPlayer *player = Players[ARow];
    if (!player || !FTournament || !FTournament->Payments)
        return;
    // Uses the discount as it stands in the field, even if it has not been applied to the player
    // yet.
    const Currency due = TypedAmountDue(ARow);
    if (due <= Currency())
        return;
    // The payment joins the tournament's list before the operator has confirmed it, because the
    // payment dialog edits an existing payment. Every way out that is not a confirmation therefore
    // has to delete it again.
    TPayment *payment = FTournament->Payments->Add();
    payment->SetPlayer(player);
    payment->PaymentDate = Now();
    payment->Amount = due;
    payment->PaymentType = TfrmPaymentProperties::ptCash;
    // The inner block ends the payment dialog before the payment may be deleted, so the dialog
    // never outlives the payment it was given.
    bool confirmed = false;
    {
        TfrmPaymentProperties dialog(this, FTournament->Organization, FImages.Large);
        dialog.SetPayment(payment);
        confirmed = dialog.exec() == QDialog::Accepted;
    }
    // Not confirmed: the payment goes, also from the send queues when an
    // "Apply" had queued it; the host never hears of it.
    if (!confirmed)
        payment->Delete();
}

void TfrmMatchProperties::btnKwitantieClick(int ARow)
{
    if (ARow < 0 || ARow >= RowCount || !Players[ARow])
        return;
    PrintReceipt(Players[ARow]);
}

// The receipt gets the player object and nothing from the fields, so a discount that is typed but
// not yet applied is not passed on.
void TfrmMatchProperties::PrintReceipt(TPlayer *APlayer)
{
    if (APlayer)
        PreviewReceipt(FTournament, APlayer, this);
}

// ---------------------------------------------------------------------------
// The pages the station keeps hidden

void TfrmMatchProperties::BuildHiddenPages()
{
    // These two pages are added last and hidden by FormCreate. They have to be built all the same,
    // since SetMatch fills both lists for each match.
    tabCodeViolation = new QWidget(PageControl1);
    PageControl1->addTab(tabCodeViolation, QStringLiteral("Code Violations"));
    auto *violations = new QVBoxLayout(tabCodeViolation);
    lvCodeViolation = new QTreeWidget(tabCodeViolation);
    lvCodeViolation->setRootIsDecorated(false);
    lvCodeViolation->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvCodeViolation->setHeaderLabels({QStringLiteral("Player"), QStringLiteral("Step"), QStringLiteral("Code")});
    lvCodeViolation->setColumnWidth(0, 140);
    lvCodeViolation->setColumnWidth(1, 120);
    violations->addWidget(lvCodeViolation, 1);
    auto *buttons = new QHBoxLayout;
    // The station records no violations: the buttons do nothing.
    const QString captions[] = {QStringLiteral("Add"), QStringLiteral("Edit"), QStringLiteral("Delete"),
                                QStringLiteral("Add Entry Off")};
    for (const QString &caption : captions) {
        auto *button = new QPushButton(caption, tabCodeViolation);
        button->setVisible(caption != captions[3]);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    violations->addLayout(buttons);

    tabMessages = new QWidget(PageControl1);
    PageControl1->addTab(tabMessages, QStringLiteral("Messages"));
    auto *messages = new QVBoxLayout(tabMessages);
    lvMessage = new QTreeWidget(tabMessages);
    lvMessage->setRootIsDecorated(false);
    lvMessage->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvMessage->setHeaderLabels(
        {QString(), QStringLiteral("Type"), QStringLiteral("Player"), QStringLiteral("Created")});
    lvMessage->setColumnWidth(0, 20);
    lvMessage->setColumnWidth(1, 80);
    lvMessage->setColumnWidth(2, 120);
    lvMessage->setColumnWidth(3, 120);
    messages->addWidget(lvMessage, 1);
}

// Lists the match's violations, passing over null entries. The old rows go first, so nothing of an
// earlier match remains.
void TfrmMatchProperties::FillCodeViolations()
{
    lvCodeViolation->clear();
    if (!Match)
        return;
    for (TCodeViolation *violation : Match->CodeViolations) {
        if (!violation)
            continue;
        auto *item = new QTreeWidgetItem(lvCodeViolation);
        item->setText(0, violation->Player() ? violation->Player()->LFName() : QString());
        item->setText(1, PenaltyName(violation->Step));
        item->setText(2, CodeViolationReasonCode(violation->Code));
        // The violation's address is kept as a number in the first column's data. It is only
        // borrowed and is good for as long as the match keeps that violation.
        item->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(violation)));
    }
}

// Turns a host status code into a picture number, or -1 when there is none. With MessageStatusIcon
// at 240, status 2 gives 242, status 100 gives 244, and status 5 gives -1. The five pictures have
// to lie next to each other in that order.
int MessageStatusImageIndex(const TMatchDialogImages &images, int status)
{
    if (status >= 0 && status <= 3)
        return images.MessageStatusIcon + status;
    if (status == 100)
        return images.MessageStatusIcon + 4;
    return -1;
}

// Rebuilds the message list from the match's links. A link that is null or has no message is
// skipped.
void TfrmMatchProperties::FillMessages()
{
    lvMessage->clear();
    if (!Match)
        return;
    for (TMessageMatch *link : Match->MessageMatches) {
        TTournamentMessage *message = link ? link->TournamentMessage() : nullptr;
        if (!message)
            continue;
        auto *item = new QTreeWidgetItem(lvMessage);
        // An unknown status gives -1 and the row simply goes without a picture.
        const int picture = MessageStatusImageIndex(FImages, message->Status);
        if (FImages.Small && picture >= 0)
            item->setIcon(0, QIcon(FImages.Small->Image(picture)));
        // Every type other than mtSMS is shown as an e-mail.
        item->setText(1, message->MessageType == mtSMS ? QStringLiteral("SMS") : QStringLiteral("E-mail"));
        item->setText(2, message->Player() ? message->Player()->FormatName() : QString());
        item->setText(3, message->Created != 0 ? QLocale().toString(ToQDateTime(message->Created), QLocale::ShortFormat)
                                               : QString());
        item->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(message)));
    }
}
