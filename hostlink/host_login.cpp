/*
 * Performs one login exchange with the host and turns its outcome into a result code and a text
 * for the operator. The request is built on the calling thread, sent inside RunWhileWaiting, and
 * judged after that returns. An accepted login leaves early with an empty message; otherwise the
 * kind of exchange failure selects the text.
 */
#include "hostlink/host_login.h"

#include "hostlink/background_call.h"
#include "hostlink/wire/fxmc_base.h"
#include "hostlink/wire/fxmc_xml.h"

TLoginResult HostLogin(TFXMCBase &link, const QString &serverName, const QString &password)
{
    TLoginResult result;
    TFXMCXml request(QStringLiteral("LOGIN"), password, QString());
    TFXMCXml reply;
    TExchangeFailure failure = TExchangeFailure::None;
    // Capturing locals by reference works because RunWhileWaiting returns only after the call has
    // ended. An exception from the exchange is raised again here and leaves HostLogin without a
    // result.
    RunWhileWaiting([&] {
        // The guard lives to the end of the lambda, so it spans setting the name and password as
        // well as the request that uses them.
        auto guard = link.ClientGuard();
        link.SetServerName(serverName);
        link.SetPassword(password);
        result.Accepted = link.SendXml(request, reply, nullptr, &failure);
    });
    result.ResultCode = result.Accepted ? int(FXMC_RESULT_OK) : int(ReplyResultCode(reply));
    if (result.Accepted)
        return result;
    // A host that was reached but whose reply did not come whole is told
    // as such.
    switch (failure) {
    case TExchangeFailure::Stalled:
        result.Message = QStringLiteral("The host stopped sending its reply.");
        break;
    case TExchangeFailure::TooSlow:
        result.Message = QStringLiteral("The host sent its reply too slowly; the station gave up waiting.");
        break;
    case TExchangeFailure::TooLarge:
        result.Message = QStringLiteral("The host's reply is larger than the station accepts.");
        break;
    case TExchangeFailure::Closed:
        result.Message = QStringLiteral("The host closed the connection without answering.");
        break;
    case TExchangeFailure::Silent:
        result.Message = QStringLiteral("The host did not answer within %1.").arg(WaitText(link.Timeout()));
        break;
    case TExchangeFailure::Unreadable:
        result.Message = QStringLiteral("The host's reply could not be read.");
        break;
    case TExchangeFailure::TooDeep:
        result.Message = QStringLiteral("The host's reply nests its elements deeper than the station reads.");
        break;
    case TExchangeFailure::OutOfMemory:
        result.Message = QStringLiteral("The station ran out of memory reading the host's reply.");
        break;
    // Only the general error code takes its text from the reply; another code has its own message.
    case TExchangeFailure::Refused:
        // A host that answered with its error was reached.
        result.Message = result.ResultCode == FXMC_RESULT_ERROR ? HostErrorMessage(ReplyErrorText(reply))
                                                                : ResultCodeMessage(result.ResultCode);
        break;
    default:
        result.Message = ResultCodeMessage(result.ResultCode);
        break;
    }
    return result;
}
