/*
 * Builds the table of upload kinds from state/uploaded_kinds.def, and by it turns records into
 * keys and request messages. The def file is included three times, each time with another meaning
 * of FX_UPLOADED_KIND: once for the table and once for each of the switches in AddUploadOf and
 * UploadKeyOf, so a new row reaches all three. Records arrive as untyped pointers, and the kind
 * alone decides the type they are cast to. BuildUploadMessage picks the pieces of one message,
 * sorts them by rank and writes each from its record or its saved text.
 */
#include "hostlink/uploaded_kinds.h"

#include "common/text_compare.h"
#include "hostlink/upload_records.h"
#include "hostlink/wire/fxmc_xml.h"
#include "model/draws/match.h"
#include "model/draws/match_list.h"
#include "model/draws/match_warning.h"
#include "model/people/payment.h"
#include "model/people/player.h"
#include "model/schedule/court.h"
#include "xml/simple_xml.h"

#include <algorithm>

namespace {

// The entries keep the order of the def file's rows, which therefore decides the ranks. Rank
// starts at 0 and is filled in once all rows are present.
std::vector<TUploadKindInfo> MakeUploadKinds()
{
    std::vector<TUploadKindInfo> kinds;
#define FX_UPLOADED_KIND(Kind, Number, RecordKind, RecordType, ListType, Group, KeyLetter, MadeAtStation, SavedLog,    \
                         Change)                                                                                       \
    kinds.push_back({TUploadKind::Kind, TRecordKind::RecordKind, QStringLiteral(Group), KeyLetter, MadeAtStation,      \
                     QStringLiteral(SavedLog), QStringLiteral(Change), 0});
#include "state/uploaded_kinds.def"
#undef FX_UPLOADED_KIND
    for (TUploadKindInfo &kind : kinds) {
        // The rank is the index of the first row with the same group, so kinds that share a group
        // share a rank. Rows of groups A, A, B, A get 0, 0, 2, 0: ranks order the groups but may
        // leave gaps.
        const auto first = std::find_if(kinds.begin(), kinds.end(),
                                        [&](const TUploadKindInfo &other) { return other.Group == kind.Group; });
        kind.Rank = int(first - kinds.begin());
    }
    return kinds;
}

// The upload of a record type: its AddUpload layout, told whether it goes
// with ADDRECORD where the layout differs.
template <typename T>
TXMLNode *AddTypedUpload(TFXMCXml &xml, TXMLNode *tournamentNode, const T &record, bool madeAtStation)
{
    // The test asks whether the type has an AddUpload that takes a TPaymentUpload. The branch not
    // chosen is never instantiated, so a type needs just one of the two forms; for the plain form
    // madeAtStation has no effect.
    if constexpr (requires { AddUpload(xml, tournamentNode, record, TPaymentUpload::AddRecord); })
        return AddUpload(xml, tournamentNode, record,
                         madeAtStation ? TPaymentUpload::AddRecord : TPaymentUpload::SendUpdate);
    else
        return AddUpload(xml, tournamentNode, record);
}

// With key letter K, a record with ID 12 gets "K12", or "K{abc}" when byGUID is set and its GUID
// is abc. A type without a GUID member, or a record whose GUID is empty, falls back to the ID.
template <typename T>
QString TypedKey(const TUploadKindInfo &kind, const T &record, bool byGUID)
{
    if constexpr (requires { record.GUID; }) {
        if (byGUID && !record.GUID.isEmpty())
            return QLatin1Char(kind.KeyLetter) + QStringLiteral("{") + record.GUID + u'}';
    }
    return QLatin1Char(kind.KeyLetter) + QString::number(record.ID);
}

// Whether a record type has a row for records made at the station.
bool CanBeMadeAtStation(TRecordKind recordKind)
{
    // The question is about the record type, not one upload kind: a single row made at the station
    // is enough to give all kinds of that record type GUID keys.
    const auto &kinds = UploadKinds();
    return std::any_of(kinds.begin(), kinds.end(), [&](const TUploadKindInfo &kind) {
        return kind.RecordKind == recordKind && kind.MadeAtStation;
    });
}

// Copies text, attributes and children recursively; the caller has already created the target with
// its name. The text is handed over in encoded form, with no decoding in between.
void CopyNode(const TXMLNode &from, TXMLNode &to)
{
    to.SetEncodedText(from.EncodedText());
    for (int i = 0; i < from.Attributes().Count(); ++i) {
        const TXMLAttribute *a = from.Attributes().Items(i);
        to.Attributes().AddAttribute(a->Name, a->Value);
    }
    for (int i = 0; i < from.Nodes().Count(); ++i) {
        const TXMLNode *child = from.Nodes().Items(i);
        CopyNode(*child, *to.Nodes().Add(child->Name()));
    }
}

