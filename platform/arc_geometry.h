// Arcs, pies and chords the way the system's canvas gives them: an ellipse
// inscribed in a box and two points whose radials from the box's centre
// bound the arc, running counterclockwise from the first to the second.
#pragma once

#include <QPointF>
#include <QRectF>

// Angles in degrees as QPainter takes them: 0 at 3 o'clock, counterclockwise
// on the screen, measured on the ellipse's own (parametric) angle.
struct TArcAngles {
    double Start = 0;
    double Span = 360;
};

// The arc from the radial through AStart counterclockwise to the radial
// through AEnd; the same direction twice gives the full turn. A point at
// the centre counts as the 3 o'clock direction.
TArcAngles ArcAngles(const QRectF &ABox, const QPointF &AStart, const QPointF &AEnd);
