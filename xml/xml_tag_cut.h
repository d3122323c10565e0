#pragma once
// How the tolerant parser cuts a start tag's attributes, shared by the
// element tree's parser and the flat document (which must read a tag
// exactly as the tree does). Internal to the XML library.

#include <QtGlobal>

#include <algorithm>

namespace XmlTagCut {

template <typename Char>
inline bool IsSpace(Char c)
{
    return c == u' ' || (c >= 9 && c <= 13);
}

// Removes characters up to U+0020 at both ends of [b, e).
template <typename Char>
inline void Trim(const Char *&b, const Char *&e)
{
    while (b < e && *b <= 0x20)
        ++b;
    while (e > b && e[-1] <= 0x20)
        --e;
}

// Removes one pair of enclosing quote characters from [b, e).
template <typename Char>
inline void Unquote(const Char *&b, const Char *&e, char16_t quote)
{
    if (e - b >= 2 && *b == quote && e[-1] == quote) {
        ++b;
        --e;
    }
}

// The attributes of the tag text r[0, n) after the element's name (it
// begins with the white space that ends the name), in order: a name ends
// at the next "=", its value at the last quote (else the last white space)
// before the "=" after it, or at the end of the tag. fn gets each name and
// value, trimmed and without one pair of double and one of single quotes
// (references still in), and says whether to go on.
template <typename Char, typename Fn>
void ForEachAttribute(const Char *r, qsizetype n, Fn &&fn)
{
    auto findEquals = [r, n](qsizetype from) -> qsizetype {
        for (qsizetype k = from; k < n; ++k)
            if (r[k] == u'=')
                return k;
        return -1;
    };
    qsizetype c = 0;
    for (;;) {
        const qsizetype d = findEquals(c + 1);
        if (d < 0)
            return;
        const Char *nameBegin = r + c + 1;
        const Char *nameEnd = r + d;
        Trim(nameBegin, nameEnd);
        const qsizetype e = findEquals(d + 1);
        qsizetype b;
        if (e >= 0) {
            b = -1;
            for (qsizetype k = e - 1; k >= d; --k)
                if (r[k] == u'"') {
                    b = k;
                    break;
                }
            if (b < 0)
                for (qsizetype k = e - 1; k >= d; --k)
                    if (IsSpace(r[k])) {
                        b = k;
                        break;
                    }
            if (b < 0)
                b = e;
        } else {
            b = n;
        }
        // The value runs from d + 1 to b, both included (to the end of
        // the tag for the last attribute).
        const Char *valueBegin = r + d + 1;
        const Char *valueEnd = r + std::min(b + 1, n);
        Trim(valueBegin, valueEnd);
        Unquote(valueBegin, valueEnd, u'"');
        Unquote(valueBegin, valueEnd, u'\'');
        if (!fn(nameBegin, nameEnd, valueBegin, valueEnd))
            return;
        c = b;
    }
}

} // namespace XmlTagCut
