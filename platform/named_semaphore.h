#pragma once
// Named semaphores of one user, as the organizer programs use them: a name exists while
// some process holds a handle to it, and creating it tells whether it existed already.
// Here a handle is a shared flock on a lock file in the user's private runtime folder,
// so the kernel drops it when its holder ends, crashed or not.
#include <QHash>
#include <QString>

#include <memory>

namespace platform {

class SemaphoreHandle {
public:
    virtual ~SemaphoreHandle() = default;
    // True when the name was held by another handle when this one was created.
    virtual bool alreadyExisted() const = 0;
    // False when the semaphore could not be created at all.
    virtual bool valid() const = 0;
};

class NamedSemaphores {
public:
    virtual ~NamedSemaphores() = default;
    // CreateSemaphore: opens the named semaphore, creating it when nobody holds it.
    // The name lives as long as any returned handle does.
    virtual std::unique_ptr<SemaphoreHandle> create(const QString& name) = 0;
};

class LockFileSemaphores final : public NamedSemaphores {
public:
    // `folder`: where the lock files live (platform::runtimeFolder() when empty).
    explicit LockFileSemaphores(const QString& folder = QString());
    std::unique_ptr<SemaphoreHandle> create(const QString& name) override;
    // The lock file that stands for `name`.
    QString lockFilePath(const QString& name) const;

private:
    QString folder_;
};

} // namespace platform
