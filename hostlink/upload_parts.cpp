/*
 * Narrows an upload that the host refuses down to the single records it refuses. SendUploadInParts
 * and SendRefusedUploadApart call each other, from the whole batch to one batch per rank and then
 * to single pieces, where the recursion ends. Both add to the same TUploadParts, whose Reached
 * flag stops every further exchange once it is false.
 */
#include "hostlink/upload_parts.h"

#include "hostlink/wire/fxmc_xml.h"

#include <map>

THostAnswer HostAnswerOf(bool sent, const TFXMCXml &reply, QString *word)
{
    if (sent)
        return THostAnswer::Taken;
    TXMLNode *action = reply.ActionNode();
    if (!action || ReplyResultCode(reply) != FXMC_RESULT_ERROR)
        return THostAnswer::NoAnswer;
    if (word)
        *word = reply.GetItemAsString(action, QStringLiteral("Message"));
    return THostAnswer::Refused;
}

void SendUploadInParts(const std::vector<TUploadKind> &kinds, const std::vector<int> &pieces,
                       const TSendUploadPart &send, TUploadParts &parts)
{
    // The loops that split a batch go on after a failed exchange, and this check makes their
    // remaining calls do nothing. Pieces passed over so are in neither Taken nor Refused.
    if (pieces.empty() || !parts.Reached)
        return;
    QString word;
    switch (send(pieces, word)) {
    case THostAnswer::Taken:
        parts.Taken.insert(parts.Taken.end(), pieces.begin(), pieces.end());
        return;
    case THostAnswer::NoAnswer:
        parts.Reached = false;
        return;
    case THostAnswer::Refused:
        SendRefusedUploadApart(kinds, pieces, word, send, parts);
        return;
    }
}

void SendRefusedUploadApart(const std::vector<TUploadKind> &kinds, const std::vector<int> &pieces, const QString &word,
                            const TSendUploadPart &send, TUploadParts &parts)
{
    if (pieces.size() == 1) {
        parts.Refused.emplace_back(pieces.front(), word);
        return;
    }
    // By group while the batch holds more than one, else by record.
    std::map<int, std::vector<int>> groups;
    // Pieces 0, 1, 2 of ranks 3, 0, 3 give the groups 0: {1} and 3: {0, 2}; the map sends the
    // lower rank first.
    for (const int piece : pieces)
        groups[UploadKindInfo(kinds[size_t(piece)]).Rank].push_back(piece);
    if (groups.size() > 1) {
        for (const auto &[rank, group] : groups)
            SendUploadInParts(kinds, group, send, parts);
        return;
    }
    // A piece refused here comes back as a batch of one and is recorded with the word for itself,
    // not the batch's.
    for (const int piece : pieces)
        SendUploadInParts(kinds, {piece}, send, parts);
}
