#include "station/controls/draw_tab_caption.h"

#include "reports/core/text_fit.h"
#include "views/draws/dravo_draw.h"

#include <QFontMetricsF>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>

namespace {

// A tab caption too wide for the tab widget is elided to its width less
// the room of the tab's frame and of the scroll buttons; the width counts
// as no less than this while the widget is not laid out yet.
constexpr int MinDrawTabRoom = 640;
constexpr int DrawTabMargin = 64;

} // namespace

QString DrawTabCaption(const TDravoDraw &ASheet, const QTabWidget &ATabs)
{
    const int room = std::max(ATabs.width(), MinDrawTabRoom) - DrawTabMargin;
    const QFontMetricsF metrics(ATabs.tabBar()->font());
    const QString name = ASheet.TabName();
    QString caption = TextStartPastWidth(metrics, name, room);
    if (caption.size() < name.size())
        caption = metrics.elidedText(caption, Qt::ElideRight, room);
    caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return caption;
}
