/*
 * Builds the column lists for entries, withdrawals, players and matches. The first three come from
 * constant tables that Fill turns into TReportColumn records, translating the captions on the way;
 * the match list is put together in code because some of its captions depend on the tournament and
 * its sport. Each Init method clears the collection first, so a call replaces the former list.
 * Captions are stored as finished texts, so after a change of language the list has to be
 * initialised again. Columns are then found by ID, and an ID has its meaning only within its own
 * list.
 */
#include "model/vocabulary/report_column.h"

#include "model/tournament/sport_rules.h"
#include "model/tournament/tournament.h"
#include "model/vocabulary/sports.h"

#include <QCoreApplication>
#include <span>

namespace {

// One-letter names keep the table rows below short. The unnamed namespace confines them to this
// source file, so they cannot clash with names elsewhere.
constexpr TAlignment L = taLeftJustify;
constexpr TAlignment R = taRightJustify;
constexpr TAlignment C = taCenter;

// One row of a fixed column table. Captions are display texts translated
// in the context "ReportColumns", except those marked Fixed.
struct TColumnRow {
    // Identifies the column within its own table and has to be unique there. The same number means
    // different things in different tables: 4 is "Name" for entries but "Date" for withdrawals. 0
    // cannot be used, because ItemByID treats it as no column.
    int ID;
    // The source text, which is also the key of the translation. A "\r" separates the parts of a
    // longer caption, as in "Main\rDraw\rStatus", and belongs to the key: changing it here without
    // changing the translation files loses the translation.
    const char *Caption;
    // An empty literal means that the row gives no print caption of its own; Text turns it into an
    // empty QString, which is passed on as it is.
    const char *PrintCaption;
    TAlignment Alignment;
    int Width;
    // Independent of Width, not a scaled copy of it: the entry column "Note" has 20 and 200, while
    // "Level" has 30 and 20.
    int PrintWidth;
    // When true, both captions of the row bypass translation, as for "RGJUAK" or "M%". The default
    // lets ordinary rows leave the value out, so this member has to stay last or those rows would
    // need changing.
    bool Fixed = false;
};

// Gives the display text of one caption at the moment of the call. A null or empty literal gives
// an empty QString without asking the translator; a text that has no translation comes back
// unchanged, as QCoreApplication::translate does.
QString Text(const char *text, bool fixed)
{
    if (!text || !*text)
        return {};
    // Fixed captions are read as Latin-1, so they must stay within that character set. The context
    // string has to equal the one in the QT_TRANSLATE_NOOP marks of the tables; with another
    // context the lookup would miss the entries collected from them.
    return fixed ? QString::fromLatin1(text) : QCoreApplication::translate("ReportColumns", text);
}

// Replaces the contents of the collection with one column per row, added in table order. The entry
// row with ID 9, for example, becomes a left-aligned column "Level" with print caption "L" and
// widths 30 and 20, both captions translated if a translation is loaded. The span takes its length
// from the array, so a row can be added to a table without updating a count.
void Fill(TReportColumns &columns, std::span<const TColumnRow> rows)
{
    // Without this a second initialisation would add the same IDs again behind the first set.
    columns.Clear();
    for (const TColumnRow &r : rows)
        columns.Add(r.ID, Text(r.Caption, r.Fixed), Text(r.PrintCaption, r.Fixed), r.Alignment, r.Width, r.PrintWidth);
}

// clang-format off
constexpr TColumnRow EntryColumnRows[] = {
    {1, QT_TRANSLATE_NOOP("ReportColumns", "No."), "", R, 26, 30},
    {8, QT_TRANSLATE_NOOP("ReportColumns", "No."), "", R, 20, 20},
    {2, "", "", L, 20, 20},
    {57, "", "", L, 17, 17},
    {93, "", "", L, 17, 17},
    {70, "", "", L, 17, 17},
    {3, QT_TRANSLATE_NOOP("ReportColumns", "Note"), "", L, 20, 200},
    {299, QT_TRANSLATE_NOOP("ReportColumns", "Availability"), QT_TRANSLATE_NOOP("ReportColumns", "Av."), R, 30, 30},
    {98, QT_TRANSLATE_NOOP("ReportColumns", "Entry Info"), "", L, 20, 200},
    {4, QT_TRANSLATE_NOOP("ReportColumns", "Name"), "", L, 135, 180},
    {55, QT_TRANSLATE_NOOP("ReportColumns", "Family Name"), "", L, 155, 155},
    {56, QT_TRANSLATE_NOOP("ReportColumns", "First Name"), "", L, 145, 145},
    {202, QT_TRANSLATE_NOOP("ReportColumns", "Seed"), "", R, 40, 40},
    {209, QT_TRANSLATE_NOOP("ReportColumns", "Reserve"), "", R, 35, 40},
    {203, QT_TRANSLATE_NOOP("ReportColumns", "Status"), "", L, 48, 50},
    {207, QT_TRANSLATE_NOOP("ReportColumns", "Main\rDraw\rStatus"), "", L, 38, 50},
    {208, QT_TRANSLATE_NOOP("ReportColumns", "Qual\rDraw\rStatus"), "", L, 38, 50},
    {7, QT_TRANSLATE_NOOP("ReportColumns", "Member ID"), "", L, 74, 80},
    {50, QT_TRANSLATE_NOOP("ReportColumns", "Para Class"), QT_TRANSLATE_NOOP("ReportColumns", "P.CL"), L, 40, 40},
    {51, QT_TRANSLATE_NOOP("ReportColumns", "Para Status"), QT_TRANSLATE_NOOP("ReportColumns", "P.St"), L, 30, 30},
    {9, QT_TRANSLATE_NOOP("ReportColumns", "Level"), QT_TRANSLATE_NOOP("ReportColumns", "L"), L, 30, 20},
    {10, QT_TRANSLATE_NOOP("ReportColumns", "Rating"), QT_TRANSLATE_NOOP("ReportColumns", "RT"), R, 50, 40},
    {12, QT_TRANSLATE_NOOP("ReportColumns", "Points"), QT_TRANSLATE_NOOP("ReportColumns", "Pts"), R, 55, 60},
    {11, QT_TRANSLATE_NOOP("ReportColumns", "Ranking"), QT_TRANSLATE_NOOP("ReportColumns", "Rnk"), R, 35, 40},
    {13, QT_TRANSLATE_NOOP("ReportColumns", "Gender"), QT_TRANSLATE_NOOP("ReportColumns", "G"), L, 25, 20},
    {14, QT_TRANSLATE_NOOP("ReportColumns", "DOB"), "", L, 70, 80},
    {15, QT_TRANSLATE_NOOP("ReportColumns", "Club"), "", L, 80, 120},
    {16, QT_TRANSLATE_NOOP("ReportColumns", "District"), QT_TRANSLATE_NOOP("ReportColumns", "Dis"), L, 50, 30},
    {18, QT_TRANSLATE_NOOP("ReportColumns", "County"), QT_TRANSLATE_NOOP("ReportColumns", "Cty"), L, 50, 30},
    {17, QT_TRANSLATE_NOOP("ReportColumns", "State"), QT_TRANSLATE_NOOP("ReportColumns", "St"), L, 60, 30},
    {211, QT_TRANSLATE_NOOP("ReportColumns", "Final Position"), QT_TRANSLATE_NOOP("ReportColumns", "Position"), L, 50, 50},
    {59, QT_TRANSLATE_NOOP("ReportColumns", "Play County"), QT_TRANSLATE_NOOP("ReportColumns", "Cty"), L, 50, 30},
    {41, "7 day\rAcc\rPoints", "7d Acc.Pts", R, 55, 60, true},
    {199, "", "", L, 10, 10},
    {19, QT_TRANSLATE_NOOP("ReportColumns", "Country"), QT_TRANSLATE_NOOP("ReportColumns", "Cnty"), L, 60, 45},
    {20, QT_TRANSLATE_NOOP("ReportColumns", "Date"), "", L, 100, 100},
    {204, QT_TRANSLATE_NOOP("ReportColumns", "Nat #."), "", R, 30, 30},
    {22, QT_TRANSLATE_NOOP("ReportColumns", "Signed-in"), "", L, 60, 60},
    {47, QT_TRANSLATE_NOOP("ReportColumns", "Signed-in"), "", L, 55, 55},
    {23, QT_TRANSLATE_NOOP("ReportColumns", "Entered"), "", C, 55, 40},
    {24, QT_TRANSLATE_NOOP("ReportColumns", "Accept\rTB"), "", R, 40, 30},
    {25, QT_TRANSLATE_NOOP("ReportColumns", "Seed\rTB"), "", R, 30, 30},
    {206, QT_TRANSLATE_NOOP("ReportColumns", "LL\rTB"), "", R, 35, 30},
    {210, QT_TRANSLATE_NOOP("ReportColumns", "Alt\rTB"), "", R, 35, 30},
    {26, QT_TRANSLATE_NOOP("ReportColumns", "Sign In\rNat.Rank\r7 day"), "", R, 55, 50},
    {34, QT_TRANSLATE_NOOP("ReportColumns", "Entry\rNat.Rank\r21 day"), "", R, 55, 50},
    {27, QT_TRANSLATE_NOOP("ReportColumns", "Entry\rRank\r21 day"), "", R, 40, 30},
    {28, QT_TRANSLATE_NOOP("ReportColumns", "Accept\rMethod"), "", L, 40, 40},
    {64, QT_TRANSLATE_NOOP("ReportColumns", "Accept\rMethod"), "", L, 40, 40},
    {65, QT_TRANSLATE_NOOP("ReportColumns", "Accept\rMethod"), "", L, 40, 40},
    {68, QT_TRANSLATE_NOOP("ReportColumns", "Accept\rMethod"), "", L, 40, 40},
    {69, QT_TRANSLATE_NOOP("ReportColumns", "Accept\rMethod"), "", L, 40, 40},
    {66, QT_TRANSLATE_NOOP("ReportColumns", "Other\rCriteria"), "", R, 50, 50},
    {71, QT_TRANSLATE_NOOP("ReportColumns", "Accept\rMethod"), "", L, 40, 40},
    {72, QT_TRANSLATE_NOOP("ReportColumns", "Accept\rMethod"), "", L, 40, 40},
    {85, QT_TRANSLATE_NOOP("ReportColumns", "Accept\rMethod"), "", L, 40, 40},
    {86, QT_TRANSLATE_NOOP("ReportColumns", "Accept\rMethod"), "", L, 40, 40},
    {73, QT_TRANSLATE_NOOP("ReportColumns", "Seed\rPoints\rOAG"), "", R, 60, 60},
    {74, QT_TRANSLATE_NOOP("ReportColumns", "Seed\rPoints\rUsed"), "", R, 60, 60},
    {75, QT_TRANSLATE_NOOP("ReportColumns", "Si\rPoints\rOAG"), "", R, 60, 60},
    {76, QT_TRANSLATE_NOOP("ReportColumns", "Do\rPoints\rOAG"), "", R, 60, 60},
    {77, QT_TRANSLATE_NOOP("ReportColumns", "Seed\rPoints\rUsed"), "", R, 60, 60},
    {87, QT_TRANSLATE_NOOP("ReportColumns", "Seed\rRank"), "", R, 60, 60},
    {105, QT_TRANSLATE_NOOP("ReportColumns", "Comb\rSeed\rRnk"), "", R, 60, 60},
    {88, QT_TRANSLATE_NOOP("ReportColumns", "Actual\rRank"), "", R, 60, 60},
    {67, QT_TRANSLATE_NOOP("ReportColumns", "Si Main Draw"), "", L, 50, 50},
    {30, QT_TRANSLATE_NOOP("ReportColumns", "Entry\rAcc.Pts\r21 day"), "", R, 45, 45},
    {31, QT_TRANSLATE_NOOP("ReportColumns", "Sign In\rAcc.Pts\r7 day"), "", R, 45, 45},
    {32, QT_TRANSLATE_NOOP("ReportColumns", "Doubles\rAcc.Pts\r7 day"), "", R, 45, 45},
    {29, QT_TRANSLATE_NOOP("ReportColumns", "Order"), "", L, 55, 55},
    {201, QT_TRANSLATE_NOOP("ReportColumns", "Chip"), "", R, 30, 30},
    {33, QT_TRANSLATE_NOOP("ReportColumns", "PR"), "", L, 25, 25},
    {38, QT_TRANSLATE_NOOP("ReportColumns", "ITF\rSi Rank\r7 day"), "", R, 40, 40},
    {39, QT_TRANSLATE_NOOP("ReportColumns", "ITF\rDo Rank\r7 day"), "", R, 40, 40},
    {107, QT_TRANSLATE_NOOP("ReportColumns", "PRO\rSi Rank\r7 day"), "", R, 40, 40},
    {108, QT_TRANSLATE_NOOP("ReportColumns", "PRO\rDo Rank\r7 day"), "", R, 40, 40},
    {40, QT_TRANSLATE_NOOP("ReportColumns", "1-2 Plr\rComb.\rRank"), "", R, 40, 40},
    {42, QT_TRANSLATE_NOOP("ReportColumns", "1-2 Plr\rComb\rPts"), "", R, 40, 40},
    {43, QT_TRANSLATE_NOOP("ReportColumns", "Comb\rSeed\rRnk"), "", R, 45, 45},
    {48, QT_TRANSLATE_NOOP("ReportColumns", "1-2 Plr\rComb.\rRank"), "", R, 35, 40},
    {35, QT_TRANSLATE_NOOP("ReportColumns", "ITF Si"), "", R, 40, 40},
    {36, QT_TRANSLATE_NOOP("ReportColumns", "ITF Do"), "", R, 40, 40},
    {112, QT_TRANSLATE_NOOP("ReportColumns", "PRO Si"), "", R, 40, 40},
    {113, QT_TRANSLATE_NOOP("ReportColumns", "PRO Do"), "", R, 40, 40},
    {60, QT_TRANSLATE_NOOP("ReportColumns", "Entry\rRank\rJunior"), "", R, 40, 40},
    {61, QT_TRANSLATE_NOOP("ReportColumns", "Entry\rRank\rPro"), "", R, 40, 40},
    {62, QT_TRANSLATE_NOOP("ReportColumns", "Seed\rRank\rJunior"), "", R, 40, 40},
    {63, QT_TRANSLATE_NOOP("ReportColumns", "Seed\rRank\rPro"), "", R, 40, 40},
    {109, QT_TRANSLATE_NOOP("ReportColumns", "Seed\rRank"), "", R, 60, 60},
    {52, QT_TRANSLATE_NOOP("ReportColumns", "Phone Home"), "", L, 90, 90},
    {53, QT_TRANSLATE_NOOP("ReportColumns", "Phone Work"), "", L, 90, 90},
    {54, QT_TRANSLATE_NOOP("ReportColumns", "Mobile"), "", L, 90, 90},
    {58, QT_TRANSLATE_NOOP("ReportColumns", "Email"), "", L, 150, 150},
    {205, QT_TRANSLATE_NOOP("ReportColumns", "Lost in\rRound"), "", C, 60, 60},
    {44, QT_TRANSLATE_NOOP("ReportColumns", "Entry\rInfo\r21 day"), "", R, 58, 60},
    {45, QT_TRANSLATE_NOOP("ReportColumns", "Sign In\rInfo\r7 day"), "", R, 58, 60},
    {46, QT_TRANSLATE_NOOP("ReportColumns", "Doubles\rInfo\r7 day"), "", R, 45, 45},
    {110, QT_TRANSLATE_NOOP("ReportColumns", "Singles\rInfo\r7 day"), "", R, 60, 60},
    {111, QT_TRANSLATE_NOOP("ReportColumns", "Doubles\rInfo\r7 day"), "", R, 60, 60},
    {99, QT_TRANSLATE_NOOP("ReportColumns", "Team Rating"), "", R, 60, 60},
    {81, QT_TRANSLATE_NOOP("ReportColumns", "#Matches"), QT_TRANSLATE_NOOP("ReportColumns", "#Matches"), R, 30, 30},
    {82, QT_TRANSLATE_NOOP("ReportColumns", "#Wins"), QT_TRANSLATE_NOOP("ReportColumns", "#Wins"), R, 30, 30},
    {91, "RGJUAK", "RGJUAK", R, 30, 30, true},
    {92, "RGSEN", "RGSEN", R, 30, 30, true},
    {101, QT_TRANSLATE_NOOP("ReportColumns", "Events"), QT_TRANSLATE_NOOP("ReportColumns", "Events"), L, 120, 120},
    {102, QT_TRANSLATE_NOOP("ReportColumns", "ITF Si"), QT_TRANSLATE_NOOP("ReportColumns", "ITF Si"), R, 30, 30},
    {103, QT_TRANSLATE_NOOP("ReportColumns", "ITF Do"), QT_TRANSLATE_NOOP("ReportColumns", "ITF Do"), R, 30, 30},
    {104, QT_TRANSLATE_NOOP("ReportColumns", "MxRnk"), QT_TRANSLATE_NOOP("ReportColumns", "MxRnk"), R, 30, 30},
    {83, QT_TRANSLATE_NOOP("ReportColumns", "Age Group"), QT_TRANSLATE_NOOP("ReportColumns", "Age Group"), R, 50, 25},
    {84, QT_TRANSLATE_NOOP("ReportColumns", "Recent form"), QT_TRANSLATE_NOOP("ReportColumns", "Recent form"), R, 50, 50},
    {89, QT_TRANSLATE_NOOP("ReportColumns", "Quad"), "", L, 40, 40},
    {90, QT_TRANSLATE_NOOP("ReportColumns", "Para Class"), "", L, 50, 50},
    {97, QT_TRANSLATE_NOOP("ReportColumns", "Can Play up"), QT_TRANSLATE_NOOP("ReportColumns", "Can Play up"), L, 50, 50},
    {96, QT_TRANSLATE_NOOP("ReportColumns", "Passport"), QT_TRANSLATE_NOOP("ReportColumns", "Passport"), L, 50, 50},
    {95, QT_TRANSLATE_NOOP("ReportColumns", "Tennis age"), QT_TRANSLATE_NOOP("ReportColumns", "Tennis age"), R, 50, 50},
    {151, QT_TRANSLATE_NOOP("ReportColumns", "Weight Ch."), "", L, 50, 50},
    {49, QT_TRANSLATE_NOOP("ReportColumns", "Weight"), "", L, 50, 50},
    {114, QT_TRANSLATE_NOOP("ReportColumns", "Play Prev. Week"), "", L, 40, 40},
    {115, QT_TRANSLATE_NOOP("ReportColumns", "WTN"), "", R, 50, 50},
    {116, QT_TRANSLATE_NOOP("ReportColumns", "Conf."), "", R, 50, 50},
    {117, QT_TRANSLATE_NOOP("ReportColumns", "UTR"), "", R, 50, 50},
    {118, QT_TRANSLATE_NOOP("ReportColumns", "St."), "", L, 30, 30},
    {119, "RR-Pos", "", R, 50, 50, true},
    {120, "M%", "", R, 50, 50, true},
    {121, "S%", "", R, 50, 50, true},
    {122, "G%", "", R, 50, 50, true},
};

// The rows stand in display order, not in ID order: 8 and 9 come between 5 and 6. Those two share
// one caption and the same widths, so only the ID tells them apart.
constexpr TColumnRow WithdrawalColumnRows[] = {
    {1, QT_TRANSLATE_NOOP("ReportColumns", "No."), "", R, 26, 30},
    {2, QT_TRANSLATE_NOOP("ReportColumns", "Name"), "", L, 120, 120},
    {3, QT_TRANSLATE_NOOP("ReportColumns", "Member ID"), "", L, 74, 80},
    {4, QT_TRANSLATE_NOOP("ReportColumns", "Date"), "", L, 70, 70},
    {5, QT_TRANSLATE_NOOP("ReportColumns", "Event\rand\rRound"), "", L, 60, 60},
    {8, QT_TRANSLATE_NOOP("ReportColumns", "W/D\ror\rRet."), "", L, 30, 30},
    {9, QT_TRANSLATE_NOOP("ReportColumns", "W/D\ror\rRet."), "", L, 30, 30},
    {6, QT_TRANSLATE_NOOP("ReportColumns", "Reason"), "", L, 120, 120},
    {7, QT_TRANSLATE_NOOP("ReportColumns", "Next weeks\rTournament"), "", L, 120, 120},
    {10, QT_TRANSLATE_NOOP("ReportColumns", "Medical\rCertificate\rIssued"), "", L, 50, 50},
};

// The numbering is separate from that of the entry table: 39 is "Name" here but a doubles rank
// there, and 99 is "Events" here but "Team Rating" there. The two ITF columns and "MxRnk" are
// left-aligned here and right-aligned in the entry table.
constexpr TColumnRow PlayerColumnRows[] = {
    {100, QT_TRANSLATE_NOOP("ReportColumns", "No."), "", R, 26, 30},
    {39, QT_TRANSLATE_NOOP("ReportColumns", "Name"), "", L, 155, 155},
    {40, QT_TRANSLATE_NOOP("ReportColumns", "First Name"), "", L, 145, 145},
    {102, QT_TRANSLATE_NOOP("ReportColumns", "Nat"), "", L, 33, 33},
    {46, QT_TRANSLATE_NOOP("ReportColumns", "Age Group"), "", L, 50, 25},
    {99, QT_TRANSLATE_NOOP("ReportColumns", "Events"), "", L, 120, 120},
    {121, QT_TRANSLATE_NOOP("ReportColumns", "ITF Si"), "", L, 30, 30},
    {122, QT_TRANSLATE_NOOP("ReportColumns", "ITF Do"), "", L, 30, 30},
    {123, QT_TRANSLATE_NOOP("ReportColumns", "MxRnk"), "", L, 30, 30},
};
// clang-format on

} // namespace

