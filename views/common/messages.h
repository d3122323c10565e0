#pragma once
// The program's one road to the operator for messages and questions: the
// message dialog with its icon and buttons, used by the station's windows
// and dialogs, the judo windows and (through RouteModelMessages) the
// model's message service. Tests (and anything that must not block)
// install their own handlers; unset, Qt's message boxes are shown with the
// application's title as caption, parented to StationDialogParent.

#include <QString>
#include <functional>

class QWidget;

enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation };

struct TStationMessages {
    // A message with one OK button.
    std::function<void(TMsgDlgType type, const QString &text)> ShowMessage;
    // A question with Yes and No; true for Yes.
    std::function<bool(TMsgDlgType type, const QString &text)> AskYesNo;
};

TStationMessages &StationMessages();
// The window a dialog or message opens over: the top modal window while
// one is open (the scoreboard's full-screen operator window, a dialog),
// so that nothing opens behind it; else AFallback, else the active window.
QWidget *StationDialogParent(QWidget *AFallback = nullptr);
void ShowStationMessage(TMsgDlgType type, const QString &text);
bool AskStationQuestion(TMsgDlgType type, const QString &text);

// Installs the model's message service (model/base/message_service.h) so
// that the model's messages and questions take this road: a message as
// information, a question as a confirmation.
void RouteModelMessages();
