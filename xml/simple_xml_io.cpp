// The tolerant one-pass parser of TSimpleXML, the compact and indented
// writers, and loading and saving from strings, streams and files.
//
// The parser is deliberately not a conforming XML parser: it never reports
// an error and builds what it can from any text, in the way the host's own
// program reads these documents:
//  - a tag runs from "<" to the next ">"; a closing tag closes the
//    innermost open element whatever its name;
//  - an element's text is taken only when it has no child elements
//    (mixed content is dropped) and is trimmed;
//  - a "<!...>" tag in an element without children becomes its text
//    (CDATA content, or the comment/declaration without its brackets);
//  - the text ending inside open elements keeps what was read so far.
// Element text is stored as it stood (escaped); attribute values have the
// five entity references turned back into characters.
//
// Content that the document's rule defers is only scanned for its end, with
// the same cutting of tags and the same nesting, and parsed by the same
// code when it is first reached.

#include "xml/simple_xml.h"

#include "xml/xml_arena.h"
#include "xml/xml_tag_cut.h"

#include "common/cp1252.h"

#include <QBuffer>
#include <QFile>
#include <QIODevice>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#endif

using XmlText::IsBlank;
using XmlText::IsWhiteSpace;
using XmlText::Trimmed;

namespace {

// A string over static storage: copies share it without reference counts.
QString StaticString(const char16_t *s, qsizetype n)
{
    return QString::fromRawData(reinterpret_cast<const QChar *>(s), n);
}

// Text of the source: UTF-16 code units, or UTF-8 bytes (as uchar).
QString Decode(const char16_t *s, qsizetype n)
{
    return QString(reinterpret_cast<const QChar *>(s), n);
}

QString Decode(const uchar *s, qsizetype n)
{
    return XmlText::DecodeUtf8Text(reinterpret_cast<const char *>(s), n);
}

template <typename Char>
bool Contains(const Char *b, const Char *e, char16_t c)
{
    for (; b < e; ++b)
        if (*b == c)
            return true;
    return false;
}

// Documents repeat a handful of names and values thousands of times
// (ITEM, GROUP, ID, TYPE, String ...); sharing one QString for each saves
// an allocation per element and attribute. Every string the parse makes
// is held by the document's arena, which the nodes' fields show without a
// reference count of their own (xml_arena.h). The host link's own words
// and the small numbers of date items are placed once for every table;
// other short strings are shared within one parse (from UTF-8 only those
// in ASCII). Keys are kept zero-padded to a fixed size, so that finding
// one compares a few words; the two keys of a set lie together. The table
// has a fixed size: a text of many distinct words only makes it forget
// older ones.
template <typename Char>
class TInternTable {
public:
    static constexpr qsizetype MaxLength = 24;

    // Keys are read from text that ends at end.
    TInternTable(const Char *end, TXMLArena &arena) : FEnd(reinterpret_cast<const char *>(end)), FArena(arena)
    {
        const TSeed &seed = Seeded();
        FKeys = seed.FKeys;
        FValues = seed.FValues;
    }

    // Bytes of the strings this table made (counted for a document's
    // memory budget; shared ones count once).
    qint64 Allocated = 0;

    // The string of s[0, n), held by the arena (valid until the next
    // string is made).
    const QString &Get(const Char *s, qsizetype n)
    {
        if (n > MaxLength)
            return Made(Decode(s, n));
        const TKey key = MakeKey(s, n);
        const size_t set = key.Hash() & (Sets - 1);
        TKey *keys = FKeys[set].Ways;
        if (keys[0] == key)
            return Placed(FValues[2 * set]);
        if (keys[1] == key)
            return Placed(FValues[2 * set + 1]);
        if constexpr (sizeof(Char) == 1) {
            for (qsizetype i = 0; i < n; ++i)
                if (s[i] >= 0x80)
                    return Made(Decode(s, n));
        }
        // The first way keeps the first comer; the second takes the newest.
        const size_t way = keys[0].Size < 0 ? 0 : 1;
        keys[way] = key;
        QString &value = FValues[2 * set + way];
        value = Made(Decode(s, n));
        return value;
    }

    // Counts a string made for the document and has the arena hold it.
    const QString &Made(QString value)
    {
        Allocated += StringCost(value.size());
        return FArena.Hold(std::move(value));
    }
    static qint64 StringCost(qsizetype size) { return size == 0 ? 0 : 32 + 2 * qint64(size); }

private:
    static constexpr size_t Sets = 512;
    static constexpr size_t WordCount = (MaxLength * sizeof(Char) + 7) / 8;

    // A static word met the first time in this parse: held by the arena
    // like the others (a static word counts nothing for the budget).
    const QString &Placed(QString &value)
    {
        if (!value.data_ptr().isMutable())
            value = FArena.Hold(QString(value));
        return value;
    }

    struct TKey {
        uint64_t Words[WordCount];
        qsizetype Size;
        bool operator==(const TKey &o) const
        {
            bool same = Size == o.Size;
            for (size_t i = 0; i < WordCount; ++i)
                same &= Words[i] == o.Words[i];
            return same;
        }
        size_t Hash() const
        {
            uint64_t h = uint64_t(Size) * 0x9E3779B97F4A7C15ull;
            for (size_t i = 0; i < WordCount; ++i)
                h = (h ^ Words[i]) * 0xFF51AFD7ED558CCDull;
            // A product's low bits depend on its factors' low bits only:
            // the set comes from the high bits, folded and mixed once
            // more, so that keys that differ late in a word (Player1ID,
            // Player2ID) fall apart.
            h ^= h >> 32;
            return size_t((h * 0x94D049BB133111EBull) >> 40);
        }
    };
    struct TSet {
        TKey Ways[2] = {{{}, -1}, {{}, -1}};
    };

    TKey MakeKey(const Char *s, qsizetype n) const
    {
        TKey key;
        key.Size = n;
        const char *p = reinterpret_cast<const char *>(s);
        const size_t bytes = size_t(n) * sizeof(Char);
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
        // Whole words read where the text goes on far enough, the bytes
        // past the key masked off.
        if (FEnd - p >= qsizetype(8 * WordCount)) {
            for (size_t i = 0; i < WordCount; ++i) {
                const size_t valid = bytes > 8 * i ? std::min<size_t>(bytes - 8 * i, 8) : 0;
                const uint64_t mask = valid == 8 ? ~0ull : (uint64_t(1) << (8 * valid)) - 1;
                uint64_t word;
                std::memcpy(&word, p + 8 * i, 8);
                key.Words[i] = word & mask;
            }
            return key;
        }
#endif
        std::memset(key.Words, 0, sizeof key.Words);
        std::memcpy(key.Words, p, bytes);
        return key;
    }

    // The static words, placed once for every table.
    struct TSeed {
        std::array<TSet, Sets> FKeys;
        std::array<QString, 2 * Sets> FValues;
        std::array<char16_t, 3 * 100> FNumbers{};
        TSeed()
        {
            static constexpr const char16_t *words[] = {
                u"GROUP", u"ITEM",  u"ID",       u"TYPE", u"DATETIME", u"TIME",         u"DRAVOXML",   u"Y",
                u"MM",    u"D",     u"H",        u"M",    u"S",        u"MS",           u"String",     u"Integer",
                u"Bool",  u"Float", u"DateTime", u"Time", u"Html",     u"Base64Binary", u"Base64UTF8", u"true",
                u"false",
            };
            for (const char16_t *w : words)
                Place(w, qsizetype(std::char_traits<char16_t>::length(w)));
            for (int i = 0; i < 100; ++i) {
                char16_t *d = &FNumbers[size_t(3 * i)];
                qsizetype n = 0;
                if (i >= 10)
                    d[n++] = char16_t(u'0' + i / 10);
                d[n++] = char16_t(u'0' + i % 10);
                Place(d, n);
            }
        }
        // The words are ASCII: their key in Char is each code unit narrowed.
        void Place(const char16_t *s, qsizetype n)
        {
            Char chars[MaxLength];
            for (qsizetype i = 0; i < n; ++i)
                chars[i] = Char(s[i]);
            TKey key;
            std::memset(key.Words, 0, sizeof key.Words);
            std::memcpy(key.Words, chars, size_t(n) * sizeof(Char));
            key.Size = n;
            const size_t set = key.Hash() & (Sets - 1);
            for (size_t way = 0; way < 2; ++way)
                if (FKeys[set].Ways[way].Size < 0) {
                    FKeys[set].Ways[way] = key;
                    FValues[2 * set + way] = StaticString(s, n);
                    return;
                }
        }
    };
    static const TSeed &Seeded()
    {
        static const TSeed seed;
        return seed;
    }

