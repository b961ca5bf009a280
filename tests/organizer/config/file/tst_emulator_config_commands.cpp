// File > Zentyr configuration > Backup and Restore through the main window's menu.
#include "organizer/config/file/emulator_config_commands.h"
#include "organizer/config/main_form.h"
#include "organizer/core/settings/settings_store.h"
#include "platform/widgets/message_box.h"
#include "tests/support/wayfold_test.h"

#include "tests/organizer/config/config_fixture.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>

using namespace config;
namespace box_test = platform::box_test;

// Backs up and restores two configuration files by triggering the actions on a real main window,
// with message boxes recorded and answered in code. init() clears the boxes, the program folder
// and the settings key first, because Restore must start disabled. The backup enables it, and the
// restore must then undo a later change to the ini file.
class EmulatorConfigCommandsTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        box_test::clear();
        config_test::prepareProgramFolder();
        config_test::clearSettingsKey();
    }

    void backupThenRestoreFromTheMenu() {
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("zentyr.ini"));
        // This file is named but not created, so the backup is expected to report success without
        // it.
        const QString cfg = dir.filePath(QStringLiteral("shellport.cfg"));
        QFile file(ini);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[Zentyr]\r\nVTColor=1,2,3\r\n");
        file.close();

        TMainForm form(nullptr);
        QMenu* zentyr = form.menu(organizer::MenuId::ZentyrConfig);
        const QList<QAction*> items = zentyr->actions();
        QVERIFY(items.indexOf(form.emulatorConfigCommands().backupItem()) >= 0);
        QVERIFY(items.indexOf(form.emulatorConfigCommands().backupItem()) <
                items.indexOf(form.restoreConfigItem()));
        QVERIFY(!form.restoreConfigItem()->isEnabled()); // nothing stored yet

        const QDateTime when(QDate(2026, 1, 2), QTime(3, 4, 5));
        // The fixed time and the C locale make the dated name predictable: 2 January 2026,
        // 03:04:05 gives zentyr_02Jan2026_030405.ini.
        form.emulatorConfigCommands().context = [&] {
            return organizer::ConfigBackupContext{ini, cfg, when, QLocale::c()};
        };
        form.emulatorConfigCommands().backupItem()->trigger();
        QVERIFY(form.restoreConfigItem()->isEnabled());
        QVERIFY(box_test::last().text.startsWith(
            QStringLiteral("Zentyr configuration was backed up successfully.")));

        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("[Zentyr]\r\nVTColor=9\r\n");
        file.close();
        // Queued before the trigger, because the question is asked while the action runs.
        box_test::answer(platform::BoxResult::Yes);
        form.restoreConfigItem()->trigger();
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The file is opened without text mode, so the CRLF line ends are compared byte for byte.
        QCOMPARE(file.readAll(), QByteArray("[Zentyr]\r\nVTColor=1,2,3\r\n"));
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("zentyr_02Jan2026_030405.ini"))));
    }
};

WAYFOLD_TEST(EmulatorConfigCommandsTest)
#include "tst_emulator_config_commands.moc"
