#pragma once
// The first instance's run: splash, the windows in their creation order, the message
// loop, and the end.
#include "organizer/config/main_form.h"

#include <memory>

namespace config {

class TAboutForm;
class TInfoForm;
class TPrintPreviewDlgForm;

// The utility's windows. Destroying it destroys the main window last, whose
// destruction writes the settings.
struct ConfigWindows {
    ConfigWindows();
    ~ConfigWindows();
    std::unique_ptr<TMainForm> MainForm;
    std::unique_ptr<TSettingsForm> SettingsForm;
    std::unique_ptr<TInfoForm> InfoForm;
    std::unique_ptr<TAboutForm> AboutForm;
    std::unique_ptr<TPrintPreviewDlgForm> PrintPreviewDlgForm;
};

// Shows the splash window, deletes the temporary run files and creates the windows
// (the settings window's creation loads the settings and the last file); the splash is
// gone when this returns. The main window is not shown yet.
std::unique_ptr<ConfigWindows> CreateConfigWindows(organizer::OrganizerMessages& messages,
                                                   const MainFormServices& services = {});

// CreateConfigWindows, show the main window, run the message loop until it closes, then
// destroy the windows. Returns the loop's exit code.
int RunConfigUtility(organizer::OrganizerMessages& messages, const MainFormServices& services = {});

} // namespace config
