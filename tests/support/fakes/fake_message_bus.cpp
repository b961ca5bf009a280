/*
 * Carries broadcasts between buses in one process by message name, since each bus keeps its own
 * table of ids. A bus joins the network when built and leaves it when destroyed; between those, a
 * post queues one delivery per member.
 */
#include "tests/support/fakes/fake_message_bus.h"

#include <QMetaObject>

namespace platform {

FakeMessageBus::FakeMessageBus(std::shared_ptr<FakeBusNetwork> network, QObject* parent)
    : MessageBus(parent), network_(std::move(network)), identity_(network_->nextIdentity()) {
    network_->join(this);
}

FakeMessageBus::~FakeMessageBus() {
    network_->leave(this);
}

MessageId FakeMessageBus::registerMessage(const QString& name) {
    return names_.registerName(name);
}

bool FakeMessageBus::broadcast(MessageId id, quint64 wParam, qint64 lParam) {
    const QString name = names_.nameOf(id);
    // An id this bus never registered has no name: nothing is recorded or posted.
    if (name.isEmpty())
        return false;
    sent_.append({name, wParam, lParam});
    network_->post({name, identity_, wParam, lParam});
    return true;
}

void FakeMessageBus::deliver(const bus_wire::Message& message) {
    if (const MessageId id = names_.idOf(message.name))
        emit received(id, message.wParam, message.lParam);
}

void FakeBusNetwork::post(const bus_wire::Message& message) {
    for (FakeMessageBus* member : std::as_const(members_)) {
        // The member is the context object, so a delivery still queued when that bus is destroyed
        // is dropped.
        QMetaObject::invokeMethod(
            member, [member, message] { member->deliver(message); }, Qt::QueuedConnection);
    }
}

} // namespace platform
