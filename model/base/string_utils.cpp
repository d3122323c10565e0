/*
 * Converts text by whole Unicode code points where letters are judged, and by UTF-16 units where
 * buffers are filled. RemoveDiacritics runs Normalize twice, form D before the marks are dropped
 * and form C after; Normalize in turn calls NormalizeText once for the size and once for the text.
 * CommaTextItems stands apart as a single forward scan. No state is kept between calls.
 */
#include "model/base/string_utils.h"

#include <QChar>
#include <QList>
#include <QString>
#include <algorithm>
#include <limits>

QString ProperCase(const QString &s)
{
    // UCS-4 keeps a surrogate pair together as one code, so letters outside the basic plane are
    // tested and converted too.
    QList<uint> codes = s.toUcs4();
    bool afterLetter = false;
    for (uint &c : codes) {
        char32_t ch = static_cast<char32_t>(c);
        ch = afterLetter ? QChar::toLower(ch) : QChar::toUpper(ch);
        c = static_cast<uint>(ch);
        // The letter test looks at the converted character.
        afterLetter = QChar::isLetter(ch);
    }
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(codes.constData()), codes.size());
}

namespace {
bool FormOf(int form, QString::NormalizationForm &out)
{
    // The numbers 1, 2, 5 and 6 differ from Qt's enum values, so they are mapped one by one; out
    // stays unset on false.
    switch (form) {
    case NormalizationC:
        out = QString::NormalizationForm_C;
        return true;
    case NormalizationD:
        out = QString::NormalizationForm_D;
        return true;
    case NormalizationKC:
        out = QString::NormalizationForm_KC;
        return true;
    case NormalizationKD:
        out = QString::NormalizationForm_KD;
        return true;
    default:
        return false;
    }
}

// Normalises a whole text; false when it cannot be done.
bool Normalize(int form, const QString &in, QString &out)
{
    // NormalizeText returns 0 for empty input, which would read as a failure below.
    if (in.isEmpty()) {
        out.clear();
        return true;
    }
    int needed = NormalizeText(form, in.constData(), static_cast<int>(in.size()), nullptr, 0);
    if (needed <= 0)
        return false;
    out.resize(needed);
    int written = NormalizeText(form, in.constData(), static_cast<int>(in.size()), out.data(), needed);
    if (written <= 0)
        return false;
    out.truncate(written);
    return true;
}
} // namespace

int NormalizeText(int form, const QChar *source, int sourceLength, QChar *target, int targetSize)
{
    QString::NormalizationForm qtForm;
    if (!FormOf(form, qtForm) || source == nullptr || sourceLength <= 0 || targetSize < 0)
        return 0;
    QString result = QString(source, sourceLength).normalized(qtForm);
    if (result.size() > std::numeric_limits<int>::max())
        return 0;
    int length = static_cast<int>(result.size());
    // The size query comes before the target checks, so a null target is fine here: a single "é"
    // in form D gives 2.
    if (targetSize == 0)
        return length;
    if (target == nullptr || length > targetSize)
        return 0;
    std::copy(result.constBegin(), result.constEnd(), target);
    return length;
}

QString RemoveDiacritics(const QString &s)
{
    QString decomposed;
    if (!Normalize(NormalizationD, s, decomposed))
        return s;
    QList<uint> codes = decomposed.toUcs4();
    // "é" is now "e" plus U+0301, and only the latter goes. Spacing marks stay.
    codes.removeIf([](uint c) { return QChar::category(static_cast<char32_t>(c)) == QChar::Mark_NonSpacing; });
    QString stripped = QString::fromUcs4(reinterpret_cast<const char32_t *>(codes.constData()), codes.size());
    QString composed;
    if (!Normalize(NormalizationC, stripped, composed))
        return s;
    return composed;
}

QStringList CommaTextItems(const QString &text)
{
    // Example: a, "b ""c""" d, gives four items: a, then b "c", then d, then an empty one.
    QStringList items;
    const qsizetype n = text.size();
    qsizetype i = 0;
    auto isBlank = [](QChar c) { return c.unicode() <= u' '; };
    while (i < n && isBlank(text[i]))
        ++i;
    while (i < n) {
        QString item;
        if (text[i] == u'"') {
            ++i;
            while (i < n) {
                if (text[i] == u'"') {
                    if (i + 1 < n && text[i + 1] == u'"') {
                        item += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text[i++];
            }
        } else {
            // A quote inside an unquoted item is plain text. At a comma this loop takes nothing,
            // so "a,,b" yields an empty middle item.
            while (i < n && text[i] != u',' && !isBlank(text[i]))
                item += text[i++];
        }
        items << item;
        while (i < n && isBlank(text[i]))
            ++i;
        if (i < n && text[i] == u',') {
            ++i;
            // A comma at the very end closes one last, empty item.
            while (i < n && isBlank(text[i]))
                ++i;
            if (i >= n)
                items << QString();
        }
    }
    return items;
}
