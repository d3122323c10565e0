/*
 * Packs bytes by turning them into literals and matches against a sliding window and coding those
 * as bits, and unpacks them again. EncodeCore and DecodeCore hold the whole method as templates;
 * the public functions wrap them for byte callbacks, memory buffers and streams. Both cores start
 * from the same tables made by MakeState and call Update after each symbol, so their Huffman trees
 * stay equal without being sent; a change to the tree, the window start or the order of updates
 * must be made on both sides. The stream forms put TReadIn before the core and TWriteBuffer after
 * it, and turn a failed flush into an error code.
 */
#include "archive/lzhuf.h"
#include "archive/io_action.h"

#include <QByteArray>
#include <QIODevice>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <new>

namespace {

constexpr int RingSize = 4096;                     // sliding window
constexpr int LookAhead = 60;                      // longest match
// A match has to be longer than this to be used, since its position alone costs 9 to 14 bits.
constexpr int Threshold = 2;                       // longest match coded as literals
constexpr int Nil = RingSize;                      // empty tree link
// The 256 literals are followed by 58 match lengths: length 3 is symbol 256 and length 60 is
// symbol 313.
constexpr int NChar = 256 - Threshold + LookAhead; // 314 symbols
// A binary tree with 314 leaves has 313 inner nodes, 627 in all; the root is the last of them.
constexpr int TableSize = NChar * 2 - 1;           // 627 tree nodes
constexpr int Root = TableSize - 1;                // 626
// Once the root has counted this far the tree is rebuilt with halved counts, which keeps each
// count in 16 bits and below the 0xFFFF sentinel.
constexpr unsigned MaxFreq = 0x8000;
// The first string to code fills the last 60 bytes of the ring, so the blanks before it are
// already there to be matched.
constexpr int WindowStart = RingSize - LookAhead; // 4036

// Code of the upper 6 bits of a position value: lengths and codes
// (left-aligned in a byte).
constexpr std::array<uint8_t, 64> PositionLength = {3, 4, 4, 4, 5, 5, 5, 5, 5, 5, 5, 5, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6,
                                                    6, 6, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7,
                                                    7, 7, 7, 7, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8};
constexpr std::array<uint8_t, 64> PositionCode = {
    0x00, 0x20, 0x30, 0x40, 0x50, 0x58, 0x60, 0x68, 0x70, 0x78, 0x80, 0x88, 0x90, 0x94, 0x98, 0x9C,
    0xA0, 0xA4, 0xA8, 0xAC, 0xB0, 0xB4, 0xB8, 0xBC, 0xC0, 0xC2, 0xC4, 0xC6, 0xC8, 0xCA, 0xCC, 0xCE,
    0xD0, 0xD2, 0xD4, 0xD6, 0xD8, 0xDA, 0xDC, 0xDE, 0xE0, 0xE2, 0xE4, 0xE6, 0xE8, 0xEA, 0xEC, 0xEE,
    0xF0, 0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xF8, 0xF9, 0xFA, 0xFB, 0xFC, 0xFD, 0xFE, 0xFF};

// Decoding tables: for the next 8 bits of input, the upper 6 bits of the
// position value and the length of their code.
struct TPositionDecoding {
    std::array<uint8_t, 256> Code{};
    std::array<uint8_t, 256> Length{};
};
constexpr TPositionDecoding MakePositionDecoding()
{
    // A code of length L is the start of 2^(8 - L) different bytes, and all of them must lead to
    // it. Entry 1 has the 4-bit code 0x20, so bytes 0x20 to 0x2F all give value 1 and length 4.
    // The spans of the 64 codes fill the 256 entries exactly, so no input byte is left without a
    // code.
    TPositionDecoding d;
    for (int j = 0; j < 64; ++j) {
        const int span = 256 >> PositionLength[j];
        for (int k = 0; k < span; ++k) {
            d.Code[PositionCode[j] + k] = uint8_t(j);
            d.Length[PositionCode[j] + k] = PositionLength[j];
        }
    }
    return d;
}
constexpr TPositionDecoding PositionDecoding = MakePositionDecoding();

// Adaptive Huffman tree. Nodes are kept in order of frequency; son[n] is
// the smaller of a node's two children (the larger is son[n] + 1), leaves
// store symbol + TableSize. prnt[TableSize + symbol] is the symbol's leaf.
struct THuffmanTree {
    // One entry more than there are nodes, for the sentinel behind the root.
    uint16_t freq[TableSize + 1];
    // Below TableSize this gives a node's parent; from TableSize on it gives the leaf of a symbol.
    int16_t prnt[TableSize + NChar];
    int16_t son[TableSize];

