// A player's standing: the warning lines and their levels for the
// organisations that check memberships and for those that send a
// statement of fines, the code-violation summary, the singles status and
// the prize money after tax and deductions.

#include "model/competition/entry.h"
#include "model/competition/event.h"
#include "model/competition/stage.h"
#include "model/competition/stage_entry.h"
#include "model/draws/code_violation.h"
#include "model/people/player.h"
#include "model/tournament/tournament_information.h"

#include "model/model_fixture.h"

#include <functional>

namespace {

// Parses the amount from text, so that no expected value passes through a double. A text that does
// not parse fails the test but does not stop it.
Currency Money(const char *text)
{
    Currency c;
    EXPECT_TRUE(Currency::TryParse(QString::fromLatin1(text), c)) << text;
    return c;
}

} // namespace

// The members are public because the case table passes the fixture by reference to lambdas. A
// TEST_F body belongs to a derived class, which may not use protected members through a reference
// to the base.
class PlayerFlagsTest : public ModelTest {
public:
    PlayerFlagsTest()
    {
        Info = T.TournamentInformations->Add();
        // The three records have different IDs, so a test can see which one a player's Concurrency
        // is compared with: the tournament's own, the men's or the women's.
        Info->TournamentID = QStringLiteral("T-100");
        T.TournamentInformation = Info;
        Men = T.TournamentInformations->Add();
        Men->TournamentID = QStringLiteral("M-100");
        T.MensInformation = Men;
        Women = T.TournamentInformations->Add();
        Women->TournamentID = QStringLiteral("W-100");
        T.WomensInformation = Women;
        P = T.Players->Add();
        // The player starts without any flag: validated, with a completed membership, and of the
        // gender that is matched with the men's record.
        P->Gender = 1;
        P->Validated = true;
        P->MemberShipCompleted = true;
    }
    // The violation goes to whatever player P points to at the time of the call. The statement
    // cases rely on this when they replace P.
    void Fine(const char *amount, int code = 1)
    {
        TCodeViolation *cv = T.CodeViolations->Add();
        cv->Fine = Money(amount);
        cv->Code = code;
        cv->SetPlayer(P);
    }
    TEntry *EntryIn(int eventType)
    {
        // The number comes from the count of events, so repeated calls in one test do not reuse a
        // number.
        TEvent *e = NewEvent(static_cast<int>(T.Events->Count()) + 1, QStringLiteral("E"));
        e->EventType = eventType;
        TEntry *entry = T.Entries->Add();
        entry->SetPlayer1(P);
        entry->SetEvent(e);
        return entry;
    }

    TTournamentInformation *Info = nullptr;
    TTournamentInformation *Men = nullptr;
    TTournamentInformation *Women = nullptr;
    TPlayer *P = nullptr;
};

TEST_F(PlayerFlagsTest, MembershipFlagsTextsAndLevels)
{
    struct Case {
        // The flags are bits that can be combined. The cases show 1 for suspension, 2 for no
        // active membership, 4 for an invalid type, 8 for the medical certificate, 16 for the
        // maximum of tournaments and 32 for the age dispensation. The level is that of the
        // heaviest line, so 4 | 32 gives 2 and not 3.
        int flags;
        bool validated;
        const char *concurrency;
        const char *text;
        int level;
    } cases[] = {
        {0, true, "", "", 0},
        {32, true, "", "Has age dispensation\r", 1},
        {4, true, "", "Invalid membership type\r", 2},
        {4 | 32, true, "", "Invalid membership type\rHas age dispensation\r", 2},
        // No active membership hides the invalid type.
        {2 | 4, true, "", "No active membership\r", 3},
        {1, true, "", "Suspension active\r", 3},
        {16, true, "", "Max tournaments reached\r", 3},
        {8, true, "", "Medicial certificate not valid\r", 3},
        {0, true, "t-100", "", 0}, // this tournament, in another case
        {0, true, "X-7", "Accepted in other tournament(X-7)\r", 3},
        {0, false, "", "Not validated\r", 3},
        {63, false, "X-7",
         "No active membership\rHas age dispensation\rSuspension active\rMax tournaments reached\r"
         "Medicial certificate not valid\rAccepted in other tournament(X-7)\rNot validated\r",
         3},
    };
    for (const Case &c : cases) {
        P->ValidationFlags = c.flags;
        P->Validated = c.validated;
        P->Concurrency = QString::fromLatin1(c.concurrency);
        EXPECT_EQ(P->Flags(nullptr), QString::fromLatin1(c.text)) << c.flags;
        EXPECT_EQ(P->FlagStatus(nullptr), c.level) << c.flags;
        // Lines end in a CR alone; an LF would change the texts that users of Flags() get.
        EXPECT_FALSE(P->Flags(nullptr).contains(u'\n'));
    }
}

