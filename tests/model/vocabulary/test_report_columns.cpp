// Report columns: the four fixed tables (counts, order, captions, print
// captions, alignments, widths), the match captions that follow the sport
// and court word, the print-caption fallback, copies and look-ups.

#include "model/model_fixture.h"

#include "model/base/lists.h"
#include "model/vocabulary/report_column.h"
#include "model/vocabulary/sports.h"

#include <QStringList>
#include <vector>

namespace {

// One expected column. Position and ID are kept apart because the tables are not in ID order: in
// the entry table, position 8 holds column 299.
struct ColumnCase {
    int Position; // 1-based position in the collection
    int ID;
    const char *Caption;
    const char *PrintCaption; // as read
    TAlignment Alignment;
    int Width;
    int PrintWidth;
};

// Checks only the positions listed, so a test can sample a long table. The number of columns and
// their full order need separate checks, through Count and ColumnIDs.
void ExpectColumns(const TReportColumns &columns, const std::vector<ColumnCase> &cases)
{
    for (const ColumnCase &c : cases) {
        // Adds the position to any failure message below, since the line number alone would not
        // tell which case failed.
        SCOPED_TRACE(testing::Message() << "position " << c.Position);
        const TReportColumn *col = columns.Items(c.Position - 1);
        // ASSERT leaves only this helper, not the test that called it. It keeps the lines below
        // from following a null pointer when the table is shorter than expected.
        ASSERT_NE(col, nullptr);
        EXPECT_EQ(col->ColumnID, c.ID);
        EXPECT_EQ(col->Caption, QString::fromLatin1(c.Caption));
        // Read through the method and not a field, so that a column without a print caption of its
        // own is expected to answer with its caption, as "No." does.
        EXPECT_EQ(col->PrintCaption(), QString::fromLatin1(c.PrintCaption));
        EXPECT_EQ(col->Alignment, c.Alignment);
        EXPECT_EQ(col->Width, c.Width);
        EXPECT_EQ(col->PrintWidth, c.PrintWidth);
    }
}

// Collects the IDs in collection order, so that a single vector comparison covers the count, the
// order and the IDs together.
std::vector<int> ColumnIDs(const TReportColumns &columns)
{
    std::vector<int> ids;
    for (const TReportColumn *c : columns)
        ids.push_back(c->ColumnID);
    return ids;
}

// GoogleTest makes a new fixture object for each test, so Columns starts afresh each time and a
// test fills it with the Init method it needs.
class ReportColumnsTest : public ModelTest {
protected:
    TReportColumns Columns; // as the print dialog makes it: no tournament
};

} // namespace

TEST_F(ReportColumnsTest, EntryColumnsOfTheTournament)
{
    // These columns come with the fixture's tournament; the test does not call InitEntryColumns
    // itself.
    const TReportColumns &c = *T.EntryColumns;
    ASSERT_EQ(c.Count(), 126);
    // Twelve samples out of 126, including the first and the last. They cover the three
    // alignments, captions broken by \r, an empty caption, and print captions that differ from the
    // screen, such as "Av." for "Availability".
    ExpectColumns(c, {
                         {1, 1, "No.", "No.", taRightJustify, 26, 30},
                         {3, 2, "", "", taLeftJustify, 20, 20},
                         {8, 299, "Availability", "Av.", taRightJustify, 30, 30},
                         {16, 207, "Main\rDraw\rStatus", "Main\rDraw\rStatus", taLeftJustify, 38, 50},
                         {22, 10, "Rating", "RT", taRightJustify, 50, 40},
                         {33, 41, "7 day\rAcc\rPoints", "7d Acc.Pts", taRightJustify, 55, 60},
                         {40, 23, "Entered", "Entered", taCenter, 55, 40},
                         {94, 205, "Lost in\rRound", "Lost in\rRound", taCenter, 60, 60},
                         {103, 91, "RGJUAK", "RGJUAK", taRightJustify, 30, 30},
                         {109, 83, "Age Group", "Age Group", taRightJustify, 50, 25},
                         {116, 151, "Weight Ch.", "Weight Ch.", taLeftJustify, 50, 50},
                         {126, 122, "G%", "G%", taRightJustify, 50, 50},
                     });
}

