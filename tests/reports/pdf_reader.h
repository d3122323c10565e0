#pragma once
// The tests' independent PDF reader: poppler's pdfinfo and pdftotext
// (scripts/setup.sh installs them). A missing tool is a failure, not a
// skip, so that a machine without them cannot pass for one that checked.

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <map>
#include <vector>

// The tool's output; a failed test when the tool is missing or fails.
inline QString RunPdfTool(const QString &ATool, const QStringList &AArguments)
{
    const QString program = QStandardPaths::findExecutable(ATool);
    if (program.isEmpty()) {
        ADD_FAILURE() << ATool.toStdString() << " is missing: install poppler-utils (scripts/setup.sh)";
        return QString();
    }
    QProcess process;
    process.start(program, AArguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        process.kill();
        process.waitForFinished(5000);
        ADD_FAILURE() << ATool.toStdString() << " failed: " << process.readAllStandardError().toStdString();
        return QString();
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// pdfinfo's fields ("Pages", "Title", "Page size" ...).
inline std::map<QString, QString> PdfInfo(const QString &AFileName)
{
    std::map<QString, QString> fields;
    const QString text = RunPdfTool(QStringLiteral("pdfinfo"), {AFileName});
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const int colon = line.indexOf(QLatin1Char(':'));
        if (colon > 0)
            fields[line.left(colon).trimmed()] = line.mid(colon + 1).trimmed();
    }
    return fields;
}

// The text of every page, pages split at form feeds.
inline QStringList PdfPageTexts(const QString &AFileName)
{
    QStringList pages =
        RunPdfTool(QStringLiteral("pdftotext"), {AFileName, QStringLiteral("-")}).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.back().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// A word as pdftotext -bbox finds it: its page (from 1) and its box in
// points from the page's top-left corner.
struct TPdfWordBox {
    int Page = 0;
    QString Text;
    double XMin = 0;
    double YMin = 0;
    double XMax = 0;
    double YMax = 0;
};

// Every word of the file with its box.
inline std::vector<TPdfWordBox> PdfWordBoxes(const QString &AFileName)
{
    std::vector<TPdfWordBox> words;
    const QString html =
        RunPdfTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), AFileName, QStringLiteral("-")});
    int page = 0;
    const auto attribute = [](const QString &ALine, const QString &AName) {
        const int at = ALine.indexOf(AName + QStringLiteral("=\""));
        if (at < 0)
            return 0.0;
        const int from = at + AName.size() + 2;
        return ALine.mid(from, ALine.indexOf(QLatin1Char('"'), from) - from).toDouble();
    };
    for (const QString &raw : html.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.startsWith(QStringLiteral("<page ")))
            ++page;
        if (!line.startsWith(QStringLiteral("<word ")))
            continue;
        TPdfWordBox word;
        word.Page = page;
        word.XMin = attribute(line, QStringLiteral("xMin"));
        word.YMin = attribute(line, QStringLiteral("yMin"));
        word.XMax = attribute(line, QStringLiteral("xMax"));
        word.YMax = attribute(line, QStringLiteral("yMax"));
        const int start = line.indexOf(QLatin1Char('>')) + 1;
        word.Text = line.mid(start, line.lastIndexOf(QStringLiteral("</word>")) - start);
        words.push_back(word);
    }
    return words;
}
