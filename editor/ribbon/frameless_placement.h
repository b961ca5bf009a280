#pragma once
// The window manager places a frameless window without a notice the toolkit reads, so
// the toolkit would go on believing the window stands at 0,0: pop-ups would open at the
// screen's corner and screen readers be told wrong places. A window that follows the
// window system takes the place it reports, once mapped and again after a late placement,
// each time it is shown without the desktop's frame.
class QWidget;

namespace zysedit {

void followWindowSystemPlacement(QWidget* window);

} // namespace zysedit
