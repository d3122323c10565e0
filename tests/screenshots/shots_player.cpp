// The pictures of the "&Player" menu's windows on the badminton sample:
// the select-player dialog with a search typed, and the matches of a
// player with two of them booked at one time (both rows red).

#include "screenshots/shots.h"

#include "model/draws/match.h"
#include "model/draws/match_list.h"
#include "model/people/player.h"
#include "model/tournament/tournament.h"
#include "station/forms/player_matches.h"
#include "station/forms/select_player.h"
#include "station/main/main_window.h"
#include "station/reports/report_launcher.h"
#include "station/session/station_session.h"
#include "tools/sample-tournament/sample_tournament.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

// The first player with at least AMinMatches matches still to play in two
// draws, and his list;
// one of them moved to the time of a scheduled one of the other draw, so
// that the picture shows a collision.
TPlayer *PlayerWithACollision(TTournament &ATournament, TMatchList &AMatches, int AMinMatches)
{
    for (TPlayer *p : *ATournament.Players) {
        p->MatchesToPlay(AMatches, false, false);
        if (AMatches.Count() < AMinMatches)
            continue;
        for (int i = 0; i < AMatches.Count(); ++i) {
            TMatch *scheduled = AMatches.Get(i);
            if (scheduled->PlayTime() == 0)
                continue;
            for (int j = 0; j < AMatches.Count(); ++j) {
                TMatch *other = AMatches.Get(j);
                if (other->Draw() != scheduled->Draw()) {
                    other->SetPlayTime(scheduled->PlayTime());
                    AMatches.Sort();
                    return p;
                }
            }
        }
    }
    return nullptr;
}

} // namespace

bool PlayerShots(const QDir &AFolder)
{
    QTemporaryDir scratch;
    TStationSession session(ScratchStationOptions(scratch));
    TfrmMain window(session);
    TTournament &tournament = session.Tournament();
    BuildBadmintonSample(tournament, TSampleOptions());
    window.ApplySport(tournament.Sport);
    tournament.ClassifyAllMatches();

    TMatchList matches;
    // Best with a match that collides with nothing beside the two that do.
    TPlayer *player = PlayerWithACollision(tournament, matches, 3);
    if (!player)
        player = PlayerWithACollision(tournament, matches, 2);
    if (!player) {
        std::fprintf(stderr, "fx_screenshots: no player with matches in two draws\n");
        return false;
    }
    bool ok = true;
    {
        TfrmSelectPlayer dialog(tournament, &window, &window.SmallImages());
        dialog.edtName->setText(player->Name.left(3).toLower());
        dialog.show();
        dialog.edtName->deselect();
        QApplication::processEvents();
        ok &= SaveShot(dialog.grab().toImage(), AFolder, "select-player.png");
    }
    {
        std::unique_ptr<TfrmPlayerMatches> made = window.ReportLauncher().MakePlayerMatches(&window);
        TfrmPlayerMatches &dialog = *made;
        dialog.Player = player;
        dialog.MatchList = &matches;
        dialog.show();
        QApplication::processEvents();
        // The red rows show best unselected.
        dialog.SelectRow(-1);
        QApplication::processEvents();
        ok &= SaveShot(dialog.grab().toImage(), AFolder, "player-matches.png");
    }
    return ok;
}
