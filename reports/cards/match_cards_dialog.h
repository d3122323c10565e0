#pragma once
// The "Match Cards" options dialog (what to show under the names, six or
// eight cards a page, the match numbers) and the match cards command:
// printer check, the selection dialog, this dialog, and the report's
// preview, with the preview's file exports hidden meanwhile.

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QRadioButton;
class TMatchList;
class TImageList;
class TTournament;
class TqrMatchCards;

class TfrmMatchCards : public QDialog {
public:
    explicit TfrmMatchCards(TTournament &ATournament, QWidget *AParent = nullptr);
    ~TfrmMatchCards() override;

    // The selection (not owned).
    TMatchList *MatchList = nullptr;
    int GroupType = 0;
    bool NewPageAfterGroup = false;

    void Init(TMatchList &AMatchList) { MatchList = &AMatchList; }

    // Shows the prepared report; unset, its preview opens modally. Tests
    // look at the report here.
    std::function<void(TqrMatchCards &AReport)> OnPreview;

    QComboBox *ShowBox() const { return FShow; }
    QRadioButton *SixPerPage() const { return FSix; }
    QRadioButton *EightPerPage() const { return FEight; }
    QCheckBox *ShowMatchNrBox() const { return FShowMatchNr; }

    void accept() override;

private:
    TTournament &FTournament;
    QComboBox *FShow = nullptr;
    QRadioButton *FSix = nullptr;
    QRadioButton *FEight = nullptr;
    QCheckBox *FShowMatchNr = nullptr;
};

// The main window's match cards command after its printer check: the
// selection, then the options and the preview with the file exports
// hidden. The events list shows each event's state from AEventImages
// when given (the station's large pictures).
void PrintMatchCards(TTournament &ATournament, QWidget *AParent = nullptr, const TImageList *AEventImages = nullptr);
