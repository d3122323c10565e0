#include "platform/image_list.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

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
