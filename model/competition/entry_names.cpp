// The names of an entry (captions in the players' name forms), its joined
// codes, its element of the draw export and the column values of the entry
// lists. Captions are plain text; whoever writes them into XML or HTML
// escapes them there.

#include "model/competition/entry.h"

#include "model/vocabulary/stage_types.h"

#include "model/base/date_texts.h"
#include "model/base/xml_text.h"
#include "model/competition/entry_comparers.h"
#include "model/competition/event.h"
#include "model/competition/stage.h"
#include "model/competition/stage_entry.h"
#include "model/draws/draw.h"
#include "model/draws/entry_stats.h"
#include "model/draws/match.h"
#include "model/people/club.h"
#include "model/people/country.h"
#include "model/people/district.h"
#include "model/people/para_class.h"
#include "model/people/player.h"
#include "model/people/ranking_entry.h"
#include "model/tournament/tournament.h"
#include "model/vocabulary/code_texts.h"

#include <QDate>
#include <QLocale>

namespace {

// Takes the second player's place in captions only while FPlayer2 is null and PartnerWanted is
// set; a real second player takes precedence.
const QString kPartnerWanted = QStringLiteral("<Partner Wanted>");
const QString kYes = QStringLiteral("Yes");
const QString kNo = QStringLiteral("No");
const QString kY = QStringLiteral("Y");
const QString kN = QStringLiteral("N");

// A null player and a player without a country both give an empty string, which JoinDistinct and
// AsXML read as nothing to show.
QString CountryOf(const TPlayer *p)
{
    return p && p->Country ? p->Country->Code : QString();
}

QString ClubOf(const TPlayer *p)
{
    return p && p->Club() ? p->Club()->Name : QString();
}

// Dereferences the player as soon as showCountry is true, so p must not be null. With code NED,
// "Name" becomes "Name (NED)"; a player without a country keeps the bare name.
QString WithCountry(const TPlayer *p, QString name, bool showCountry)
{
    if (showCountry && p->Country)
        name += QStringLiteral(" (%1)").arg(p->Country->Code);
    return name;
}

// Player 1's part, then "+" and player 2's, or "+<Partner Wanted>".
template <typename NameOf>
QString JoinPair(const TPlayer *p1, const TPlayer *p2, bool partnerWanted, NameOf nameOf)
{
    // nameOf is called only for players that exist, which is what lets the caption lambdas
    // dereference their argument unchecked. No players and no wanted partner give an empty string.
    QString s;
    if (p1)
        s = nameOf(p1);
    if (p2)
        s += u'+' + nameOf(p2);
    else if (partnerWanted)
        s += u'+' + kPartnerWanted;
    return s;
}

// Player 1's code, then "/" and player 2's when it is not empty and
// differs (exact comparison).
QString JoinDistinct(const QString &a, const QString &b)
{
    // Two partners from one country collapse to a single code: NED and NED give "NED", while NED
    // and BEL give "NED/BEL".
    if (!b.isEmpty() && b != a)
        return a + u'/' + b;
    return a;
}

// Zero stands for "no value" in these columns, so it shows as a blank cell. Columns where 0 is
// meaningful call QString::number directly instead.
QString NonZero(int value)
{
    return value != 0 ? QString::number(value) : QString();
}

QString YesNo(bool value)
{
    return value ? kYes : kNo;
}

QString Attribute(const char *name, const QString &value)
{
    // Both placeholders are filled by one arg call, so a "%1" or "%2" inside the value stays
    // literal text; chained arg calls could replace it. The leading space lets attributes be
    // appended one after another.
    return QStringLiteral(" %1=\"%2\"").arg(QLatin1String(name), XmlAttributeText(value));
}

QString ShortDate(TDateTime value)
{
    // Follows the default locale, so the same date can read differently on another setup and the
    // text is no sort key.
    return QLocale().toString(ToQDate(value), QLocale::ShortFormat);
}

// "%.03d": at least three digits.
QString ThreeDigits(int value)
{
    // Width 3, base 10, filled with zeros: 7 becomes "007", and 1234 keeps its four digits.
    return QStringLiteral("%1").arg(value, 3, 10, QLatin1Char('0'));
}

QString CodeAndRanking(const TPlayer *p, int ranking)
{
    // The prefix comes from RankingCountry, which is a separate field from the Country used in
    // captions. Code NED with ranking 12 gives "NED 012".
    const QString code = p->RankingCountry ? p->RankingCountry->Code : QString();
    return code + u' ' + ThreeDigits(ranking);
}

} // namespace