TEST_F(PlayerFlagsTest, StatementOfFinesPerOrganisation)
{
    P->HistoricFines = Money("50.00");
    P->CurrentYearFines = Money("30.00");
    // Cash settles the historic fines first: 60 - 50 leaves 10. That goes to the current year,
    // where 30 - 10 = 20 remains, and the line for the historic fines disappears.
    P->PaidInCash = Money("60.00");
    // These three organisations get the statement of fines; Flags() and FlagStatus() choose the
    // route by T.Organization at the time of the call.
    for (int organization : {83, 102, 126}) {
        T.Organization = organization;
        EXPECT_EQ(P->Flags(nullptr), QStringLiteral("Current Year Fines: 20.00\r")) << organization;
        EXPECT_EQ(P->FlagStatus(nullptr), 1) << organization;
    }
    // Other organisations read the membership flags only.
    T.Organization = 17;
    // The fines and the cash are still on the player, so the empty text comes from the change of
    // organisation alone.
    EXPECT_EQ(P->Flags(nullptr), QString());
    EXPECT_EQ(P->FlagStatus(nullptr), 0);
}

TEST_F(PlayerFlagsTest, StatementCases)
{
    T.Organization = 83;
    struct Case {
        const char *name;
        std::function<void(PlayerFlagsTest &)> setup;
        const char *text;
        // The level is tested apart from the text because a line can be shown without raising it:
        // fines of exactly 1.00 give two lines and level 0.
        int level;
    } cases[] = {
        {"on-site fines of exactly 1.00", [](PlayerFlagsTest &f) { f.Fine("1.00"); },
         "On-site Fines: 1.00\r"
         "Total Amount Due: 1.00\r",
         0},
        {"minimum payment covered by cash",
         [](PlayerFlagsTest &f) {
             f.P->MinimumPayment = Money("100.00");
             // The cash exceeds the minimum payment, 120 against 100, so no line remains and the
             // surplus is not shown either.
             f.P->PaidInCash = Money("120.00");
         },
         "", 0},
        {"total due below the credit",
         [](PlayerFlagsTest &f) {
             f.P->TotalAmountDue = Money("10.00");
             f.P->PaidInCash = Money("25.00");
         },
         "", 0},
        {"IPIN fee shown in full, settled for the level",
         [](PlayerFlagsTest &f) {
             f.P->IPINFee = Money("40.00");
             // Text and level treat cash differently. The line keeps the full 40.00, while the
             // level looks at 40 - 40 = 0; without the cash the same line gives level 2.
             f.P->PaidInCash = Money("40.00");
         },
         "IPIN Fee: 40.00\r", 0},
        {"IPIN fee unpaid", [](PlayerFlagsTest &f) { f.P->IPINFee = Money("40.00"); }, "IPIN Fee: 40.00\r", 2},
        {"large amount in plain fixed point", [](PlayerFlagsTest &f) { f.P->HistoricFines = Money("1234.56"); },
         "Historic Fines: 1234.56\r", 1},
        {"IPIN not registered", [](PlayerFlagsTest &f) { f.P->MemberShipCompleted = false; }, "IPIN not registered\r",
         3},
        {"IPIN handled",
         [](PlayerFlagsTest &f) {
             f.P->MemberShipCompleted = false;
             // The bit 128 marks the registration as handled and removes both its line and its
             // level. For the age check the bit 1024 does the same.
             f.P->ITFFlagsHandled = 128;
         },
         "", 0},
        {"age eligibility", [](PlayerFlagsTest &f) { f.P->AgeFlag = true; }, "Age Eligibility check\r", 2},
        {"age handled",
         [](PlayerFlagsTest &f) {
             f.P->AgeFlag = true;
             f.P->ITFFlagsHandled = 1024;
         },
         "", 0},
        {"concurrency with another men's tournament",
         [](PlayerFlagsTest &f) { f.P->Concurrency = QStringLiteral("Z-9"); }, "Concurrency: Z-9\r", 3},
        {"concurrency handled keeps the line",
         [](PlayerFlagsTest &f) {
             f.P->Concurrency = QStringLiteral("Z-9");
             // The bit 1 only lowers the level to 0. The line stays, unlike with the other two
             // handled bits, so text and level must not be derived from each other.
             f.P->ITFFlagsHandled = 1;
         },
         "Concurrency: Z-9\r", 0},
        {"concurrency with the own tournament", [](PlayerFlagsTest &f) { f.P->Concurrency = QStringLiteral("m-100"); },
         "", 0},
        {"a woman is weighed against the women's tournament",
         [](PlayerFlagsTest &f) {
             f.P->Gender = 2;
             // M-100 is the men's own tournament and would give no line for a man, but a woman is
             // compared with W-100, which makes it another tournament.
             f.P->Concurrency = QStringLiteral("M-100");
         },
         "Concurrency: M-100\r", 3},
    };
    for (const Case &c : cases) {
        // A new player per case keeps amounts, fines and handled bits of one case out of the next.
        // P has to point to it before setup runs, because the lambdas and Fine() work through P.
        TPlayer *fresh = T.Players->Add();
        fresh->Gender = 1;
        fresh->Validated = true;
        fresh->MemberShipCompleted = true;
        P = fresh;
        c.setup(*this);
        EXPECT_EQ(P->ITFFlags(nullptr), QString::fromLatin1(c.text)) << c.name;
        EXPECT_EQ(P->ITFFlagStatus(nullptr), c.level) << c.name;
    }
}

