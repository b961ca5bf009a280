#pragma once
// How long a hint (tool tip) stays up, for the whole application: every widget that does
// not set its own time keeps its hint up that long, also widgets made after the call
// (pages and dialogs built when first used).
namespace platform {

void setHintHidePause(int milliseconds);

} // namespace platform
