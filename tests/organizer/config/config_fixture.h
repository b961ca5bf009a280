#pragma once
// Shared set-up of the utility's tests: a program folder with the files the start-up
// looks for, a fake message bus with a stand-in launcher on it, and a clean settings key.
#include "organizer/config/main_form.h"
#include "organizer/core/common/messages.h"
#include "organizer/core/settings/settings_store.h"
#include "platform/message_bus.h"
#include "platform/registry.h"
#include "tests/support/fakes/fake_message_bus.h"
#include "tests/support/wayfold_test.h"

#include <QDir>
#include <QFile>

#include <memory>

namespace config_test {

inline QString programDir() {
    return wayfold_test::sandboxFolder() + QStringLiteral("/program");
}

// KeyFile.ini and the help file beside the program, so that no box appears at start.
inline void prepareProgramFolder(bool keyFile = true, bool helpFile = true) {
    const QString dir = programDir();
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    if (keyFile) {
        QFile file(dir + QStringLiteral("/KeyFile.ini"));
        file.open(QIODevice::WriteOnly);
        file.write("[COMMANDS]\r\nconnect=10\r\nsend=11\r\n[SYSVARS]\r\nresult=20\r\n[WFXKEYWORDS]"
                   "\r\n$USER$=30\r\n[SYMBOLS]\r\n:=40\r\n");
    }
    if (helpFile) {
        QFile file(dir + QStringLiteral("/Wayfold.chm"));
        file.open(QIODevice::WriteOnly);
        file.write("ITSF");
    }
    qputenv("WAYFOLD_PROGRAM_DIR", QFile::encodeName(dir));
}

inline void clearSettingsKey() {
    (void)platform::RegistryKey::deleteKey(organizer::kOrganizerKeyPath);
}

inline QString user() {
    return QStringLiteral("tester");
}

// The utility's and a stand-in launcher's ends of one in-process bus.
struct Buses {
    std::shared_ptr<platform::FakeBusNetwork> network = platform::FakeBusNetwork::create();
    platform::FakeMessageBus utilityBus{network};
    platform::FakeMessageBus launcherBus{network};
    organizer::OrganizerMessages utility{utilityBus, organizer::Program::ConfigUtility, user()};
    organizer::OrganizerMessages launcher{launcherBus, organizer::Program::Launcher, user()};

    int sentByUtility(organizer::Message message) const {
        const QString name = organizer::messageName(message, user());
        int count = 0;
        for (const auto& sent : utilityBus.sent())
            count += sent.name.compare(name, Qt::CaseInsensitive) == 0 ? 1 : 0;
        return count;
    }
};

} // namespace config_test
