#pragma once
// For the tests that files keep their numbers under any locale: the C
// library's numeric locale set as a program's start sets it from LANG,
// and an independent reader of the numbers a workbook holds (the zip
// reader of the tests and Qt's XML stream reader, nothing of the library
// that wrote it).

#include "zip_reader.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

#include <clocale>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

// The C library's numbers in ALocale while it lives ("de_DE.UTF-8"
// writes "0,5"), the numeric locale before afterwards.
class TNumericLocale {
public:
    explicit TNumericLocale(const char *ALocale)
    {
        if (const char *previous = std::setlocale(LC_NUMERIC, nullptr))
            FPrevious = previous;
        FActive = std::setlocale(LC_NUMERIC, ALocale) != nullptr;
    }
    ~TNumericLocale() { std::setlocale(LC_NUMERIC, FPrevious.c_str()); }
    TNumericLocale(const TNumericLocale &) = delete;
    TNumericLocale &operator=(const TNumericLocale &) = delete;
    bool Active() const { return FActive; }

private:
    std::string FPrevious = "C";
    bool FActive = false;
};

// A half as the C library writes it now.
inline std::string CLibraryHalf()
{
    char half[16];
    std::snprintf(half, sizeof half, "%.1f", 0.5);
    return half;
}

// The numbers of a workbook as a reader of the file format takes them:
// every numeric cell's value, and every attribute that holds a decimal
// fraction (column widths, margins, ...), by their place in the parts.
struct TWorkbookNumbers {
    std::map<QString, double> Values;
    // The numeric cells, and those of them that are no whole number.
    int Cells = 0;
    int Fractions = 0;
    // What no reader takes as a number: "part: where = text".
    QStringList Refused;
};

// The numbers as lines "where = value", for comparing and telling.
inline std::vector<std::string> NumberLines(const TWorkbookNumbers &ANumbers)
{
    std::vector<std::string> lines;
    for (const auto &[where, value] : ANumbers.Values)
        lines.push_back((where + QStringLiteral(" = ") + QString::number(value, 'g', 17)).toStdString());
    return lines;
}

inline TWorkbookNumbers WorkbookNumbers(const QByteArray &AZip)
{
    // The file format's numbers: a point, never a comma.
    static const QRegularExpression number(QStringLiteral("^-?(\\d+(\\.\\d*)?|\\.\\d+)([eE][+-]?\\d+)?$"));
    static const QRegularExpression fraction(QStringLiteral("^-?\\d*\\.\\d+([eE][+-]?\\d+)?$"));
    static const QRegularExpression commaNumber(QStringLiteral("^-?\\d+,\\d+([eE][+-]?\\d+)?$"));
    TWorkbookNumbers numbers;
    const QStringList names = ZipEntryNames(AZip);
    if (names.isEmpty())
        numbers.Refused << QStringLiteral("not a zip file");
    for (const QString &name : names) {
        if (!name.endsWith(QLatin1String(".xml")) && !name.endsWith(QLatin1String(".rels")))
            continue;
        const auto part = ZipEntry(AZip, name);
        if (!part) {
            numbers.Refused << name + QStringLiteral(": unreadable");
            continue;
        }
        QXmlStreamReader xml(*part);
        int element = 0;
        QString cell;
        QString cellType;
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement())
                continue;
            ++element;
            const QString tag = xml.name().toString();
            for (const QXmlStreamAttribute &attribute : xml.attributes()) {
                const QString value = attribute.value().toString();
                const QString where =
                    name + QStringLiteral(": %1 %2@%3").arg(element).arg(tag, attribute.name().toString());
                if (commaNumber.match(value).hasMatch())
                    numbers.Refused << where + QStringLiteral(" = ") + value;
                else if (fraction.match(value).hasMatch())
                    numbers.Values[where] = value.toDouble();
            }
            if (tag == QLatin1String("c")) {
                cell = xml.attributes().value(QLatin1String("r")).toString();
                cellType = xml.attributes().value(QLatin1String("t")).toString();
            } else if (tag == QLatin1String("v") && (cellType.isEmpty() || cellType == QLatin1String("n"))) {
                const QString value = xml.readElementText();
                const QString where = name + QStringLiteral(": ") + cell;
                if (!number.match(value).hasMatch()) {
                    numbers.Refused << where + QStringLiteral(" = ") + value;
                    continue;
                }
                numbers.Values[where] = value.toDouble();
                ++numbers.Cells;
                if (fraction.match(value).hasMatch())
                    ++numbers.Fractions;
            }
        }
        if (xml.hasError())
            numbers.Refused << name + QStringLiteral(": ") + xml.errorString();
    }
    return numbers;
}
