// fxassets: makes the station's own pictures and sounds.
//
//   fxassets PICTURE-DIR SOUND-DIR
//
// PICTURE-DIR receives the archive's entries as files, under the names
// they are stored with ("flags.bmp", "flag/NED.wmf", "bmp/GeleKaarten1.wmf"
// ...), and entries.txt, one stored name a line, in the order they go into
// the archive. SOUND-DIR receives the scoreboard's sounds tune-1.wav to
// tune-5.wav. The output depends on nothing but this program.
#include "designs.h"
#include "wmf_writer.h"

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <numbers>

namespace {

// 21 by 14 keeps the 3 to 2 shape of the 900 by 600 flag frame, so flags are scaled evenly both
// ways.
constexpr int FlagCellWidth = 21;
constexpr int FlagCellHeight = 14;
constexpr int FlagCells = 257; // index 0 and the built-in table's IDs 1 to 256
constexpr int Inch = 1440;

// Ends the program on the spot; files already written stay where they are.
[[noreturn]] void Fail(const QString &AText)
{
    std::fprintf(stderr, "fxassets: %s\n", qPrintable(AText));
    std::exit(1);
}

void WriteFile(const QString &APath, const QByteArray &ABytes)
{
    // Entry names may hold a folder, as "flag/NED.wmf" does, so the folder is made first. If that
    // fails, the open below fails too and reports it.
    QDir().mkpath(QFileInfo(APath).absolutePath());
    QFile file(APath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(ABytes) != ABytes.size())
        Fail(QStringLiteral("cannot write %1").arg(APath));
}

// Metafiles ------------------------------------------------------------------

void WriteShapes(TWmfWriter &AWriter, const std::vector<TShape> &AShapes)
{
    // Slot 0 holds the pen; each shape's brush takes slot 1 and leaves it.
    for (const TShape &shape : AShapes) {
        // A metafile has no handles: a new object takes the lowest free slot, and later records
        // name it by that number. The caller must have created the pen first, or this brush would
        // land in slot 0.
        AWriter.CreateBrush(shape.Color);
        AWriter.SelectObject(1);
        switch (shape.Kind) {
        case TShape::Box:
            AWriter.Rectangle(shape.Rect);
            break;
        case TShape::Oval:
            AWriter.Ellipse(shape.Rect);
            break;
        case TShape::RoundBox:
            AWriter.RoundRect(shape.Rect, CardCorner, CardCorner);
            break;
        case TShape::Poly:
            // Needs at least one ring; the Poly helper of the designs stores exactly one.
            AWriter.Polygon(shape.Rings.front());
            break;
        case TShape::MultiPoly:
            AWriter.PolyPolygon(shape.Rings);
            break;
        }
        // Frees the slot for the next brush. Otherwise that brush would go to slot 2, and
        // SelectObject(1) would paint with the previous colour.
        AWriter.DeleteObject(1);
    }
    // The pen goes too, so a writer that was passed in here has no pen left for a second call.
    AWriter.DeleteObject(0);
}

QByteArray FlagMetafile(const TFlag &AFlag)
{
    TWmfWriter writer;
    writer.SetWindowOrg(0, 0);
    // The window has the size of the design frame, so shapes go in with their own coordinates and
    // the viewer scales them to the size it shows.
    writer.SetWindowExt(FlagWidth, FlagHeight);
    // 2 is the winding rule: where outlines overlap the area stays filled. PaintShapes uses the
    // same rule, so metafile and strip agree.
    writer.SetPolyFillMode(2);
    // Without a null pen selected, the default black pen would draw a line around each shape.
    writer.CreatePen(5, 0, 0); // no outline
    writer.SelectObject(0);
    WriteShapes(writer, AFlag.Shapes);
    return writer.Bytes(QRect(0, 0, FlagWidth, FlagHeight), Inch);
}

QByteArray CardMetafile(int AShido)
{
    TWmfWriter writer;
    writer.SetWindowOrg(0, 0);
    writer.SetWindowExt(CardFrameWidth, CardFrameHeight);
    // Style 0 is a solid line. It lies half outside the card's edge, 4 units, which the margin of
    // 30 has room for.
    writer.CreatePen(0, CardPenWidth, CardPenColor);
    writer.SelectObject(0);
    WriteShapes(writer, CardDesign(AShido));
    return writer.Bytes(QRect(0, 0, CardFrameWidth, CardFrameHeight), Inch);
}

// The strip of small flags ----------------------------------------------------

void PaintShapes(QPainter &APainter, const std::vector<TShape> &AShapes)
{
    APainter.setPen(Qt::NoPen);
    for (const TShape &shape : AShapes) {
        APainter.setBrush(QColor::fromRgb(shape.Color));
        switch (shape.Kind) {
        case TShape::Box:
            APainter.drawRect(shape.Rect);
            break;
        case TShape::Oval:
            APainter.drawEllipse(shape.Rect);
            break;
        case TShape::RoundBox:
            // QPainter wants the corner's radii, while the metafile's RoundRect takes the full
            // width and height of the corner ellipse; hence half of CardCorner here, 20 for 40.
            APainter.drawRoundedRect(shape.Rect, CardCorner / 2.0, CardCorner / 2.0);
            break;
        case TShape::Poly:
        case TShape::MultiPoly: {
            QPainterPath path;
            // The default rule of a path, odd-even, would leave holes where outlines overlap.
            path.setFillRule(Qt::WindingFill);
            for (const auto &ring : shape.Rings) {
                QPolygon polygon;
                for (const QPoint &p : ring)
                    polygon << p;
                path.addPolygon(polygon);
                path.closeSubpath();
            }
            APainter.drawPath(path);
            break;
        }
        }
    }
}

QByteArray FlagStrip(const std::vector<TFlag> &AFlags)
{
    // Holds pointers into AFlags, which must outlive the map. An ID outside 0 to 256 is never
    // looked up, so its flag would be missing from the strip without a message.
    std::map<int, const TFlag *> byID;
    for (const TFlag &flag : AFlags)
        byID[flag.CountryID] = &flag;
    QImage strip(FlagCells * FlagCellWidth, FlagCellHeight, QImage::Format_RGB32);
    // The grey stays visible in the cells of countries that have no flag design.
    strip.fill(QColor(224, 224, 224));
    QPainter painter(&strip);
    for (int index = 0; index < FlagCells; ++index) {
        const int left = index * FlagCellWidth;
        const auto found = byID.find(index);
        if (found != byID.end()) {
            // The restore below takes back clip, scale and smoothing together, so the cell's frame
            // is drawn in plain pixels and the next cell starts afresh.
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing);
            // Set before the translation, so it is in strip pixels. It keeps bands that stick out
            // of a flag's frame from painting into the neighbouring cells.
            painter.setClipRect(left, 0, FlagCellWidth, FlagCellHeight);
            // Moved first and scaled second, so left counts in pixels: the cell with index 2
            // starts at 42 whatever the scale.
            painter.translate(left, 0);
            painter.scale(double(FlagCellWidth) / FlagWidth, double(FlagCellHeight) / FlagHeight);
            PaintShapes(painter, found->second->Shapes);
            painter.restore();
        }
        painter.setPen(QColor(128, 128, 128));
        painter.setBrush(Qt::NoBrush);
        // A one-pixel outline covers one pixel more than the width given, so 20 by 13 fills the
        // cell of 21 by 14 exactly.
        painter.drawRect(left, 0, FlagCellWidth - 1, FlagCellHeight - 1);
    }
    // The painter has to let go of the image before it is saved.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!strip.save(&buffer, "BMP"))
        Fail(QStringLiteral("cannot encode flags.bmp"));
    return bytes;
}

