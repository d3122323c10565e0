/*
 * Gives the order in which the lines of a bracket get byes, and adjusts odd ITF draw sizes. The
 * lists are built from constant arrays on first use and kept in one static object: sizes up to 64
 * are stored whole, 128 and 256 as first halves, and 512 is put together from the half for 256 and
 * a stored quarter. A lookup maps the size to a slot and reads that slot's list. The two size
 * functions use no list and rewrite their arguments in place.
 */
#include "model/draws/bye_tables.h"

#include <array>
#include <cstddef>
#include <vector>

namespace {

// Bye order of the bracket sizes 2 to 64, and the first halves of the
// larger sizes; the rest of each larger list follows by rule below.
// clang-format off
const int Bye2[] = {1, 2};
const int Bye4[] = {1, 4, 3, 2};
// clang-format on
const int Bye8[] = {
    1, 8, 3, 5, 4, 6, 7, 2,
};
const int Bye16[] = {
    1, 16, 5, 12, 7, 10, 14, 4, 3, 13, 9, 8, 11, 6, 15, 2,
};
const int Bye32[] = {
    1, 32, 9,  24, 17, 16, 8,  25, 27, 6, 14, 19, 11, 22, 30, 4,
    3, 29, 21, 12, 13, 20, 28, 5,  26, 7, 18, 15, 23, 10, 31, 2,
};
const int Bye64[] = {
    1,  64, 17, 48, 33, 32, 16, 49, 56, 9,  25, 40, 41, 24, 8,  57, 59, 6,  22, 43, 38, 27,
    11, 54, 51, 14, 30, 35, 46, 19, 3,  62, 4,  61, 45, 20, 29, 36, 52, 13, 12, 53, 37, 28,
    21, 44, 60, 5,  58, 7,  42, 23, 39, 26, 55, 10, 50, 15, 34, 31, 47, 18, 63, 2,
};
const int Bye128FirstHalf[] = {
    1,  128, 33,  96,  64, 65,  32, 97, 17, 112, 49,  80,  48, 81, 16, 113, 9,   120, 41,  88,  56, 73,
    24, 105, 25,  104, 57, 72,  40, 89, 8,  121, 6,   123, 91, 38, 59, 70,  102, 27,  22,  107, 75, 54,
    43, 86,  118, 11,  14, 115, 83, 46, 51, 78,  110, 19,  30, 99, 67, 62,  35,  94,  126, 3,
};
const int Bye256FirstHalf[] = {
    1,   256, 192, 65,  97,  160, 224, 33,  49,  208, 144, 113, 81,  176, 240, 17,  25,  232, 168, 89,  121, 136,
    200, 57,  41,  216, 152, 105, 73,  184, 248, 9,   13,  244, 180, 77,  109, 148, 212, 45,  61,  196, 132, 125,
    93,  164, 228, 29,  21,  236, 172, 85,  117, 140, 204, 53,  37,  220, 156, 101, 69,  188, 252, 5,   7,   250,
    186, 71,  103, 154, 218, 39,  55,  202, 138, 119, 87,  170, 234, 23,  31,  226, 162, 95,  127, 130, 194, 63,
    47,  210, 146, 111, 79,  178, 242, 15,  11,  246, 182, 75,  107, 150, 214, 43,  59,  198, 134, 123, 91,  166,
    230, 27,  19,  238, 174, 83,  115, 142, 206, 51,  35,  222, 158, 99,  67,  190, 254, 3,
};
const int Bye512SecondQuarter[] = {
    7,   506, 378, 135, 199, 314, 442, 71,  103, 410, 282, 231, 167, 346, 474, 39,  55,  458, 330, 183, 247, 266,
    394, 119, 87,  426, 298, 215, 151, 362, 490, 23,  31,  482, 354, 159, 223, 290, 418, 95,  127, 386, 258, 255,
    191, 322, 450, 63,  47,  466, 338, 175, 239, 274, 402, 111, 79,  434, 306, 207, 143, 370, 498, 15,  11,  502,
    374, 139, 203, 310, 438, 75,  107, 406, 278, 235, 171, 342, 470, 43,  59,  454, 326, 187, 251, 262, 390, 123,
    91,  422, 294, 219, 155, 358, 486, 27,  19,  494, 366, 147, 211, 302, 430, 83,  115, 398, 270, 243, 179, 334,
    462, 51,  35,  478, 350, 163, 227, 286, 414, 99,  67,  446, 318, 195, 131, 382, 510, 3,
};

int PairPartner(int p)
{
    // Lines pair up as (1, 2), (3, 4) and so on: 5 gives 6 and 6 gives 5.
    return (p % 2 != 0) ? p + 1 : p - 1;
}

// Second half of a large list: the first half in reverse order, each
// position replaced by its pair partner.
void AppendMirroredHalf(std::vector<int> &list)
{
    // The length is taken before the loop because the list grows inside it, and indexes are used
    // because push_back can invalidate iterators. The first half for 128 ends with 126, 3, so the
    // second starts with 4, 125 and ends with 2, the partner of 1.
    const std::size_t half = list.size();
    for (std::size_t i = half; i-- > 0;)
        list.push_back(PairPartner(list[i]));
}

template <std::size_t N>
std::vector<int> FromArray(const int (&a)[N])
{
    return std::vector<int>(a, a + N);
}

struct TByeTables {
    std::array<std::vector<int>, 9> Lists; // sizes 2, 4, ..., 512