    const char *FEnd;
    TXMLArena &FArena;
    std::array<TSet, Sets> FKeys;
    std::array<QString, 2 * Sets> FValues;
};

// Start tags repeat word for word (every player's ITEM ID="FirstName"
// TYPE="String"): a tag met before is taken from the node that was made of
// it, without reading it again.
template <typename Char>
class TTagCache {
public:
    const TXMLNode *Find(const Char *b, const Char *e) const
    {
        const qsizetype n = e - b;
        if (n > MaxLength || n < 8)
            return nullptr;
        const TEntry &entry = FEntries[Slot(b, n)];
        if (entry.Size != n || std::memcmp(entry.Tag, b, size_t(n) * sizeof(Char)) != 0)
            return nullptr;
        return entry.Node;
    }
    void Remember(const Char *b, const Char *e, const TXMLNode *node)
    {
        const qsizetype n = e - b;
        if (n > MaxLength || n < 8)
            return;
        FEntries[Slot(b, n)] = {b, n, node};
    }

private:
    static constexpr qsizetype MaxLength = 160;
    static constexpr size_t Slots = 256;

    struct TEntry {
        const Char *Tag = nullptr;
        qsizetype Size = 0;
        const TXMLNode *Node = nullptr;
    };

    // From every byte of the tag: tags of one kind differ in a few bytes
    // in the middle (ID="Team1" and ID="Team2").
    size_t Slot(const Char *b, qsizetype n) const
    {
        const char *p = reinterpret_cast<const char *>(b);
        const size_t bytes = size_t(n) * sizeof(Char);
        uint64_t h = uint64_t(n) * 0x9E3779B97F4A7C15ull;
        uint64_t word;
        for (size_t i = 0; i + 8 < bytes; i += 8) {
            std::memcpy(&word, p + i, 8);
            h = (h ^ word) * 0xFF51AFD7ED558CCDull;
        }
        // The last eight bytes (overlapping the words before).
        std::memcpy(&word, p + bytes - 8, 8);
        h = (h ^ word) * 0xFF51AFD7ED558CCDull;
        h ^= h >> 32;
        return size_t(h * 0x94D049BB133111EBull >> 56) & (Slots - 1);
    }

    std::array<TEntry, Slots> FEntries{};
};

using XmlTagCut::IsSpace;
using XmlTagCut::Trim;
using XmlTagCut::Unquote;

QStringView Unquote(QStringView s, QChar quote)
{
    if (s.size() >= 2 && s.front() == quote && s.back() == quote)
        return s.sliced(1, s.size() - 2);
    return s;
}

qsizetype FindWhiteSpace(QStringView s, qsizetype from = 0)
{
    for (qsizetype i = from; i < s.size(); ++i)
        if (IsWhiteSpace(s[i]))
            return i;
    return -1;
}

// The first position of c at or after from in s[0, n), or -1.
qsizetype Find(const char16_t *s, qsizetype n, char16_t c, qsizetype from)
{
    if (from >= n)
        return -1;
    const qsizetype i = QStringView(s + from, n - from).indexOf(QChar(c));
    return i < 0 ? -1 : from + i;
}

qsizetype Find(const uchar *s, qsizetype n, char16_t c, qsizetype from)
{
    if (from >= n)
        return -1;
#if defined(__SSE2__)
    // Tags and texts are mostly short: one block looked at here first.
    if (n - from >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + from));
        const int mask = _mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(char(c))));
        if (mask != 0)
            return from + qsizetype(__builtin_ctz(unsigned(mask)));
        from += 16;
    }
#endif
    const void *p = std::memchr(s + from, int(c), size_t(n - from));
    return p ? static_cast<const uchar *>(p) - s : -1;
}

// The first position of the ASCII text pattern at or after from, or -1.
template <typename Char>
qsizetype FindText(const Char *s, qsizetype n, const char *pattern, qsizetype from)
{
    const qsizetype m = qsizetype(std::strlen(pattern));
    for (qsizetype i = Find(s, n, char16_t(pattern[0]), from); i >= 0 && i + m <= n;
         i = Find(s, n, char16_t(pattern[0]), i + 1)) {
        qsizetype k = 1;
        while (k < m && s[i + k] == char16_t(pattern[k]))
            ++k;
        if (k == m)
            return i;
    }
    return -1;
}

template <typename Char>
bool StartsWith(const Char *b, const Char *e, const char *pattern)
{
    for (; *pattern; ++pattern, ++b)
        if (b == e || *b != char16_t(*pattern))
            return false;
    return true;
}

// Name and attributes of a start tag [tag, end) (without its "<", ">"
// and final "/").
// Room for count attributes (or children) of a parsed element, taken
// from the document's arena: the list must own no memory yet.
template <typename T>
void ReserveInArena(TXMLList<T> &list, size_t count, TXMLArena &arena)
{
    if (list.capacity() == 0 && count <= UINT32_MAX)
        list.Adopt(static_cast<T *>(arena.Allocate(count * sizeof(T), alignof(T))), 0, uint32_t(count));
    else
        list.reserve(list.size() + count);
}

// The attributes of a start tag in the form writers give them, each
// name="value" after white space, as spans of the tag text; and the names
// of the last such tag, so that the next tag with the same names (a
// DATETIME item's Y, MM, D, H, M, S, MS) takes them without looking them
// up again.
template <typename Char>
class TPlainAttributes {
public:
    static constexpr int MaxCount = 12;

    struct TSpan {
        const Char *NameBegin, *NameEnd, *ValueBegin, *ValueEnd;
    };
    TSpan Spans[MaxCount];
    int Count = 0;

    // Reads r[0, n) (the tag text after the element's name, from the
    // white space that ends the name). False for any other form, or for
    // more than MaxCount attributes: only a tag that the tolerant cut
    // (XmlTagCut::ForEachAttribute) reads as the same names and values is
    // taken here, each value free of quotes, "=" and references:
    // white space, name (no white space, "=" or quote), "=", a double
    // quote, the value, a double quote; white space after the last.
    bool Read(const Char *r, qsizetype n)
    {
        const Char *p = r;
        const Char *const end = r + n;
        Count = 0;
        for (;;) {
            // (The tolerant cut trims characters up to U+0020.)
            if (p<end && * p> 0x20)
                return false; // no white space before the name
            while (p < end && *p <= 0x20)
                ++p;
            if (p == end)
                return true;
            if (Count == MaxCount)
                return false;
            TSpan &span = Spans[Count];
            span.NameBegin = p;
            while (p<end && * p> 0x20 && *p != u'=' && *p != u'"' && *p != u'\'')
                ++p;
            if (p == span.NameBegin || p + 1 >= end || p[0] != u'=' || p[1] != u'"')
                return false;
            span.NameEnd = p;
            p += 2;
            span.ValueBegin = p;
            while (p < end && *p != u'"' && *p != u'=' && *p != u'&' && *p != u'\'' && *p != u'>')
                ++p;
            if (p == end || *p != u'"')
                return false;
            span.ValueEnd = p;
            ++p;
            ++Count;
        }
    }

    // The name of span i, from the last tag's names where they are the same.
    const QString &Name(int i, TInternTable<Char> &intern)
    {
        const TSpan &span = Spans[i];
        const qsizetype n = span.NameEnd - span.NameBegin;
        if (i < FNameCount && FNames[i].Size == n &&
            std::memcmp(FNames[i].Text, span.NameBegin, size_t(n) * sizeof(Char)) == 0)
            return FNames[i].Name;
        FNames[i] = {span.NameBegin, n, intern.Get(span.NameBegin, n)};
        FNameCount = std::max(FNameCount, i + 1);
        return FNames[i].Name;
    }

private:
    struct TName {
        const Char *Text = nullptr;
        qsizetype Size = -1;
        QString Name;
    };
    TName FNames[MaxCount];
    int FNameCount = 0;
};

