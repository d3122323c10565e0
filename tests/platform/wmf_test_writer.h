// A small writer of metafiles for the tests: records composed word by
// word, so that a test can write both sound files and broken ones.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QRgb>
#include <QtGlobal>

#include <initializer_list>
#include <vector>

// Composes a Windows metafile in memory. The record calls pack their arguments into 16-bit words
// and append them to one buffer in call order, each returning the writer so that calls can be
// chained. Bytes() puts the headers in front of that buffer without changing it, so one writer can
// give several files with different headers. Arguments go out as given and no end record is added
// by itself: a test that wants a complete file calls Eof() last.
constexpr QRgb White = 0xFFFFFFFF;
constexpr QRgb Black = 0xFF000000;

// The opaque colour of a pixel of what was played.
inline QRgb At(const QImage &AImage, int AX, int AY)
{
    // Forcing the alpha lets the result be compared with White and Black whatever alpha the image
    // holds; a fully transparent black pixel also reads as Black.
    return AImage.pixel(AX, AY) | 0xFF000000;
}

class TTestWmf {
public:
    // One record: its size in words is 3 + the parameter count unless
    // ASizeWords overrides it (for records that lie about their size).
    TTestWmf &Rec(quint16 AFunction, std::vector<int> AParams, qint64 ASizeWords = -1)
    {
        // An ASizeWords from 0 up replaces the size alone: the parameters are still written in
        // full. LineTo passes two parameters, so its record says 5 words.
        const quint32 size = ASizeWords >= 0 ? quint32(ASizeWords) : quint32(3 + AParams.size());
        Word(size & 0xFFFF);
        Word(size >> 16);
        Word(AFunction);
        for (int p : AParams)
            Word(p);
        return *this;
    }
    TTestWmf &Raw(const QByteArray &ABytes)
    {
        FRecords += ABytes;
        return *this;
    }

