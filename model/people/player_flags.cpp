// A player's standing before acceptance: the warning lines and their
// severity (membership, suspension, age, other tournaments; under the
// international organisations the statement of fines, fees and wild
// cards), the code-violation summary, the singles status and the prize
// money after tax and deductions.

#include "model/people/player.h"

#include "common/text_compare.h"
#include "model/competition/entry.h"
#include "model/competition/event.h"
#include "model/competition/stage.h"
#include "model/competition/stage_entry.h"
#include "model/draws/code_violation.h"
#include "model/tournament/tournament.h"
#include "model/tournament/tournament_information.h"
#include "model/vocabulary/code_texts.h"
#include "model/vocabulary/organisations.h"

#include <algorithm>
#include <cmath>

namespace {

// ValidationFlags
constexpr int vfSuspension = 1;
constexpr int vfNoMembership = 2;
constexpr int vfInvalidMembership = 4;
constexpr int vfMedical = 8;
constexpr int vfMaxTournaments = 16;
constexpr int vfAgeDispensation = 32;

// ITFFlagsHandled
constexpr int fhConcurrency = 1;
constexpr int fhIPIN = 128;
constexpr int fhAgeEligibility = 1024;

// Chooses between the two sets of rules for Flags and FlagStatus. Without a tournament the plain
// rules apply.
bool UsesStatement(const TTournament *t)
{
    if (!t)
        return false;
    return IsItfOrganisation(t->Organization);
}

// The ID of the men's (gender 1) or women's (gender 2) half; null for any
// other gender or when the half is missing.
const TTournamentInformation *HalfOf(const TTournament *t, int gender)
{
    if (!t)
        return nullptr;
    if (gender == 1)
        return t->MensInformation;
    if (gender == 2)
        return t->WomensInformation;
    return nullptr;
}

// The player commits to another tournament than the half he plays in.
bool ConcurrencyDiffers(const TPlayer &p, const QString &concurrency)
{
    // A player of any other gender belongs to neither half, so nothing is reported for him. When
    // the half itself is missing, the comparison is made with an empty ID.
    if (p.Gender != 1 && p.Gender != 2)
        return false;
    const TTournamentInformation *half = HalfOf(p.Tournament(), p.Gender);
    return !SameText(concurrency, half ? half->TournamentID : QString());
}

// The amounts of the statement after the credit has been applied.
struct TStatement {
    Currency IPIN, Historic, CurrentYear, OnSite, TotalDue, Minimum;
};

// To settle a debt against the running credit.
void Settle(Currency &debt, Currency &credit)
{
    // Changes both arguments, so the next call sees only the credit that is left. A debt of 30
    // against a credit of 50 leaves 0 and 20; a debt of 50 against a credit of 30 leaves 20 and 0.
    // A debt of zero or less leaves the credit alone.
    if (debt <= Currency())
        return;
    if (debt > credit) {
        debt -= credit;
        credit = Currency();
    } else {
        credit -= debt;
        debt = Currency();
    }
}

// forStatus: the level's reading (the IPIN fee is settled, the total due
// may go below zero, the minimum payment is weighed against the cash).
TStatement MakeStatement(const TPlayer &p, bool forStatus)
{
    // c0 keeps the whole credit for the totals, while c runs down as the single debts are settled.
    // The order of the calls below therefore decides which debt is paid first: historic fines,
    // then those of the current year, then on-site fines.
    const Currency c0 = p.PaidInCash + p.PrizeMoneyDeductionUSD + p.ITFRefundUSD;
    Currency c = c0;
    TStatement s;
    s.IPIN = p.IPINFee;
    // Only the level lets the fee use up credit. With a fee of 60, historic fines of 40 and a
    // credit of 70, the level sees 0 and 30, while the text shows 60 and 0.
    if (forStatus)
        Settle(s.IPIN, c);
    s.Historic = p.HistoricFines;
    Settle(s.Historic, c);
    s.CurrentYear = p.CurrentYearFines;
    Settle(s.CurrentYear, c);
    // Kept apart from s.OnSite, because the total of the text starts from the fines before any
    // credit is taken off.
    const Currency onSite = p.CodeViolations.TotalFines();
    s.OnSite = onSite;
    // Last user of the running credit, so c itself need not be lowered any more.
    if (s.OnSite > Currency())
        s.OnSite = s.OnSite > c ? s.OnSite - c : Currency();
    if (forStatus) {
        // The on-site fines are left out of this total. An amount due of 100 with a credit of 150
        // gives -50, which ITFFlagStatus does not count as a debt.
        s.TotalDue = p.TotalAmountDue;
        if (s.TotalDue > Currency())
            s.TotalDue -= c0;
    } else {
        // Here the on-site fines are included and the result stops at zero: 20 of fines and 100
        // due against a credit of 150 give 0, against a credit of 90 they give 30.
        s.TotalDue = onSite + p.TotalAmountDue;
        if (s.TotalDue > Currency())
            s.TotalDue = s.TotalDue > c0 ? s.TotalDue - c0 : Currency();
    }
    s.Minimum = p.MinimumPayment;
    if (s.Minimum > Currency()) {
        const Currency limit = forStatus ? p.PaidInCash : c0;
        s.Minimum = s.Minimum > limit ? s.Minimum - c0 : Currency();
    }
    return s;
}

// The wild card figures of one discipline, singles or doubles. A figure of 0 raises no warning.
struct TWildCards {
    int Main = 0, Qual = 0, Total = 0;
};

// The entry must not be null; both callers test it first. An entry without an event is read as
// singles.
TWildCards WildCardsFor(const TPlayer &p, const TEntry *entry)
{
    const bool doubles = entry->Event() && entry->Event()->IsDoubles();
    if (doubles)
        return {p.WCDoublesMain, p.WCDoublesQual, p.WCUsageAllowanceDoubles};
    return {p.WCSinglesMain, p.WCSinglesQual, p.WCUsageAllowanceSingles};
}

// a * b to the given number of decimals, halves to even, computed from the
// exact product.
Currency MulMoney(Currency a, Currency b, int decimals)
{
    // The raw size of the last decimal kept, by number of decimals. Raw amounts carry four
    // decimals, so a whole unit is 10000 and a hundredth is 100.
    static const int64_t step[] = {10000, 1000, 100, 10, 1};
    decimals = std::clamp(decimals, 0, 4);
    // The product of two 64-bit raw values may not fit into 64 bits, so it is formed in 128 bits
    // and rounded only once.
    const __int128 product = static_cast<__int128>(a.Raw()) * b.Raw();
    const __int128 den = static_cast<__int128>(Currency::Scale) * step[decimals];
    __int128 q = product / den;
    __int128 r = product % den;
    // Division in C++ cuts towards zero. This step turns it into rounding down with a remainder of
    // zero or more, so that the one test below serves negative amounts too. For -0.25 to one
    // decimal, q goes from -2 to -3, and the tie then brings it back to -2.
    if (r < 0) {
        r += den;
        --q;
    }
    // On an exact half only an odd q is raised. To one decimal, 0.5 * 0.5 = 0.25 has q = 2 and
    // stays 0.2, while 0.7 * 0.5 = 0.35 has q = 3 and becomes 0.4.
    if (2 * r > den || (2 * r == den && (q & 1) != 0))
        ++q;
    return Currency::FromRaw(static_cast<int64_t>(q * step[decimals]));
}

// a * percent / 100 to 2 decimals, halves to even.
Currency PercentOf(Currency a, double percent)
{
    // Dividing by 10000 does two things at once: 100 for the percentage and 100 to go from raw
    // units to hundredths. For 12.50 at 10 percent, 125000 * 10 / 10000 gives 125 hundredths,
    // which is 1.25.
    const long double cents = static_cast<long double>(a.Raw()) * percent / 10000.0L;
    // nearbyint follows the current rounding mode, and the rule of halves to even holds for the
    // default mode.
    return Currency::FromRaw(static_cast<int64_t>(std::nearbyint(cents)) * 100);
}

} // namespace

