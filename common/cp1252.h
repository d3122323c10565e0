#pragma once
// Windows code page 1252, the "ANSI" page of the host's files, the archive's
// short names and gzip header texts. Bytes 0x80..0x9F that the page leaves
// undefined map to the C1 controls, as Windows does.

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <cstdint>

inline constexpr char16_t Cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

inline char16_t Cp1252ToUnicode(uint8_t b)
{
    return (b >= 0x80 && b <= 0x9F) ? Cp1252High[b - 0x80] : char16_t(b);
}

// The byte of a character, or '?' for one the page cannot represent.
inline char UnicodeToCp1252(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    for (int k = 0; k < 32; ++k)
        if (Cp1252High[k] == c)
            return static_cast<char>(0x80 + k);
    return '?';
}

inline QString DecodeCp1252(QByteArrayView bytes)
{
    QString result(bytes.size(), Qt::Uninitialized);
    char16_t *d = reinterpret_cast<char16_t *>(result.data());
    for (qsizetype i = 0; i < bytes.size(); ++i)
        d[i] = Cp1252ToUnicode(static_cast<uint8_t>(bytes[i]));
    return result;
}

// A surrogate pair counts as one character outside the page ('?'); with
// dropNul, NUL characters are left out (header fields that a NUL would end).
inline QByteArray EncodeCp1252(QStringView text, bool dropNul = false)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == 0 && dropNul)
            continue;
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;
            out += '?';
            continue;
        }
        out += UnicodeToCp1252(c);
    }
    return out;
}