    // Gives each symbol a count of 1, so that a symbol not seen yet has a code too and no escape
    // is needed.
    void Start()
    {
        for (int i = 0; i < NChar; ++i) {
            freq[i] = 1;
            son[i] = int16_t(i + TableSize);
            prnt[i + TableSize] = int16_t(i);
        }
        // Neighbours are paired from the lowest node up, and each new node goes behind the ones
        // before it. As the counts never fall along the way, the order by frequency holds from the
        // start.
        for (int i = 0, j = NChar; j <= Root; i += 2, ++j) {
            freq[j] = uint16_t(freq[i] + freq[i + 1]);
            son[j] = int16_t(i);
            prnt[i] = prnt[i + 1] = int16_t(j);
        }
        // Stops the search for a larger count in Update when it runs past the root.
        freq[TableSize] = 0xFFFF; // sentinel
        // Ends the climb in Update. A parent has a higher number than its children, so 0 can't be
        // a real parent.
        prnt[Root] = 0;
    }

    // Rebuilds the tree with halved frequencies.
    void Reconstruct()
    {
        // First the leaves are gathered at the front, in their old order. Halving rounds up, so 5
        // becomes 3 and 1 stays 1: a count of 0 can't arise. j never overtakes i, which lets this
        // work in place.
        int j = 0;
        for (int i = 0; i < TableSize; ++i) {
            if (son[i] >= TableSize) {
                freq[j] = uint16_t((freq[i] + 1) / 2);
                son[j] = son[i];
                ++j;
            }
        }
        // Then the inner nodes are made again from pairs, each inserted behind the last node whose
        // count is not larger. The sum f is at least freq[i + 1], so the search stops at the pair
        // at the latest; nodes already used as children don't move and the son entries pointing at
        // them stay right.
        for (int i = 0, n = NChar; n < TableSize; i += 2, ++n) {
            const unsigned f = unsigned(freq[i]) + freq[i + 1];
            freq[n] = uint16_t(f);
            int k = n - 1;
            while (f < freq[k])
                --k;
            ++k;
            const size_t count = size_t(n - k);
            std::memmove(&freq[k + 1], &freq[k], count * sizeof(freq[0]));
            freq[k] = uint16_t(f);
            std::memmove(&son[k + 1], &son[k], count * sizeof(son[0]));
            son[k] = int16_t(i);
        }
        // Nodes have moved, so the parents are set afresh from son. The root is nobody's child and
        // keeps its 0.
        for (int i = 0; i < TableSize; ++i) {
            const int k = son[i];
            if (k >= TableSize)
                prnt[k] = int16_t(i);
            else
                prnt[k] = prnt[k + 1] = int16_t(i);
        }
    }

