/*
 * Each call opens the user's store afresh, so no settings object or cached value is held between
 * calls. The reads fetch a variant through Stored and accept it only by its type and content,
 * falling back to the caller's default. The writes choose a form that the matching read accepts
 * and pass it to Store, which syncs at once and swallows exceptions.
 */
#include "state/report_settings.h"

#include "common/settings_names.h"

#include <QSettings>
#include <QVariant>

#include <climits>
#include <cmath>
#include <memory>

namespace {

const QString GroupName = QStringLiteral("ReportSettings");

std::unique_ptr<QSettings> OpenStore()
{
    auto settings = std::make_unique<QSettings>(SettingsOrganisation(), SettingsApplication());
    // Without this, a name missing from the user's own store would be looked up in the system-wide
    // and organisation-wide ones, and the caller's default would not be used.
    settings->setFallbacksEnabled(false);
    settings->beginGroup(GroupName);
    return settings;
}

QVariant Stored(const QString &name)
{
    // An empty name yields an invalid variant, which every reader turns into its default.
    if (name.isEmpty())
        return QVariant();
    return OpenStore()->value(name);
}

void Store(const QString &name, const QVariant &value)
{
    if (name.isEmpty())
        return;
    try {
        auto settings = OpenStore();
        settings->setValue(name, value);
        settings->endGroup();
        settings->sync();
    } catch (...) {
        // The store never fails visibly.
    }
}

// Integers are written as numbers; an ini file gives them back as text.
bool AsInteger(const QVariant &value, qlonglong &out)
{
    bool ok = false;
    // Base 10 is fixed, so "010" is 10 and "0x10" is refused. Types not listed here, Boolean and
    // floating point among them, leave ok false.
    if (value.metaType().id() == QMetaType::QString)
        out = value.toString().trimmed().toLongLong(&ok, 10);
    else if (value.metaType().id() == QMetaType::Int || value.metaType().id() == QMetaType::LongLong ||
             value.metaType().id() == QMetaType::UInt || value.metaType().id() == QMetaType::ULongLong)
        out = value.toLongLong(&ok);
    return ok;
}

} // namespace

bool ReadBoolSetting(const QString &name, bool def)
{
    qlonglong number = 0;
    // Any number but zero is true. The text "true" is no number and gives def.
    return AsInteger(Stored(name), number) ? number != 0 : def;
}

int ReadIntegerSetting(const QString &name, int def)
{
    qlonglong number = 0;
    // Checked in 64 bits before narrowing: 3000000000 gives def instead of wrapping to a negative
    // number.
    if (!AsInteger(Stored(name), number) || number < INT_MIN || number > INT_MAX)
        return def;
    return int(number);
}

TDateTime ReadDateTimeSetting(const QString &name, TDateTime def)
{
    const QVariant value = Stored(name);
    bool ok = false;
    double number = 0;
    if (value.metaType().id() == QMetaType::QString)
        number = value.toString().trimmed().toDouble(&ok);
    else if (value.metaType().id() == QMetaType::Double)
        number = value.toDouble(&ok);
    return ok && std::isfinite(number) ? number : def;
}

void WriteBoolSetting(const QString &name, bool value)
{
    // Stored as 1 or 0, because AsInteger does not accept a Boolean variant.
    Store(name, QVariant(value ? 1 : 0));
}

void WriteIntegerSetting(const QString &name, int value)
{
    Store(name, QVariant(value));
}

void WriteDateTimeSetting(const QString &name, TDateTime value)
{
    // As text with every digit, so that the value reads back exactly on
    // every back end.
    Store(name, QVariant(QString::number(value, 'g', 17)));
}