// Copies the column's values field by field; a null source or the column itself leaves everything
// as it was. AddColumn relies on this method, so a field added to the class must be copied here
// too or it is lost in the copies.
void TReportColumn::Assign(const TReportColumn *source)
{
    if (!source || source == this)
        return;
    Caption = source->Caption;
    // Reads through the getter but writes the field directly, so the copy holds whatever text the
    // getter returned for the source.
    FPrintCaption = source->PrintCaption();
    ColumnID = source->ColumnID;
    Width = source->Width;
    Alignment = source->Alignment;
    PrintWidth = source->PrintWidth;
}

// Declared again in this class because the overload with six parameters would otherwise hide the
// inherited Add(). The call is qualified with the base class; unqualified, it would call this same
// method without end.
TReportColumn *TReportColumns::Add()
{
    return TRecordCollection<TReportColumn>::Add();
}

// Creates an empty column with Add() and then sets its fields, returning it so that the caller can
// adjust it further. The ID is not compared with those already present, so keeping IDs distinct is
// up to the caller.
TReportColumn *TReportColumns::Add(int columnID, const QString &caption, const QString &printCaption,
                                   TAlignment alignment, int width, int printWidth)
{
    TReportColumn *column = Add();
    column->ColumnID = columnID;
    column->Caption = caption;
    column->SetPrintCaption(printCaption);
    column->Alignment = alignment;
    column->Width = width;
    column->PrintWidth = printWidth;
    return column;
}

