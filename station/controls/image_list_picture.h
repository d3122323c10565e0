#pragma once
// TImageListPicture: shows one picture of an image list, so that a form
// shows the program's icons by index (the main window's warning bar and
// caption strip, the corner pictures of the dialogs). It starts 32 x 32;
// given an image list it takes the list's picture size at its next paint
// and draws picture ImageIndex at (0, 0), keeping its transparency.

#include <QWidget>

#include <functional>

class TImageList;

class TImageListPicture : public QWidget {
public:
    explicit TImageListPicture(QWidget *AOwner = nullptr);

    const TImageList *ImageList() const { return FImageList; }
    // Not owned; null shows nothing.
    void SetImageList(const TImageList *value);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int value);

    std::function<void(TImageListPicture *)> OnClick;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    const TImageList *FImageList = nullptr;
    int FImageIndex = -1;
};