TEST_F(PlayerFlagsTest, WildCardLinesFollowTheEventKind)
{
    T.Organization = 102;
    P->WCSinglesMain = 2;
    P->WCUsageAllowanceSingles = 3;
    P->WCDoublesQual = 1;
    TEntry *singles = EntryIn(1);
    TEntry *doubles = EntryIn(2);
    // The singles entry reads the singles counters, 2 for the main draw and 3 for the total. The
    // doubles entry reads the doubles counter and shows neither of these.
    EXPECT_EQ(P->Flags(singles), QStringLiteral("Max Main Draw WC reached (2)\rMax total WC reached (3)\r"));
    EXPECT_EQ(P->Flags(doubles), QStringLiteral("Max Qualifying WC reached (1)\r"));
    EXPECT_EQ(P->FlagStatus(singles), 2);
    // Without an entry there is no event kind to choose counters by, so the wild cards do not
    // count, although the counters are still set.
    EXPECT_EQ(P->FlagStatus(nullptr), 0);
    P->WCDoublesQual = 0;
    EXPECT_EQ(P->FlagStatus(doubles), 0);
}

TEST_F(PlayerFlagsTest, IPINAndCodeViolationTexts)
{
    P->MemberID = QStringLiteral("100200300");
    EXPECT_EQ(P->IPINDisplay(), QStringLiteral("100200300"));
    P->MemberShipCompleted = false;
    EXPECT_FALSE(P->IPINVisible());
    EXPECT_EQ(P->IPINDisplay(), QString());
    // Marking the registration as handled makes the number visible again while the membership is
    // still incomplete.
    P->ITFFlagsHandled = 128;
    EXPECT_TRUE(P->IPINVisible());

    EXPECT_EQ(P->CodeViolationAsString(), QString());
    Fine("0", 1);
    Fine("0", 4);
    // The codes 1 and 4 are shown as short texts, and fines of zero are listed too. Lines end in
    // CR LF here, whereas the flag texts end in CR alone.
    EXPECT_EQ(P->CodeViolationAsString(), QStringLiteral("Del\r\nBA\r\n"));
}

TEST_F(PlayerFlagsTest, SinglesStatus)
{
    int saves = 0;
    // Counts the saves, because the calculation must save only when the status changes; a needless
    // save would still leave the right status.
    T.OnSavePlayer = [&saves](TPlayer *) { ++saves; };
    // No singles entry: 0, and no save when it already was 0.
    EntryIn(2);
    P->CalculateSinglesStatus();
    EXPECT_EQ(P->ITFSinglesStatus, 0);
    EXPECT_EQ(saves, 0);
    // Sets an outdated status without saving, so the following calculation has something to
    // correct and has to save once.
    P->ITFSinglesStatus = 5;
    P->CalculateSinglesStatus();
    EXPECT_EQ(P->ITFSinglesStatus, 0);
    EXPECT_EQ(saves, 1);

    TEntry *singles = EntryIn(1);
    singles->AcceptType = 2;
    P->CalculateSinglesStatus();
    // An accepted singles entry that is in no stage yet gives 3.
    EXPECT_EQ(P->ITFSinglesStatus, 3);

    TStage *qual = T.Stages->Add();
    qual->StageType = 2;
    TStageEntry *q = T.StageEntries->Add();
    q->SetStage(qual);
    q->SetEntry(singles);
    P->CalculateSinglesStatus();
    // A place in the stage of type 2 takes precedence over the acceptance and gives 2.
    EXPECT_EQ(P->ITFSinglesStatus, 2);

    TStage *main = T.Stages->Add();
    main->StageType = 1;
    TStageEntry *m = T.StageEntries->Add();
    m->SetStage(main);
    m->SetEntry(singles);
    P->CalculateSinglesStatus();
    EXPECT_EQ(P->ITFSinglesStatus, 1);
    // With this status the place in the main stage no longer counts, and the result falls back
    // from 1 to 2, the stage of type 2.
    m->Status = 1;
    P->CalculateSinglesStatus();
    EXPECT_EQ(P->ITFSinglesStatus, 2);
    // One save for each change: 5 to 0, 0 to 3, 3 to 2, 2 to 1 and 1 to 2.
    EXPECT_EQ(saves, 5);
}

