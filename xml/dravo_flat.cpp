#include "xml/dravo_flat.h"

#include "xml/simple_xml.h"
#include "xml/xml_tag_cut.h"

#include "common/text_compare.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstring>
#include <iterator>
#include <memory>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// What the element tree makes of a text, and so what the readers here give
// (see simple_xml_io.cpp):
//  - an element's text is kept only when it has no child elements, with
//    the characters up to U+0020 at both ends removed, and read with the
//    five entity references and the numeric ones replaced;
//  - a CDATA section in an element without children gives its text: the
//    bytes up to its "]]>", untrimmed, joined with those of the sections
//    that follow it directly, when they are not blank (the last such run
//    wins); else the element's whole content, trimmed, sections and all,
//    is its text;
//  - an attribute value is the text between its quotes with the same
//    references replaced (and one pair of apostrophes around it removed);
//    a value holding "=" is cut up in the tree parser's own way, which the
//    readers here follow step by step (ForEachAttribute);
//  - the stream loader turns every line break into CR LF before it parses:
//    a text or value here with a CR or LF that is not part of a CR LF is
//    refused, so that both read the same characters.

namespace {

using uchar = unsigned char;

// What lies between two CDATA sections that follow one another directly.
constexpr char CdataJoin[] = "]]><![CDATA[";
constexpr qsizetype CdataJoinSize = 12;

enum : uint8_t {
    Ws = 1,        // blank, tab, CR, LF
    NameStart = 2, // first character of a name
    NameChar = 4,  // further characters of a name
    Special = 8,   // to be looked at in a text or value
    TextStop = 16,
    ValueStop = 32,
};

constexpr std::array<uint8_t, 256> MakeClasses()
{
    std::array<uint8_t, 256> t{};
    t[' '] = t['\t'] = t['\r'] = t['\n'] = Ws;
    for (int c = 'A'; c <= 'Z'; ++c)
        t[size_t(c)] = t[size_t(c + 32)] = NameStart | NameChar;
    t['_'] = t[':'] = NameStart | NameChar;
    for (int c = '0'; c <= '9'; ++c)
        t[size_t(c)] = NameChar;
    t['.'] = t['-'] = NameChar;
    for (int c = 0x80; c < 0x100; ++c)
        t[size_t(c)] = Special;
    t['&'] = t['<'] = t['\r'] = t['\n'] = t['='] = Special;
    t['\r'] |= Ws;
    t['\n'] |= Ws;
    for (int c = 0; c < 0x100; ++c)
        if (c < 0x20 || c >= 0x80)
            t[size_t(c)] |= TextStop | ValueStop;
    t['<'] |= TextStop | ValueStop;
    t['&'] |= TextStop | ValueStop;
    t['"'] |= ValueStop;
    t['='] |= ValueStop;
    t['>'] |= ValueStop;
    return t;
}
constexpr std::array<uint8_t, 256> Classes = MakeClasses();

inline bool IsWs(uchar c)
{
    return Classes[c] & Ws;
}

constexpr std::array<uchar, 256> MakeFolded()
{
    std::array<uchar, 256> t{};
    for (int c = 0; c < 256; ++c)
        t[size_t(c)] = uchar(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return t;
}
constexpr std::array<uchar, 256> Folded = MakeFolded();

inline uchar Fold(uchar c)
{
    return Folded[c];
}

// SameText of bytes and an ASCII word in lower case.
inline bool IsWord(const uchar *s, size_t n, const char *lower, size_t m)
{
    if (n != m)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (Fold(s[i]) != uchar(lower[i]))
            return false;
    return true;
}

// Equal without regard to the case of A to Z (IDs are short and mostly
// equal, in the same case, where they are compared).
inline bool SameFolded(const uchar *a, const uchar *b, size_t n)
{
    unsigned same = 0;
    for (size_t i = 0; i < n; ++i)
        same |= unsigned(a[i] ^ b[i]);
    if (same == 0)
        return true;
    unsigned diff = 0;
    for (size_t i = 0; i < n; ++i)
        diff |= unsigned(Folded[a[i]] ^ Folded[b[i]]);
    return diff == 0;
}

using XmlTagCut::Trim;

// The length of the well-formed UTF-8 sequence at p (before e), or 0.
int Utf8Length(const uchar *p, const uchar *e)
{
    const uchar c = p[0];
    auto cont = [&](int i, uchar lo, uchar hi) { return p + i < e && p[i] >= lo && p[i] <= hi; };
    if (c >= 0xC2 && c <= 0xDF)
        return cont(1, 0x80, 0xBF) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        const uchar lo = c == 0xE0 ? 0xA0 : 0x80;
        const uchar hi = c == 0xED ? 0x9F : 0xBF;
        return cont(1, lo, hi) && cont(2, 0x80, 0xBF) ? 3 : 0;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        const uchar lo = c == 0xF0 ? 0x90 : 0x80;
        const uchar hi = c == 0xF4 ? 0x8F : 0xBF;
        return cont(1, lo, hi) && cont(2, 0x80, 0xBF) && cont(3, 0x80, 0xBF) ? 4 : 0;
    }
    return 0;
}

// One of the five entity references or a numeric one at p ("&"), ending
// before e.
bool IsReference(const uchar *p, const uchar *e)
{
    const size_t n = size_t(e - p);
    auto at = [&](const char *word) {
        const size_t m = std::strlen(word);
        return n >= m && std::memcmp(p, word, m) == 0;
    };
    if (at("&amp;") || at("&lt;") || at("&gt;") || at("&apos;") || at("&quot;"))
        return true;
    if (n < 4 || p[1] != '#')
        return false;
    const uchar *q = p + 2;
    const bool hex = *q == 'x';
    if (hex)
        ++q;
    const uchar *digits = q;
    auto digit = [hex](uchar c) {
        return (c >= '0' && c <= '9') || (hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')));
    };
    while (q < e && digit(*q))
        ++q;
    return q > digits && q < e && *q == ';';
}

// Where a scan of character data (TextStop) or of an attribute value
// (ValueStop) stops to look at a byte: below U+0020 or non-ASCII, and the
// markup characters of each.
#if defined(__SSE2__)
inline int ControlOrHigh(__m128i v)
{
    // Signed: the bytes from 0x80 on are below 0x20, too.
    return _mm_movemask_epi8(_mm_cmplt_epi8(v, _mm_set1_epi8(0x20)));
}
#endif

// The first byte at or after p that is "<", "&", below 0x20 or non-ASCII,
// or end.
// The array's bytes are its own (not borrowed with fromRawData): sharing
// it keeps them, with the zero byte after them.
bool OwnsBytes(const QByteArray &text)
{
    return const_cast<QByteArray &>(text).data_ptr().isMutable(); // (only read)
}

// Room for every element bytes of text can hold (each takes at least
// four: "<a/>"), so that the array never grows by copying itself while
// it is read. Only what is written of that room takes memory.
size_t EntriesFor(qsizetype bytes)
{
    return size_t(std::max<qsizetype>(bytes, 0) / 4) + 16;
}

inline const uchar *SkipText(const uchar *p, const uchar *end)
{
#if defined(__SSE2__)
    const __m128i lt = _mm_set1_epi8('<'), amp = _mm_set1_epi8('&');
    for (; end - p >= 16; p += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        const int m = ControlOrHigh(v) | _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, lt), _mm_cmpeq_epi8(v, amp)));
        if (m != 0)
            return p + __builtin_ctz(unsigned(m));
    }
#endif
    while (p < end && !(Classes[*p] & TextStop))
        ++p;
    return p;
}

// The first byte at or after p that is a quote, "&", "<", "=", ">",
// below 0x20 or non-ASCII, or end.
inline const uchar *SkipValue(const uchar *p, const uchar *end)
{
#if defined(__SSE2__)
    const __m128i quote = _mm_set1_epi8('"'), amp = _mm_set1_epi8('&'), lt = _mm_set1_epi8('<'), two = _mm_set1_epi8(2);
    for (; end - p >= 16; p += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        // "<", "=" and ">" are three codes in a row.
        const __m128i markup = _mm_sub_epi8(v, lt);
        const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, quote), _mm_cmpeq_epi8(v, amp)),
                                         _mm_cmpeq_epi8(_mm_min_epu8(markup, two), markup));
        const int m = ControlOrHigh(v) | _mm_movemask_epi8(hit);
        if (m != 0)
            return p + __builtin_ctz(unsigned(m));
    }
