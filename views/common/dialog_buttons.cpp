#include "views/common/dialog_buttons.h"

#include <QBoxLayout>
#include <QDialog>
#include <QPushButton>

TDialogButtons AddDialogButtons(QDialog *dialog, QBoxLayout *layout)
{
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    TDialogButtons buttons;
    buttons.Ok = new QPushButton(QStringLiteral("OK"), dialog);
    buttons.Cancel = new QPushButton(QStringLiteral("Cancel"), dialog);
    buttons.Apply = new QPushButton(QStringLiteral("Apply"), dialog);
    buttons.Ok->setDefault(true);
    row->addWidget(buttons.Ok);
    row->addWidget(buttons.Cancel);
    row->addWidget(buttons.Apply);
    layout->addLayout(row);
    QObject::connect(buttons.Cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return buttons;
}
