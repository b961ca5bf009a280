#pragma once
// The registered messages the organizer programs broadcast to each other. Every name is
// the user name followed by the fixed name, so each user's programs form their own set;
// the shutdown message is registered a second time without the prefix. Receivers ignore
// a message that carries their own identity in wParam; only the launcher's end-of-life
// shutdown passes one, every other broadcast passes 0.
#include "platform/message_bus.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <array>

namespace organizer {

enum class Program { ConfigUtility, Launcher, Viewer };

enum class Message {
    ShutdownBare, // "WayfoldShutdownMessage" without the prefix: registered, never sent
    Shutdown,
    RereadConfig,
    Check4Updates,
    Config,
    Wayfold,
    Kill,
    IP,
    Ver,
};

struct MessageInfo {
    Message message;
    const char* name; // after the user-name prefix
    bool prefixed;
    bool byConfigUtility, byLauncher, byViewer; // who registers it
};

inline constexpr std::array<MessageInfo, 9> kMessageTable{{
    {Message::ShutdownBare, "WayfoldShutdownMessage", false, true, true, true},
    {Message::Shutdown, "WayfoldShutdownMessage", true, true, true, true},
    {Message::RereadConfig, "WayfoldRereadConfigMessage", true, true, true, false},
    {Message::Check4Updates, "WayfoldCheck4Updates", true, true, true, true},
    {Message::Config, "WayfoldConfigMessage", true, true, true, false},
    {Message::Wayfold, "WayfoldMessage", true, false, true, false},
    {Message::Kill, "WayfoldKillMessage", true, false, true, false},
    {Message::IP, "WayfoldIPMessage", true, false, true, false},
    {Message::Ver, "WayfoldVerMessage", true, false, true, true},
}};

// lParam of "WayfoldConfigMessage".
enum ConfigLParam : qint64 { ConfigComeToFront = 0, ConfigOpenFile2Edit = 1 };
// lParam of "WayfoldMessage" from a second launcher; other values: "already runs".
enum WayfoldLParam : qint64 {
    WayfoldAlreadyRuns = 1,
    WayfoldReloadFile = 3,
    WayfoldReloadAndConfigure = 6,
};
// lParam of "WayfoldVerMessage".
enum VerLParam : qint64 { VerComeToFront = 0, VerRereadAndFront = 1, VerReread = 2 };
// "WayfoldIPMessage" carries the adapter index as lParam.

const MessageInfo& messageInfo(Message message);
bool registeredBy(const MessageInfo& info, Program program);
// The full name of `message` for `userName`.
QString messageName(Message message, const QString& userName);

// One program's end of the protocol: registers the names its program registers, sends
// them and turns arrivals into `received`, dropping those that carry its own identity.
class OrganizerMessages : public QObject {
    Q_OBJECT
public:
    OrganizerMessages(platform::MessageBus& bus, Program program, const QString& userName,
                      QObject* parent = nullptr);

    bool isRegistered(Message message) const { return ids_.contains(message); }
    // Broadcast notify with wParam 0, or with this program's identity for the launcher's
    // end-of-life shutdown. False when this program does not register `message`.
    bool broadcast(Message message, qint64 lParam = 0, bool withOwnIdentity = false);
    quint64 identity() const { return bus_.identity(); }
    Program program() const { return program_; }

signals:
    void received(organizer::Message message, qint64 lParam);

private:
    void onReceived(platform::MessageId id, quint64 wParam, qint64 lParam);

    platform::MessageBus& bus_;
    Program program_;
    QHash<Message, platform::MessageId> ids_;
    QHash<platform::MessageId, Message> byId_;
};

// Lets the settings store announce a completed save ("WayfoldRereadConfigMessage",
// wParam 0, lParam 0) through `messages`, which must outlive the store's use of it.
void installRereadBroadcast(OrganizerMessages& messages);

} // namespace organizer
