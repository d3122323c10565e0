#include "model/base/xml_text.h"

QString XmlAttributeText(QStringView value)
{
    QString out;
    out.reserve(value.size() + 8);
    const qsizetype n = value.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = value[i];
        const char16_t u = c.unicode();
        if (c.isHighSurrogate() && i + 1 < n && value[i + 1].isLowSurrogate()) {
            out += c;
            out += value[i + 1];
            ++i;
            continue;
        }
        switch (u) {
        case u'&':
            out += QStringLiteral("&amp;");
            continue;
        case u'<':
            out += QStringLiteral("&lt;");
            continue;
        case u'>':
            out += QStringLiteral("&gt;");
            continue;
        case u'"':
            out += QStringLiteral("&quot;");
            continue;
        // A reader takes a raw tab or line break in a value as a blank and
        // a loader may turn line breaks into CR LF: as references, they
        // read back as they were.
        case u'\t':
            out += QStringLiteral("&#x0009;");
            continue;
        case u'\n':
            out += QStringLiteral("&#x000A;");
            continue;
        case u'\r':
            out += QStringLiteral("&#x000D;");
            continue;
        default:
            break;
        }
        const bool xmlChar = (u >= 0x20 && u <= 0xD7FF) || (u >= 0xE000 && u <= 0xFFFD);
        out += xmlChar ? c : QChar(u'?');
    }
    return out;
}
