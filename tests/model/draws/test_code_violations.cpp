/*
 * Exercises code violations from creation to deletion. A violation hangs on a player, a match and
 * a sub match through setters that also maintain the owners' lists, while its event and official
 * are plain fields. The code of an entry offence is calculated from the player's gender and the
 * prize money in the tournament's information records, so those must exist first. Further tests
 * cover the values derived from the code and the offence, the finds, sums and sorts of the list,
 * and the callbacks for saving and deleting.
 */
#include "model/draws/code_violation.h"
#include "model/draws/sub_match.h"
#include "model/people/official.h"
#include "model/tournament/tournament_information.h"
#include "model/tournament/transaction.h"

#include "model/model_fixture.h"

#include <QStringList>

class CodeViolationTest : public ModelTest {
protected:
    // The setters also enter the violation in the lists of the player and the match; null leaves
    // it without that owner.
    TCodeViolation *Violation(TPlayer *player, TMatch *match = nullptr, int sortOrder = 0)
    {
        TCodeViolation *v = T.CodeViolations->Add();
        v->SetPlayer(player);
        v->SetMatch(match);
        v->SortOrder = sortOrder;
        return v;
    }
    // An entry offence of the player; the information records exist.
    TCodeViolation *EntryOffence(TPlayer *player, int entryOffence)
    {
        // CalculateOffence reads the prize money from these records, so a test that wants them
        // absent has to use Violation() instead.
        T.TournamentInformations->Init();
        TCodeViolation *v = Violation(player);
        v->OffenceType = cvoEntryOffence;
        v->EntryOffence = entryOffence;
        return v;
    }
    // Gives each violation as "name first name match/order", with 0 for no match. The player is
    // read without a check, so each violation in the list must have one.
    static QStringList Names(const TCodeViolationList &list)
    {
        QStringList names;
        for (const TCodeViolation *v : list)
            names << QStringLiteral("%1 %2 %3/%4")
                         .arg(v->Player()->Name, v->Player()->FirstName)
                         .arg(v->Match() ? v->Match()->ID : 0)
                         .arg(v->SortOrder);
        return names;
    }
};

TEST_F(CodeViolationTest, ANewViolationIsDatedTodayAtMidnightAndOwnsNothing)
{
    // Today is read before and after the creation, so the test also holds when midnight falls in
    // between.
    const TDateTime before = Today();
    TCodeViolation *v = T.CodeViolations->Add();
    const TDateTime after = Today();
    EXPECT_TRUE(v->Date == before || v->Date == after);
    EXPECT_EQ(TimeOf(v->Date), 0.0);
    EXPECT_EQ(v->ID, 0);
    EXPECT_EQ(v->Code, 0);
    EXPECT_EQ(v->OffenceType, 0);
    EXPECT_EQ(v->Fine, Currency());
    EXPECT_EQ(v->Match(), nullptr);
    EXPECT_EQ(v->SubMatch(), nullptr);
    EXPECT_EQ(v->Player(), nullptr);
    EXPECT_EQ(v->Event, nullptr);
    EXPECT_EQ(v->Official, nullptr);
}

TEST_F(CodeViolationTest, TheSettersKeepTheOwnersListsInStep)
{
    TPlayer *ann = NewPlayer(1, "Ann");
    TPlayer *bea = NewPlayer(2, "Bea");
    TMatch *m1 = NewMatch(10, nullptr);
    TMatch *m2 = NewMatch(11, nullptr);
    TSubMatch *rubber = T.SubMatches->Add();
    TCodeViolation *v = Violation(ann, m1);
    v->SetSubMatch(rubber);
    EXPECT_TRUE(ann->CodeViolations.Contains(v));
    EXPECT_TRUE(m1->CodeViolations.Contains(v));
    EXPECT_TRUE(rubber->CodeViolations.Contains(v));

    // Setting a new owner takes the violation off the old owner's list and puts it on the new one;
    // setting null only takes it off.
    v->SetPlayer(bea);
    v->SetMatch(m2);
    v->SetSubMatch(nullptr);
    EXPECT_EQ(ann->CodeViolations.Count(), 0);
    EXPECT_EQ(m1->CodeViolations.Count(), 0);
    EXPECT_EQ(rubber->CodeViolations.Count(), 0);
    // Comparing the whole list also shows that the violation was entered just once.
    EXPECT_EQ(bea->CodeViolations.Raw(), std::vector<TCodeViolation *>{v});
    EXPECT_EQ(m2->CodeViolations.Raw(), std::vector<TCodeViolation *>{v});
}