#endif
    while (p < end && !(Classes[*p] & ValueStop))
        ++p;
    return p;
}

#if defined(__SSE2__)
// A start tag read before: its first 32 bytes (those after its ">" zero),
// the rest of it (up to 32 bytes more, those after its ">" zero, too) and
// what was read of it.
struct TTagMemo {
    __m128i Head[2];
    __m128i Tail[2];
    uint16_t Size = 0; // up to and with its ">"; 0: none
    uint16_t IdOffset = 0;
    uint16_t IdSize = 0;
    uint8_t NameSize = 0;
    uint8_t Flags = 0;
    bool Empty = false;
    uint32_t IdHash = 0; // of its ID, when it has one
};

// 32 bytes of 0xFF, then 32 of 0: a mask of the first n of 32 bytes is
// read at 32 - n.
alignas(16) constexpr uchar FirstBytes[64] = {
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
};
#endif

#if defined(__SSE2__)
// The bytes of the start tag at lt after its first 32 are those of memo's
// (memo->Size - 32 of them, from 1 to 32, all before end): compared in two
// steps of 16 where 32 bytes can be read there.
inline bool SameTail(const uchar *lt, const uchar *end, const TTagMemo &memo)
{
    const size_t n = size_t(memo.Size - 32);
    if (end - lt < 64)
        return std::memcmp(lt + 32, memo.Tail, n) == 0;
    const __m128i v0 = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i *>(lt + 32)),
                                     _mm_loadu_si128(reinterpret_cast<const __m128i *>(FirstBytes + 32 - n)));
    const __m128i v1 = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i *>(lt + 48)),
                                     _mm_loadu_si128(reinterpret_cast<const __m128i *>(FirstBytes + 48 - n)));
    return _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(v0, memo.Tail[0]), _mm_cmpeq_epi8(v1, memo.Tail[1]))) ==
           0xFFFF;
}
#endif

// The first n bytes of word at or after p and before e, or nullptr.
inline const uchar *FindBytes(const uchar *p, const uchar *e, const char *word, size_t n)
{
    while (e - p >= qsizetype(n)) {
        p = static_cast<const uchar *>(std::memchr(p, word[0], size_t(e - p) - n + 1));
        if (!p)
            return nullptr;
        if (std::memcmp(p, word, n) == 0)
            return p;
        ++p;
    }
    return nullptr;
}

// Text taken from a CDATA section, or a whole content holding them [b, e):
// UTF-8 with line breaks only as CR LF (markup and "&" are only bytes
// here). plain: ASCII without "&".
bool CheckCdataText(const uchar *b, const uchar *e, bool &plain)
{
    plain = true;
    for (const uchar *p = b; p < e;) {
        const uchar c = *p;
        if (c >= 0x80) {
            const int n = Utf8Length(p, e);
            if (n == 0)
                return false;
            plain = false;
            p += n;
            continue;
        }
        if (c == '&')
            plain = false;
        else if (c == '\r' && (p + 1 == e || p[1] != '\n'))
            return false;
        else if (c == '\n' && (p == b || p[-1] != '\r'))
            return false;
        ++p;
    }
    return true;
}

struct TRun {
    bool Amp = false;
    bool NonAscii = false;
    bool Equals = false;
};

// Checks a text or attribute value [b, e): UTF-8, references, no "<",
// line breaks only as CR LF.
bool CheckRun(const uchar *b, const uchar *e, TRun &run)
{
    for (const uchar *p = b; p < e; ++p) {
        const uchar c = *p;
        if (!(Classes[c] & Special))
            continue;
        if (c >= 0x80) {
            const int n = Utf8Length(p, e);
            if (n == 0)
                return false;
            run.NonAscii = true;
            p += n - 1;
            continue;
        }
        switch (c) {
        case '&':
            if (!IsReference(p, e))
                return false;
            run.Amp = true;
            break;
        case '\r':
            if (p + 1 == e || p[1] != '\n')
                return false;
            ++p; // its LF
            break;
        case '=':
            run.Equals = true;
            break;
        default: // '<', a LF without its CR
            return false;
        }
    }
    return true;
}

// A bit of other bits of the hash, for the parser's second mask.
inline uint64_t MoreIdBit(uint32_t hash)
{
    return uint64_t(1) << ((hash >> 20) & 63);
}

} // namespace

void TDravoFlatDoc::TEntries::Grow(size_t count)
{
    if (count > SIZE_MAX / sizeof(TEntry))
        throw std::bad_alloc();
    auto *data = static_cast<TEntry *>(::operator new(count * sizeof(TEntry)));
    if (FSize > 0)
        std::memcpy(static_cast<void *>(data), FData, FSize * sizeof(TEntry));
    ::operator delete(FData);
    FData = data;
    FCapacity = count;
}

TDravoFlatDoc::TDravoFlatDoc(const TFormatSettings &format, TFlatRunner runner)
    : FFormat(format), FRunner(std::move(runner))
{
}

TDravoFlatDoc::~TDravoFlatDoc() = default;

void TDravoFlatDoc::Clear()
{
    FText = QByteArray();
    FNodes = TEntries();
    FLastParent = NoNode;
    FLastItem = NoNode;
    FReadInParts = false;
}

void TDravoFlatDoc::Refuse()
{
    // A text refused for its size stays known (the reply's content it was
    // read from), without its elements.
    const QByteArray text = FOverBudget ? FText : QByteArray();
    Clear();
    FText = text;
}

bool TDravoFlatDoc::Parse(const QByteArray &content)
{
    return Parse(content, 0, content.size());
}

bool TDravoFlatDoc::Parse(const QByteArray &text, qsizetype from, qsizetype to)
{
    return Parse(text, from, to, -1, nullptr);
}

bool TDravoFlatDoc::ParseContent(const QByteArray &text, qsizetype from, qsizetype &end)
{
    return Parse(text, from, text.size(), -1, &end);
}

bool TDravoFlatDoc::Parse(const QByteArray &text, qsizetype from, qsizetype to, qsizetype split, qsizetype *contentEnd)
{
    Clear();
    FOverBudget = false;
    FTooDeep = false;
    if (from < 0 || from > to || to > text.size() || (to < text.size() && text[to] != '<'))
        return false;
    const qsizetype start = from;
    // The scan stops at the "<" at to, or at the zero byte after the text:
    // bytes over storage of the caller's (which may also go before the
    // document does) get a copy of the content that has one.
    if (OwnsBytes(text)) {
        FText = text;
    } else {
        FText = QByteArray(text.constData() + from, to - from);
        to -= from;
        split -= split < 0 ? 0 : from;
        from = 0;
    }
    if (ParseText(from, to, split, contentEnd)) {
        if (contentEnd)
            *contentEnd += start - from;
        return true;
    }
    Refuse();
    return false;
}

bool TDravoFlatDoc::ParseChildrenOf(const TXMLNode &node)
{
    // The compact form of the children with every line break as CR LF,
    // as a document saved and loaded again reads them.
    return Parse(XmlText::NormaliseLineBreaks(node.Nodes().AsString()).toUtf8());
}

// One pass over a content, or over one of the two parts of a large one
// that are read side by side: the head, whose elements may still be open
// at its end, and the tail, which starts at a start tag inside them and
// closes them.
class TDravoFlatDoc::TParser {
public:
    enum class TPart { Whole, Head, Tail };

    struct TFrame {
        TNode Node;
        TNode LastChild;
        uint64_t Ids;                 // IdBit of each ITEM child's ID
        size_t FirstId;               // its first ITEM child on the stack of IDs
        const uchar *Start = nullptr; // its content
        // The last CDATA section's text, up to its "]]>" (as the tree
        // parser cuts it); sections that follow one another directly are
        // one text (a run: CdataEnd is the last one's end, and the bytes
        // between them, "]]><![CDATA[", are no part of the text);
        // nullptr: none.
        const uchar *Cdata = nullptr;
        const uchar *CdataEnd = nullptr;
        bool CdataRun = false;
        // A second mask of its ITEM children's IDs, of other bits of their
        // hashes (see MoreIdBit): only to pass over the search for a
        // repeated ID where either lacks the ID's bit.
        uint64_t MoreIds = 0;
    };
    struct TId {
        uint32_t Hash;
        TNode Item;
    };
    // The tail's children of an element it did not open (the last: of the
    // content's top level), up to that element's end tag.
    struct TLevel {
        TNode First = NoNode;
        TNode Last = NoNode;
        uint64_t Ids = 0;
        bool RepeatsId = false;
        std::vector<TId> IdList;
        const uchar *Close = nullptr; // the name in the end tag
        size_t CloseSize = 0;
        size_t NodeCount = 0; // the tail's elements up to that end tag
    };

