/*
 * Maps the message table to bus ids for one program and back. The constructor fills one hash for
 * sending and one for receiving; broadcasts look up the first, arrivals the second, and a message
 * missing from them is neither sent nor reported.
 */
#include "organizer/core/common/messages.h"

#include "organizer/core/settings/settings_store.h"

namespace organizer {

const MessageInfo& messageInfo(Message message) {
    for (const MessageInfo& info : kMessageTable) {
        if (info.message == message)
            return info;
    }
    return kMessageTable.front();
}

bool registeredBy(const MessageInfo& info, Program program) {
    switch (program) {
    case Program::ConfigUtility:
        return info.byConfigUtility;
    case Program::Launcher:
        return info.byLauncher;
    case Program::Viewer:
        return info.byViewer;
    }
    return false;
}

QString messageName(Message message, const QString& userName) {
    const MessageInfo& info = messageInfo(message);
    const QString name = QString::fromLatin1(info.name);
    // For user "anna", Shutdown gives "annaWayfoldShutdownMessage" and ShutdownBare stays
    // "WayfoldShutdownMessage".
    return info.prefixed ? userName + name : name;
}

OrganizerMessages::OrganizerMessages(platform::MessageBus& bus, Program program,
                                     const QString& userName, QObject* parent)
    : QObject(parent), bus_(bus), program_(program) {
    for (const MessageInfo& info : kMessageTable) {
        if (!registeredBy(info, program))
            continue;
        const platform::MessageId id = bus_.registerMessage(messageName(info.message, userName));
        // Id 0 counts as a failed registration: the message stays out of both hashes, so
        // isRegistered and broadcast return false for it.
        if (id == 0)
            continue;
        ids_.insert(info.message, id);
        // A user without a name would make the prefixed shutdown the bare one; the
        // prefixed meaning wins then.
        byId_.insert(id, info.message);
    }
    connect(&bus_, &platform::MessageBus::received, this, &OrganizerMessages::onReceived);
}

bool OrganizerMessages::broadcast(Message message, qint64 lParam, bool withOwnIdentity) {
    const auto it = ids_.constFind(message);
    if (it == ids_.constEnd())
        return false;
    return bus_.broadcast(*it, withOwnIdentity ? bus_.identity() : 0, lParam);
}

void OrganizerMessages::onReceived(platform::MessageId id, quint64 wParam, qint64 lParam) {
    const auto it = byId_.constFind(id);
    // Drops ids this program did not register, and its own broadcasts sent with withOwnIdentity.
    if (it == byId_.constEnd() || wParam == bus_.identity())
        return;
    emit received(*it, lParam);
}

void installRereadBroadcast(OrganizerMessages& messages) {
    // The hook captures `messages` by reference and replaces any hook set before.
    settingsHooks().broadcastReread = [&messages] { messages.broadcast(Message::RereadConfig); };
}

} // namespace organizer