TEST_F(CodeViolationTest, CalculateOffenceFollowsTheTableByPrizeMoney)
{
    struct Case {
        int Gender;
        int EntryOffence;
        int MensPrizeMoney;
        int WomensPrizeMoney;
        int Expected;
    };
    // From 60000 on the higher code applies: 59999 gives 103 and 60000 gives 104. Gender 2 reads
    // the women's prize money and ignores the men's; genders 1 and 0 read the men's. Offences 2
    // and 6 give 35 and 45 whatever the money, and the values 0 and 99 are treated like offence 1.
    const Case cases[] = {
        {2, 4, 0, 25000, 103}, {2, 4, 0, 60000, 104},  {2, 4, 60000, 59999, 103}, {1, 4, 25000, 60000, 103},
        {1, 4, 60000, 0, 104}, {0, 4, 60000, 0, 104},  {1, 2, 0, 0, 35},          {1, 2, 60000, 0, 35},
        {1, 3, 0, 0, 111},     {1, 3, 100000, 0, 112}, {1, 5, 0, 0, 131},         {1, 5, 60000, 0, 132},
        {1, 6, 0, 0, 45},      {1, 6, 60000, 0, 45},   {1, 7, 0, 0, 135},         {1, 7, 60000, 0, 136},
        {1, 1, 0, 0, 101},     {1, 1, 60000, 0, 102},  {1, 0, 0, 0, 101},         {2, 99, 0, 60000, 102},
    };
    TPlayer *p = NewPlayer(1, "Ann");
    for (const Case &c : cases) {
        // This call creates the information records, so it has to come before the prize money is
        // set.
        TCodeViolation *v = EntryOffence(p, c.EntryOffence);
        p->Gender = c.Gender;
        T.MensInformation->SetPrizeMoney(c.MensPrizeMoney);
        T.WomensInformation->SetPrizeMoney(c.WomensPrizeMoney);
        v->CalculateOffence();
        EXPECT_EQ(v->Code, c.Expected) << "gender " << c.Gender << ", offence " << c.EntryOffence << ", prize money "
                                       << c.MensPrizeMoney << "/" << c.WomensPrizeMoney;
    }
}

TEST_F(CodeViolationTest, CalculateOffenceForOrganisation17ReadsOnlyItsOwnOffences)
{
    struct Case {
        int EntryOffence;
        int Expected;
    };
    // Offences 51 to 53 become 151 to 153. The others leave the code as it was, even offence 4,
    // which gives 103 or 104 in the general table.
    const Case cases[] = {{51, 151}, {52, 152}, {53, 153}, {4, 7}, {50, 7}, {54, 7}};
    T.Organization = 17;
    TPlayer *p = NewPlayer(1, "Ann");
    for (const Case &c : cases) {
        TCodeViolation *v = EntryOffence(p, c.EntryOffence);
        // A value that no rule produces, so an untouched code can be told from a calculated one.
        v->Code = 7;
        v->CalculateOffence();
        EXPECT_EQ(v->Code, c.Expected) << c.EntryOffence;
    }
}

TEST_F(CodeViolationTest, CalculateOffenceLeavesOtherViolationsAlone)
{
    TPlayer *p = NewPlayer(1, "Ann");
    TCodeViolation *onCourt = EntryOffence(p, 4);
    // The entry offence 4 is still set, so it is the offence type alone that stops the
    // calculation.
    onCourt->OffenceType = 2;
    onCourt->Code = 7;
    onCourt->CalculateOffence();
    EXPECT_EQ(onCourt->Code, 7);

    TCodeViolation *noPlayer = EntryOffence(nullptr, 4);
    noPlayer->Code = 7;
    noPlayer->CalculateOffence();
    EXPECT_EQ(noPlayer->Code, 7);

    // Without the information records there is no prize money to read.
    ClearModel();
    // Clearing the model removed the first player as well, so a new one is needed. The violation
    // is built with Violation() because EntryOffence() would create the information records again.
    p = NewPlayer(1, "Ann");
    TCodeViolation *uninformed = Violation(p);
    uninformed->OffenceType = cvoEntryOffence;
    uninformed->EntryOffence = 4;
    uninformed->Code = 7;
    uninformed->CalculateOffence();
    EXPECT_EQ(uninformed->Code, 7);
}