    // Counts symbol c once more and restores the order of the nodes.
    void Update(int c)
    {
        // The rebuild comes before the leaf is looked up, because it moves leaves to other nodes.
        if (freq[Root] == MaxFreq)
            Reconstruct();
        c = prnt[c + TableSize];
        // Climbs from the leaf to the root, adding 1 at each node. A node that now exceeds its
        // right neighbour changes places with the last node that still has the old count: with 3 3
        // 3 5, raising the first to 4 gives 3 3 4 5.
        do {
            const unsigned k = ++freq[c];
            int l = c + 1;
            if (k > freq[l]) {
                while (k > freq[++l]) {
                }
                --l;
                freq[c] = freq[l];
                freq[l] = uint16_t(k);

                // Only the counts and subtrees change places. The parent entries of the two nodes
                // belong to their places and stay, while the children must learn their new parent;
                // a leaf has one such entry, an inner node's children have two.
                const int i = son[c];
                prnt[i] = int16_t(l);
                if (i < TableSize)
                    prnt[i + 1] = int16_t(l);
                const int j = son[l];
                son[l] = int16_t(i);
                prnt[j] = int16_t(c);
                if (j < TableSize)
                    prnt[j + 1] = int16_t(c);
                son[c] = int16_t(j);
                // The climb goes on from the new place, so that the count is added to the parent
                // the node has now.
                c = l;
            }
        } while ((c = prnt[c]) != 0);
    }
};

// Ring buffer (plus a copy of its first LookAhead - 1 bytes, so that a
// string can be compared without wrapping) and the binary search trees over
// it, one per first byte, hung below rson[RingSize + 1 + byte].
struct TDictionary {
    uint8_t text[RingSize + LookAhead - 1];
    // Entries are ring positions. Index RingSize exists because replacing and deleting nodes store
    // into dad[Nil] without a test; the value left there has no meaning.
    int16_t lson[RingSize + 1];
    int16_t rson[RingSize + 257];
    int16_t dad[RingSize + 1];
    // Distance back to the match less 1, the form in which it is coded; together with matchLength
    // it is the result of the latest Insert.
    int matchPosition = 0;
    int matchLength = 0;

    void Init()
    {
        // Only the roots and dad need setting: Insert clears the children of a node when it joins
        // a tree, and dad equal to Nil marks a position that is in no tree.
        for (int i = RingSize + 1; i <= RingSize + 256; ++i)
            rson[i] = Nil;
        for (int i = 0; i < RingSize; ++i)
            dad[i] = Nil;
    }

    // Adds the string at r to the tree of its first byte and, on the way down, finds the longest
    // earlier match, leaving it in matchPosition and matchLength. The string's 60 bytes must be in
    // text already, and r must not be in a tree.
    void Insert(int r)
    {
        // Makes the first step go right, the only side a root has.
        int cmp = 1;
        const uint8_t *key = &text[r];
        int p = RingSize + 1 + key[0];
        rson[r] = lson[r] = Nil;
        matchLength = 0;
        for (;;) {
            if (cmp >= 0) {
                if (rson[p] != Nil) {
                    p = rson[p];
                } else {
                    rson[p] = int16_t(r);
                    dad[r] = int16_t(p);
                    return;
                }
            } else {
                if (lson[p] != Nil) {
                    p = lson[p];
                } else {
                    lson[p] = int16_t(r);
                    dad[r] = int16_t(p);
                    return;
                }
            }
            int i = 1;
            // Starts at 1 because all strings in this tree share their first byte.
            for (; i < LookAhead; ++i) {
                cmp = int(key[i]) - int(text[p + i]);
                if (cmp != 0)
                    break;
            }
            if (i > Threshold) {
                // The mask handles a match on the other side of the ring's end: r = 10 and p =
                // 4090 are 16 apart, which gives 15.
                const int position = ((r - p) & (RingSize - 1)) - 1;
                if (i > matchLength) {
                    matchPosition = position;
                    matchLength = i;
                    // All 60 bytes are equal, so there is no order between the two strings and no
                    // way further down; the newer one replaces the older, which also keeps matches
                    // near.
                    if (matchLength >= LookAhead)
                        break;
                } else if (i == matchLength && position < matchPosition) {
                    matchPosition = position; // the nearer of two equal matches
                }
            }
        }
        // A full-length match: r takes the place of p in the tree.
        dad[r] = dad[p];
        lson[r] = lson[p];
        rson[r] = rson[p];
        dad[lson[p]] = int16_t(r);
        dad[rson[p]] = int16_t(r);
        if (rson[dad[p]] == p)
            rson[dad[p]] = int16_t(r);
        else
            lson[dad[p]] = int16_t(r);
        // The slot of p is still in the ring; this makes the later Delete for it do nothing.
        dad[p] = Nil;
    }

