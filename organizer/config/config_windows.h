#pragma once
// The first instance's run: splash, the windows in their creation order, the message
// loop, and the end.
#include "organizer/config/dialogs/about_form.h"
#include "organizer/config/dialogs/info_form.h"
#include "organizer/config/dialogs/print_preview_form.h"
#include "organizer/config/first_use.h"
#include "organizer/config/main_form.h"

#include <memory>

namespace config {

// The utility's windows. The main and the settings window are made at start (the
// settings window's creation loads the settings and the last file); the information,
// about and print preview windows the first time a command shows them, as windows of
// the main window. Destroying it destroys the main window last, whose destruction writes
// the settings.
struct ConfigWindows {
    ConfigWindows();
    ~ConfigWindows();
    std::unique_ptr<TMainForm> MainForm;
    std::unique_ptr<TSettingsForm> SettingsForm;
    FirstUse<TInfoForm> InfoForm;
    FirstUse<TAboutForm> AboutForm;
    FirstUse<TPrintPreviewDlgForm> PrintPreviewDlgForm;
};

// Shows the splash window, deletes the temporary run files and creates the main and the
// settings window (whose creation loads the settings and the last file); the splash is
// gone when this returns. The main window is not shown yet.
std::unique_ptr<ConfigWindows> CreateConfigWindows(organizer::OrganizerMessages& messages,
                                                   const MainFormServices& services = {});

// CreateConfigWindows, show the main window, run the message loop until it closes, then
// destroy the windows. Returns the loop's exit code.
int RunConfigUtility(organizer::OrganizerMessages& messages, const MainFormServices& services = {});

} // namespace config