TEST_F(ReportColumnsTest, EntryColumnIDsInTheirOrder)
{
    Columns.InitEntryColumns();
    const std::vector<int> expected = {
        1,   8,   2,   57, 93,  70, 3,  299, 98, 4,   55,  56,  202, 209, 203, 207, 208, 7,   50,  51,  9,
        10,  12,  11,  13, 14,  15, 16, 18,  17, 211, 59,  41,  199, 19,  20,  204, 22,  47,  23,  24,  25,
        206, 210, 26,  34, 27,  28, 64, 65,  68, 69,  66,  71,  72,  85,  86,  73,  74,  75,  76,  77,  87,
        105, 88,  67,  30, 31,  32, 29, 201, 33, 38,  39,  107, 108, 40,  42,  43,  48,  35,  36,  112, 113,
        60,  61,  62,  63, 109, 52, 53, 54,  58, 205, 44,  45,  46,  110, 111, 99,  81,  82,  91,  92,  101,
        102, 103, 104, 83, 84,  89, 90, 97,  96, 95,  151, 49,  114, 115, 116, 117, 118, 119, 120, 121, 122,
    };
    // Comparing whole vectors also fixes the count at 126, so a new entry column has to be added
    // to the list at its exact place.
    EXPECT_EQ(ColumnIDs(Columns), expected);
    // Left- and centre-aligned columns; all others are right-aligned.
    int left = 0, centre = 0;
    for (const TReportColumn *col : Columns) {
        // Each comparison adds 0 or 1. With 54 left and 2 centred out of 126, the other 70 are
        // right-aligned.
        left += col->Alignment == taLeftJustify;
        centre += col->Alignment == taCenter;
    }
    EXPECT_EQ(centre, 2);
    EXPECT_EQ(left, 54);
}

TEST_F(ReportColumnsTest, WithdrawalColumns)
{
    Columns.InitWithdrawalColumns();
    ASSERT_EQ(Columns.Count(), 10);
    // Columns 8 and 9 stand before 6 and 7, so position 7 below is column 9 and position 9 is
    // column 7.
    EXPECT_EQ(ColumnIDs(Columns), (std::vector<int>{1, 2, 3, 4, 5, 8, 9, 6, 7, 10}));
    ExpectColumns(Columns,
                  {
                      {1, 1, "No.", "No.", taRightJustify, 26, 30},
                      {3, 3, "Member ID", "Member ID", taLeftJustify, 74, 80},
                      {5, 5, "Event\rand\rRound", "Event\rand\rRound", taLeftJustify, 60, 60},
                      {7, 9, "W/D\ror\rRet.", "W/D\ror\rRet.", taLeftJustify, 30, 30},
                      {9, 7, "Next weeks\rTournament", "Next weeks\rTournament", taLeftJustify, 120, 120},
                      {10, 10, "Medical\rCertificate\rIssued", "Medical\rCertificate\rIssued", taLeftJustify, 50, 50},
                  });
}

TEST_F(ReportColumnsTest, PlayerColumns)
{
    Columns.InitPlayerColumns();
    ASSERT_EQ(Columns.Count(), 9);
    EXPECT_EQ(ColumnIDs(Columns), (std::vector<int>{100, 39, 40, 102, 46, 99, 121, 122, 123}));
    ExpectColumns(Columns, {
                               {1, 100, "No.", "No.", taRightJustify, 26, 30},
                               {4, 102, "Nat", "Nat", taLeftJustify, 33, 33},
                               {5, 46, "Age Group", "Age Group", taLeftJustify, 50, 25},
                               {9, 123, "MxRnk", "MxRnk", taLeftJustify, 30, 30},
                           });
}

TEST_F(ReportColumnsTest, MatchColumnsReplaceWhatWasThere)
{
    // Filled first on purpose: if InitMatchColumns appended instead of replacing, the count would
    // be 9 + 15 = 24.
    Columns.InitPlayerColumns();
    Columns.InitMatchColumns();
    ASSERT_EQ(Columns.Count(), 15);
    // An ID has meaning only within its own table: column 1 is "ID" here but "No." among the entry
    // columns. There is no column 12, which the look-up test relies on.
    EXPECT_EQ(ColumnIDs(Columns), (std::vector<int>{1, 6, 2, 3, 7, 8, 9, 4, 5, 10, 11, 13, 14, 20, 21}));
    for (const TReportColumn *col : Columns)
        EXPECT_EQ(col->Alignment, taLeftJustify) << col->ColumnID;
    ExpectColumns(Columns, {
                               {1, 1, "ID", "ID", taLeftJustify, 30, 30},
                               {4, 3, "Nr", "Nr", taLeftJustify, 40, 40},
                               {8, 4, "Team 1", "Team 1", taLeftJustify, 260, 260},
                               {10, 10, "Score", "Score", taLeftJustify, 140, 140},
                               {11, 11, "Duration", "Dur.", taLeftJustify, 30, 30},
                               {15, 21, "Finish", "Finish", taLeftJustify, 50, 50},
                           });
}

