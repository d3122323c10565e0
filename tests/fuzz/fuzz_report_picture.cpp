// Reads arbitrary bytes as a picture a report shows (a tournament's logo or
// banner: BMP, JPEG, PNG or a Windows metafile), as bytes and as the
// file a host names in the program's picture folder, and draws what loads
// into a small page, stretched and mirrored. A picture either loads with
// a size or leaves the picture empty; both roads give the same.
#include "reports/core/report_picture.h"

#include "common/program_folder.h"
#include "platform/program_helpers.h"

#include <QByteArray>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

// The host's name for the fuzzed file, in a picture folder of the
// fuzzer's own.
const QString HostName = QStringLiteral("fuzzlogo.bmp");

QString HostFile()
{
    static QTemporaryDir folder;
    static const QString file = [] {
        SetProgramFolder(folder.path() + QLatin1Char('/'));
        const QString path = HostPictureFileName(HostName);
        if (!folder.isValid() || path.isEmpty())
            std::abort();
        return path;
    }();
    return file;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Larger pictures only cost time: the loaders read what they need.
    if (size > 256 * 1024)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    TReportPicture picture;
    const bool loaded = picture.LoadFromBytes(bytes);
    if (loaded == picture.Empty() || (!loaded && (picture.Width() != 0 || picture.Height() != 0)))
        std::abort();

    QFile file(HostFile());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        std::abort();
    file.close();
    TReportPicture named;
    if (named.LoadFromHostName(HostName) != loaded || named.Width() != picture.Width() ||
        named.Height() != picture.Height() || named.IsBitmap() != picture.IsBitmap())
        std::abort();

    if (loaded) {
        static QImage page(64, 48, QImage::Format_ARGB32);
        QPainter painter(&page);
        picture.Draw(painter, QRectF(2, 2, 60, 44));
        picture.Draw(painter, QRectF(60, 44, -40, -30));
    }
    return 0;
}
