// The program-wide helpers: the file-name cleaner, the pie segment and
// pictures read from a picture archive in the program folder.
#include "wmf_test_writer.h"

#include "archive/archive.h"
#include "archive/streams.h"
#include "common/program_folder.h"
#include "model/draws/draw_stats.h"
#include "platform/program_helpers.h"
#include "platform/wmf_player.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Keeps ProgramFolder() as it was.
class ProgramFolderGuard {
public:
    // The initialiser stores the current folder before the body replaces it. The destructor puts
    // it back on every way out of the scope, including an ASSERT that returns early, so no later
    // test inherits a temporary folder that is already gone.
    explicit ProgramFolderGuard(const QString &AFolder) : FOld(ProgramFolder()) { SetProgramFolder(AFolder); }
    ~ProgramFolderGuard() { SetProgramFolder(FOld); }

private:
    QString FOld;
};

// The path argument stays empty and the whole stored name, backslash included, is passed as the
// file name. The tests later look entries up by that same full string.
void AddEntry(TArchive &AArchive, const QString &AName, const QByteArray &ABytes)
{
    TMemoryStream stream(ABytes);
    AArchive.AddFileStreamAndSave(QString(), AName, stream);
}

// The format has to be named because a buffer has no file extension from which QImage could infer
// it.
QByteArray Encoded(const QImage &AImage, const char *AFormat)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    AImage.save(&buffer, AFormat);
    return bytes;
}

// A picture archive in a folder of its own, with a metafile, a bitmap and
// an entry that is no picture.
class DataFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        // The trailing slash is needed because file names are appended to the folder directly.
        Folder = Dir.path() + QLatin1Char('/');
        TArchive archive;
        archive.New(Folder + QStringLiteral("FXNETWORK.DAT"));
        TTestWmf wmf;
        // The null pen is created first and takes slot 0, the brush takes slot 1, and the two
        // Select calls use those slots. The rectangle is therefore plain blue up to its edges.
        wmf.Pen(5, 0, 0).Select(0).Brush(0, 0xFF0000FF).Select(1).Rectangle(0, 0, 100, 100);
        AddEntry(archive, QStringLiteral("flag\\TST.wmf"), wmf.Bytes());
        QImage strip(42, 14, QImage::Format_RGB32);
        strip.fill(0xFF00FF00);
        AddEntry(archive, QStringLiteral("flags.bmp"), Encoded(strip, "BMP"));
        // Four bytes end well before the 18 bytes of a metafile header, so this entry is found but
        // cannot be loaded.
        AddEntry(archive, QStringLiteral("bmp\\broken.wmf"), QByteArray("\x01\x00\x09\x00", 4));
        AddEntry(archive, QStringLiteral("broken.bmp"), QByteArray("BM no bitmap at all"));
        // Closed here because the tests open the same file again, through the loader or directly.
        archive.Close();
    }

    QTemporaryDir Dir;
    QString Folder;
};

} // namespace

TEST(ProgramHelpers, RemoveInvalidFileNameChars)
{
    struct TCase {
        QString Text, Expected;
    };
    // Unwanted characters are dropped, not replaced, so a text made of nothing else becomes empty.
    // The question mark stays, and so does U+2215, which looks like a slash but is another
    // character.
    const TCase cases[] = {
        {QStringLiteral("a/b:c?d"), QStringLiteral("abc?d")},
        {QStringLiteral("\"'*/:;<=>\\|"), QString()},
        {QStringLiteral("Matches 12-05 (Court 3).xlsx"), QStringLiteral("Matches 12-05 (Court 3).xlsx")},
        {QString::fromUtf16(u"Z\u00FCrich\u2215Gen\u00E8ve"), QString::fromUtf16(u"Z\u00FCrich\u2215Gen\u00E8ve")},
        {QString(), QString()},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(RemoveInvalidFileNameChars(c.Text), c.Expected) << c.Text.toStdString();
}

TEST(ProgramHelpers, Texts)
{
    EXPECT_EQ(MemberIDText, QStringLiteral("Member ID"));
    // The display name belongs to the whole process. EXPECT_EQ carries on after a mismatch, so the
    // old name is restored in that case too.
    const QString old = QGuiApplication::applicationDisplayName();
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Fixtra Network"));
    EXPECT_EQ(GetApplicationTitle(), QStringLiteral("Fixtra Network"));
    QGuiApplication::setApplicationDisplayName(old);
}

TEST(ProgramHelpers, DrawPieRunsFromAngle2CounterclockwiseToAngle1)
{
    // Quarters: upper right, upper left, lower left, lower right.
    struct TCase {
        double Angle1, Angle2;
        bool UpperRight, UpperLeft, LowerLeft, LowerRight;
    };
    // Angles count counterclockwise from 3 o'clock and the filled part starts at Angle2. For {270,
    // 90} it runs from 90 to 270 degrees, the left half; for {0, 180} from 180 to 360, the lower
    // half. Equal angles give the full circle, not an empty one.
    const TCase cases[] = {
        {0, 90, false, true, true, true}, // from 12 o'clock on round to 3 o'clock
        {90, 0, true, false, false, false}, {0, 180, false, false, true, true}, {270, 90, false, true, true, false},
        {0, 0, true, true, true, true},     {45, 45, true, true, true, true},
    };
    for (const TCase &c : cases) {
        QImage image(100, 100, QImage::Format_RGB32);
        image.fill(White);
        QPainter painter(&image);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(Black));
        DrawPie(painter, QPoint(50, 50), 40, c.Angle1, c.Angle2);
        painter.end();
        // Each sample point lies 20 pixels from the centre on both axes, about 28 in a straight
        // line. That is inside the radius of 40 and far from the straight edges, so rounding there
        // cannot change the answer.
        const auto filled = [&](int AX, int AY) { return At(image, AX, AY) == Black; };
        EXPECT_EQ(filled(70, 30), c.UpperRight) << c.Angle1 << " " << c.Angle2;
        EXPECT_EQ(filled(30, 30), c.UpperLeft) << c.Angle1 << " " << c.Angle2;
        EXPECT_EQ(filled(30, 70), c.LowerLeft) << c.Angle1 << " " << c.Angle2;
        EXPECT_EQ(filled(70, 70), c.LowerRight) << c.Angle1 << " " << c.Angle2;
        // This point is 45 pixels above the centre, 5 beyond the radius.
        EXPECT_FALSE(filled(50, 5)) << "outside the circle";
    }
}

