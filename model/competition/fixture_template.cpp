/*
 * Checks a round-robin template for consistency and stamps it onto the matches of a draw. Both
 * jobs walk the template's row list in its stored order, and that order matters: the log refers to
 * rows by position, and repeated pairings are told apart by how often they have occurred so far.
 * Execute does not call Validate, so a caller wanting only checked templates has to validate
 * first. Rows reach their matches through a planning number built from the two team numbers; a row
 * whose match is not found is passed over.
 */
#include "model/competition/fixture_template.h"

#include "common/text_compare.h"
#include "model/competition/entry.h"
#include "model/competition/fixture_template_item.h"
#include "model/draws/draw.h"
#include "model/draws/match.h"
#include "model/draws/match_list.h"
#include "model/people/club.h"
#include "model/people/player.h"
#include "model/tournament/record_protocol.h"
#include "model/tournament/tournament.h"
#include "model/vocabulary/draw_types.h"

#include <map>
#include <utility>
#include <vector>

namespace {

// Templates come from the host: a draw size or leg count beyond these is
// no template anybody plays, and would only make Validate's tables grow
// without bound.
constexpr int MaxTemplateTeams = 512;
// With both limits reached, 512 teams and 64 legs, a schedule has 64 * 511 = 32704 rounds, so the
// products in Validate stay far inside the range of int.
constexpr int MaxTemplateLegs = 64;

void LogLine(QString &log, const QString &line)
{
    log += line;
    log += QLatin1Char('\r');
}

} // namespace

// ---------------------------------------------------------------------------
// TFixtureTemplate

void TFixtureTemplate::Save()
{
    SaveRecord(this, &TTournamentEvents::OnSaveFixtureTemplate);
}

void TFixtureTemplate::Delete()
{
    // The row is taken off the list before its own Delete runs, so the loop advances even if that
    // row's back pointer names no template or another one.
    while (TFixtureTemplateItem *item = FixtureTemplateItems.First()) {
        FixtureTemplateItems.RemoveAll(item);
        item->Delete();
    }
    // Without a tournament the rows are already gone, but no draw is touched, no event fires and
    // the record is not freed.
    TTournament *t = Tournament();
    if (!t)
        return;
    // Draws have to let go of the template before it is freed below, or they would keep a dangling
    // pointer.
    for (TDraw *d : *t->Draws) {
        if (d->FixtureTemplate == this) {
            d->FixtureTemplate = nullptr;
            d->Save();
        }
    }
    DeleteRecord(this, &TTournamentEvents::OnDeleteFixtureTemplate);
    t->FixtureTemplates->Remove(this); // frees this template
}

