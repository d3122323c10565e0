// The options dialog: every setting shown and stored, OK refused with both
// pages off, Cancel and "Apply" storing nothing, the pause pictures chosen.
#include "judo/contest/judo_configuration.h"
#include "judo/scoreboard/options.h"

#include "state/configuration.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Tests TfrmOptions against a TConfiguration: the dialog fills its controls from the configuration
// when it is built, and the click on Button1 writes them back and saves them. The constructor
// points QSettings at a temporary folder, so that a test that stores leaves the user's own
// settings alone. The tests set fields of Cfg first, build a dialog, work its controls directly
// and then compare Cfg, or a second configuration loaded from disk. A change to Cfg therefore has
// to come before the dialog that should show it.
class OptionsTest : public ::testing::Test {
protected:
    OptionsTest()
    {
        // The path is static in QSettings and counts for objects made afterwards, so it is set
        // before a test body runs. FDir is a member and already exists when this body starts.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, FDir.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, FDir.path());
    }

    // A file that exists, for the pause pictures.
    QString Picture(const QString &name)
    {
        const QString path = FDir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        // One byte is enough to make the file exist; it is no readable picture, so a test that
        // needs real pixels can't use it.
        f.write("x");
        return path;
    }

    TConfiguration Cfg;

private:
    // The folder and the pictures in it are removed with the fixture, so paths from Picture hold
    // for one test only.
    QTemporaryDir FDir;
};

TEST_F(OptionsTest, RoundTripsEverySetting)
{
    struct Values {
        bool showMatches, showWeighIn, approved, country, district, showMatNr;
        int colour, sound, matNr;
        QString pause1, pause2, text;
    };
    // The second set reverses each flag of the first and swaps which picture is empty, so a
    // control tied to the wrong field shows up in one of the two rounds.
    const Values sets[] = {
        {true, false, true, false, true, false, 1, 4, 12, Picture("a.png"), QString(), QStringLiteral("Welcome")},
        {false, true, false, true, false, true, 0, 1, 0, QString(), Picture("b.jpg"), QString()},
    };
    for (const Values &v : sets) {
        Cfg.ShowMatches = v.showMatches;
        Cfg.ShowWeighIn = v.showWeighIn;
        Cfg.WeightApprovedCheckbox = v.approved;
        Cfg.JudoShowCountry = v.country;
        Cfg.JudoShowDistrict = v.district;
        Cfg.JudoOpponentColor = v.colour;
        Cfg.JudoSound = v.sound;
        Cfg.JudoPauseScreen1 = v.pause1;
        Cfg.JudoPauseScreen2 = v.pause2;
        Cfg.JudoPauseText = v.text;
        Cfg.JudoMatNr = v.matNr;
        Cfg.JudoShowMatNr = v.showMatNr;

        TfrmOptions dialog(Cfg, nullptr);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Options"));
        EXPECT_EQ(dialog.PageControl1->currentIndex(), 0);
        EXPECT_EQ(dialog.chkShowMatches->isChecked(), v.showMatches);
        EXPECT_EQ(dialog.chkShowWeighIn->isChecked(), v.showWeighIn);
        EXPECT_EQ(dialog.ChkCheckWeightApproved->isChecked(), v.approved);
        EXPECT_EQ(dialog.chkCountry->isChecked(), v.country);
        EXPECT_EQ(dialog.chkDistrict->isChecked(), v.district);
        EXPECT_EQ(dialog.rbRed->isChecked(), v.colour == 1);
        // Any colour other than 1 counts as blue, so the two buttons are opposites.
        EXPECT_EQ(dialog.rbBlue->isChecked(), v.colour != 1);
        EXPECT_EQ(dialog.cbSound->currentText(), QString::number(v.sound));
        EXPECT_EQ(dialog.edtPause1->text(), v.pause1);
        EXPECT_EQ(dialog.edtPause2->text(), v.pause2);
        EXPECT_EQ(dialog.edtPause->text(), v.text);
        EXPECT_EQ(dialog.udMatNr->value(), v.matNr);
        EXPECT_EQ(dialog.chkShowMatNr->isChecked(), v.showMatNr);

        // Everything turned the other way and stored with OK.
        dialog.chkShowMatches->setChecked(!v.showMatches);
        dialog.chkShowWeighIn->setChecked(!v.showWeighIn);
        dialog.ChkCheckWeightApproved->setChecked(!v.approved);
        dialog.chkCountry->setChecked(!v.country);
        dialog.chkDistrict->setChecked(!v.district);
        (v.colour == 1 ? dialog.rbBlue : dialog.rbRed)->setChecked(true);
        // The list holds 1 to 5 at index 0 to 4. Sound 4 gives index 6 - 4 - 1 = 1, which is the
        // entry 2, and that is the 6 - 4 expected below; sound 1 gives index 4, the entry 5.
        dialog.cbSound->setCurrentIndex(6 - v.sound - 1);
        dialog.edtPause->setText(v.text + QStringLiteral("!"));
        dialog.udMatNr->setValue(v.matNr + 3);
        dialog.chkShowMatNr->setChecked(!v.showMatNr);
        // Button1 is OK. The click runs the same path as a user's and ends the dialog without
        // exec().
        dialog.Button1->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);

        // A fresh object that loads from the settings shows that OK also wrote to disk and did not
        // just change Cfg in memory.
        TConfiguration stored;
        stored.Load();
        for (const TConfiguration *c : {&Cfg, &stored}) {
            EXPECT_EQ(c->ShowMatches, !v.showMatches);
            EXPECT_EQ(c->ShowWeighIn, !v.showWeighIn);
            EXPECT_EQ(c->WeightApprovedCheckbox, !v.approved);
            EXPECT_EQ(c->JudoShowCountry, !v.country);
            EXPECT_EQ(c->JudoShowDistrict, !v.district);
            EXPECT_EQ(c->JudoOpponentColor, v.colour == 1 ? 0 : 1);
            EXPECT_EQ(c->JudoSound, 6 - v.sound);
            // The pause pictures were not touched in the dialog, so they have to come back as they
            // went in, the empty one included.
            EXPECT_EQ(c->JudoPauseScreen1, v.pause1);
            EXPECT_EQ(c->JudoPauseScreen2, v.pause2);
            EXPECT_EQ(c->JudoPauseText, v.text + QStringLiteral("!"));
            EXPECT_EQ(c->JudoMatNr, v.matNr + 3);
            EXPECT_EQ(c->JudoShowMatNr, !v.showMatNr);
        }
    }
}

