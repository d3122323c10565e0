#pragma once
// The texts of a daily log file, without the time stamp each line starts
// with ("yyyy/mm/dd hh:nn:ss.zzz: ").

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

inline QStringList LogTexts(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList texts;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.size() > 25)
            texts << QString::fromUtf8(trimmed.mid(25));
    }
    return texts;
}
