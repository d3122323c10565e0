// Tournament information: the three standard records, the prize table and
// its round prizes, the finders and deleting a record.

#include "model/competition/event.h"
#include "model/model_fixture.h"
#include "model/tournament/tournament_information.h"

namespace {

class TournamentInformationTest : public ModelTest {
protected:
    TTournamentInformations &Infos() { return *T.TournamentInformations; }
};

TEST_F(TournamentInformationTest, InitMakesTheThreeRecordsOnce)
{
    Infos().Init();
    ASSERT_EQ(Infos().Count(), 3);
    TTournamentInformation *general = Infos().ItemByType(1);
    TTournamentInformation *men = Infos().ItemByType(2);
    TTournamentInformation *women = Infos().ItemByType(3);
    // Init also stores the records in T: type 1 becomes the tournament's own information, 2 the
    // men's and 3 the women's.
    EXPECT_EQ(T.TournamentInformation, general);
    EXPECT_EQ(T.MensInformation, men);
    EXPECT_EQ(T.WomensInformation, women);
    EXPECT_EQ(general->Circuit, "");
    EXPECT_EQ(general->Gender, 0);
    EXPECT_EQ(men->Circuit, "ITF World Tennis Tour");
    EXPECT_EQ(men->Gender, 1);
    EXPECT_EQ(women->Circuit, "ITF World Tennis Tour");
    EXPECT_EQ(women->Gender, 2);

    // A second Init finds the records by type, so it adds none and the pointers stay the same.
    Infos().Init();
    EXPECT_EQ(Infos().Count(), 3);
    EXPECT_EQ(T.MensInformation, men);
}

TEST_F(TournamentInformationTest, InitKeepsARecordItFinds)
{
    TTournamentInformation *men = Infos().Add();
    men->TournamentInformationType = 2;
    men->Circuit = "Own circuit";
    // Neither value is the standard one, which would be 1 for the gender here; if Init filled in a
    // record it found, both would change.
    men->Gender = 7;
    int saves = 0;
    T.OnSaveTournamentInformation = [&](TTournamentInformation *) { ++saves; };
    Infos().Init();
    EXPECT_EQ(Infos().Count(), 3);
    EXPECT_EQ(T.MensInformation, men);
    EXPECT_EQ(men->Circuit, "Own circuit");
    EXPECT_EQ(men->Gender, 7);
    // Two records are added in this call, and even those raise no save event.
    EXPECT_EQ(saves, 0);
}

TEST_F(TournamentInformationTest, PrizeMoneyAsString)
{
    TTournamentInformation *info = Infos().Add();
    EXPECT_EQ(info->PrizeMoneyAsString(), "0");
    info->SetPrizeMoney(25000);
    info->Hospitality = true;
    EXPECT_EQ(info->PrizeMoneyAsString(), "25000+H");
}

TEST_F(TournamentInformationTest, MensDollarTableGivesTheRoundPrizes)
{
    Infos().Init();
    TTournamentInformation *men = T.MensInformation;
    men->SetPrizeMoney(15000);
    // Setting 15000 fills the prizes from a table. Round numbers outside the ones with a prize,
    // such as 0, 8, 100 and 106, give 0 and not an error.
    const struct {
        int round;
        double prize;
    } cases[] = {{1, 2160}, {2, 1272}, {6, 156}, {7, 0},   {101, 930}, {105, 108}, {1001, 0},
                 {1003, 0}, {8, 0},    {100, 0}, {106, 0}, {1004, 0},  {0, 0}};
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(men->RoundMoney(c.round), c.prize) << "round " << c.round;
    EXPECT_DOUBLE_EQ(men->MainPrizes[0], 0);
    // A round number is not simply an index: MainPrizes[7] holds 108, the amount of round 105,
    // while round 7 gives 0.
    EXPECT_DOUBLE_EQ(men->MainPrizes[7], 108);
}

TEST_F(TournamentInformationTest, ACombinationWithoutTableKeepsThePrizes)
{
    Infos().Init();
    TTournamentInformation *men = T.MensInformation;
    men->SetPrizeMoney(15000);
    // No table goes with 20000, so the prizes of 15000 stay, and round 1 still gives 2160.
    men->SetPrizeMoney(20000);
    EXPECT_DOUBLE_EQ(men->RoundMoney(1), 2160);
    // The euro tables are not known: the dollar prizes stay.
    men->SetPrizeMoneyCurrency(pmEUR);
    EXPECT_DOUBLE_EQ(men->RoundMoney(1), 2160);
    TTournamentInformation *women = T.WomensInformation;
    women->SetPrizeMoney(15000);
    // The same rule with nothing to keep: this record had no prizes yet, so round 1 gives 0. The
    // men's prizes are not shared.
    EXPECT_DOUBLE_EQ(women->RoundMoney(1), 0);
}

TEST_F(TournamentInformationTest, Finders)
{
    TTournamentInformation *a = Infos().Add();
    a->ID = 4;
    a->TournamentInformationType = 2;
    a->TournamentID = "M-ITF-NED-01";
    TTournamentInformation *b = Infos().Add();
    b->ID = 5;
    b->TournamentInformationType = 3;
    // The two IDs differ in case only, and the search ignores case: by ID alone the first record
    // wins, and the type is needed to reach b.
    b->TournamentID = "m-itf-ned-01";
    EXPECT_EQ(Infos().ItemByID(0), nullptr);
    EXPECT_EQ(Infos().ItemByID(5), b);
    EXPECT_EQ(Infos().ItemByType(0), nullptr);
    EXPECT_EQ(Infos().ItemByType(3), b);
    EXPECT_EQ(Infos().ItemByTournamentID(""), nullptr);
    EXPECT_EQ(Infos().ItemByTournamentID("M-itf-NED-01"), a);
    EXPECT_EQ(Infos().ItemByTypeTournamentID(3, "M-ITF-NED-01"), b);
    EXPECT_EQ(Infos().ItemByTypeTournamentID(1, "M-ITF-NED-01"), nullptr);
    EXPECT_EQ(Infos().ItemByTypeTournamentID(3, ""), nullptr);
}

TEST_F(TournamentInformationTest, TournamentOrganizationIsTheLastOrganizationRecords)
{
    // -1 means that there is no record of type 5.
    EXPECT_EQ(Infos().TournamentOrganization(), -1);
    for (int organization : {7, 31}) {
        TTournamentInformation *i = Infos().Add();
        i->TournamentInformationType = 5;
        i->Organization = organization;
    }
    // Added last on purpose: the type decides before the order, so 99 is passed over and 31, the
    // later of the two type 5 records, is returned.
    Infos().Add()->Organization = 99; // not of type 5
    EXPECT_EQ(Infos().TournamentOrganization(), 31);
}

TEST_F(TournamentInformationTest, DeleteLeavesNoReferenceBehind)
{
    Infos().Init();
    TTournamentInformation *men = T.MensInformation;
    TEvent *e1 = NewEvent(1, "MS");
    TEvent *e2 = NewEvent(2, "MD");
    e1->SetTournamentInformation(men);
    e2->SetTournamentInformation(men);
    std::vector<TTournamentInformation *> deleted;
    T.OnDeleteTournamentInformation = [&](TTournamentInformation *i) { deleted.push_back(i); };
    men->Delete();
    // From here on men is just compared as an address, since the record has been deleted.
    EXPECT_EQ(deleted, std::vector<TTournamentInformation *>{men});
    EXPECT_EQ(e1->TournamentInformation(), nullptr);
    EXPECT_EQ(e2->TournamentInformation(), nullptr);
    EXPECT_EQ(T.MensInformation, nullptr);
    EXPECT_EQ(Infos().Count(), 2);
    EXPECT_NE(T.TournamentInformation, nullptr);
}

} // namespace
