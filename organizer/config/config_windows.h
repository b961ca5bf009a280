#pragma once
// The first instance's run: splash, the windows in their creation order, the message
// loop, and the end.
#include "organizer/config/dialogs/about_form.h"
#include "organizer/config/dialogs/info_form.h"
#include "organizer/config/dialogs/print_preview_form.h"
#include "organizer/config/first_use.h"
#include "organizer/config/main_form.h"
#include "organizer/config/startup_load.h"

#include <memory>

namespace config {

// The utility's windows. The main window is made at start and the start-up load fills
// it; the settings, information, about and print preview windows are made the first time
// a command shows them, as windows of the main window. Destroying it destroys the main
// window last, whose destruction writes the settings.
struct ConfigWindows {
    ConfigWindows();
    ~ConfigWindows();
    std::unique_ptr<TMainForm> MainForm;
    // What the start-up load decided for the settings window.
    StartupFindings startup;
    FirstUse<TSettingsForm> SettingsForm;
    FirstUse<TInfoForm> infoForm;
    FirstUse<TAboutForm> aboutForm;
    FirstUse<TPrintPreviewDlgForm> PrintPreviewDlgForm;
};

// Deletes the temporary run files, creates the main window and runs the start-up load
// (the settings and the last file; the splash window shows the file's reading, when there
// is one to read); the splash is gone when this returns. The main window is not shown yet.
std::unique_ptr<ConfigWindows> createConfigWindows(organizer::OrganizerMessages& messages,
                                                   const MainFormServices& services = {});

// CreateConfigWindows, show the main window, run the message loop until it closes, then
// destroy the windows. Returns the loop's exit code.
int runConfigUtility(organizer::OrganizerMessages& messages, const MainFormServices& services = {});

} // namespace config
