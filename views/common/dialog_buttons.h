#pragma once
// The OK, Cancel and Apply row at the foot of the properties dialogs.

class QBoxLayout;
class QDialog;
class QPushButton;

struct TDialogButtons {
    QPushButton *Ok = nullptr;
    QPushButton *Cancel = nullptr;
    QPushButton *Apply = nullptr;
};

// Adds the row, right-aligned, to layout: OK is the default button and
// Cancel rejects the dialog; the caller connects OK and Apply.
TDialogButtons AddDialogButtons(QDialog *dialog, QBoxLayout *layout);