    TParser(const TDravoFlatDoc &doc, TEntries &nodes)
        : Doc(doc), S(reinterpret_cast<const uchar *>(doc.FText.constData())), Nodes(nodes),
          MaxNodes(doc.FMemoryBudget > 0
                       ? size_t(std::max<qint64>(doc.FMemoryBudget - doc.FText.size(), 0) / 2 / qint64(sizeof(TEntry)))
                       : SIZE_MAX)
    {
        Nodes.emplace_back();
        Stack[0] = {0, NoNode, 0, 0};
        IdStack.reserve(256);
    }

    template <TPart Part>
    bool Run(const uchar *p, const uchar *end);

    const TDravoFlatDoc &Doc;
    const uchar *const S;
    TEntries &Nodes;
    // The elements a part may make: half of what the document's budget
    // leaves after its text (the rest is for what is built of them). A
    // text of more, tiny elements is refused as it is read.
    const size_t MaxNodes;
    bool OverBudget = false;
    // A start tag came with MaxDepth elements open.
    bool TooDeep = false;
    std::array<TFrame, MaxDepth + 1> Stack;
    int Depth = 0;
    std::vector<TId> IdStack;
#if defined(__SSE2__)
    std::vector<TTagMemo> Memos = std::vector<TTagMemo>(256);
#endif
    // The tail's: its levels, the first child of the one being read, and
    // the most of (depth - level) at a start tag.
    std::vector<TLevel> Levels;
    TNode LevelFirst = NoNode;
    int Deepest = INT_MIN;
    // A whole read that ends at the content's end tag: there.
    bool StopAtEnd = false;
    const uchar *EndTag = nullptr;

private:
    // The tail's level being read ends (at the end tag whose name is
    // given, or at the end of the text).
    void EndLevel(const uchar *close, size_t closeSize)
    {
        TLevel &level = Levels.emplace_back();
        level.First = LevelFirst;
        level.Last = Stack[0].LastChild;
        level.Ids = Stack[0].Ids;
        level.RepeatsId = (Nodes[0].Flags & RepeatsId) != 0;
        level.IdList.swap(IdStack);
        level.Close = close;
        level.CloseSize = closeSize;
        level.NodeCount = Nodes.size();
        IdStack.clear();
        Stack[0] = {0, NoNode, 0, 0};
        Nodes[0].Flags = 0;
        LevelFirst = NoNode;
    }
};

template <TDravoFlatDoc::TParser::TPart Part>
bool TDravoFlatDoc::TParser::Run(const uchar *p, const uchar *const end)
{
    for (;;) {
        // Character data up to the next "<": blanks, or the text of an
        // element without children.
        const uchar *const textBegin = p;
        bool amp = false;
        bool nonAscii = false;
        bool loneBreak = false;
        for (;;) {
            p = SkipText(p, end);
            if (p == end || *p == '<')
                break;
            const uchar c = *p;
            if (c >= 0x80) {
                const int n = Utf8Length(p, end);
                if (n == 0)
                    return false;
                nonAscii = true;
                p += n;
            } else if (c == '&') {
                if (!IsReference(p, end))
                    return false;
                amp = true;
                ++p;
            } else if (c == '\r' && p[1] == '\n') {
                p += 2;
            } else {
                // A CR or LF alone: only a blank between elements may hold one.
                loneBreak |= c == '\r' || c == '\n';
                ++p;
            }
        }
        const uchar *tb = textBegin;
        const uchar *te = p;
        Trim(tb, te);
        if (p == end) {
            if constexpr (Part == TPart::Head) {
                // Open elements are read on in the tail, whose first
                // element starts at end.
                return tb == te;
            } else {
                if (Depth != 0 || tb != te)
                    return false; // open elements, or text after the last one
                if constexpr (Part == TPart::Tail)
                    EndLevel(nullptr, 0);
                return true;
            }
        }
        const uchar *const lt = p;
        if (lt[1] == '/') {
            if (Depth == 0) {
                if constexpr (Part != TPart::Tail) {
                    // The content's end (no text may stand before it), or
                    // one end tag too many.
                    if (StopAtEnd && tb == te) {
                        EndTag = lt;
                        return true;
                    }
                    return false;
                } else {
                    // The end tag of an element opened in the head: it has
                    // children there, so no text may stand beside it.
                    if (tb != te)
                        return false;
                    const uchar *const name = lt + 2;
                    const uchar *q = name;
                    while (Classes[*q] & NameChar)
                        ++q;
                    const uchar *const nameEnd = q;
                    while (IsWs(*q))
                        ++q;
                    if (*q != '>' || nameEnd == name)
                        return false;
                    EndLevel(name, size_t(nameEnd - name));
                    p = q + 1;
                    continue;
                }
            }
            TFrame &f = Stack[size_t(Depth)];
            TEntry &e = Nodes[size_t(f.Node)];
            const uchar *q = lt + 2;
            if (end - q <= e.NameSize)
                return false;
            // Names are short: no call for them, and one step for most
            // (the start tag's name is followed by more of the text).
            if (std::endian::native == std::endian::little && e.NameSize <= 8 && end - q >= 8) {
                uint64_t a = 0, b = 0;
                std::memcpy(&a, q, 8);
                std::memcpy(&b, S + e.Name, 8);
                const uint64_t mask = e.NameSize == 8 ? ~uint64_t(0) : (uint64_t(1) << (8 * e.NameSize)) - 1;
                if ((a ^ b) & mask)
                    return false;
            } else {
                unsigned diff = 0;
                for (size_t i = 0; i < e.NameSize; ++i)
                    diff |= unsigned(q[i] ^ S[e.Name + i]);
                if (diff != 0)
                    return false;
            }
            q += e.NameSize;
            while (IsWs(*q))
                ++q;
            if (*q != '>')
                return false;
            if (f.Cdata) {
                // A CDATA section's text that is not blank is the text;
                // a blank one leaves the element's whole content (trimmed,
                // sections and all) as its text.
                const uchar *cb = f.Cdata;
                const uchar *ce = f.CdataEnd;
                bool blank = true;
                for (const uchar *c = cb; c < ce && blank; ++c) {
                    if (f.CdataRun && *c == ']' && ce - c >= CdataJoinSize &&
                        std::memcmp(c, CdataJoin, CdataJoinSize) == 0) {
                        c += CdataJoinSize - 1;
                        continue;
                    }
                    blank = *c <= 0x20;
                }
                if (blank && f.CdataRun)
                    return false; // the tree's reading of it is its own
                if (blank) {
                    cb = f.Start;
                    ce = lt;
                    Trim(cb, ce);
                }
                bool plain = false;
                if (!CheckCdataText(cb, ce, plain))
                    return false;
                e.Text = uint32_t(cb - S);
                e.TextSize = uint32_t(ce - cb);
                if (!plain || f.CdataRun)
                    e.Flags &= uint8_t(~TextPlain);
            } else if (f.LastChild == NoNode) {
                if (loneBreak && tb != te) {
                    TRun run;
                    if (!CheckRun(tb, te, run))
                        return false;
                }
                e.Text = uint32_t(tb - S);
                e.TextSize = uint32_t(te - tb);
                // A reference or a character beyond ASCII: the readers
                // take the text decoded.
                if (amp || nonAscii)
                    e.Flags &= uint8_t(~TextPlain);
            } else {
                if (tb != te)
                    return false; // text beside child elements
                e.Flags |= HasChildren;
                SetIdMask(e, f.Ids);
            }
            IdStack.resize(f.FirstId);
            --Depth;
            p = q + 1;
            continue;
        }
        if (lt[1] == '!' && end - lt >= 12 && std::memcmp(lt + 2, "[CDATA[", 7) == 0) {
            // A CDATA section in an element without children: it ends at
            // the first "]]>", and its text at the first "]]" in it.
            TFrame &f = Stack[size_t(Depth)];
            if (Depth == 0 || f.LastChild != NoNode)
                return false; // beside elements
            const uchar *const cb = lt + 9;
            const uchar *const close = FindBytes(cb, end, "]]>", 3);
            if (!close)
                return false;
            if (f.Cdata && lt == f.CdataEnd + 3) {
                // Right after the last one: the same text goes on (the
                // writer splits a "]]>" of a value so).
                f.CdataRun = true;
            } else {
                f.Cdata = cb;
                f.CdataRun = false;
            }
            f.CdataEnd = close;
            p = close + 3;
            continue;
        }
        if (tb != te)
            return false; // text beside elements
        if (Stack[size_t(Depth)].Cdata)
            return false; // an element beside a CDATA section

        // A start tag: name, attributes, "/" for an element without content.
        if (Depth == MaxDepth) {
            TooDeep = true;
            return false; // nested too deep
        }
        if constexpr (Part == TPart::Tail)
            Deepest = std::max(Deepest, Depth - int(Levels.size()));
        const TNode index = TNode(Nodes.size());
        const uchar *id = nullptr;
        const uchar *idEnd = nullptr;
        bool empty = false;
        uint8_t flags = TextPlain;
        bool known = false;
        // The ID's hash, when a tag read before gave it.
        uint32_t idHash = 0;
        bool hashed = false;
#if defined(__SSE2__)
        // Start tags repeat word for word (each record's <ITEM ID="Name"
        // TYPE="String">): a tag read before is taken as it was read.
        TTagMemo *memo = nullptr;
        __m128i head0 = _mm_setzero_si128(), head1 = _mm_setzero_si128();
        if (end - lt >= 32) {
            const __m128i gtv = _mm_set1_epi8('>');
            const __m128i v0 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(lt));
            const __m128i v1 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(lt + 16));
            const unsigned gts = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v0, gtv))) |
                                 unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v1, gtv))) << 16;
            const unsigned head = gts ? unsigned(__builtin_ctz(gts)) + 1 : 32;
            head0 = _mm_and_si128(v0, _mm_loadu_si128(reinterpret_cast<const __m128i *>(FirstBytes + 32 - head)));
            head1 = _mm_and_si128(v1, _mm_loadu_si128(reinterpret_cast<const __m128i *>(FirstBytes + 48 - head)));
            const uint64_t a = uint64_t(_mm_cvtsi128_si64(head0));
            const uint64_t b = uint64_t(_mm_cvtsi128_si64(_mm_unpackhi_epi64(head0, head0)));
            const uint64_t c = uint64_t(_mm_cvtsi128_si64(head1));
            const uint64_t d = uint64_t(_mm_cvtsi128_si64(_mm_unpackhi_epi64(head1, head1)));
            uint64_t h = (a * 0x9E3779B97F4A7C15ull) ^ (b * 0xFF51AFD7ED558CCDull) ^ (c * 0xC4CEB9FE1A85EC53ull) ^
                         (d * 0x94D049BB133111EBull) ^ head;
            h ^= h >> 31;
            memo = &Memos[size_t((h * 0x9E3779B97F4A7C15ull) >> 56)];
            const bool sameHead = _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(head0, memo->Head[0]),
                                                                  _mm_cmpeq_epi8(head1, memo->Head[1]))) == 0xFFFF;
            if (memo->Size != 0 && sameHead &&
                (gts ? memo->Size == head : memo->Size > 32 && end - lt >= memo->Size && SameTail(lt, end, *memo))) {
                known = true;
                flags = memo->Flags;
                empty = memo->Empty;
                idHash = memo->IdHash;
                hashed = true;
                if (flags & HasId) {
                    id = lt + memo->IdOffset;
                    idEnd = id + memo->IdSize;
                }
                if (Nodes.size() >= MaxNodes) [[unlikely]] {
                    OverBudget = true;
                    return false;
                }
                TEntry &e = Nodes.emplace_back();
                e.Name = uint32_t(lt + 1 - S);
                e.NameSize = memo->NameSize;
                e.Flags = flags;
                if (id) {
                    e.Id = uint32_t(id - S);
                    e.IdSize = memo->IdSize;
                }
                p = lt + memo->Size;
            }
        }