TEST_F(ReportColumnsTest, MatchCaptionsFollowTheSportAndCourtWordOfTheCall)
{
    // Sport and CourtWord are set on the tournament; the other three are the captions expected for
    // columns 7, 13 and 14.
    struct SportCase {
        int Sport;
        const char *CourtWord;
        const char *Court, *Umpire, *ServiceJudge;
    };
    // The two inputs work independently. The court word alone decides column 7, with "Court"
    // standing in for an empty word, while the sport decides the two official captions. Judo and
    // badminton share the tennis words for these.
    const SportCase cases[] = {
        {SportTennis, "Court", "Court", "Umpire", "Service Judge"},
        {SportSquash, "Court", "Court", "Referee", "Marker"},
        {SportTableTennis, "Table", "Table", "Umpire", "Assistant-Umpire"},
        {SportJudo, "Mat", "Mat", "Umpire", "Service Judge"},
        {SportBadminton, "", "Court", "Umpire", "Service Judge"},
    };
    for (const SportCase &c : cases) {
        SCOPED_TRACE(c.Sport);
        T.Sport = static_cast<unsigned char>(c.Sport);
        T.CourtWords[0] = QString::fromLatin1(c.CourtWord);
        // The tournament has to be passed here, because Columns was made without one and would
        // otherwise fall back to the tennis words.
        Columns.InitMatchColumns(&T);
        EXPECT_EQ(Columns.ItemByID(7)->Caption, QString::fromLatin1(c.Court));
        EXPECT_EQ(Columns.ItemByID(13)->Caption, QString::fromLatin1(c.Umpire));
        EXPECT_EQ(Columns.ItemByID(14)->Caption, QString::fromLatin1(c.ServiceJudge));
    }
    // A later change of the word does not reach the columns made before.
    T.CourtWords[0] = QStringLiteral("Table");
    // The captions are text taken when the columns are made, so a change of sport or court word
    // needs another InitMatchColumns call to show.
    EXPECT_EQ(Columns.ItemByID(7)->Caption, QStringLiteral("Court"));

    // Without a tournament given, the collection's own one decides; one
    // that has none takes the tennis words, whatever tournament is open.
    T.Sport = static_cast<unsigned char>(SportSquash);
    Columns.InitMatchColumns();
    EXPECT_EQ(Columns.ItemByID(7)->Caption, QStringLiteral("Court"));
    EXPECT_EQ(Columns.ItemByID(13)->Caption, QStringLiteral("Umpire"));
    // With T as its own tournament, the same call without an argument now finds both settings:
    // "Table" from the court word set above and "Referee" from squash.
    TReportColumns owned(&T);
    owned.InitMatchColumns();
    EXPECT_EQ(owned.ItemByID(7)->Caption, QStringLiteral("Table"));
    EXPECT_EQ(owned.ItemByID(13)->Caption, QStringLiteral("Referee"));
}

TEST_F(ReportColumnsTest, LookUpCopyAndAssign)
{
    Columns.InitMatchColumns();
    // An unknown ID gives nullptr, so callers must check before using the result.
    EXPECT_EQ(Columns.ItemByID(0), nullptr);
    EXPECT_EQ(Columns.ItemByID(12), nullptr);
    EXPECT_EQ(Columns.ItemByID(6), Columns.Items(1)); // by ColumnID, not position

    TReportColumns other;
    EXPECT_EQ(other.AddColumn(nullptr), nullptr);
    // AddColumn returns the new copy, which can be changed without touching the column in Columns.
    TReportColumn *copy = other.AddColumn(Columns.ItemByID(2));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->ColumnID, 2);
    EXPECT_EQ(copy->Caption, QStringLiteral("Event"));
    EXPECT_EQ(copy->PrintCaption(), QStringLiteral("Event"));
    EXPECT_EQ(copy->Width, 150);
    EXPECT_EQ(copy->PrintWidth, 150);
    // The fallback was copied as a print caption of its own.
    copy->Caption = QStringLiteral("Competition");
    EXPECT_EQ(copy->PrintCaption(), QStringLiteral("Event"));

    TReportColumn *empty = other.Add();
    EXPECT_EQ(empty->ColumnID, 0);
    EXPECT_TRUE(empty->Caption.isEmpty());
    EXPECT_EQ(empty->Alignment, taLeftJustify);
    const QString notAColumn = QStringLiteral("x");
    // A source that is not a column, or is null, leaves the target as it was: the ID stays 0 and
    // the print caption stays empty.
    empty->Assign(&notAColumn);
    empty->Assign(static_cast<const TReportColumn *>(nullptr));
    EXPECT_EQ(empty->ColumnID, 0);
    EXPECT_TRUE(empty->PrintCaption().isEmpty());
    // Column 11 is chosen because its two captions differ, which shows that Assign carries over
    // both.
    empty->Assign(Columns.ItemByID(11));
    EXPECT_EQ(empty->Caption, QStringLiteral("Duration"));
    EXPECT_EQ(empty->PrintCaption(), QStringLiteral("Dur."));
}

TEST_F(ReportColumnsTest, ChosenColumnList)
{
    Columns.InitWithdrawalColumns();
    TReportColumnList chosen;
    chosen.Add(Columns.ItemByID(2));
    chosen.Add(Columns.ItemByID(10));
    EXPECT_EQ(chosen.GetEntryColumn(1)->ColumnID, 10);
    // Replaces the first entry in place, so the list still holds two columns and index 2 below is
    // the first one past the end.
    chosen.SetEntryColumn(0, Columns.ItemByID(4));
    EXPECT_EQ(chosen.GetEntryColumn(0)->ColumnID, 4);
    EXPECT_THROW(chosen.GetEntryColumn(2), EListError);
    // Refilling Columns replaces the columns the list points to, so from here on the list is only
    // cleared and counted and its entries are not read.
    Columns.InitPlayerColumns(); // the list owns nothing; it is the caller's to clear
    chosen.Clear();
    EXPECT_EQ(chosen.Count(), 0);
}