// The name and attributes of a node just made by the parse (its fields
// hold nothing yet): each shows a string the arena holds.
template <typename Char>
void ParseTag(QString &name, const Char *tag, const Char *end, TInternTable<Char> &intern,
              TXMLList<TXMLAttribute> &attributes, TXMLArena &arena, TPlainAttributes<Char> &plain)
{
    const Char *ws = tag;
    while (ws < end && !IsSpace(*ws))
        ++ws;
    TXMLArena::Show(name, intern.Get(tag, ws - tag));
    if (ws == end)
        return;
    // R = [ws, end) begins with the white space; positions below are
    // 0-based in R.
    const Char *const r = ws;
    const qsizetype n = end - ws;
    if (plain.Read(r, n)) {
        if (plain.Count == 0)
            return;
        ReserveInArena(attributes, size_t(plain.Count), arena);
        for (int i = 0; i < plain.Count; ++i) {
            const auto &span = plain.Spans[i];
            TXMLAttribute &attribute = attributes.emplace_back();
            // (One string at a time: making the next may move the last.)
            TXMLArena::Show(attribute.Name, plain.Name(i, intern));
            TXMLArena::Show(attribute.Value, intern.Get(span.ValueBegin, span.ValueEnd - span.ValueBegin));
        }
        return;
    }
    qsizetype equals = 0;
    for (qsizetype k = 0; k < n; ++k)
        equals += r[k] == u'=';
    if (equals == 0)
        return;
    ReserveInArena(attributes, size_t(equals), arena);
    XmlTagCut::ForEachAttribute(
        r, n, [&](const Char *nameBegin, const Char *nameEnd, const Char *valueBegin, const Char *valueEnd) {
            TXMLAttribute &attribute = attributes.emplace_back();
            TXMLArena::Show(attribute.Name, intern.Get(nameBegin, nameEnd - nameBegin));
            TXMLArena::Show(attribute.Value, Contains(valueBegin, valueEnd, u'&')
                                                 ? intern.Made(XMLUnescape(Decode(valueBegin, valueEnd - valueBegin)))
                                                 : intern.Get(valueBegin, valueEnd - valueBegin));
            return true;
        });
}

// The value after "word=" in a declaration, up to white space or the
// declaration's closing "?".
bool DeclarationValue(QStringView tag, QStringView word, QString &out)
{
    const qsizetype at = tag.indexOf(word);
    if (at < 0)
        return false;
    const qsizetype eq = tag.indexOf(u'=', at);
    if (eq < 0)
        return false;
    const qsizetype from = eq + 1;
    qsizetype end = FindWhiteSpace(tag, from);
    if (end < 0)
        end = tag.size() - 1;
    QStringView value = end > from ? tag.sliced(from, end - from) : QStringView();
    out = Unquote(Unquote(value, u'"'), u'\'').toString();
    return true;
}

QByteArray EncodeText(const QString &text, TXMLEncoding encoding, bool withBom)
{
    QByteArray out;
    switch (encoding) {
    case TXMLEncoding::ANSI:
        return EncodeCp1252(text);
    case TXMLEncoding::UTF8: {
        if (withBom)
            out = QByteArray("\xEF\xBB\xBF", 3);
        out += text.toUtf8();
        return out;
    }
    case TXMLEncoding::Unicode: {
        QStringEncoder enc(QStringConverter::Utf16LE,
                           withBom ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
        return enc.encode(text);
    }
    case TXMLEncoding::BigEndianUnicode: {
        QStringEncoder enc(QStringConverter::Utf16BE,
                           withBom ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
        return enc.encode(text);
    }
    }
    return out;
}

QString DecodeText(QByteArrayView bytes, TXMLEncoding encoding)
{
    switch (encoding) {
    case TXMLEncoding::ANSI:
        return DecodeCp1252(bytes.toByteArray());
    case TXMLEncoding::UTF8:
        return QString::fromUtf8(bytes);
    case TXMLEncoding::Unicode: {
        QStringDecoder dec(QStringConverter::Utf16LE, QStringConverter::Flag::Stateless);
        return dec.decode(bytes);
    }
    case TXMLEncoding::BigEndianUnicode: {
        QStringDecoder dec(QStringConverter::Utf16BE, QStringConverter::Flag::Stateless);
        return dec.decode(bytes);
    }
    }
    return QString();
}

QByteArrayView Bom(TXMLEncoding encoding)
{
    switch (encoding) {
    case TXMLEncoding::UTF8:
        return QByteArrayView("\xEF\xBB\xBF", 3);
    case TXMLEncoding::Unicode:
        return QByteArrayView("\xFF\xFE", 2);
    case TXMLEncoding::BigEndianUnicode:
        return QByteArrayView("\xFE\xFF", 2);
    case TXMLEncoding::ANSI:
        break;
    }
    return QByteArrayView();
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define FX_LINE_BREAKS_AVX2 1
// The scan below, 128 bytes a step, on processors that have AVX2: a large
// text is scanned whole before it is parsed. The position of the first CR
// or LF byte at or after from, before the last bytes (fewer than 128) it
// leaves to the caller, or where it stopped.
__attribute__((target("avx2"))) qsizetype LineBreakBlocks(const char *s, qsizetype from, qsizetype n)
{
    const __m256i cr = _mm256_set1_epi8(0x0D);
    const __m256i lf = _mm256_set1_epi8(0x0A);
    qsizetype i = from;
    for (; i + 128 <= n; i += 128) {
        __m256i any = _mm256_setzero_si256();
        for (int k = 0; k < 128; k += 32) {
            const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(s + i + k));
            any = _mm256_or_si256(any, _mm256_or_si256(_mm256_cmpeq_epi8(v, cr), _mm256_cmpeq_epi8(v, lf)));
        }
        if (!_mm256_testz_si256(any, any))
            break;
    }
    return i;
}

bool HasAvx2()
{
    static const bool has = [] {
        __builtin_cpu_init(); // (also when first asked before main)
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
}
#endif

// The position of the first CR or LF byte at or after from, or n.
qsizetype NextLineBreak(const char *s, qsizetype from, qsizetype n)
{
    qsizetype i = from;
#if defined(FX_LINE_BREAKS_AVX2)
    if (n - i >= 256 && HasAvx2())
        i = LineBreakBlocks(s, i, n);
#endif
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8(0x0D);
    const __m128i lf = _mm_set1_epi8(0x0A);
    // Most texts have few line breaks: 64 bytes a step, then the 16 that
    // hold the break.
    auto breaks = [&](qsizetype at) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + at));
        return _mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf));
    };
    for (; i + 64 <= n; i += 64) {
        const __m128i any =
            _mm_or_si128(_mm_or_si128(breaks(i), breaks(i + 16)), _mm_or_si128(breaks(i + 32), breaks(i + 48)));
        if (_mm_movemask_epi8(any) != 0)
            break;
    }
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i));
        const int mask = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)));
        if (mask != 0)
            return i + qsizetype(__builtin_ctz(unsigned(mask)));
    }
#endif
    for (; i < n; ++i)
        if (s[i] == '\r' || s[i] == '\n')
            return i;
    return n;
}

// True when every line break of the bytes from position from on is CR LF.
bool LineBreaksAreCrLf(const QByteArray &bytes, qsizetype from)
{
    const char *s = bytes.constData();
    const qsizetype n = bytes.size();
    for (qsizetype i = NextLineBreak(s, from, n); i < n; i = NextLineBreak(s, i + 1, n)) {
        if (s[i] != '\r' || i + 1 >= n || s[i + 1] != '\n')
            return false;
        ++i;
    }
    return true;
}

// The bytes from position from on with every line break (CR, LF or
// CR LF) as CR LF, and a CR LF after the last line.
QByteArray NormalisedLineBreaks(const QByteArray &bytes, qsizetype from)
{
    const char *s = bytes.constData();
    const qsizetype n = bytes.size();
    QByteArray out;
    out.reserve(n - from + (n - from) / 16 + 2);
    qsizetype run = from;
    for (qsizetype i = NextLineBreak(s, from, n); i < n; i = NextLineBreak(s, i + 1, n)) {
        out.append(s + run, i - run);
        out.append("\r\n", 2);
        if (s[i] == '\r' && i + 1 < n && s[i + 1] == '\n')
            ++i;
        run = i + 1;
    }
    if (run < n) {
        out.append(s + run, n - run);
        out.append("\r\n", 2);
    }
    return out;
}

QByteArray ReadFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EXMLError(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file.errorString()).toStdString());
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw EXMLError(QStringLiteral("Cannot read file \"%1\". %2").arg(fileName, file.errorString()).toStdString());
    return bytes;
}

void WriteFile(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EXMLError(
            QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, file.errorString()).toStdString());
    if (file.write(bytes) != bytes.size() || !file.flush())
        throw EXMLError(QStringLiteral("Cannot write file \"%1\". %2").arg(fileName, file.errorString()).toStdString());
}

} // namespace

// --- writers -----------------------------------------------------------------

