#include "hostlink/host_login.h"

#include "hostlink/background_call.h"
#include "hostlink/wire/fxmc_base.h"
#include "hostlink/wire/fxmc_xml.h"

TLoginResult HostLogin(TFXMCBase &link, const QString &serverName, const QString &password)
{
    TLoginResult result;
    TFXMCXml request(QStringLiteral("LOGIN"), password, QString());
    TFXMCXml reply;
    RunWhileWaiting([&] {
        auto guard = link.ClientGuard();
        link.SetServerName(serverName);
        link.SetPassword(password);
        result.Accepted = link.SendXml(request, reply);
    });
    result.ResultCode = result.Accepted ? int(FXMC_RESULT_OK) : int(ReplyResultCode(reply));
    if (!result.Accepted)
        result.Message = ResultCodeMessage(result.ResultCode);
    return result;
}