#endif
        if (!known) {
            const uchar *q = lt + 1;
            if (!(Classes[*q] & NameStart))
                return false; // "<!", "<?", "< ", "<>" ...
            const uchar *const name = q;
            while (Classes[*q] & NameChar)
                ++q;
            if (q - name > 255)
                return false;

            bool idDecoded = false;
            bool simple = true;
            for (const uchar *a = q;;) {
                const uchar *const blank = a;
                while (IsWs(*a))
                    ++a;
                if (*a == '>') {
                    p = a + 1;
                    break;
                }
                if (*a == '/') {
                    if (a[1] != '>')
                        return false;
                    empty = true;
                    p = a + 2;
                    break;
                }
                if (a == blank || !(Classes[*a] & NameStart))
                    return false; // also the end of the text
                const uchar *const attribute = a;
                while (Classes[*a] & NameChar)
                    ++a;
                const uchar *const attributeEnd = a;
                while (IsWs(*a))
                    ++a;
                if (*a != '=')
                    return false;
                ++a;
                while (IsWs(*a))
                    ++a;
                if (*a != '"')
                    return false;
                const uchar *const value = ++a;
                bool decoded = false;
                for (;;) {
                    a = SkipValue(a, end);
                    const uchar c = *a;
                    if (c == '"')
                        break;
                    if (c >= 0x80) {
                        const int n = Utf8Length(a, end);
                        if (n == 0)
                            return false;
                        decoded = true;
                        a += n;
                    } else if (c == '&') {
                        if (!IsReference(a, end))
                            return false;
                        decoded = true;
                        ++a;
                    } else if (c == '\r' && a[1] == '\n') {
                        a += 2;
                    } else if (c == '=') {
                        simple = false;
                        ++a;
                    } else if (c < 0x20 && c != '\r' && c != '\n' && a != end) {
                        ++a;
                    } else { // "<", ">", a line break alone, the end of the text
                        return false;
                    }
                }
                if (!id && IsWord(attribute, size_t(attributeEnd - attribute), "id", 2)) {
                    id = value;
                    idEnd = a;
                    idDecoded = decoded;
                }
                ++a;
            }

            if (Nodes.size() >= MaxNodes) [[unlikely]] {
                OverBudget = true;
                return false;
            }
            TEntry &e = Nodes.emplace_back();
            e.Name = uint32_t(name - S);
            e.NameSize = uint8_t(q - name);
            if (IsWord(name, e.NameSize, "item", 4))
                flags |= IsItem;
            else if (IsWord(name, e.NameSize, "group", 5))
                flags |= IsGroup;
            if (simple) {
                flags |= TagSimple;
                if (id) {
                    // One pair of apostrophes inside the quotes goes, too.
                    if (idEnd - id >= 2 && *id == '\'' && idEnd[-1] == '\'') {
                        ++id;
                        --idEnd;
                    }
                    flags |= HasId;
                    if (idDecoded)
                        flags |= IdDecoded;
                }
            } else {
                // The tree parser cuts such a tag up in its own way, across
                // blanks: no line break may differ there.
                for (const uchar *c = lt; c < p; ++c)
                    if (*c == '\r' || *c == '\n')
                        return false;
                id = nullptr;
                e.Flags = flags;
                Doc.ForEachAttribute(e, [&](const uchar *n, const uchar *ne, const uchar *v, const uchar *ve) {
                    if (!IsWord(n, size_t(ne - n), "id", 2))
                        return true;
                    id = v;
                    idEnd = ve;
                    return false;
                });
                if (id)
                    flags |= HasId | IdDecoded;
            }
            if (id) {
                if (idEnd - id > UINT16_MAX)
                    return false;
                e.Id = uint32_t(id - S);
                e.IdSize = uint16_t(idEnd - id);
            }
            e.Flags = flags;
#if defined(__SSE2__)
            if (memo && p - lt <= 64) {
                memo->Head[0] = head0;
                memo->Head[1] = head1;
                memo->Size = uint16_t(p - lt);
                memo->Tail[0] = memo->Tail[1] = _mm_setzero_si128();
                if (p - lt > 32)
                    std::memcpy(memo->Tail, lt + 32, size_t(p - lt - 32));
                memo->IdOffset = uint16_t(id ? id - lt : 0);
                memo->IdSize = e.IdSize;
                memo->NameSize = e.NameSize;
                memo->Flags = flags;
                memo->Empty = empty;
                memo->IdHash = id ? IdHash(reinterpret_cast<const char *>(id), size_t(idEnd - id)) : 0;
            }
#endif
        }

        TFrame &f = Stack[size_t(Depth)];
        if (f.LastChild != NoNode)
            Nodes[size_t(f.LastChild)].Next = index;
        else if (Part == TPart::Tail && Depth == 0)
            LevelFirst = index;
        f.LastChild = index;
        if ((flags & (IsItem | HasId)) == (IsItem | HasId)) {
            TEntry &parent = Nodes[size_t(f.Node)];
            if (flags & IdDecoded) {
                parent.Flags |= RepeatsId;
            } else if (!(parent.Flags & RepeatsId)) {
                const uint32_t hash = hashed ? idHash : IdHash(reinterpret_cast<const char *>(id), size_t(idEnd - id));
                if ((f.Ids & IdBit(hash)) && (f.MoreIds & MoreIdBit(hash))) {
                    for (size_t i = f.FirstId; i < IdStack.size(); ++i) {
                        const TEntry &other = Nodes[size_t(IdStack[i].Item)];
                        if (IdStack[i].Hash == hash && other.IdSize == size_t(idEnd - id) &&
                            SameFolded(S + other.Id, id, other.IdSize)) {
                            parent.Flags |= RepeatsId;
                            break;
                        }
                    }
                }
                f.Ids |= IdBit(hash);
                f.MoreIds |= MoreIdBit(hash);
                IdStack.push_back({hash, index});
            }
        } else if ((flags & (IsGroup | HasId)) == (IsGroup | HasId)) {
            // A GROUP child's ID is in the mask too, so that looking for a
            // group the element lacks ends at once.
            if (flags & IdDecoded)
                Nodes[size_t(f.Node)].Flags |= RepeatsId;
            else
                f.Ids |=
                    IdBit(GroupHash(hashed ? idHash : IdHash(reinterpret_cast<const char *>(id), size_t(idEnd - id))));
        }
        if (!empty) {
            ++Depth;
            Stack[size_t(Depth)] = {index, NoNode, 0, IdStack.size(), p};
        }
    }
}

