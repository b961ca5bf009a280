#include "platform/global_hot_key.h"

#include "platform/x11_connection.h"
#include "platform/xcb_library.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLibrary>

#include <xcb/xcb.h>

#include <cstdlib>

namespace platform {

// Letters map to the lowercase keysym, so 'A' (0x41) gives 0x61. The function and keypad ranges
// are shifted as a block: F5 (0x74) gives 0xffbe + 4 = 0xffc2.
std::uint32_t keysymForVirtualKey(std::uint32_t vk) {
    if (vk >= 'A' && vk <= 'Z')
        return vk - 'A' + 'a';
    if (vk >= '0' && vk <= '9')
        return vk;
    if (vk >= 0x70 && vk <= 0x87) // F1..F24
        return 0xffbe + (vk - 0x70);
    if (vk >= 0x60 && vk <= 0x69) // numeric keypad 0..9
        return 0xffb0 + (vk - 0x60);
    switch (vk) {
    case 0x08:
        return 0xff08; // Back Space
    case 0x09:
        return 0xff09; // Tab
    case 0x0D:
        return 0xff0d; // Return
    case 0x1B:
        return 0xff1b; // Escape
    case 0x20:
        return 0x20; // Space
    case 0x21:
        return 0xff55; // Page Up (Prior)
    case 0x22:
        return 0xff56; // Page Down (Next)
    case 0x23:
        return 0xff57; // End
    case 0x24:
        return 0xff50; // Home
    case 0x25:
        return 0xff51; // Left
    case 0x26:
        return 0xff52; // Up
    case 0x27:
        return 0xff53; // Right
    case 0x28:
        return 0xff54; // Down
    case 0x2D:
        return 0xff63; // Insert
    case 0x2E:
        return 0xffff; // Delete
    default:
        return 0;
    }
}

namespace {

class NullGlobalHotKey final : public GlobalHotKey {
public:
    using GlobalHotKey::GlobalHotKey;
    bool setHotKey(std::uint32_t shortcut) override { return shortcut == 0; }
    std::uint32_t hotKey() const override { return 0; }
};

// The libxcb calls of the grab, resolved at run time so the program also runs where
// the library is missing.
struct XcbKeys {
    decltype(&xcb_get_setup) getSetup = nullptr;
    decltype(&xcb_setup_roots_iterator) setupRootsIterator = nullptr;
    decltype(&xcb_get_keyboard_mapping) getKeyboardMapping = nullptr;
    decltype(&xcb_get_keyboard_mapping_reply) getKeyboardMappingReply = nullptr;
    decltype(&xcb_get_keyboard_mapping_keysyms) getKeyboardMappingKeysyms = nullptr;
    decltype(&xcb_grab_key_checked) grabKeyChecked = nullptr;
    decltype(&xcb_ungrab_key) ungrabKey = nullptr;
    decltype(&xcb_request_check) requestCheck = nullptr;
    decltype(&xcb_flush) flush = nullptr;

