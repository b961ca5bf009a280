#include "testterm/window_size.h"

#include <algorithm>

namespace kestrum {

namespace {

// Room the window frame takes around the window (title bar and borders).
constexpr QSize kWindowFrame{16, 40};

} // namespace

QSize defaultWindowSize(const WindowSizeInputs& inputs) {
    QSize pages(0, 0);
    for (const QSize& hint : inputs.pageHints)
        pages = pages.expandedTo(hint);
    // What the window holds around a page: the tab strip, the corner below and borders.
    const int aroundHeight =
        std::max(0, inputs.windowHint.height() - inputs.shownPageHint.height());
    const int aroundWidth = 2 * inputs.pageFrame;
    QSize wanted = kDesignWindowSize.expandedTo(
        QSize(pages.width() + aroundWidth, pages.height() + aroundHeight)
            .expandedTo(inputs.windowHint));
    if (inputs.screenRoom.isValid())
        wanted = wanted.boundedTo(inputs.screenRoom - kWindowFrame);
    return wanted.expandedTo(inputs.windowHint);
}

} // namespace kestrum