// Sounds ---------------------------------------------------------------------

constexpr int SampleRate = 22050;

struct TTone {
    double Frequency; // 0: silence
    double Seconds;
    bool Buzz = false; // odd harmonics for a harsh buzzer
};

// Makes a complete WAV file in memory: all samples first, since the header holds their total size,
// then the header and the data. The tones follow each other without a pause; a gap needs a tone of
// frequency 0.
QByteArray Wave(const std::vector<TTone> &ATones)
{
    std::vector<qint16> samples;
    for (const TTone &tone : ATones) {
        // Fractions of a sample are cut: 0.35 s at 22050 a second is 7717 samples.
        const int count = static_cast<int>(tone.Seconds * SampleRate);
        const int ramp = SampleRate / 200; // 5 ms in and out, against clicks
        for (int i = 0; i < count; ++i) {
            double v = 0;
            if (tone.Frequency > 0) {
                const double t = 2 * std::numbers::pi * tone.Frequency * i / SampleRate;
                v = std::sin(t);
                // The harmonics sum to less than 1.68, so even after the division by 1.3 and the
                // halving below a sample stays under 0.65 and fits 16 bits.
                if (tone.Buzz)
                    v = (v + std::sin(3 * t) / 3 + std::sin(5 * t) / 5 + std::sin(7 * t) / 7) / 1.3;
                // Rises from 0 to 1 over the first 110 samples and falls back to 0 at the last
                // one; the smallest of the three values counts, so a very short tone just peaks
                // lower.
                const double envelope = std::min({1.0, double(i) / ramp, double(count - 1 - i) / ramp});
                v *= 0.5 * envelope;
            }
            samples.push_back(static_cast<qint16>(std::lround(v * 32767)));
        }
    }
    QByteArray data;
    // WAV numbers have their low byte first; writing byte by byte gives that on any machine.
    const auto put16 = [&](quint16 AValue) {
        data.append(static_cast<char>(AValue & 0xFF));
        data.append(static_cast<char>(AValue >> 8));
    };
    const auto put32 = [&](quint32 AValue) {
        put16(static_cast<quint16>(AValue & 0xFFFF));
        put16(static_cast<quint16>(AValue >> 16));
    };
    const auto bytes = static_cast<quint32>(samples.size() * 2);
    data.append("RIFF");
    // The size of all that follows this field: 4 for "WAVE", 24 for the format chunk and 8 for the
    // data chunk's header make 36, plus the samples.
    put32(36 + bytes);
    data.append("WAVEfmt ");
    put32(16);
    put16(1); // PCM
    put16(1); // mono
    put32(SampleRate);
    // Bytes per second, then bytes per sample frame, then bits per sample; all three follow from
    // mono at 16 bits and have to change together.
    put32(SampleRate * 2);
    put16(2);
    put16(16);
    data.append("data");
    put32(bytes);
    for (qint16 s : samples)
        put16(static_cast<quint16>(s));
    return data;
}