// Adds a copy and returns that copy, not the argument; later changes to either column do not reach
// the other. For null it adds nothing and returns null, so a result of ItemByID can be passed in
// without a check.
TReportColumn *TReportColumns::AddColumn(const TReportColumn *column)
{
    if (!column)
        return nullptr;
    TReportColumn *copy = Add();
    copy->Assign(column);
    return copy;
}

TReportColumn *TReportColumns::ItemByID(int id) const
{
    // 0 stands for "no column" and is answered before the search, so a column that carries ID 0
    // cannot be found this way.
    if (id == 0)
        return nullptr;
    return FindIf([id](const TReportColumn *c) { return c->ColumnID == id; });
}

// Loads the complete set whatever the sport or organisation; no choice among the columns is made
// here. Several rows share a caption, such as "Accept\rMethod" with the IDs 28, 64, 65 and more,
// so code that picks columns has to go by ID and not by caption.
void TReportColumns::InitEntryColumns()
{
    Fill(*this, EntryColumnRows);
}

void TReportColumns::InitWithdrawalColumns()
{
    Fill(*this, WithdrawalColumnRows);
}

void TReportColumns::InitPlayerColumns()
{
    Fill(*this, PlayerColumnRows);
}

// Built in code rather than from a table because the court and official captions vary. With a null
// argument the current tournament is used, and if there is none either, the list is still
// complete, with tennis as the sport and the general word for a court.
void TReportColumns::InitMatchColumns(const TTournament *tournament)
{
    // The words are those of the time of the call.
    const TTournament *t = tournament ? tournament : Tournament();
    const int sport = t ? t->Sport : SportTennis;
    QString courtWord = t ? t->CourtWords[0] : QString();
    // A word set in the tournament is used as it stands, without translation; only the fallback
    // goes through the translator.
    if (courtWord.isEmpty())
        courtWord = QCoreApplication::translate("ReportColumns", "Court");
    const TSportRules &rules = SportRules(sport);
    // These are untranslated source texts from the rules of the sport. They are looked up in the
    // context "ReportColumns" when the columns are added, so the rules must supply texts that are
    // known in that context.
    const char *umpire = rules.FirstOfficialColumn;
    const char *serviceJudge = rules.SecondOfficialColumn;
    const auto tr = [](const char *text) { return QCoreApplication::translate("ReportColumns", text); };

    Clear();
    // The order of the calls sets the order of the columns, while the IDs stay fixed and do not
    // run in sequence: "Time" comes second with ID 6. A column can be moved by moving its line,
    // but its ID should stay the same for lookups.
    Add(1, tr("ID"), {}, L, 30, 30);
    Add(6, tr("Time"), {}, L, 50, 50);
    Add(2, tr("Event"), {}, L, 150, 150);
    Add(3, tr("Nr"), tr("Nr"), L, 40, 40);
    // Passed without tr because it is either the tournament's own word or already translated
    // above.
    Add(7, courtWord, {}, L, 40, 40);
    Add(8, tr("Location"), {}, L, 100, 100);
    Add(9, tr("Round"), {}, L, 40, 40);
    Add(4, tr("Team 1"), {}, L, 260, 260);
    Add(5, tr("Team 2"), {}, L, 260, 260);
    Add(10, tr("Score"), {}, L, 140, 140);
    Add(11, tr("Duration"), tr("Dur."), L, 30, 30);
    // The IDs 13 and 14 are the same for every sport although the captions change, so the
    // officials' columns are to be found by ID.
    Add(13, tr(umpire), {}, L, 120, 120);
    Add(14, tr(serviceJudge), {}, L, 120, 120);
    Add(20, tr("Start"), {}, L, 50, 50);
    Add(21, tr("Finish"), {}, L, 50, 50);
}
