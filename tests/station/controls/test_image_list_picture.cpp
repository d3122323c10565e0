/*
 * Gives a small picture widget a list of two solid 16 by 16 icons and reads the pixels back from
 * grabs, so the chosen index shows up as a colour.
 */
#include "station/controls/image_list_picture.h"

#include "platform/image_list.h"

#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>

TEST(ImageListPicture, TakesTheListsSizeAndShowsItsPicture)
{
    TImageList icons(16, 16);
    QPixmap red(16, 16);
    red.fill(Qt::red);
    QPixmap green(16, 16);
    green.fill(Qt::green);
    icons.Add(red);
    icons.Add(green);

    TImageListPicture picture;
    EXPECT_EQ(picture.size(), QSize(32, 32));
    // Without a list nothing is drawn and the size stays.
    picture.grab();
    EXPECT_EQ(picture.size(), QSize(32, 32));
    picture.SetImageList(&icons);
    picture.SetImageIndex(1);
    // A first grab comes before the size check, so painting has already happened once.
    picture.grab();
    EXPECT_EQ(picture.size(), QSize(16, 16));
    const QImage shown = picture.grab().toImage();
    EXPECT_EQ(shown.pixelColor(8, 8), QColor(Qt::green));
    picture.SetImageIndex(0);
    EXPECT_EQ(picture.grab().toImage().pixelColor(0, 0), QColor(Qt::red));
}
