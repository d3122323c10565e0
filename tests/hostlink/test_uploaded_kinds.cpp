// The uploaded kinds' table is read by record kind: a second row of an
// existing record type (a team is a TPlayer in the model) takes its own
// record kind's saves and no other's, and rows that would read alike do not
// compile.

#include "hostlink/uploaded_kinds.h"
#include "model/people/payment.h"
#include "model/people/player.h"

#include <gtest/gtest.h>

namespace {

// The table as it would read with teams uploaded too.
constexpr TUploadKind Team = TUploadKind(8);
constexpr TUploadRow WithTeams[] = {
    {TUploadKind::Match, TRecordKind::Match, false},
    {TUploadKind::Player, TRecordKind::Player, false},
    {Team, TRecordKind::Team, false},
    {TUploadKind::Payment, TRecordKind::Payment, false},
    {TUploadKind::NewPayment, TRecordKind::Payment, true},
};
static_assert(UploadRowsAreDistinct(WithTeams));
// The table's own rows read one way, and a player's type stands for one
// uploaded record kind.
static_assert(UploadRowsAreDistinct(UploadRows));
static_assert(UploadRecordKindsOfType<TPlayer>() == 1);
static_assert(UploadRecordKindsOfType<TPayment>() == 1);

TEST(UploadedKinds, AKindIsFoundByTheRecordKindSavedNotByTheRecordsType)
{
    struct TCase {
        TRecordKind RecordKind;
        bool MadeAtStation;
        bool Found;
        TUploadKind Expected;
    };
    const TCase cases[] = {
        {TRecordKind::Player, false, true, TUploadKind::Player},
        {TRecordKind::Player, true, true, TUploadKind::Player},
        {TRecordKind::Team, false, true, Team},
        {TRecordKind::Team, true, true, Team},
        {TRecordKind::Payment, false, true, TUploadKind::Payment},
        {TRecordKind::Payment, true, true, TUploadKind::NewPayment},
        {TRecordKind::Match, false, true, TUploadKind::Match},
        {TRecordKind::Court, false, false, TUploadKind{}},
    };
    for (const TCase &c : cases) {
        bool found = false;
        EXPECT_EQ(FindUploadKind(WithTeams, c.RecordKind, c.MadeAtStation, &found), c.Expected)
            << int(c.RecordKind) << ' ' << c.MadeAtStation;
        EXPECT_EQ(found, c.Found) << int(c.RecordKind);
    }
}

TEST(UploadedKinds, TheTablesRecordsGoToTheirRowsByRecordKindAndHostID)
{
    EXPECT_EQ(UploadKindOf(TRecordKind::Player, 5), TUploadKind::Player);
    EXPECT_EQ(UploadKindOf(TRecordKind::Payment, 5), TUploadKind::Payment);
    EXPECT_EQ(UploadKindOf(TRecordKind::Payment, 0), TUploadKind::NewPayment);
    EXPECT_EQ(UploadKindOf(TRecordKind::MatchWarning, -1), TUploadKind::NewMatchWarning);
    // Teams are not uploaded: a team's save finds no row, whatever its type.
    bool found = true;
    FindUploadKind(UploadRows, TRecordKind::Team, false, &found);
    EXPECT_FALSE(found);
    TPlayer player;
    player.ID = 12;
    EXPECT_EQ(UploadKindOf(player), TUploadKind::Player);
}

TEST(UploadedKinds, RowsThatWouldReadAlikeAreRefused)
{
    // A second row of the player's record kind for records with a host ID:
    // which one a player's save took would depend on the rows' order.
    constexpr TUploadRow twoPlayerRows[] = {
        {TUploadKind::Player, TRecordKind::Player, false},
        {Team, TRecordKind::Player, false},
    };
    static_assert(!UploadRowsAreDistinct(twoPlayerRows));
    // A number used twice would make the journal's lines ambiguous.
    constexpr TUploadRow oneNumberTwice[] = {
        {TUploadKind::Player, TRecordKind::Player, false},
        {TUploadKind::Player, TRecordKind::Team, false},
    };
    static_assert(!UploadRowsAreDistinct(oneNumberTwice));
    EXPECT_FALSE(UploadRowsAreDistinct(twoPlayerRows));
    EXPECT_FALSE(UploadRowsAreDistinct(oneNumberTwice));
    EXPECT_TRUE(UploadRowsAreDistinct(UploadRows));
}

} // namespace
