#pragma once
// The extra columns a draw sheet can show beside its first-round lines
// (member ID, level, date of birth, status, rating, ranking, WTN,
// district, club, city, state or county, country, flag, other events):
// each has its bit in the draw's column mask and the cell item types its
// cells carry for player 1 and player 2 (Type1, Type2) and in the header
// (Type0).

#include "model/base/collections.h"
#include "views/table/data/table_data.h"

#include <QString>

class TDrawSheet;

class TDrawColumn {
public:
    bool Visible = true;
    // The column's bit in the mask.
    int ID = 0;
    QString Title;
    QString Caption;
    int Width = 0;
    DravoTable::THorizontalAlignment HorizontalAlignment = DravoTable::haCenter;
    int Type1 = 0;
    int Type2 = 0;
    int Type0 = 0;

    // Width / 6, rounded half to even.
    int NumChars() const;
};

// The bits of the extra columns, left to right as the sheet shows them.
namespace DrawColumnBits {
constexpr int MemberID = 1, Level = 2, DateOfBirth = 4, Status = 8, Rating = 4096, Ranking = 16, WTN = 32768,
              District = 32, Club = 64, City = 8192, State = 128, Country = 256, Flag = 512, OtherEvents = 16384;
} // namespace DrawColumnBits

class TDrawColumns : public TOwnedCollection<TDrawColumn> {
public:
    // The sheet whose cells VisibleColumns shows and hides; it outlives
    // the collection.
    explicit TDrawColumns(TDrawSheet *owner) : FOwner(owner) {}

    TDrawSheet *Owner() const { return FOwner; }
    // Clears the collection and adds the 14 columns, all hidden. The
    // organisation (17: county instead of state, a narrower rating) is the
    // tournament's.
    void Init(int organization = 0);
    int VisibleColumns() const { return FVisibleColumns; }
    // Stores the mask and sets each column's Visible by its bit; the sheet's
    // SetVisibleColumns also shows or hides the columns' cells.
    void SetVisibleColumns(int mask);

private:
    TDrawSheet *FOwner;
    int FVisibleColumns = 0;
};