// ---------------------------------------------------------------------------
// The warning lines

QString TPlayer::Flags(const TEntry *entry) const
{
    // The entry matters only on this path, where it selects the wild card figures; the plain lines
    // below do not use it.
    if (UsesStatement(Tournament()))
        return ITFFlags(entry);
    QString text;
    // Each line ends with a carriage return, the last one included, so an empty result means that
    // there is no warning.
    auto line = [&text](const QString &s) { text += s + u'\r'; };
    // A missing membership hides the invalid type, so at most one of these two lines appears.
    if (ValidationFlags & vfNoMembership)
        line(QStringLiteral("No active membership"));
    else if (ValidationFlags & vfInvalidMembership)
        line(QStringLiteral("Invalid membership type"));
    if (ValidationFlags & vfAgeDispensation)
        line(QStringLiteral("Has age dispensation"));
    if (ValidationFlags & vfSuspension)
        line(QStringLiteral("Suspension active"));
    if (ValidationFlags & vfMaxTournaments)
        line(QStringLiteral("Max tournaments reached"));
    if (ValidationFlags & vfMedical)
        line(QStringLiteral("Medicial certificate not valid"));
    if (HasCommittedTournament())
        line(QStringLiteral("Accepted in other tournament(%1)").arg(Concurrency));
    if (!Validated)
        line(QStringLiteral("Not validated"));
    return text;
}