// ---------------------------------------------------------------------------
// Captions

QString TEntry::Caption(bool showCountry) const
{
    // Each player carries their own country code, so a pair can read "A (NED)+B (BEL)". The
    // wanted-partner text gets no code because it doesn't pass through the lambda.
    return JoinPair(FPlayer1, FPlayer2, PartnerWanted,
                    [showCountry](const TPlayer *p) { return WithCountry(p, p->GetFormatName(), showCountry); });
}

QString TEntry::InitialCaption(bool showCountry) const
{
    return JoinPair(FPlayer1, FPlayer2, PartnerWanted,
                    [showCountry](const TPlayer *p) { return WithCountry(p, p->InitialName(), showCountry); });
}

QString TEntry::FLCaption() const
{
    return JoinPair(FPlayer1, FPlayer2, PartnerWanted, [](const TPlayer *p) { return p->FLName(); });
}

QString TEntry::LFCaption() const
{
    return JoinPair(FPlayer1, FPlayer2, PartnerWanted, [](const TPlayer *p) { return p->LFName(); });
}

QString TEntry::LFCaption21() const
{
    // JoinPair can't be used here because player 2, or the wanted-partner text, comes first. The
    // "+" is added only when both sides have text, so a lone player appears without it.
    QString first;
    if (FPlayer2)
        first = FPlayer2->LFName();
    else if (PartnerWanted)
        first = kPartnerWanted;
    const QString second = FPlayer1 ? FPlayer1->LFName() : QString();
    if (!first.isEmpty() && !second.isEmpty())
        return first + u'+' + second;
    return first + second;
}

// ---------------------------------------------------------------------------
// Joined codes

QString TEntry::CountryCode() const
{
    return JoinDistinct(CountryOf(FPlayer1), CountryOf(FPlayer2));
}

QString TEntry::StateCode() const
{
    return JoinDistinct(FPlayer1 ? FPlayer1->State : QString(), FPlayer2 ? FPlayer2->State : QString());
}

QString TEntry::Club() const
{
    return JoinDistinct(ClubOf(FPlayer1), ClubOf(FPlayer2));
}

QString TEntry::MemberID() const
{
    // Both IDs are kept even when they are equal, unlike the codes above that go through
    // JoinDistinct.
    QString s = FPlayer1 ? FPlayer1->MemberID : QString();
    if (FPlayer2 && !FPlayer2->MemberID.isEmpty())
        s += u'/' + FPlayer2->MemberID;
    return s;
}

// ---------------------------------------------------------------------------
// The draw export's element

QString TEntry::AsXML() const
{
    QString line = QStringLiteral("    <ENTRY") + Attribute("ID", QString::number(ID));
    // Seed and status belong to the entry's place in a stage, and the export takes them from the
    // main stage only. An entry without a main stage entry gets neither attribute.
    if (const TStageEntry *se = StageEntries.FindStageType(StageTypeMain)) {
        // SEED is written even when the seed text is empty, whereas STATUS is left out when the
        // status is 0.
        line += Attribute("SEED", se->Seed());
        if (se->Status != 0)
            line += Attribute("STATUS", EntryStatusName(se->Status));
    }
    // Only player 1's event ranking is exported, also for pairs, and a ranking of 0 drops the
    // attribute.
    if (FPlayer1) {
        const int rank = FPlayer1->EventRanking(FEvent);
        if (rank != 0)
            line += Attribute("RANK", QString::number(rank));
    }
    // These three attributes are written for both player slots even when a slot is empty, so a
    // singles entry still has NAME2, SHORTNAME2 and MEMBERID2 with empty values. Club, country and
    // flag below are left out instead.
    auto names = [&line](const TPlayer *p, const char *name, const char *shortName, const char *memberID) {
        line += Attribute(name, p ? p->GetFormatName() : QString());
        line += Attribute(shortName, p ? p->InitialName() : QString());
        line += Attribute(memberID, p ? p->MemberID : QString());
    };
    names(FPlayer1, "NAME1", "SHORTNAME1", "MEMBERID1");
    names(FPlayer2, "NAME2", "SHORTNAME2", "MEMBERID2");
    if (!ClubOf(FPlayer1).isEmpty())
        line += Attribute("CLUB1", ClubOf(FPlayer1));
    if (!ClubOf(FPlayer2).isEmpty())
        line += Attribute("CLUB2", ClubOf(FPlayer2));
    // The CountryOf test covers a missing player, a missing country and an empty code at once, so
    // the dereferences after it hold. Code and flag therefore appear together or not at all.
    auto country = [&line](const TPlayer *p, const char *code, const char *flag) {
        if (CountryOf(p).isEmpty())
            return;
        line += Attribute(code, p->Country->Code);
        line += Attribute(flag, QString::number(p->Country->ImageIndex));
    };
    country(FPlayer1, "COUNTRY1", "FLAG1");
    country(FPlayer2, "COUNTRY2", "FLAG2");
    return line + QStringLiteral(" />");
}

