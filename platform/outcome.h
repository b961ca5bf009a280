#pragma once
// The outcome of an operation that can fail: its value, or why it failed. Every such
// operation of the suite returns one. The class is [[nodiscard]], so a caller that drops
// the outcome of a write, a save or an open does not build (warnings are errors): a
// failure is either told to the user or passed on, never lost on the way.
//
// A failure carries the system's reason in its words ("No space left on device"), what
// it is about where a caller names it (a value, a file, a step) and, where callers tell
// failures apart, a number (an errno value, a socket error).
#include <QString>
#include <QtGlobal>

#include <optional>
#include <type_traits>
#include <utility>

namespace platform {

struct Failure {
    QString error;   // why, in the system's words; may be empty when nothing more is known
    QString subject; // what failed ("ProxyPort", a file's name); empty when the whole did
    int code = 0;    // a number that tells this failure from others; 0 when none
};

// A failure with the reason `error`, for any outcome: `return platform::fail(why);`.
inline Failure fail(QString error, QString subject = {}, int code = 0) {
    return Failure{std::move(error), std::move(subject), code};
}

template <class T = void> class [[nodiscard]] Outcome {
public:
    // A success holding a default value, where T has one.
    Outcome() requires std::is_default_constructible_v<T> : m_value(std::in_place) {}
    Outcome(T value) : m_value(std::move(value)) {}
    Outcome(Failure failure) : m_failure(std::move(failure)) {}

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }

    // The value; only of a success.
    const T& value() const& {
        Q_ASSERT(ok());
        return *m_value;
    }
    T& value() & {
        Q_ASSERT(ok());
        return *m_value;
    }
    T&& value() && {
        Q_ASSERT(ok());
        return std::move(*m_value);
    }
    const T& operator*() const { return value(); }
    const T* operator->() const { return &value(); }
    T valueOr(T fallback) const { return ok() ? *m_value : std::move(fallback); }

    // Of a failure; empty, and 0, for a success.
    const QString& error() const { return m_failure.error; }
    const QString& subject() const { return m_failure.subject; }
    int code() const { return m_failure.code; }
    const Failure& failure() const { return m_failure; }

private:
    std::optional<T> m_value;
    Failure m_failure;
};

template <> class [[nodiscard]] Outcome<void> {
public:
    Outcome() = default; // a success
    Outcome(Failure failure) : m_ok(false), m_failure(std::move(failure)) {}

    bool ok() const { return m_ok; }
    explicit operator bool() const { return m_ok; }

    const QString& error() const { return m_failure.error; }
    const QString& subject() const { return m_failure.subject; }
    int code() const { return m_failure.code; }
    const Failure& failure() const { return m_failure; }

private:
    bool m_ok = true;
    Failure m_failure;
};

} // namespace platform
