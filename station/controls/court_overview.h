#pragma once
// TCourtOverview: the strip across the top of the "Matches" page that
// shows every court of the tournament as a picture with its name: the
// free-court picture, with the picture of the kind of match on top while
// a match is on the court; courts of another location than the chosen one
// are dimmed. A caption stands below its picture, never over it (black
// with a white halo): a name wraps at its words onto two lines at most
// ("Court" / "12", "Sportcentrum" / "Hall B Court 3"), a line too wide
// for the cell ends in an ellipsis, and a cut caption's whole name shows
// on hover; every row has the room of the tallest caption in view. At most four rows are in view; only the courts in
// them are drawn, measured and given a cell, however many the tournament
// holds. It
// tells its owner which court lies under the mouse and
// shows a balloon (TCourtHintWindow) when the owner gives a hint text for
// the court under the pointer.
//
// Each court keeps its cell rectangle in TCourt::ItemRect, written while
// painting and read for hit tests (ItemAt), so the owner's clicks, drops
// and pop-up menus find the court through the same rectangles.

#include <QString>
#include <QWidget>
#include <functional>

class TCourt;
class TCourtHintWindow;
class TImageList;
class TLocation;
class TTournament;
class TTournamentNotifier;

class TCourtOverview : public QWidget {
public:
    explicit TCourtOverview(QWidget *AParent = nullptr);
    ~TCourtOverview() override;

    // The text the owner gave for the court under the mouse.
    QString HintText;
    // The chosen location; none shows every court undimmed. The owner
    // repaints after setting it.
    TLocation *Location = nullptr;

    // The tournament whose courts are shown, in the order of its court
    // collection; none shows nothing.
    TTournament *Tournament() const { return FTournament; }
    void SetTournament(TTournament *ATournament);
    // Follows the notifier: the court under the mouse and the chosen
    // location are let go when a reset is announced, and the overview is
    // painted again after every court or match saved and every reset.
    void Follow(TTournamentNotifier &ANotifier);
    // The court pictures (not owned): CourtImageIndex is the free court,
    // CourtBusyImageIndex the first of the overlays by kind of match
    // (TEvent::MatchTypeIconIndex, counting from 1).
    const TImageList *ImageList() const { return FImageList; }
    void SetImageList(const TImageList *AImageList);
    int CourtImageIndex() const { return FCourtImageIndex; }
    void SetCourtImageIndex(int AIndex);
    int CourtBusyImageIndex() const { return FCourtBusyImageIndex; }
    void SetCourtBusyImageIndex(int AIndex);
    // The margin in pixels, 4 at creation.
    int Border() const { return FBorder; }
    void SetBorder(int ABorder);

    // The court under the mouse as last seen by mouse movement; none once
    // that court is no longer one of the tournament's (after a refresh).
    TCourt *MouseCourt() const;
    // The first court, in collection order, whose cell holds the point
    // (control coordinates), of the courts the last paint drew; none
    // without a tournament or court there.
    TCourt *ItemAt(int X, int Y) const;
    // Sets the control's height for its courts: at most four rows.
    void CalcSize();
    // Forgets the court under the mouse and hides the balloon.
    void HideHint();
    // The court's whole name when its caption in the strip is cut (the
    // last paint drew it); else empty. Hovering over such a court shows
    // the name: its balloon names it, a court without one shows it as the
    // tool tip.
    QString CutCaptionName(const TCourt *ACourt) const;
    TCourtHintWindow *HintWindow() const { return FHintWindow; }

    // Events as any control raises them.
    std::function<void(TCourtOverview *)> OnClick;
    std::function<void(TCourtOverview *)> OnDblClick;
    std::function<void(TCourtOverview *, Qt::MouseButton, Qt::KeyboardModifiers, const QPoint &)> OnMouseDown;
    // Asked while something is dragged over the control; without a handler
    // nothing is accepted. ASource is the widget the drag started from
    // (none for drags from other programs).
    std::function<void(TCourtOverview *, QObject *ASource, const QPoint &, bool &AAccept)> OnDragOver;
    std::function<void(TCourtOverview *, QObject *ASource, const QPoint &)> OnDragDrop;
    // Asked for the hint text when the mouse enters another court; an
    // empty (or blank) text shows no balloon.
    std::function<void(TCourtOverview *, TCourt *, QString &AHintText)> OnGetHintText;

protected:
    bool event(QEvent *AEvent) override;
    void paintEvent(QPaintEvent *AEvent) override;
    void resizeEvent(QResizeEvent *AEvent) override;
    void mouseMoveEvent(QMouseEvent *AEvent) override;
    void mousePressEvent(QMouseEvent *AEvent) override;
    void mouseReleaseEvent(QMouseEvent *AEvent) override;
    void mouseDoubleClickEvent(QMouseEvent *AEvent) override;
    void leaveEvent(QEvent *AEvent) override;
    void focusOutEvent(QFocusEvent *AEvent) override;
    void dragEnterEvent(QDragEnterEvent *AEvent) override;
    void dragMoveEvent(QDragMoveEvent *AEvent) override;
    void dropEvent(QDropEvent *AEvent) override;

private:
    TCourt *FMouseCourt = nullptr;
    TTournament *FTournament = nullptr;
    const TImageList *FImageList = nullptr;
    int FCourtBusyImageIndex = -1;
    int FCourtImageIndex = -1;
    int FBorder = 4;
    TCourtHintWindow *FHintWindow = nullptr;
    // The release after a double click is not another click.
    bool FSkipClick = false;

    QSize PictureSize() const;
    int Columns() const;
    // The band below each picture that holds the captions: the tallest
    // caption of the courts in view and the pixel above it (0 without
    // courts); CalcSize keeps it for painting.
    int CaptionBand() const;
    int FCaptionBand = 0;
    // The rows in view (at most four) and the courts in them.
    int RowsInView() const;
    int CourtsInView() const;
    // How many courts (the first in collection order) the last paint drew
    // and gave their cells: the only ones hit tests look at.
    int FPainted = 0;
    int CourtCount() const;
    // The court whose picture or caption below it holds the point (of the
    // courts the last paint drew): where hovering shows a cut caption's
    // name.
    TCourt *CaptionCourtAt(const QPoint &APos) const;
    bool IsCourtOfTournament(const TCourt *ACourt) const;
    void ShowHintAt(const QPoint &ACellCorner, TCourt *ACourt, const QString &AText);
};
