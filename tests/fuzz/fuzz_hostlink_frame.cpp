// Feeds arbitrary bytes to the host-link frame reader, the envelope-first
// read of the listener, the budgeted load and the envelope:
// the first byte picks the road. 0: the bytes are a frame as it comes
// off the wire; 1: the bytes are a message's text, packed into a valid
// frame first so that the reader, the gzip member and the parser all see
// them; otherwise: the bytes are a message's text loaded directly.
// A frame's body loads as a reply as its unpacked text loads. Errors are
// expected; crashes, hangs and unbounded allocation are not.
#include "hostlink/wire/fxmc_frame.h"
#include "hostlink/wire/fxmc_xml.h"
#include "xml/simple_xml.h"

#include <QBuffer>
#include <QByteArray>

#include <cstdint>
#include <cstdlib>
#include <optional>

namespace {

void ReadEnvelope(const QByteArray &text)
{
    TFXMCXml xml;
    QByteArray copy = text;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    xml.LoadFromStream(buffer);
    if (!xml.HasRoot()) {
        if (xml.ActionNode() || xml.HeaderNode() || xml.ClientNode())
            std::abort();
        return;
    }
    TXMLNode *action = xml.ActionNode();
    (void)xml.GetItemAsString(action, QStringLiteral("ID"));
    (void)xml.GetItemAsString(action, QStringLiteral("Password"));
    (void)xml.GetItemAsString(action, QStringLiteral("Unicode"));
    (void)ReplyResultCode(xml);
    (void)xml.GetGroup(xml.GetGroup(xml.XmlRoot(), QStringLiteral("Result")), QStringLiteral("Tournament"));
    try {
        xml.AddActionResult(QStringLiteral("PING"), 1, QStringLiteral("m"));
        if (!action)
            std::abort();
    } catch (const EFXMCXmlError &) {
        if (action)
            std::abort();
    }
    (void)xml.AsUnicodeString();
}

void ReadFrameBytes(const QByteArray &bytes)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QByteArray body;
    if (ReadFrame(buffer, 0, 0, body) != TFrameStatus::Ok)
        return;
    if (body.size() <= 0 || body.size() > MaxFrameBodySize || body.size() > bytes.size() - 4)
        std::abort();
    // The listener's first step: the envelope from a bounded prefix.
    try {
        bool complete = false;
        const QByteArray prefix = UnpackFramePrefix(body, complete);
        if (prefix.size() > EnvelopePrefixSize)
            std::abort();
        TFXMCXml envelope;
        LoadNetworkEnvelope(envelope, prefix);
        if (envelope.XmlDoc()->MemoryUsed() >
            NetworkMemoryBudget(prefix.size()) + TSimpleXML::ElementCost() + 64 * 1024)
            std::abort();
    } catch (const EFXError &) {
    }
    QByteArray text;
    try {
        text = UnpackFrameBody(body);
    } catch (const EFXError &) {
        // The reply's road fails alike.
        try {
            TFXMCXml reply;
            LoadNetworkReply(reply, body);
        } catch (const EFXError &) {
            return;
        }
        std::abort();
    }
    // The reply's road (inflating into the size the body gives, reading
    // ahead) loads what the unpacked text loads, or fails alike.
    auto loaded = [](auto load) -> std::optional<QString> {
        try {
            TFXMCXml message;
            load(message);
            if (TXMLNode *result = message.GetGroup(message.XmlRoot(), QStringLiteral("Result")))
                if (TXMLNode *tournament = message.GetGroup(result, QStringLiteral("Tournament")))
                    MaterializeNetworkContent(*tournament);
            return message.XmlDoc()->AsString();
        } catch (const EFXError &) {
            return std::nullopt;
        }
    };
    if (loaded([&](TFXMCXml &m) { LoadNetworkMessage(m, text); }) !=
        loaded([&](TFXMCXml &m) { LoadNetworkReply(m, body); }))
        std::abort();
    if (text.size() > MaxFrameTextSize)
        std::abort();
    ReadEnvelope(text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray rest(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    switch (data[0]) {
    case 0:
        ReadFrameBytes(rest);
        break;
    case 1: {
        const QByteArray frame = PackFrame(rest);
        QByteArray copy = frame;
        QBuffer buffer(&copy);
        buffer.open(QIODevice::ReadOnly);
        QByteArray body;
        if (ReadFrame(buffer, 0, 0, body) != TFrameStatus::Ok || UnpackFrameBody(body) != rest)
            std::abort();
        ReadEnvelope(rest);
        break;
    }
    default:
        ReadEnvelope(rest);
        break;
    }
    return 0;
}