// Tallies the rows in one pass, then compares the tallies with what a full round robin needs. Only
// bad team numbers, a team playing twice in a round, and wrong pair totals or home counts raise
// ValidationErrors. Bad rounds or stages and unexpected match counts are just logged, so the
// result can be true while the log has text.
bool TFixtureTemplate::Validate()
{
    ValidationLog.clear();
    ValidationErrors = 0;

    const int n = DrawSize;
    const int legs = Stages;
    // Negative sizes must be stopped here because n becomes a vector size below.
    if (n < 0 || n > MaxTemplateTeams || legs < 0 || legs > MaxTemplateLegs) {
        LogLine(ValidationLog, QStringLiteral("Template has %1 teams and %2 legs").arg(n).arg(legs));
        ++ValidationErrors;
        return false;
    }
    // An odd number of teams needs as many rounds as the next even number, with one team idle each
    // round. For 5 teams and 2 legs: evenN 6, 10 rounds, 2 matches per round, 8 matches per team.
    const int evenN = n + (n % 2);
    const int rounds = legs * (evenN - 1);
    const int perRound = n / 2;
    const int perTeam = (n - 1) * legs;

    // One extra slot lets round and team numbers, which start at 1, index directly. With 0 teams
    // rounds is zero or negative, hence the max.
    std::vector<int> roundCount(static_cast<size_t>(std::max(rounds, 0)) + 1, 0);
    std::vector<int> teamCount(static_cast<size_t>(n) + 1, 0);
    // teamRound[team][round], home[i][j]: home matches of i against j.
    std::map<std::pair<int, int>, int> teamRound;
    std::map<std::pair<int, int>, int> home;

    int k = 0;
    for (const TFixtureTemplateItem *row : FixtureTemplateItems) {
        // Null rows are counted too, so the logged number is the position in the list; rowNumbers
        // counts the same way.
        ++k;
        if (!row)
            continue;
        const bool validRound = row->Round >= 1 && row->Round <= rounds;
        if (validRound)
            ++roundCount[static_cast<size_t>(row->Round)];
        else
            LogLine(ValidationLog, QStringLiteral("Row %1 has invalid round nr. (%2)").arg(k).arg(row->Round));
        if (row->Stage < 1 || row->Stage > legs)
            LogLine(ValidationLog, QStringLiteral("Row %1 has invalid stage nr. (%2)").arg(k).arg(row->Stage));
        // Skipping such a row keeps the teamCount indexes in range and keeps the row out of the
        // pair tallies. Its round has already been counted.
        if (row->Team1 < 1 || row->Team1 > n || row->Team2 < 1 || row->Team2 > n) {
            LogLine(ValidationLog, QStringLiteral("Row %1 has invalid team1 or team2").arg(k));
            ++ValidationErrors;
            continue;
        }
        ++home[{row->Team1, row->Team2}];
        ++teamCount[static_cast<size_t>(row->Team1)];
        ++teamCount[static_cast<size_t>(row->Team2)];
        if (!validRound)
            continue;
        for (int team : {row->Team1, row->Team2}) {
            // Each match beyond the first is reported, so three matches in one round give two
            // errors. A row with the same team on both sides is also caught here, as its second
            // increment reaches 2.
            if (++teamRound[{team, row->Round}] >= 2) {
                LogLine(ValidationLog,
                        QStringLiteral("Team %1 has more than 1 match in round %2").arg(team).arg(row->Round));
                ++ValidationErrors;
            }
        }
    }

    for (int round = 1; round <= rounds; ++round) {
        const int count = roundCount[static_cast<size_t>(round)];
        if (count != perRound)
            LogLine(ValidationLog,
                    QStringLiteral("Round %1 has %2 matches (%3 expected).").arg(round).arg(count).arg(perRound));
    }
    for (int team = 1; team <= n; ++team) {
        const int count = teamCount[static_cast<size_t>(team)];
        if (count != perTeam)
            LogLine(ValidationLog,
                    QStringLiteral("Team %1 has %2 matches (%3 expected).").arg(team).arg(count).arg(perTeam));
    }

    // Looks up with find because operator[] would insert an entry for each pair that never meets.
    auto homeCount = [&](int i, int j) {
        const auto it = home.find({i, j});
        return it != home.end() ? it->second : 0;
    };
    // The row numbers of the rows with home team i and away team j (and,
    // with both, the reverse too), each preceded by two blanks.
    auto rowNumbers = [&](int i, int j, bool both) {
        QString s;
        int nr = 0;
        for (const TFixtureTemplateItem *row : FixtureTemplateItems) {
            ++nr;
            if (!row)
                continue;
            if ((row->Team1 == i && row->Team2 == j) || (both && row->Team1 == j && row->Team2 == i))
                s += QStringLiteral("  ") + QString::number(nr);
        }
        return s;
    };
    // Home matches within a pair may differ by at most one: 2 legs allow only 1, while 3 legs
    // allow 1 or 2.
    const int allowedLow = legs / 2, allowedHigh = (legs + 1) / 2;
    auto allowed = [&](int h) { return h == allowedLow || h == allowedHigh; };
    for (int i = 1; i <= n; ++i) {
        for (int j = i + 1; j <= n; ++j) {
            const int hij = homeCount(i, j), hji = homeCount(j, i);
            const int total = hij + hji;
            if (total != legs) {
                LogLine(ValidationLog,
                        QStringLiteral("Team %1 and team %2 play each other %3 times (%4 expected) Lines: ")
                                .arg(i)
                                .arg(j)
                                .arg(total)
                                .arg(legs) +
                            rowNumbers(i, j, true));
                ++ValidationErrors;
                // Home balance is judged only when the total is right. Then both counts add up to
                // legs, so an unbalanced pair such as 3 and 1 in 4 legs fails both tests below and
                // adds two errors.
                continue;
            }
            if (!allowed(hij)) {
                LogLine(ValidationLog,
                        QStringLiteral("Team %1 plays team %2 home %3 times. Lines: ").arg(i).arg(j).arg(hij) +
                            rowNumbers(i, j, false));
                ++ValidationErrors;
            }
            if (!allowed(hji)) {
                LogLine(ValidationLog,
                        QStringLiteral("Team %1 plays team %2 home %3 times. Lines: ").arg(j).arg(i).arg(hji) +
                            rowNumbers(j, i, false));
                ++ValidationErrors;
            }
        }
    }
    return ValidationErrors == 0;
}

