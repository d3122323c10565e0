#pragma once
// The record kinds the station uploads, from their one table
// (state/uploaded_kinds.def): what the sender queues, what the send journal
// keeps and the one builder of SENDUPDATE and ADDRECORD, which the sender
// and a journal sent again both use. A new kind is a row of the table and
// the AddUpload layout of its record type.

#include "model/tournament/tournament_events.h"

#include <QString>

#include <iterator>
#include <memory>
#include <span>
#include <type_traits>
#include <vector>

class TFXMCXml;
class TXMLNode;

enum class TUploadKind : int {
#define FX_UPLOADED_KIND(Kind, Number, RecordKind, RecordType, ListType, Group, KeyLetter, MadeAtStation, SavedLog,    \
                         Change)                                                                                       \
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
    // What a saved state of a record is to the desk ("the result of match
    // %1"; %1: the ID or, for a payment or a warning, what its record
    // names, see uploaded_kinds.def).
    QString Change;
    // The place of its group in a message: the rows that share a group
    // share the place of the first.
    int Rank;
};

// Every row, in the table's order.
const std::vector<TUploadKindInfo> &UploadKinds();
const TUploadKindInfo &UploadKindInfo(TUploadKind kind);
// Whether a number names a row (the journal's lines carry it).
bool IsUploadKindNumber(int number);

// One row of the table as the compiler reads it: a kind is found by the
// model's record kind whose save it takes, never by the record's C++ type
// (one type may stand behind two record kinds: a team is a TPlayer).
struct TUploadRow {
    TUploadKind Kind;
    TRecordKind RecordKind;
    bool MadeAtStation;
};
inline constexpr TUploadRow UploadRows[] = {
#define FX_UPLOADED_KIND(Kind, Number, RecordKind, RecordType, ListType, Group, KeyLetter, MadeAtStation, SavedLog,    \
                         Change)                                                                                       \
    {TUploadKind::Kind, TRecordKind::RecordKind, MadeAtStation},
#include "state/uploaded_kinds.def"
#undef FX_UPLOADED_KIND
};

// Whether rows can be read one way only: each number once, and each record
// kind at most once with records made at the station and once without.
constexpr bool UploadRowsAreDistinct(std::span<const TUploadRow> rows)
{
    for (size_t i = 0; i < rows.size(); ++i)
        for (size_t j = i + 1; j < rows.size(); ++j)
            if (rows[i].Kind == rows[j].Kind ||
                (rows[i].RecordKind == rows[j].RecordKind && rows[i].MadeAtStation == rows[j].MadeAtStation))
                return false;
    return true;
}
static_assert(UploadRowsAreDistinct(UploadRows), "two rows of state/uploaded_kinds.def read alike");

// Each row's record type is the one its record kind has in the model's
// table (tournament_events.def).
#define FX_UPLOADED_KIND(Kind, Number, RecordKind, RecordType, ListType, Group, KeyLetter, MadeAtStation, SavedLog,    \
                         Change)                                                                                       \
    static_assert(std::is_same_v<class RecordType, TRecordKindType<TRecordKind::RecordKind>::Type>,                    \
                  "the row " #Kind " names another type than its record kind's");
#include "state/uploaded_kinds.def"
#undef FX_UPLOADED_KIND

// The row a saved record of a record kind goes to: the row for records made
// at the station when madeAtStation (the record has no host ID yet) and the
// kind has one, else the kind's other row. found, when given, says whether
// the kind has a row at all.
constexpr TUploadKind FindUploadKind(std::span<const TUploadRow> rows, TRecordKind recordKind, bool madeAtStation,
                                     bool *found = nullptr)
{
    const TUploadRow *known = nullptr;
    const TUploadRow *made = nullptr;
    for (const TUploadRow &row : rows)
        if (row.RecordKind == recordKind)
            (row.MadeAtStation ? made : known) = &row;
    const TUploadRow *row = madeAtStation && made ? made : known ? known : made;
    if (found)
        *found = row != nullptr;
    return row ? row->Kind : TUploadKind{};
}

// The kind a record of a record kind is queued as now, by its host ID.
constexpr TUploadKind UploadKindOf(TRecordKind recordKind, int id)
{
    return FindUploadKind(UploadRows, recordKind, id <= 0);
}

// The record kinds of the table whose record type is T.
template <typename T>
constexpr int UploadRecordKindsOfType()
{
    TRecordKind seen[std::size(UploadRows)]{};
    int count = 0;
    const auto add = [&](TRecordKind kind) {
        for (int i = 0; i < count; ++i)
            if (seen[i] == kind)
                return;
        seen[count++] = kind;
    };
#define FX_UPLOADED_KIND(Kind, Number, RecordKind, RecordType, ListType, Group, KeyLetter, MadeAtStation, SavedLog,    \
                         Change)                                                                                       \
    if constexpr (std::is_same_v<T, class RecordType>)                                                                 \
        add(TRecordKind::RecordKind);
#include "state/uploaded_kinds.def"
#undef FX_UPLOADED_KIND
    return count;
}

// For a record type uploaded under one record kind only: the kind its
// record is queued as now. A type behind two uploaded record kinds does not
// compile here; name the record kind (UploadKindOf(recordKind, id)).
template <typename T>
TUploadKind UploadKindOf(const T &record)
{
    static_assert(UploadRecordKindsOfType<T>() == 1,
                  "this type is uploaded under more than one record kind (or none): name the record kind");
    TRecordKind recordKind{};
#define FX_UPLOADED_KIND(Kind, Number, RecordKind, RecordType, ListType, Group, KeyLetter, MadeAtStation, SavedLog,    \
                         Change)                                                                                       \
    if constexpr (std::is_same_v<T, class RecordType>)                                                                 \
        recordKind = TRecordKind::RecordKind;
#include "state/uploaded_kinds.def"
#undef FX_UPLOADED_KIND
    return UploadKindOf(recordKind, record.ID);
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
