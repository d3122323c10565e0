/*
 * Adds an entry form of three questions to a 40-player badminton sample, and has its first players
 * with entries answer it so that each gives a different receipt. Two local helpers add the
 * questions and the answers to the tournament's collections. Players holds pointers to the
 * tournament's own players, so changes made through it are changes to the tournament.
 */
#include "receipt_sample.h"

#include "model/competition/entry.h"
#include "model/competition/entry_form_item.h"
#include "model/competition/event.h"
#include "model/competition/player_entry_form_item.h"
#include "model/people/player.h"
#include "tools/sample-tournament/sample_tournament.h"

#include <algorithm>

TReceiptSample::TReceiptSample()
{
    TSampleOptions options;
    options.Players = 40;
    BuildBadmintonSample(Tournament, options);
    // The ID is the count after adding, so the first item of an empty collection gets 1.
    auto question = [this](int AFieldType, double AFee, const char *AName) {
        TEntryFormItem *q = Tournament.EntryFormItems->Add();
        q->ID = Tournament.EntryFormItems->Count();
        q->FieldType = AFieldType;
        q->Fee = Currency::FromDouble(AFee);
        q->FieldName = QString::fromLatin1(AName);
        return q;
    };
    TEntryFormItem *dinner = question(efQuantity, 12.50, "Dinner tickets");
    TEntryFormItem *parking = question(efYesNo, 4.00, "Parking");
    TEntryFormItem *shirt = question(efText, 3.00, "Name on shirt");
    auto answer = [this](TPlayer *APlayer, TEntryFormItem *AQuestion, int AQuantity, const char *AText = "") {
        TPlayerEntryFormItem *a = Tournament.PlayerEntryFormItems->Add();
        a->ID = Tournament.PlayerEntryFormItems->Count();
        a->SetPlayer(APlayer);
        a->SetEntryFormItem(AQuestion);
        a->Quantity = AQuantity;
        a->Text = QString::fromLatin1(AText);
    };
    // Players are taken in collection order, and those without entries are passed over.
    for (TPlayer *p : *Tournament.Players)
        if (Players.Count() < 4 && p->Entries.Count() > 0)
            Players.Add(p);
    static const char *const streets[] = {"Dorpsstraat 12", "Kerkweg 3", "Molenlaan 48", "Havenkade 7"};
    static const char *const codes[] = {"2011 AB", "3512 CD", "9711 EF", "1013 GH"};
    static const char *const cities[] = {"Haarlem", "Utrecht", "Groningen", "Amsterdam"};
    // Runs to the number of players found, at most four, which is also the length of the three
    // address tables.
    for (int i = 0; i < Players.Count(); ++i) {
        TPlayer *p = Players.Items(i);
        p->Address = QString::fromLatin1(streets[i]);
        p->PostalCode = QString::fromLatin1(codes[i]);
        p->City = QString::fromLatin1(cities[i]);
    }
    // The answers below take players by fixed index, so all four must be there. With fewer, the
    // sample keeps the form and the addresses but has no answers.
    if (Players.Count() < 4)
        return;
    // Three tickets, parking and a name on the shirt.
    answer(Players.Items(0), dinner, 3);
    // A yes is stored as quantity 1 and a no as 0. Three tickets at 12.50 and parking at 4.00 make
    // 41.50.
    answer(Players.Items(0), parking, 1);
    answer(Players.Items(0), shirt, 0, "ANNA");
    // Nothing ordered, a discount.
    answer(Players.Items(1), dinner, 0);
    // These are answers with quantity 0, which is a different case from the fourth player, who has
    // no answer records at all.
    answer(Players.Items(1), parking, 0);
    answer(Players.Items(1), shirt, 0, "");
    Players.Items(1)->Discount = Currency::FromInt(5);
    // One ticket; parking answered with a quantity, charged once.
    answer(Players.Items(2), dinner, 1);
    answer(Players.Items(2), parking, 2);
    // The fourth has no answers, and an entry more that has no matches yet.
    TPlayer *fourth = Players.Items(3);
    // Finds the first event the fourth player is not in and stops after adding one entry. A player
    // already in every event gets none.
    for (TEvent *event : *Tournament.Events) {
        const bool entered = std::any_of(fourth->Entries.begin(), fourth->Entries.end(),
                                         [event](const TEntry *e) { return e && e->Event() == event; });
        if (entered)
            continue;
        TEntry *late = Tournament.Entries->Add();
        // The offset puts the ID above 100000, apart from low ones counted from 1.
        late->ID = 100000 + Tournament.Entries->Count();
        // The event first: a player keeps its entries in event order.
        late->SetEvent(event);
        late->SetPlayer1(fourth);
        break;
    }
}
