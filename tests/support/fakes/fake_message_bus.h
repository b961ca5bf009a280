#pragma once
#include "platform/message_bus.h"

#include <QList>

#include <memory>

namespace platform {

// In-process stand-in: every FakeMessageBus of one FakeBusNetwork is a program; a
// broadcast reaches all of them (the sender included) from the event loop.
class FakeBusNetwork;
class FakeMessageBus final : public MessageBus {
    Q_OBJECT
public:
    explicit FakeMessageBus(std::shared_ptr<FakeBusNetwork> network, QObject* parent = nullptr);
    ~FakeMessageBus() override;

    MessageId registerMessage(const QString& name) override;
    bool broadcast(MessageId id, quint64 wParam, qint64 lParam) override;
    quint64 identity() const override { return identity_; }

    // Every broadcast this bus made, by name, in order.
    struct Sent {
        QString name;
        quint64 wParam;
        qint64 lParam;
    };
    const QList<Sent>& sent() const { return sent_; }

    void deliver(const bus_wire::Message& message);

private:
    std::shared_ptr<FakeBusNetwork> network_;
    quint64 identity_;
    MessageNames names_;
    QList<Sent> sent_;
};

class FakeBusNetwork {
public:
    static std::shared_ptr<FakeBusNetwork> create() { return std::make_shared<FakeBusNetwork>(); }
    void join(FakeMessageBus* bus) { members_.append(bus); }
    void leave(FakeMessageBus* bus) { members_.removeAll(bus); }
    void post(const bus_wire::Message& message);
    quint64 nextIdentity() { return ++lastIdentity_; }

private:
    QList<FakeMessageBus*> members_;
    quint64 lastIdentity_ = 0;
};

} // namespace platform