// Gives the severity of what Flags lists: 0 for nothing, 1 for an age dispensation, 2 for an
// invalid membership type and 3 for the rest. The highest one wins, so a new warning line in Flags
// needs its level here as well.
int TPlayer::FlagStatus(const TEntry *entry) const
{
    if (UsesStatement(Tournament()))
        return ITFFlagStatus(entry);
    int level = 0;
    if (ValidationFlags & vfAgeDispensation)
        level = std::max(level, 1);
    if (ValidationFlags & vfInvalidMembership)
        level = std::max(level, 2);
    if ((ValidationFlags & (vfNoMembership | vfSuspension | vfMaxTournaments | vfMedical)) ||
        HasCommittedTournament() || !Validated)
        level = 3;
    return level;
}

// Compares with the ID of the tournament as a whole. The statement rules use ConcurrencyDiffers
// instead, which takes the ID of the player's half.
bool TPlayer::HasCommittedTournament() const
{
    if (Concurrency.isEmpty())
        return false;
    const TTournament *t = Tournament();
    const TTournamentInformation *info = t ? t->TournamentInformation : nullptr;
    return !SameText(Concurrency, info ? info->TournamentID : QString());
}

// Lists the same concerns that ITFFlagStatus weighs, but with the amounts as they are to be shown.
// The two can therefore differ: an IPIN fee covered by the credit still has its line here, yet
// does not raise the level.
QString TPlayer::ITFFlags(const TEntry *entry) const
{
    QString text;
    // The handled bit for concurrency is not looked at here, only in ITFFlagStatus. The line thus
    // stays visible after it was handled, while the level no longer rises because of it.
    if (!Concurrency.isEmpty() && ConcurrencyDiffers(*this, Concurrency))
        text += QStringLiteral("Concurrency") + QStringLiteral(": %1\r").arg(Concurrency);
    if (!MemberShipCompleted && !(ITFFlagsHandled & fhIPIN))
        text += QStringLiteral("IPIN not registered\r");
    if (AgeFlag && !(ITFFlagsHandled & fhAgeEligibility))
        text += QStringLiteral("Age Eligibility check\r");

    const TStatement s = MakeStatement(*this, false);
    const std::pair<const char *, Currency> amounts[] = {
        {"IPIN Fee", s.IPIN},        {"Historic Fines", s.Historic},   {"Current Year Fines", s.CurrentYear},
        {"On-site Fines", s.OnSite}, {"Total Amount Due", s.TotalDue}, {"Minimum Payment", s.Minimum},
    };
    // Only a zero is left out, so a negative amount is shown too.
    for (const auto &[caption, amount] : amounts)
        if (!amount.IsZero())
            text += QLatin1String(caption) + QStringLiteral(": %1\r").arg(amount.ToString(2));

    if (entry) {
        const TWildCards wc = WildCardsFor(*this, entry);
        if (wc.Main > 0)
            text += QStringLiteral("Max Main Draw WC reached (%1)\r").arg(wc.Main);
        if (wc.Qual > 0)
            text += QStringLiteral("Max Qualifying WC reached (%1)\r").arg(wc.Qual);
        if (wc.Total > 0)
            text += QStringLiteral("Max total WC reached (%1)\r").arg(wc.Total);
    }
    return text;
}

// The level is assigned outright and not compared with the earlier one, so the tests must run from
// the mildest to the most severe. A level 1 test placed after a level 2 test would lower the
// result.
int TPlayer::ITFFlagStatus(const TEntry *entry) const
{
    const TStatement s = MakeStatement(*this, true);
    int level = 0;
    // On-site fines count only above one whole unit: what remains at 1.00 gives no level, 1.01
    // gives level 1.
    if (s.Historic > Currency() || s.CurrentYear > Currency() || s.OnSite > Currency::FromInt(1) ||
        s.TotalDue > Currency())
        level = 1;
    if (entry) {
        // Without an entry it is not known which discipline applies, so the wild cards are passed
        // over.
        const TWildCards wc = WildCardsFor(*this, entry);
        if (wc.Main > 0 || wc.Qual > 0 || wc.Total > 0)
            level = 2;
    }
    if (s.IPIN > Currency() || s.Minimum > Currency())
        level = 2;
    if (AgeFlag && !(ITFFlagsHandled & fhAgeEligibility))
        level = 2;
    if (!MemberShipCompleted && !(ITFFlagsHandled & fhIPIN))
        level = 3;
    if (!Concurrency.trimmed().isEmpty() && ConcurrencyDiffers(*this, Concurrency) &&
        !(ITFFlagsHandled & fhConcurrency))
        level = 3;
    return level;
}

