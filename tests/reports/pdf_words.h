#pragma once
// The words of a PDF with their boxes, as poppler's pdftotext -bbox finds
// them, in millimetres from each page's top-left corner; and the checks
// of the fitting tests over them: every word on its page's body, no word
// printed over another.

#include "reports/core/report_printer.h"
#include "reports/pdf_reader.h"
#include "reports/recording_device.h"

#include <QLineF>
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QRegularExpression>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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
            .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
            .replace(QStringLiteral("&apos;"), QStringLiteral("'"));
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

// Every word lies in the box its own text was laid out in: on its page,
// among the text boxes noted (ABoxes, in units of AMillimetres each) whose
// text holds the word, the one whose text was drawn where the word is, so
// that a word is never taken for another box's with the same text. Across,
// the word keeps within ATolerance millimetres of the box's edges; its
// height may overhang a box as low as its line, but its middle lies in
// the box. A word drawn in no box fails; with AEveryWordBoxed false, a
// word placed at a point (laid out in no box) is let be.
inline void ExpectWordsInBoxes(const std::vector<TPdfPage> &APages, const std::vector<std::vector<TTextBox>> &ABoxes,
                               double AMillimetres, bool AEveryWordBoxed = true, double ATolerance = 0.3)
{
    ASSERT_EQ(APages.size(), ABoxes.size());
    const auto mm = [AMillimetres](const QRectF &ARect) {
        return QRectF(ARect.left() * AMillimetres, ARect.top() * AMillimetres, ARect.width() * AMillimetres,
                      ARect.height() * AMillimetres);
    };
    for (size_t p = 0; p < APages.size(); ++p)
        for (const TPdfBox &w : APages[p].Words) {
            const QPointF middle((w.Left + w.Right) / 2, (w.Top + w.Bottom) / 2);
            const TTextBox *own = nullptr;
            double distance = 0;
            for (const TTextBox &box : ABoxes[p]) {
                if (!box.Text.contains(w.Text))
                    continue;
                const QRectF drawn = mm(box.Drawn);
                const double dx = std::max({drawn.left() - middle.x(), 0.0, middle.x() - drawn.right()});
                const double dy = std::max({drawn.top() - middle.y(), 0.0, middle.y() - drawn.bottom()});
                if (!own || std::hypot(dx, dy) < distance) {
                    own = &box;
                    distance = std::hypot(dx, dy);
                }
            }
            if (!own || distance > ATolerance) {
                if (AEveryWordBoxed)
                    ADD_FAILURE() << "page " << p + 1 << ": \"" << w.Text.toStdString() << "\" at (" << w.Left << ", "
                                  << w.Top << ")-(" << w.Right << ", " << w.Bottom << ") was laid out in no box";
                continue;
            }
            const QRectF b = mm(own->Box);
            if (w.Left < b.left() - ATolerance || w.Right > b.right() + ATolerance ||
                middle.y() < b.top() - ATolerance || middle.y() > b.bottom() + ATolerance)
                ADD_FAILURE() << "page " << p + 1 << ": \"" << w.Text.toStdString() << "\" at (" << w.Left << ", "
                              << w.Top << ")-(" << w.Right << ", " << w.Bottom << ") leaves its box (" << b.left()
                              << ", " << b.top() << ")-(" << b.right() << ", " << b.bottom() << ")";
        }
}

// The same over a report's pages: its text boxes are in the page's
// device pixels.
inline void ExpectWordsInTheirBoxes(const std::vector<TPdfPage> &APages, const TReportPrinter &APrinter,
                                    bool AEveryWordBoxed = true, double ATolerance = 0.3)
{
    std::vector<std::vector<TTextBox>> boxes;
    for (int page = 1; page <= APrinter.PageCount(); ++page)
        boxes.push_back(APrinter.TextBoxes(page));
    ExpectWordsInBoxes(APages, boxes, 25.4 / APrinter.Resolution(), AEveryWordBoxed, ATolerance);
}

// No word crosses a line of its page: the report's pages played onto a
// recording device give the lines and the frames' edges (in tenths of a
// millimetre); a vertical one may not run through a word further than
// ATolerance millimetres in from its ends, a horizontal one not through
// its middle third.
inline void ExpectNoWordAcrossALine(const std::vector<TPdfPage> &APages, const TReportPrinter &APrinter,
                                    double ATolerance = 0.3)
{
    ASSERT_EQ(APages.size(), static_cast<size_t>(APrinter.PageCount()));
    for (size_t p = 0; p < APages.size(); ++p) {
        TRecordingDevice device(qRound(APrinter.PaperPageWidthMM() * 10), qRound(APrinter.PaperPageHeightMM() * 10));
        {
            QPainter painter(&device);
            APrinter.PlayPage(painter, static_cast<int>(p) + 1, TRecordingDevice::Dpi);
        }
        std::vector<QLineF> lines = device.Engine().Lines;
        for (const QRectF &r : device.Engine().Rects) {
            lines.emplace_back(r.topLeft(), r.bottomLeft());
            lines.emplace_back(r.topRight(), r.bottomRight());
            lines.emplace_back(r.topLeft(), r.topRight());
            lines.emplace_back(r.bottomLeft(), r.bottomRight());
        }
        for (const TPdfBox &w : APages[p].Words)
            for (const QLineF &l : lines) {
                const double x1 = std::min(l.x1(), l.x2()) / 10, x2 = std::max(l.x1(), l.x2()) / 10;
                const double y1 = std::min(l.y1(), l.y2()) / 10, y2 = std::max(l.y1(), l.y2()) / 10;
                const double middle = (w.Top + w.Bottom) / 2;
                const bool down = x2 - x1 < 0.05 && x1 > w.Left + ATolerance && x1 < w.Right - ATolerance &&
                                  y1 < middle && y2 > middle;
                const bool across = y2 - y1 < 0.05 && y1 > w.Top + w.Height() / 3 && y1 < w.Bottom - w.Height() / 3 &&
                                    x1 < w.Right - ATolerance && x2 > w.Left + ATolerance;
                if (down || across) {
                    ADD_FAILURE() << "page " << p + 1 << ": \"" << w.Text.toStdString() << "\" at (" << w.Left << ", "
                                  << w.Top << ")-(" << w.Right << ", " << w.Bottom << ") crosses the line (" << x1
                                  << ", " << y1 << ")-(" << x2 << ", " << y2 << ")";
                    break;
                }
            }
    }
}
