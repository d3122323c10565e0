#pragma once
// A picture that tells its painters a resolution of its own (dots per
// inch), so that fonts given in points take the size they have at that
// resolution and keep it when the picture plays on a device of another
// one: a table recorded in its own units, a report page at the printer's.

#include <QPicture>

class TResolutionPicture : public QPicture {
public:
    explicit TResolutionPicture(int AResolution) : FResolution(AResolution) {}

protected:
    int metric(PaintDeviceMetric AMetric) const override
    {
        switch (AMetric) {
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return FResolution;
        default:
            return QPicture::metric(AMetric);
        }
    }

private:
    int FResolution;
};
