#pragma once
// libxcb opened at run time, so that the programs also run where it is missing (no X11).
#include <QLibrary>

#include <type_traits>

namespace platform {

// Loads libxcb.so.1 into `lib`; false when it is not there.
inline bool loadXcbLibrary(QLibrary& lib) {
    lib.setFileNameAndVersion(QStringLiteral("xcb"), 1);
    return lib.load();
}

// Resolves one function of the loaded library into `fn`; false when it is missing.
template <class Fn> bool resolveXcb(QLibrary& lib, Fn& fn, const char* name) {
    fn = reinterpret_cast<std::remove_reference_t<Fn>>(lib.resolve(name));
    return fn != nullptr;
}

} // namespace platform
