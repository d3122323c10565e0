// The match in the forms the exports and prints need: the XML element of
// the result feeds (with its rubbers), the press sentences and the lines
// of the match's order-of-play cell. Every text value written into XML is
// escaped; nothing here changes the model.

#include "model/draws/match_export.h"

#include "model/base/date_texts.h"
#include "model/base/xml_text.h"
#include "model/competition/entry.h"
#include "model/competition/event.h"
#include "model/draws/draw.h"
#include "model/draws/match.h"
#include "model/draws/sub_match.h"
#include "model/people/club.h"
#include "model/people/country.h"
#include "model/people/official.h"
#include "model/people/player.h"
#include "model/schedule/court.h"
#include "model/tournament/tournament.h"
#include "model/vocabulary/sports.h"

#include <utility>

namespace {

const QString CRLF = QStringLiteral("\r\n");

// The text starts with a blank, so calls can be chained straight after an element name. Both
// values go into a single arg call, so a percent sign with a digit inside a value is not taken for
// a placeholder.
QString Attr(const QString &name, const QString &value)
{
    return QStringLiteral(" %1=\"%2\"").arg(name, XmlAttributeText(value));
}

QString Attr(const QString &name, int value)
{
    return Attr(name, QString::number(value));
}

QString CountryCode(const TCountry *c)
{
    return c ? c->Code : QString();
}

// One player group of the match element.
struct TGroup {
    QString Last, First, Middle, MemberID, Country;
    bool Asian = false;
};

// Without a player the group stays empty, and its attributes are then written with empty values
// instead of being left out.
TGroup GroupOf(const TPlayer *p)
{
    TGroup g;
    if (p) {
        g.Last = p->Name;
        g.First = p->FirstName;
        g.Middle = p->MiddleName;
        g.MemberID = p->MemberID;
        g.Country = CountryCode(p->Country);
        g.Asian = p->HasAsianName;
    }
    return g;
}

// The score statuses that earn the WO attribute, for matches and rubbers alike.
bool IsWalkoverStatus(int status)
{
    return status == 1 || status == 6 || status == 8 || status == 15;
}

bool IsDoublesEvent(const TMatch &m)
{
    const TDraw *d = m.Draw();
    return d && d->Event && d->Event->IsDoubles();
}

const TStage *DrawStage(const TMatch &m)
{
    return m.Draw() ? m.Draw()->Stage : nullptr;
}

// Seeds are kept by stage, so the stage of the match's draw decides which one is shown.
QString SeedText(const TMatch &m, const TEntry *e)
{
    return e ? e->StageSeed(DrawStage(m)) : QString();
}

bool EntryHasSeed(const TMatch &m, const TEntry *e)
{
    return e && e->HasStageSeed(DrawStage(m), false);
}

// A rubber has no exchange flag of its own here: it follows its match, and without a match it is
// not reversed.
bool Reversed(const TSubMatch &s)
{
    return s.Match && s.Match->ReverseHomeAway;
}

// The result of a rubber as the exports write it, read from the rubber:
// its winner, score status, score texts and the first five sets.
struct TRubberResult {
    int Winner = 0;
    int ScoreStatus = 0;
    QString Score;
    QString ReverseScore;
    int Sets[5][2] = {};
};

// GetScores counts sets and sides from 1 while Sets counts from 0, so the first set's score for
// side 2 lands in Sets[0][1]. The result is kept in team order; the writers exchange the sides
// themselves.
TRubberResult RubberResult(const TSubMatch &rubber)
{
    TRubberResult result;
    result.Winner = rubber.Winner;
    result.ScoreStatus = rubber.ScoreStatus;
    result.Score = rubber.Score();
    result.ReverseScore = rubber.ReverseScore();
    for (int set = 0; set < 5; ++set) {
        result.Sets[set][0] = rubber.GetScores(set + 1, 1);
        result.Sets[set][1] = rubber.GetScores(set + 1, 2);
    }
    return result;
}

// A missing player or an unknown format gives an empty text, so the sentence is still built.
QString PressName(const TPlayer *p, int nameFormat)
{
    if (!p)
        return QString();
    switch (nameFormat) {
    case 0:
        return p->FLName();
    case 1:
        return p->InitialName();
    case 2:
        return p->Name;
    default:
        return QString();
    }
}

QString PressExtra(const TPlayer *p, int extra)
{
    if (!p)
        return QString();
    switch (extra) {
    case 6:
        return p->State;
    case 7:
        return CountryCode(p->Country);
    case 15:
        return p->Club() ? p->Club()->Name : QString();
    default:
        return QString();
    }
}

// The order-of-play extra X of a player by the OOPExtra setting.
QString OOPExtraText(const TPlayer *p, int oopExtra)
{
    auto wrap = [](const QString &s) { return QStringLiteral(" (%1)").arg(s); };
    // The player must not be null here; OOPLine has tested that before it calls.
    switch (oopExtra) {
    case 1:
        return p->Country ? wrap(p->Country->Code) : QString();
    case 2:
        return wrap(p->MemberID);
    case 3:
        return p->Club() ? wrap(p->Club()->Name) : QString();
    case 4:
        return wrap(p->State);
    case 5:
        return p->County ? wrap(p->County->Code) : QString();
    default:
        return QString();
    }
}

// The official must exist. As Attr brings its own leading blank, the name that ends in a blank
// yields the two blanks of the second element.
QString OfficialElement(const TOfficial *o, int nr)
{
    const QString name = nr == 1 ? QStringLiteral("<OFFICIAL") : QStringLiteral("<OFFICIAL ");
    return name + Attr(QStringLiteral("N"), o->Name) + Attr(QStringLiteral("F"), o->FirstName) +
           Attr(QStringLiteral("M"), o->MiddleName) + Attr(QStringLiteral("C"), CountryCode(o->Country)) +
           Attr(QStringLiteral("ID"), nr) + QStringLiteral(" />");
}

// Writes the scores in the order given; the caller has to exchange them first when the match is
// reversed.
QString SetLine(int s1, int s2)
{
    return QStringLiteral("    <SET") + Attr(QStringLiteral("S1"), s1) + Attr(QStringLiteral("S2"), s2) +
           QStringLiteral("/>") + CRLF;
}

} // namespace

