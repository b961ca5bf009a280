#pragma once
// The style's pictures for the overflow buttons of menu bars and toolbars ("more
// commands") are image files that the style reads when each bar is made, and the first
// image read looks through every image-format plugin installed. The buttons show only
// when a bar is too narrow for its commands, so the pictures are read when first drawn.
// Call once, after the application object exists and before the first window is made.
namespace platform {

void DeferBarExtensionIcons();

} // namespace platform