void TFixtureTemplate::Execute(TDraw *draw)
{
    if (!draw)
        return;
    // In these draw types the same home and away pair can occur more than once, so the team
    // numbers alone do not identify a match.
    const bool repeated = draw->DrawType == DrawTypeRoundRobin3Times || draw->DrawType == DrawTypeRoundRobin4Times ||
                          draw->DrawType == DrawTypeRoundRobin5Times || draw->DrawType == DrawTypeRoundRobin6Times;
    std::map<std::pair<int, int>, int> earlier;
    for (const TFixtureTemplateItem *row : FixtureTemplateItems) {
        if (!row)
            continue;
        // Each earlier occurrence of the same ordered pair adds the draw's size. In a draw of 4,
        // the first 3-1 row gives 3001 and the second 3005; 1-3 is counted separately. The count
        // rises even when no match is found, so later rows keep their numbers.
        int planning = row->Team1 * 1000 + row->Team2;
        if (repeated)
            planning += earlier[{row->Team1, row->Team2}]++ * draw->DrawSize;
        TMatch *m = draw->Matches.ItemByDrawPlanning(draw->ID, planning);
        if (!m)
            continue;
        m->SetPlayTime(0);
        m->Stage = row->Stage;
        m->FixtureMatchNr = row->matchNr;
        m->matchNr = row->matchNr;
        m->TeamLocation = row->Location;
        m->RoundNr = row->Round;
        m->ReverseHomeAway = false;
        // Code 0 picks the first available of the draw's location, the preferred location of the
        // home entry's first player, and that player's club location. If none applies, the match
        // keeps the location it had.
        if (row->Location == 0) {
            const TEntry *entry = m->Entry1();
            TPlayer *player = entry ? entry->Player1() : nullptr;
            if (draw->Location)
                m->SetLocation(draw->Location);
            else if (player && player->PreferredLocation1)
                m->SetLocation(player->PreferredLocation1);
            else if (player && player->Club())
                m->SetLocation(player->Club()->Location);
        }
        // The reverse match carries the same numbers and is marked as the swapped view. The test
        // against m keeps a match that is its own reverse from having its flag turned back to
        // true.
        if (TMatch *mirror = m->GetReverseMatch(); mirror && mirror != m) {
            mirror->SetPlayTime(0);
            mirror->Stage = m->Stage;
            mirror->FixtureMatchNr = m->FixtureMatchNr;
            mirror->matchNr = m->FixtureMatchNr;
            mirror->TeamLocation = m->TeamLocation;
            mirror->RoundNr = m->RoundNr;
            mirror->ReverseHomeAway = true;
        }
    }
    // Runs once after the loop, when all rows have been applied.
    draw->InitRoundNames();
    if (TTournament *t = draw->Tournament())
        t->ClassifyMatches(draw->Matches);
}

// ---------------------------------------------------------------------------
// TFixtureTemplates

TFixtureTemplate *TFixtureTemplates::FindName(const QString &name) const
{
    // Trimming serves only this emptiness test; the comparison uses the name as given, so
    // surrounding blanks count.
    if (name.trimmed().isEmpty())
        return nullptr;
    for (TFixtureTemplate *f : *this)
        if (SameText(f->Name, name))
            return f;
    return nullptr;
}