    // Takes position p out of its tree, which must happen before its byte in text is overwritten,
    // as the tree is ordered by the text. Positions that are in no tree are left alone.
    void Delete(int p)
    {
        if (dad[p] == Nil)
            return;
        int q;
        if (rson[p] == Nil) {
            q = lson[p];
        } else if (lson[p] == Nil) {
            q = rson[p];
        } else {
            // With two children, the largest string of the left subtree takes the place of p,
            // since it is above all others on the left and below all on the right.
            q = lson[p];
            if (rson[q] != Nil) {
                do {
                    q = rson[q];
                } while (rson[q] != Nil);
                // q has no right child here, so its left child can take its old place before q
                // takes over both subtrees of p.
                rson[dad[q]] = lson[q];
                dad[lson[q]] = dad[q];
                lson[q] = lson[p];
                dad[lson[p]] = int16_t(q);
            }
            rson[q] = rson[p];
            dad[rson[p]] = int16_t(q);
        }
        dad[q] = dad[p];
        // When p hangs directly below a root this test is true, so lson, which has no entries for
        // roots, isn't touched.
        if (rson[dad[p]] == p)
            rson[dad[p]] = int16_t(q);
        else
            lson[dad[p]] = int16_t(q);
        dad[p] = Nil;
    }
};

// The encoder uses both parts; the decoder needs the tree and, from the dictionary, only text.
struct TLzhState {
    THuffmanTree tree;
    TDictionary dict;
};

// Work tables of one coding run; every run has its own, so runs may go on
// in several threads at once.
std::unique_ptr<TLzhState> MakeState()
{
    try {
        auto state = std::make_unique<TLzhState>();
        state->tree.Start();
        state->dict.Init();
        // The window starts as blanks. The bytes past it (the copy of the
        // first 59 positions, and look-ahead bytes a short source leaves
        // unread) start as blanks too: the copy then mirrors the blanks of
        // positions 0 to 58.
        std::memset(state->dict.text, ' ', sizeof state->dict.text);
        return state;
    } catch (const std::bad_alloc &) {
        throw ElzhException("LZH : Cannot get memory for dictionary tables");
    }
}

template <class Write>
class TBitWriter {
public:
    explicit TBitWriter(Write &AWrite) : FWrite(AWrite) {}

    // Writes the low ACount (at most 16) bits of ABits, highest first.
    void Put(uint32_t ABits, int ACount)
    {
        // Between calls at most 7 bits wait, so 16 more make 23 and fit the 32-bit buffer.
        FBuffer = (FBuffer << ACount) | (ABits & ((1u << ACount) - 1));
        FLength += ACount;
        while (FLength >= 8) {
            FLength -= 8;
            FWrite(uint8_t(FBuffer >> FLength));
        }
        FBuffer &= (1u << FLength) - 1;
    }

    void PutLong(uint64_t ABits, int ACount)
    {
        // Cuts a long code into pieces that Put accepts, top piece first: 20 bits go out as 16 and
        // then 4.
        while (ACount > 16) {
            ACount -= 16;
            Put(uint32_t(ABits >> ACount) & 0xFFFF, 16);
        }
        Put(uint32_t(ABits), ACount);
    }

    // Writes the last partial byte, padded with zero bits.
    void Flush()
    {
        if (FLength > 0)
            FWrite(uint8_t(FBuffer << (8 - FLength)));
        FBuffer = 0;
        FLength = 0;
    }

private:
    Write &FWrite;
    uint32_t FBuffer = 0;
    int FLength = 0;
};

template <class Read>
class TBitReader {
public:
    explicit TBitReader(Read &ARead) : FRead(ARead) {}

    // Takes the next bit, highest first, the order in which TBitWriter wrote them.
    int GetBit()
    {
        Fill();
        const int bit = int(FBuffer >> 15) & 1;
        FBuffer = (FBuffer << 1) & 0xFFFF;
        --FLength;
        ++FConsumed;
        return bit;
    }

    // Takes 8 bits from wherever the stream stands, not from a byte boundary; Fill has made sure
    // of at least 9.
    int GetByte()
    {
        Fill();
        const int value = int(FBuffer >> 8);
        FBuffer = (FBuffer << 8) & 0xFFFF;
        FLength -= 8;
        FConsumed += 8;
        return value;
    }