void TEntry::DrawXML(QStringList &xml) const
{
    // Appends to the caller's list without clearing it, so entries can be written one after
    // another into the same document.
    xml << AsXML();
}

// ---------------------------------------------------------------------------
// Column values

namespace {

// The first position that carries pool standings.
const TMatch *FirstStandingsPosition(const TMatchList &positions)
{
    // Takes the first hit in the order of Matches, so an entry with standings in several pools
    // reports those of the earliest position. Callers may use EntryStats() on a non-null result
    // without testing it again.
    for (const TMatch *m : positions)
        if (m->EntryStats())
            return m;
    return nullptr;
}

bool InQualifyingDraw(const TMatch *m)
{
    // Positions without a draw, or whose draw has no stage, count as not qualifying.
    const TDraw *d = m->Draw();
    return d && d->Stage && d->Stage->StageType == StageTypeQualifying;
}

} // namespace

// Column values are resolved in two switches. The first holds values of the entry itself and works
// without a player; the second is reached only for numbers the first doesn't handle, and needs a
// player. A new number must go in the switch that matches what it reads, and must not exist in
// both.
QString TEntry::GetStringValue(int value, const TPlayer *player, const TStage *stage) const
{
    // Null both when no stage is given and when the entry has no record in that stage, so the
    // stage columns below test se and show blank.
    const TStageEntry *se = stage ? StageEntries.FindStage(stage) : nullptr;
    const TTournament *t = Tournament();
    switch (value) {
    case 22:
        return SignedInStatusName(SignedIn);
    case 23:
        return Entered ? kY : kN;
    case 24:
        return NonZero(AcceptTieBreak);
    case 25:
    case 206:
        return se ? NonZero(se->SeedTB) : QString();
    case 29: {
        QString s = AcceptTypeCode(AcceptType, t ? t->Organization : 0);
        // The position is left out when it is 0 and for accept types 4 and 11, which show their
        // code alone. Otherwise position 7 adds " 007" after the code.
        if (AcceptPosition != 0 && AcceptType != 4 && AcceptType != 11)
            s += u' ' + ThreeDigits(AcceptPosition);
        return s;
    }
    case 47:
        return SignedInStatusName(SignedInConsolation);
    case 84:
        return NonZero(RecentForm);
    case 201:
        return se ? NonZero(se->Chip) : QString();
    case 202:
        return se ? se->Seed() : QString();
    case 203:
    case 207:
    case 208:
        return se ? EntryStatusCode(se->Status) : QString();
    case 204:
        return NonZero(NationalOrder);
    case 205: {
        QString text;
        int highest = 0;
        // The flag makes the first qualifying position count whatever its round number; comparing
        // with highest = 0 alone would skip a position in round 0.
        bool first = true;
        for (const TMatch *m : Matches) {
            if (!InQualifyingDraw(m))
                continue;
            if (first || m->RoundNr > highest) {
                // The name comes from the match the winner of this position goes to, not from the
                // position itself.
                if (m->WinnerTo)
                    text = m->WinnerTo->RoundName;
                highest = m->RoundNr;
                first = false;
            }
        }
        return text;
    }
    case 209:
        return NonZero(Reserve);
    case 299:
        // Passing 0 sets no limit on the days, so the percentage covers the whole tournament.
        return QString::number(NotAvailablePercentage(0)) + u'%';
    case 300:
        return se && stage ? stage->Name : QString();
    case 28:
        // Without a stage the accept method is worked out as for the main stage.
        return AcceptMethod(stage ? stage->StageType : StageTypeMain);
    case 40:
        return NonZero(CombinedPro_or_ITFRanking());
    case 43:
        return NonZero(CombinedSeedRanking());
    case 48:
        return NonZero(CombinedAcceptRanking());
    case 64:
        return JuniorAcceptMethod();
    case 65:
        return JuniorAcceptMethodDoubles();
    case 68:
        return EuropeAcceptMethod();
    case 69:
        return EuropeAcceptMethodDoubles();
    case 71:
        return SeniorAcceptMethod();
    case 72:
        return SeniorAcceptMethodDoubles();
    case 85:
        return WheelAcceptMethod();
    case 86:
        return WheelAcceptMethodDoubles();
    case 105:
        return NonZero(CombinedRankWheel());
    case 119:
    case 120:
    case 121:
    case 122: {
        // Maps columns 119 to 122 to the numbers StandingValue expects: 121 gives index 2 and so
        // statistic 21. The table must keep one element per case label above.
        static constexpr int statistics[] = {0, 24, 21, 22};
        const TMatch *m = FirstStandingsPosition(Matches);
        return m ? m->StandingValue(statistics[value - 119]) : QString();
    }
    default:
        break;
    }
    // Everything from here on reads the given player, so a missing one ends in a blank cell. The
    // caller chooses which player of a pair is shown.
    if (!player)
        return QString();
    const TPlayer *p = player;
    const int organization = t ? t->Organization : 0;
    switch (value) {
    case 3:
        return p->Memo;
    case 4:
        return p->GetFormatName();
    case 5:
        return p->LFName();
    case 7:
        return p->MemberID;
    case 13:
        return GenderAbbreviation(p->Gender);
    case 14:
        return p->DateOfBirth != 0 ? ShortDate(p->DateOfBirth) : QString();
    case 15:
        return ClubOf(p);
    case 16:
        return p->Club() && p->Club()->District() ? p->Club()->District()->Code : QString();
    case 17:
        return p->State;
    case 19:
        return CountryOf(p);
    case 20:
        // Zero means no entry date. Without a tournament the time is formatted with display style
        // 0.
        if (p->entryDate == 0)
            return QString();
        return ShortDate(p->entryDate) + u' ' + FormatDisplayTime(p->entryDate, t ? t->TimeDisplayStyle : 0);
    case 26:
        // Shown only while no accept national ranking is set; column 34 covers the opposite case,
        // so the two columns don't both fill for one player.
        return p->NationalRanking != 0 && p->AcceptNationalRanking == 0 ? CodeAndRanking(p, p->NationalRanking)
                                                                        : QString();
    case 27:
        return NonZero(p->AcceptRanking);
    case 9:
        return p->EventLevelAsString(FEvent);
    case 10:
        return p->EventRatingAsString(FEvent);
    case 11:
        return p->EventRankingAsString(FEvent);
    case 12:
        return p->EventPointsAsString(FEvent);
    case 33: {
        // The protected ranking belongs to a slot of this entry, so a player who is in neither
        // slot gets a blank.
        if (p != FPlayer1 && p != FPlayer2)
            return QString();
        if (FEvent && FEvent->IsDoubles()) {
            // The merits tell which player's protected ranking was used.
            int bestSingles = 0, combined = 0, best = 0;
            bool used1 = false, used2 = false;
            CalculateMeritsMD(bestSingles, combined, best, used1, used2);
            return (p == FPlayer1 ? used1 : used2) ? kYes : QString();
        }
        return (p == FPlayer1 ? ProtectedRanking1 : ProtectedRanking2) ? kYes : QString();
    }
    case 41:
        // The points show only while the entry is not entered; column 12 shows the same points
        // regardless.
        return Entered ? QString() : p->EventPointsAsString(FEvent);
    case 50:
        return p->ParaClass ? p->ParaClass->Name : QString();
    case 73:
        return FormatPoints(p->OAGPoints(FEvent), organization);
    case 74:
        return FormatPoints(p->SeniorSeedPoints(FEvent), organization);
    case 75:
        return FormatPoints(p->SiOAGPoints(FEvent), organization);
    case 76:
        return FormatPoints(p->DoOAGPoints(FEvent), organization);
    case 77:
        return FormatPoints(p->SeniorSeedPointsDoubles(FEvent), organization);
    case 87:
        return NonZero(p->WheelSeedRank(FEvent));
    case 88:
        return NonZero(p->Rank(FEvent));
    case 101: {
        // The player's events in the tournament's event order (a copy of
        // its entry list is sorted; reading a column changes nothing).
        TEntryList entries = p->Entries;
        entries.SortEventOrder();
        QStringList names;
        for (const TEntry *e : entries)
            if (e && e->Event())
                names << e->Event()->FullName();
        return names.join(QStringLiteral("; "));
    }
    case 102:
    case 103: {
        // Column 102 looks up category 1 and column 103 category 2 for the player's own gender. A
        // record that exists shows its rank even when that is 0; only a missing record is blank.
        const TRankingEntry *r = p->RankingEntries.FindCategory(p->Gender, value == 102 ? 1 : 2);
        return r ? QString::number(r->Rank) : QString();
    }
    case 104: {
        const TRankingEntry *r = p->RankingEntries.FindCategory(3, 2);
        return r ? QString::number(r->Rank) : QString();
    }
    case 109: {
        // Player 1 decides for both partners, so the two cells of a pair use the same ranking
        // list. The given player is used only when slot 1 is empty.
        const TPlayer *p1 = FPlayer1 ? FPlayer1 : p;
        // An odd priority selects the PRO ranking, an even one the ITF ranking. There is no
        // fallback: with an odd priority and ProRanking1 at 0 the cell stays blank even if
        // Ranking1 is set.
        if (ProRankingPriority(p1->ProRanking1, p1->Ranking1, p1->Gender) % 2 != 0)
            return p->ProRanking1 != 0 ? QStringLiteral("PRO ") + QString::number(p->ProRanking1) : QString();
        return p->Ranking1 != 0 ? QStringLiteral("ITF ") + QString::number(p->Ranking1) : QString();
    }
    case 115:
        return p->EventWTNAsString(FEvent);
    case 116:
        return p->EventWTNConfAsString(FEvent);
    case 117:
        return p->EventUTRAsString(FEvent);
    case 118:
        return p->EventUTRStatus(FEvent) == 4 ? QStringLiteral("P") : QString();
    case 34:
        return p->AcceptRanking == 0 && p->AcceptNationalRanking != 0 ? CodeAndRanking(p, p->AcceptNationalRanking)
                                                                      : QString();
    case 35:
        return NonZero(p->Ranking1);
    case 36:
        return NonZero(p->Ranking2);
    case 37:
        return p->RegOnlineService ? kY : QString();
    case 38:
        return NonZero(p->RankingSi7Day);
    case 39:
        return NonZero(p->RankingDo7Day);
    case 44:
        // The order of preference is PRO, then ITF, then national. The texts come from columns
        // 106, 27 and 34, so a change to one of those also changes this column.
        if (p->AcceptProRanking != 0)
            return QStringLiteral("PRO ") + GetStringValue(106, player, stage);
        if (p->AcceptRanking != 0)
            return QStringLiteral("ITF ") + GetStringValue(27, player, stage);
        return GetStringValue(34, player, stage);
    case 45:
        // Same preference order as column 44, but on the 7-day rankings and blank for an entered
        // entry. The last resort is column 26, with the ranking country's code instead of a
        // prefix.
        if (Entered)
            return QString();
        if (p->ProRankingSi7Day != 0)
            return QStringLiteral("PRO ") + GetStringValue(107, player, stage);
        if (p->RankingSi7Day != 0)
            return QStringLiteral("ITF ") + GetStringValue(38, player, stage);
        return GetStringValue(26, player, stage);
    case 46:
        // Prefers the PRO ranking without saying which list the number is from; column 111 makes
        // the same choice with a "PRO " or "ITF " prefix.
        return p->ProRankingDo7Day != 0 ? QString::number(p->ProRankingDo7Day) : NonZero(p->RankingDo7Day);
    case 49:
        return p->CurrentWeight() != 0 ? FormatOneDecimal(p->CurrentWeight()) : QString();
    case 51:
        return ParaClassStatusCode(p->ParaClassStatus);
    case 52:
        return p->PhoneHome;
    case 53:
        return p->PhoneOffice;
    case 54:
        return p->Mobile;
    case 55:
        return p->Name;
    case 56:
        return p->FirstName;
    case 58:
        return p->Email;
    case 59:
        return p->County ? p->County->Code : QString();
    case 60:
        return NonZero(p->AcceptRankingJunior);
    case 61:
        return NonZero(p->AcceptRankingPro);
    case 62:
        return NonZero(p->SeedRankingJunior);
    case 63:
        return NonZero(p->SeedRankingPro);
    case 81:
        return NonZero(p->NumMatches);
    case 82:
        return NonZero(p->NumWins);
    case 83:
        return NonZero(p->entryAgeGroup());
    case 89:
        return YesNo(p->QuadPlayer);
    case 90:
        return p->ParaClassificationCode;
    case 91:
        return NonZero(p->DTBRGJUAK);
    case 92:
        return NonZero(p->DTBRGSEN);
    case 95:
        return QString::number(p->SeasonAge());
    case 96:
        return YesNo(p->Passport);
    case 97:
        return YesNo(PlayUp);
    case 98:
        return p->OnlineEntryInfo;
    case 106:
        return NonZero(p->AcceptProRanking);
    case 107:
        return NonZero(p->ProRankingSi7Day);
    case 108:
        return NonZero(p->ProRankingDo7Day);
    case 110:
        if (p->ProRankingSi7Day != 0)
            return QStringLiteral("PRO ") + QString::number(p->ProRankingSi7Day);
        return p->RankingSi7Day != 0 ? QStringLiteral("ITF ") + QString::number(p->RankingSi7Day) : QString();
    case 111:
        if (p->ProRankingDo7Day != 0)
            return QStringLiteral("PRO ") + QString::number(p->ProRankingDo7Day);
        return p->RankingDo7Day != 0 ? QStringLiteral("ITF ") + QString::number(p->RankingDo7Day) : QString();
    case 112:
        return NonZero(p->ProRanking1);
    case 113:
        return NonZero(p->ProRanking2);
    case 114:
        return YesNo(p->PlaysPreviousWeek);
    case 151:
        return p->WeightChecked ? kY : kN;
    case 211:
        // Equal positions are written once: 3 and 3 give "3", while 3 and 5 give "3/5".
        return Position1 == Position2 ? QString::number(Position1)
                                      : QStringLiteral("%1/%2").arg(Position1).arg(Position2);
    default:
        return QString();
    }
}