TEST_F(CodeViolationTest, AutoAppealByCodeAndReason)
{
    struct Case {
        int Code;
        int Reason;
        bool Expected;
    };
    // The answer needs both values. Reason 3 is accepted for 101 but not for 103, and code 107
    // accepts reason 3 but not 2. Even neighbouring codes differ: 102 accepts reason 5, 112 does
    // not.
    const Case cases[] = {
        {101, 2, true},  {101, 3, true},  {101, 5, true},  {101, 1, false}, {101, 4, false}, {102, 5, true},
        {105, 2, true},  {106, 3, true},  {106, 0, false}, {107, 3, true},  {107, 2, false}, {108, 3, true},
        {111, 3, true},  {112, 5, false}, {131, 3, true},  {132, 3, true},  {135, 3, true},  {136, 3, true},
        {136, 2, false}, {103, 3, false}, {104, 2, false}, {104, 3, false}, {104, 5, false}, {109, 3, false},
        {110, 3, false}, {0, 3, false},
    };
    TCodeViolation *v = T.CodeViolations->Add();
    for (const Case &c : cases) {
        v->Code = c.Code;
        v->Reason = c.Reason;
        EXPECT_EQ(v->AutoAppeal(), c.Expected) << c.Code << "/" << c.Reason;
    }
}

TEST_F(CodeViolationTest, ITFReportSectionByOffence)
{
    struct Case {
        int OffenceType;
        int EntryOffence;
        const char *Expected;
    };
    // The entry offence counts only with offence type 1: 4 gives "D" there but "A" with type 2.
    // Offences 4 and 6 share "D", 5 and 7 share "E", and values without a section of their own
    // fall back to "A".
    const Case cases[] = {
        {1, 1, "B"}, {1, 2, "A"}, {1, 3, "C"},  {1, 4, "D"}, {1, 5, "E"}, {1, 6, "D"},
        {1, 7, "E"}, {1, 0, "A"}, {1, 51, "A"}, {0, 1, "A"}, {2, 4, "A"}, {2, 5, "A"},
    };
    TCodeViolation *v = T.CodeViolations->Add();
    for (const Case &c : cases) {
        v->OffenceType = c.OffenceType;
        v->EntryOffence = c.EntryOffence;
        EXPECT_EQ(v->ITFReportSection(), QString::fromLatin1(c.Expected)) << c.OffenceType << "/" << c.EntryOffence;
    }
}

TEST_F(CodeViolationTest, FindEntryOffenceIgnoresOnCourtViolations)
{
    TPlayer *ann = NewPlayer(1, "Ann");
    TPlayer *bea = NewPlayer(2, "Bea");
    TEvent *singles = NewEvent(1, "MS");
    TEvent *doubles = NewEvent(2, "MD");
    TCodeViolationList list;
    auto add = [&](TPlayer *p, TEvent *e, int offenceType) {
        TCodeViolation *v = Violation(p);
        v->Event = e;
        v->OffenceType = offenceType;
        list.Add(v);
        return v;
    };
    // An on-court violation with the right player and event stands first, so a find that ignored
    // the offence type would return this one.
    add(ann, singles, 2);
    add(bea, singles, 1);
    add(ann, doubles, 1);
    TCodeViolation *wanted = add(ann, singles, 1);
    // A second match behind the wanted one: the find has to return the earlier of the two.
    add(ann, singles, 1);
    EXPECT_EQ(list.FindEntryOffence(ann, singles), wanted);
    // Bea and the doubles both occur in the list, but not in the same violation, so nothing is
    // found.
    EXPECT_EQ(list.FindEntryOffence(bea, doubles), nullptr);
    EXPECT_EQ(TCodeViolationList().FindEntryOffence(ann, singles), nullptr);
}

