// Paints the scoreboard, the station's windows and sample draw sheets and
// writes them as PNG files into the folder given (docs/screenshots/ by
// scripts/screenshots.sh); the sample reports go into the second folder as
// PDF and spreadsheet files. main() lists what is made. Runs headless.
//
//   QT_QPA_PLATFORM=offscreen fx_screenshots docs/screenshots

#include "judo/demo_contest.h"
#include "judo/manual_judo_clock.h"
#include "reports/band_report_sample.h"
#include "reports/cards/report_match_cards.h"
#include "reports/signs/match_sign.h"
#include "screenshots/shots.h"
#include "support/child_lifetime.h"

#include "common/c_numbers.h"
#include "common/program_folder.h"
#include "hostlink/log_files.h"
#include "hostlink/wire/fxmc_base.h"
#include "judo/contest/judo_match.h"
#include "judo/scoreboard/judo_screen.h"
#include "judo/scoreboard/scoreboard_painter.h"
#include "judo/weighin/weight_check.h"
#include "model/base/lists.h"
#include "model/competition/entry.h"
#include "model/competition/event.h"
#include "model/competition/scoring_format.h"
#include "model/competition/stage_entry.h"
#include "model/draws/draw.h"
#include "model/draws/draw_generator.h"
#include "model/draws/match.h"
#include "model/draws/match_list.h"
#include "model/draws/match_result.h"
#include "model/people/official.h"
#include "model/people/player.h"
#include "model/schedule/court.h"
#include "model/schedule/match_selection.h"
#include "model/schedule/tournament_day.h"
#include "model/tournament/tournament.h"
#include "model/tournament/tournament_information.h"
#include "model/vocabulary/report_column.h"
#include "model/vocabulary/set_types.h"
#include "model/vocabulary/sports.h"
#include "platform/image_list.h"
#include "platform/program_faces.h"
#include "platform/program_helpers.h"
#include "reports/core/report_exports.h"
#include "reports/core/report_preview.h"
#include "reports/lists/matches_per_day.h"
#include "reports/lists/matches_spreadsheet.h"
#include "reports/lists/player_matches.h"
#include "reports/sheets/score_sheet_report.h"
#include "state/configuration.h"
#include "station/controls/court_overview.h"
#include "station/controls/score_edit_box.h"
#include "station/controls/station_icons.h"
#include "station/forms/login_dialog.h"
#include "station/forms/match_properties.h"
#include "station/main/main_window.h"
#include "station/pages/match_list_view.h"
#include "station/session/station_session.h"
#include "tools/sample-tournament/sample_tournament.h"
#include "views/common/messages.h"
#include "views/draws/data/draw_sheet_plan.h"
#include "views/draws/dravo_draw.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QSaveFile>
#include <QSpinBox>
#include <QTabBar>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

QImage Board(TJudoMatch &judo, int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    QPainter p(&image);
    TScoreboardPainter painter;
    painter.Paint(p, judo, w, h, false);
    return image;
}

// A tennis final being entered: two sets played, the second to a
// tie-break, the editor on side 2 of the deciding set.
QImage ScoreEntry()
{
    TTournament tournament;
    tournament.InitSport(SportTennis, ttRacquet);
    TScoringFormat *format = tournament.ScoringFormats->Add();
    format->NumSets = 3;
    format->SetType = SetTypeDefault;
    format->LastSetType = SetTypeMatchTieBreak10;

    TImageList flags(21, 14);
    QImage strip;
    LoadGraphicFromDataFile(strip, QStringLiteral("flags.bmp"));
    flags.AddStrip(strip);

    QWidget page;
    page.setFixedSize(300, 92);
    TScoreEditBox box(&page);
    box.setGeometry(8, 8, 284, 76);
    box.ImageList = &flags;
    box.AutoComplete = true;
    box.TieBreak = true;
    box.SetSetSize(24);
    box.SetScoringFormat(format);
    box.SetT1P1Name(QStringLiteral("Lotte de Vries"));
    box.T1P1Flag = 131; // NED
    box.SetT2P1Name(QStringLiteral("Marta Ruiz"));
    box.T2P1Flag = 59; // ESP
    box.Score.Set(1, 1, 6);
    box.Score.Set(1, 2, 4);
    box.Score.Set(2, 1, 6);
    box.Score.Set(2, 2, 7);
    box.Score.Set(2, 3, 5);
    box.Score.Set(3, 1, 10);
    box.Score.Set(3, 2, 8);
    box.SetWinner(1);
    page.show();
    box.SetFocus();
    box.DoEnd();
    return page.grab().toImage();
}