namespace {

// The replacement of the four characters escaped in attribute values, or
// nullptr.
inline const char *AttributeEntity(char16_t c)
{
    switch (c) {
    case u'&':
        return "&amp;";
    case u'<':
        return "&lt;";
    case u'>':
        return "&gt;";
    case u'"':
        return "&quot;";
    default:
        return nullptr;
    }
}

// True when every byte is ASCII and none is a CR or LF.
bool IsPlainAscii(const char *s, qsizetype n)
{
    for (qsizetype i = 0; i < n; ++i) {
        const uchar c = uchar(s[i]);
        if (c >= 0x80 || c == '\r' || c == '\n')
            return false;
    }
    return true;
}

// UTF-16 output appended to a string, written through a raw pointer into
// room reserved ahead (growing geometrically) instead of one append per
// piece.
class TUtf16Sink {
public:
    explicit TUtf16Sink(QString &out) : FOut(out), FSize(out.size()) { Bind(); }
    TUtf16Sink(const TUtf16Sink &) = delete;
    TUtf16Sink &operator=(const TUtf16Sink &) = delete;

    template <size_t N>
    void Ascii(const char (&s)[N])
    {
        char16_t *p = Room(N - 1);
        for (size_t i = 0; i + 1 < N; ++i)
            p[i] = char16_t(uchar(s[i]));
        FSize += qsizetype(N - 1);
    }
    void Char(char c)
    {
        *Room(1) = char16_t(uchar(c));
        ++FSize;
    }
    void Blanks(int n)
    {
        if (n <= 0)
            return;
        char16_t *p = Room(n);
        for (int i = 0; i < n; ++i)
            p[i] = u' ';
        FSize += n;
    }
    void LineBreak() { Ascii("\r\n"); }
    void Text(QStringView s)
    {
        if (s.isEmpty())
            return;
        std::memcpy(Room(s.size()), s.utf16(), size_t(s.size()) * sizeof(char16_t));
        FSize += s.size();
    }
    // UTF-8 bytes of a parsed text.
    void Text8(const char *s, qsizetype n)
    {
        if (!IsPlainAscii(s, n)) {
            Text(XmlText::DecodeUtf8Text(s, n));
            return;
        }
        char16_t *p = Room(n);
        for (qsizetype i = 0; i < n; ++i)
            p[i] = char16_t(uchar(s[i]));
        FSize += n;
    }
    void AttributeValue(QStringView s)
    {
        char16_t *p = Room(6 * s.size());
        char16_t *const start = p;
        const char16_t *q = s.utf16();
        for (const char16_t *const end = q + s.size(); q < end; ++q) {
            const char16_t c = *q;
            if (const char *rep = AttributeEntity(c))
                while (*rep)
                    *p++ = char16_t(*rep++);
            else
                *p++ = c;
        }
        FSize += p - start;
    }
    void Finish() { FOut.resize(FSize); }

private:
    char16_t *Room(qsizetype n)
    {
        if (FCapacity - FSize < n)
            Grow(n);
        return FData + FSize;
    }
    void Grow(qsizetype n)
    {
        // Within the capacity reserved ahead nothing moves.
        const qsizetype want = std::max(FSize + n, std::max<qsizetype>(FOut.size() * 2, 256));
        FOut.resize(std::min(want, std::max(FSize + n, FOut.capacity())));
        Bind();
    }
    void Bind()
    {
        FData = reinterpret_cast<char16_t *>(FOut.data());
        FCapacity = FOut.size();
    }

    QString &FOut;
    qsizetype FSize;
    char16_t *FData = nullptr;
    qsizetype FCapacity = 0;
};

// Counts the code units the UTF-16 sink would write, so that the string
// is sized once.
class TCountSink {
public:
    template <size_t N>
    void Ascii(const char (&)[N])
    {
        FSize += qsizetype(N - 1);
    }
    void Char(char) { ++FSize; }
    void Blanks(int n) { FSize += std::max(n, 0); }
    void LineBreak() { FSize += 2; }
    void Text(QStringView s) { FSize += s.size(); }
    void Text8(const char *s, qsizetype n) { FSize += IsPlainAscii(s, n) ? n : XmlText::DecodeUtf8Text(s, n).size(); }
    void AttributeValue(QStringView s)
    {
        FSize += s.size();
        const char16_t *q = s.utf16();
        for (const char16_t *const end = q + s.size(); q < end; ++q)
            if (const char *rep = AttributeEntity(*q))
                FSize += qsizetype(std::strlen(rep)) - 1;
    }
    qsizetype Size() const { return FSize; }

private:
    qsizetype FSize = 0;
};

// Appends what write writes to out: counted first, then written into room
// of the exact size.
template <class Write>
void AppendUtf16(QString &out, Write write)
{
    TCountSink count;
    write(count);
    out.reserve(out.size() + count.Size());
    TUtf16Sink sink(out);
    write(sink);
    sink.Finish();
}

// UTF-8 output as a saved file holds it: every line break (CR, LF or
// CR LF) of a text written as CR LF, a code unit of an unpaired surrogate
// as "?". Bytes are collected in a block that is handed to the device
// whenever it fills; a device that fails ends the writing.
class TUtf8Sink {
public:
    explicit TUtf8Sink(QIODevice &device) : FDevice(device)
    {
        FBlock.resize(BlockSize);
        FData = FBlock.data();
    }
    TUtf8Sink(const TUtf8Sink &) = delete;
    TUtf8Sink &operator=(const TUtf8Sink &) = delete;

    template <size_t N>
    void Ascii(const char (&s)[N])
    {
        std::memcpy(Room(N - 1), s, N - 1);
        Advance(N - 1);
    }
    void Char(char c)
    {
        *Room(1) = c;
        Advance(1);
    }
    void Blanks(int n)
    {
        while (n > 0) {
            const int k = std::min(n, 4096);
            std::memset(Room(k), ' ', size_t(k));
            Advance(k);
            n -= k;
        }
    }
    void LineBreak() { Ascii("\r\n"); }
    void Bytes(const char *s, qsizetype n)
    {
        std::memcpy(Room(n), s, size_t(n));
        Advance(n);
    }
    void Text(QStringView s) { Encode<false>(s); }
    // UTF-8 bytes of a parsed text: copied as they are when they are
    // plain ASCII without line breaks.
    void Text8(const char *s, qsizetype n)
    {
        if (!IsPlainAscii(s, n)) {
            Text(XmlText::DecodeUtf8Text(s, n));
            return;
        }
        while (n > 0) {
            const qsizetype k = std::min<qsizetype>(n, 4096);
            Bytes(s, k);
            s += k;
            n -= k;
        }
    }
    void AttributeValue(QStringView s) { Encode<true>(s); }
    // The bytes last written, for the final line break.
    char Last() const { return FLast; }
    // Hands what is left to the device; false when any write failed.
    bool Finish()
    {
        Flush();
        return !FFailed;
    }

private:
    static constexpr qsizetype BlockSize = 256 * 1024;

    // At most six bytes per code unit ("&quot;"; a CR or LF gives two, a
    // surrogate pair four for two units, anything else three).
    template <bool Attribute>
    void Encode(QStringView s)
    {
        const char16_t *p = s.utf16();
        const char16_t *const end = p + s.size();
        while (p < end) {
            // Blocks of at most 4096 units keep the room asked for small.
            const char16_t *const stop = end - p > 4096 ? p + 4096 : end;
            char *o = Room(6 * (stop - p));
            char *const start = o;
            while (p < stop) {
                const char16_t c = *p++;
                if (c < 0x80) {
                    if (c == u'\r' || c == u'\n') {
                        if (c == u'\r' && p < end && *p == u'\n')
                            ++p;
                        *o++ = '\r';
                        *o++ = '\n';
                    } else if (const char *rep = Attribute ? AttributeEntity(c) : nullptr) {
                        while (*rep)
                            *o++ = *rep++;
                    } else {
                        *o++ = char(c);
                    }
                } else if (c < 0x800) {
                    *o++ = char(0xC0 | (c >> 6));
                    *o++ = char(0x80 | (c & 0x3F));
                } else if (QChar::isHighSurrogate(c) && p < end && QChar::isLowSurrogate(*p)) {
                    const char32_t u = 0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(*p++) - 0xDC00);
                    *o++ = char(0xF0 | (u >> 18));
                    *o++ = char(0x80 | ((u >> 12) & 0x3F));
                    *o++ = char(0x80 | ((u >> 6) & 0x3F));
                    *o++ = char(0x80 | (u & 0x3F));
                } else if (QChar::isHighSurrogate(c) || QChar::isLowSurrogate(c)) {
                    *o++ = '?';
                } else {
                    *o++ = char(0xE0 | (c >> 12));
                    *o++ = char(0x80 | ((c >> 6) & 0x3F));
                    *o++ = char(0x80 | (c & 0x3F));
                }
            }
            Advance(o - start);
        }
    }
    char *Room(qsizetype n)
    {
        if (BlockSize - FSize < n)
            Flush();
        if (BlockSize < n) // never asked for: pieces come in smaller blocks
            return nullptr;
        return FData + FSize;
    }
    void Advance(qsizetype n)
    {
        if (n > 0) {
            FSize += n;
            FLast = FData[FSize - 1];
        }
    }
    void Flush()
    {
        if (FSize > 0 && !FFailed && FDevice.write(FData, FSize) != FSize)
            FFailed = true;
        FSize = 0;
    }

