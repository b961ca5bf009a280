#pragma once
// A hot key that grabs nothing; press() stands for the user pressing it.
#include "platform/global_hot_key.h"

namespace platform {

class FakeGlobalHotKey final : public GlobalHotKey {
    Q_OBJECT
public:
    using GlobalHotKey::GlobalHotKey;
    bool setHotKey(std::uint32_t shortcut) override {
        ++registrations;
        key_ = shortcut;
        return true;
    }
    std::uint32_t hotKey() const override { return key_; }
    void press() { emit pressed(); }
    int registrations = 0;

private:
    std::uint32_t key_ = 0;
};

} // namespace platform
