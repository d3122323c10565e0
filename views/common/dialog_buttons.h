#pragma once
// The OK, Cancel and Apply row at the foot of the dialogs.

class QBoxLayout;
class QDialog;
class QPushButton;

struct TDialogButtons {
    QPushButton *Ok = nullptr;
    QPushButton *Cancel = nullptr;
    // Null in a row of OK and Cancel only.
    QPushButton *Apply = nullptr;
};

// The buttons a row holds, in this order.
enum class TDialogButtonSet { OkCancel, OkCancelApply };

// The buttons as children of dialog, not yet placed: OK is the default
// button and Cancel rejects the dialog; the caller connects OK and Apply.
TDialogButtons MakeDialogButtons(QDialog *dialog, TDialogButtonSet set);
// The same, appended to row after what it holds.
TDialogButtons AppendDialogButtons(QDialog *dialog, QBoxLayout *row, TDialogButtonSet set);
// The same in a row of their own, right-aligned, added to layout.
TDialogButtons AddDialogButtons(QDialog *dialog, QBoxLayout *layout,
                                TDialogButtonSet set = TDialogButtonSet::OkCancelApply);
