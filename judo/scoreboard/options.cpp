// TfrmOptions: the station's options dialog.

#include "judo/scoreboard/options.h"

#include "state/configuration.h"
#include "views/common/dialog_buttons.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The mat numbers the up-down offers.
constexpr int MaxMatNr = 999;

} // namespace

TfrmOptions::TfrmOptions(TConfiguration &AConfiguration, QWidget *AParent)
    : QDialog(AParent), FConfiguration(AConfiguration)
{
    FormCreate();
}

// Builds the pages and buttons, then loads the settings. The controls must all exist before
// ShowSettings, which writes to them without null checks.
void TfrmOptions::FormCreate()
{
    setWindowTitle(QStringLiteral("Options"));
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(11);
    setFont(f);
    resize(517, 350);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);
    PageControl1 = new QTabWidget(this);
    layout->addWidget(PageControl1, 1);

    // General
    auto *general = new QWidget(PageControl1);
    auto *generalLayout = new QVBoxLayout(general);
    chkShowMatches = new QCheckBox(QStringLiteral("Show matches"), general);
    chkShowWeighIn = new QCheckBox(QStringLiteral("Show weigh-in"), general);
    ChkCheckWeightApproved = new QCheckBox(QStringLiteral("Allow weight approved by checkbox"), general);
    generalLayout->addWidget(chkShowMatches);
    generalLayout->addWidget(chkShowWeighIn);
    generalLayout->addWidget(ChkCheckWeightApproved);
    generalLayout->addStretch(1);
    PageControl1->addTab(general, QStringLiteral("General"));

    // Scoreboard
    auto *board = new QWidget(PageControl1);
    auto *grid = new QGridLayout(board);
    chkCountry = new QCheckBox(QStringLiteral("Country"), board);
    chkDistrict = new QCheckBox(QStringLiteral("District"), board);
    rbBlue = new QRadioButton(QStringLiteral("Blue"), board);
    rbRed = new QRadioButton(QStringLiteral("Red"), board);
    // The two radio buttons share a parent, so Qt makes them exclusive: checking one unchecks the
    // other.
    rbBlue->setChecked(true);
    grid->addWidget(chkCountry, 0, 0);
    grid->addWidget(chkDistrict, 1, 0);
    grid->addWidget(rbBlue, 0, 1);
    grid->addWidget(rbRed, 1, 1);

    grid->addWidget(new QLabel(QStringLiteral("Sound:"), board), 2, 0);
    cbSound = new QComboBox(board);
    grid->addWidget(cbSound, 2, 1);

    grid->addWidget(new QLabel(QStringLiteral("Pause 1"), board), 3, 0);
    edtPause1 = new QLineEdit(board);
    // Read-only, so the user changes the path only through the Select button; the same holds for
    // the second picture.
    edtPause1->setReadOnly(true);
    BtnPause1 = new QPushButton(QStringLiteral("Select"), board);
    grid->addWidget(edtPause1, 3, 1);
    grid->addWidget(BtnPause1, 3, 2);

    grid->addWidget(new QLabel(QStringLiteral("Pause 2"), board), 4, 0);
    edtPause2 = new QLineEdit(board);
    edtPause2->setReadOnly(true);
    btnPause2 = new QPushButton(QStringLiteral("Select"), board);
    grid->addWidget(edtPause2, 4, 1);
    grid->addWidget(btnPause2, 4, 2);

    grid->addWidget(new QLabel(QStringLiteral("Text"), board), 5, 0);
    edtPause = new QLineEdit(board);
    edtPause->setToolTip(QStringLiteral("Pause text"));
    edtPause->setPlaceholderText(QStringLiteral("Pause text"));
    grid->addWidget(edtPause, 5, 1);

    grid->addWidget(new QLabel(QStringLiteral("Mat Nr"), board), 6, 0);
    udMatNr = new QSpinBox(board);
    // The spin box clamps to this range: a stored 1200 would show as 999, and OK would then save
    // 999.
    udMatNr->setRange(0, MaxMatNr);
    udMatNr->setValue(1);
    chkShowMatNr = new QCheckBox(QStringLiteral("Show"), board);
    grid->addWidget(udMatNr, 6, 1);
    grid->addWidget(chkShowMatNr, 6, 2);
    grid->setColumnStretch(1, 1);
    // The empty row below the controls takes the spare height and keeps them together at the top.
    grid->setRowStretch(7, 1);
    PageControl1->addTab(board, QStringLiteral("Scoreboard"));

    // The buttons.
    const TDialogButtons buttons = AddDialogButtons(this, layout, TDialogButtonSet::OkCancelApply);
    Button1 = buttons.Ok;
    Button2 = buttons.Cancel;
    Button5 = buttons.Apply;

    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    // "Apply" does nothing.
    connect(BtnPause1, &QPushButton::clicked, this, [this] { BtnPause1Click(); });
    connect(btnPause2, &QPushButton::clicked, this, [this] { btnPause2Click(); });

    PageControl1->setCurrentIndex(0);
    // Each entry carries its number as item data, so settings hold the sound number and not the
    // list index: sound 3 sits at index 2. The list must be filled before ShowSettings searches
    // it.
    for (int i = 1; i <= 5; ++i)
        cbSound->addItem(QString::number(i), i);
    ShowSettings();
}