bool TDravoFlatDoc::ParseText(qsizetype from, qsizetype to, qsizetype split, qsizetype *contentEnd)
{
    static_assert(sizeof(TEntry) == 24, "an entry per element: keep it small");
    // Positions and element numbers are 32-bit.
    if (FText.size() >= qsizetype(INT32_MAX))
        return false;
    // Every scan below stops at end: the byte there (the end tag's "<" or
    // the zero after the text) is neither a character of a name or a value
    // nor a blank, nor the ">" or quote that ends a tag or value.
    const uchar *const s = reinterpret_cast<const uchar *>(FText.constData());
    const uchar *const end = s + to;
    const uchar *const p = ContentStart(s + from, end);
    if (!p)
        return false;

    FNodes.reserve(EntriesFor(to - from));
    auto parser = std::make_unique<TParser>(*this, FNodes);
    // (Two parts are worth it only side by side.)
    if (split < 0 && FRunner)
        split = SplitPoint(p - s, to);
    if (split > p - s && split < to && s[split] == '<') {
        if (ParseInParts(*parser, p, s + split, end, contentEnd)) {
            FReadInParts = true;
            return true;
        }
        if (FOverBudget)
            return false;
        // Cut where no element ends and the next starts: once more, whole.
        FNodes.clear();
        parser = std::make_unique<TParser>(*this, FNodes);
    }
    parser->StopAtEnd = contentEnd != nullptr;
    if (!parser->Run<TParser::TPart::Whole>(p, end) || (contentEnd && !parser->EndTag)) {
        FOverBudget = parser->OverBudget;
        FTooDeep = parser->TooDeep;
        return false;
    }
    if (contentEnd)
        *contentEnd = parser->EndTag - s;
    FinishRoot(parser->Stack[0].Ids);
    return true;
}

const uchar *TDravoFlatDoc::ContentStart(const uchar *p, const uchar *end)
{
    if (end - p >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF)
        p += 3;
    const uchar *q = p;
    while (q < end && *q <= 0x20)
        ++q;
    if (end - q > 6 && std::memcmp(q, "<?xml", 5) == 0 && (IsWs(q[5]) || q[5] == '?')) {
        const auto *gt = static_cast<const uchar *>(std::memchr(q, '>', size_t(end - q)));
        if (!gt || gt[-1] != '?')
            return nullptr;
        for (const uchar *c = q + 1; c < gt; ++c)
            if (*c >= 0x7F || *c == '<' || (*c < 0x20 && !IsWs(*c)))
                return nullptr;
        p = gt + 1;
    }
    return p;
}

void TDravoFlatDoc::SetIdMask(TEntry &e, uint64_t ids)
{
    // No mask where look-ups do not use one.
    if (e.Flags & RepeatsId)
        ids = 0;
    e.Text = uint32_t(ids);
    e.TextSize = uint32_t(ids >> 32);
}

void TDravoFlatDoc::FinishRoot(uint64_t ids)
{
    TEntry &root = FNodes[0];
    root.Flags |= TextPlain;
    if (FNodes.size() > 1) {
        root.Flags |= HasChildren;
        SetIdMask(root, ids);
    }
}

qsizetype TDravoFlatDoc::SplitPoint(qsizetype from, qsizetype to) const
{
    if (to - from < SplitSize)
        return -1;
    // After the middle: then the element open there has a child in the
    // head (the one just closed).
    return SplitPoint(from, to, from + (to - from) / 2);
}

qsizetype TDravoFlatDoc::SplitPoint(qsizetype from, qsizetype to, qsizetype at) const
{
    const char *const s = FText.constData();
    const qsizetype limit = std::min(to - 2, at + 65536);
    while (at < limit) {
        const auto *gt = static_cast<const char *>(std::memchr(s + at, '>', size_t(limit - at)));
        if (!gt)
            return -1;
        at = gt - s + 1;
        if (s[at] != '<' || !(Classes[uchar(s[at + 1])] & NameStart))
            continue;
        // The tag that ends at gt is an end tag.
        const char *lt = gt;
        while (lt > s + from && *lt != '<')
            --lt;
        if (*lt == '<' && lt[1] == '/')
            return at;
    }
    return -1;
}

