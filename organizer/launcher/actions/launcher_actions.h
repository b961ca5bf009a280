#pragma once
// The launcher's commands beside running a connection: Configure (the configuration
// utility, or bringing a running one to the front), starting the emulator and its
// Cygwin shell companion, and the double-click action of the tray icon.
#include "organizer/launcher/launcher_services.h"

#include <QByteArray>

namespace launcher {

class LauncherRunner;
struct LauncherSettings;

extern const char* const kConfigUtilityMissingText;

class LauncherActions {
public:
    // `settings` and `runner` are the main form's and must outlive the actions.
    LauncherActions(const LauncherServices& services, const LauncherSettings& settings,
                    LauncherRunner& runner);

    // A running configuration utility comes to the front; otherwise it is started with
    // "-open" and the current file (or "-open -new_file").
    void configure();
    // pmnZentyr: the emulator without arguments.
    void zentyrClick();
    // pmnCygWin: the shell companion, with the Cygwin bin folder added to PATH.
    void cygWinClick();
    // The tray icon's double-click: the action chosen in the settings. The repeat action
    // runs the item named `lastRunItemName` again, uncounted.
    void dblClick(const QByteArray& lastRunItemName);

    // Looks for the shell companion in the emulator's folder and the Cygwin bin folder
    // that "zentyr.ini" names; true when both are there (the folder is remembered).
    bool findCygwin();
    void forgetCygwin() { cygwinBin_.clear(); }
    const QByteArray& cygwinBinFolder() const { return cygwinBin_; }

private:
    LauncherServices services_;
    const LauncherSettings& settings_;
    LauncherRunner& runner_;
    QByteArray cygwinBin_;
};

} // namespace launcher