// The record's element into the group; false when its text holds no
// single whole element.
bool AddRecordText(TXMLNode *group, const QString &record)
{
    try {
        TSimpleXML doc;
        // The budget grows with the text: 1000 characters give 64 * 1000 + 65536 = 129536. The
        // qint64 keeps the product from overflowing an int.
        doc.SetMemoryBudget(64 * qint64(record.size()) + 65536);
        doc.LoadFromString(record);
        if (doc.OverBudget() || doc.Document()->Nodes().Count() != 1)
            return false;
        const TXMLNode *element = doc.Document()->Nodes().Items(0);
        // A text cut off before its end tag is turned down here, so half a record does not go up.
        // The copy starts only after these checks, and a text they refuse leaves the group as it
        // was.
        if (!element->EndTagSeen() || !SameText(element->Name(), QStringLiteral("GROUP")))
            return false;
        CopyNode(*element, *group->Nodes().Add(element->Name()));
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

} // namespace

const std::vector<TUploadKindInfo> &UploadKinds()
{
    // Built at the first call and kept for the rest of the run, so references to its entries stay
    // valid.
    static const std::vector<TUploadKindInfo> kinds = MakeUploadKinds();
    return kinds;
}

const TUploadKindInfo &UploadKindInfo(TUploadKind kind)
{
    const auto &kinds = UploadKinds();
    const auto it =
        std::find_if(kinds.begin(), kinds.end(), [&](const TUploadKindInfo &info) { return info.Kind == kind; });
    // A kind without a row gets the first row's entry, not an error, so a number read from outside
    // needs IsUploadKindNumber before it is cast to a kind.
    return it != kinds.end() ? *it : kinds.front();
}

bool IsUploadKindNumber(int number)
{
    const auto &kinds = UploadKinds();
    return std::any_of(kinds.begin(), kinds.end(),
                       [&](const TUploadKindInfo &info) { return int(info.Kind) == number; });
}

// The record must be non-null and of the type that the kind's row names, since the cast from void
// cannot check it. Null comes back only for a kind without a row.
TXMLNode *AddUploadOf(TUploadKind kind, TFXMCXml &xml, TXMLNode *tournamentNode, const void *record)
{
    switch (kind) {
#define FX_UPLOADED_KIND(Kind, Number, RecordKind, RecordType, ListType, Group, KeyLetter, MadeAtStation, SavedLog,    \
                         Change)                                                                                       \
    case TUploadKind::Kind:                                                                                            \
        return AddTypedUpload(xml, tournamentNode, *static_cast<const RecordType *>(record), MadeAtStation);
#include "state/uploaded_kinds.def"
#undef FX_UPLOADED_KIND
    }
    return nullptr;
}

// The same precondition on record holds as for AddUploadOf; a kind without a row gives an empty
// key.
QString UploadKeyOf(TUploadKind kind, const void *record)
{
    const TUploadKindInfo &info = UploadKindInfo(kind);
    const bool byGUID = CanBeMadeAtStation(info.RecordKind);
    switch (kind) {
#define FX_UPLOADED_KIND(Kind, Number, RecordKind, RecordType, ListType, Group, KeyLetter, MadeAtStation, SavedLog,    \
                         Change)                                                                                       \
    case TUploadKind::Kind:                                                                                            \
        return TypedKey(info, *static_cast<const RecordType *>(record), byGUID);
#include "state/uploaded_kinds.def"
#undef FX_UPLOADED_KIND
    }
    return QString();
}

std::unique_ptr<TFXMCXml> BuildUploadMessage(bool madeAtStation, const QString &password, const QString &tournamentCode,
                                             const std::vector<TUploadPiece> &pieces, int *skipped)
{
    std::vector<const TUploadPiece *> ordered;
    // Pieces that belong to the other message are passed over without being counted in skipped; a
    // caller with both sorts needs a call for each.
    for (const TUploadPiece &piece : pieces)
        if (UploadKindInfo(piece.Kind).MadeAtStation == madeAtStation)
            ordered.push_back(&piece);
    // Sorting by rank brings the pieces of a group together, and the stable sort keeps the
    // caller's order within it.
    std::stable_sort(ordered.begin(), ordered.end(), [](const TUploadPiece *a, const TUploadPiece *b) {
        return UploadKindInfo(a->Kind).Rank < UploadKindInfo(b->Kind).Rank;
    });
    auto message = std::make_unique<TFXMCXml>(
        madeAtStation ? QStringLiteral("ADDRECORD") : QStringLiteral("SENDUPDATE"), password, tournamentCode);
    TXMLNode *tournament = message->AddGroup(message->AddGroup(message->XmlRoot(), QStringLiteral("Update")),
                                             QStringLiteral("Tournament"));
    for (const TUploadPiece *piece : ordered) {
        const QString &groupName = UploadKindInfo(piece->Kind).Group;
        // The group is created at its first piece, so later pieces of the same group find it
        // again.
        TXMLNode *group = message->GetGroup(tournament, groupName);
        if (!group)
            group = message->AddGroup(tournament, groupName);
        // A record takes precedence over text. A piece with neither, or with text that cannot be
        // read as one whole element, counts as skipped.
        const bool added = piece->Record ? AddUploadOf(piece->Kind, *message, tournament, piece->Record) != nullptr
                                         : piece->Text && AddRecordText(group, *piece->Text);
        // The count is added to and not reset, so the caller sets it first. The message is
        // returned even when every piece was skipped.
        if (!added && skipped)
            ++*skipped;
    }
    return message;
}
