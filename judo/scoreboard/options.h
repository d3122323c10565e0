#pragma once
// TfrmOptions: the station's "Options" dialog: which pages the main window
// offers (matches, weigh-in), how weights are approved, and how the judo
// scoreboard looks and sounds. It shows the settings object's values when
// it is created and writes them back and saves them on OK; Cancel stores
// nothing. The main window creates it for one use and frees it.

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class TConfiguration;

class TfrmOptions : public QDialog {
public:
    // The settings it shows and stores.
    explicit TfrmOptions(TConfiguration &AConfiguration, QWidget *AParent = nullptr);

    // Asks for a picture file, starting at the given one when it exists
    // (empty otherwise); the file chosen, or empty when the user cancels.
    // Qt's file dialog unless replaced.
    std::function<QString(const QString &)> ChoosePicture;

    // Every control from its setting.
    void ShowSettings();
    // Refuses, silently, when both pages are switched off; otherwise
    // stores and saves the settings.
    bool ValidateAndStore();
    void StoreSettings();

    // ---- the controls ----
    QTabWidget *PageControl1 = nullptr;
    QCheckBox *chkShowMatches = nullptr;
    QCheckBox *chkShowWeighIn = nullptr;
    QCheckBox *ChkCheckWeightApproved = nullptr;
    QCheckBox *chkCountry = nullptr;
    QCheckBox *chkDistrict = nullptr;
    QRadioButton *rbBlue = nullptr;
    QRadioButton *rbRed = nullptr;
    QComboBox *cbSound = nullptr;
    QLineEdit *edtPause1 = nullptr;
    QPushButton *BtnPause1 = nullptr;
    QLineEdit *edtPause2 = nullptr;
    QPushButton *btnPause2 = nullptr;
    QLineEdit *edtPause = nullptr;
    QSpinBox *udMatNr = nullptr; // the "Mat Nr" edit with its up-down
    QCheckBox *chkShowMatNr = nullptr;
    QPushButton *Button1 = nullptr; // "OK"
    QPushButton *Button2 = nullptr; // "Cancel"
    QPushButton *Button5 = nullptr; // "Apply"

    void BtnPause1Click();
    void btnPause2Click();
    void Button1Click();

private:
    void FormCreate();
    void SelectPicture(QLineEdit *AEdit);

    TConfiguration &FConfiguration;
};
