#pragma once
// The four toolbars' visibility and dock places as the settings store keeps them: a dock
// row (the menu bar being row 0, the toolbars' rows from 1) and a position along the row
// in pixels. The dock keeps the order of the toolbars in each row and starts a new row
// where the stored row changes.
#include "organizer/config/frame/frame_layout.h"
#include "organizer/core/settings/settings_store.h"

class QMainWindow;

namespace config {

void restoreToolbarPlaces(QMainWindow& window, const FrameLayout& layout,
                          const organizer::OrganizerSettings& settings);
// Visibility always; rows and positions only from a window that has been laid out
// (`laidOut`), the stored places staying otherwise.
void storeToolbarPlaces(const QMainWindow& window, const FrameLayout& layout, bool laidOut,
                        organizer::OrganizerSettings& settings);

} // namespace config