TEST(ProgramHelpers, DrawPieKeepsItsOutlineInTheSquareAndRoundsTheRadialPoints)
{
    // Radius 6 round (8, 8), as the match list draws its progress pie.
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(White);
    QPainter painter(&image);
    painter.setPen(QColor(Black));
    painter.setBrush(QColor(Black));
    DrawPie(painter, QPoint(8, 8), 6, 0, 90);
    painter.end();
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(At(image, 14, i), White) << i; // the square ends before x = 14
        EXPECT_EQ(At(image, i, 14), White) << i;
    }
    // With angles 0 and 90 the upper right quarter stays open. The first two points lie 4 pixels
    // left of and below the centre, in the filled part; (11, 5) lies in the open quarter.
    EXPECT_EQ(At(image, 4, 8), Black);
    EXPECT_EQ(At(image, 8, 12), Black);
    EXPECT_EQ(At(image, 11, 5), White);
}

TEST_F(DataFile, LoadsAMetafileByItsStoredNameWithoutRegardToCase)
{
    ProgramFolderGuard guard(Folder);
    TMetafile metafile;
    LoadGraphicFromDataFile(metafile, QStringLiteral("FLAG\\tst.WMF"));
    ASSERT_FALSE(metafile.Empty());
    EXPECT_EQ(metafile.Width(), 100);
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(White);
    QPainter painter(&image);
    metafile.Play(painter, QRect(0, 0, 10, 10));
    painter.end();
    // The 100-unit rectangle is scaled down to the 10-pixel target, so its middle lands at (5, 5).
    EXPECT_EQ(At(image, 5, 5), 0xFF0000FFu);
}

TEST_F(DataFile, LoadsABitmap)
{
    ProgramFolderGuard guard(Folder);
    QImage image;
    LoadGraphicFromDataFile(image, QStringLiteral("flags.bmp"));
    EXPECT_EQ(image.size(), QSize(42, 14));
    EXPECT_EQ(At(image, 30, 7), 0xFF00FF00u);
}

TEST_F(DataFile, AnEntryTheArchiveLacksGivesAnEmptyPicture)
{
    ProgramFolderGuard guard(Folder);
    TMetafile metafile;
    // Loaded with a real picture first, so the test shows that a missing entry clears the old
    // contents instead of leaving them in place.
    metafile.LoadFromBytes(TTestWmf().Rectangle(0, 0, 5, 5).Bytes());
    LoadGraphicFromDataFile(metafile, QStringLiteral("bmp\\GeleKaarten4.wmf"));
    EXPECT_TRUE(metafile.Empty());
    QImage image(3, 3, QImage::Format_RGB32);
    LoadGraphicFromDataFile(image, QStringLiteral("nothing.bmp"));
    EXPECT_TRUE(image.isNull());
    // The stored name is "flag\TST.wmf"; without its extension it does not match.
    EXPECT_TRUE(ReadDataFileEntry(QStringLiteral("flag\\TST")).isEmpty());
}

TEST_F(DataFile, PicturesThatCannotBeReadRaiseTheirError)
{
    ProgramFolderGuard guard(Folder);
    TMetafile metafile;
    // Caught by hand because the message is checked as well as the type. Unlike a missing entry,
    // one that is present but unreadable is an error.
    try {
        LoadGraphicFromDataFile(metafile, QStringLiteral("bmp\\broken.wmf"));
        ADD_FAILURE() << "no error";
    } catch (const EInvalidGraphic &e) {
        EXPECT_STREQ(e.what(), "Metafile is not valid: the file is too short for its header.");
    }
    QImage image;
    try {
        LoadGraphicFromDataFile(image, QStringLiteral("broken.bmp"));
        ADD_FAILURE() << "no error";
    } catch (const EInvalidGraphic &e) {
        EXPECT_STREQ(e.what(), "Bitmap image is not valid.");
    }
}

