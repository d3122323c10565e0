#include "model/tournament/tournament_information.h"

#include "common/text_compare.h"
#include "model/competition/event.h"
#include "model/tournament/record_protocol.h"
#include "model/tournament/tournament.h"

namespace {

// One fixed prize table: the main-draw prizes in the layout of MainPrizes
// and the qualifying prizes in that of QualPrizes.
struct TPrizeTable {
    TPrizeMoneyCurrency Currency;
    int Gender;
    int PrizeMoney;
    std::array<double, 12> Main;
    std::array<double, 3> Qual;
};

// The tables known to the model. Only the men's 15000 dollar table is
// filled in; every other combination (the euro tables, the men's 25000,
// the women's 15000 to 100000) has no table yet and so leaves the prizes
// as they are.
constexpr TPrizeTable PrizeTables[] = {
    {pmUSD, 1, 15000, {0, 156, 258, 438, 753, 1272, 2160, 108, 192, 324, 540, 930}, {0, 0, 0}},
};

// The women's variants for a main draw of 48 and a qualifying draw of 32
// or 64: none is known yet (see PrizeTables).
const std::array<double, 12> *WomensMainTable48(TPrizeMoneyCurrency, int)
{
    return nullptr;
}
const std::array<double, 3> *WomensLargeQualTable(TPrizeMoneyCurrency, int)
{
    return nullptr;
}

TPrizeMoneyCurrency TableCurrency(TPrizeMoneyCurrency c)
{
    return c == pmEUR ? pmEUR : pmUSD;
}

} // namespace

// ---------------------------------------------------------------------------
// TTournamentInformation

void TTournamentInformation::SetPrizeMoney(int value)
{
    FPrizeMoney = value;
    SetPrizeMoneyTable();
}

void TTournamentInformation::SetPrizeMoneyCurrency(TPrizeMoneyCurrency value)
{
    FPrizeMoneyCurrency = value;
    SetPrizeMoneyTable();
}

QString TTournamentInformation::PrizeMoneyAsString() const
{
    QString s = QString::number(FPrizeMoney);
    if (Hospitality)
        s += QStringLiteral("+H");
    return s;
}

double TTournamentInformation::RoundMoney(int round) const
{
    if (round >= 1 && round <= 7)
        return MainPrizes[static_cast<size_t>(7 - round)];
    if (round >= 101 && round <= 105)
        return MainPrizes[static_cast<size_t>(112 - round)];
    if (round >= 1001 && round <= 1003)
        return QualPrizes[static_cast<size_t>(1003 - round)];
    return 0;
}

void TTournamentInformation::SetPrizeMoneyTable()
{
    const TPrizeMoneyCurrency c = TableCurrency(FPrizeMoneyCurrency);
    const TPrizeTable *table = nullptr;
    for (const TPrizeTable &candidate : PrizeTables)
        if (candidate.Currency == c && candidate.Gender == Gender && candidate.PrizeMoney == FPrizeMoney) {
            table = &candidate;
            break;
        }
    if (!table)
        return;
    MainPrizes = table->Main;
    QualPrizes = table->Qual;
    if (Gender != 2 || FPrizeMoney < 25000 || !Tournament())
        return;
    // A women's singles event with a bigger draw has tables of its own.
    for (const TEvent *event : *Tournament()->Events) {
        if (event->Gender != 2 || event->EventType != 1)
            continue;
        if (event->MainDrawSize == 48)
            if (const auto *main = WomensMainTable48(c, FPrizeMoney))
                MainPrizes = *main;
        if (event->QualDrawSize == 32 || event->QualDrawSize == 64)
            if (const auto *qual = WomensLargeQualTable(c, FPrizeMoney))
                QualPrizes = *qual;
    }
}

void TTournamentInformation::Save()
{
    SaveRecord(this, &TTournamentEvents::OnSaveTournamentInformation);
}

void TTournamentInformation::Delete()
{
    while (Events.Count() > 0) {
        TEvent *event = Events.GetEvent(0);
        event->SetTournamentInformation(nullptr);
        Events.RemoveAll(event); // an event that named another record
    }
    TTournament *t = Tournament();
    DeleteRecord(this, &TTournamentEvents::OnDeleteTournamentInformation);
    if (!t)
        return;
    // The tournament must not keep a reference to a freed record.
    for (TTournamentInformation **ref : {&t->TournamentInformation, &t->MensInformation, &t->WomensInformation})
        if (*ref == this)
            *ref = nullptr;
    t->TournamentInformations->Remove(this);
}

// ---------------------------------------------------------------------------
// TTournamentInformations

TTournamentInformation *TTournamentInformations::ItemByType(int informationType) const
{
    if (informationType == 0)
        return nullptr;
    return FindIf([&](const TTournamentInformation *i) { return i->TournamentInformationType == informationType; });
}

TTournamentInformation *TTournamentInformations::ItemByTournamentID(const QString &tournamentID) const
{
    if (tournamentID.isEmpty())
        return nullptr;
    return FindIf([&](const TTournamentInformation *i) { return SameText(i->TournamentID, tournamentID); });
}

TTournamentInformation *TTournamentInformations::ItemByTypeTournamentID(int informationType,
                                                                        const QString &tournamentID) const
{
    if (tournamentID.isEmpty())
        return nullptr;
    return FindIf([&](const TTournamentInformation *i) {
        return i->TournamentInformationType == informationType && SameText(i->TournamentID, tournamentID);
    });
}

void TTournamentInformations::Init()
{
    const QString circuit = QStringLiteral("ITF World Tennis Tour");
    auto ensure = [&](int type, int gender) {
        TTournamentInformation *info = ItemByType(type);
        if (!info) {
            info = Add();
            info->TournamentInformationType = type;
            if (gender != 0) {
                info->Circuit = circuit;
                info->Gender = gender;
            }
        }
        return info;
    };
    TTournamentInformation *general = ensure(1, 0);
    TTournamentInformation *men = ensure(2, 1);
    TTournamentInformation *women = ensure(3, 2);
    if (TTournament *t = Tournament()) {
        t->TournamentInformation = general;
        t->MensInformation = men;
        t->WomensInformation = women;
    }
}

int TTournamentInformations::TournamentOrganization() const
{
    int organization = -1;
    for (const TTournamentInformation *i : *this)
        if (i->TournamentInformationType == 5)
            organization = i->Organization;
    return organization;
}
