/*
 * Serves pictures from the data archive, holds the application title, cleans and checks file
 * names, and draws pie segments. Both LoadGraphicFromDataFile overloads get their bytes from
 * ReadDataFileEntry, where no bytes means no such entry. The title and the handler for refused
 * pictures are function-local statics, each reached through one accessor. HostPictureFileName
 * returns either a name under ProgramFolder() or an empty text, and passes a refused name that is
 * not blank to the handler.
 */
#include "platform/program_helpers.h"

#include "archive/archive.h"
#include "archive/archive_errors.h"
#include "archive/streams.h"
#include "common/program_folder.h"
#include "platform/arc_geometry.h"
#include "platform/graphic_error.h"
#include "platform/wmf_player.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QPoint>

#include <cmath>
#include <iterator>
#include <numbers>

QString MemberIDText = QStringLiteral("Member ID");

QByteArray ReadDataFileEntry(const QString &AEntryName)
{
    TArchive archive;
    archive.Open(ProgramFolder() + QLatin1String(DataFileName));
    TMemoryStream stream;
    const int index = archive.FilenameToIndex(AEntryName);
    if (index >= 0) {
        if (archive.FAT().GetFATEntry(index)->Size > MaxDataFileEntrySize)
            throw EArchiveError("File too large.");
        archive.ExtractFileToStream(stream, index);
    }
    archive.Close();
    return stream.Data();
}

void LoadGraphicFromDataFile(TMetafile &AGraphic, const QString &AEntryName)
{
    TMemoryStream stream(ReadDataFileEntry(AEntryName));
    AGraphic.LoadFromStream(stream);
}

void LoadGraphicFromDataFile(QImage &AGraphic, const QString &AEntryName)
{
    QByteArray bytes = ReadDataFileEntry(AEntryName);
    // Emptied before anything can return or throw, so that a missing or unreadable entry does not
    // leave the caller's former picture in place.
    AGraphic = QImage();
    if (bytes.isEmpty())
        return;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The limit is in megabytes of decoded picture, 64 here, since a small file can declare huge
    // dimensions. QImageReader keeps it for the whole process, not for this reader alone.
    reader.setAllocationLimit(static_cast<int>(MaxDataFileEntrySize / (1024 * 1024)));
    QImage image;
    if (!reader.read(&image))
        throw EInvalidGraphic("Bitmap image is not valid.");
    AGraphic = image;
}

namespace {
QString &ApplicationTitleSet()
{
    static QString title;
    return title;
}
} // namespace

QString GetApplicationTitle()
{
    const QString &title = ApplicationTitleSet();
    return title.isEmpty() ? QGuiApplication::applicationDisplayName() : title;
}

void SetApplicationTitle(const QString &ATitle)
{
    ApplicationTitleSet() = ATitle;
}

QString RemoveInvalidFileNameChars(const QString &AText)
{
    static const QString Invalid = QStringLiteral("\"'*/:;<=>\\|");
    QString result;
    result.reserve(AText.size());
    for (const QChar c : AText)
        if (!Invalid.contains(c))
            result += c;
    return result;
}

void DrawPie(QPainter &ACanvas, const QPoint &ACentre, int ARadius, double AAngle1, double AAngle2)
{
    // The point on the circle at an angle. The painter's y runs downwards, so the sine is
    // subtracted: radius 10 at 90 degrees lies 10 above the centre.
    const auto radial = [&](double AAngle) {
        const double a = AAngle * std::numbers::pi / 180;
        return QPointF(ACentre.x() + std::nearbyint(ARadius * std::cos(a)),
                       ACentre.y() - std::nearbyint(ARadius * std::sin(a)));
    };
    QRectF box(ACentre.x() - ARadius, ACentre.y() - ARadius, 2.0 * ARadius, 2.0 * ARadius);
    // The system's canvas keeps the outline inside the box.
    if (ACanvas.pen().style() != Qt::NoPen) {
        // Half the pen's width, at least half a pixel: a pen of 3 moves each side in by 1.5. It
        // stops at the radius, so a very thick pen shrinks the box to nothing and the test below
        // ends the drawing.
        const double half = std::min(std::max(ACanvas.pen().widthF(), 1.0) / 2, double(ARadius));
        box.adjust(half, half, -half, -half);
    }
    if (box.width() <= 0 || box.height() <= 0)
        return;
    // AAngle2 comes first because the segment runs counterclockwise from it: AAngle1 = 90 with
    // AAngle2 = 0 gives the upper right quarter.
    const TArcAngles angles = ArcAngles(box, radial(AAngle2), radial(AAngle1));
    QPainterPath path;
    path.moveTo(box.center());
    path.arcTo(box, angles.Start, angles.Span);
    path.closeSubpath();
    ACanvas.drawPath(path);
}

int EventStatusImageIndex(int AStatus)
{
    // By TEventStatus: no roster, no draws, no players in a draw, no
    // schedule, partly scheduled, scheduled, finished.
    static constexpr int Images[] = {118, 114, 120, 116, 115, 117, 119};
    if (AStatus < 0 || AStatus >= static_cast<int>(std::size(Images)))
        return -1;
    return Images[AStatus];
}

namespace {

std::function<void(const QString &)> &RefusedHostPictureHandler()
{
    static std::function<void(const QString &)> handler;
    return handler;
}

// Tells the handler, if one is set, and returns the empty text, so that a refusal in
// HostPictureFileName is a single return. The name is passed on untrimmed, as it came.
QString RefusedHostPicture(const QString &AName)
{
    if (const auto &handler = RefusedHostPictureHandler())
        handler(AName);
    return QString();
}

} // namespace

void SetRefusedHostPictureHandler(std::function<void(const QString &AName)> AHandler)
{
    RefusedHostPictureHandler() = std::move(AHandler);
}

QString RefusedHostPictureLogText(const QString &AName)
{
    constexpr qsizetype MaxShown = 200;
    QString name = AName.left(MaxShown);
    // Line breaks are control characters too; replaced, they cannot spread one name over several
    // lines of the log.
    for (QChar &c : name)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = QLatin1Char('?');
    if (AName.size() > MaxShown)
        name += QStringLiteral("...");
    return QStringLiteral("Logo or banner \"%1\" not printed: the host names it with a folder, and only a plain "
                          "file name in the program folder is read")
        .arg(name);
}

QString HostPictureFileName(const QString &AName)
{
    const QString name = AName.trimmed();
    if (name.isEmpty())
        return QString();
    // These two hold none of the characters refused below, so they need a test of their own.
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return RefusedHostPicture(AName);
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.unicode() < 0x20 ||
            c.unicode() == 0x7F)
            return RefusedHostPicture(AName);
    }
    // Joined without a separator, so ProgramFolder() has to end in one.
    return ProgramFolder() + name;
}