// ---------------------------------------------------------------------------
// The match element

QString TMatch::AsXML() const
{
    const TTournament *t = Tournament();
    const TEvent *event = FDraw ? FDraw->Event : nullptr;
    // The opening tag stays open until the closing bracket is added further down, so whatever is
    // an attribute has to be appended before that.
    QString xml = QStringLiteral("  <MATCH") + Attr(QStringLiteral("ID"), ID) +
                  Attr(QStringLiteral("E"), event ? event->FullName() : QString()) +
                  Attr(QStringLiteral("EID"), event ? event->ID : 0) + Attr(QStringLiteral("R"), RoundName) +
                  Attr(QStringLiteral("D"), event && event->IsDoubles() ? 1 : 0);
    if (FCourt)
        xml += Attr(QStringLiteral("CT"), FCourt->Name);

    // Players A and B of each side; a side without entry shows its caption
    // as seen without the home and away exchange.
    TGroup sides[2][2];
    // sides is filled in entry order, whatever the home and away exchange; the exchange is applied
    // once, when groups is set up.
    for (int side = 0; side < 2; ++side) {
        const TEntry *e = side == 0 ? Entry1() : Entry2();
        if (e) {
            sides[side][0] = GroupOf(e->Player1());
            sides[side][1] = GroupOf(e->Player2());
        } else {
            // When reversed, side 0 takes the Team2 caption and side 1 the Team1 caption. The
            // exchange below then puts side 1 first, so the Team1 caption comes out in front
            // either way.
            const bool first = (side == 0) != ReverseHomeAway;
            sides[side][0].Last = first ? Team1(false, false, false) : Team2(false, false, false);
        }
    }
    const int home = ReverseHomeAway ? 1 : 0;
    // Four groups in output order, home pair first. With home 1 they are sides[1][0], sides[1][1],
    // sides[0][0] and sides[0][1].
    const TGroup *groups[4] = {&sides[home][0], &sides[home][1], &sides[1 - home][0], &sides[1 - home][1]};
    for (int n = 0; n < 4; ++n) {
        const QString d = QString::number(n + 1);
        const TGroup &g = *groups[n];
        xml += Attr(u'N' + d, g.Last) + Attr(u'F' + d, g.First) + Attr(u'M' + d, g.Middle) +
               Attr(u'A' + d, g.Asian ? 1 : 0) + Attr(QStringLiteral("ID") + d, g.MemberID);
    }
    // The countries have a loop of their own, so that C1 to C4 follow after the names of all four
    // players.
    for (int n = 0; n < 4; ++n)
        xml += Attr(u'C' + QString::number(n + 1), groups[n]->Country);
    // The seeds must follow the same exchange as the groups, or S1 would stand beside the wrong
    // pair.
    const TEntry *homeEntry = ReverseHomeAway ? Entry2() : Entry1();
    const TEntry *awayEntry = ReverseHomeAway ? Entry1() : Entry2();
    xml +=
        Attr(QStringLiteral("S1"), SeedText(*this, homeEntry)) + Attr(QStringLiteral("S2"), SeedText(*this, awayEntry));

    xml += Attr(QStringLiteral("T"), FormatDisplayTime(FPlayTime, t ? t->TimeDisplayStyle : 0)) +
           Attr(QStringLiteral("W"), FWinner);
    if (t && t->Sport == SportTennis)
        xml += Attr(QStringLiteral("CI"), IsComplete() ? 1 : 0);
    xml += Attr(QStringLiteral("S"), ReverseHomeAway ? GetReverseScore() : GetScore());
    if (IsWalkoverStatus(FScoreStatus))
        xml += Attr(QStringLiteral("WO"), 1);
    // These statuses share none with IsWalkoverStatus, so a match gets WO or RET or neither, but
    // not both.
    switch (FScoreStatus) {
    case 2:
    case 3:
    case 16:
    case 17:
    case 18:
    case 19:
        xml += Attr(QStringLiteral("RET"), 1);
        break;
    default:
        break;
    }
    xml += u'>' + CRLF;

    // The official elements stand on the block's opening line break, the
    // second with two blanks after its name, as the feed's readers know it.
    xml += QStringLiteral("  <OFFICIALS>") + CRLF;
    // The block is written even without officials. The number belongs to the place, so a second
    // official standing alone still gets ID 2.
    if (FOfficial1)
        xml += OfficialElement(FOfficial1, 1);
    if (FOfficial2)
        xml += OfficialElement(FOfficial2, 2);
    xml += QStringLiteral("  </OFFICIALS>") + CRLF;

    xml += QStringLiteral("  <SETS>") + CRLF;
    // Sets that were not played are left out, and the SET element carries no number, so a reader
    // knows a set only by its position among those written.
    for (int set = 1; set <= 7; ++set) {
        if (!SetPlayed(set))
            continue;
        int s1 = GetScores(set, 1), s2 = GetScores(set, 2);
        if (ReverseHomeAway)
            std::swap(s1, s2);
        xml += SetLine(s1, s2);
    }
    xml += QStringLiteral("  </SETS>") + CRLF;
    // The rubbers go inside the match element, so this must come before the closing tag. That tag
    // has no line break after it, unlike the rubber elements.
    AppendSubMatchesXML(SubMatches, xml);
    xml += QStringLiteral("  </MATCH>");
    return xml;
}

