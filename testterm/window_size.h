#pragma once
// The size the test terminal's main window opens with, as a rule of sizes alone: every page
// whole, at least the window's design size, and within the screen's work area.
#include <QList>
#include <QSize>

namespace kestrum {

// The window's design size: it never opens smaller where the screen has room.
inline constexpr QSize kDesignWindowSize{637, 550};

struct WindowSizeInputs {
    // The least size of each page.
    QList<QSize> pageHints;
    // The least size of the page shown while the window's own hint was taken.
    QSize shownPageHint;
    // The least size of the whole window (tab strip, shown page, corner and borders).
    QSize windowHint;
    // The page control's frame on each side of a page.
    int pageFrame = 0;
    // The screen's work area; invalid where the window has no screen.
    QSize screenRoom;
};

// The window size: the design size, grown until the largest page fits whole with what the
// window holds around it, then bounded by the work area less the window frame, and never
// below the window's own least size.
QSize defaultWindowSize(const WindowSizeInputs& inputs);

} // namespace kestrum
