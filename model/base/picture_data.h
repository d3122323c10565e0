#pragma once
// A picture kept by the model (the tournament's logos): the encoded bytes
// and their format. The model does not decode pictures; the views do.

#include <QByteArray>
#include <QString>

class TPictureData {
public:
    QByteArray Data;
    QString Format;
    bool IsEmpty() const { return Data.isEmpty(); }
    void Clear()
    {
        Data.clear();
        Format.clear();
    }
};
