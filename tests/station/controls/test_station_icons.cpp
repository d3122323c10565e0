// The station's own pictures: every one the windows name by number is
// drawn in both lists' sizes, and what no window names stays empty.
#include "platform/image_list.h"
#include "platform/program_helpers.h"
#include "station/controls/station_icons.h"

#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

#include <set>

namespace {

// Pixels that are not fully transparent.
int Painted(const QPixmap &APixmap)
{
    // A picture without an alpha channel becomes fully opaque here and counts all its pixels. A
    // null pixmap gives a null image of height 0, so the loops below don't run and the result is
    // 0, the same as for a fully transparent picture.
    const QImage image = APixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    int painted = 0;
    // The comparison adds 0 or 1 for each pixel, however faint it is. A 16 by 16 picture can reach
    // 256 and a 32 by 32 one 1024, which is the scale for the limits used in the test.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            painted += qAlpha(image.pixel(x, y)) > 0;
    return painted;
}

} // namespace

TEST(StationIcons, EveryNamedPictureIsDrawnAndTheRestStayEmpty)
{
    // The numbers the windows, dialogs and tool bars use.
    const std::set<int> named = {siCalculate,
                                 siManual,
                                 siTennis,
                                 siBadminton,
                                 siSquash,
                                 siTableTennis,
                                 siJudo,
                                 siCourt,
                                 siBadmintonCourt,
                                 siSquashCourt,
                                 siTable,
                                 siMat,
                                 siLocation,
                                 siClub,
                                 siOfficial,
                                 siPayment,
                                 siDraws,
                                 siNextMatch,
                                 siCourtBusy,
                                 siCourtBusy + 1,
                                 siCourtBusy + 2,
                                 siCourtBusy + 3,
                                 siCourtBusy + 4,
                                 siCourtBusy + 5,
                                 siCourtBusy + 6,
                                 siDay,
                                 siWarning,
                                 siWeighInLarge,
                                 siPrint,
                                 siPrinted,
                                 siNote,
                                 siMoveUp,
                                 siMoveDown,
                                 siMatchProperties,
                                 siShowDraw,
                                 siClose,
                                 siFreeCourt,
                                 siMale,
                                 siFemale,
                                 siBreakClock,
                                 siSearch,
                                 siPhone,
                                 siPlayerMatches,
                                 siMobile,
                                 siScoreSheet,
                                 siMessageStatus0,
                                 siMessageStatus1,
                                 siMessageStatus2,
                                 siMessageStatus3,
                                 siMessageStatus100,
                                 siConnectionIdle,
                                 siConnectionBusy,
                                 siWeighIn,
                                 siLeagueTree,
                                 siEventNoDraws,
                                 siEventPartialSchedule,
                                 siEventNoSchedule,
                                 siEventScheduled,
                                 siEventNoRoster,
                                 siEventFinished,
                                 siEventNoPlayersInDraw};
    // One call fills both lists, and the same number stands for the same picture in each, so the
    // loop below can look up both with one index.
    TImageList small(16, 16), large(32, 32);
    FillStationImages(small, large);
    // These stop the test at once, because a list of another length would make the checks by
    // number below meaningless.
    ASSERT_EQ(small.Count(), StationSmallImageCount);
    ASSERT_EQ(large.Count(), StationLargeImageCount);
    for (int i = 0; i < small.Count(); ++i) {
        SCOPED_TRACE(i);
        if (named.count(i)) {
            // At least 21 of the 256 pixels must show, so a stray dot or two doesn't pass for a
            // picture.
            EXPECT_GT(Painted(small.Image(i)), 20);
            // The large list may be shorter than the small one. A number beyond its end is checked
            // in the small size only.
            if (i < large.Count()) {
                // The large picture has four times the area, so the limit is four times 20, about
                // 8 percent of the pixels in both sizes.
                EXPECT_GT(Painted(large.Image(i)), 80);
            }
        } else {
            // A picture drawn for a number that is not in the set fails here, so a new picture has
            // to be added to the set above as well.
            EXPECT_EQ(Painted(small.Image(i)), 0);
        }
    }
    // Pictures that mean different things look different.
    const auto same = [&](int a, int b) { return small.Image(a).toImage() == small.Image(b).toImage(); };
    // The comparison is made on the images' pixels, so two numbers drawn alike count as the same
    // picture.
    EXPECT_FALSE(same(siMale, siFemale));
    EXPECT_FALSE(same(siMoveUp, siMoveDown));
    EXPECT_FALSE(same(siCourt, siFreeCourt));
    // Each state of an event has a picture of its own, in both lists,
    // where the events tree and the match selection look for it.
    for (int status = 0; status < 7; ++status) {
        SCOPED_TRACE(status);
        // The index is tested against both ends of the large list before it is used to fetch a
        // picture, and a bad one ends the test.
        const int index = EventStatusImageIndex(status);
        ASSERT_GE(index, 0);
        ASSERT_LT(index, large.Count());
        EXPECT_GT(Painted(large.Image(index)), 80);
        // Starting at the next state compares each pair once, 21 pairs for seven states. The last
        // state, 6, has no partner left.
        for (int other = status + 1; other < 7; ++other)
            EXPECT_NE(large.Image(index).toImage(), large.Image(EventStatusImageIndex(other)).toImage()) << other;
    }
}
