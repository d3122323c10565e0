#pragma once
// TfrmNextMatchWarned: "Next Match winner". Opened by the main window right
// after the match dialog gave a match a winner whose next match is
// scheduled: the desk records that the winner has been told about the next
// match. One check box, "warned", for the winner's side; applying marks the
// winner's players (both partners of a doubles side) as warned, or not, for
// the next match through the model's match warnings, each saved.

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class TImageList;
class TMatch;
class TImageListPicture;

class TfrmNextMatchWarned : public QDialog {
public:
    explicit TfrmNextMatchWarned(QWidget *AOwner = nullptr, const TImageList *ALargeImages = nullptr);

    // Binds and fills the dialog for the finished match (its WinnerTo is
    // the next match, its Entry the winner's entry).
    void SetMatch(TMatch *aMatch);
    // Writes the check box into the next match's warnings; true.
    bool ApplyNextMatchWarned();
    // "OK" and "Apply".
    void Button3Click();
    void Button1Click();

    TMatch *Match = nullptr;

    TImageListPicture *ImageListPicture1 = nullptr;
    QLabel *lblPlayTime = nullptr;
    QCheckBox *chkWarned = nullptr;
    QPushButton *Button3 = nullptr; // "OK"
    QPushButton *Button2 = nullptr; // "Cancel"
    QPushButton *Button1 = nullptr; // "Apply"
};
