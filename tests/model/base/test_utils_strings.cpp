/*
 * Checks the capitalising of names, the removal of diacritics and the NormalizeText function with
 * its caller-supplied buffer. The first two run over tables of UTF-8 literals, which are decoded
 * with fromUtf8 on both sides. NormalizeText is called in sequence on one buffer, each step using
 * what the step before left in it.
 */
#include "model/base/string_utils.h"

#include <QString>
#include <gtest/gtest.h>

#include "model/text_test_helpers.h"
#include <vector>

TEST(ProperCase, Table)
{
    // A letter after any non-letter becomes upper case, be it a blank, hyphen, apostrophe or
    // digit; double blanks are kept.
    struct Case {
        const char *in, *out;
    } cases[] = {
        {"ANNA-LENA VAN DIJK", "Anna-Lena Van Dijk"},
        {"o'neil-smith", "O'Neil-Smith"},
        {"jean  pierre", "Jean  Pierre"},
        {"3rd court", "3Rd Court"}, // a digit is no letter
        {"ÉLODIE ØSTERGÅRD", "Élodie Østergård"},
        {"", ""},
        {"x", "X"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ProperCase(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(RemoveDiacritics, Table)
{
    struct Case {
        const char *in, *out;
    } cases[] = {
        {"Ørjan Åström Çelik", "Ørjan Astrom Celik"}, // Ø does not decompose
        {"Müller Hélène Ñúñez", "Muller Helene Nunez"},
        {"Æsir Łukasz", "Æsir Łukasz"},
        {"plain text 123", "plain text 123"},
        {"e\u0301", "e"}, // already decomposed
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(RemoveDiacritics(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(RemoveDiacritics, KeepsCharactersOutsideTheBasicPlane)
{
    // The emoji takes two UTF-16 units, and both halves must survive a filter that drops combining
    // marks.
    QString s = QString::fromUtf8("Team \U0001F3BE Zoë");
    EXPECT_EQ(RemoveDiacritics(s), QString::fromUtf8("Team \U0001F3BE Zoe"));
}

TEST(NormalizeText, SizesAndFailures)
{
    QString src = QString::fromUtf8("Å");
    // A null buffer of size 0 asks for the length: Å decomposes into A and U+030A, so 2.
    int needed = NormalizeText(NormalizationD, src.constData(), 1, nullptr, 0);
    EXPECT_EQ(needed, 2);
    std::vector<QChar> buf(2);
    EXPECT_EQ(NormalizeText(NormalizationD, src.constData(), 1, buf.data(), 2), 2);
    EXPECT_EQ(buf[0], QChar(u'A'));
    EXPECT_EQ(buf[1], QChar(0x030A));

    // Source and target are the same buffer here, so composing in place has to work.
    EXPECT_EQ(NormalizeText(NormalizationC, buf.data(), 2, buf.data(), 2), 1);
    EXPECT_EQ(buf[0], QChar(0x00C5));

    QChar one[1];
    EXPECT_EQ(NormalizeText(NormalizationD, src.constData(), 1, one, 1), 0); // too small
    EXPECT_EQ(NormalizeText(3, src.constData(), 1, buf.data(), 2), 0);       // no such form
    // A null or empty source gives 0, the same result as a failure.
    EXPECT_EQ(NormalizeText(NormalizationD, nullptr, 1, buf.data(), 2), 0);
    EXPECT_EQ(NormalizeText(NormalizationD, src.constData(), 0, buf.data(), 2), 0);
}