TEST_F(DataFile, AMissingOrDamagedArchiveRaisesItsError)
{
    {
        // This folder is never created. A missing archive throws, whereas a missing entry in a
        // good archive gives an empty picture.
        ProgramFolderGuard guard(Folder + QStringLiteral("nowhere/"));
        TMetafile metafile;
        EXPECT_THROW(LoadGraphicFromDataFile(metafile, QStringLiteral("flag\\TST.wmf")), EFXError);
    }
    QFile damaged(Folder + QStringLiteral("FXNETWORK.DAT"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    damaged.write("this is no archive");
    // Closing flushes the new contents before the loader reads the file.
    damaged.close();
    ProgramFolderGuard guard(Folder);
    QImage image;
    EXPECT_THROW(LoadGraphicFromDataFile(image, QStringLiteral("flags.bmp")), EFXError);
}

TEST_F(DataFile, AnEntryAbovePictureSizeIsRefusedBeforeExtraction)
{
    // The table's size of one stored entry raised to 2 GB.
    {
        TArchive archive;
        archive.Open(Folder + QStringLiteral("FXNETWORK.DAT"));
        archive.CompressMode = cmStore;
        AddEntry(archive, QStringLiteral("big.bmp"), QByteArray("ABCDE"));
    }
    QFile file(Folder + QStringLiteral("FXNETWORK.DAT"));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    // Seven UTF-16 characters make 14 bytes. The array does not copy them, which is fine because a
    // literal lives as long as the program.
    const QByteArray name = QByteArray::fromRawData(reinterpret_cast<const char *>(u"big.bmp"), 14);
    const qsizetype at = bytes.indexOf(name);
    ASSERT_GT(at, 0);
    const qsizetype size = at + 14 + 4; // behind the name and the empty path
    // Confirms that the offset points at the size of the five bytes "ABCDE" before anything is
    // overwritten. A changed table layout would stop the test here.
    ASSERT_EQ(bytes.mid(size, 4), QByteArray("\x05\x00\x00\x00", 4));
    // Little-endian 0x7FFFFFFF, or 2147483647. The replacement is also four bytes long, so nothing
    // behind it moves.
    bytes.replace(size, 4, QByteArray("\xFF\xFF\xFF\x7F", 4));
    // readAll left the position at the end; without the seek the changed copy would be appended.
    file.seek(0);
    file.write(bytes);
    file.close();

    ProgramFolderGuard guard(Folder);
    try {
        ReadDataFileEntry(QStringLiteral("big.bmp"));
        ADD_FAILURE() << "no error";
    } catch (const EArchiveError &e) {
        EXPECT_STREQ(e.what(), "File too large.");
    }
}

TEST(ProgramHelpers, EventStatusImageIndex)
{
    struct TCase {
        int Status, Image;
    };
    // The image numbers do not follow the order of the statuses, so each pair is listed. A value
    // that is no status gives -1.
    const TCase cases[] = {
        {esNoRoster, 118},
        {esNoDraws, 114},
        {esNoPlayersInDraw, 120},
        {esNoSchedule, 116},
        {esPartialSchedule, 115},
        {esScheduled, 117},
        {esFinished, 119},
        {7, -1},
        {-1, -1},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(EventStatusImageIndex(c.Status), c.Image) << c.Status;
}

TEST(ProgramHelpers, HostPictureFileNameStaysInsideThePictureFolder)
{
    ProgramFolderGuard guard(QStringLiteral("/opt/fx/"));
    struct TCase {
        QString Name, Expected;
    };
    // Spaces at the ends are trimmed, then the name is taken whole or refused with an empty
    // result; it is never repaired. Dots within a name are fine, but "." and ".." alone are not.
    // Both kinds of slash, a drive colon and a line break are refused wherever the program runs.
    const TCase cases[] = {
        {QStringLiteral("logo.jpg"), QStringLiteral("/opt/fx/logo.jpg")},
        {QStringLiteral("  banner 2024.png "), QStringLiteral("/opt/fx/banner 2024.png")},
        {QStringLiteral("..logo..png"), QStringLiteral("/opt/fx/..logo..png")},
        {QString(), QString()},
        {QStringLiteral("   "), QString()},
        {QStringLiteral("."), QString()},
        {QStringLiteral(".."), QString()},
        {QStringLiteral("../secret.png"), QString()},
        {QStringLiteral("..\\secret.png"), QString()},
        {QStringLiteral("/etc/passwd"), QString()},
        {QStringLiteral("pictures/logo.jpg"), QString()},
        {QStringLiteral("C:\\logo.jpg"), QString()},
        {QStringLiteral("C:logo.jpg"), QString()},
        {QStringLiteral("\\\\server\\share\\logo.jpg"), QString()},
        {QStringLiteral("logo\n.jpg"), QString()},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(HostPictureFileName(c.Name), c.Expected) << c.Name.toStdString();
}