TEST_F(OptionsTest, SoundOutsideTheListIsStoredAsOne)
{
    // The values 0 and 6 lie just outside the list of 1 to 5, and -3 is well below it. The dialog
    // falls back to the first entry, so OK replaces the bad value even if the user changes
    // nothing.
    for (int sound : {0, 6, -3}) {
        Cfg.JudoSound = sound;
        TfrmOptions dialog(Cfg, nullptr);
        EXPECT_EQ(dialog.cbSound->count(), 5);
        EXPECT_EQ(dialog.cbSound->currentText(), QStringLiteral("1"));
        dialog.Button1->click();
        EXPECT_EQ(Cfg.JudoSound, 1);
    }
}

TEST_F(OptionsTest, OkRefusedWithBothPagesOff)
{
    // A known old number that differs from the 9 typed below, so a partial store before the
    // refusal would be noticed.
    Cfg.JudoMatNr = 4;
    TfrmOptions dialog(Cfg, nullptr);
    dialog.show();
    dialog.chkShowMatches->setChecked(false);
    dialog.chkShowWeighIn->setChecked(false);
    dialog.udMatNr->setValue(9);
    dialog.Button1->click();
    EXPECT_TRUE(dialog.isVisible()) << "the dialog stays open";
    // This test never sets the field, so true here is what a new TConfiguration starts with.
    EXPECT_TRUE(Cfg.ShowMatches);
    EXPECT_EQ(Cfg.JudoMatNr, 4) << "nothing stored";
}

TEST_F(OptionsTest, CancelAndApplyStoreNothing)
{
    const QString old = Picture("old.png"), chosen = Picture("new.png");
    Cfg.JudoPauseScreen1 = old;
    TfrmOptions dialog(Cfg, nullptr);
    QString startedAt;
    // Takes the place of the file dialog, which would otherwise wait for a user. It records the
    // start path and answers with a picture.
    dialog.ChoosePicture = [&](const QString &start) {
        startedAt = start;
        return chosen;
    };
    dialog.show();
    dialog.BtnPause1->click();
    EXPECT_EQ(startedAt, old) << "the dialog starts at the file shown";
    // The field takes the absolute form of the chosen path, so the expected value goes through
    // QFileInfo as well.
    EXPECT_EQ(dialog.edtPause1->text(), QFileInfo(chosen).absoluteFilePath());
    dialog.chkCountry->setChecked(!Cfg.JudoShowCountry);
    dialog.Button5->click();
    EXPECT_TRUE(dialog.isVisible()) << "\"Apply\" does nothing";
    EXPECT_EQ(Cfg.JudoPauseScreen1, old);
    dialog.Button2->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(Cfg.JudoPauseScreen1, old) << "Cancel keeps the old picture";

    // A picture that does not exist starts the file dialog empty; a
    // cancelled file dialog leaves the field.
    Cfg.JudoPauseScreen2 = QStringLiteral("/nonexistent/pause.png");
    TfrmOptions second(Cfg, nullptr);
    second.ChoosePicture = [&](const QString &start) {
        startedAt = start;
        // An empty string is how the chooser reports that nothing was picked.
        return QString();
    };
    second.btnPause2->click();
    EXPECT_EQ(startedAt, QString());
    EXPECT_EQ(second.edtPause2->text(), QStringLiteral("/nonexistent/pause.png"));
}

TEST_F(OptionsTest, TheJudoMatchReadsWhatTheDialogStored)
{
    Cfg.JudoShowCountry = true;
    Cfg.JudoShowDistrict = true;
    Cfg.JudoOpponentColor = 1;
    Cfg.JudoPauseScreen1 = QStringLiteral("one.png");
    Cfg.JudoPauseScreen2 = QStringLiteral("two.png");
    Cfg.JudoPauseText = QStringLiteral("Pause");
    Cfg.JudoShowMatNr = true;
    Cfg.JudoMatNr = 12;
    // The expected values differ from one another where they can, such as one.png and two.png, so
    // fields swapped in the conversion would fail.
    const TJudoSettings s = JudoSettingsFrom(Cfg);
    EXPECT_TRUE(s.JudoShowCountry);
    EXPECT_TRUE(s.JudoShowDistrict);
    EXPECT_EQ(s.JudoOpponentColor, 1);
    EXPECT_EQ(s.JudoPauseScreen1, QStringLiteral("one.png"));
    EXPECT_EQ(s.JudoPauseScreen2, QStringLiteral("two.png"));
    EXPECT_EQ(s.JudoPauseText, QStringLiteral("Pause"));
    EXPECT_TRUE(s.JudoShowMatNr);
    EXPECT_EQ(s.JudoMatNr, 12);
}