    // True when a bit taken so far lay beyond the input's last byte.
    bool Exhausted() const { return FConsumed > FBytes * 8; }

private:
    // Keeps more than 8 bits at hand, a byte at a time; past the input's
    // end zero bits come in.
    void Fill()
    {
        while (FLength <= 8) {
            uint8_t byte = 0;
            // Once the source has reported its end it is not asked again. The zero bytes that
            // follow are not added to FBytes, which is how Exhausted can tell them from real
            // input.
            if (!FDry) {
                if (FRead(byte))
                    ++FBytes;
                else {
                    FDry = true;
                    byte = 0;
                }
            }
            FBuffer |= unsigned(byte) << (8 - FLength);
            FLength += 8;
        }
    }

    Read &FRead;
    unsigned FBuffer = 0; // 16 bits, next bit highest
    int FLength = 0;
    bool FDry = false;
    qint64 FBytes = 0;
    // Counts bits handed out, not bits fetched, so reading ahead does not count as running out:
    // after 3 input bytes, bit 24 is fine and bit 25 is one too many.
    qint64 FConsumed = 0;
};

template <class Read, class Write>
qint64 EncodeCore(Read &&ARead, Write &&AWrite)
{
    auto state = MakeState();
    THuffmanTree &tree = state->tree;
    TDictionary &dict = state->dict;
    TBitWriter<Write> bits(AWrite);
    bool atEnd = false;
    // Remembers the end, so that ARead isn't called again after it has returned false.
    auto next = [&](uint8_t &c) {
        if (atEnd)
            return false;
        if (!ARead(c))
            atEnd = true;
        return !atEnd;
    };
    auto encodeChar = [&](int c) {
        // The path from the leaf to the root; an odd node is the larger
        // child (bit 1). The tree's frequencies (root below 0x8000, every
        // leaf at least 1) keep it far below 64 levels.
        uint64_t code = 0;
        int length = 0;
        // Bits are gathered from the leaf upwards, the first one lowest. Put sends the highest bit
        // first, so the decoder gets the branch at the root first, as it needs.
        int k = tree.prnt[c + TableSize];
        do {
            if (k & 1)
                code |= uint64_t(1) << length;
            ++length;
        } while ((k = tree.prnt[k]) != Root && length < 64);
        bits.PutLong(code, length);
        // Counted only after its code is out: the decoder can count the symbol only once it has
        // read it with the old tree.
        tree.Update(c);
    };
    // Position 100 has upper part 1, sent as the four bits 0010, and lower part 36, sent as the
    // six bits 100100.
    auto encodePosition = [&](int c) {
        const int i = c >> 6;
        bits.Put(uint32_t(PositionCode[i]) >> (8 - PositionLength[i]), PositionLength[i]);
        bits.Put(uint32_t(c) & 0x3F, 6);
    };

    // s is where the next source byte goes and r where the string to code starts; both move
    // together, s staying 60 ahead of r around the ring. len is how many source bytes the
    // look-ahead still holds.
    int s = 0;
    int r = WindowStart;
    int len = 0;
    uint8_t c = 0;
    for (; len < LookAhead && next(c); ++len)
        dict.text[r + len] = c;
    qint64 bytesRead = len;
    // Enters the strings that begin in the 60 blanks before the source, so that blanks at its
    // start can be coded as a match. The string at r must come last, because the loop uses the
    // match left by the latest Insert.
    for (int i = 1; i <= LookAhead; ++i)
        dict.Insert(r - i);
    dict.Insert(r);
    do {
        // Near the end a match can reach into old bytes behind the source; cut to len, it codes no
        // byte the source did not have.
        if (dict.matchLength > len)
            dict.matchLength = len;
        if (dict.matchLength <= Threshold) {
            // A literal moves the window by one byte, so the loop below can treat it as a match of
            // length 1.
            dict.matchLength = 1;
            encodeChar(dict.text[r]);
        } else {
            encodeChar(255 - Threshold + dict.matchLength);
            encodePosition(dict.matchPosition);
        }
        // Kept apart because each Insert below overwrites matchLength.
        const int lastMatchLength = dict.matchLength;
        int i = 0;
        for (; i < lastMatchLength && next(c); ++i) {
            dict.Delete(s);
            dict.text[s] = c;
            // Keeps the copy behind the ring's end equal to the first 59 bytes, which Insert reads
            // when a string crosses the end.
            if (s < LookAhead - 1)
                dict.text[s + RingSize] = c;
            s = (s + 1) & (RingSize - 1);
            r = (r + 1) & (RingSize - 1);
            // Each position passed over is entered too, so later matches can start inside this
            // one.
            dict.Insert(r);
        }
        bytesRead += i;
        // The source has ended, but the window still has to move past the rest of the match. len
        // now falls with each step, and no string is entered once it reaches 0.
        while (i++ < lastMatchLength) {
            dict.Delete(s);
            s = (s + 1) & (RingSize - 1);
            r = (r + 1) & (RingSize - 1);
            if (--len)
                dict.Insert(r);
        }
    } while (len > 0);
    bits.Flush();
    return bytesRead;
}

struct TNoTrace {
    void operator()(int, int) const {}
};

template <class Read, class Write, class Trace = TNoTrace>
TLzhDecodeResult DecodeCore(qint64 ACount, Read &&ARead, Write &&AWrite, Trace &&ATrace = {})
{
    TLzhDecodeResult result;
    if (ACount <= 0)
        return result;
    auto state = MakeState();
    THuffmanTree &tree = state->tree;
    uint8_t *text = state->dict.text;
    TBitReader<Read> bits(ARead);
    int r = WindowStart;
    while (result.Written < ACount) {
        // Walks down from the root; bit 1 picks the larger child, son + 1, as encodeChar assumes.
        // A value from TableSize on is a leaf and holds the symbol.
        unsigned node = unsigned(tree.son[Root]);
        while (node < unsigned(TableSize))
            node = unsigned(tree.son[node + unsigned(bits.GetBit())]);
        const int symbol = int(node) - TableSize;
        tree.Update(symbol);
        if (symbol < 256) {
            // Tested before the byte is written, so nothing decoded from made-up zero bits reaches
            // the output.
            if (bits.Exhausted()) {
                result.InputExhausted = true;
                break;
            }
            ATrace(symbol, -1);
            AWrite(uint8_t(symbol));
            text[r] = uint8_t(symbol);
            r = (r + 1) & (RingSize - 1);
            ++result.Written;
        } else {
            // Eight bits always hold the whole code of the upper part, plus some of the lower 6
            // bits when that code is shorter. The full length is code + 6, so Length - 2 bits are
            // still to come. For position 100 the byte is 0x29: value 1, length 4, two more bits,
            // and the low 6 bits then give 36.
            unsigned i = unsigned(bits.GetByte());
            const unsigned high = unsigned(PositionDecoding.Code[i]) << 6;
            int extra = PositionDecoding.Length[i] - 2;
            while (extra-- > 0)
                i = (i << 1) + unsigned(bits.GetBit());
            const int position = int(high | (i & 0x3F));
            if (bits.Exhausted()) {
                result.InputExhausted = true;
                break;
            }
            ATrace(symbol, position);
            const int from = (r - position - 1) & (RingSize - 1);
            const int length = symbol - 255 + Threshold;
            // Copied one byte at a time, since a match may overlap its own result: distance 1
            // repeats the last byte. The length isn't cut to ACount; callers compare Written with
            // what they asked for.
            for (int k = 0; k < length; ++k) {
                const uint8_t byte = text[(from + k) & (RingSize - 1)];
                AWrite(byte);
                text[r] = byte;
                r = (r + 1) & (RingSize - 1);
                ++result.Written;
            }
        }
    }
    return result;
}

constexpr qint64 WriteBufferSize = 10240;

// Carries a short write out through the coding loops to the stream functions, which turn it into
// CannotFlushBuffer.
struct TFlushFailed {};

// The compressor's write buffer in front of the destination.
class TWriteBuffer {
public:
    explicit TWriteBuffer(const TLzhWrite &AWrite) : FWrite(AWrite) { FData.reserve(size_t(WriteBufferSize)); }