// ---------------------------------------------------------------------------
// Press sentences

QString TMatch::AsPress(int nameFormat, int extra) const
{
    const bool doubles = IsDoublesEvent(*this);
    // Builds one side with its closing comma. For doubles with extras NED and GER and seed 1 it
    // reads "A, NED, and B (1), GER,"; when both extras are NED they are merged into "A and B (1),
    // NED,".
    auto sideText = [&](const TEntry *e) -> QString {
        const QString seed = EntryHasSeed(*this, e) ? QStringLiteral(" (%1)").arg(SeedText(*this, e)) : QString();
        const TPlayer *p1 = e ? e->Player1() : nullptr;
        const TPlayer *p2 = e ? e->Player2() : nullptr;
        if (doubles) {
            const QString n1 = PressName(p1, nameFormat), x1 = PressExtra(p1, extra);
            const QString n2 = PressName(p2, nameFormat), x2 = PressExtra(p2, extra);
            if (x1 != x2)
                return QStringLiteral("%1, %2, and %3%4, %5,").arg(n1, x1, n2, seed, x2);
            return QStringLiteral("%1 and %2%3, %4,").arg(n1, n2, seed, x1);
        }
        if (!e)
            return QString();
        return PressName(p1, nameFormat) + seed + QStringLiteral(", %1,").arg(PressExtra(p1, extra));
    };
    const QString side1 = sideText(Entry1());
    const QString side2 = sideText(Entry2());
    // The winner stands first, so a win for side 2 turns both the names and the score round.
    if (FWinner == 2)
        return side2 + QStringLiteral(" def. ") + side1 + u' ' + GetReverseScore() + u'.';
    return side1 + QStringLiteral(" def. ") + side2 + u' ' + GetScore() + u'.';
}

