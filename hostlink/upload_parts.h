#pragma once
// An upload the host refuses in part: a message that the host answers
// with its error (result 2, with its word) is sent again a group apart,
// and a group a record apart, so that what the host takes goes and only
// what it refuses on its own stays. The live sender and a journal sent
// again at a login both send this way.

#include "hostlink/uploaded_kinds.h"

#include <QString>

#include <functional>
#include <utility>
#include <vector>

class TFXMCXml;

// What the host made of one exchange.
enum class THostAnswer { Taken, Refused, NoAnswer };
// Only the host's own error (2, with its word) is a refusal of what was
// sent; no reply, a wrong password or tournament are not. word gets the
// host's message when it refused.
THostAnswer HostAnswerOf(bool sent, const TFXMCXml &reply, QString *word = nullptr);

// What became of the pieces of an upload, by their index.
struct TUploadParts {
    // The host answered every exchange.
    bool Reached = true;
    std::vector<int> Taken;
    // Each piece the host refused on its own, with the host's word.
    std::vector<std::pair<int, QString>> Refused;
};

// One exchange with the pieces of these indices (never empty); word gets
// the host's message when it refused.
using TSendUploadPart = std::function<THostAnswer(const std::vector<int> &pieces, QString &word)>;

// Sends the pieces (kinds[i] is piece i's kind) with send, and apart when
// the host refuses them.
void SendUploadInParts(const std::vector<TUploadKind> &kinds, const std::vector<int> &pieces,
                       const TSendUploadPart &send, TUploadParts &parts);
// The pieces were sent together and the host refused them with word:
// each group, then each record, apart.
void SendRefusedUploadApart(const std::vector<TUploadKind> &kinds, const std::vector<int> &pieces, const QString &word,
                            const TSendUploadPart &send, TUploadParts &parts);
