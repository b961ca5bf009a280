#pragma once
// The keyboard's lock indicators (Num Lock, Caps Lock, Scroll Lock), read from the X
// server's keyboard extension (XKB) where the program runs on X11. Elsewhere, or when
// the extension or its library is missing, there is no reading.
#include <optional>

namespace platform {

struct LockKeys {
    bool num = false;
    bool caps = false;
    bool scroll = false;
};

// The indicators as the core keyboard shows them now; nullopt without X11 and XKB.
std::optional<LockKeys> readLockKeys();

} // namespace platform