TEST_F(PlayerFlagsTest, PrizeMoneyInThePaidCurrency)
{
    Men->SetPrizeMoneyCurrency(pmEUR);
    // With prize money in euros the rate leaves the prize amounts alone. It is applied to the
    // deduction, which is entered in dollars: 20.00 x 1.1 = 22.00.
    Men->ExchangeRate = 1.1;
    P->PrizeMoneySinglesInput = Money("1000.00");
    P->PrizeMoneyDoublesInput = Money("250.00");
    P->TaxPercentage = 10;
    P->TaxAmount = Money("5.00");
    P->ITFEntryFee = Money("40.00");
    P->PrizeMoneyDeductionUSD = Money("20.00");
    P->OtherItemsPaid = Money("3.00");
    P->OtherItemsCollected = Money("1.00");
    // PrizeMoneyDeduction is a plain field that this call fills in, so it must come after the
    // inputs and before the results are read.
    P->CalculatePrizeMoney();
    EXPECT_EQ(P->SinglesPrizeMoney(), Money("1000.00"));
    EXPECT_EQ(P->DoublesPrizeMoney(), Money("250.00"));
    EXPECT_EQ(P->TotalPrizeMoneyInput(), Money("1250.00"));
    EXPECT_EQ(P->TotalPrizeMoney(), Money("1250.00"));
    // The tax is 10 percent of 1250, which is 125, plus the fixed amount of 5.
    EXPECT_EQ(P->TotalTax(), Money("130.00"));
    EXPECT_EQ(P->PrizeMoneyDeduction, Money("22.00"));
    EXPECT_EQ(P->TotalAfterTaxesAndFee(), Money("1080.00")); // 1250 - 125 - 5 - 40
    // Items paid add to the deductions and items collected lower them: 22 + 3 - 1 = 24. The grand
    // total is then 1080 - 24 = 1056.
    EXPECT_EQ(P->TotalDeductions(), Money("24.00"));
    EXPECT_EQ(P->PrizeMoneyGrandTotal(), Money("1056.00"));
}

TEST_F(PlayerFlagsTest, PrizeMoneyConvertedExactly)
{
    // Dollars at an exchange rate: products to 4 decimals, the tax and the
    // deduction to 2, halves to even, with no float in between.
    Men->SetPrizeMoneyCurrency(pmUSD);
    // The rate is stored as a double but used as a currency value with 4 decimals, which the first
    // check below confirms.
    Men->ExchangeRate = 0.9215;
    P->PrizeMoneySinglesInput = Money("1234.56");
    P->PrizeMoneyDoublesInput = Money("0.01");
    P->TaxPercentage = 12.5;
    P->PrizeMoneyDeductionUSD = Money("10.05");
    P->CalculatePrizeMoney();
    EXPECT_EQ(P->ExchangeRate(), Money("0.9215"));
    EXPECT_EQ(P->SinglesPrizeMoney(), Money("1137.647")); // 1137.64704
    EXPECT_EQ(P->DoublesPrizeMoney(), Money("0.0092"));   // 0.009215
    // The inputs are added first and converted once. Adding the two converted amounts would give
    // 1137.6470 + 0.0092 = 1137.6562, one unit less in the last place, so the total may differ
    // from the sum of its parts.
    EXPECT_EQ(P->TotalPrizeMoney(), Money("1137.6563"));  // 1234.57 x 0.9215 = 1137.656255
    EXPECT_EQ(P->TotalTax(), Money("142.21"));            // 142.2070...
    EXPECT_EQ(P->PrizeMoneyDeduction, Money("9.26"));     // 9.261075
    // The tax has been rounded to cents before it is taken off: 1137.6563 - 142.21 = 995.4463. The
    // total itself keeps its 4 decimals.
    EXPECT_EQ(P->TotalAfterTaxesAndFee(), Money("995.4463"));
}
