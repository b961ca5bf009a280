#pragma once
// File > Zentyr configuration > Backup and Restore: the emulator's configuration kept in
// the settings key and merged back into its file.
#include "organizer/core/run/config_backup.h"

#include <QObject>

#include <functional>

class QAction;

namespace config {

class TMainForm;

class EmulatorConfigCommands : public QObject {
    Q_OBJECT
public:
    explicit EmulatorConfigCommands(TMainForm& form);

    QAction* backupItem() const { return mnBackup_; }

    void mnBackupClick();
    void mnRestoreClick();

    // Where the commands find the files and the clock; the settings' emulator path and
    // the file beside the program unless a test says otherwise.
    std::function<organizer::ConfigBackupContext()> context;

private:
    TMainForm& form_;
    QAction* mnBackup_ = nullptr;
};

} // namespace config