// The position decides the file name: the first tune becomes tune-1.wav. A new one belongs at the
// end, or the later sounds change their numbers.
std::vector<std::vector<TTone>> Tunes()
{
    return {
        {{880, 0.35}},                                                 // a beep
        {{660, 0.2}, {880, 0.2}},                                      // two tones up
        {{220, 1.0, true}},                                            // the buzzer
        {{523.25, 0.18}, {659.25, 0.18}, {783.99, 0.3}},               // a rising chord
        {{1000, 0.1}, {0, 0.08}, {1000, 0.1}, {0, 0.08}, {1000, 0.1}}, // three pips
    };
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: fxassets PICTURE-DIR SOUND-DIR\n");
        return 1;
    }
    const QString pictures = QString::fromLocal8Bit(argv[1]);
    const QString sounds = QString::fromLocal8Bit(argv[2]);
    QStringList entries;
    // A name is listed only once its file is written, as WriteFile does not return on failure. The
    // order of the calls below is therefore the order of entries.txt.
    const auto add = [&](const QString &AName, const QByteArray &ABytes) {
        WriteFile(pictures + QLatin1Char('/') + AName, ABytes);
        entries << AName;
    };

    const std::vector<TFlag> flags = FlagDesigns();
    add(QStringLiteral("flags.bmp"), FlagStrip(flags));
    for (const TFlag &flag : flags)
        add(QStringLiteral("flag/%1.wmf").arg(flag.Code), FlagMetafile(flag));
    for (int shido = 1; shido <= 3; ++shido)
        add(QStringLiteral("bmp/GeleKaarten%1.wmf").arg(shido), CardMetafile(shido));
    // Written last, when the list is complete. The list itself is no entry, so it goes through
    // WriteFile and not through add.
    WriteFile(pictures + QStringLiteral("/entries.txt"), entries.join(QLatin1Char('\n')).toUtf8() + '\n');

    const auto tunes = Tunes();
    for (size_t i = 0; i < tunes.size(); ++i)
        WriteFile(sounds + QStringLiteral("/tune-%1.wav").arg(i + 1), Wave(tunes[i]));
    return 0;
}