bool TDravoFlatDoc::ParseInParts(TParser &head, const uchar *p, const uchar *split, const uchar *end,
                                 qsizetype *contentEnd)
{
    // The tail into an array of its own, as a task on the runner's thread
    // while the head is read here; without a runner, after the head.
    TEntries tailNodes;
    tailNodes.reserve(EntriesFor(end - split));
    TParser tailParser(*this, tailNodes);
    bool tailRead = false;
    const TFlatTask readTail = [&] {
        try {
            tailRead = tailParser.Run<TParser::TPart::Tail>(split, end);
        } catch (...) {
            tailRead = false;
        }
    };
    TFlatWait tail;
    if (FRunner) {
        tail = FRunner(readTail);
        if (!tail)
            return false; // no thread to be had: read in one pass
    }
    bool headRead = false;
    try {
        headRead = head.Run<TParser::TPart::Head>(p, split);
    } catch (...) {
        if (tail)
            tail();
        throw;
    }
    if (tail)
        tail();
    else if (headRead && !(head.EndTag && contentEnd))
        readTail();
    if (headRead && head.EndTag && contentEnd) {
        // The content ended in the head (read in chunks, which stops
        // there): the tail is none of it.
        *contentEnd = head.EndTag - head.S;
        FinishRoot(head.Stack[0].Ids);
        return true;
    }
    if (!headRead || !tailRead) {
        FOverBudget = head.OverBudget || tailParser.OverBudget;
        return false;
    }

    // The elements open at the head's end are closed by the tail's levels
    // in turn, innermost first; the last level is the top one (which ends
    // at the content's end tag when that is asked for: what the tail read
    // after it is no part of the content).
    const int open = head.Depth;
    std::vector<TParser::TLevel> &levels = tailParser.Levels;
    if ((contentEnd ? int(levels.size()) < open + 1 || !levels[size_t(open)].Close : int(levels.size()) != open + 1) ||
        head.Stack[size_t(open)].LastChild == NoNode || head.Stack[size_t(open)].Cdata ||
        open + tailParser.Deepest >= MaxDepth)
        return false;
    const uchar *const s = head.S;
    for (int j = 0; j < open; ++j) {
        const TEntry &e = FNodes[size_t(head.Stack[size_t(open - j)].Node)];
        if (levels[size_t(j)].CloseSize != e.NameSize ||
            std::memcmp(levels[size_t(j)].Close, s + e.Name, e.NameSize) != 0)
            return false;
    }

    // The tail's elements after the head's: its element n is the
    // document's offset + n.
    const TNode offset = TNode(FNodes.size()) - 1;
    const size_t tailCount = contentEnd ? levels[size_t(open)].NodeCount : tailNodes.size();
    // Both parts and the tail's copy are held at once while it is made.
    if (FMemoryBudget > 0 &&
        qint64(FText.size()) + qint64(FNodes.size() + tailNodes.size() + tailCount) * qint64(sizeof(TEntry)) >
            FMemoryBudget) {
        FOverBudget = true;
        return false;
    }
    FNodes.reserve(FNodes.size() + tailCount - 1);
    for (auto it = tailNodes.begin() + 1; it != tailNodes.begin() + ptrdiff_t(tailCount); ++it) {
        TEntry &e = FNodes.emplace_back(*it);
        if (e.Next != NoNode)
            e.Next += offset;
    }
    for (int j = 0; j <= open; ++j) {
        TParser::TFrame &f = head.Stack[size_t(open - j)];
        const TParser::TLevel &level = levels[size_t(j)];
        TEntry &parent = FNodes[size_t(f.Node)];
        if (level.First != NoNode) {
            if (f.LastChild != NoNode)
                FNodes[size_t(f.LastChild)].Next = level.First + offset;
            f.LastChild = level.Last + offset;
        }
        // ITEM children on both sides of the cut may share an ID.
        if (level.RepeatsId) {
            parent.Flags |= RepeatsId;
        } else if (!(parent.Flags & RepeatsId)) {
            const size_t headIds = j == 0 ? head.IdStack.size() : head.Stack[size_t(open - j + 1)].FirstId;
            for (const TParser::TId &tailId : level.IdList) {
                if (!(f.Ids & IdBit(tailId.Hash)))
                    continue;
                const TEntry &a = FNodes[size_t(tailId.Item + offset)];
                for (size_t i = f.FirstId; i < headIds && !(parent.Flags & RepeatsId); ++i) {
                    const TEntry &b = FNodes[size_t(head.IdStack[i].Item)];
                    if (head.IdStack[i].Hash == tailId.Hash && a.IdSize == b.IdSize &&
                        SameFolded(s + a.Id, s + b.Id, a.IdSize))
                        parent.Flags |= RepeatsId;
                }
            }
        }
        f.Ids |= level.Ids;
        if (j < open) {
            // Closed in the tail, with children.
            parent.Flags |= HasChildren;
            SetIdMask(parent, f.Ids);
        }
    }
    if (contentEnd)
        *contentEnd = levels[size_t(open)].Close - 2 - s;
    FinishRoot(head.Stack[0].Ids);
    return true;
}

bool TDravoFlatDoc::ParseInTwo(const QByteArray &text, qsizetype from, qsizetype to, qsizetype split,
                               qsizetype *contentEnd)
{
    return Parse(text, from, contentEnd ? text.size() : to, split, contentEnd);
}

bool TDravoFlatDoc::SameElements(const TDravoFlatDoc &other) const
{
    return FNodes.size() == other.FNodes.size() &&
           std::memcmp(FNodes.data(), other.FNodes.data(), FNodes.size() * sizeof(TEntry)) == 0;
}

const unsigned char *TDravoFlatDoc::AttributesEnd(const TEntry &e) const
{
    // The parse made sure that no value holds a ">".
    const char *name = FText.constData() + e.Name;
    const auto *gt = static_cast<const uchar *>(std::memchr(name, '>', size_t(FText.size() - e.Name)));
    return gt[-1] == '/' ? gt - 1 : gt;
}

// The attributes in order as the tree parser reads them off the tag: fn
// gets each name and value (trimmed, unquoted, references still in) and
// says whether to go on.
template <typename Fn>
void TDravoFlatDoc::ForEachAttribute(const TEntry &e, Fn &&fn) const
{
    const uchar *const s = reinterpret_cast<const uchar *>(FText.constData());
    const uchar *a = s + e.Name + e.NameSize;
    const uchar *const end = AttributesEnd(e);
    if (e.Flags & TagSimple) {
        // Blank, name, "=", quoted value, as the parse checked: the tree
        // parser reads the same from it.
        for (;;) {
            while (a < end && IsWs(*a))
                ++a;
            if (a >= end)
                return;
            const uchar *const n = a;
            while (Classes[*a] & NameChar)
                ++a;
            const uchar *const ne = a;
            while (*a != '"')
                ++a;
            const uchar *v = ++a;
            while (*a != '"')
                ++a;
            const uchar *ve = a++;
            if (ve - v >= 2 && *v == '\'' && ve[-1] == '\'') {
                ++v;
                --ve;
            }
            if (!fn(n, ne, v, ve))
                return;
        }
    }
    // The tree parser's own steps.
    XmlTagCut::ForEachAttribute(a, end - a, fn);
}

QString TDravoFlatDoc::DecodedText(uint32_t at, uint32_t size) const
{
    // Only a run of CDATA sections holds "<" in an element's text (a
    // character data text stops at it, one section's text holds no "]]>"):
    // its joins are taken out.
    const char *p = FText.constData() + at;
    if (!std::memchr(p, '<', size))
        return Decoded(at, size);
    QByteArray joined;
    joined.reserve(qsizetype(size));
    const char *const end = p + size;
    while (p < end) {
        const char *join = static_cast<const char *>(std::memchr(p, ']', size_t(end - p)));
        while (join && (end - join < CdataJoinSize || std::memcmp(join, CdataJoin, CdataJoinSize) != 0))
            join = static_cast<const char *>(std::memchr(join + 1, ']', size_t(end - join - 1)));
        if (!join) {
            joined.append(p, end - p);
            break;
        }
        joined.append(p, join - p);
        p = join + CdataJoinSize;
    }
    if (joined.contains('&'))
        return XMLUnescape(XmlText::DecodeUtf8Text(joined.constData(), joined.size()));
    return XmlText::DecodeUtf8Text(joined.constData(), joined.size());
}

QString TDravoFlatDoc::Decoded(uint32_t at, uint32_t size) const
{
    const char *p = FText.constData() + at;
    if (std::memchr(p, '&', size))
        return XMLUnescape(XmlText::DecodeUtf8Text(p, size));
    return XmlText::DecodeUtf8Text(p, size);
}

QString TDravoFlatDoc::TextOf(TNode item) const
{
    const TEntry &e = FNodes[size_t(item)];
    if (e.Flags & HasChildren)
        return QString();
    // Most texts are ASCII without references: their bytes are their
    // characters (what decoding them gives, without its steps).
    if (e.Flags & TextPlain)
        return QString::fromLatin1(FText.constData() + e.Text, qsizetype(e.TextSize));
    return DecodedText(e.Text, e.TextSize);
}

// fn on a view of the item's text: a short plain one widened on the
// stack, as the element tree hands out its short texts.
template <typename Fn>
auto TDravoFlatDoc::WithText(TNode item, Fn &&fn) const
{
    const TEntry &e = FNodes[size_t(item)];
    constexpr uint32_t limit = 32;
    if (e.Flags & HasChildren)
        return fn(QStringView(u""));
    if ((e.Flags & TextPlain) && e.TextSize <= limit) {
        char16_t buffer[limit];
        const char *p = FText.constData() + e.Text;
        for (uint32_t i = 0; i < e.TextSize; ++i)
            buffer[i] = char16_t(uchar(p[i]));
        return fn(QStringView(buffer, qsizetype(e.TextSize)));
    }
    const QString text = DecodedText(e.Text, e.TextSize);
    return fn(QStringView(text));
}

QByteArrayView TDravoFlatDoc::Name(TNode node) const
{
    if (!Valid(node))
        return {};
    const TEntry &e = FNodes[size_t(node)];
    return QByteArrayView(FText.constData() + e.Name, e.NameSize);
}