    TByeTables() { Fill(); }

    void Fill()
    {
        for (auto &l : Lists)
            l.clear();
        Lists[0] = FromArray(Bye2);
        Lists[1] = FromArray(Bye4);
        Lists[2] = FromArray(Bye8);
        Lists[3] = FromArray(Bye16);
        Lists[4] = FromArray(Bye32);
        Lists[5] = FromArray(Bye64);
        Lists[6] = FromArray(Bye128FirstHalf);
        AppendMirroredHalf(Lists[6]);
        Lists[7] = FromArray(Bye256FirstHalf);
        AppendMirroredHalf(Lists[7]);
        std::vector<int> l512;
        for (int p : Bye256FirstHalf)
            l512.push_back((p % 2 != 0) ? 2 * p - 1 : 2 * p);
        for (int p : Bye512SecondQuarter)
            l512.push_back(p);
        AppendMirroredHalf(l512);
        Lists[8] = std::move(l512);
    }
};

TByeTables &Tables()
{
    // The object lives until the program ends, so list pointers from ByeTable stay valid. A later
    // Fill replaces the contents, so do not hold iterators or element references across it.
    static TByeTables tables;
    return tables;
}

int SizeIndex(int size)
{
    // n doubles with each i, so 8 gives index 2, while 0 or 12 matches nothing and gives -1.
    for (int i = 0, n = 2; i < 9; ++i, n *= 2)
        if (n == size)
            return i;
    return -1;
}

} // namespace

void FillByeTables()
{
    Tables().Fill();
}

const std::vector<int> *ByeTable(int size)
{
    int i = SizeIndex(size);
    return i < 0 ? nullptr : &Tables().Lists[static_cast<std::size_t>(i)];
}

int ByePositionNumber(int size, int position)
{
    const std::vector<int> *list = ByeTable(size);
    if (!list)
        return 0;
    // In the list for 8, position 8 stands at index 1 and gets 7, and position 2 at index 7 gets
    // 1. A position that is found gets at least 1, so 0 can only mean not found.
    for (std::size_t i = list->size(); i-- > 0;)
        if ((*list)[i] == position)
            return size - static_cast<int>(i);
    return 0;
}

bool IsUnnumberedByeMatch(int /*drawSize*/, int /*round*/, int /*position*/, bool & /*flag*/)
{
    // The flag is left as the caller set it.
    return false;
}

void NormaliseITFMainDrawSize(int &mainDrawSize, int &mainMaxEntries)
{
    switch (mainDrawSize) {
    case 12:
    case 24:
    case 48:
    case 96:
        // The entry limit must be taken before the size changes: 48 becomes a draw of 64 with at
        // most 48 entries. All four sizes divide by 3, so the integer division is exact.
        mainMaxEntries = mainDrawSize;
        mainDrawSize = mainDrawSize / 3 * 4;
        break;
    default:
        mainMaxEntries = mainDrawSize;
        break;
    }
}

void NormaliseITFQualDrawSize(int &qualDrawSize, int &qualEndSize, int &qualMaxEntries)
{
    // The tests run one after the other on the current values, so a size
    // changed by one rule can meet the next.
    struct Rule {
        int size;
        int endSizes[3];
        int newSize;
    };
    static const Rule rules[] = {
        {12, {2, 0, 0}, 16}, {16, {6, 0, 0}, 24}, {24, {2, 4, 8}, 32},  {32, {6, 0, 0}, 48},
        {48, {8, 0, 0}, 64}, {48, {4, 0, 0}, 64}, {96, {8, 0, 0}, 128},
    };
    // This 0 remains when no rule applies, unlike the main draw, where the limit then equals the
    // size.
    qualMaxEntries = 0;
    for (const Rule &r : rules) {
        if (qualDrawSize != r.size)
            continue;
        bool endMatches = false;
        // Zeros only fill up endSizes; skipping them keeps a qualEndSize of 0 from matching.
        for (int e : r.endSizes)
            endMatches = endMatches || (e != 0 && e == qualEndSize);
        if (endMatches) {
            // Size 24 with end size 8 becomes 32 with a limit of 24. qualEndSize stays as it is,
            // and no row here leads to a size whose own row accepts the same end size, so at most
            // one rule applies. A new row that did chain would overwrite the limit with the
            // intermediate size.
            qualMaxEntries = qualDrawSize;
            qualDrawSize = r.newSize;
        }
    }
}
