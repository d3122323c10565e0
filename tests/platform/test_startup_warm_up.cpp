// The start's warm-up thread: it ends by itself (its destructor waits for
// it, whether or not the program waited first), and a font asked for on
// the main thread meanwhile or afterwards is the font asked for without
// it.

#include "platform/startup_warm_up.h"

#include <QFont>
#include <QFontInfo>
#include <QImageReader>

#include <gtest/gtest.h>

TEST(StartUpWarmUp, FontsAskedForMeanwhileAreTheSameFonts)
{
    const QStringList families = {QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans")};
    QStringList during;
    {
        TStartUpWarmUp warmUp(families);
        for (const QString &family : families)
            during << QFontInfo(QFont(family)).family();
        warmUp.Wait();
        warmUp.Wait();
    }
    {
        // Destroyed without a wait.
        TStartUpWarmUp warmUp(families);
    }
    QStringList after;
    for (const QString &family : families)
        after << QFontInfo(QFont(family)).family();
    EXPECT_EQ(during, after);
    EXPECT_FALSE(after.first().isEmpty());
    // The image readers are there for the main thread.
    EXPECT_TRUE(QImageReader::supportedImageFormats().contains("bmp"));
}
