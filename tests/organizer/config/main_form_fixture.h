#pragma once
// Shared set-up of the main window's tests: the utility's windows made against a fake
// message bus and a stand-in launcher, with helpers for the settings key, the connection
// file fixtures and the utility's temporary run folder.
#include "organizer/config/config_windows.h"
#include "organizer/core/tree/node_data.h"
#include "platform/widgets/message_box.h"
#include "tests/organizer/config/config_fixture.h"

#include <QApplication>
#include <QFont>

#include <memory>

namespace main_form_test {

inline organizer::rVTNodeData named(const QByteArray& name) {
    organizer::rVTNodeData data;
    data.Name = name;
    return data;
}

// A connection file fixture copied into the sandbox, writable.
inline QString copyFixture(const QString& name) {
    QString target = wayfold_test::sandboxFolder() + QStringLiteral("/") + name;
    QFile::remove(target);
    QFile::copy(wayfold_test::fixturePath(QStringLiteral("wfx/") + name), target);
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    return target;
}

inline void storeString(const QString& name, const QByteArray& value) {
    platform::RegistryKey key(organizer::kOrganizerKeyPath, true);
    QVERIFY(key.writeString(name, value));
}
inline void storeInteger(const QString& name, int value) {
    platform::RegistryKey key(organizer::kOrganizerKeyPath, true);
    QVERIFY(key.writeInteger(name, value));
}
inline QByteArray storedString(const QString& name) {
    platform::RegistryKey key(organizer::kOrganizerKeyPath, false);
    return key.readString(name).valueOr({});
}
inline int storedInteger(const QString& name) {
    platform::RegistryKey key(organizer::kOrganizerKeyPath, false);
    return key.readInteger(name).valueOr(-1);
}

inline QString tempRunFolder() {
    return wayfold_test::sandboxFolder() + QStringLiteral("/home/.local/share/Wayfold/Temp_ZYS");
}

// The fixture's state; a test class calls prepare() from init() and tearDown() from
// cleanup().
class MainFormFixture {
protected:
    std::unique_ptr<config_test::Buses> buses_;
    config::MainFormServices services_;
    int launcherStarts_ = 0;
    bool launcherRuns_ = true;
    int iconPointSize_ = 9;

    std::unique_ptr<config::ConfigWindows> start() {
        return config::createConfigWindows(buses_->utility, services_);
    }

    void prepare() {
        QApplication::setQuitOnLastWindowClosed(false);
        platform::box_test::clear();
        config_test::prepareProgramFolder();
        config_test::clearSettingsKey();
        QDir(tempRunFolder()).removeRecursively();
        buses_ = std::make_unique<config_test::Buses>();
        launcherStarts_ = 0;
        launcherRuns_ = true;
        iconPointSize_ = 9;
        services_ = {};
        services_.iconTitleFont = [this] {
            QFont font(QStringLiteral("Sans"));
            font.setPointSize(iconPointSize_);
            return font;
        };
        services_.launcherRunning = [this] { return launcherRuns_; };
        services_.startLauncher = [this] { ++launcherStarts_; };
    }

    void tearDown() {
        buses_.reset();
        qunsetenv("WAYFOLD_PROGRAM_DIR");
    }
};

} // namespace main_form_test
