#pragma once
#include "platform/named_semaphore.h"

#include <QHash>

#include <memory>

namespace platform {

// In-process stand-in: names live as long as a handle of this object holds them.
class FakeSemaphores final : public NamedSemaphores {
public:
    std::unique_ptr<SemaphoreHandle> create(const QString& name) override;
    bool exists(const QString& name) const { return holders_.value(name) > 0; }
    // Makes creation fail, as a system without room for another object would.
    void setFailing(bool failing) { failing_ = failing; }

private:
    friend class FakeSemaphoreHandle;
    std::shared_ptr<QHash<QString, int>> counts_ = std::make_shared<QHash<QString, int>>();
    QHash<QString, int>& holders_ = *counts_;
    bool failing_ = false;
};

} // namespace platform
