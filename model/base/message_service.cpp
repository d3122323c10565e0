/*
 * Both functions look up the shared service's handlers on every call, so a replaced handler takes
 * effect at once.
 */
#include "model/base/message_service.h"

#include <QDebug>

TMessageService &MessageService()
{
    // Built on first use, so even static initialisers elsewhere can install handlers.
    static TMessageService service;
    return service;
}

void ShowModelMessage(const QString &text)
{
    if (MessageService().ShowMessage)
        MessageService().ShowMessage(text);
    else
        qInfo().noquote() << text;
}

bool AskModelQuestion(const QString &text)
{
    if (MessageService().AskYesNo)
        return MessageService().AskYesNo(text);
    qInfo().noquote() << text << "(answered no)";
    return false;
}
