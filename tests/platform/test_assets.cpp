// The station's own pictures and sounds as the build leaves them in the
// program folder: the picture archive's entries, read and played as the
// station reads them, and the sound files.
#include "archive/archive.h"
#include "common/program_folder.h"
#include "model/vocabulary/country_table.h"
#include "platform/program_helpers.h"
#include "platform/wmf_player.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

namespace {

#ifdef FX_PROGRAM_DIR
// The slash is joined to the folder at compile time, so file names can be appended to Folder
// directly.
const QString Folder = QStringLiteral(FX_PROGRAM_DIR "/");
#else
const QString Folder;
#endif

// The program folder is shared by the whole process. Each test points it at the built assets and
// puts the old value back afterwards, so that tests running later are not affected.
class Assets : public ::testing::Test {
protected:
    void SetUp() override
    {
#ifndef FX_PROGRAM_DIR
        GTEST_SKIP() << "the assets are not built in this tree";
#endif
        FOld = ProgramFolder();
        SetProgramFolder(Folder);
    }
    void TearDown() override
    {
        SetProgramFolder(FOld);
    }

    // Draws onto a white image, so a spot the metafile leaves untouched reads as white. The
    // painter is ended before the image is returned, because it must not be active on it any
    // longer.
    static QImage Play(const TMetafile &AMetafile, QSize ASize)
    {
        QImage image(ASize, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        AMetafile.Play(painter, QRect(QPoint(0, 0), ASize));
        painter.end();
        return image;
    }

    // Sets the alpha byte to opaque, as qRgb does, so the result can be compared with a qRgb
    // colour directly.
    static QRgb At(const QImage &AImage, int AX, int AY)
    {
        return AImage.pixel(AX, AY) | 0xFF000000;
    }

private:
    QString FOld;
};

// Each channel has to be within the tolerance by itself, and a difference equal to it still
// passes. Alpha is ignored.
bool Near(QRgb A, QRgb B, int ATolerance)
{
    return std::abs(qRed(A) - qRed(B)) <= ATolerance && std::abs(qGreen(A) - qGreen(B)) <= ATolerance &&
           std::abs(qBlue(A) - qBlue(B)) <= ATolerance;
}

} // namespace

TEST_F(Assets, TheDutchFlagPlaysAsThreeBands)
{
    TMetafile flag;
    LoadGraphicFromDataFile(flag, QStringLiteral("flag\\NED.wmf"));
    ASSERT_FALSE(flag.Empty());
    EXPECT_TRUE(flag.Placeable());
    EXPECT_EQ(flag.Width(), 60);
    EXPECT_EQ(flag.Height(), 40);
    // Stretched as the scoreboard stretches a flag.
    const QImage image = Play(flag, QSize(390, 192));
    // The 192 rows make three bands of 64. Rows 30, 96 and 160 lie well inside them, away from the
    // edges, and x = 195 is the middle of the width.
    EXPECT_EQ(At(image, 195, 30), qRgb(174, 28, 40));
    EXPECT_EQ(At(image, 195, 96), qRgb(255, 255, 255));
    EXPECT_EQ(At(image, 195, 160), qRgb(33, 70, 139));
}

TEST_F(Assets, PenaltyCardsShowOneCardPerShidoFromTheLeft)
{
    struct TCase {
        int Shido;
        QRgb Places[3];
    };
    const QRgb yellow = qRgb(255, 212, 0), red = qRgb(216, 30, 30), none = qRgb(255, 255, 255);
    const TCase cases[] = {
        {1, {yellow, none, none}},
        {2, {yellow, yellow, none}},
        {3, {yellow, yellow, red}},
    };
    for (const TCase &c : cases) {
        TMetafile cards;
        LoadGraphicFromDataFile(cards, QStringLiteral("bmp\\GeleKaarten%1.wmf").arg(c.Shido));
        ASSERT_FALSE(cards.Empty()) << c.Shido;
        // All three share one frame, so a card keeps its size on the scoreboard.
        EXPECT_EQ(cards.Width(), 64) << c.Shido;
        EXPECT_EQ(cards.Height(), 31) << c.Shido;
        // Three times the frame's width gives each card place 64 pixels, so the centres are at x =
        // 32, 96 and 160, and 46 is half the height.
        const QImage image = Play(cards, QSize(192, 92));
        for (int place = 0; place < 3; ++place)
            EXPECT_EQ(At(image, 32 + 64 * place, 46), c.Places[place]) << c.Shido << " place " << place;
        EXPECT_EQ(At(image, 6, 46), qRgb(64, 64, 64)) << c.Shido; // the card's outline
    }
}

TEST_F(Assets, EveryFlagIsACountryOfTheTableAndItsCellInTheStripMatches)
{
    // Leads from a flag's file name to its place in the strip, as the row ID is also the cell
    // number.
    std::map<QString, int> idByCode;
    for (const TCountryRow &row : BuiltInCountryRows(13, 0))
        idByCode[row.Code] = row.ID;

    QImage strip;
    LoadGraphicFromDataFile(strip, QStringLiteral("flags.bmp"));
    // 257 cells of 21 by 14 pixels in a single row, 5397 pixels wide.
    ASSERT_EQ(strip.size(), QSize(257 * 21, 14));

    TArchive archive;
    archive.Open(Folder + QStringLiteral("FXNETWORK.DAT"));
    int flags = 0;
    for (int i = 0; i < archive.FAT().Count(); ++i) {
        const TArchiveFATEntry *entry = archive.FAT().GetFATEntry(i);
        if (entry->Path != QLatin1String("flag"))
            continue;
        ++flags;
        ASSERT_TRUE(entry->Name.endsWith(QLatin1String(".wmf"))) << entry->FullName().toStdString();
        // Cuts off the ".wmf" checked above, so "NED.wmf" becomes "NED".
        const QString code = entry->Name.chopped(4);
        // Must come before the idByCode[code] below, which would insert an unknown code with ID 0
        // and so compare the flag with the first cell.
        ASSERT_TRUE(idByCode.count(code)) << code.toStdString();
        TMetafile flag;
        LoadGraphicFromDataFile(flag, QStringLiteral("flag\\") + code + QStringLiteral(".wmf"));
        // The same design in both: the flag played smoothed into a cell's
        // size matches the cell inside its frame.
        QImage played(21, 14, QImage::Format_RGB32);
        played.fill(Qt::white);
        QPainter painter(&played);
        painter.setRenderHint(QPainter::Antialiasing);
        flag.Play(painter, QRect(0, 0, 21, 14));
        painter.end();
        // For example, a country with ID 51 has its cell from x = 51 * 21 = 1071.
        const int left = idByCode[code] * 21;
        int differing = 0;
        // Skips the one-pixel frame and compares the inner 19 by 12 pixels. The tolerance of 24
        // per channel leaves room for the smoothing at colour edges.
        for (int y = 1; y < 13; ++y)
            for (int x = 1; x < 20; ++x)
                differing += !Near(At(strip, left + x, y), At(played, x, y), 24);
        EXPECT_EQ(differing, 0) << code.toStdString();
    }
    // Without this, an archive holding no flags would pass, since the loop would have compared
    // nothing.
    EXPECT_GE(flags, 16);
    // Cells without a flag are plain grey.
    EXPECT_EQ(At(strip, 10, 7), qRgb(224, 224, 224));
}

TEST_F(Assets, EntryNamesKeepTheirBackslashes)
{
    TArchive archive;
    archive.Open(Folder + QStringLiteral("FXNETWORK.DAT"));
    for (const char *name : {"flags.bmp", "flag\\NED.wmf", "flag\\GER.wmf", "bmp\\GeleKaarten1.wmf",
                             "bmp\\GeleKaarten2.wmf", "bmp\\GeleKaarten3.wmf"}) {
        const int index = archive.FilenameToIndex(QLatin1String(name));
        ASSERT_GE(index, 0) << name;
        EXPECT_EQ(archive.FAT().GetFATEntry(index)->FullName(), QLatin1String(name));
    }
}

TEST_F(Assets, SoundsAreShortPcmWaves)
{
    for (int n = 1; n <= 5; ++n) {
        QFile file(Folder + QStringLiteral("wav/tune-%1.wav").arg(n));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << n;
        const QByteArray bytes = file.readAll();
        // The fixed offsets below assume the plain 44-byte header, with the sound data straight
        // after it.
        ASSERT_GT(bytes.size(), 44) << n;
        // WAVE numbers are stored low byte first. The uchar casts matter where char is signed: a
        // byte such as 0xFF would otherwise become -1 and spoil the bits above it.
        const auto u16 = [&](int AAt) { return quint16(uchar(bytes[AAt]) | (uchar(bytes[AAt + 1]) << 8)); };
        const auto u32 = [&](int AAt) { return quint32(u16(AAt)) | (quint32(u16(AAt + 2)) << 16); };
        EXPECT_EQ(bytes.left(4), "RIFF") << n;
        // The RIFF size leaves out the first eight bytes, which are the tag and the size itself.
        EXPECT_EQ(u32(4), quint32(bytes.size() - 8)) << n;
        EXPECT_EQ(bytes.mid(8, 8), "WAVEfmt ") << n;
        EXPECT_EQ(u16(20), 1) << n;  // PCM
        EXPECT_EQ(u16(22), 1) << n;  // mono
        EXPECT_EQ(u16(34), 16) << n; // bits
        EXPECT_EQ(bytes.mid(36, 4), "data") << n;
        // Data bytes divided by bytes per second. The cast to double keeps the fraction: 22050
        // bytes at 44100 per second is 0.5, where whole-number division would give 0.
        const double seconds = double(u32(40)) / u32(28);
        EXPECT_GT(seconds, 0.1) << n;
        EXPECT_LT(seconds, 2.0) << n;
    }
}

TEST_F(Assets, TheGeneratorMakesTheSameBytesEveryTime)
{
#ifndef FXASSETS_EXE
    GTEST_SKIP() << "fxassets is not built in this tree";
#else
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::map<QString, QByteArray> runs[2];
    for (int run = 0; run < 2; ++run) {
        const QString out = dir.filePath(QString::number(run));
        QProcess process;
        process.start(QStringLiteral(FXASSETS_EXE), {out + QStringLiteral("/pictures"), out + QStringLiteral("/wav")});
        ASSERT_TRUE(process.waitForFinished(60000));
        ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        QDirIterator it(out, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            // The key is relative to the run's own folder, so the same file has the same key in
            // both runs and the maps can be compared.
            runs[run][QDir(out).relativeFilePath(file.fileName())] = file.readAll();
        }
    }
    // Two empty runs would be equal as well, so this first makes sure that the generator wrote its
    // files.
    EXPECT_GT(runs[0].size(), 40u);
    EXPECT_TRUE(runs[0] == runs[1]);
#endif
}
