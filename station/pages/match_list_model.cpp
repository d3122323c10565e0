/*
 * Serves a tournament's match list to Qt views as table rows, reading each cell from the match
 * record on demand. Follow ties the model to the notifier, whose signals then attach, detach,
 * recount or repaint it. The list is borrowed, and the row count is held apart from it, so views
 * see the count change only through a model reset. Lookups by row go through MatchAt.
 */
#include "station/pages/match_list_model.h"

#include "model/draws/draw.h"
#include "model/draws/match.h"
#include "model/draws/match_list.h"
#include "model/draws/shown_sides.h"
#include "model/people/country.h"
#include "model/people/official.h"
#include "model/schedule/court.h"
#include "model/schedule/location.h"
#include "state/tournament_notifier.h"

TMatchListModel::TMatchListModel(QObject *AParent) : QAbstractTableModel(AParent) {}

// Null leaves the model empty. Pointer and count change together inside one reset, so no view asks
// for rows of one list by the count of another.
void TMatchListModel::Attach(const TMatchList *list)
{
    beginResetModel();
    FList = list;
    FRowCount = list ? list->Count() : 0;
    endResetModel();
}

void TMatchListModel::Detach()
{
    Attach(nullptr);
}

// Call it once: a second call would add a second set of connections. The source is moved into
// FSource, so the slots and the first Attach read the member and not the parameter.
void TMatchListModel::Follow(TTournamentNotifier &notifier, TMatchListSource source)
{
    FNotifier = &notifier;
    FSource = std::move(source);
    // The rows drop to zero before the reset begins, so painting meanwhile cannot reach the old
    // list.
    connect(&notifier, &TTournamentNotifier::TournamentAboutToReset, this, [this] { Detach(); });
    connect(&notifier, &TTournamentNotifier::TournamentReset, this, [this] {
        if (const TTournament *t = FNotifier->Tournament())
            Attach(FSource.Shown(*t));
    });
    connect(&notifier, &TTournamentNotifier::UpdateMatchList, this, [this](TMatchList *list) { ListReported(list); });
    connect(&notifier, &TTournamentNotifier::RecordSaved, this, [this](TRecordKind kind, void *) {
        if (kind == TRecordKind::Match)
            RowsChanged();
    });
    // A row marks the players on a court.
    connect(&notifier, &TTournamentNotifier::PlayingChanged, this, [this] { RowsChanged(); });
    if (const TTournament *t = notifier.Tournament())
        Attach(FSource.Shown(*t));
}

void TMatchListModel::RowsChanged()
{
    if (FRowCount > 0)
        emit dataChanged(index(0, 0), index(FRowCount - 1, std::max(columnCount() - 1, 0)));
}

void TMatchListModel::ListReported(const TMatchList *list)
{
    // FNotifier is null until Follow. Reports during a reset are dropped; TournamentReset attaches
    // the list afterwards.
    const TTournament *t = FNotifier ? FNotifier->Tournament() : nullptr;
    if (!t || !list || FNotifier->Resetting())
        return;
    // Bound again on the first report after a failed reset.
    if (!FList)
        FList = FSource.Shown(*t);
    // The reported list and the shown one may be different objects: the first only triggers the
    // recount, the second gives the number.
    if (list == FSource.Reported(*t))
        SetRowCount(FSource.Shown(*t)->Count());
}

void TMatchListModel::SetColumns(std::vector<TMatchColumn> columns)
{
    beginResetModel();
    FColumns = std::move(columns);
    endResetModel();
}

// No TMatchColumnTag value is 0, so an out-of-range column ends in MatchCellText's empty text.
int TMatchListModel::ColumnTag(int column) const
{
    if (column < 0 || column >= int(FColumns.size()))
        return 0;
    return FColumns[size_t(column)].Tag;
}

// Gives -1 when the columns lack the tag, as for mcScore outside the finished list.
int TMatchListModel::ColumnOfTag(int tag) const
{
    for (size_t i = 0; i < FColumns.size(); ++i)
        if (FColumns[i].Tag == tag)
            return int(i);
    return -1;
}

