#include "platform/image_list.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

TEST(ImageList, StripIsCutIntoPicturesOfTheListsSize)
{
    QImage strip(3 * 21 + 5, 14, QImage::Format_RGB32);
    for (int i = 0; i < 4; ++i)
        for (int y = 0; y < 14; ++y)
            for (int x = i * 21; x < std::min(strip.width(), (i + 1) * 21); ++x)
                strip.setPixelColor(x, y, QColor(50 * i, 0, 0));
    TImageList flags(21, 14);
    flags.Add(QPixmap(21, 14));
    EXPECT_EQ(flags.AddStrip(strip), 1);
    // The five pixels left over make no picture.
    ASSERT_EQ(flags.Count(), 4);
    for (int i = 0; i < 3; ++i) {
        const QImage img = flags.Image(1 + i).toImage();
        EXPECT_EQ(img.size(), QSize(21, 14));
        EXPECT_EQ(img.pixelColor(20, 13), QColor(50 * i, 0, 0)) << i;
    }
    EXPECT_EQ(flags.AddStrip(QImage(20, 14, QImage::Format_RGB32)), -1);
    EXPECT_EQ(flags.Count(), 4);
}

TEST(ImageList, DrawsByIndexAndNothingOutOfRange)
{
    TImageList icons(16, 16);
    QPixmap big(32, 32);
    big.fill(Qt::red);
    EXPECT_EQ(icons.Add(big), 0);
    EXPECT_EQ(icons.Image(0).size(), QSize(16, 16));
    EXPECT_TRUE(icons.Image(1).isNull());
    EXPECT_TRUE(icons.Image(-1).isNull());

    QImage canvas(40, 20, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter p(&canvas);
    icons.Draw(p, 2, 3, 0);
    icons.Draw(p, 20, 3, 1);
    icons.Draw(p, 20, 3, -1);
    p.end();
    EXPECT_EQ(canvas.pixelColor(2, 3), QColor(Qt::red));
    EXPECT_EQ(canvas.pixelColor(17, 18), QColor(Qt::red));
    EXPECT_EQ(canvas.pixelColor(18, 3), QColor(Qt::white));
    EXPECT_EQ(canvas.pixelColor(25, 10), QColor(Qt::white));
}

// Pictures made when first needed are the same pictures at the same
// numbers: each is made once, the first time it is asked for or drawn,
// and those never asked for are never made.
TEST(ImageList, PicturesOfASourceAreMadeWhenFirstNeeded)
{
    TImageList icons(16, 16);
    EXPECT_EQ(icons.Add(QPixmap(16, 16)), 0);
    std::vector<int> made;
    EXPECT_EQ(icons.AddPictures(3,
                                [&made](int index) {
                                    made.push_back(index);
                                    QPixmap picture(32, 32);
                                    picture.fill(QColor(10 + 40 * index, 0, 0));
                                    return picture;
                                }),
              1);
    QPixmap last(16, 16);
    last.fill(Qt::blue);
    EXPECT_EQ(icons.Add(last), 4);
    EXPECT_EQ(icons.Count(), 5);
    EXPECT_TRUE(made.empty());

    // Asked for, scaled to the list's size as Add scales; asked again, not
    // made again.
    const QImage second = icons.Image(2).toImage();
    EXPECT_EQ(second.size(), QSize(16, 16));
    EXPECT_EQ(second.pixelColor(8, 8), QColor(50, 0, 0));
    EXPECT_EQ(icons.Image(2).toImage(), second);
    EXPECT_EQ(made, std::vector<int>({1}));

    // Drawn.
    QImage canvas(16, 16, QImage::Format_RGB32);
    QPainter p(&canvas);
    icons.Draw(p, 0, 0, 3);
    p.end();
    EXPECT_EQ(canvas.pixelColor(8, 8), QColor(90, 0, 0));
    EXPECT_EQ(made, std::vector<int>({1, 2}));
    EXPECT_EQ(icons.Image(4).toImage().pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(made, std::vector<int>({1, 2}));

    // Cleared, nothing of the source is left.
    icons.Clear();
    EXPECT_EQ(icons.Count(), 0);
    EXPECT_TRUE(icons.Image(1).isNull());
    EXPECT_EQ(made, std::vector<int>({1, 2}));
}

// A loader fills the whole list once, the first time anything of it is
// asked for; what it adds comes before what is added after.
TEST(ImageList, ALoaderFillsTheListOnceWhenFirstAsked)
{
    struct TCase {
        const char *Name;
        std::function<void(TImageList &)> FirstUse;
    };
    const TCase cases[] = {
        {"Count", [](TImageList &l) { EXPECT_EQ(l.Count(), 2); }},
        {"Image", [](TImageList &l) { EXPECT_FALSE(l.Image(1).isNull()); }},
        {"Draw",
         [](TImageList &l) {
             QImage canvas(21, 14, QImage::Format_RGB32);
             QPainter p(&canvas);
             l.Draw(p, 0, 0, 0);
         }},
        {"Add", [](TImageList &l) { EXPECT_EQ(l.Add(QPixmap(21, 14)), 2); }},
    };
    for (const TCase &c : cases) {
        TImageList flags(21, 14);
        int loads = 0;
        flags.SetLoader([&loads](TImageList &list) {
            ++loads;
            // The loader's own calls see the list as it fills.
            EXPECT_EQ(list.Count(), 0);
            list.AddStrip(QImage(2 * 21, 14, QImage::Format_RGB32));
        });
        EXPECT_EQ(loads, 0) << c.Name;
        c.FirstUse(flags);
        EXPECT_EQ(loads, 1) << c.Name;
        EXPECT_GE(flags.Count(), 2) << c.Name;
        EXPECT_FALSE(flags.Image(0).isNull()) << c.Name;
        EXPECT_EQ(loads, 1) << c.Name;
    }

    // Cleared before its first use, the loader never runs.
    TImageList flags(21, 14);
    bool loaded = false;
    flags.SetLoader([&loaded](TImageList &) { loaded = true; });
    flags.Clear();
    EXPECT_EQ(flags.Count(), 0);
    EXPECT_FALSE(loaded);
}
