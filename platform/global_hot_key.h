#pragma once
// One system-wide hot key. A shortcut code is the Windows one: the virtual-key code in
// the low byte, 0x2000 Shift, 0x4000 Ctrl, 0x8000 Alt, 0x10000 the Windows key. The X11
// backend grabs the key on the root window (whatever the Num Lock and Caps Lock states);
// without an X11 display the hot key does nothing. Registering a new key releases the
// one held before, so at most one key is grabbed at a time.
#include <QObject>

#include <cstdint>
#include <memory>

namespace platform {

constexpr std::uint32_t kShortcutShift = 0x2000;
constexpr std::uint32_t kShortcutCtrl = 0x4000;
constexpr std::uint32_t kShortcutAlt = 0x8000;
constexpr std::uint32_t kShortcutWin = 0x10000;

// The X keysym of a Windows virtual-key code; 0 when the key has no counterpart here.
std::uint32_t keysymForVirtualKey(std::uint32_t virtualKey);

class GlobalHotKey : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~GlobalHotKey() override = default;

    // Releases the current key, then grabs `shortcut` (0: none). False when the key
    // cannot be grabbed (no display, unknown key, another program holds it).
    virtual bool setHotKey(std::uint32_t shortcut) = 0;
    // The key held now; 0 when none.
    virtual std::uint32_t hotKey() const = 0;

signals:
    void pressed();
};

// The X11 backend on an X11 display, else one that grabs nothing.
std::unique_ptr<GlobalHotKey> createGlobalHotKey(QObject* parent = nullptr);

} // namespace platform
