/*
 * Turns two points into a start angle and a counterclockwise span, both measured on the ellipse's
 * parametric angle.
 */
#include "platform/arc_geometry.h"

#include <cmath>
#include <numbers>

namespace {

double ParametricAngle(const QRectF &ABox, const QPointF &APoint)
{
    const double rx = ABox.width() / 2;
    const double ry = ABox.height() / 2;
    const double dx = APoint.x() - ABox.center().x();
    const double dy = ABox.center().y() - APoint.y();
    if ((dx == 0 && dy == 0) || rx <= 0 || ry <= 0)
        return 0;
    return std::atan2(dy / ry, dx / rx) * 180 / std::numbers::pi;
}

} // namespace

TArcAngles ArcAngles(const QRectF &ABox, const QPointF &AStart, const QPointF &AEnd)
{
    TArcAngles result;
    result.Start = ParametricAngle(ABox, AStart);
    double span = ParametricAngle(ABox, AEnd) - result.Start;
    // From 90 to 0 degrees the difference is -90, which becomes 270; equal directions give 0,
    // which becomes the full 360.
    while (span <= 1e-9)
        span += 360;
    while (span > 360)
        span -= 360;
    result.Span = span;
    return result;
}
