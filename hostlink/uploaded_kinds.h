#pragma once
// The record kinds the station uploads, from their one table
// (state/uploaded_kinds.def): what the sender queues, what the send journal
// keeps and the one builder of SENDUPDATE and ADDRECORD, which the sender
// and a journal sent again both use. A new kind is a row of the table and
// the AddUpload layout of its record type.

#include "model/tournament/tournament_events.h"

#include <QString>

#include <memory>
#include <type_traits>
#include <vector>

class TFXMCXml;
class TXMLNode;

enum class TUploadKind : int {
#define FX_UPLOADED_KIND(Kind, Number, RecordKind, RecordType, ListType, Group, KeyLetter, MadeAtStation, SavedLog)    \
    Kind = Number,
#include "state/uploaded_kinds.def"
#undef FX_UPLOADED_KIND
};

struct TUploadKindInfo {
    TUploadKind Kind;
    TRecordKind RecordKind;
    QString Group;
    char KeyLetter;
    bool MadeAtStation;
    QString SavedLog;
    // The place of its group in a message: the rows that share a group
    // share the place of the first.
    int Rank;
};

// Every row, in the table's order.
const std::vector<TUploadKindInfo> &UploadKinds();
const TUploadKindInfo &UploadKindInfo(TUploadKind kind);
// Whether a number names a row (the journal's lines carry it).
bool IsUploadKindNumber(int number);

// The kind a record is queued as now: a record type with a row for
// records made at the station goes there while its ID is 0 or less.
template <typename T>
TUploadKind UploadKindOf(const T &record)
{
    bool uploaded = false;
    bool hasMade = false;
    TUploadKind known{};
    TUploadKind made{};
#define FX_UPLOADED_KIND(Kind, Number, RecordKind, RecordType, ListType, Group, KeyLetter, MadeAtStation, SavedLog)    \
    if constexpr (std::is_same_v<T, class RecordType>) {                                                               \
        uploaded = true;                                                                                               \
        if (MadeAtStation) {                                                                                           \
            hasMade = true;                                                                                            \
            made = TUploadKind::Kind;                                                                                  \
        } else {                                                                                                       \
            known = TUploadKind::Kind;                                                                                 \
        }                                                                                                              \
    }
#include "state/uploaded_kinds.def"
#undef FX_UPLOADED_KIND
    (void)uploaded;
    return hasMade && record.ID <= 0 ? made : known;
}

// The record's upload element, written into the Tournament group of a
// message (its kind's group is made there when missing). record points to
// the kind's record type.
TXMLNode *AddUploadOf(TUploadKind kind, TFXMCXml &xml, TXMLNode *tournamentNode, const void *record);
// The record's key in the send journal: its kind's letter and its host ID,
// or, for a record type that can be made at the station and has a GUID,
// the GUID, which it keeps when the host gives it an ID.
QString UploadKeyOf(TUploadKind kind, const void *record);
template <typename T>
QString JournalKey(const T &record)
{
    return UploadKeyOf(UploadKindOf(record), &record);
}

// One record of a message: a live record (Record) or the upload element's
// text as the journal kept it (Text).
struct TUploadPiece {
    TUploadKind Kind{};
    const void *Record = nullptr;
    const QString *Text = nullptr;
};

// The one builder of the uploads: SENDUPDATE for the kinds with a host ID
// or ADDRECORD for those made at the station (madeAtStation), with the
// password and tournament code, group Update > Tournament, then the pieces'
// groups in the table's order, each piece in the order given. Pieces of
// the other message's kinds are left out; a text that holds no single
// whole upload element is left out and counted in skipped.
std::unique_ptr<TFXMCXml> BuildUploadMessage(bool madeAtStation, const QString &password, const QString &tournamentCode,
                                             const std::vector<TUploadPiece> &pieces, int *skipped = nullptr);
