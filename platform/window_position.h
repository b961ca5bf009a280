#pragma once
// Where a top-level window stands on the screen, asked of the window system itself. The
// toolkit learns a window's place only from the window manager's notices; a window closed
// before the first of them arrived would otherwise be stored at 0,0.
#include <QPoint>

#include <optional>

class QWindow;

namespace platform {

// The top-left corner of the window's client area on the screen; nothing when the
// window has no native window or the window system cannot tell (no X11).
std::optional<QPoint> windowPositionOnScreen(const QWindow* window);

} // namespace platform
