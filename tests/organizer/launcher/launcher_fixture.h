/*
 * Gives a test one launcher form whose surroundings stay public, so the test can set conditions
 * first and read back afterwards what the form asked for. The constructor joins three message
 * endpoints to one bus network, fills a service table with pointers and lambdas into the fixture,
 * and builds the form last. It does not call FormCreate(), which leaves room to add adapters or
 * change flags before that step. The lease commands and the adapter list share state: a successful
 * release or renew shows in the next read.
 */
#pragma once
// A launcher main form wired to fakes: an in-process message bus with a second program
// on it, a fake tray, hot key and desktop, and recorded program starts.
#include "organizer/core/common/messages.h"
#include "organizer/core/settings/settings_store.h"
#include "organizer/launcher/main_form.h"
#include "platform/desktop_actions.h"
#include "platform/global_hot_key.h"
#include "platform/message_bus.h"
#include "platform/network_adapters.h"
#include "platform/registry.h"
#include "platform/widgets/message_box.h"
#include "platform/widgets/tray_icon.h"
#include "tests/support/fakes/fake_global_hot_key.h"
#include "tests/support/fakes/fake_message_bus.h"
#include "tests/support/fakes/fake_tray_icon.h"
#include "tests/support/wayfold_test.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QSet>

#include <memory>

namespace launcher_test {

class RecordingDesktop final : public platform::DesktopActions {
public:
    void showDesktop() override { calls << QStringLiteral("desktop"); }
    void startScreenSaver() override { calls << QStringLiteral("saver"); }
    void lockScreen() override { calls << QStringLiteral("lock"); }
    QStringList calls;
};

// Adapters as the test lists them.
class FakeAdapterList final : public platform::NetworkAdapterList {
public:
    bool read(QList<platform::NetworkAdapter>& out) override {
        // An unavailable list also empties `out`, so the caller gets no adapters along with the
        // false result.
        out = available ? adapters : QList<platform::NetworkAdapter>();
        ++reads;
        return available;
    }
    // The description is built from the name: "eth1" gives "Adapter eth1".
    void add(quint32 index, const QString& name, const QStringList& addresses) {
        adapters.append({index, name, QStringLiteral("Adapter ") + name, addresses});
    }
    QList<platform::NetworkAdapter> adapters;
    bool available = true;
    int reads = 0;
};

// Lease commands that only record; a release takes the adapter's addresses away and
// a renew gives it one, unless the interface is listed in `failing`.
class FakeLeases final : public platform::LeaseCommands {
public:
    explicit FakeLeases(FakeAdapterList& list) : list_(list) {}
    bool release(const QString& name) override { return act(name, true); }
    bool renew(const QString& name) override { return act(name, false); }
    QStringList calls;
    QSet<QString> failing;

private:
    bool act(const QString& name, bool release) {
        // The call is recorded before the failure check, so a refused command still shows in
        // `calls` while the addresses stay as they were.
        calls << (release ? QStringLiteral("release ") : QStringLiteral("renew ")) + name;
        if (failing.contains(name))
            return false;
        for (platform::NetworkAdapter& a : list_.adapters)
            if (a.name == name)
                a.addresses = release ? QStringList() : QStringList{QStringLiteral("10.9.0.1")};
        // A name that matches no adapter also ends here: nothing changes, yet the result is
        // success.
        return true;
    }
    FakeAdapterList& list_;
};

struct Started {
    QString program;
    QStringList arguments;
};

class LauncherFixture {
public:
    explicit LauncherFixture(launcher::LauncherStartState start = {}) {
        network = platform::FakeBusNetwork::create();
        bus = std::make_unique<platform::FakeMessageBus>(network);
        messages = std::make_unique<organizer::OrganizerMessages>(
            *bus, organizer::Program::Launcher, QStringLiteral("tester"));
        utilityBus = std::make_unique<platform::FakeMessageBus>(network);
        utility = std::make_unique<organizer::OrganizerMessages>(
            *utilityBus, organizer::Program::ConfigUtility, QStringLiteral("tester"));
        otherBus = std::make_unique<platform::FakeMessageBus>(network);
        otherLauncher = std::make_unique<organizer::OrganizerMessages>(
            *otherBus, organizer::Program::Launcher, QStringLiteral("tester"));
        // Received messages are kept in arrival order. The lambda holds `this`, so the fixture
        // must stay where it was built.
        QObject::connect(utility.get(), &organizer::OrganizerMessages::received,
                         [this](organizer::Message m, qint64 l) { utilityGot << qMakePair(m, l); });

        programFolder = wayfold_test::sandboxFolder() + QStringLiteral("/programs");
        // The folder is created on disk, so a test can place an executable in it.
        QDir().mkpath(programFolder);
        launcher::LauncherServices s;
        s.messages = messages.get();
        s.tray = &tray;
        s.hotKey = &hotKey;
        s.desktop = &desktop;
        s.adapters = &adapters;
        s.leases = &leases;
        // Only the queried name is lowered, so entries in `running` must be lower case: a query
        // for "Wayfoldi.exe" finds "wayfoldi.exe".
        s.isRunning = [this](const QString& exe) { return running.contains(exe.toLower()); };
        s.startProgram = [this](const QString& program, const QStringList& args) {
            // Recorded before the outcome is chosen, so `started` also lists starts that fail.
            started.append({program, args});
            if (!startFailure.isEmpty())
                return platform::StartResult(platform::fail(startFailure));
            return platform::StartResult(qint64(1));
        };
        s.programFolder = programFolder;
        s.programPath = programFolder + QStringLiteral("/Wayfold");
        services_ = s;
        form = std::make_unique<launcher::LauncherMainForm>(s, start);
    }

    const launcher::LauncherServices& services() const { return services_; }
    // Searches the menu's children at every depth by object name; null when there is no match.
    QAction* item(const QString& name) const { return form->menu()->findChild<QAction*>(name); }

    std::shared_ptr<platform::FakeBusNetwork> network;
    std::unique_ptr<platform::FakeMessageBus> bus, utilityBus, otherBus;
    std::unique_ptr<organizer::OrganizerMessages> messages, utility, otherLauncher;
    QList<QPair<organizer::Message, qint64>> utilityGot;
    platform::FakeTrayIcon tray;
    platform::FakeGlobalHotKey hotKey;
    RecordingDesktop desktop;
    FakeAdapterList adapters;
    FakeLeases leases{adapters};
    QSet<QString> running;
    QList<Started> started;
    // The system's reason for every start to fail; empty: they all start.
    QString startFailure;
    QString programFolder;
    // Declared after the fakes that its services point to, so it is destroyed before them.
    std::unique_ptr<launcher::LauncherMainForm> form;

private:
    launcher::LauncherServices services_;
};

inline platform::RegistryKey organizerKey() {
    return platform::RegistryKey(organizer::kOrganizerKeyPath, true);
}

// Call this before building a fixture, since settings and recorded message boxes would otherwise
// carry over from the test before. The result of the delete is ignored, so a key that does not
// exist is no error here.
inline void resetSettings() {
    (void)platform::RegistryKey::deleteKey(organizer::kOrganizerKeyPath);
    platform::box_test::clear();
}

} // namespace launcher_test