    QIODevice &FDevice;
    QByteArray FBlock;
    char *FData;
    qsizetype FSize = 0;
    char FLast = 0;
    bool FFailed = false;
};

} // namespace

// The compact and indented forms, written to either sink.
class TXMLWriter {
public:
    template <class Sink>
    static void Declaration(Sink &out, const TSimpleXML &doc)
    {
        out.Ascii("<?xml version=\"");
        out.Text(doc.Version);
        out.Ascii("\" encoding=\"");
        out.Text(doc.Encoding);
        out.Ascii("\"?>\r\n");
    }

    template <class Sink>
    static void StoredText(Sink &out, const TXMLNode &node)
    {
        node.Materialize();
        if (node.FText8)
            out.Text8(node.FText8, node.FText8Size);
        else
            out.Text(node.FText);
    }
    static bool IsBlankBytes(const char *s, qsizetype n)
    {
        for (qsizetype i = 0; i < n; ++i)
            if (uchar(s[i]) > 0x20)
                return false;
        return true;
    }

    template <class Sink>
    static void StartTag(Sink &out, const TXMLNode &node)
    {
        out.Char('<');
        out.Text(node.FName);
        const auto &attributes = node.FAttributes.FItems;
        for (const TXMLAttribute &a : attributes) {
            out.Char(' ');
            out.Text(a.Name);
            out.Ascii("=\"");
            out.AttributeValue(a.Value);
            out.Char('"');
        }
    }

    template <class Sink>
    static void Compact(Sink &out, const TXMLNode &node)
    {
        node.Materialize();
        StartTag(out, node);
        const auto &children = node.FNodes.FItems;
        if (children.empty()) {
            if (node.FText.isEmpty() && !node.FText8) {
                out.Ascii(" />");
                return;
            }
            out.Char('>');
            StoredText(out, node);
        } else {
            out.Char('>');
            for (const auto &c : children)
                Compact(out, *c);
        }
        out.Ascii("</");
        out.Text(node.FName);
        out.Char('>');
    }

    template <class Sink>
    static void Formatted(Sink &out, const TXMLNode &node, int level)
    {
        node.Materialize();
        out.Blanks(level - 2);
        StartTag(out, node);
        const auto &children = node.FNodes.FItems;
        if (children.empty()) {
            if (node.FText8 ? IsBlankBytes(node.FText8, node.FText8Size) : IsBlank(node.FText)) {
                out.Ascii("/>\r\n");
                return;
            }
            out.Char('>');
            StoredText(out, node);
        } else {
            out.Ascii(">\r\n");
            for (const auto &c : children)
                Formatted(out, *c, level + 1);
            out.Blanks(level - 2);
        }
        out.Ascii("</");
        out.Text(node.FName);
        out.Ascii(">\r\n");
    }

    // The top elements of a document, compact or indented.
    template <class Sink>
    static void Elements(Sink &out, const TSimpleXML &doc, bool formatted)
    {
        for (const auto &c : doc.Document()->Nodes().FItems) {
            if (formatted)
                Formatted(out, *c, 2);
            else
                Compact(out, *c);
        }
    }

    // The saved form of a document: UTF-8 with byte-order mark, CR LF
    // after every line. False when the device failed.
    static bool SaveUtf8(QIODevice &device, const TSimpleXML &doc, bool formatted)
    {
        TUtf8Sink out(device);
        out.Bytes("\xEF\xBB\xBF", 3);
        Declaration(out, doc);
        Elements(out, doc, formatted);
        if (out.Last() != '\r' && out.Last() != '\n')
            out.LineBreak();
        return out.Finish();
    }
};

void TXMLNode::AppendCompact(QString &out) const
{
    AppendUtf16(out, [this](auto &sink) { TXMLWriter::Compact(sink, *this); });
}

void TXMLNode::AppendFormatted(QString &out) const
{
    const int level = Level();
    AppendUtf16(out, [this, level](auto &sink) { TXMLWriter::Formatted(sink, *this, level); });
}

QString TXMLNode::AsString() const
{
    QString out;
    AppendCompact(out);
    return out;
}

QString TXMLNode::AsFormattedString() const
{
    QString out;
    AppendFormatted(out);
    return out;
}

QString TXMLNodes::AsString() const
{
    QString out;
    ToStringBuilder(out);
    return out;
}

QString TXMLNodes::AsFormattedString() const
{
    QString out;
    AppendUtf16(out, [this](auto &sink) {
        for (const auto &c : FItems)
            TXMLWriter::Formatted(sink, *c, c->Level());
    });
    return out;
}

void TXMLNodes::ToStringBuilder(QString &builder) const
{
    AppendUtf16(builder, [this](auto &sink) {
        for (const auto &c : FItems)
            TXMLWriter::Compact(sink, *c);
    });
}

QString TSimpleXML::DeclarationLine() const
{
    QString out;
    AppendUtf16(out, [this](auto &sink) { TXMLWriter::Declaration(sink, *this); });
    return out;
}

QString TSimpleXML::AsString() const
{
    QString out;
    AppendUtf16(out, [this](auto &sink) {
        TXMLWriter::Declaration(sink, *this);
        TXMLWriter::Elements(sink, *this, false);
    });
    return out;
}

QString TSimpleXML::AsFormattedString() const
{
    QString out;
    AppendUtf16(out, [this](auto &sink) {
        TXMLWriter::Declaration(sink, *this);
        TXMLWriter::Elements(sink, *this, true);
    });
    return out;
}

void TSimpleXML::ToStringBuilder(QString &builder) const
{
    AppendUtf16(builder, [this](auto &sink) {
        TXMLWriter::Declaration(sink, *this);
        TXMLWriter::Elements(sink, *this, false);
        sink.Char('\0');
    });
}

// --- parser ------------------------------------------------------------------

void TSimpleXML::ParseDeclaration(QStringView tag)
{
    QString value;
    if (DeclarationValue(tag, u"version", value))
        Version = value;
    if (DeclarationValue(tag, u"encoding", value))
        Encoding = value;
}

namespace {

// The ">" that ends the tag whose "<" is at lt, or -1 when the text ends
// first. A tag ends at the next ">"; CDATA sections and comments at their
// own terminator, so that a ">" inside them does not cut them.
template <typename Char>
qsizetype TagEnd(const Char *s, qsizetype size, qsizetype lt)
{
    if (lt + 1 < size && s[lt + 1] == u'!') {
        if (StartsWith(s + lt + 1, s + size, "![CDATA[")) {
            const qsizetype end = FindText(s, size, "]]>", lt + 9);
            if (end >= 0)
                return end + 2;
        } else if (StartsWith(s + lt + 1, s + size, "!--")) {
            const qsizetype end = FindText(s, size, "-->", lt + 4);
            if (end >= 0)
                return end + 2;
        }
    }
    return Find(s, size, u'>', lt + 1);
}

// Where the content of an element ends, found without building anything:
// the tags are cut and nested exactly as the parser cuts and nests them.
struct TContentEnd {
    enum TKind {
        Closed, // at its end tag: the content is [from, End), the parse goes on at Next
        Open,   // the text ends inside the element: the content runs to the end
        Unsure, // something in it acts beyond the element (a declaration, the
                // depth limit): parse it in place
    };
    TKind Kind = Unsure;
    qsizetype End = 0;
    qsizetype Next = 0;
};

// The positions of "<" and ">" in UTF-8 bytes, in order, found sixteen
// bytes at a time: the scan for an element's end looks at nothing else.
class TAngleBrackets {
public:
    TAngleBrackets(const uchar *s, qsizetype size) : FS(s), FSize(size) {}