    void WriteOut(uint8_t AByte)
    {
        // Full buffers go out only when another byte arrives, so the last bytes stay here until
        // the caller calls Flush; nothing does so on destruction.
        if (qint64(FData.size()) + 1 > WriteBufferSize)
            Flush();
        FData.push_back(AByte);
    }

    void Flush()
    {
        if (FData.empty())
            return;
        const qint64 n = FWrite(reinterpret_cast<const char *>(FData.data()), qint64(FData.size()));
        // Added before the check, so that the reported total includes what a short write did
        // store.
        if (n > 0)
            Written += n;
        if (n != qint64(FData.size()))
            throw TFlushFailed();
        FData.clear();
    }

    qint64 Written = 0;

private:
    const TLzhWrite &FWrite;
    std::vector<uint8_t> FData;
};

// The compressor's read side: one byte at a time, progress every 1000 bytes
// with the action switching between read and write.
class TReadIn {
public:
    TReadIn(const TLzhRead &ARead, const TLzhProgress &AProgress, int AProgressSize, qint64 ALimit)
        : FRead(ARead), FProgress(AProgress), FProgressSize(AProgressSize), FLeft(ALimit)
    {
    }

    bool operator()(uint8_t &AByte)
    {
        // A used-up limit looks to the decoder like the end of the source, which keeps it from
        // reading into whatever follows.
        if (FLeft == 0)
            return false;
        char c = 0;
        // Zero and negative results both count as the end of the source.
        if (FRead(&c, 1) != 1)
            return false;
        if (FLeft > 0)
            --FLeft;
        AByte = uint8_t(c);
        ++BytesRead;
        ++FProgressOffset;
        if (FProgressOffset % 1000 == 0) {
            if (FProgress)
                FProgress(FProgressOffset, FProgressSize, FAction);
            // Switches even when there is no callback: byte 1000 is reported as a read, byte 2000
            // as a write, and so on.
            FAction = FAction == IORead ? IOWrite : IORead;
        }
        return true;
    }

