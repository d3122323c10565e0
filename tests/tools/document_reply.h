#pragma once
// A tournament document read as the host's reply, the way the station
// reads it off the wire.

#include "hostlink/wire/fxmc_xml.h"

#include <QBuffer>
#include <QByteArray>

inline void LoadDocumentReply(TFXMCXml &reply, const QByteArray &document)
{
    QByteArray bytes = document;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    reply.LoadFromStream(buffer);
}
