#include "platform/image_list.h"

#include <QImage>
#include <QPainter>

int TImageList::Add(const QPixmap &APicture)
{
    if (APicture.size() == FSize || APicture.isNull())
        FImages.push_back(APicture);
    else
        FImages.push_back(APicture.scaled(FSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    return Count() - 1;
}

int TImageList::AddStrip(const QImage &AStrip)
{
    if (FSize.isEmpty() || AStrip.height() < FSize.height())
        return -1;
    const int n = AStrip.width() / FSize.width();
    if (n == 0)
        return -1;
    const int first = Count();
    for (int i = 0; i < n; ++i)
        FImages.push_back(QPixmap::fromImage(AStrip.copy(i * FSize.width(), 0, FSize.width(), FSize.height())));
    return first;
}

QPixmap TImageList::Image(int AIndex) const
{
    if (AIndex < 0 || AIndex >= Count())
        return QPixmap();
    return FImages[static_cast<size_t>(AIndex)];
}

void TImageList::Draw(QPainter &ACanvas, int X, int Y, int AIndex) const
{
    if (AIndex < 0 || AIndex >= Count())
        return;
    ACanvas.drawPixmap(X, Y, FImages[static_cast<size_t>(AIndex)]);
}
