#pragma once
// The few places where the model speaks to the user itself (a message, a
// yes/no question) go through this service. The station installs Qt's
// message boxes; tests install their own answers. Unset, a message is
// written to the debug log and a question answers "no".

#include <QString>
#include <functional>

struct TMessageService {
    std::function<void(const QString &text)> ShowMessage;
    std::function<bool(const QString &text)> AskYesNo;
};

TMessageService &MessageService();
void ShowModelMessage(const QString &text);
bool AskModelQuestion(const QString &text);