    // Goes on from pos.
    void Seek(qsizetype pos)
    {
        FBase = pos;
        FMask = Mask(pos);
    }
    // The next "<" or ">", or -1.
    qsizetype Next()
    {
        while (FMask == 0) {
            FBase += 16;
            if (FBase >= FSize)
                return -1;
            FMask = Mask(FBase);
        }
        const qsizetype at = FBase + qsizetype(__builtin_ctz(FMask));
        FMask &= FMask - 1;
        return at;
    }
    // The next c ("<" or ">"), or -1.
    qsizetype Next(uchar c)
    {
        qsizetype at;
        do
            at = Next();
        while (at >= 0 && FS[at] != c);
        return at;
    }

private:
    unsigned Mask(qsizetype base) const
    {
        if (base >= FSize)
            return 0;
#if defined(__SSE2__)
        if (FSize - base >= 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(FS + base));
            const __m128i hit =
                _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('<')), _mm_cmpeq_epi8(v, _mm_set1_epi8('>')));
            return unsigned(_mm_movemask_epi8(hit));
        }
#endif
        unsigned mask = 0;
        const qsizetype n = std::min<qsizetype>(16, FSize - base);
        for (qsizetype i = 0; i < n; ++i)
            if (FS[base + i] == '<' || FS[base + i] == '>')
                mask |= 1u << i;
        return mask;
    }

    const uchar *const FS;
    const qsizetype FSize;
    qsizetype FBase = 0;
    unsigned FMask = 0;
};

// The content that starts at from, of an element at depth (a top element
// 1) whose start tag ended there. Tags end where TagEnd ends them.
TContentEnd FindContentEnd(const uchar *s, qsizetype size, qsizetype from, int depth)
{
    int level = 1; // the element and the elements open inside it
    TAngleBrackets brackets(s, size);
    brackets.Seek(from);
    for (;;) {
        const qsizetype lt = brackets.Next('<');
        if (lt < 0)
            return {TContentEnd::Open, size, size};
        if (lt + 1 < size && s[lt + 1] == '!') {
            // A CDATA section or comment with its terminator; a "!" tag is
            // nothing to the nesting.
            qsizetype end = -1;
            if (StartsWith(s + lt + 1, s + size, "![CDATA["))
                end = FindText(s, size, "]]>", lt + 9);
            else if (StartsWith(s + lt + 1, s + size, "!--"))
                end = FindText(s, size, "-->", lt + 4);
            if (end >= 0) {
                brackets.Seek(end + 3);
                continue;
            }
        }
        const qsizetype gt = brackets.Next('>');
        if (gt < 0)
            return {TContentEnd::Open, size, size};
        const uchar *const tag = s + lt + 1;
        const uchar *const tagEnd = s + gt;
        if (tag == tagEnd)
            continue;
        switch (*tag) {
        case '!':
            break;
        case '/':
            if (--level == 0)
                return {TContentEnd::Closed, lt, gt + 1};
            break;
        case '?':
            return {};
        default:
            if (tagEnd[-1] != '/') {
                // The parser's open elements: the document, the element's
                // ancestors, the element and those open inside it.
                if (depth + level > TSimpleXML::MaxDepth)
                    return {};
                ++level;
            }
            break;
        }
    }
}

} // namespace

// What an element whose content was left unparsed keeps of it.
struct TXMLDeferredContent {
    const char *Bytes;
    qsizetype Size;
    TSimpleXML *Doc;
    const TSimpleXML::TLoad *Load;
    int Depth;   // of the element: a top element 1
    bool Closed; // the content ended at the element's end tag
};

// The one-pass scan over the code units of a UTF-16 source or the bytes of
// a UTF-8 one. Every character that steers the scan is ASCII, so both give
// the same tree; texts, names and values cut from UTF-8 are decoded only
// there.
class TXMLParser {
public:
    // What a parse reads: the whole text into the document node, or the
    // deferred content of one element into that element.
    struct TRoot {
        TXMLNode *Node;
        int Depth;                     // of Node: the document node 0
        qint64 Budget;                 // 0: none
        const TSimpleXML::TLoad *Load; // with the rule for deferring, or nullptr
        bool Closed;                   // the text ends at Node's end tag
    };
    enum class TStop { End, Budget, Depth, TopClose };

    template <typename Char>
    static TStop Parse(TSimpleXML &doc, const Char *s, qsizetype size, const TRoot &root);

    // The deferred content of node parsed into it.
    static void Materialize(TXMLNode &node)
    {
        const TXMLDeferredContent content = *node.Deferred();
        node.FContentDeferred = false;
        node.FText8 = nullptr;
        node.FText8Size = 0;
        const TRoot root{&node, content.Depth, content.Load->Budget, content.Load, content.Closed};
        if (Parse(*content.Doc, reinterpret_cast<const uchar *>(content.Bytes), content.Size, root) == TStop::Budget)
            node.FContentOverBudget = true;
    }

    // The source of the document's that holds content, and its range.
    static QByteArray DeferredSource(const TXMLDeferredContent &content, qsizetype &from, qsizetype &to)
    {
        const auto at = reinterpret_cast<std::uintptr_t>(content.Bytes);
        for (const QByteArray &source : content.Doc->FByteSources) {
            const auto begin = reinterpret_cast<std::uintptr_t>(source.constData());
            if (at >= begin && at - begin <= std::uintptr_t(source.size()) &&
                content.Size <= source.size() - qsizetype(at - begin)) {
                from = qsizetype(at - begin);
                to = from + content.Size;
                return source;
            }
        }
        return QByteArray();
    }

private:
    // The stored text of a node: a string with storage of its own is held
    // by the arena for a parsed node (shown, or referred to by a node that
    // owns its strings); raw data over the source is kept as it is.
    static void PutText(TXMLNode *node, QString &&value)
    {
        if (!node->FInArena) {
            node->FText = std::move(value);
        } else if (value.data_ptr().isMutable()) {
            const QString &held = node->Arena()->Hold(std::move(value));
            if (node->FKept)
                node->FText = held;
            else
                TXMLArena::Show(node->FText, held);
        } else if (node->FKept) {
            node->FText = std::move(value);
        } else {
            ::new (static_cast<void *>(&node->FText)) QString(std::move(value));
        }
    }
    // A text of the source for a node, shared with the source.
    static void SetText(TXMLNode *node, const char16_t *b, const char16_t *e)
    {
        node->FText8 = nullptr;
        node->FText8Size = 0;
        if (b == e) {
            PutText(node, QStringView(b, 0).toString());
            node->FTextInSource = false;
        } else {
            PutText(node, QString::fromRawData(reinterpret_cast<const QChar *>(b), e - b));
            node->FTextInSource = true;
        }
    }
    static void SetText(TXMLNode *node, const uchar *b, const uchar *e)
    {
        node->FTextInSource = false;
        node->FText8 = nullptr;
        node->FText8Size = 0;
        if (b == e || e - b > qsizetype(UINT32_MAX)) {
            PutText(node, Decode(b, e - b));
        } else {
            PutText(node, QString());
            node->FText8 = reinterpret_cast<const char *>(b);
            node->FText8Size = uint32_t(e - b);
        }
    }
    static bool TextIsBlank(const TXMLNode *node)
    {
        if (node->FText8)
            return TXMLWriter::IsBlankBytes(node->FText8, node->FText8Size);
        return IsBlank(node->FText);
    }
    static void Declaration(TSimpleXML &doc, const char16_t *b, const char16_t *e)
    {
        doc.ParseDeclaration(QStringView(b, e - b));
    }
    static void Declaration(TSimpleXML &doc, const uchar *b, const uchar *e) { doc.ParseDeclaration(Decode(b, e - b)); }

    // Where the load's reader says the content that starts at pos ends:
    // Closed at an end tag, or Unsure.
    static TContentEnd ReadContent(TSimpleXML &doc, const TSimpleXML::TLoad &load, const TXMLNode &node, const uchar *s,
                                   qsizetype size, qsizetype pos)
    {
        if (!load.Reader)
            return {};
        for (const QByteArray &source : doc.FByteSources) {
            const auto *begin = reinterpret_cast<const uchar *>(source.constData());
            if (s < begin || s + size > begin + source.size())
                continue;
            const qsizetype base = s - begin;
            const qsizetype at = load.Reader(node, source, base + pos) - base;
            if (at < pos || at + 1 >= size || s[at] != '<' || s[at + 1] != '/')
                return {};
            const auto *gt = static_cast<const uchar *>(std::memchr(s + at, '>', size_t(size - at)));
            if (!gt)
                return {};
            return {TContentEnd::Closed, at, gt - s + 1};
        }
        return {};
    }

