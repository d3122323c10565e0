#pragma once
// The Western name forms that players and officials share. The first name
// is tested untrimmed (a blank-only first name still earns its separator),
// as the name texts of the lists expect.

#include <QString>

// "Jansen, Piet van"
inline QString LastFirstName(const QString &name, const QString &firstName, const QString &middleName)
{
    QString s = name.trimmed();
    if (!firstName.isEmpty())
        s += QStringLiteral(", ") + firstName;
    const QString middle = middleName.trimmed();
    if (!middle.isEmpty())
        s += u' ' + middle;
    return s;
}

// "Piet van Jansen"
inline QString FirstLastName(const QString &name, const QString &firstName, const QString &middleName)
{
    QString s = firstName.trimmed();
    if (!firstName.isEmpty())
        s += u' ';
    const QString middle = middleName.trimmed();
    if (!middle.isEmpty())
        s += middle + u' ';
    return s + name;
}
