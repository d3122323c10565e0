#include "hostlink/tournament_import.h"

#include "hostlink/station_memory.h"

#include "hostlink/wire/fxmc_frame.h"
#include "hostlink/wire/fxmc_xml.h"
#include "hostlink/wire/read_runner.h"
#include "model/base/message_service.h"
#include "model/competition/event.h"
#include "model/draws/draw.h"
#include "model/people/country.h"
#include "model/schedule/court.h"
#include "model/schedule/location.h"
#include "model/tournament/tournament.h"
#include "model/tournament/tournament_information.h"
#include "model/vocabulary/rule.h"
#include "state/configuration.h"
#include "xml/dravo_flat.h"
#include "xml/simple_xml.h"

#include <QLocale>

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace {

// Setting IDs of the Settings group.
enum : int {
    SetTournamentCode = 1000,
    SetTournamentName = 1001,
    SetTournamentType = 1002,
    SetCheckInType = 1003,
    SetSport = 1004,
    SetProgramValue1005 = 1005,
    SetProgramValue1006 = 1006,
    SetClubName = 1007,
    SetWebsite = 1008,
    SetOrganization = 1009,
    SetShowFirstCheckIn = 1010,
    SetCheckNextMatchWarned = 1011,
    SetTournamentWebsite = 1091,
    SetCity = 1092,
    SetCountry = 1093,
    SetWeekOf = 1094,
    SetPointsType = 1101,
    SetStandingRules = 1102,
    SetNoLoserPointsWalkover = 1103,
    SetPointsMatchWon = 1111,
    SetPointsMatchLost = 1112,
    SetPointsMatchDraw = 1113,
    SetPointsSetWon1 = 1121,
    SetPointsSetWon2 = 1122,
    SetPointsSetWon3 = 1123,
    SetPointsSetLost1 = 1131,
    SetPointsSetLost2 = 1132,
    SetPointsSetLost3 = 1133,
    SetPointsSetDraw = 1141,
    SetFeeType = 1201,
    SetFeeCalculation = 1202,
    SetFee1 = 1211,
    SetFee2 = 1212,
    SetFee3 = 1213,
    SetShowWomenFirst = 1301,
    SetOfficialNeutrality = 1302,
    SetPlayerBreakTime = 1303,
    SetScoreSheetInfo = 1304,
    SetNaamDisplay = 1901,
    SetShowMatchFlags = 1902,
    SetShowMatchColors = 1903,
};

Currency MoneyItem(const TDravoFlatDoc &doc, TDravoFlatDoc::TNode node, QLatin1StringView id)
{
    return Currency::FromDouble(doc.GetItemAsFloat(node, id));
}

// The kind of records a content too large for its text was refused for:
// the first group of the Tournament group that holds more records than
// its text could spell, each record the sparsest of its kind, found by a
// scan of the text's tags that builds nothing. "records" when no group
// is (the elements lie elsewhere, or deeper).
QString OverBudgetKind(QByteArrayView text)
{
    const std::vector<TImportRecordGroup> &rows = ImportRecordGroups();
    std::vector<bool> seen(rows.size(), false);
    const char *const begin = text.data();
    const char *const end = begin + text.size();
    // Past the first occurrence of what at or after p (end when none).
    const auto past = [end](const char *p, QByteArrayView what) {
        const QByteArrayView rest(p, end - p);
        const qsizetype at = rest.indexOf(what);
        return at < 0 ? end : p + at + what.size();
    };
    // Past the '>' of the tag at p, a quoted value's '>' passed over.
    const auto tagEnd = [end](const char *p) {
        char quote = 0;
        for (; p < end; ++p) {
            const char c = *p;
            if (quote) {
                if (c == quote)
                    quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                return p + 1;
            }
        }
        return end;
    };
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    int depth = 0;
    const char *groupStart = nullptr;
    int row = -1;
    qint64 records = 0;
    for (const char *p = begin; p < end;) {
        p = static_cast<const char *>(std::memchr(p, '<', size_t(end - p)));
        if (!p || p + 1 >= end)
            break;
        const char next = p[1];
        if (next == '/') {
            p = tagEnd(p + 2);
            if (--depth < 0)
                break;
            if (depth == 0 && row >= 0) {
                const TImportRecordGroup &r = rows[size_t(row)];
                if (records * r.RecordCost > ImportSmallGroupCost && (p - groupStart) < records * r.SparsestRecord)
                    return QString(r.Words);
                row = -1;
            }
            continue;
        }
        if (next == '!') {
            const QByteArrayView rest(p, end - p);
            p = rest.startsWith("<!--")        ? past(p + 4, "-->")
                : rest.startsWith("<![CDATA[") ? past(p + 9, "]]>")
                                               : tagEnd(p + 2);
            continue;
        }
        if (next == '?') {
            p = past(p + 2, "?>");
            continue;
        }
        // A start tag: whether it closes itself; at the top, a group's ID.
        const char *const tag = p;
        p = tagEnd(p + 1);
        const bool closed = p - tag >= 3 && p[-2] == '/';
        if (depth == 1 && row >= 0) {
            ++records;
        } else if (depth == 0 && !closed && p - tag > 7 &&
                   QByteArrayView(tag + 1, 5).compare("GROUP", Qt::CaseInsensitive) == 0 && space(tag[6])) {
            // The value of its ID attribute (ID=" or ID=').
            const QByteArrayView attributes(tag + 6, p - tag - 6);
            QByteArrayView id;
            for (qsizetype i = 0; i + 3 < attributes.size(); ++i) {
                if (space(attributes[i]) && (attributes[i + 1] | 0x20) == 'i' && (attributes[i + 2] | 0x20) == 'd' &&
                    attributes[i + 3] == '=' && i + 4 < attributes.size()) {
                    const char quote = attributes[i + 4];
                    const qsizetype close = attributes.indexOf(quote, i + 5);
                    if ((quote == '"' || quote == '\'') && close > i + 4)
                        id = attributes.sliced(i + 5, close - i - 5);
                    break;
                }
            }
            for (size_t r = 0; r < rows.size(); ++r) {
                if (seen[r] || !rows[r].Parent.isEmpty() || rows[r].SparsestRecord <= 0 ||
                    id.compare(QByteArrayView(rows[r].Group.data(), rows[r].Group.size()), Qt::CaseInsensitive) != 0)
                    continue;
                seen[r] = true;
                row = int(r);
                groupStart = tag;
                records = 0;
                break;
            }
        }
        if (!closed)
            ++depth;
    }
    return QStringLiteral("records");
}

} // namespace