    qint64 BytesRead = 0;

private:
    const TLzhRead &FRead;
    const TLzhProgress &FProgress;
    int FProgressSize;
    qint64 FLeft; // negative: no limit
    int FProgressOffset = 0;
    int FAction = IORead;
};

} // namespace

qint64 LzhEncode(const TLzhWriteByte &AWrite, const TLzhReadByte &ARead)
{
    return EncodeCore(ARead, AWrite);
}

TLzhDecodeResult LzhDecode(qint64 ACount, const TLzhWriteByte &AWrite, const TLzhReadByte &ARead)
{
    return DecodeCore(ACount, ARead, AWrite);
}

std::vector<uint8_t> LzhEncode(std::span<const uint8_t> ASource)
{
    std::vector<uint8_t> out;
    out.reserve(ASource.size() / 2 + 16);
    size_t at = 0;
    EncodeCore(
        [&](uint8_t &c) {
            if (at >= ASource.size())
                return false;
            c = ASource[at++];
            return true;
        },
        [&](uint8_t c) { out.push_back(c); });
    return out;
}

std::vector<uint8_t> LzhDecode(std::span<const uint8_t> APacked, qint64 ACount)
{
    std::vector<uint8_t> out;
    // Reserves 1 MiB at most, whatever ACount says; beyond that the vector grows only as bytes are
    // really decoded.
    out.reserve(size_t(std::clamp<qint64>(ACount, 0, 1 << 20)));
    size_t at = 0;
    const TLzhDecodeResult r = DecodeCore(
        ACount,
        [&](uint8_t &c) {
            if (at >= APacked.size())
                return false;
            c = APacked[at++];
            return true;
        },
        [&](uint8_t c) { out.push_back(c); });
    // A negative ACount is taken as 0 and gives an empty result. More bytes than asked for, from a
    // last match that runs over, fail just like too few.
    if (r.InputExhausted || r.Written != std::max<qint64>(ACount, 0))
        throw ElzhException("Archive Corrupt, extracted file corrupt");
    return out;
}

QByteArray LzhEncode(const QByteArray &ASource)
{
    const auto out = LzhEncode(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t *>(ASource.constData()), size_t(ASource.size())));
    return QByteArray(reinterpret_cast<const char *>(out.data()), qsizetype(out.size()));
}

QByteArray LzhDecode(const QByteArray &APacked, qint64 ACount)
{
    const auto out = LzhDecode(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t *>(APacked.constData()), size_t(APacked.size())),
        ACount);
    return QByteArray(reinterpret_cast<const char *>(out.data()), qsizetype(out.size()));
}