    // Leaves the content of node, which starts at from, for later when the
    // load's rule asks for it; false when it is to be parsed now. Returns
    // where the parse goes on.
    // (UTF-8 sources only: what a deferred element keeps are bytes.)
    static bool Defer(TSimpleXML &doc, const TRoot &root, TXMLNode *node, int depth, const uchar *s, qsizetype size,
                      qsizetype &pos)
    {
        if (!root.Load || !root.Load->Rule || !root.Load->Rule(*node, depth))
            return false;
        TContentEnd end = ReadContent(doc, *root.Load, *node, s, size, pos);
        if (end.Kind != TContentEnd::Closed)
            end = FindContentEnd(s, size, pos, depth);
        if (end.Kind == TContentEnd::Unsure || end.End == pos)
            return false;
        void *memory = doc.FArena->Allocate(sizeof(TXMLDeferredContent), alignof(TXMLDeferredContent));
        auto *content = ::new (memory)
            TXMLDeferredContent{reinterpret_cast<const char *>(s + pos), end.End - pos, &doc, root.Load, depth,
                                end.Kind == TContentEnd::Closed};
        PutText(node, QString());
        node->FTextInSource = false;
        node->FText8 = reinterpret_cast<const char *>(content);
        node->FText8Size = 0;
        node->FContentDeferred = true;
        node->FEndTagSeen = end.Kind == TContentEnd::Closed;
        pos = end.Next;
        return true;
    }
};

template <typename Char>
TXMLParser::TStop TXMLParser::Parse(TSimpleXML &doc, const Char *const s, const qsizetype size, const TRoot &root)
{
    // A "!" tag in an element that has no children yet: CDATA content, or
    // the whole tag. A CDATA section closed by its "]]>" (where TagEnd cut
    // it) is its text up to there, and the sections that follow it
    // directly go on with the same text (the writer splits a "]]>" of a
    // value so); pos is then after the last of them.
    auto bangTag = [s, size](TXMLNode *node, const Char *t, const Char *end, qsizetype &pos) {
        const qsizetype n = end - t;
        const qsizetype open = FindText(t, n, "![CDATA[", 0);
        if (open == 0 && n >= 10 && end[-1] == u']' && end[-2] == u']') {
            const Char *const b = t + 8;
            const Char *const e = end - 2;
            qsizetype next = pos;
            QString joined;
            bool run = false;
            while (next < size && StartsWith(s + next, s + size, "<![CDATA[")) {
                const qsizetype close = FindText(s, size, "]]>", next + 9);
                if (close < 0)
                    break;
                if (!run)
                    joined = Decode(b, e - b);
                run = true;
                joined += Decode(s + next + 9, close - (next + 9));
                next = close + 3;
            }
            if (!run) {
                SetText(node, b, e);
                return;
            }
            node->FText8 = nullptr;
            node->FText8Size = 0;
            PutText(node, std::move(joined));
            node->FTextInSource = false;
            pos = next;
            return;
        }
        if (open >= 0) {
            const qsizetype start = open + 8;
            const qsizetype close = FindText(t, n, "]]", start);
            if (close >= 0) {
                SetText(node, t + start, t + close);
                return;
            }
        }
        SetText(node, t, end);
    };

    // The open elements are kept on an explicit stack instead of the call
    // stack, so nesting costs no recursion. The children of open elements
    // wait on their own stack and go into their parent's list at once when
    // it ends, in a list of the exact size.
    struct Frame {
        TXMLNode *Node;
        qsizetype Start;   // first position of the element's content
        size_t FirstChild; // its first child on the stack of children
    };
    TXMLArena *arena = doc.FArena.get();
    TInternTable<Char> intern(s + size, *arena);
    TTagCache<Char> tags;
    TPlainAttributes<Char> plain;
    const qint64 budget = root.Budget;
    qint64 counted = 0; // intern.Allocated already added to the document's count
    std::vector<Frame> open;
    open.reserve(32);
    std::vector<TXMLNode *> children;
    children.reserve(256);
    open.push_back({root.Node, 0, 0});

    auto hasChildren = [&open, &children]() {
        const Frame &f = open.back();
        return children.size() > f.FirstChild || f.Node->FNodes.Count() > 0;
    };
    // What an end tag does to the innermost open element, at lt.
    auto endElement = [&](qsizetype lt) {
        TXMLNode *node = open.back().Node;
        if (!hasChildren() && TextIsBlank(node)) {
            const Char *b = s + open.back().Start;
            const Char *e = s + lt;
            Trim(b, e);
            SetText(node, b, e);
        }
    };
    auto closeFrame = [&open, &children, arena]() {
        const Frame &f = open.back();
        auto &items = f.Node->FNodes.FItems;
        if (children.size() > f.FirstChild) {
            // (A parsed node's lists are in the arena; the document node's
            // and those of nodes made through the API on the heap.)
            if (f.Node->FInArena)
                ReserveInArena(items, children.size() - f.FirstChild, *arena);
            else
                items.reserve(items.size() + (children.size() - f.FirstChild));
            for (size_t i = f.FirstChild; i < children.size(); ++i)
                items.emplace_back(children[i]);
            children.resize(f.FirstChild);
        }
        open.pop_back();
    };

    auto scan = [&]() {
        qsizetype pos = 0;
        for (;;) {
            const qsizetype lt = Find(s, size, u'<', pos);
            if (lt < 0)
                return TStop::End;
            const qsizetype gt = TagEnd(s, size, lt);
            if (gt < 0)
                return TStop::End;
            const Char *const tag = s + lt + 1;
            const Char *const tagEnd = s + gt;
            pos = gt + 1;
            if (tag == tagEnd)
                continue; // "<>" means nothing
            TXMLNode *node = open.back().Node;
            switch (*tag) {
            case u'!':
                if (!hasChildren())
                    bangTag(node, tag, tagEnd, pos);
                break;
            case u'/': {
                endElement(lt);
                open.back().Node->FEndTagSeen = true;
                closeFrame();
                if (open.empty())
                    return TStop::TopClose; // a stray closing tag at the top ends the parse
                break;
            }
            case u'?':
                Declaration(doc, tag, tagEnd);
                break;
            default: {
                const bool empty = tagEnd[-1] == u'/';
                // (The open elements and the document node above them.)
                const int depth = int(open.size()) + root.Depth;
                if (!empty && depth > TSimpleXML::MaxDepth) {
                    doc.FNestedTooDeep = true;
                    return TStop::Depth; // nested too deep: keep what was read
                }
                void *memory = arena->Allocate(sizeof(TXMLNode), alignof(TXMLNode));
                TXMLNode *child = ::new (memory) TXMLNode(&node->FNodes, arena);
                child->FInArena = true;
                // Open until its end tag is met.
                child->FEndTagSeen = empty;
                children.push_back(child);
                const Char *const contentEnd = empty ? tagEnd - 1 : tagEnd;
                if (const TXMLNode *same = tags.Find(tag, contentEnd)) {
                    // (The same strings of the arena, shown again.)
                    TXMLArena::Show(child->FName, same->FName);
                    auto &attributes = child->FAttributes.FItems;
                    if (!same->FAttributes.FItems.empty()) {
                        ReserveInArena(attributes, same->FAttributes.FItems.size(), *arena);
                        for (const TXMLAttribute &a : same->FAttributes.FItems) {
                            TXMLAttribute &attribute = attributes.emplace_back();
                            TXMLArena::Show(attribute.Name, a.Name);
                            TXMLArena::Show(attribute.Value, a.Value);
                        }
                    }
                } else {
                    ParseTag(child->FName, tag, contentEnd, intern, child->FAttributes.FItems, *arena, plain);
                    tags.Remember(tag, contentEnd, child);
                }
                doc.FMemoryUsed += TSimpleXML::ElementCost() +
                                   qint64(child->FAttributes.FItems.size()) * TSimpleXML::AttributeCost() +
                                   intern.Allocated - counted;
                counted = intern.Allocated;
                if (budget > 0 && doc.FMemoryUsed > budget) {
                    doc.FOverBudget = true;
                    // Keep what was read (the element open, without content).
                    if (!empty)
                        open.push_back({child, pos, children.size()});
                    return TStop::Budget;
                }
                if (empty)
                    break;
                if constexpr (sizeof(Char) == 1) {
                    if (Defer(doc, root, child, depth, s, size, pos))
                        break;
                }
                open.push_back({child, pos, children.size()});
                break;
            }
            }
        }
    };
    // Elements still open at the end keep the children read so far.
    TStop stop = TStop::End;
    try {
        stop = scan();
    } catch (...) {
        while (!open.empty())
            closeFrame();
        throw;
    }
    // Deferred content that was closed ends as at its element's end tag
    // (the parse of it has left only that element open).
    if (stop == TStop::End && root.Closed && open.size() == 1)
        endElement(size);
    while (!open.empty())
        closeFrame();
    return stop;
}

