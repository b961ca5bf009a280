#pragma once
// Registered messages broadcast between the running programs of one user, without a
// daemon. Every program that listens owns one datagram socket in the user's private
// runtime folder; a broadcast is one datagram to every socket found there, the sender's
// own included, and never waits for a receiver. A receiver accepts only datagrams whose
// kernel-attached credentials carry its own user id.
//
// Message numbers are local to a process, as registered window messages are: the same
// name always gives the same number, and the datagram carries the name, so two
// programs agree on a message without sharing a table. A program that has not
// registered a name does not see that message.
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

#include <sys/types.h>

class QSocketNotifier;

namespace platform {

using MessageId = quint32;

// The first number handed out for a registered name, as the Windows range starts.
constexpr MessageId kFirstRegisteredMessage = 0xC000;

// Process-local table of registered names: case-insensitive, stable for the process.
class MessageNames {
public:
    MessageId registerName(const QString& name);
    // 0 when the name was never registered.
    MessageId idOf(const QString& name) const;
    QString nameOf(MessageId id) const;

private:
    QHash<QString, MessageId> ids_; // by upper-cased name
    QList<QString> names_;          // by id - kFirstRegisteredMessage
};

class MessageBus : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~MessageBus() override = default;

    // RegisterWindowMessage: the same name gives the same number on every call.
    virtual MessageId registerMessage(const QString& name) = 0;
    // Broadcast notify: hands the message to every listening program of this user,
    // this one included, and returns at once. False when the id was never registered.
    virtual bool broadcast(MessageId id, quint64 wParam, qint64 lParam) = 0;
    // This program's identity, which stands in for its main window handle in wParam.
    // Never 0.
    virtual quint64 identity() const = 0;

signals:
    // A registered message arrived (on the thread that owns the bus).
    void received(platform::MessageId id, quint64 wParam, qint64 lParam);
};

// The socket bus of this system. Listens as soon as it is constructed.
class SocketMessageBus final : public MessageBus {
    Q_OBJECT
public:
    // `folder`: where the sockets live (platform::runtimeFolder() when empty).
    explicit SocketMessageBus(const QString& folder = QString(), QObject* parent = nullptr);
    ~SocketMessageBus() override;

    MessageId registerMessage(const QString& name) override;
    bool broadcast(MessageId id, quint64 wParam, qint64 lParam) override;
    quint64 identity() const override { return identity_; }

    bool listening() const { return fd_ >= 0; }
    QString socketPath() const { return path_; }
    QString folder() const { return folder_; }
    // The user id whose datagrams are accepted; the process's own by default.
    void setAcceptedUid(uid_t uid) { acceptedUid_ = uid; }

    // Removes the sockets of programs that no longer run. Called when the bus starts.
    static void removeStaleSockets(const QString& folder);

private:
    void readPending();

    QString folder_;
    QString path_;
    int fd_ = -1;
    quint64 identity_ = 0;
    uid_t acceptedUid_;
    MessageNames names_;
    QSocketNotifier* notifier_ = nullptr;
};

// The wire form of one bus datagram.
namespace bus_wire {
struct Message {
    QString name;
    quint64 sender = 0;
    quint64 wParam = 0;
    qint64 lParam = 0;
};
QByteArray encode(const Message& message);
std::optional<Message> decode(const QByteArray& datagram);
// The socket files of the listening programs in `folder`.
QStringList socketPaths(const QString& folder);
} // namespace bus_wire

} // namespace platform