qsizetype TDravoFlatDoc::Span(TNode node) const
{
    if (!Valid(node) || node == Root())
        return 0;
    // The element after node and its children: its next sibling, else
    // the one after its last descendant (the elements stand in document
    // order).
    TNode after = FNodes[size_t(node)].Next;
    if (after == NoNode) {
        TNode last = node;
        for (TNode child = FirstChild(last); child != NoNode; child = FirstChild(last)) {
            last = child;
            while (FNodes[size_t(last)].Next != NoNode)
                last = FNodes[size_t(last)].Next;
        }
        after = last + 1;
    }
    const qsizetype end = Valid(after) ? qsizetype(FNodes[size_t(after)].Name) : FText.size() + 1;
    return end - qsizetype(FNodes[size_t(node)].Name);
}

QByteArrayView TDravoFlatDoc::RawId(TNode node) const
{
    if (!Valid(node) || !(FNodes[size_t(node)].Flags & HasId))
        return {};
    const TEntry &e = FNodes[size_t(node)];
    return QByteArrayView(FText.constData() + e.Id, e.IdSize);
}

bool TDravoFlatDoc::SameId(const TEntry &e, QLatin1StringView id) const
{
    if (e.Flags & IdDecoded)
        return SameText(Decoded(e.Id, e.IdSize), QString(id));
    if (e.IdSize != uint32_t(id.size()))
        return false;
    return SameFolded(reinterpret_cast<const uchar *>(FText.constData()) + e.Id,
                      reinterpret_cast<const uchar *>(id.data()), e.IdSize);
}

TDravoFlatDoc::TNode TDravoFlatDoc::FindChild(TNode node, uint8_t kind, QLatin1StringView id) const
{
    for (TNode c = FirstChild(node); c != NoNode; c = FNodes[size_t(c)].Next) {
        const TEntry &e = FNodes[size_t(c)];
        if ((e.Flags & kind) && (id.isEmpty() || ((e.Flags & HasId) && SameId(e, id))))
            return c;
    }
    return NoNode;
}

TDravoFlatDoc::TNode TDravoFlatDoc::FindByPath(TNode node, QStringView xpath) const
{
    // The element tree's XPath subset: steps separated by "/", each a name
    // with an optional [@key="value"].
    const uchar *const s = reinterpret_cast<const uchar *>(FText.constData());
    for (;;) {
        QStringView rest;
        const XmlText::TXPathStep step = XmlText::SplitXPathStep(xpath, rest);
        const QStringView name = step.Name;
        const QStringView key = step.Key;
        const QStringView value = step.Value;
        TNode child = NoNode;
        for (TNode c = FirstChild(node); c != NoNode && child == NoNode; c = FNodes[size_t(c)].Next) {
            const TEntry &e = FNodes[size_t(c)];
            if (!SameText(XmlText::DecodeUtf8Text(FText.constData() + e.Name, e.NameSize), name))
                continue;
            if (!value.isEmpty()) {
                bool match = false;
                ForEachAttribute(e, [&](const uchar *n, const uchar *ne, const uchar *v, const uchar *ve) {
                    const QString attribute = XmlText::DecodeUtf8Text(reinterpret_cast<const char *>(n), ne - n);
                    if (!SameText(attribute, key))
                        return true;
                    match = SameText(Decoded(uint32_t(v - s), uint32_t(ve - v)), value);
                    return false;
                });
                if (!match)
                    continue;
            }
            child = c;
        }
        if (child == NoNode || rest.isEmpty())
            return child;
        node = child;
        xpath = rest;
    }
}

TDravoFlatDoc::TNode TDravoFlatDoc::Group(TNode node, QLatin1StringView id) const
{
    if (!Valid(node))
        return NoNode;
    if (!Key(id).Plain)
        return FindByPath(node, QStringLiteral("GROUP[@ID=\"") + id + QStringLiteral("\"]"));
    const TEntry &parent = FNodes[size_t(node)];
    if (!id.isEmpty() && (parent.Flags & (RepeatsId | HasChildren)) == HasChildren) {
        const uint64_t mask = uint64_t(parent.Text) | uint64_t(parent.TextSize) << 32;
        if (!(mask & IdBit(GroupIdHash(id.data(), size_t(id.size())))))
            return NoNode;
    }
    return FindChild(node, IsGroup, id);
}

TDravoFlatDoc::TNode TDravoFlatDoc::FindItem(TNode node, const TKey &k) const
{
    if (!Valid(node))
        return NoNode;
    const QLatin1StringView id = k.Id;
    if (!k.Plain)
        return FindByPath(node, QStringLiteral("ITEM[@ID=\"") + id + QStringLiteral("\"]"));
    const TEntry &parent = FNodes[size_t(node)];
    if (id.isEmpty() || (parent.Flags & RepeatsId) || !(parent.Flags & HasChildren))
        return FindChild(node, IsItem, id);
    // No two ITEM children share an ID here: the one found from anywhere
    // is the first. Start after the last one found, and not at all when
    // the mask of IDs lacks this one.
    const uint64_t mask = uint64_t(parent.Text) | uint64_t(parent.TextSize) << 32;
    const uchar *const key = reinterpret_cast<const uchar *>(id.data());
    if (!(mask & IdBit(k.Hash)))
        return NoNode;
    const TNode first = node + 1;
    TNode start = first;
    if (FLastParent == node && FLastItem != NoNode && FNodes[size_t(FLastItem)].Next != NoNode)
        start = FNodes[size_t(FLastItem)].Next;
    auto match = [&](TNode c) {
        const TEntry &e = FNodes[size_t(c)];
        return (e.Flags & (IsItem | HasId)) == (IsItem | HasId) && e.IdSize == uint32_t(id.size()) &&
               SameFolded(reinterpret_cast<const uchar *>(FText.constData()) + e.Id, key, e.IdSize);
    };
    TNode found = NoNode;
    for (TNode c = start; c != NoNode && found == NoNode; c = FNodes[size_t(c)].Next)
        if (match(c))
            found = c;
    for (TNode c = first; c != start && found == NoNode; c = FNodes[size_t(c)].Next)
        if (match(c))
            found = c;
    if (found != NoNode) {
        FLastParent = node;
        FLastItem = found;
    }
    return found;
}

QString TDravoFlatDoc::ItemAsString(TNode item) const
{
    return Valid(item) ? TextOf(item) : QString();
}

int32_t TDravoFlatDoc::IntegerOf(TNode item, int32_t def) const
{
    if (!Valid(item))
        return def;
    return WithText(item, [def](QStringView s) { return XmlText::StrToIntDef(s, def); });
}

bool TDravoFlatDoc::ItemAsBoolean(TNode item, bool def) const
{
    if (!Valid(item))
        return def;
    const TEntry &e = FNodes[size_t(item)];
    if ((e.Flags & (TextPlain | HasChildren)) == TextPlain)
        return IsWord(reinterpret_cast<const uchar *>(FText.constData()) + e.Text, e.TextSize, "true", 4);
    return WithText(item, [](QStringView s) { return SameText(s, u"true"); });
}

