/*
 * Builds the buttons in three layers, each calling the one before: make them, append them to a
 * given row, or append them to a new row whose leading stretch pushes them right.
 */
#include "views/common/dialog_buttons.h"

#include <QBoxLayout>
#include <QDialog>
#include <QPushButton>

TDialogButtons MakeDialogButtons(QDialog *dialog, TDialogButtonSet set)
{
    TDialogButtons buttons;
    buttons.Ok = new QPushButton(QStringLiteral("OK"), dialog);
    buttons.Cancel = new QPushButton(QStringLiteral("Cancel"), dialog);
    // Apply stays null for the other set, so code that uses it has to test it first.
    if (set == TDialogButtonSet::OkCancelApply)
        buttons.Apply = new QPushButton(QStringLiteral("Apply"), dialog);
    buttons.Ok->setDefault(true);
    QObject::connect(buttons.Cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return buttons;
}

TDialogButtons AppendDialogButtons(QDialog *dialog, QBoxLayout *row, TDialogButtonSet set)
{
    const TDialogButtons buttons = MakeDialogButtons(dialog, set);
    row->addWidget(buttons.Ok);
    row->addWidget(buttons.Cancel);
    if (buttons.Apply)
        row->addWidget(buttons.Apply);
    return buttons;
}

TDialogButtons AddDialogButtons(QDialog *dialog, QBoxLayout *layout, TDialogButtonSet set)
{
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    const TDialogButtons buttons = AppendDialogButtons(dialog, row, set);
    // addLayout makes the given layout the owner of the row.
    layout->addLayout(row);
    return buttons;
}