// Uses the same column numbers as GetStringValue but returns raw numbers, with 0 for a missing
// value or a column it doesn't know. It also splits into entry values first and player values
// after the null test.
int TEntry::GetIntegerValue(int value, const TPlayer *player, const TStage *stage) const
{
    const TStageEntry *se = stage ? StageEntries.FindStage(stage) : nullptr;
    switch (value) {
    case 24:
        return AcceptTieBreak;
    case 25:
    case 206:
        return se ? se->SeedTB : 0;
    case 84:
        return RecentForm;
    case 204:
        return NationalOrder;
    case 205: {
        // Starts below 0, so an entry without a qualifying position returns -1 and stays distinct
        // from one in round 0.
        int highest = -1;
        for (const TMatch *m : Matches)
            if (InQualifyingDraw(m) && m->RoundNr > highest)
                highest = m->RoundNr;
        return highest;
    }
    case 299:
        return NotAvailablePercentage(0);
    default:
        break;
    }
    if (!player)
        return 0;
    const TPlayer *p = player;
    switch (value) {
    case 11:
        return p->EventRanking(FEvent);
    case 27:
        return p->AcceptRanking;
    case 35:
        return p->Ranking1;
    case 36:
        return p->Ranking2;
    case 38:
        return p->RankingSi7Day;
    case 39:
        return p->RankingDo7Day;
    case 60:
        return p->AcceptRankingJunior;
    case 61:
        return p->AcceptRankingPro;
    case 62:
        return p->SeedRankingJunior;
    case 63:
        return p->SeedRankingPro;
    // This case sits behind the player test, so it returns 0 without a player even though the
    // ranking itself comes from the entry's pool standings.
    case 119: {
        const TMatch *m = FirstStandingsPosition(Matches);
        return m ? m->EntryStats()->Ranking() : 0;
    }
    default:
        return 0;
    }
}

// Player and stage are ignored: the columns handled here are percentages of the entry's first pool
// standings, and 0 is returned when there are none.
double TEntry::GetFloatValue(int value, const TPlayer *, const TStage *) const
{
    const TMatch *m = FirstStandingsPosition(Matches);
    if (!m)
        return 0;
    switch (value) {
    case 120:
        return m->EntryStats()->MatchPercentage;
    case 121:
        return m->EntryStats()->SetPercentage;
    case 122:
        return m->EntryStats()->GamePercentage;
    default:
        return 0;
    }
}
