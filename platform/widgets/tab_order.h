#pragma once
// The Tab order of a form that is built in pieces (rows made by helpers, controls added to
// a row later) follows the order the controls were made in, not where they stand. Ordered
// by place, Tab runs top to bottom and, in one row, left to right; the controls of a group
// (a group box, a panel) stay together in the place of the group.
class QWidget;

namespace platform {

// Chains the Tab order of the visible controls inside `root` by their place on the screen.
void orderTabsByPlace(QWidget* root);

// Orders `root` by place each time it shows (once its layout placed the controls).
void orderTabsByPlaceWhenShown(QWidget* root);

} // namespace platform
