// The event settings and their comma text.

#include "model/competition/event_settings.h"

#include "model/base/string_utils.h"
#include "model/draws/draw_setting.h"

#include <QStringList>

// The draw settings are created here and exist for the object's whole life, which lets Draws()
// dereference them unchecked.
TEventSettings::TEventSettings(TTournament *tournament) : FDraws(std::make_unique<TDrawSettings>(tournament)) {}

// Defined here because the header just forward-declares TDrawSettings, and unique_ptr needs the
// complete type to delete it.
TEventSettings::~TEventSettings() = default;

QString TEventSettings::CommaText() const
{
    // This order is the format: SetCommaText reads the same values by index.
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
    // With a main draw of 32, 16 groups give 32 and so 2 links, while 17 give 34 and so 1. The 2LL
    // keeps the doubling from overflowing int.
    NumLinks = 2LL * NumQualifications > MainDrawSize ? 1 : 2;
}
