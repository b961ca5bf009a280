#include "platform/keyboard_indicators.h"

#include "platform/x11_connection.h"

#include <QGuiApplication>
#include <QLibrary>

#include <xcb/xcb.h>
// The XKB header names a field "explicit", a C++ keyword.
#define explicit explicit_ // NOLINT(readability-identifier-naming): the keyword itself
#include <xcb/xkb.h>
#undef explicit

#include <cstdlib>
#include <type_traits>

namespace platform {

namespace {

// libxcb-xkb opened at run time, like libxcb itself, so that nothing needs it to start.
struct XkbFunctions {
    decltype(&xcb_xkb_use_extension) useExtension = nullptr;
    decltype(&xcb_xkb_use_extension_reply) useExtensionReply = nullptr;
    decltype(&xcb_xkb_get_indicator_state) getIndicatorState = nullptr;
    decltype(&xcb_xkb_get_indicator_state_reply) getIndicatorStateReply = nullptr;
    bool loaded = false;
};

template <class Fn> bool resolve(QLibrary& lib, Fn& fn, const char* name) {
    fn = reinterpret_cast<std::remove_reference_t<Fn>>(lib.resolve(name));
    return fn != nullptr;
}

const XkbFunctions& xkb() {
    static const XkbFunctions functions = [] {
        XkbFunctions f;
        static QLibrary lib;
        lib.setFileNameAndVersion(QStringLiteral("xcb-xkb"), 1);
        f.loaded = lib.load() && resolve(lib, f.useExtension, "xcb_xkb_use_extension") &&
                   resolve(lib, f.useExtensionReply, "xcb_xkb_use_extension_reply") &&
                   resolve(lib, f.getIndicatorState, "xcb_xkb_get_indicator_state") &&
                   resolve(lib, f.getIndicatorStateReply, "xcb_xkb_get_indicator_state_reply");
        return f;
    }();
    return functions;
}

// The default indicator map of XKB: Caps Lock, Num Lock and Scroll Lock are the
// first three indicators.
constexpr std::uint32_t kCapsLockBit = 1u << 0;
constexpr std::uint32_t kNumLockBit = 1u << 1;
constexpr std::uint32_t kScrollLockBit = 1u << 2;

} // namespace

std::optional<LockKeys> readLockKeys() {
    // Without an X connection (another windowing system) the library is not even loaded.
    xcb_connection_t* connection = x11Connection();
    if (!connection)
        return std::nullopt;
    const XkbFunctions& f = xkb();
    if (!f.loaded)
        return std::nullopt;
    static bool extensionReady = false;
    if (!extensionReady) {
        auto* reply = f.useExtensionReply(
            connection, f.useExtension(connection, XCB_XKB_MAJOR_VERSION, XCB_XKB_MINOR_VERSION),
            nullptr);
        extensionReady = reply && reply->supported;
        std::free(reply);
        if (!extensionReady)
            return std::nullopt;
    }
    auto* state = f.getIndicatorStateReply(
        connection, f.getIndicatorState(connection, XCB_XKB_ID_USE_CORE_KBD), nullptr);
    if (!state)
        return std::nullopt;
    LockKeys keys;
    keys.caps = (state->state & kCapsLockBit) != 0;
    keys.num = (state->state & kNumLockBit) != 0;
    keys.scroll = (state->state & kScrollLockBit) != 0;
    std::free(state);
    return keys;
}

} // namespace platform