    // Stops at the first function that cannot be resolved. The caller must then call none of the
    // pointers, since some are still null.
    bool load(QLibrary& lib) {
        if (!loadXcbLibrary(lib))
            return false;
        const auto resolve = [&lib](auto& fn, const char* name) {
            return resolveXcb(lib, fn, name);
        };
        return resolve(getSetup, "xcb_get_setup") &&
               resolve(setupRootsIterator, "xcb_setup_roots_iterator") &&
               resolve(getKeyboardMapping, "xcb_get_keyboard_mapping") &&
               resolve(getKeyboardMappingReply, "xcb_get_keyboard_mapping_reply") &&
               resolve(getKeyboardMappingKeysyms, "xcb_get_keyboard_mapping_keysyms") &&
               resolve(grabKeyChecked, "xcb_grab_key_checked") &&
               resolve(ungrabKey, "xcb_ungrab_key") && resolve(requestCheck, "xcb_request_check") &&
               resolve(flush, "xcb_flush");
    }
};

// Lock modifiers that must not stop the key: Caps Lock and Num Lock (Mod2).
constexpr std::uint16_t kLockMasks[] = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2,
                                        XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};
// The modifiers a shortcut can ask for. Masking an event's state with them drops the locks and
// mouse buttons: Ctrl+Alt with Num Lock on arrives as 0x1C and is compared as 0x0C.
constexpr std::uint16_t kRelevantMasks =
    XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;

// Borrows the connection and never closes it; it must outlive this object, whose destructor still
// ungrabs through it.
class X11GlobalHotKey final : public GlobalHotKey, public QAbstractNativeEventFilter {
public:
    X11GlobalHotKey(xcb_connection_t* c, QObject* parent) : GlobalHotKey(parent), c_(c) {
        ok_ = xcb_.load(lib_);
        if (ok_) {
            const xcb_setup_t* setup = xcb_.getSetup(c_);
            root_ = xcb_.setupRootsIterator(setup).data->root;
            minKeycode_ = setup->min_keycode;
            maxKeycode_ = setup->max_keycode;
        }
        // Installed even when the library did not load; key_ then stays 0 and the filter passes
        // every event on.
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~X11GlobalHotKey() override {
        // The application object may already be gone at shutdown.
        if (QCoreApplication::instance())
            QCoreApplication::instance()->removeNativeEventFilter(this);
        release();
    }

    bool setHotKey(std::uint32_t shortcut) override {
        // Releasing first means that a call that fails leaves no key held, not the previous one.
        release();
        if (shortcut == 0)
            return true;
        if (!ok_)
            return false;
        const std::uint32_t keysym = keysymForVirtualKey(shortcut & 0xFF);
        const xcb_keycode_t keycode = keysym ? keycodeOf(keysym) : 0;
        if (keycode == 0)
            return false;
        std::uint16_t mods = 0;
        if (shortcut & kShortcutShift)
            mods |= XCB_MOD_MASK_SHIFT;
        if (shortcut & kShortcutCtrl)
            mods |= XCB_MOD_MASK_CONTROL;
        if (shortcut & kShortcutAlt)
            mods |= XCB_MOD_MASK_1;
        if (shortcut & kShortcutWin)
            mods |= XCB_MOD_MASK_4;
        bool grabbed = true;
        // The server matches a grab's modifiers exactly, so each combination of the two locks
        // needs its own grab.
        for (std::uint16_t lock : kLockMasks) {
            const xcb_void_cookie_t cookie =
                xcb_.grabKeyChecked(c_, 1, root_, std::uint16_t(mods | lock), keycode,
                                    XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
            // Waits for the server's answer, so a key another program holds is noticed here. The
            // error is allocated by libxcb and must be freed.
            if (xcb_generic_error_t* error = xcb_.requestCheck(c_, cookie)) {
                std::free(error);
                grabbed = false;
            }
        }
        // Stored before the result is tested, because release() needs both values to undo those of
        // the four grabs that succeeded.
        keycode_ = keycode;
        mods_ = mods;
        if (!grabbed) {
            release();
            return false;
        }
        key_ = shortcut;
        return true;
    }
    std::uint32_t hotKey() const override { return key_; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (key_ == 0 || eventType != "xcb_generic_event_t")
            return false;
        auto* event = static_cast<xcb_generic_event_t*>(message);
        // The top bit only marks an event sent by a client, so it is cleared before the type is
        // compared.
        if ((event->response_type & ~0x80) != XCB_KEY_PRESS)
            return false;
        auto* press = reinterpret_cast<xcb_key_press_event_t*>(event);
        if (press->detail != keycode_ || (press->state & kRelevantMasks) != mods_)
            return false;
        emit pressed();
        // True ends the handling of this event, so Qt does not process the key press as well.
        return true;
    }

private:
    xcb_keycode_t keycodeOf(std::uint32_t keysym) {
        const int count = maxKeycode_ - minKeycode_ + 1;
        xcb_get_keyboard_mapping_reply_t* reply = xcb_.getKeyboardMappingReply(
            c_, xcb_.getKeyboardMapping(c_, minKeycode_, std::uint8_t(count)), nullptr);
        if (!reply)
            return 0;
        const xcb_keysym_t* syms = xcb_.getKeyboardMappingKeysyms(reply);
        const int per = reply->keysyms_per_keycode;
        xcb_keycode_t found = 0;
        for (int k = 0; k < count && !found; ++k) {
            for (int i = 0; i < per; ++i) {
                // The reply is one flat table with `per` keysyms for each keycode. With a lowest
                // keycode of 8 and 7 per key, index 212 is 30 * 7 + 2, hence keycode 38.
                if (syms[k * per + i] == keysym) {
                    found = xcb_keycode_t(minKeycode_ + k);
                    break;
                }
            }
        }
        std::free(reply);
        return found;
    }

    void release() {
        if (ok_ && keycode_ != 0) {
            for (std::uint16_t lock : kLockMasks)
                xcb_.ungrabKey(c_, keycode_, root_, std::uint16_t(mods_ | lock));
            // The ungrab requests are only queued until now; the flush sends them without waiting
            // for an answer.
            xcb_.flush(c_);
        }
        keycode_ = 0;
        mods_ = 0;
        key_ = 0;
    }

    xcb_connection_t* c_;
    QLibrary lib_;
    XcbKeys xcb_;
    bool ok_ = false;
    xcb_window_t root_ = 0;
    xcb_keycode_t minKeycode_ = 0, maxKeycode_ = 0;
    xcb_keycode_t keycode_ = 0;
    std::uint16_t mods_ = 0;
    // The full shortcut code, set only once all grabs succeeded; 0 switches the event filter off.
    std::uint32_t key_ = 0;
};

} // namespace

std::unique_ptr<GlobalHotKey> createGlobalHotKey(QObject* parent) {
    if (xcb_connection_t* connection = x11Connection())
        return std::make_unique<X11GlobalHotKey>(connection, parent);
    return std::make_unique<NullGlobalHotKey>(parent);
}

} // namespace platform