void TXMLNode::MaterializeContent() const
{
    // (A node is only ever const by the view handed out: parsing content
    // into it is what any first look at it would see.)
    TXMLParser::Materialize(const_cast<TXMLNode &>(*this));
}

QByteArray TXMLNode::DeferredContent() const
{
    if (!FContentDeferred)
        return QByteArray();
    const TXMLDeferredContent *content = Deferred();
    return QByteArray::fromRawData(content->Bytes, content->Size);
}

QByteArray TXMLNode::DeferredSource(qsizetype &from, qsizetype &to) const
{
    from = to = 0;
    if (!FContentDeferred)
        return QByteArray();
    return TXMLParser::DeferredSource(*Deferred(), from, to);
}

namespace {

// Counts the text a document keeps; false (and the document over its
// budget) when it alone passes the budget.
bool ChargeSource(qint64 bytes, qint64 budget, qint64 &used, bool &over)
{
    used += bytes;
    if (budget > 0 && used > budget) {
        over = true;
        return false;
    }
    return true;
}

} // namespace

void TSimpleXML::Parse(const QString &source)
{
    if (!ChargeSource(2 * qint64(source.size()), FMemoryBudget, FMemoryUsed, FOverBudget))
        return;
    // Element texts are kept as views of the source: it stays with the
    // document until the next Clear. A string over storage of the
    // caller's is copied first.
    FSources.push_back(source.data_ptr().isMutable() ? source : QString(source.constData(), source.size()));
    const QString &text = FSources.back();
    TXMLParser::Parse(*this, reinterpret_cast<const char16_t *>(text.constData()), text.size(),
                      {FDocument.get(), 0, FMemoryBudget, nullptr, false});
}

void TSimpleXML::ParseUtf8(const QByteArray &bytes, qsizetype from)
{
    // A second mark after the first one is dropped, as decoding does.
    if (QByteArrayView(bytes).sliced(from).startsWith(Bom(TXMLEncoding::UTF8)))
        from += 3;
    // Kept like a parsed string (above); line breaks made CR LF first
    // unless they are all CR LF already. (A CR LF after the last line, as
    // the decoded text gets, would make no difference to what is parsed.)
    if (!LineBreaksAreCrLf(bytes, from)) {
        FByteSources.push_back(NormalisedLineBreaks(bytes, from));
        from = 0;
    } else {
        // (data_ptr only reads here.)
        FByteSources.push_back(const_cast<QByteArray &>(bytes).data_ptr().isMutable()
                                   ? bytes
                                   : QByteArray(bytes.constData(), bytes.size()));
    }
    const QByteArray &source = FByteSources.back();
    if (!ChargeSource(source.size(), FMemoryBudget, FMemoryUsed, FOverBudget)) {
        FByteSources.pop_back();
        return;
    }
    // A load with a rule keeps it (and its budget) for the content it
    // leaves unparsed.
    const TLoad *load = nullptr;
    if (FDeferContent) {
        FLoads.push_back(std::make_unique<TLoad>(
            TLoad{FDeferContent, FDeferredMemoryBudget > 0 ? FDeferredMemoryBudget : FMemoryBudget, FContentReader}));
        load = FLoads.back().get();
    }
    TXMLParser::Parse(*this, reinterpret_cast<const uchar *>(source.constData()) + from, source.size() - from,
                      {FDocument.get(), 0, FMemoryBudget, load, false});
}

// --- loading and saving ------------------------------------------------------

namespace {

// Text of code page 1252 as UTF-8: ASCII as it is, every other byte as the
// two or three bytes of its character.
QByteArray Cp1252AsUtf8(QByteArrayView bytes)
{
    qsizetype size = bytes.size();
    for (const char c : bytes)
        if (uchar(c) >= 0x80)
            size += Cp1252ToUnicode(uchar(c)) >= 0x800 ? 2 : 1;
    QByteArray out(size, Qt::Uninitialized);
    char *d = out.data();
    for (const char c : bytes) {
        const char16_t u = Cp1252ToUnicode(uchar(c));
        if (u < 0x80) {
            *d++ = c;
        } else if (u < 0x800) {
            *d++ = char(0xC0 | (u >> 6));
            *d++ = char(0x80 | (u & 0x3F));
        } else {
            *d++ = char(0xE0 | (u >> 12));
            *d++ = char(0x80 | ((u >> 6) & 0x3F));
            *d++ = char(0x80 | (u & 0x3F));
        }
    }
    return out;
}

} // namespace

void TSimpleXML::LoadFromString(const QString &xml)
{
    Parse(xml);
}

void TSimpleXML::LoadFromBytes(const QByteArray &bytes, qsizetype from)
{
    const QByteArrayView view = QByteArrayView(bytes).sliced(from);
    if (view.startsWith(Bom(TXMLEncoding::UTF8))) {
        ParseUtf8(bytes, from + 3);
        return;
    }
    if (view.startsWith(Bom(TXMLEncoding::Unicode))) {
        Parse(XmlText::NormaliseLineBreaks(DecodeText(view.sliced(2), TXMLEncoding::Unicode)));
        return;
    }
    if (view.startsWith(Bom(TXMLEncoding::BigEndianUnicode))) {
        Parse(XmlText::NormaliseLineBreaks(DecodeText(view.sliced(2), TXMLEncoding::BigEndianUnicode)));
        return;
    }
    // Without a mark: bytes that are UTF-8 (ASCII alone is) are read as
    // UTF-8, where they are, as a text with the mark is; text of the ANSI
    // code page with any letter beyond ASCII is practically never UTF-8.
    // Anything else is of the ANSI code page, and is read as the same
    // characters in UTF-8: by the same parse, within the same budget.
    if (view.isValidUtf8()) {
        ParseUtf8(bytes, from);
        return;
    }
    ParseUtf8(Cp1252AsUtf8(view), 0);
}

void TSimpleXML::LoadFromStream(QIODevice &stream)
{
    if (!stream.isReadable())
        throw EXMLError("Stream read error");
    // The bytes of a buffer are parsed where they are (shared, so that a
    // later change to the buffer leaves them alone); the stream ends up at
    // its end as after reading everything.
    auto *buffer = qobject_cast<QBuffer *>(&stream);
    if (buffer && !buffer->isTextModeEnabled() && !buffer->isTransactionStarted()) {
        const QByteArray data = buffer->buffer();
        const qint64 pos = buffer->pos();
        if (pos >= 0 && pos <= data.size()) {
            buffer->seek(data.size());
            LoadFromBytes(data, qsizetype(pos));
            return;
        }
    }
    LoadFromBytes(stream.readAll());
}

void TSimpleXML::LoadFromFile(const QString &fileName)
{
    LoadFromBytes(ReadFile(fileName));
}

void TSimpleXML::LoadFromFile(const QString &fileName, TXMLEncoding encoding)
{
    const QByteArray bytes = ReadFile(fileName);
    QByteArrayView view(bytes);
    const QByteArrayView bom = Bom(encoding);
    const qsizetype from = !bom.isEmpty() && view.startsWith(bom) ? bom.size() : 0;
    if (encoding == TXMLEncoding::UTF8) {
        ParseUtf8(bytes, from);
        return;
    }
    Parse(XmlText::NormaliseLineBreaks(DecodeText(view.sliced(from), encoding)));
}

void TSimpleXML::SaveToStream(QIODevice &stream) const
{
    if (!stream.isWritable() || !TXMLWriter::SaveUtf8(stream, *this, false))
        throw EXMLError("Stream write error");
}

void TSimpleXML::SaveToFile(const QString &fileName, bool formatted) const
{
    SaveToFile(fileName, TXMLEncoding::UTF8, formatted);
}

void TSimpleXML::SaveToFile(const QString &fileName, TXMLEncoding encoding, bool formatted) const
{
    if (encoding != TXMLEncoding::UTF8) {
        const QString text = XmlText::NormaliseLineBreaks(formatted ? AsFormattedString() : AsString());
        WriteFile(fileName, EncodeText(text, encoding, true));
        return;
    }
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EXMLError(
            QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, file.errorString()).toStdString());
    if (!TXMLWriter::SaveUtf8(file, *this, formatted) || !file.flush())
        throw EXMLError(QStringLiteral("Cannot write file \"%1\". %2").arg(fileName, file.errorString()).toStdString());
}
