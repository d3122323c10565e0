#pragma once
// The login to the Fixtra host: the exchange behind the login dialog. The
// host name and the password typed in go into the host-link object (the
// password stays there for every later request and for checking the
// host's own calls), then LOGIN is sent with the password and no
// tournament code. GUI-free: the dialog shows the message and stores the
// host name.

#include <QString>

class TFXMCBase;

struct TLoginResult {
    // The host accepted (result 1).
    bool Accepted = false;
    // The reply's result code; 2 when no usable reply came.
    int ResultCode = 0;
    // What the operator is told when the login was refused; empty when
    // accepted.
    QString Message;
};

// Sets the link's ServerName and Password and sends LOGIN. The exchange
// runs on a worker thread while the calling thread processes its events
// (RunWhileWaiting), so a window stays painted for the time-outs of the
// link. An empty password is sent without a Password item.
TLoginResult HostLogin(TFXMCBase &link, const QString &serverName, const QString &password);
