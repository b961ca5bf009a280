#pragma once
// The application's connection to the X server, for the services that talk to it directly
// (hot key, window manager, window places, keyboard lights).
struct xcb_connection_t;

namespace platform {

// Null where the application runs on no X server (offscreen, Wayland) or has no
// QGuiApplication yet.
xcb_connection_t* x11Connection();

} // namespace platform
