/*
 * Holds pictures fitted to one size and puts off the work of making them. A loader, if set, runs
 * once before the next addition, so its pictures get the lower indexes. FImages and FPending stay
 * parallel, and FSources tells which source makes a pending index when it is first drawn or
 * fetched.
 */
#include "platform/image_list.h"

#include <QImage>
#include <QPainter>

#include <utility>

void TImageList::Clear()
{
    FImages.clear();
    FPending.clear();
    FSources.clear();
    FLoader = nullptr;
}

void TImageList::Load() const
{
    if (!FLoader)
        return;
    // Taken first, so that the loader's own calls do not start it again.
    const std::function<void(TImageList &)> loader = std::move(FLoader);
    // A moved-from std::function has an unspecified value, so only this makes the nested Load()
    // calls return at once.
    FLoader = nullptr;
    loader(const_cast<TImageList &>(*this));
}

void TImageList::SetLoader(std::function<void(TImageList &AList)> ALoader)
{
    FLoader = std::move(ALoader);
}

QPixmap TImageList::Scaled(const QPixmap &APicture) const
{
    if (APicture.size() == FSize || APicture.isNull())
        return APicture;
    return APicture.scaled(FSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

int TImageList::Add(const QPixmap &APicture)
{
    Load();
    FImages.push_back(Scaled(APicture));
    FPending.push_back(false);
    return Count() - 1;
}

int TImageList::AddStrip(const QImage &AStrip)
{
    Load();
    // The empty-size test also keeps the division below from dividing by zero.
    if (FSize.isEmpty() || AStrip.height() < FSize.height())
        return -1;
    // Leftover width is dropped: 70 pixels at width 16 give 4 pictures.
    const int n = AStrip.width() / FSize.width();
    if (n == 0)
        return -1;
    const int first = Count();
    for (int i = 0; i < n; ++i) {
        FImages.push_back(QPixmap::fromImage(AStrip.copy(i * FSize.width(), 0, FSize.width(), FSize.height())));
        FPending.push_back(false);
    }
    return first;
}

int TImageList::AddPictures(int ACount, std::function<QPixmap(int AIndex)> ASource)
{
    Load();
    const int first = Count();
    if (ACount <= 0 || !ASource)
        return first;
    FSources.push_back({first, ACount, std::move(ASource)});
    FImages.resize(FImages.size() + static_cast<size_t>(ACount));
    // Only the new entries become pending; existing flags keep their values.
    FPending.resize(FImages.size(), true);
    return first;
}

// The index must already be in range; Image and Draw check it first.
const QPixmap &TImageList::Picture(int AIndex) const
{
    const auto i = static_cast<size_t>(AIndex);
    if (FPending[i]) {
        // Cleared before the source is called, so a null result is not requested again.
        FPending[i] = false;
        for (const TPictureSource &source : FSources)
            if (AIndex >= source.First && AIndex < source.First + source.Count) {
                FImages[i] = Scaled(source.Make(AIndex - source.First));
                break;
            }
    }
    return FImages[i];
}

QPixmap TImageList::Image(int AIndex) const
{
    if (AIndex < 0 || AIndex >= Count())
        return QPixmap();
    return Picture(AIndex);
}

void TImageList::Draw(QPainter &ACanvas, int X, int Y, int AIndex) const
{
    if (AIndex < 0 || AIndex >= Count())
        return;
    ACanvas.drawPixmap(X, Y, Picture(AIndex));
}
