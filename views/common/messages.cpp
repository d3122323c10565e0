/*
 * Sends each message or question to an installed handler or, when that slot is empty, to a modal
 * box over the window StationDialogParent picks. The handlers sit in one shared record that is
 * read at every call, so they can be set or cleared at any time.
 */
#include "views/common/messages.h"

#include "model/base/message_service.h"
#include "platform/program_helpers.h"

#include <QApplication>
#include <QMessageBox>

namespace {

QMessageBox::Icon IconOf(TMsgDlgType type)
{
    switch (type) {
    case TMsgDlgType::mtWarning:
        return QMessageBox::Warning;
    case TMsgDlgType::mtError:
        return QMessageBox::Critical;
    case TMsgDlgType::mtInformation:
        return QMessageBox::Information;
    case TMsgDlgType::mtConfirmation:
        return QMessageBox::Question;
    }
    // Reached only by a value outside the enumeration; the box then has no icon.
    return QMessageBox::NoIcon;
}

} // namespace

TStationMessages &StationMessages()
{
    static TStationMessages messages;
    return messages;
}

QWidget *StationDialogParent(QWidget *AFallback)
{
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    return AFallback ? AFallback : QApplication::activeWindow();
}

void ShowStationMessage(TMsgDlgType type, const QString &text)
{
    if (StationMessages().ShowMessage) {
        StationMessages().ShowMessage(type, text);
        return;
    }
    QMessageBox box(IconOf(type), GetApplicationTitle(), text, QMessageBox::Ok, StationDialogParent());
    box.exec();
}

bool AskStationQuestion(TMsgDlgType type, const QString &text)
{
    if (StationMessages().AskYesNo)
        return StationMessages().AskYesNo(type, text);
    QMessageBox box(IconOf(type), GetApplicationTitle(), text, QMessageBox::Yes | QMessageBox::No,
                    StationDialogParent());
    // Any answer but Yes counts as No, Escape included.
    return box.exec() == QMessageBox::Yes;
}

void RouteModelMessages()
{
    // The lambdas look up the station's handlers when they run, so handlers installed later still
    // apply.
    MessageService().ShowMessage = [](const QString &text) { ShowStationMessage(TMsgDlgType::mtInformation, text); };
    MessageService().AskYesNo = [](const QString &text) {
        return AskStationQuestion(TMsgDlgType::mtConfirmation, text);
    };
}