QString TMatch::AsTeamPress() const
{
    return Team1(false, false, true) + QStringLiteral(" - ") + Team2(false, false, true) + u' ' + GetScore();
}

// ---------------------------------------------------------------------------
// Cell lines

TPlayer *TMatch::GetPlayerOnLine(int lineNr) const
{
    const bool doubles = IsDoublesEvent(*this);
    TPlayer *lines[4] = {};
    if (doubles) {
        lines[0] = Player2();
        lines[1] = Player1();
        lines[2] = Player3();
        lines[3] = Player4();
    } else {
        lines[0] = Player1();
        lines[2] = Player3();
    }
    if (ReverseHomeAway) {
        if (doubles) {
            // Side 2 takes lines 1 and 2 in the order of side 1's.
            TPlayer *swapped[4] = {lines[3], lines[2], lines[1], lines[0]};
            std::copy(std::begin(swapped), std::end(swapped), std::begin(lines));
        } else {
            std::swap(lines[0], lines[2]);
        }
    }
    // Line numbers run from 1 to 4; others give null, as do the unused lines of singles.
    if (lineNr < 1 || lineNr > 4)
        return nullptr;
    return lines[lineNr - 1];
}

// itemType is the line of the cell, 1 to 4. Both font flags are set on every path, so the caller
// need not prepare them.
QString TMatch::OOPLine(int itemType, bool &fontBold, bool &fontItalic, int oopExtra, int viewStyle) const
{
    fontBold = false;
    fontItalic = false;
    if (itemType < 1 || itemType > 4)
        return QString();
    // Lines 1 and 2: the side standing first.
    const bool firstSide = itemType <= 2;
    const int side = firstSide != ReverseHomeAway ? 1 : 2;
    const TEntry *entry = side == 1 ? Entry1() : Entry2();
    // FWinner is compared with the entry's side, not the position, so bold stays with the winner
    // when home and away are exchanged.
    fontBold = FWinner == side;
    if (!entry) {
        fontItalic = true;
        QString first, second;
        if (side == 1)
            PossibleTeam1(first, second);
        else
            PossibleTeam2(first, second);
        if (itemType == 2 || itemType == 3)
            return first;
        return second.isEmpty() ? QString() : QStringLiteral("or %1").arg(second);
    }
    // GetPlayerOnLine applies the home and away exchange itself, so the line number is passed
    // unchanged and its player belongs to the side found above.
    const TPlayer *p = GetPlayerOnLine(itemType);
    if (!p)
        return QString();
    const bool schedule = viewStyle == 1;
    // View style 1 keeps the line short: initials, without the extra or the seed.
    QString text = schedule ? p->Initials() : p->FLName() + OOPExtraText(p, oopExtra);
    const QString seed =
        !schedule && EntryHasSeed(*this, entry) ? QStringLiteral(" [%1]").arg(SeedText(*this, entry)) : QString();
    switch (itemType) {
    case 1:
        text += seed;
        break;
    case 2:
        text += QStringLiteral(" /");
        break;
    case 3:
        text += seed;
        if (IsDoublesEvent(*this))
            text += QStringLiteral(" /");
        break;
    default:
        break;
    }
    return text;
}

// ---------------------------------------------------------------------------
// Rubbers

void AppendSubMatchesXML(const TSubMatchList &rubbers, QString &xml)
{
    // Without rubbers not even an empty block is written, unlike the officials and sets of a
    // match.
    if (rubbers.Count() == 0)
        return;
    xml += QStringLiteral("  <SUBMATCHES>") + CRLF;
    for (const TSubMatch *s : rubbers)
        if (s)
            s->AsXML(xml);
    xml += QStringLiteral("  </SUBMATCHES>") + CRLF;
}

