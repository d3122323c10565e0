#pragma once
// A judo contest with two named players, painted into images. The judo
// match reads its settings from Settings; the program folder is the build's
// (with the picture archive and the sounds) while a test runs.
//
//   TMatch *m = NamedContest();
//   J.Init(m);
//   QImage board = Paint(800, 600);
//   EXPECT_EQ(At(board, 2, 2), Rgb(255, 255, 255));

#include "judo/judo_fixture.h"

#include "judo/scoreboard/scoreboard_painter.h"

#include "common/program_folder.h"
#include "model/people/club.h"
#include "model/people/country.h"
#include "model/people/district.h"

#include <QImage>
#include <QPainter>

#include <cmath>

class ScoreboardTest : public JudoTest {
protected:
    ScoreboardTest()
    {
        FOldFolder = ProgramFolder();
#ifdef FX_PROGRAM_DIR
        SetProgramFolder(QStringLiteral(FX_PROGRAM_DIR "/"));
#endif
        J.SettingsSource = [this] { return Settings; };
    }
    ~ScoreboardTest() override
    {
        SetProgramFolder(FOldFolder);
    }

    TPlayer *NewPlayer(const QString &name, const QString &firstName, const QString &countryCode = QString())
    {
        TPlayer *p = T.Players->Add();
        p->ID = ++FPlayers;
        p->Name = name;
        p->FirstName = firstName;
        if (!countryCode.isEmpty()) {
            TCountry *c = T.Countries->Add();
            c->ID = 1000 + FPlayers;
            c->Code = countryCode;
            p->Country = c;
        }
        return p;
    }

    // A contest of `minutes` between two players: side 1 "Jansen, Piet",
    // side 2 "Smit, Kees" unless given.
    TMatch *NamedContest(int minutes = 4, TPlayer *side1 = nullptr, TPlayer *side2 = nullptr)
    {
        TMatch *m = ContestMatch(minutes);
        m->Source1->Entry()->SetPlayer1(side1 ? side1 : NewPlayer(QStringLiteral("Jansen"), QStringLiteral("Piet")));
        m->Source2->Entry()->SetPlayer1(side2 ? side2 : NewPlayer(QStringLiteral("Smit"), QStringLiteral("Kees")));
        m->RoundName = QStringLiteral("Semi-final");
        return m;
    }

    QImage Paint(int w, int h, bool preview = true)
    {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(QColor(1, 2, 3)); // what the painter leaves unpainted shows
        QPainter p(&image);
        Painter.Paint(p, J, w, h, preview);
        return image;
    }

    static QRgb Rgb(int r, int g, int b)
    {
        return qRgb(r, g, b);
    }
    static QRgb Rgb(TColor c)
    {
        return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
    }
    static QRgb At(const QImage &image, int x, int y)
    {
        return image.pixel(x, y) | 0xFF000000;
    }
    static int Rnd(double x)
    {
        return int(std::lround(x));
    }

    // Pixels inside the rectangle that differ from the colour.
    static int Ink(const QImage &image, const QRect &r, QRgb background)
    {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (At(image, x, y) != background)
                    ++n;
        return n;
    }
    // The leftmost and rightmost columns with ink; (-1, -1) when none.
    static std::pair<int, int> InkColumns(const QImage &image, const QRect &r, QRgb background)
    {
        int first = -1, last = -1;
        for (int x = r.left(); x <= r.right(); ++x)
            for (int y = r.top(); y <= r.bottom(); ++y)
                if (At(image, x, y) != background) {
                    if (first < 0)
                        first = x;
                    last = x;
                    break;
                }
        return {first, last};
    }
    // Pixels of the rectangle near the colour (each channel within 40).
    static int Near(const QImage &image, const QRect &r, QRgb colour)
    {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                const QRgb c = image.pixel(x, y);
                if (std::abs(qRed(c) - qRed(colour)) < 40 && std::abs(qGreen(c) - qGreen(colour)) < 40 &&
                    std::abs(qBlue(c) - qBlue(colour)) < 40)
                    ++n;
            }
        return n;
    }

    TJudoSettings Settings;
    // The board's painter, as a window keeps one.
    TScoreboardPainter Painter;

private:
    QString FOldFolder;
    int FPlayers = 0;
};