// The court overview with a free court and one busy with each kind of
// match: men's, women's and other singles, men's, women's, mixed and other
// doubles.
QImage BusyCourts()
{
    TTournament tournament;
    TTournament *previous = CurrentTournament;
    CurrentTournament = &tournament;
    TImageList small(16, 16), large(32, 32);
    FillStationImages(small, large);
    struct TKind {
        const char *Name;
        int EventType, Gender;
    };
    const TKind kinds[] = {{"Free", 0, 0}, {"MS", 1, 1}, {"WS", 1, 2}, {"S", 1, 0},
                           {"MD", 2, 1},   {"WD", 2, 2}, {"XD", 2, 3}, {"D", 2, 0}};
    int id = 1;
    for (const TKind &k : kinds) {
        TCourt *court = tournament.Courts->Add();
        court->ID = id;
        court->Name = QString::fromLatin1(k.Name);
        if (k.EventType != 0) {
            TEvent *event = tournament.Events->Add();
            event->ID = id;
            event->EventType = k.EventType;
            event->Gender = k.Gender;
            TDraw *draw = tournament.Draws->Add();
            draw->ID = id;
            draw->Event = event;
            TMatch *match = tournament.Matches->Add();
            match->ID = id;
            match->SetDraw(draw);
            court->Match = match;
        }
        ++id;
    }
    TCourtOverview overview;
    overview.SetImageList(&large);
    overview.SetCourtImageIndex(siCourt);
    overview.SetCourtBusyImageIndex(siCourtBusy);
    overview.resize(2 * 4 + 8 * 38, 10);
    overview.SetTournament(&tournament);
    overview.CalcSize();
    const QImage image = overview.grab().toImage();
    overview.SetTournament(nullptr);
    CurrentTournament = previous;
    return image.scaled(image.size() * 2, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// The match dialog over the main window, for the first scheduled match
// between two entries: a result being typed in.
// A judo pool of the sample with results entered for all but its last
// pairing: the grid of pairings, the standings below, the promotion
// places (the first two) and the relegation place (the last) in grey.
QImage JudoPoolSheet()
{
    TTournament tournament;
    BuildSample(TSampleSport::Judo, tournament, {});
    TDraw *pool = nullptr;
    for (TDraw *d : *tournament.Draws)
        if (d->IsRoundRobin() && d->Matches.Count() > 0 && (!pool || d->DrawSize > pool->DrawSize))
            pool = d;
    if (!pool)
        return {};
    pool->NumEntriesUp = 2;
    pool->NumEntriesDown = 1;
    std::vector<TMatch *> pairings;
    for (TMatch *m : pool->Matches)
        if (m->IsMatch() && !m->ReverseHomeAway)
            pairings.push_back(m);
    std::sort(pairings.begin(), pairings.end(),
              [](const TMatch *a, const TMatch *b) { return a->Planning < b->Planning; });
    for (size_t i = 0; i + 1 < pairings.size(); ++i) {
        TMatch *m = pairings[i];
        if (m->Winner() != 0)
            continue;
        TMatchResultInput input;
        input.Source = TMatchResultSource::Scoreboard;
        input.Winner = i % 3 == 1 ? 2 : 1;
        input.Scores.Set(1, input.Winner, i % 2 == 0 ? 10 : 1);
        EnterMatchResult(*m, input, 46000.5);
    }
    TDravoDraw sheet;
    sheet.Build(pool, DrawSheetPlans(*pool).front());
    sheet.resize(sheet.TotalColWidth() + 4, sheet.TotalRowHeight() + 4);
    sheet.show();
    QApplication::processEvents();
    return sheet.grab().toImage();
}

QImage MatchDialog(TfrmMain &window)
{
    TTournament &tournament = *CurrentTournament;
    TMatch *match = nullptr;
    for (int i = 0; i < tournament.ScheduledMatches.Count() && !match; ++i) {
        TMatch *m = tournament.ScheduledMatches.Get(i);
        if (m->Winner() == 0 && m->Entry1() && m->Entry2())
            match = m;
    }
    if (!match)
        return QImage();
    TMatchDialogImages images;
    images.Small = &window.SmallImages();
    images.Large = &window.LargeImages();
    images.Flags = &window.FlagImages();
    images.MatchIcon = window.MatchIcon();
    images.CourtListIcon = window.CourtListIcon();
    images.HighlightImageBase = window.HighlightImageBase();
    TfrmMatchProperties dialog(&window, &tournament, images);
    dialog.SetMatch(match);
    dialog.ScoreEditBox1->Score.Set(1, 1, 21);
    dialog.ScoreEditBox1->Score.Set(1, 2, 17);
    dialog.ScoreEditBox1->Score.Set(2, 1, 19);
    dialog.ScoreEditBox1->Score.Set(2, 2, 21);
    dialog.ScoreEditBox1->Score.Set(3, 1, 21);
    dialog.ScoreEditBox1->Score.Set(3, 2, 16);
    dialog.SetWinnerFromScore();
    dialog.udDuration->setValue(48);
    dialog.udShuttles->setValue(5);
    dialog.resize(dialog.sizeHint().expandedTo(QSize(560, 0)));
    dialog.show();
    QApplication::processEvents();
    return dialog.grab().toImage();
}

// The main window after a login to fixtra-host serving a sample
// tournament: the tournament fetched and imported, the lists filled; with
// a dialog name also the match dialog.
bool LoggedIn(TSampleSport sport, const QDir &folder, const char *name, const char *dialogName = nullptr,
              const std::function<bool(TfrmMain &)> &more = nullptr)
{
    QTemporaryDir scratch;
    const QString document = scratch.filePath(QStringLiteral("sample.xml"));
    {
        QSaveFile file(document);
        if (!file.open(QIODevice::WriteOnly) || file.write(WriteSampleDocument(sport, TSampleOptions())) < 0 ||
            !file.commit())
            return false;
    }
    QProcess host;
    child_lifetime::EndWithTest(host);
    host.start(QStringLiteral(FX_FIXTRA_HOST),
               {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--address"), QStringLiteral("127.0.0.1"),
                QStringLiteral("--password"), QStringLiteral("demo"), QStringLiteral("--tournament"), document});
    QByteArray out;
    while (!out.contains('\n') && host.waitForReadyRead(10000))
        out += host.readAllStandardOutput();
    const QByteArray line = out.left(out.indexOf('\n')).trimmed();
    if (!line.startsWith("listening on ")) {
        std::fprintf(stderr, "fx_screenshots: fixtra-host did not start\n");
        return false;
    }
    TStationOptions options = ScratchStationOptions(scratch);
    options.ServerPort = line.mid(13).toInt();
    bool ok = false;
    {
        TStationSession session(options);
        TfrmMain window(session);
        window.setGeometry(0, 0, 1148, 700);
        window.show();
        // What an accepted login leaves: the host and the password.
        session.Configuration().FXServer = QStringLiteral("127.0.0.1");
        session.HostLink().SetPassword(QStringLiteral("demo"));
        window.RequestTournament();
        QApplication::processEvents();
        ok = SaveShot(window.grab().toImage(), folder, name);
        if (dialogName)
            ok &= SaveShot(MatchDialog(window), folder, dialogName);
        if (more)
            ok &= more(window);
    }
    host.kill();
    host.waitForFinished(10000);
    return ok;
}

// The draws page of a logged-in window with a match shown in its draw
// ("Show Draw"): a pool's match or a knock-out's, a finished one of the
// largest such draw where there is one, so that results show.
bool DrawsPage(TfrmMain &window, bool pool, const QDir &folder, const char *name)
{
    const TTournament &t = *CurrentTournament;
    const TMatchList *lists[] = {&t.FilteredFinishedMatches, &t.FilteredScheduledMatches,
                                 &t.FilteredUnscheduledMatches};
    TMatch *match = nullptr;
    for (const TMatchList *list : lists) {
        for (int i = 0; i < list->Count(); ++i) {
            TMatch *m = list->Get(i);
            if (!m->Draw() || !m->Draw()->Event || m->Draw()->IsRoundRobin() != pool)
                continue;
            if (!match || m->Draw()->DrawSize > match->Draw()->DrawSize)
                match = m;
        }
        if (match)
            break;
    }
    if (!match) {
        std::fprintf(stderr, "fx_screenshots: no match for %s\n", name);
        return false;
    }
    window.ShowMatchInDraw(match);
    QApplication::processEvents();
    return SaveShot(window.grab().toImage(), folder, name);
}

// The sample reports of a real day, from the badminton sample document as
// the station imported it (the day's matches filed, played or not): the
// first day's match cards (six a page, with their numbers and clubs), the
// signs of its first three matches, the whole day's matches per day (time
// order, country beside the names), the player matches of the first
// twelve players with matches to play, and the workbook of the
// unscheduled matches and every day.
bool ImportedDayReports(TTournament &ATournament, const QDir &AReports)
{
    if (!QDir().mkpath(AReports.path()) || ATournament.TournamentDays->Count() == 0)
        return false;
    bool ok = true;
    TMatchSelectionInput input;
    input.Days.push_back(ATournament.TournamentDays->Items(0));
    input.FromTime = 0;
    input.ToTime = EncodeTime(23, 59, 59, 999);
    TMatchList firstDay;
    SelectMatches(ATournament, input, firstDay);
    {
        TqrMatchCards cards;
        cards.ShowMatchNr = true;
        cards.ShowExtraInfo = 4;
        cards.Init(firstDay);
        ok &= ExportThroughPreview(cards, AReports, "match-cards.pdf");
    }
    {
        TMatchList signs;
        for (int i = 0; i < 3 && i < firstDay.Count(); ++i)
            signs.Add(firstDay.GetMatch(i));
        const int info = ATournament.ScoreSheetInfo;
        ATournament.ScoreSheetInfo = 4;
        TqrMatchSigns report(&ATournament);
        report.ShowRound = true;
        report.Init(signs);
        ok &= ExportThroughPreview(report, AReports, "match-signs.pdf");
        ATournament.ScoreSheetInfo = info;
    }
    TReportColumns columns(&ATournament);
    columns.InitMatchColumns(&ATournament);
    TReportColumnList fields;
    for (const int id : {1, 6, 2, 3, 7, 4, 5, 10, 11, 9})
        if (TReportColumn *column = columns.ItemByID(id))
            fields.Add(column);
    TPrintMatchesChoice choice;
    choice.Tournament = &ATournament;
    choice.Fields = &fields;
    choice.Extra = meCountry;
    choice.Days = {ATournament.TournamentDays->Items(0)};
    try {
        TMatchList matches;
        CollectPrintMatches(choice, 0, EncodeTime(23, 59, 59, 999), matches);
        SortPrintMatches(matches, false);
        TqrMatchesPerDay perDay(&ATournament);
        perDay.ShowCountry = true;
        perDay.ShowSeed = true;
        perDay.AddColumns(fields, matches);
        perDay.Init(&matches);
        ok &= ExportThroughPreview(perDay, AReports, "matches-per-day.pdf");

        TPlayerList players;
        for (TPlayer *p : *ATournament.Players) {
            TMatchList toPlay;
            p->MatchesToPlay(toPlay, false, false);
            if (toPlay.Count() > 0)
                players.Add(p);
            if (players.Count() >= 12)
                break;
        }
        TqrPlayerMatches playerMatches(&ATournament);
        playerMatches.Init(&players);
        ok &= ExportThroughPreview(playerMatches, AReports, "player-matches.pdf");

        choice.Days.clear();
        choice.Days.push_back(nullptr);
        for (const TTournamentDay *day : *ATournament.TournamentDays)
            choice.Days.push_back(day);
        const QString sheetPath = AReports.filePath(QStringLiteral("matches.xlsx"));
        ExportMatchesSpreadsheet(choice, sheetPath);
        if (QFileInfo::exists(sheetPath)) {
            std::printf("%s\n", qPrintable(sheetPath));
        } else {
            std::fprintf(stderr, "fx_screenshots: cannot write %s\n", qPrintable(sheetPath));
            ok = false;
        }
    } catch (const EReportExportError &error) {
        std::fprintf(stderr, "fx_screenshots: %s\n", error.what());
        ok = false;
    }
    return ok;
}

// The sample reports, exported the way the preview's buttons export them
// (the save dialog answered with the file in AReports), and the preview
// window of the band report.
bool SampleReports(const QDir &AScreens, const QDir &AReports)
{
    if (!QDir().mkpath(AReports.path()))
        return false;
    bool ok = true;
    StationMessages().ShowMessage = [&ok](TMsgDlgType, const QString &text) {
        std::fprintf(stderr, "fx_screenshots: %s\n", qPrintable(text));
        ok = false;
    };
    TBandReportSample report;
    TQRDravoPreview preview(report);
    preview.Prepare();
    preview.setGeometry(0, 0, 1148, 800);
    preview.show();
    preview.SelectPage(2);
    QApplication::processEvents();
    ok &= SaveShot(preview.grab().toImage(), AScreens, "report-preview.png");
    ok &= ExportFromPreview(preview, "Export PDF", AReports, "band-report.pdf");
    StationMessages().ShowMessage = nullptr;
    return ok;
}

// Score sheets of the badminton sample's first two open matches, put on
// courts with an umpire: as badminton sheets, and as tennis sheets (two
// faces a match), exported through the preview's "Export PDF".
bool ScoreSheetReports(const QDir &AReports)
{
    if (!QDir().mkpath(AReports.path()))
        return false;
    bool ok = true;
    TTournament t;
    TTournament *previous = CurrentTournament;
    CurrentTournament = &t;
    TSampleOptions options;
    options.Players = 40;
    BuildBadmintonSample(t, options);
    if (t.TournamentInformation)
        t.TournamentInformation->Referee = QStringLiteral("Rita Visser");
    t.ScoreSheetInfo = 4;
    t.Website = QStringLiteral("www.spring-open.example");
    TOfficial *umpire = t.Officials->Add();
    umpire->FirstName = QStringLiteral("Una");
    umpire->Name = QStringLiteral("de Groot");
    TMatchList list;
    for (TMatch *m : *t.Matches)
        if (list.Count() < 2 && m->IsMatch() && m->IsPlayable() && m->Winner() == 0 && m->Entry1() && m->Entry2()) {
            m->SetPlayTime(t.TournamentDays->Items(0)->Date + EncodeTime(10, 0) + list.Count() * EncodeTime(0, 30));
            if (TCourt *court = t.Courts->Items(list.Count()))
                m->SetCourt(court);
            m->SetOfficial1(umpire);
            list.Add(m);
        }
    const TConfiguration configuration;
    const auto exportSheets = [&](int ASport, const char *AName) {
        t.Sport = static_cast<unsigned char>(ASport);
        TqrScoreSheet report(t, configuration, ProgramFolder());
        report.SetMatchList(&list);
        ok &= ExportThroughPreview(report, AReports, AName);
    };
    exportSheets(SportBadminton, "score-sheets-badminton.pdf");
    exportSheets(SportTennis, "score-sheets-tennis.pdf");
    PreviewDialogs() = TPreviewDialogs();
    CurrentTournament = previous;
    return ok;
}

// The sheets of a draw painted whole at zoom 100, one under the other.
QImage DrawSheets(TDraw *draw)
{
    std::vector<QImage> parts;
    int width = 0;
    int height = 0;
    for (const TDrawSheetPlan &plan : DrawSheetPlans(*draw)) {
        TDravoDraw sheet;
        sheet.Build(draw, plan);
        sheet.SetScrollBars(DravoTable::ssNone);
        sheet.SetBorderStyle(DravoTable::bsNone);
        sheet.resize(sheet.TotalColWidth(), sheet.TotalRowHeight());
        sheet.setAttribute(Qt::WA_DontShowOnScreen);
        sheet.show();
        QImage part(sheet.viewport()->size(), QImage::Format_RGB32);
        sheet.viewport()->render(&part);
        width = std::max(width, part.width());
        height += part.height() + (parts.empty() ? 0 : 24);
        parts.push_back(part);
    }
    QImage image(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    int y = 0;
    for (const QImage &part : parts) {
        p.drawImage(0, y, part);
        y += part.height() + 24;
    }
    return image;
}

// The judo sample's first knock-out with repechage (its main sheet and its
// repechage sheet), and a badminton knock-out of 64 lines with byes and
// four seeds made from the sample's largest event.
bool DrawSheetPictures(const QDir &folder, const QDir &reports)
{
    bool ok = true;
    {
        TTournament t;
        BuildSample(TSampleSport::Judo, t, {});
        TDraw *repechage = nullptr;
        for (TDraw *d : *t.Draws)
            if (!repechage && d->DrawType == 1 && d->Consolation == 6 && d->DrawSize >= 8 && d->Matches.Count() > 0)
                repechage = d;
        ok &= repechage && SaveShot(DrawSheets(repechage), folder, "draw-judo-repechage.png");
    }
    {
        TTournament t;
        BuildSample(TSampleSport::Badminton, t, {});
        QHash<TEvent *, std::vector<TEntry *>> byEvent;
        TEvent *largest = nullptr;
        for (TEntry *e : *t.Entries) {
            if (!e->Event() || e->Event()->IsDoubles())
                continue;
            std::vector<TEntry *> &list = byEvent[e->Event()];
            list.push_back(e);
            if (!largest || list.size() > byEvent[largest].size())
                largest = e->Event();
        }
        std::vector<TEntry *> entries = byEvent.value(largest);
        // Fewer entries than lines: the byes go to the top seeds' opponents.
        if (entries.size() > 52)
            entries.resize(52);
        TEventDrawPlan plan;
        plan.DrawType = 1;
        plan.DrawSize = 64;
        TDraw *draw = largest ? GenerateEventDraw(largest, entries, plan) : nullptr;
        if (draw) {
            draw->Name = QStringLiteral("Seeded 64");
            const struct {
                int Line, Seed1, Seed2;
            } seeds[] = {{1, 1, 0}, {64, 2, 0}, {17, 3, 4}, {48, 3, 4}};
            for (const auto &seed : seeds) {
                TMatch *line = draw->EntryMatchByLineNr(seed.Line);
                if (!line || !line->Entry())
                    continue;
                TStageEntry *se = t.StageEntries->Add();
                se->SetStage(draw->Stage);
                se->SetEntry(line->Entry());
                se->Seed1 = seed.Seed1;
                se->Seed2 = seed.Seed2;
            }
            draw->ForwardByes();
        }
        ok &= draw && SaveShot(DrawSheets(draw), folder, "draw-badminton-64.png");
        ok &= draw && DrawSheetOnPaper(draw, folder, reports);
    }
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Numbers in files the C way, as the program writes them.
    UseCNumbersInFiles();
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans")));
    const QDir folder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs/screenshots"));
    if (!QDir().mkpath(folder.path()))
        return 1;
    SetProgramFolder(QStringLiteral(FX_PROGRAM_DIR "/"));
    // The program's own faces, as the station loads them at its start.
    LoadProgramFaces(ProgramFacesFolder());
    // The station's own title, as the station sets it: what the sample
    // reports name as their creator and most as their title.
    SetApplicationTitle(ApplicationTitle());
    const QDir reports(argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("docs/reports"));

    TDemoContest demo;
    TManualJudoClock clock;
    TJudoMatch judo(&clock);
    TJudoSettings settings;
    settings.JudoShowCountry = true;
    settings.JudoShowDistrict = true;
    settings.JudoShowMatNr = true;
    settings.JudoMatNr = 2;
    judo.SettingsSource = [&settings] { return settings; };
    bool ok = true;

    // Running: a waza-ari and a shido, the clock going.
    judo.Init(demo.Semi1);
    judo.SetPause(false);
    judo.StartClock();
    clock.Advance(83'000);
    judo.IncWazari1();
    judo.IncShido2();
    clock.Advance(1'000);
    ok &= SaveShot(Board(judo, 1920, 1080), folder, "scoreboard-running.png");

    // Golden score: the regular time over with equal scores.
    judo.Init(demo.Semi1);
    judo.IncShido1();
    judo.IncShido2();
    judo.StartClock();
    clock.Advance(240'000 + 40);
    ok &= SaveShot(Board(judo, 1920, 1080), folder, "scoreboard-golden-score.png");

    // Winner: side 2 by hantei in golden score, the name shown.
    judo.Init(demo.Semi1);
    judo.StartClock();
    clock.Advance(30'000);
    judo.IncWazari2();
    judo.IncHantei2();
    while (!judo.BlinkStatus)
        clock.Advance(100);
    ok &= SaveShot(Board(judo, 1920, 1080), folder, "scoreboard-winner.png");

    // The operator window during a hold-down of side 1.
    {
        TConfiguration configuration;
        TfrmJudoScreen screen(configuration, ProgramFolder(), nullptr);
        screen.JudoMatch = &judo;
        judo.OnPaintScoreBoard = [&screen](TJudoMatch *) { screen.PaintScoreboard(); };
        judo.OnToggleMatchClock = [&screen](TJudoMatch *) { screen.ToggleMatchClock(); };
        judo.OnNewMatch = [&screen](TJudoMatch *) { screen.NewMatch(); };
        judo.Init(demo.Semi1);
        // The size of a small station screen, whatever the headless one is.
        screen.setGeometry(0, 0, 1280, 800);
        screen.show();
        judo.StartClock();
        clock.Advance(50'000);
        judo.IncShido2();
        judo.StartHoudGreep1();
        clock.Advance(7'000);
        screen.UpdateClockButtons();
        ok &= SaveShot(screen.grab().toImage(), folder, "operator-window.png");
        judo.OnPaintScoreBoard = judo.OnToggleMatchClock = judo.OnNewMatch = nullptr;
    }

    ok &= SaveShot(ScoreEntry(), folder, "score-entry.png");
    ok &= SaveShot(BusyCourts(), folder, "busy-courts.png");
    ok &= SaveShot(JudoPoolSheet(), folder, "judo-pool-sheet.png");
    // The main window as it starts, before the first login: its logs and
    // settings go to a folder of its own, its server to any free port.
    {
        QTemporaryDir scratch;
        TStationSession session(ScratchStationOptions(scratch));
        TfrmMain window(session);
        window.setGeometry(0, 0, 1148, 700);
        window.show();
        QApplication::processEvents();
        ok &= SaveShot(window.grab().toImage(), folder, "main-window.png");
    }
    // The judo sample's Scheduled tab, then its weigh-in page and the
    // weight check over it, and the login dialog.
    ok &= LoggedIn(TSampleSport::Judo, folder, "main-window-judo.png", nullptr, [&folder](TfrmMain &window) {
        window.ShowPage(TfrmMain::PageWeighIn);
        QApplication::processEvents();
        bool saved = SaveShot(window.grab().toImage(), folder, "weigh-in.png");
        TfrmWeightCheck check(CurrentTournament, &window,
                              [&window](int index) { return window.SmallImages().Image(index); });
        check.show();
        QApplication::processEvents();
        saved &= SaveShot(check.grab().toImage(), folder, "weight-check.png");
        TfrmLogin login(window.Session().Configuration(), &window);
        login.show();
        QApplication::processEvents();
        saved &= SaveShot(login.grab().toImage(), folder, "login-dialog.png");
        login.hide();
        saved &= DrawsPage(window, true, folder, "draws-page-pool.png");
        saved &= RoundRobinResultsShot(window, folder);
        return saved;
    });
    ok &= LoggedIn(TSampleSport::Badminton, folder, "main-window-badminton.png", "match-dialog.png",
                   [&folder, &reports](TfrmMain &window) {
                       return DrawsPage(window, false, folder, "draws-page-knockout.png") &&
                              DrawsDeskShots(window, folder) && ImportedDayReports(*CurrentTournament, reports);
                   });
    ok &= SampleReports(folder, reports);
    ok &= ScoreSheetReports(reports);
    ok &= DrawSheetPictures(folder, reports);
    ok &= PlayerShots(folder);
    ok &= ReceiptReports(reports);
    return ok ? 0 : 1;
}
