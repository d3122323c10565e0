// The event settings and their comma text.

#include "model/competition/event_settings.h"

#include "model/draws/draw_setting.h"

#include <QStringList>

namespace {

// The items of a string list's comma text: separated by commas, or by
// blanks and control characters outside double quotes; a quoted item may
// hold a doubled quote for one quote. Blanks around a separator do not
// start an item of their own.
QStringList CommaTextItems(const QString &text)
{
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

} // namespace

TEventSettings::TEventSettings(TTournament *tournament) : FDraws(std::make_unique<TDrawSettings>(tournament)) {}

TEventSettings::~TEventSettings() = default;

QString TEventSettings::CommaText() const
{
    const int values[] = {MainDrawType,           MainDrawSize,      Consolation,       PlayOffSize,
                          ConsolationPlayOffSize, QualificationType, NumQualifications, QualificationSize};
    QStringList items;
    for (int v : values)
        items << QString::number(v);
    return items.join(u',');
}

void TEventSettings::SetCommaText(const QString &text)
{
    const QStringList items = CommaTextItems(text);
    auto value = [&items](int index, int defaultValue) {
        if (index >= items.size())
            return defaultValue;
        bool ok = false;
        const int v = items[index].toInt(&ok);
        return ok ? v : defaultValue;
    };
    MainDrawType = value(0, 1);
    MainDrawSize = value(1, 32);
    Consolation = value(2, 0);
    PlayOffSize = value(3, 0);
    ConsolationPlayOffSize = value(4, 0);
    QualificationType = value(5, 0);
    NumQualifications = value(6, 0);
    QualificationSize = value(7, 0);
    NumLinks = 2LL * NumQualifications > MainDrawSize ? 1 : 2;
}