void TfrmOptions::ShowSettings()
{
    const TConfiguration &c = FConfiguration;
    chkShowMatches->setChecked(c.ShowMatches);
    chkShowWeighIn->setChecked(c.ShowWeighIn);
    ChkCheckWeightApproved->setChecked(c.WeightApprovedCheckbox);
    chkCountry->setChecked(c.JudoShowCountry);
    chkDistrict->setChecked(c.JudoShowDistrict);
    // Any value other than 1 selects blue, and StoreSettings then writes it back as 0.
    if (c.JudoOpponentColor == 1)
        rbRed->setChecked(true);
    else
        rbBlue->setChecked(true);
    // findData gives -1 for a number that is not in the list, for example 9; the first entry is
    // shown instead, and OK then stores sound 1.
    const int sound = cbSound->findData(c.JudoSound);
    cbSound->setCurrentIndex(sound >= 0 ? sound : 0);
    edtPause1->setText(c.JudoPauseScreen1);
    edtPause2->setText(c.JudoPauseScreen2);
    edtPause->setText(c.JudoPauseText);
    udMatNr->setValue(c.JudoMatNr);
    chkShowMatNr->setChecked(c.JudoShowMatNr);
}

// Writes into the caller's settings object through the reference, so its other users see the new
// values straight away. Save comes last because it has to follow the assignments.
void TfrmOptions::StoreSettings()
{
    TConfiguration &c = FConfiguration;
    c.ShowMatches = chkShowMatches->isChecked();
    c.ShowWeighIn = chkShowWeighIn->isChecked();
    c.WeightApprovedCheckbox = ChkCheckWeightApproved->isChecked();
    c.JudoShowCountry = chkCountry->isChecked();
    c.JudoShowDistrict = chkDistrict->isChecked();
    c.JudoOpponentColor = rbRed->isChecked() ? 1 : 0;
    c.JudoSound = cbSound->currentData().toInt();
    c.JudoPauseScreen1 = edtPause1->text();
    c.JudoPauseScreen2 = edtPause2->text();
    c.JudoPauseText = edtPause->text();
    c.JudoMatNr = udMatNr->value();
    c.JudoShowMatNr = chkShowMatNr->isChecked();
    c.Save();
}

bool TfrmOptions::ValidateAndStore()
{
    // At least one of the two pages must stay on. The check comes before anything is stored, so a
    // refusal leaves the settings untouched.
    if (!chkShowMatches->isChecked() && !chkShowWeighIn->isChecked())
        return false;
    StoreSettings();
    return true;
}

void TfrmOptions::Button1Click()
{
    // When the settings are refused the dialog stays open with the user's entries still in place.
    if (ValidateAndStore())
        accept();
}

// Shared by both Select buttons. It changes only the edit; the path reaches the settings when
// StoreSettings runs.
void TfrmOptions::SelectPicture(QLineEdit *AEdit)
{
    const QString current = AEdit->text();
    // A path that is empty, missing or a folder gives an empty start, so the chooser is never
    // pointed at a file that is gone.
    const QString start = !current.isEmpty() && QFileInfo(current).isFile() ? current : QString();
    QString chosen;
    if (ChoosePicture)
        chosen = ChoosePicture(start);
    else
        chosen = QFileDialog::getOpenFileName(
            this, QString(), start, QStringLiteral("Pictures (*.bmp *.jpg *.jpeg *.png *.gif);;All files (*)"));
    // An empty result means the user cancelled, and the earlier path is kept. The absolute form
    // keeps the stored path independent of the working directory.
    if (!chosen.isEmpty())
        AEdit->setText(QFileInfo(chosen).absoluteFilePath());
}

// Works on the first pause picture, starting from the path its edit shows now, even if that is not
// stored yet.
void TfrmOptions::BtnPause1Click()
{
    SelectPicture(edtPause1);
}

void TfrmOptions::btnPause2Click()
{
    SelectPicture(edtPause2);
}