// Emits nothing, so rows already painted keep their draw names until the view asks again.
void TMatchListModel::SetDrawNamesEventFirst(bool AEventFirst)
{
    FDrawNamesEventFirst = AEventFirst;
}

QString TMatchListModel::ShownText(const TMatch &match, int tag) const
{
    if (tag == mcDraw && FDrawNamesEventFirst)
        return match.Draw() ? match.Draw()->DrawNameEventFirst() : QString();
    return MatchCellText(match, tag);
}

void TMatchListModel::SetRowCount(int count)
{
    beginResetModel();
    FRowCount = FList ? std::max(count, 0) : 0;
    endResetModel();
}

TMatch *TMatchListModel::MatchAt(int row) const
{
    // FRowCount is what the views were told, and the list may have shrunk since: told 10 with 8
    // left, rows 8 and 9 give null.
    if (!FList || row < 0 || row >= FRowCount || row >= FList->Count())
        return nullptr;
    return FList->Get(row);
}

int TMatchListModel::RowOf(const TMatch *match) const
{
    if (!match)
        return -1;
    for (int row = 0; row < FRowCount; ++row)
        if (MatchAt(row) == match)
            return row;
    return -1;
}

int TMatchListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : FRowCount;
}

int TMatchListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(FColumns.size());
}

QVariant TMatchListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    // Answered before the match lookup, so a column's tag is known even for a row without a match.
    if (role == TagRole)
        return ColumnTag(index.column());
    TMatch *match = MatchAt(index.row());
    if (!match)
        return QVariant();
    switch (role) {
    case MatchRole:
        // The receiver casts the void pointer back to TMatch. It points at the tournament's own
        // record, so it must not be kept across a reset.
        return QVariant::fromValue(static_cast<void *>(match));
    case Qt::DisplayRole:
        return ShownText(*match, ColumnTag(index.column()));
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(FColumns[size_t(index.column())].Alignment | Qt::AlignVCenter);
    default:
        return QVariant();
    }
}

QVariant TMatchListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= int(FColumns.size()))
        return QVariant();
    if (role == Qt::DisplayRole)
        return FColumns[size_t(section)].Caption;
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(FColumns[size_t(section)].Alignment | Qt::AlignVCenter);
    return QVariant();
}

namespace {

QString OfficialText(const TOfficial *official)
{
    if (!official)
        return QString();
    QString text = official->FLName();
    // A country code of GER adds " (GER)" after the name; without a country the name stands alone.
    if (official->Country)
        text += QStringLiteral(" (%1)").arg(official->Country->Code);
    return text;
}

} // namespace

QString MatchCellText(const TMatch &match, int tag)
{
    switch (tag) {
    case mcTime:
        return match.PlayTimeAsString();
    case mcDraw:
        return match.Draw() ? match.Draw()->DrawName() : QString();
    case mcRound:
        return match.RoundName;
    case mcMatchNr:
        return match.MatchNrStr();
    // Team1 and Team2 are the sides as shown: a reversed match's side 2
    // first.
    case mcSide1:
        return match.Team1(false, false, true);
    case mcSide2:
        return match.Team2(false, false, true);
    case mcCourt:
        return match.Court() ? match.Court()->Name : QString();
    case mcLocation:
        return match.CalcLocation() ? match.CalcLocation()->Name : QString();
    case mcOfficial1:
        return OfficialText(match.Official1());
    case mcOfficial2:
        return OfficialText(match.Official2());
    case mcScore:
        return ShownScore(match);
    case mcDuration:
        // A duration under 1 leaves the cell blank; 45 shows as "45".
        return match.Duration() >= 1 ? QString::number(match.Duration()) : QString();
    // mcIcon, mcNote, mcPrinted and tag 0 end here: they have no text.
    default:
        return QString();
    }
}

Qt::ItemFlags TMatchListModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags result = QAbstractTableModel::flags(index);
    if (index.isValid() && MatchAt(index.row()))
        result |= Qt::ItemIsDragEnabled;
    return result;
}
