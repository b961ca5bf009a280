/*
 * Counts the live handles of each name in a table that the handles share with their maker, so a
 * handle may outlive it. A name exists while its count is above zero.
 */
#include "tests/support/fakes/fake_semaphores.h"

namespace platform {

class FakeSemaphoreHandle final : public SemaphoreHandle {
public:
    FakeSemaphoreHandle(std::shared_ptr<QHash<QString, int>> counts, QString name, bool existed)
        : counts_(std::move(counts)), name_(std::move(name)), existed_(existed) {
        ++(*counts_)[name_];
    }
    ~FakeSemaphoreHandle() override {
        if (--(*counts_)[name_] == 0)
            counts_->remove(name_);
    }
    bool alreadyExisted() const override { return existed_; }
    bool valid() const override { return true; }

private:
    std::shared_ptr<QHash<QString, int>> counts_;
    QString name_;
    bool existed_;
};

namespace {
class FailedHandle final : public SemaphoreHandle {
public:
    bool alreadyExisted() const override { return false; }
    bool valid() const override { return false; }
};
} // namespace

std::unique_ptr<SemaphoreHandle> FakeSemaphores::create(const QString& name) {
    if (failing_)
        return std::make_unique<FailedHandle>();
    // exists() is evaluated before the constructor raises the count: the first handle of a name
    // gets false, a second one true, and once both are gone the next gets false again.
    return std::make_unique<FakeSemaphoreHandle>(counts_, name, exists(name));
}

} // namespace platform
