/*
 * Adds a Backup item just above the existing Restore item and hands both commands to the core
 * functions, along with the form. Each click asks for a new context.
 */
#include "organizer/config/file/emulator_config_commands.h"

#include "organizer/config/main_form.h"
#include "organizer/core/settings/settings_store.h"

#include <QAction>
#include <QMenu>

namespace config {

EmulatorConfigCommands::EmulatorConfigCommands(TMainForm& form) : QObject(&form), form_(form) {
    QMenu* zentyr = form_.menu(organizer::MenuId::ZentyrConfig);
    mnBackup_ = new QAction(QStringLiteral("Backup"), zentyr);
    mnBackup_->setObjectName(QStringLiteral("mnBackupConfig"));
    zentyr->insertAction(form_.restoreConfigItem(), mnBackup_);
    connect(mnBackup_, &QAction::triggered, this, &EmulatorConfigCommands::mnBackupClick);
    connect(form_.restoreConfigItem(), &QAction::triggered, this,
            &EmulatorConfigCommands::mnRestoreClick);
    // The emulator path is read when a command runs, so a setting changed meanwhile counts.
    context = [] {
        return organizer::defaultConfigBackupContext(organizer::organizerSettings().Path2Zentyr);
    };
}

void EmulatorConfigCommands::mnBackupClick() {
    // A failed backup leaves the Restore item as it was.
    if (organizer::backupEmulatorConfig(context(), form_))
        form_.restoreConfigItem()->setEnabled(true);
}

void EmulatorConfigCommands::mnRestoreClick() {
    organizer::restoreEmulatorConfig(context(), form_);
}

} // namespace config