TEST_F(CodeViolationTest, TotalFinesSumsExactly)
{
    EXPECT_EQ(TCodeViolationList().TotalFines(), Currency());
    TCodeViolationList list;
    // In binary floating point 0.1 + 0.2 is not exactly 0.3; the sum has to come out as exactly
    // 12.8 in Currency.
    for (double fine : {0.1, 0.2, 12.5}) {
        TCodeViolation *v = T.CodeViolations->Add();
        v->Fine = Currency::FromDouble(fine);
        list.Add(v);
    }
    EXPECT_EQ(list.TotalFines(), Currency::FromDouble(12.8));
}

TEST_F(CodeViolationTest, SortByPlayerMatchAndOrder)
{
    // The last names differ only in case and must count as equal, so that the first name decides.
    // A case-sensitive order would put "Smith" before "smith".
    TPlayer *smith = NewPlayer(1, "smith", "Ann");
    TPlayer *smithB = NewPlayer(2, "Smith", "bea");
    TPlayer *adams = NewPlayer(3, "Adams", "Zoe");
    TMatch *m5 = NewMatch(5, nullptr);
    TMatch *m3 = NewMatch(3, nullptr);
    TCodeViolationList list;
    for (TCodeViolation *v : {Violation(smithB, m3, 1), Violation(smith, m5, 2), Violation(smith, m5, 1),
                              Violation(smith, nullptr, 9), Violation(adams, m5, 1), Violation(smith, m3, 4)})
        list.Add(v);
    list.Sort();
    // Within one player the violation without a match comes first in spite of its sort order 9.
    // Match 3 then comes before match 5, and the sort order decides only within the same match.
    EXPECT_EQ(Names(list), (QStringList{"Adams Zoe 5/1", "smith Ann 0/9", "smith Ann 3/4", "smith Ann 5/1",
                                        "smith Ann 5/2", "Smith bea 3/1"}));
}

TEST_F(CodeViolationTest, SortITFBySectionDayThenPlayer)
{
    TPlayer *ann = NewPlayer(1, "Brown", "Ann");
    TPlayer *zoe = NewPlayer(2, "Adams", "Zoe");
    auto add = [&](TPlayer *p, int offenceType, int entryOffence, TDateTime date) {
        TCodeViolation *v = Violation(p);
        v->OffenceType = offenceType;
        v->EntryOffence = entryOffence;
        v->Date = date;
        return v;
    };
    // Two times on the same day: the violation at 9:00 belongs to Brown and the one at 18:00 to
    // Adams, so sorting by time would reverse the expected order.
    const TDateTime day1 = EncodeDateTime(2026, 5, 1, 18, 0);
    const TDateTime day1Early = EncodeDateTime(2026, 5, 1, 9, 0);
    const TDateTime day2 = EncodeDate(2026, 5, 2);
    TCodeViolation *dAnn = add(ann, 1, 4, day1);
    // Offence type 2 puts this into section "A", as type 0 does for aZoe below. The section ranks
    // before the day, so even this later violation precedes bZoe in "B".
    TCodeViolation *aAnnLater = add(ann, 2, 0, day2);
    TCodeViolation *bZoe = add(zoe, 1, 1, day1);
    TCodeViolation *aZoe = add(zoe, 0, 3, day1);
    TCodeViolation *aAnnSameDay = add(ann, 2, 0, day1Early);
    TCodeViolationList list;
    for (TCodeViolation *v : {dAnn, aAnnLater, bZoe, aZoe, aAnnSameDay})
        list.Add(v);
    list.SortITF();
    // Within one day the time does not count: Adams before Brown.
    EXPECT_EQ(list.Raw(), (std::vector<TCodeViolation *>{aZoe, aAnnSameDay, aAnnLater, bZoe, dAnn}));
}

TEST_F(CodeViolationTest, SortsTakeAViolationWithoutPlayerAsEmptyNames)
{
    TPlayer *ann = NewPlayer(1, "Ann");
    TCodeViolation *named = Violation(ann);
    // Added second, so the sort really has to move it: empty names come before "Ann".
    TCodeViolation *nobody = Violation(nullptr);
    TCodeViolationList list;
    list.Add(named);
    list.Add(nobody);
    list.Sort();
    EXPECT_EQ(list.Raw(), (std::vector<TCodeViolation *>{nobody, named}));
    list.SortITF();
    EXPECT_EQ(list.Raw(), (std::vector<TCodeViolation *>{nobody, named}));
}

