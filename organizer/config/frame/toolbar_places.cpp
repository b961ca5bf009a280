/*
 * Converts between stored row and position values and the real toolbar layout. Restoring sorts the
 * bars by row, then position, and docks them again in that order; storing derives rows from the
 * distinct top edges of shown bars. Both index places and layout.toolBars by the same number, so
 * placesOf must keep ToolBarId order.
 */
#include "organizer/config/frame/toolbar_places.h"

#include <QMainWindow>
#include <QToolBar>

#include <algorithm>
#include <set>
#include <vector>

namespace config {

namespace {

// The settings' place of each toolbar, in ToolBarId order.
template <typename Settings> auto placesOf(Settings& s) {
    return std::array{&s.TBarFile, &s.TBarTree, &s.TBarEdit, &s.TBarAction};
}

} // namespace

void restoreToolbarPlaces(QMainWindow& window, const FrameLayout& layout,
                          const organizer::OrganizerSettings& settings) {
    const auto places = placesOf(settings);
    std::vector<std::size_t> order(organizer::kToolBarCount);
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Bars with equal row and position keep ToolBarId order.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (places[a]->dockRow != places[b]->dockRow)
            return places[a]->dockRow < places[b]->dockRow;
        return places[a]->dockPos < places[b]->dockPos;
    });
    for (QToolBar* bar : layout.toolBars)
        window.removeToolBar(bar);
    for (std::size_t k = 0; k < order.size(); ++k) {
        if (k > 0 && places[order[k]]->dockRow != places[order[k - 1]]->dockRow)
            window.addToolBarBreak();
        QToolBar* bar = layout.toolBars[order[k]];
        window.addToolBar(bar);
        // removeToolBar() hid the bar, so its visibility has to be set again after docking.
        bar->setVisible(places[order[k]]->visible);
    }
}

void storeToolbarPlaces(const QMainWindow& window, const FrameLayout& layout, bool laidOut,
                        organizer::OrganizerSettings& settings) {
    const auto places = placesOf(settings);
    std::set<int> rowTops;
    for (QToolBar* bar : layout.toolBars)
        if (!bar->isHidden())
            rowTops.insert(bar->y());
    for (std::size_t i = 0; i < organizer::kToolBarCount; ++i) {
        QToolBar* bar = layout.toolBars[i];
        places[i]->visible = !bar->isHidden();
        // A hidden toolbar has no place of its own now: its stored place stays.
        if (!laidOut || bar->isHidden() || window.toolBarArea(bar) != Qt::TopToolBarArea)
            continue;
        // With bars at tops 20 and 50, one at 50 is 1 step from the first and gets row 2. find()
        // cannot miss, as this bar is shown and its top went into the set above.
        places[i]->dockRow = 1 + int(std::distance(rowTops.begin(), rowTops.find(bar->y())));
        places[i]->dockPos = bar->x();
    }
}

} // namespace config
