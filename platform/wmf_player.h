// TMetafile: a Windows metafile (WMF) read from its bytes and played onto
// a QPainter by our own player, for the flag and penalty-card pictures of
// the picture archive.
//
// Read: the optional placeable header, the metafile header and every
// record, each record's length and each count inside checked against the
// file when the picture is loaded, so that playing never reads outside it.
// Played: window origin and extent, pens, brushes, object selection and
// deletion, saving and restoring the drawing state, fill mode, background,
// polygons, poly-polygons, polylines, lines, rectangles, rounded
// rectangles, ellipses, arcs, pies, chords and pattern fills. Records of
// other kinds (text, bitmaps, clipping, palettes, escapes) are skipped;
// those that create an object still take their slot in the object table,
// so that later selections find the right objects.
#pragma once

#include "platform/graphic_error.h"

#include <QByteArray>
#include <QRect>
#include <QRectF>
#include <QtGlobal>

#include <vector>

class QPainter;
class TStream;

class TMetafile {
public:
    // The largest metafile read (flags and cards are a few hundred bytes).
    static constexpr qint64 MaxSize = 16 * 1024 * 1024;

    // Empty bytes give an empty picture. Bytes that are not a whole
    // metafile raise EInvalidGraphic with what is wrong and leave the
    // picture empty.
    void LoadFromBytes(const QByteArray &AData);
    // The bytes from the stream's position to its end.
    void LoadFromStream(TStream &AStream);
    void Clear();

    bool Empty() const { return FData.isEmpty(); }
    // The picture's size in pixels at 96 pixels per inch: from the
    // placeable header's box and resolution, else from the first window
    // extent of the records (one logical unit a pixel); 0 when neither is
    // there.
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    bool Placeable() const { return FPlaceable; }
    // The logical rectangle the picture covers (placeable box or first
    // window); empty when neither is there.
    QRect Frame() const { return FFrame; }
    int RecordCount() const { return static_cast<int>(FRecords.size()); }

    // Plays the records so that the window maps onto ATarget; a window the
    // records set later maps onto ATarget too. Without any window the
    // logical units are pixels from ATarget's top-left. A target of
    // negative width or height mirrors the picture. Drawing is clipped to
    // ATarget; the painter's state is as before afterwards.
    void Play(QPainter &APainter, const QRectF &ATarget) const;

private:
    struct TRecordRef {
        quint16 Function = 0;
        qint32 Offset = 0; // of the parameters, from the start of FData
        qint32 Length = 0; // bytes of parameters
    };

    QByteArray FData;
    std::vector<TRecordRef> FRecords;
    int FObjectCount = 0;
    bool FPlaceable = false;
    QRect FFrame;
    int FWidth = 0;
    int FHeight = 0;
};
