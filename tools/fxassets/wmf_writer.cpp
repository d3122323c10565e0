/*
 * Collects drawing calls as records in one array of 16-bit words and turns them into a complete
 * metafile. The drawing methods pack their arguments in stored order and pass them to Record,
 * which also tracks the largest record; creating pens and brushes tracks the peak of live objects.
 * Bytes builds the headers last, since they need those totals. Records replay in call order, so
 * window, fill mode and selected objects must precede the shapes that rely on them.
 */
#include "wmf_writer.h"

#include <algorithm>

void TWmfWriter::Record(quint16 AFunction, const std::vector<quint16> &AParams)
{
    // The size counts words, not bytes, including its own two words and the function: a
    // rectangle's 4 parameters make 7, stored as 7, 0.
    const auto words = static_cast<quint32>(3 + AParams.size());
    FWords.push_back(static_cast<quint16>(words & 0xFFFF));
    FWords.push_back(static_cast<quint16>(words >> 16));
    FWords.push_back(AFunction);
    FWords.insert(FWords.end(), AParams.begin(), AParams.end());
    FMaxRecord = std::max(FMaxRecord, words);
}

void TWmfWriter::AddColor(std::vector<quint16> &AParams, QRgb AColor)
{
    // Red takes the low byte, green the high one, and blue the next word: RGB 255, 128, 0 becomes
    // 0x80FF, 0x0000.
    AParams.push_back(static_cast<quint16>(qRed(AColor) | (qGreen(AColor) << 8)));
    AParams.push_back(static_cast<quint16>(qBlue(AColor)));
}

void TWmfWriter::AddBox(std::vector<quint16> &AParams, const QRect &ABox)
{
    // bottom, right, top, left; right and bottom are the first outside
    AParams.push_back(static_cast<quint16>(ABox.top() + ABox.height()));
    // QRect::right() is the last column inside, so the edge is origin plus size: left 10 and width
    // 100 store 110, not 109.
    AParams.push_back(static_cast<quint16>(ABox.left() + ABox.width()));
    AParams.push_back(static_cast<quint16>(ABox.top()));
    AParams.push_back(static_cast<quint16>(ABox.left()));
}

void TWmfWriter::SetWindowOrg(int AX, int AY)
{
    // Y goes before X. A negative value keeps its low 16 bits: -1 is stored as 0xFFFF.
    Record(0x020B, {static_cast<quint16>(AY), static_cast<quint16>(AX)});
}

void TWmfWriter::SetWindowExt(int AX, int AY)
{
    Record(0x020C, {static_cast<quint16>(AY), static_cast<quint16>(AX)});
}

void TWmfWriter::SetPolyFillMode(int AMode)
{
    Record(0x0106, {static_cast<quint16>(AMode)});
}

void TWmfWriter::CreatePen(int AStyle, int AWidth, QRgb AColor)
{
    std::vector<quint16> params{static_cast<quint16>(AStyle), static_cast<quint16>(AWidth), 0};
    AddColor(params, AColor);
    Record(0x02FA, params);
    // The header needs the most objects alive at once, not the number created: two creations, a
    // delete and a third creation give 2.
    FMaxObjects = std::max(FMaxObjects, ++FLiveObjects);
}

void TWmfWriter::CreateBrush(QRgb AColor)
{
    std::vector<quint16> params{0};
    AddColor(params, AColor);
    params.push_back(0);
    Record(0x02FC, params);
    FMaxObjects = std::max(FMaxObjects, ++FLiveObjects);
}

void TWmfWriter::SelectObject(int AIndex)
{
    Record(0x012D, {static_cast<quint16>(AIndex)});
}

void TWmfWriter::DeleteObject(int AIndex)
{
    Record(0x01F0, {static_cast<quint16>(AIndex)});
    --FLiveObjects;
}

void TWmfWriter::Rectangle(const QRect &ABox)
{
    std::vector<quint16> params;
    AddBox(params, ABox);
    Record(0x041B, params);
}

void TWmfWriter::Ellipse(const QRect &ABox)
{
    std::vector<quint16> params;
    AddBox(params, ABox);
    Record(0x0418, params);
}

void TWmfWriter::RoundRect(const QRect &ABox, int ACornerWidth, int ACornerHeight)
{
    std::vector<quint16> params{static_cast<quint16>(ACornerHeight), static_cast<quint16>(ACornerWidth)};
    AddBox(params, ABox);
    Record(0x061C, params);
}

void TWmfWriter::Polygon(const std::vector<QPoint> &APoints)
{
    std::vector<quint16> params{static_cast<quint16>(APoints.size())};
    // Points are stored X first, unlike the window records. A triangle gives 1 + 6 parameters, a
    // record of 10 words.
    for (const QPoint &p : APoints) {
        params.push_back(static_cast<quint16>(p.x()));
        params.push_back(static_cast<quint16>(p.y()));
    }
    Record(0x0324, params);
}

void TWmfWriter::PolyPolygon(const std::vector<std::vector<QPoint>> &ARings)
{
    std::vector<quint16> params{static_cast<quint16>(ARings.size())};
    // All ring sizes come before the first point, hence two passes: rings of 4 and 3 points give 1
    // + 2 + 14 parameters.
    for (const auto &ring : ARings)
        params.push_back(static_cast<quint16>(ring.size()));
    for (const auto &ring : ARings)
        for (const QPoint &p : ring) {
            params.push_back(static_cast<quint16>(p.x()));
            params.push_back(static_cast<quint16>(p.y()));
        }
    Record(0x0538, params);
}

QByteArray TWmfWriter::Bytes(const QRect &ABox, int AInch) const
{
    std::vector<quint16> words;
    // Placeable header: key, handle, box, resolution, reserved, checksum.
    words = {0xCDD7,
             0x9AC6,
             0,
             static_cast<quint16>(ABox.left()),
             static_cast<quint16>(ABox.top()),
             static_cast<quint16>(ABox.left() + ABox.width()),
             static_cast<quint16>(ABox.top() + ABox.height()),
             static_cast<quint16>(AInch),
             0,
             0};
    quint16 checksum = 0;
    // Covers the ten words above, so it must run before the checksum itself is appended.
    for (quint16 w : words)
        checksum ^= w;
    words.push_back(checksum);
    // Metafile header: in memory, 9 words, version 3, size, objects, largest record, 0.
    const auto total = static_cast<quint32>(9 + FWords.size() + 3);
    // The total leaves out the 11-word placeable header: a picture with one SetWindowOrg record
    // counts 9 + 5 + 3 = 17 words.
    const std::vector<quint16> header{1,
                                      9,
                                      0x0300,
                                      static_cast<quint16>(total & 0xFFFF),
                                      static_cast<quint16>(total >> 16),
                                      static_cast<quint16>(FMaxObjects),
                                      static_cast<quint16>(FMaxRecord & 0xFFFF),
                                      static_cast<quint16>(FMaxRecord >> 16),
                                      0};
    words.insert(words.end(), header.begin(), header.end());
    words.insert(words.end(), FWords.begin(), FWords.end());
    // FMaxRecord starts at this record's 3 words, so the header's maximum holds for an empty
    // picture too.
    words.insert(words.end(), {3, 0, 0}); // the closing record
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(words.size() * 2));
    for (quint16 w : words) {
        bytes.append(static_cast<char>(w & 0xFF));
        bytes.append(static_cast<char>(w >> 8));
    }
    return bytes;
}