namespace {

// A short decimal of plain digits read exactly as the general reader
// reads it: a sign, one to fifteen digits in all, the separator with at
// least one digit on each side, no exponent. Its digits make an integer
// below 2^53 and its scale a power of ten below 10^16, both held exactly,
// so that their quotient is the correctly rounded value. False for
// anything else (the caller reads it the general way).
bool PlainDecimal(const uchar *p, uint32_t n, char16_t separator, double &out)
{
    static constexpr double scales[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const uchar *const end = p + n;
    const bool negative = p < end && *p == '-';
    if (p < end && (*p == '-' || *p == '+'))
        ++p;
    uint64_t digits = 0;
    int count = 0;
    const uchar *const whole = p;
    for (; p < end && uint8_t(*p - '0') < 10 && count < 16; ++p, ++count)
        digits = digits * 10 + uint64_t(*p - '0');
    if (p == whole)
        return false;
    int scale = 0;
    if (p < end && char16_t(*p) == separator) {
        const uchar *const fraction = ++p;
        for (; p < end && uint8_t(*p - '0') < 10 && count < 16; ++p, ++count)
            digits = digits * 10 + uint64_t(*p - '0');
        scale = int(p - fraction);
        if (scale == 0)
            return false;
    }
    if (p != end || count > 15)
        return false;
    const double v = double(digits) / scales[scale];
    out = negative ? -v : v;
    return true;
}

} // namespace

double TDravoFlatDoc::ItemAsFloat(TNode item) const
{
    if (!Valid(item))
        return 0;
    const TEntry &e = FNodes[size_t(item)];
    const char16_t separator = FFormat.DecimalSeparator.unicode();
    if (!(e.Flags & HasChildren) && e.TextSize - 1 < 24 && separator >= 0x20 && separator < 0x80) {
        double v = 0;
        if (PlainDecimal(reinterpret_cast<const uchar *>(FText.constData()) + e.Text, e.TextSize, separator, v))
            return v;
    }
    double v = 0;
    return WithText(item, [&](QStringView s) { return XmlText::TryStrToFloat(s, FFormat, v); }) ? v : 0;
}

namespace {

// The parts of a DATETIME tag's attributes as the writers write them:
// p is just after the tag's name, and Y, MM, D, H, M, S and MS follow in
// that order, each one blank, the name in capitals, "=" and one to five
// digits in double quotes, and only blanks after them up to the tag's
// end. False for any other form (the caller reads the attributes the
// general way).
bool WrittenDateParts(const uchar *p, const uchar *end, TDateParts &parts)
{
    struct TPart {
        const char *Text; // blank, name, '="'
        uint8_t Size;
        int TDateParts::*Field;
    };
    using P = TDateParts;
    static constexpr TPart order[] = {{" Y=\"", 4, &P::Y},  {" MM=\"", 5, &P::MM}, {" D=\"", 4, &P::D},
                                      {" H=\"", 4, &P::H},  {" M=\"", 4, &P::M},   {" S=\"", 4, &P::S},
                                      {" MS=\"", 5, &P::MS}};
    for (const TPart &part : order) {
        if (end - p < part.Size || std::memcmp(p, part.Text, part.Size) != 0)
            return false;
        p += part.Size;
        int value = 0;
        int digits = 0;
        for (; p < end && uint8_t(*p - '0') < 10 && digits < 6; ++p, ++digits)
            value = value * 10 + (*p - '0');
        if (digits == 0 || digits > 5 || p >= end || *p != '"')
            return false;
        ++p;
        parts.*part.Field = int(uint16_t(value)); // as the general reader keeps a part
    }
    while (p < end && IsWs(*p))
        ++p;
    return p < end && (*p == '/' || *p == '>');
}

} // namespace

double TDravoFlatDoc::ItemAsDateTime(TNode item) const
{
    const TNode child = FirstChild(item);
    if (child == NoNode)
        return 0;
    if (const TEntry &c = FNodes[size_t(child)]; c.Flags & TagSimple) {
        const uchar *const text = reinterpret_cast<const uchar *>(FText.constData());
        TDateParts parts;
        if (WrittenDateParts(text + c.Name + c.NameSize, text + FText.size(), parts))
            return XmlText::ZeroDate(parts) ? XmlText::TimeOnly(parts) : XmlText::FullDateTime(parts);
    }
    // The first attribute of each part's name, found in one pass.
    struct TPart {
        const char *Lower;
        size_t Size;
    };
    static constexpr TPart names[] = {{"y", 1}, {"mm", 2}, {"d", 1}, {"h", 1}, {"m", 1}, {"s", 1}, {"ms", 2}};
    constexpr int count = int(std::size(names));
    const uchar *values[count] = {};
    const uchar *ends[count] = {};
    int found = 0;
    int at = 0; // the writers write the parts in this order: that name first
    ForEachAttribute(FNodes[size_t(child)], [&](const uchar *n, const uchar *ne, const uchar *v, const uchar *ve) {
        for (int j = 0; j < count; ++j) {
            const int i = (at + j) % count;
            if (IsWord(n, size_t(ne - n), names[i].Lower, names[i].Size)) {
                if (!values[i]) {
                    values[i] = v;
                    ends[i] = ve;
                    ++found;
                }
                at = i + 1;
                break; // (the names differ)
            }
        }
        return found < count;
    });
    const uchar *const s = reinterpret_cast<const uchar *>(FText.constData());
    int asked = 0; // ReadDateParts asks for the names in this order, too
    const TDateParts parts = XmlText::ReadDateParts([&](QStringView name) -> int32_t {
        auto named = [&](int i) {
            return name.size() == qsizetype(names[i].Size) && name[0] == QLatin1Char(names[i].Lower[0] - 32) &&
                   (names[i].Size == 1 || name[1] == QLatin1Char(names[i].Lower[1] - 32));
        };
        for (int j = 0; j < count; ++j) {
            const int i = (asked + j) % count;
            if (!named(i))
                continue;
            asked = i + 1;
            if (!values[i])
                return 0;
            const uint32_t size = uint32_t(ends[i] - values[i]);
            // (Most are a few plain digits.)
            if (size - 1 < 9) {
                int32_t value = 0;
                uint32_t k = 0;
                for (; k < size && uint8_t(values[i][k] - '0') < 10; ++k)
                    value = value * 10 + (values[i][k] - '0');
                if (k == size)
                    return value;
            }
            char16_t buffer[16];
            bool plain = size <= 16;
            for (uint32_t k = 0; k < size && plain; ++k) {
                plain = values[i][k] < 0x80 && values[i][k] != '&';
                buffer[k] = char16_t(values[i][k]);
            }
            if (plain)
                return XmlText::StrToIntDef(QStringView(buffer, qsizetype(size)), 0);
            return XmlText::StrToIntDef(Decoded(uint32_t(values[i] - s), size), 0);
        }
        return 0;
    });
    return XmlText::ZeroDate(parts) ? XmlText::TimeOnly(parts) : XmlText::FullDateTime(parts);
}

// --- reading in chunks -----------------------------------------------------------

template <typename Cut, typename Split>
bool TDravoFlatDoc::ReadInChunks(const uchar *p, Cut &&cut, Split &&split, qsizetype &contentEnd)
{
    const uchar *const s = reinterpret_cast<const uchar *>(FText.constData());
    const uchar *const end = s + FText.size();
    auto parser = std::make_unique<TParser>(*this, FNodes);
    parser->StopAtEnd = true;
    // A chunk ends before a "<" and takes up again there, with the
    // elements open as they were: what is read is what one pass reads (a
    // cut inside a CDATA section fails the chunk).
    for (;;) {
        const uchar *const to = cut(p);
        if (!to)
            return false;
        if (to == end) {
            // The rest at once: in two parts when it is worth a thread.
            const uchar *const at = split(p);
            if (at && at > p && at < end && *at == '<')
                return FReadInParts = ParseInParts(*parser, p, at, end, &contentEnd);
        }
        if (!parser->Run<TParser::TPart::Head>(p, to)) {
            FOverBudget = parser->OverBudget;
            FTooDeep = parser->TooDeep;
            return false;
        }
        if (parser->EndTag) {
            contentEnd = parser->EndTag - s;
            FinishRoot(parser->Stack[0].Ids);
            return true;
        }
        if (to == end)
            return false; // no end tag closes the content
        p = to;
    }
}

bool TDravoFlatDoc::ParseContentInChunks(const QByteArray &text, qsizetype from, const std::vector<qsizetype> &cuts,
                                         qsizetype &end, qsizetype split)
{
    if (from < 0 || !TakeWhole(text, from))
        return false;
    const uchar *const s = reinterpret_cast<const uchar *>(FText.constData());
    const uchar *const p = ContentStart(s + from, s + text.size());
    size_t next = 0;
    auto cut = [&](const uchar *at) -> const uchar * {
        while (next < cuts.size() && s + cuts[next] <= at)
            ++next;
        if (next == cuts.size())
            return s + text.size();
        const qsizetype c = cuts[next++];
        return c < text.size() && s[c] == '<' ? s + c : nullptr;
    };
    auto last = [&](const uchar *at) { return split > at - s && split < text.size() ? s + split : nullptr; };
    if (p && ReadInChunks(p, cut, last, end))
        return true;
    Refuse();
    return false;
}

bool TDravoFlatDoc::TakeWhole(const QByteArray &text, qsizetype from)
{
    Clear();
    FOverBudget = false;
    FTooDeep = false;
    // Positions and element numbers are 32-bit.
    if (from < 0 || from > text.size() || !OwnsBytes(text) || text.size() >= qsizetype(INT32_MAX))
        return false;
    FText = text;
    FNodes.reserve(EntriesFor(text.size()));
    return true;
}
