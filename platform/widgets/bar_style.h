#pragma once
// The style of the windows with menu bars and toolbars, a thin layer over the desktop's
// style that changes what its bars cost to make and to draw, not how they look:
// - The pictures of the overflow buttons of menu bars and toolbars ("more commands") are
//   image files that the style reads when each bar is made, and the first image read
//   looks through every image-format plugin installed. The buttons show only when a bar
//   is too narrow for its commands, so the pictures are read when first drawn.
// - Qt's raster painter hands every line of 96 pixels or more that is drawn in a colour
//   that is not opaque to a pool of worker threads, in pieces, and the first such line
//   starts the pool's threads. The edge lines of toolbars and progress bars are such
//   lines; they are drawn in tiles narrower than that, so that no thread is started.
// Call once, after the application object exists and before the first window is made.
namespace platform {

void installBarStyle();

} // namespace platform
