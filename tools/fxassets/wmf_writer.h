// A writer of Windows metafiles (placeable header, metafile header and the
// few record kinds the pictures of the archive use).
#pragma once

#include <QByteArray>
#include <QPoint>
#include <QRect>
#include <QRgb>
#include <QtGlobal>

#include <vector>

class TWmfWriter {
public:
    void SetWindowOrg(int AX, int AY);
    void SetWindowExt(int AX, int AY);
    void SetPolyFillMode(int AMode); // 1 alternate, 2 winding
    // Each object takes the lowest free slot of the table, counted from 0.
    void CreatePen(int AStyle, int AWidth, QRgb AColor);
    void CreateBrush(QRgb AColor);
    void SelectObject(int AIndex);
    void DeleteObject(int AIndex);
    void Rectangle(const QRect &ABox);
    void Ellipse(const QRect &ABox);
    void RoundRect(const QRect &ABox, int ACornerWidth, int ACornerHeight);
    void Polygon(const std::vector<QPoint> &APoints);
    void PolyPolygon(const std::vector<std::vector<QPoint>> &ARings);

    // The whole file: placeable header with ABox and AInch, the metafile
    // header, the records and the closing record.
    QByteArray Bytes(const QRect &ABox, int AInch) const;

private:
    void Record(quint16 AFunction, const std::vector<quint16> &AParams);
    static void AddColor(std::vector<quint16> &AParams, QRgb AColor);
    static void AddBox(std::vector<quint16> &AParams, const QRect &ABox);

    std::vector<quint16> FWords;
    quint32 FMaxRecord = 3;
    int FLiveObjects = 0;
    int FMaxObjects = 0;
};