// Appends to the text passed in instead of returning its own, so the rubbers of a match collect in
// one string. The rubber is read in team order and the sides are exchanged only while writing.
void TSubMatch::AsXML(QString &xml) const
{
    const TSubMatch &rubber = *this;
    const TRubberResult result = RubberResult(rubber);
    const bool reversed = Reversed(rubber);
    xml += QStringLiteral("  <SUBMATCH") + Attr(QStringLiteral("ID"), rubber.ID) +
           Attr(QStringLiteral("E"), rubber.MatchTypeName()) + Attr(QStringLiteral("D"), rubber.IsDoubles() ? 1 : 0);
    if (rubber.Court)
        xml += Attr(QStringLiteral("CT"), rubber.Court->Name);

    // A second player counts only beside a first one; a partner entered alone leaves both groups
    // of the side empty.
    const TPlayer *side1B = rubber.Team1Player1 ? rubber.Team1Player2 : nullptr;
    const TPlayer *side2B = rubber.Team2Player1 ? rubber.Team2Player2 : nullptr;
    TGroup groups[4] = {GroupOf(rubber.Team1Player1), GroupOf(side1B), GroupOf(rubber.Team2Player1), GroupOf(side2B)};
    // Whole sides are exchanged, and the order of the partners within each side is kept.
    if (reversed) {
        std::swap(groups[0], groups[2]);
        std::swap(groups[1], groups[3]);
    }
    for (int n = 0; n < 4; ++n) {
        const QString d = QString::number(n + 1);
        xml += Attr(u'N' + d, groups[n].Last) + Attr(u'F' + d, groups[n].First) + Attr(u'M' + d, groups[n].Middle) +
               Attr(QStringLiteral("ID") + d, groups[n].MemberID);
    }
    for (int n = 0; n < 4; ++n)
        xml += Attr(u'C' + QString::number(n + 1), groups[n].Country);

    xml += Attr(QStringLiteral("W"), result.Winner) +
           Attr(QStringLiteral("S"), reversed ? result.ReverseScore : result.Score);
    if (IsWalkoverStatus(result.ScoreStatus))
        xml += Attr(QStringLiteral("WO"), 1);
    // Fewer statuses give RET here than in the match element, where 16 to 19 count as well.
    if (result.ScoreStatus == 2 || result.ScoreStatus == 3)
        xml += Attr(QStringLiteral("RET"), 1);
    xml += u'>' + CRLF;
    xml += QStringLiteral("  <SETS>") + CRLF;
    // A set of 0-0 counts as not played and is skipped. At most five sets are written, as
    // TRubberResult holds no more.
    for (const auto &set : result.Sets) {
        if (set[0] == 0 && set[1] == 0)
            continue;
        xml += reversed ? SetLine(set[1], set[0]) : SetLine(set[0], set[1]);
    }
    xml += QStringLiteral("  </SETS>") + CRLF;
    xml += QStringLiteral("  </SUBMATCH>") + CRLF;
}

// Takes no notice of the home and away exchange: team 1 stands first and the score is the
// unreversed one, so names and score agree.
QString TSubMatch::AsPress(int nameFormat) const
{
    const TSubMatch &rubber = *this;
    const TRubberResult result = RubberResult(rubber);
    auto side = [&](const TPlayer *p1, const TPlayer *p2) {
        if (rubber.IsDoubles())
            return QStringLiteral("%1 / %2").arg(PressName(p1, nameFormat), PressName(p2, nameFormat));
        return PressName(p1, nameFormat);
    };
    return rubber.MatchTypeName() + QStringLiteral(": ") + side(rubber.Team1Player1, rubber.Team1Player2) +
           QStringLiteral(" - ") + side(rubber.Team2Player1, rubber.Team2Player2) + u' ' + result.Score;
}

// Uses the same layout as TMatch::GetPlayerOnLine, so rubbers and matches can fill the same kind
// of cell.
TPlayer *TSubMatch::GetPlayerOnLine(int lineNr) const
{
    const TSubMatch &rubber = *this;
    TPlayer *lines[4] = {};
    const bool doubles = rubber.IsDoubles();
    if (doubles) {
        lines[0] = rubber.Team1Player2;
        lines[1] = rubber.Team1Player1;
        lines[2] = rubber.Team2Player1;
        lines[3] = rubber.Team2Player2;
    } else {
        lines[0] = rubber.Team1Player1;
        lines[2] = rubber.Team2Player1;
    }
    if (Reversed(rubber)) {
        if (doubles) {
            // The two swaps mirror the cell: the second player of team 2 comes to the top line and
            // the second player of team 1 to the bottom one.
            std::swap(lines[0], lines[3]);
            std::swap(lines[1], lines[2]);
        } else {
            std::swap(lines[0], lines[2]);
        }
    }
    if (lineNr < 1 || lineNr > 4)
        return nullptr;
    return lines[lineNr - 1];
}