// The exact opposite of the condition for the line "IPIN not registered", so the number shows just
// when that line does not.
bool TPlayer::IPINVisible() const
{
    return MemberShipCompleted || (ITFFlagsHandled & fhIPIN) != 0;
}

QString TPlayer::IPINDisplay() const
{
    return IPINVisible() ? MemberID : QString();
}

// Every code is followed by a line break, and empty places in the list are skipped.
QString TPlayer::CodeViolationAsString() const
{
    QString text;
    for (const TCodeViolation *cv : CodeViolations)
        if (cv)
            text += CodeViolationReasonCode(cv->Code) + QStringLiteral("\r\n");
    return text;
}

// ---------------------------------------------------------------------------
// Singles status and prize money

void TPlayer::CalculateSinglesStatus()
{
    // Takes the first entry that is not for doubles. An entry without an event also counts as
    // singles here, as it does in WildCardsFor.
    const TEntry *singles = nullptr;
    for (const TEntry *e : Entries)
        if (e && !(e->Event() && e->Event()->IsDoubles())) {
            singles = e;
            break;
        }
    int status = 0;
    if (singles) {
        // The order of the tests sets the rank: a main stage entry whose status is not 1 gives 1,
        // even beside a qualifying one. A qualifying entry, or a main one with status 1, gives 2.
        // Only without both does the accept type 1 or 2 give 3, and all else gives 0.
        const TStageEntry *main = singles->StageEntries.FindStageType(1);
        const TStageEntry *qual = singles->StageEntries.FindStageType(2);
        if (main && main->Status != 1)
            status = 1;
        else if (qual || main)
            status = 2;
        else if (singles->AcceptType == 1 || singles->AcceptType == 2)
            status = 3;
    }
    // Saves only on a change, so a repeated calculation writes nothing.
    if (status != ITFSinglesStatus) {
        ITFSinglesStatus = status;
        Save();
    }
}

// Works from the inputs to the grand total, each step using fields set by the steps before it, so
// the order must be kept. Nothing is saved here. Every gender other than 2 uses the men's half.
void TPlayer::CalculatePrizeMoney()
{
    const TTournament *t = Tournament();
    const TTournamentInformation *info = nullptr;
    if (t)
        info = Gender == 2 ? t->WomensInformation : t->MensInformation;
    // Without a half both the rate and the currency are 0, so the converted amounts below come out
    // as zero.
    FExchangeRate = Currency::FromDouble(info ? info->ExchangeRate : 0);
    const int currency = info ? static_cast<int>(info->PrizeMoneyCurrency()) : 0;
    if (currency == 0) {
        FSinglesPrizeMoney = MulMoney(PrizeMoneySinglesInput, FExchangeRate, 4);
        FDoublesPrizeMoney = MulMoney(PrizeMoneyDoublesInput, FExchangeRate, 4);
        FTotalPrizeMoneyInput = PrizeMoneySinglesInput + PrizeMoneyDoublesInput;
        // Converts the sum of the inputs instead of adding the two converted amounts, so the total
        // is rounded once and may differ from their sum in the last decimal.
        FTotalPrizeMoney = MulMoney(FTotalPrizeMoneyInput, FExchangeRate, 4);
    } else if (currency == 1) {
        // With currency 1 the inputs are taken over as they are, without the exchange rate.
        FSinglesPrizeMoney = PrizeMoneySinglesInput;
        FDoublesPrizeMoney = PrizeMoneyDoublesInput;
        FTotalPrizeMoneyInput = PrizeMoneySinglesInput + PrizeMoneyDoublesInput;
        FTotalPrizeMoney = FTotalPrizeMoneyInput;
    }
    const Currency tax = PercentOf(FTotalPrizeMoney, TaxPercentage);
    FTotalTax = (tax + TaxAmount).Rounded(2);
    // Converted at the rate whichever currency the prize money has, and needed by the two totals
    // below.
    PrizeMoneyDeduction = MulMoney(PrizeMoneyDeductionUSD, FExchangeRate, 2);
    // With prize money of 1000, tax of 200, a tax amount of 10 and an entry fee of 40, this gives
    // 750. A deduction of 50, 5 paid and 15 collected make total deductions of 40, and the grand
    // total is 710.
    FTotalAfterTaxesAndFee = FTotalPrizeMoney - tax - TaxAmount - ITFEntryFee;
    FTotalDeductions = PrizeMoneyDeduction + OtherItemsPaid - OtherItemsCollected;
    FPrizeMoneyGrandTotal = FTotalAfterTaxesAndFee - PrizeMoneyDeduction - OtherItemsPaid + OtherItemsCollected;
}
