#include "state/configuration.h"

#include "common/settings_names.h"
#include "common/text_compare.h"

#include <QSettings>
#include <QStringList>
#include <QVariant>

#include <limits>

namespace {

// The stored name of the value called name, compared without regard to
// the case of A to Z (as the registry compares value names, and as an ini
// file does not); empty when there is none.
QString StoredKey(const QStringList &keys, const QString &name)
{
    for (const QString &key : keys)
        if (SameText(key, name))
            return key;
    return QString();
}

bool ReadInteger(const QVariant &value, int &out)
{
    bool ok = false;
    qlonglong number = 0;
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        number = value.toLongLong(&ok);
        break;
    case QMetaType::QString:
        // An ini file keeps every value as text.
        number = value.toString().trimmed().toLongLong(&ok, 10);
        break;
    default:
        return false;
    }
    // A registry DWORD holds 32 bits; larger numbers are not of this kind.
    if (!ok || number < std::numeric_limits<int>::min() || number > qlonglong(std::numeric_limits<uint32_t>::max()))
        return false;
    out = int(uint32_t(number));
    return true;
}

// One value read into its field.
class TReader {
public:
    explicit TReader(QSettings &settings) : FSettings(settings), FKeys(settings.childKeys()) {}

    void String(const char *name, QString &field)
    {
        const QVariant value = Value(name);
        if (value.metaType().id() == QMetaType::QString)
            field = value.toString();
    }
    void Integer(const char *name, int &field)
    {
        int number = 0;
        if (ReadInteger(Value(name), number))
            field = number;
    }
    void Boolean(const char *name, bool &field)
    {
        int number = 0;
        if (ReadInteger(Value(name), number))
            field = number != 0;
    }

private:
    QVariant Value(const char *name)
    {
        const QString key = StoredKey(FKeys, QString::fromLatin1(name));
        return key.isEmpty() ? QVariant() : FSettings.value(key);
    }

    QSettings &FSettings;
    const QStringList FKeys;
};

// One value written, each in a step of its own.
class TWriter {
public:
    explicit TWriter(QSettings &settings) : FSettings(settings), FKeys(settings.childKeys()) {}

    void String(const char *name, const QString &value) { Write(name, QVariant(value)); }
    void Integer(const char *name, int value) { Write(name, QVariant(value)); }
    // Booleans as the integer 1 or 0.
    void Boolean(const char *name, bool value) { Write(name, QVariant(value ? 1 : 0)); }

private:
    void Write(const char *name, const QVariant &value)
    {
        try {
            const QString key = QString::fromLatin1(name);
            // The same value under another case of its name (written by an
            // earlier version) gives way, so that the store holds each
            // value once, under the name written here.
            for (const QString &stored : FKeys)
                if (stored != key && SameText(stored, key))
                    FSettings.remove(stored);
            FSettings.setValue(key, value);
        } catch (...) {
            // An error in one write leaves the next to run.
        }
    }

    QSettings &FSettings;
    const QStringList FKeys;
};

} // namespace

TConfiguration::TConfiguration() = default;

void TConfiguration::Load()
{
    QSettings settings(SettingsOrganisation(), SettingsApplication());
    settings.setFallbacksEnabled(false);
    Load(settings);
}

void TConfiguration::Load(QSettings &settings)
{
    if (!SportName.isEmpty())
        settings.beginGroup(SportName);
    TReader read(settings);
    read.String("FXServer", FXServer);
    read.Boolean("ShowMatches", ShowMatches);
    read.Boolean("ShowWeighIn", ShowWeighIn);
    read.Boolean("WeightApprovedCheckbox", WeightApprovedCheckbox);
    read.Boolean("JudoShowCountry", JudoShowCountry);
    read.Boolean("JudoShowDistrict", JudoShowDistrict);
    read.Integer("JudoOpponentColor", JudoOpponentColor);
    read.String("JudoPauseScreen1", JudoPauseScreen1);
    read.String("JudoPauseScreen2", JudoPauseScreen2);
    read.String("JudoPauseText", JudoPauseText);
    read.Integer("JudoSound", JudoSound);
    read.Integer("JudoMatNr", JudoMatNr);
    read.Boolean("JudoShowMatNr", JudoShowMatNr);
    read.Boolean("JudoGoldenScore", JudoGoldenScore);
    if (!SportName.isEmpty())
        settings.endGroup();
}

void TConfiguration::Save() const
{
    QSettings settings(SettingsOrganisation(), SettingsApplication());
    settings.setFallbacksEnabled(false);
    Save(settings);
}

void TConfiguration::Save(QSettings &settings) const
{
    try {
        if (!SportName.isEmpty())
            settings.beginGroup(SportName);
        TWriter write(settings);
        write.String("FXServer", FXServer);
        write.Boolean("ShowMatches", ShowMatches);
        write.Boolean("ShowWeighIn", ShowWeighIn);
        write.Boolean("WeightApprovedCheckbox", WeightApprovedCheckbox);
        write.Boolean("JudoShowCountry", JudoShowCountry);
        write.Boolean("JudoShowDistrict", JudoShowDistrict);
        write.Integer("JudoOpponentColor", JudoOpponentColor);
        write.String("JudoPauseScreen1", JudoPauseScreen1);
        write.String("JudoPauseScreen2", JudoPauseScreen2);
        write.String("JudoPauseText", JudoPauseText);
        write.Integer("Judosound", JudoSound);
        write.Integer("JudoMatNr", JudoMatNr);
        write.Boolean("JudoShowMatNr", JudoShowMatNr);
        write.Boolean("JudoGoldenScore", JudoGoldenScore);
        if (!SportName.isEmpty())
            settings.endGroup();
        settings.sync();
    } catch (...) {
        // Saving never reports.
    }
}

void TConfiguration::DefaultValues()
{
    ShowMatches = true;
    ShowWeighIn = true;
    JudoShowCountry = true;
    JudoShowDistrict = false;
    JudoOpponentColor = 0;
    JudoPauseScreen1.clear();
    JudoPauseScreen2.clear();
    JudoSound = 1;
}