    // The format stores these parameters last to first, so y goes before x, and bottom before top
    // in the shapes below; the points of Poly and PolyPolygon are the exception, x first.
    TTestWmf &WindowOrg(int AX, int AY) { return Rec(0x020B, {AY, AX}); }
    TTestWmf &WindowExt(int AX, int AY) { return Rec(0x020C, {AY, AX}); }
    TTestWmf &FillMode(int AMode) { return Rec(0x0106, {AMode}); }
    TTestWmf &BkMode(int AMode) { return Rec(0x0102, {AMode}); }
    TTestWmf &BkColor(QRgb AColor) { return Rec(0x0201, {Lo(AColor), Hi(AColor)}); }
    TTestWmf &Pen(int AStyle, int AWidth, QRgb AColor)
    {
        return Rec(0x02FA, {AStyle, AWidth, 0, Lo(AColor), Hi(AColor)});
    }
    TTestWmf &Brush(int AStyle, QRgb AColor, int AHatch = 0)
    {
        return Rec(0x02FC, {AStyle, Lo(AColor), Hi(AColor), AHatch});
    }
    // Pen and Brush return no index. In the format a new object takes the lowest free slot, so a
    // test counts them itself: the first is 0, the next 1.
    TTestWmf &Select(int AIndex) { return Rec(0x012D, {AIndex}); }
    TTestWmf &Delete(int AIndex) { return Rec(0x01F0, {AIndex}); }
    TTestWmf &SaveDC() { return Rec(0x001E, {}); }
    TTestWmf &RestoreDC(int ALevel) { return Rec(0x0127, {ALevel}); }
    TTestWmf &MoveTo(int AX, int AY) { return Rec(0x0214, {AY, AX}); }
    TTestWmf &LineTo(int AX, int AY) { return Rec(0x0213, {AY, AX}); }
    TTestWmf &Rectangle(int ALeft, int ATop, int ARight, int ABottom)
    {
        return Rec(0x041B, {ABottom, ARight, ATop, ALeft});
    }
    TTestWmf &Ellipse(int ALeft, int ATop, int ARight, int ABottom)
    {
        return Rec(0x0418, {ABottom, ARight, ATop, ALeft});
    }
    TTestWmf &RoundRect(int ALeft, int ATop, int ARight, int ABottom, int AW, int AH)
    {
        return Rec(0x061C, {AH, AW, ABottom, ARight, ATop, ALeft});
    }
    // Arc 0x0817, pie 0x081A, chord 0x0830.
    TTestWmf &ArcKind(quint16 AFunction, QRect ABox, QPoint AStart, QPoint AEnd)
    {
        // QRect::right() is left + width - 1, so 1 is added to get the outer edge: a box at 10 of
        // width 30 has right() 39 and writes 40.
        return Rec(AFunction, {AEnd.y(), AEnd.x(), AStart.y(), AStart.x(), ABox.bottom() + 1, ABox.right() + 1,
                               ABox.top(), ABox.left()});
    }
    TTestWmf &PatBlt(int AX, int AY, int AW, int AH, quint32 ARop)
    {
        return Rec(0x061D, {int(ARop & 0xFFFF), int(ARop >> 16), AH, AW, AY, AX});
    }
    TTestWmf &Poly(quint16 AFunction, std::initializer_list<QPoint> APoints)
    {
        std::vector<int> params{int(APoints.size())};
        for (const QPoint &p : APoints) {
            params.push_back(p.x());
            params.push_back(p.y());
        }
        return Rec(AFunction, params);
    }
    TTestWmf &Polygon(std::initializer_list<QPoint> APoints) { return Poly(0x0324, APoints); }
    TTestWmf &Polyline(std::initializer_list<QPoint> APoints) { return Poly(0x0325, APoints); }
    TTestWmf &PolyPolygon(std::vector<std::vector<QPoint>> ARings)
    {
        std::vector<int> params{int(ARings.size())};
        for (const auto &ring : ARings)
            params.push_back(int(ring.size()));
        for (const auto &ring : ARings)
            for (const QPoint &p : ring) {
                params.push_back(p.x());
                params.push_back(p.y());
            }
        return Rec(0x0538, params);
    }
    TTestWmf &Eof() { return Rec(0x0000, {}); }

    // The metafile header (type 1, 9 words, version 3, AObjects objects)
    // and the records, behind a placeable header with ABox and AInch when
    // APlaceable is set.
    QByteArray Bytes(bool APlaceable = true, QRect ABox = QRect(0, 0, 100, 100), int AInch = 96, int AObjects = 8) const
    {
        QByteArray out;
        if (APlaceable) {
            std::vector<int> words{
                0xCDD7, 0x9AC6, 0, ABox.left(), ABox.top(), ABox.left() + ABox.width(), ABox.top() + ABox.height(),
                AInch,  0,      0};
            quint16 checksum = 0;
            for (int w : words)
                checksum ^= quint16(w);
            words.push_back(checksum);
            for (int w : words)
                Append(out, w);
        }
        // Counted from the bytes held, not from the sizes the records claim, so an overridden
        // record size does not change this total. A lone Eof() gives 9 + 3 = 12 words.
        const int total = 9 + int(FRecords.size() / 2);
        for (int w : {1, 9, 0x0300, total & 0xFFFF, total >> 16, AObjects, 0, 0, 0})
            Append(out, w);
        return out + FRecords;
    }

    // A colour goes out as two words, red in the lowest byte and the alpha dropped: 0xFF112233
    // gives Lo 0x2211 and Hi 0x0033.
    static int Lo(QRgb AColor) { return qRed(AColor) | (qGreen(AColor) << 8); }
    static int Hi(QRgb AColor) { return qBlue(AColor); }

private:
    static void Append(QByteArray &AOut, int AWord)
    {
        AOut.append(char(AWord & 0xFF));
        AOut.append(char((AWord >> 8) & 0xFF));
    }
    void Word(int AWord) { Append(FRecords, AWord); }

    QByteArray FRecords;
};