TEST_F(CodeViolationTest, SaveIsNeverBatched)
{
    std::vector<TCodeViolation *> saved;
    T.OnSaveCodeViolation = [&](TCodeViolation *v) { saved.push_back(v); };
    TCodeViolation *v = T.CodeViolations->Add();
    T.Transaction->BeginTransaction();
    v->Save();
    // Checked while the transaction is still open: the callback fires during Save and does not
    // wait for the commit.
    EXPECT_EQ(saved, std::vector<TCodeViolation *>{v});
    T.Transaction->Commit();
}

TEST_F(CodeViolationTest, DeleteLeavesEveryOwnerAndAnnouncesItself)
{
    TPlayer *ann = NewPlayer(1, "Ann");
    TMatch *m = NewMatch(10, nullptr);
    TSubMatch *rubber = T.SubMatches->Add();
    TCodeViolation *v = Violation(ann, m);
    v->SetSubMatch(rubber);
    TCodeViolation *other = Violation(ann, m);
    std::vector<TCodeViolation *> deleted;
    // The callback runs after the violation has left its owners, so a handler can no longer learn
    // from it whose violation it was.
    T.OnDeleteCodeViolation = [&](TCodeViolation *x) {
        EXPECT_EQ(x->Match(), nullptr);
        EXPECT_EQ(x->Player(), nullptr);
        EXPECT_EQ(x->SubMatch(), nullptr);
        deleted.push_back(x);
    };
    T.Transaction->BeginTransaction();
    v->Delete();
    T.Transaction->Commit();
    // The pointer is only compared here; after Delete the violation must not be read any more.
    EXPECT_EQ(deleted, std::vector<TCodeViolation *>{v});
    EXPECT_EQ(T.CodeViolations->Count(), 1);
    // The second violation has the same player and match and must stay in both lists.
    EXPECT_EQ(ann->CodeViolations.Raw(), std::vector<TCodeViolation *>{other});
    EXPECT_EQ(m->CodeViolations.Raw(), std::vector<TCodeViolation *>{other});
    EXPECT_EQ(rubber->CodeViolations.Count(), 0);
}

TEST_F(CodeViolationTest, DeletingAnOwnerDeletesOrReleasesItsViolations)
{
    TPlayer *ann = NewPlayer(1, "Ann");
    TPlayer *bea = NewPlayer(2, "Bea");
    TMatch *m = NewMatch(10, nullptr);
    TSubMatch *rubber = T.SubMatches->Add();
    TOfficial *umpire = T.Officials->Add();
    TEvent *event = NewEvent(1, "MS");
    TCodeViolation *ofRubber = Violation(bea);
    ofRubber->SetSubMatch(rubber);
    TCodeViolation *entryOffence = Violation(bea);
    entryOffence->OffenceType = cvoEntryOffence;
    entryOffence->Event = event;
    entryOffence->Official = umpire;
    TCodeViolation *ofAnn = Violation(ann, m);
    int deleted = 0;
    T.OnDeleteCodeViolation = [&](TCodeViolation *) { ++deleted; };

    // A sub match takes its violations with it, and they also leave the player's list: Bea keeps
    // only the entry offence.
    rubber->Delete();
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(bea->CodeViolations.Raw(), std::vector<TCodeViolation *>{entryOffence});

    // An official and an event only let go: the violation lives on with both fields null, and the
    // count of deletions stays at 1.
    umpire->Delete();
    event->Delete();
    EXPECT_EQ(entryOffence->Official, nullptr);
    EXPECT_EQ(entryOffence->Event, nullptr);
    EXPECT_EQ(deleted, 1);

    // Deleting the player deletes the violation too, and the match that is still there loses it
    // from its list.
    ann->Delete();
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(m->CodeViolations.Count(), 0);
    // Looks for the pointer value only, since the violation is already deleted. Of the three
    // violations just the entry offence remains.
    EXPECT_EQ(T.CodeViolations->IndexOf(ofAnn), -1);
    EXPECT_EQ(T.CodeViolations->Count(), 1);
}
