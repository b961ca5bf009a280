#pragma once
// A window the utility makes the first time it is needed. The windows a user opens only
// from a menu (information, about, print preview) cost nothing while the main window
// comes up; each is made once and then kept, shown and hidden like one made at start.
#include <functional>
#include <memory>
#include <utility>

namespace config {

template <class Window> class FirstUse {
public:
    using Maker = std::function<std::unique_ptr<Window>()>;

    explicit FirstUse(Maker make) : make_(std::move(make)) {}

    // The window, made now when it is not there yet.
    Window& get() {
        if (!window_)
            window_ = make_();
        return *window_;
    }
    Window& operator*() { return get(); }
    Window* operator->() { return &get(); }
    // The window when it has been made, else null; never makes it.
    Window* made() const { return window_.get(); }
    void reset() { window_.reset(); }
    // Hands the window out as a function that makes it on its first call.
    std::function<Window&()> provider() {
        return [this]() -> Window& { return get(); };
    }

private:
    Maker make_;
    std::unique_ptr<Window> window_;
};

} // namespace config
