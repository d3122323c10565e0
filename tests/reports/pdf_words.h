#pragma once
// The words of a PDF with their boxes, as poppler's pdftotext -bbox finds
// them, in millimetres from each page's top-left corner; and the checks
// of the fitting tests over them: every word on its page's body, no word
// printed over another.

#include "reports/pdf_reader.h"

#include <QRegularExpression>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

struct TPdfBox {
    QString Text;
    double Left = 0, Top = 0, Right = 0, Bottom = 0;
    double Width() const { return Right - Left; }
    double Height() const { return Bottom - Top; }
};

struct TPdfPage {
    double Width = 0, Height = 0;
    std::vector<TPdfBox> Words;
};

inline std::vector<TPdfPage> PdfPages(const QString &AFileName)
{
    const QString html =
        RunPdfTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), AFileName, QStringLiteral("-")});
    static const QRegularExpression tag(QStringLiteral(
        R"re(<page width="([\d.]+)" height="([\d.]+)">|<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    constexpr double mm = 25.4 / 72;
    std::vector<TPdfPage> pages;
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (!m.captured(1).isEmpty()) {
            pages.push_back({m.captured(1).toDouble() * mm, m.captured(2).toDouble() * mm, {}});
            continue;
        }
        if (pages.empty())
            continue;
        QString text = m.captured(7);
        text.replace(QStringLiteral("&amp;"), QStringLiteral("&"))
            .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\""));
        pages.back().Words.push_back({text, m.captured(3).toDouble() * mm, m.captured(4).toDouble() * mm,
                                      m.captured(5).toDouble() * mm, m.captured(6).toDouble() * mm});
    }
    return pages;
}

// Every word lies on the page, AMargin millimetres in from its edges.
inline void ExpectWordsOnPage(const std::vector<TPdfPage> &APages, double AMargin)
{
    for (size_t p = 0; p < APages.size(); ++p)
        for (const TPdfBox &w : APages[p].Words)
            EXPECT_TRUE(w.Left >= AMargin - 0.1 && w.Right <= APages[p].Width - AMargin + 0.1 &&
                        w.Top >= AMargin - 0.1 && w.Bottom <= APages[p].Height - AMargin + 0.1)
                << "page " << p + 1 << ": \"" << w.Text.toStdString() << "\" at (" << w.Left << ", " << w.Top << ")-("
                << w.Right << ", " << w.Bottom << ")";
}

// No word prints over another: two boxes may touch, or share a sliver of
// the line pitch, but never a third of the smaller one.
inline void ExpectNoWordOverWord(const std::vector<TPdfPage> &APages)
{
    for (size_t p = 0; p < APages.size(); ++p) {
        const std::vector<TPdfBox> &words = APages[p].Words;
        for (size_t i = 0; i < words.size(); ++i)
            for (size_t j = i + 1; j < words.size(); ++j) {
                const TPdfBox &a = words[i];
                const TPdfBox &b = words[j];
                const double w = std::min(a.Right, b.Right) - std::max(a.Left, b.Left);
                const double h = std::min(a.Bottom, b.Bottom) - std::max(a.Top, b.Top);
                if (w <= 0 || h <= 0)
                    continue;
                const double smaller = std::min(a.Width() * a.Height(), b.Width() * b.Height());
                EXPECT_LT(w * h, smaller / 3)
                    << "page " << p + 1 << ": \"" << a.Text.toStdString() << "\" and \"" << b.Text.toStdString()
                    << "\" at (" << a.Left << ", " << a.Top << ") and (" << b.Left << ", " << b.Top << ")";
            }
    }
}