const char *LzhStreamErrorMessage(TLzhStreamError AError)
{
    switch (AError) {
    case TLzhStreamError::None:
        return "";
    case TLzhStreamError::CannotFlushBuffer:
        return "Cannot Flush Buffer";
    case TLzhStreamError::ArchiveCorrupt:
        return "Archive Corrupt, extracted file corrupt";
    }
    return "";
}

TLzhStreamResult LzhCompressStream(const TLzhRead &ARead, const TLzhWrite &AWrite, int ASourceSize,
                                   const TLzhProgress &AProgress)
{
    TLzhStreamResult result;
    if (AProgress)
        AProgress(0, ASourceSize, IORead);
    TReadIn readIn(ARead, AProgress, ASourceSize, -1);
    // Declared outside the try block, so that the bytes written so far can still be reported after
    // a failed flush.
    TWriteBuffer buffer(AWrite);
    try {
        EncodeCore(readIn, [&](uint8_t c) { buffer.WriteOut(c); });
        buffer.Flush();
    } catch (const TFlushFailed &) {
        result.Error = TLzhStreamError::CannotFlushBuffer;
    }
    result.BytesRead = readIn.BytesRead;
    result.BytesWritten = buffer.Written;
    return result;
}

TLzhStreamResult LzhDecompressStream(const TLzhRead &ARead, const TLzhWrite &AWrite, int AOriginalDataSize,
                                     qint64 AInputLimit, int ASourceSize, const TLzhProgress &AProgress)
{
    TLzhStreamResult result;
    // Called on the normal way out and, through the catch below, when memory runs out or a
    // callback throws.
    auto finalProgress = [&] {
        if (AProgress)
            AProgress(ASourceSize, ASourceSize, IOWrite);
    };
    try {
        if (AProgress)
            AProgress(0, ASourceSize, IORead);
        TReadIn readIn(ARead, AProgress, ASourceSize, AInputLimit < 0 ? -1 : AInputLimit);
        TWriteBuffer buffer(AWrite);
        try {
            const TLzhDecodeResult r = DecodeCore(AOriginalDataSize, readIn, [&](uint8_t c) { buffer.WriteOut(c); });
            buffer.Flush();
            // Compared after the flush, when Written covers all the output. A negative
            // AOriginalDataSize decodes nothing and so ends here as ArchiveCorrupt.
            if (r.InputExhausted || buffer.Written != AOriginalDataSize)
                result.Error = TLzhStreamError::ArchiveCorrupt;
        } catch (const TFlushFailed &) {
            result.Error = TLzhStreamError::CannotFlushBuffer;
        }
        result.BytesRead = readIn.BytesRead;
        result.BytesWritten = buffer.Written;
    } catch (...) {
        finalProgress();
        throw;
    }
    finalProgress();
    return result;
}

TLzhStreamResult LzhCompressStream(QIODevice &ASource, QIODevice &ADest, int ASourceSize, const TLzhProgress &AProgress)
{
    return LzhCompressStream([&](char *d, qint64 n) { return ASource.read(d, n); },
                             [&](const char *d, qint64 n) { return ADest.write(d, n); }, ASourceSize, AProgress);
}

TLzhStreamResult LzhDecompressStream(QIODevice &ASource, QIODevice &ADest, int AOriginalDataSize, qint64 AInputLimit,
                                     int ASourceSize, const TLzhProgress &AProgress)
{
    return LzhDecompressStream([&](char *d, qint64 n) { return ASource.read(d, n); },
                               [&](const char *d, qint64 n) { return ADest.write(d, n); }, AOriginalDataSize,
                               AInputLimit, ASourceSize, AProgress);
}

void lzhuf_detail::TraceSymbols(std::span<const uint8_t> APacked, qint64 ACount,
                                const std::function<void(int ASymbol, int APosition)> &AOnCode)
{
    // The decoded bytes are dropped and a cut-off stream raises no error: the reports just stop at
    // the last code that was complete.
    size_t at = 0;
    DecodeCore(
        ACount,
        [&](uint8_t &c) {
            if (at >= APacked.size())
                return false;
            c = APacked[at++];
            return true;
        },
        [](uint8_t) {}, [&](int symbol, int position) { AOnCode(symbol, position); });
}