TXMLNode *ReplyTournamentNode(const TFXMCXml &reply)
{
    if (!reply.HasRoot())
        return nullptr;
    TXMLNode *result = reply.GetGroup(reply.XmlRoot(), QStringLiteral("Result"));
    return result ? reply.GetGroup(result, QStringLiteral("Tournament")) : nullptr;
}

qint64 ImportMemoryCeiling(qint64 stationMemory)
{
    return std::clamp(stationMemory / 4, ImportMemoryFloor, ImportMemoryCap);
}

qint64 ImportMemoryCeiling()
{
    // Read once: a container's limit does not change under a running
    // station often enough to read it at every fetch.
    static const qint64 ceiling = ImportMemoryCeiling(StationMemory(PhysicalMemory(), ControlGroupMemoryLimit()));
    return ceiling;
}

QString ImportTooManyMessage(qint64 count, const QString &kind, qint64 most)
{
    const QLocale english(QLocale::English);
    return QStringLiteral("The tournament document holds %1 %2, more than this station takes of one kind (%3). "
                          "The current tournament was kept.")
        .arg(english.toString(count), kind, english.toString(most));
}

QString ImportTooLargeMessage(const std::vector<std::pair<qint64, QString>> &kinds, qint64 bytes)
{
    const QLocale english(QLocale::English);
    QStringList parts;
    for (const auto &[count, words] : kinds)
        parts << english.toString(count) + QLatin1Char(' ') + words;
    const qint64 megabytes = (bytes + 999'999) / 1'000'000;
    return QStringLiteral("The tournament document is larger than this station can hold: its %1 need about %2 MB. "
                          "The current tournament was kept.")
        .arg(parts.join(QStringLiteral(" and ")), english.toString(megabytes));
}

QString ImportTooLargeBesideMessage(const std::vector<std::pair<qint64, QString>> &kinds, qint64 bytes, qint64 open,
                                    qint64 ceiling)
{
    const QLocale english(QLocale::English);
    QStringList parts;
    for (const auto &[count, words] : kinds)
        parts << english.toString(count) + QLatin1Char(' ') + words;
    const auto megabytes = [&english](qint64 b) { return english.toString((b + 999'999) / 1'000'000); };
    return QStringLiteral("The tournament document is larger than this station can hold beside the tournament it "
                          "shows: its %1 need about %2 MB, and the tournament shown takes about %3 MB, more than the "
                          "%4 MB the station may use. The current tournament was kept.")
        .arg(parts.join(QStringLiteral(" and ")), megabytes(bytes), megabytes(open),
             english.toString(ceiling / 1'000'000));
}

QString ImportOverBudgetMessage(const QString &kind)
{
    return QStringLiteral(
               "The tournament document holds more %1 than its size allows. The current tournament was kept.")
        .arg(kind);
}

QString ImportTooDeepMessage()
{
    return QStringLiteral("The tournament document nests its elements deeper than the station reads (more than %1 "
                          "levels). The current tournament was kept.")
        .arg(TDravoFlatDoc::MaxDepth);
}

bool ReplyTournamentComplete(const TFXMCXml &reply)
{
    // The tolerant parser keeps what it read of a text that stops early;
    // only the end tags tell a whole document from a cut one.
    const TXMLNode *tournament = ReplyTournamentNode(reply);
    return tournament && tournament->EndTagSeen() && tournament->Parent() && tournament->Parent()->EndTagSeen() &&
           reply.XmlRoot() && reply.XmlRoot()->EndTagSeen();
}

TTournamentImport::TTournamentImport(TTournament &tournament, TConfiguration &configuration)
    : FTournament(tournament), FConfiguration(configuration)
{
}

void TTournamentImport::LogLine(const QString &text) const
{
    if (Hooks.Log)
        Hooks.Log(text);
}

void TTournamentImport::ApplySport(int sport)
{
    TTournament &t = Target();
    t.InitSport(sport & 0xFF, ttRacquet);
    // A tournament built beside the open one has no events of its own: the
    // open one announces the sport's change once it holds the new content.
    if (&t != &FTournament)
        Notify([this] {
            if (FTournament.OnChangeSport)
                FTournament.OnChangeSport(&FTournament);
        });
}

void TTournamentImport::Notify(std::function<void()> step)
{
    if (FBuilding)
        FDeferred.push_back(std::move(step));
    else
        step();
}

void TTournamentImport::ImportTournament(const TFXMCXml &reply)
{
    // Memory runs out, if at all, before the new tournament takes the
    // open one's place (its records are built beside it).
    FSwapped = false;
    try {
        ImportReply(reply);
    } catch (const std::bad_alloc &) {
        if (FSwapped)
            throw;
        throw ETournamentImportError(ImportOutOfMemoryText);
    }
}

void TTournamentImport::ImportReply(const TFXMCXml &reply)
{
    TXMLNode *tournamentNode = ReplyTournamentNode(reply);
    if (!tournamentNode)
        throw ETournamentImportError(ImportNoTournamentText);
    // A content too large for its text was not read at all.
    if (const TDravoFlatDoc *flat = reply.FlatContent(*tournamentNode); flat && flat->OverBudget()) {
        qsizetype from = 0;
        qsizetype to = 0;
        const QByteArray source = tournamentNode->DeferredSource(from, to);
        throw ETournamentImportError(
            ImportOverBudgetMessage(OverBudgetKind(QByteArrayView(source).sliced(from, to - from))));
    }
    if (!ReplyTournamentComplete(reply))
        throw ETournamentImportError(ImportIncompleteText);
    // The whole tournament is read from one flat document: the one read
    // as the reply was loaded, else (the flat form did not take its text)
    // one of the reply's tree, parsed now within the reply's memory budget.
    if (const TDravoFlatDoc *flat = reply.FlatContent(*tournamentNode)) {
        ImportTournament(*flat);
        return;
    }
    TDravoFlatDoc doc(reply.LocalFormatSettings, ReadRunner());
    MaterializeNetworkContent(*tournamentNode);
    if (reply.XmlDoc()->NestedTooDeep())
        throw ETournamentImportError(ImportTooDeepMessage());
    if (!doc.ParseChildrenOf(*tournamentNode)) {
        if (doc.TooDeep())
            throw ETournamentImportError(ImportTooDeepMessage());
        throw EXMLError("The tournament could not be read.");
    }
    // The reply's tree is held beside the flat copy while the records are
    // built: it counts against the ceiling with them.
    struct THeld {
        qint64 &Held;
        ~THeld() { Held = 0; }
    } held{FTreeHeld};
    FTreeHeld = reply.XmlDoc()->MemoryUsed();
    ImportTournament(doc);
}

void TTournamentImport::ImportTournament(const TDravoFlatDoc &doc)
{
    // What the model would tell the operator while the import runs (a
    // value the station cannot use) goes to the log and is gathered, so
    // that no box stops the import once per record; one summary follows.
    QStringList notices;
    {
        TMessageService &service = MessageService();
        struct TGather {
            TMessageService &Service;
            std::function<void(const QString &)> Held;
            ~TGather() { Service.ShowMessage = std::move(Held); }
        } gather{service, std::move(service.ShowMessage)};
        service.ShowMessage = [this, &notices](const QString &text) {
            notices << text;
            if (notices.size() <= ImportLoggedNotices)
                LogLine(QStringLiteral("Import notice: ") + text);
        };
        ImportDocument(doc);
    }
    if (notices.size() > ImportLoggedNotices)
        LogLine(ImportNoticesNotLoggedLine(int(notices.size()) - ImportLoggedNotices));
    if (!notices.isEmpty() && Hooks.Notices)
        Hooks.Notices(notices);
}

QString ImportNoticesNotLoggedLine(int count)
{
    return QStringLiteral("Import notice: and %1 more values the station cannot use, left out").arg(count);
}

void TTournamentImport::ImportDocument(const TDravoFlatDoc &doc)
{
    TTournament &live = FTournament;
    const int locationFilterID = live.LocationFilter() ? live.LocationFilter()->ID : -1;
    const int courtFilterID = live.CourtFilter() ? live.CourtFilter()->ID : -1;

    FSwapped = false;
    // The new tournament is built beside the open one, which stays as it
    // is until the document has been read whole: a refused document (over
    // what the station can hold, or anything else that raises) changes nothing.
    auto built = std::make_unique<TTournament>();
    built->CopySettingsFrom(live);
    FDeferred.clear();
    FBuilding = true;
    FTarget = built.get();
    struct TBuildEnd {
        TTournamentImport &Import;
        ~TBuildEnd()
        {
            Import.FBuilding = false;
            Import.FTarget = nullptr;
        }
    };
    try {
        const TBuildEnd buildEnd{*this};
        BuildTournament(doc, *built);
    } catch (const std::bad_alloc &) {
        FDeferred.clear();
        throw ETournamentImportError(ImportOutOfMemoryText);
    } catch (...) {
        FDeferred.clear();
        throw;
    }
    std::vector<std::function<void()>> deferred;
    deferred.swap(FDeferred);

    if (Hooks.EmptySendQueues)
        Hooks.EmptySendQueues();
    // Announced once; the reset ends however the rest ends.
    if (Hooks.TournamentAboutToReset)
        Hooks.TournamentAboutToReset();
    struct TResetEnd {
        const std::function<void()> &Reset;
        ~TResetEnd()
        {
            if (Reset)
                Reset();
        }
    } resetEnd{Hooks.TournamentReset};
    live.SwapContent(*built);
    FSwapped = true;
    // The old records go now, before anything looks at the new ones.
    built.reset();
    // What the next import counts beside the document it reads.
    live.ImportedMemory = FMemoryCharged;

    if (Hooks.InstallDisplayHooks)
        Hooks.InstallDisplayHooks(live);
    // What the settings told the station, in document order.
    for (const auto &step : deferred)
        step();
    if (Hooks.InstallSaveHooks)
        Hooks.InstallSaveHooks(live);

    live.ClassifyAllMatches();
    live.InitIsPlaying();
    // The pools' standings from the results just read (the places the
    // host sent stay over them), so that a sheet shows its table before
    // the first result is entered here.
    live.Draws->CalculateRanking();
    // Each event's state from what was read (entries, draws, schedule,
    // results): the events tree and the reports show it from the start,
    // not only after the first change.
    for (TEvent *event : *live.Events)
        event->UpdateStatus();

    live.SetLocationFilter(locationFilterID >= 1 ? live.Locations->ItemByID(locationFilterID) : nullptr);
    live.SetCourtFilter(courtFilterID >= 1 ? live.Courts->ItemByID(courtFilterID) : nullptr);
}

void TTournamentImport::BuildTournament(const TDravoFlatDoc &doc, TTournament &t)
{
    const TDravoFlatDoc::TNode tournamentNode = doc.Root();
    t.TournamentInformations->Init();

    // The open tournament's sport set-up only when the document names no
    // sport, so that its settings act in document order on either.
    bool hasSport = false;
    doc.ForEachChild(doc.Group(tournamentNode, QLatin1StringView("Settings")), [&](TDravoFlatDoc::TNode child) {
        if (doc.GetItemAsInteger(child, QLatin1StringView("ID")) == SetSport)
            hasSport = true;
    });
    KeepSettings(hasSport);
    ReadSettings(doc, tournamentNode);
    // Built for the document's sport and organisation, so that each of
    // their country codes resolves.
    InitCountries(t);

    ReadRecordGroups(doc, tournamentNode);
}

void TTournamentImport::KeepSettings(bool documentNamesSport)
{
    TTournament &t = Target();
    const TTournament &open = FTournament;
    if (&t == &open)
        return;
    // The settings' values came over with the tournament's own
    // (CopySettingsFrom); the name lives in the tournament information,
    // which the new tournament has made afresh. The tournament code, the
    // settings 1005 and 1006 and the configuration's values are not the
    // tournament's and stay as they are.
    if (open.TournamentInformation && t.TournamentInformation)
        t.TournamentInformation->TournamentName = open.TournamentInformation->TournamentName;
    if (documentNamesSport)
        return;
    // No sport in the document: the open tournament's sport, set up again
    // for the new tournament's own lists, with the open one's standing
    // rules in their order.
    ApplySport(t.Sport);
    TRuleList order;
    for (const TRule *rule : open.RuleList) {
        TRule *kept = t.Rules->ItemByID(rule->RuleID);
        if (!kept || order.Contains(kept))
            continue;
        kept->Active = rule->Active;
        order.Add(kept);
    }
    for (TRule *rule : t.RuleList)
        if (!order.Contains(rule))
            order.Add(rule);
    t.RuleList.Assign(order);
}

void TTournamentImport::ReadSettings(const TDravoFlatDoc &doc, int tournamentNode)
{
    TTournament &t = Target();
    const QLatin1StringView value("Value");
    doc.ForEachChild(doc.Group(tournamentNode, QLatin1StringView("Settings")), [&](TDravoFlatDoc::TNode s) {
        auto str = [&] { return doc.GetItemAsString(s, value); };
        auto num = [&] { return doc.GetItemAsInteger(s, value); };
        auto flag = [&] { return doc.GetItemAsBoolean(s, value); };
        auto money = [&] { return MoneyItem(doc, s, value); };
        switch (doc.GetItemAsInteger(s, QLatin1StringView("ID"))) {
        case SetTournamentCode:
            Notify([this, code = str()] {
                if (Hooks.SetTournamentCode)
                    Hooks.SetTournamentCode(code);
            });
            break;
        case SetTournamentName:
            if (!t.TournamentInformation)
                t.TournamentInformations->Init();
            t.TournamentInformation->TournamentName = str();
            break;
        case SetTournamentType:
            t.TournamentType = num();
            break;
        case SetCheckInType:
            t.CheckInType = num();
            break;
        case SetSport:
            ApplySport(num());
            break;
        case SetProgramValue1005:
            Notify([this, value = num()] { ProgramValue1005 = value; });
            break;
        case SetProgramValue1006:
            Notify([this, value = num()] { ProgramValue1006 = value; });
            break;
        case SetClubName:
            t.ClubName = str();
            break;
        case SetWebsite:
            t.Website = str();
            break;
        case SetOrganization:
            t.Organization = num();
            break;
        case SetShowFirstCheckIn:
            t.ShowFirstCheckIn = flag();
            break;
        case SetCheckNextMatchWarned:
            t.CheckNextMatchWarned = flag();
            break;
        case SetTournamentWebsite:
            t.TournamentWebsite = str();
            break;
        case SetCity:
            t.City = str();
            break;
        case SetCountry:
            t.Country = str();
            break;
        case SetWeekOf:
            t.WeekOf = doc.GetItemAsDateTime(s, value);
            break;
        case SetPointsType:
            t.PointsType = static_cast<TPointsType>(num());
            break;
        case SetStandingRules:
            t.SetStandingRules(str());
            break;
        case SetNoLoserPointsWalkover:
            t.NoLoserPointsWalkover = flag();
            break;
        case SetPointsMatchWon:
            t.PointsMatchWon = num();
            break;
        case SetPointsMatchLost:
            t.PointsMatchLost = num();
            break;
        case SetPointsMatchDraw:
            t.PointsMatchDraw = num();
            break;
        case SetPointsSetWon1:
            t.PointsSetWon1 = num();
            break;
        case SetPointsSetWon2:
            t.PointsSetWon2 = num();
            break;
        case SetPointsSetWon3:
            t.PointsSetWon3 = num();
            break;
        case SetPointsSetLost1:
            t.PointsSetLost1 = num();
            break;
        case SetPointsSetLost2:
            t.PointsSetLost2 = num();
            break;
        case SetPointsSetLost3:
            t.PointsSetLost3 = num();
            break;
        case SetPointsSetDraw:
            t.PointsSetDraw = num();
            break;
        case SetFeeType:
            t.FeeType = num();
            break;
        case SetFeeCalculation:
            t.FeeCalculation = num();
            break;
        case SetFee1:
            t.Fee1 = money();
            break;
        case SetFee2:
            t.Fee2 = money();
            break;
        case SetFee3:
            t.Fee3 = money();
            break;
        case SetShowWomenFirst:
            t.SetShowWomenFirst(num());
            break;
        case SetOfficialNeutrality:
            t.OfficialNeutrality = flag();
            break;
        case SetPlayerBreakTime:
            t.PlayerBreakTime = num();
            break;
        case SetScoreSheetInfo:
            t.ScoreSheetInfo = num();
            break;
        case SetNaamDisplay:
            t.PlayerNameFormat = num();
            Notify([this, value = t.PlayerNameFormat] { FConfiguration.NaamDisplay = value; });
            break;
        case SetShowMatchFlags:
            Notify([this, value = flag()] { FConfiguration.ShowMatchFlags = value; });
            break;
        case SetShowMatchColors:
            Notify([this, value = flag()] { FConfiguration.ShowMatchColors = value; });
            break;
        default:
            break;
        }
    });
}
