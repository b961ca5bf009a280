#pragma once
// The utility's start-up load, run once after the main window is made and before it
// first shows: the settings (with the highlighter's colours and the toolbars' places),
// the tree's top node and the last connection file, the completion list, the template
// menu, the key words and the help file. The settings window is made only when the user
// first opens it: what the load decided for it is kept in the findings until then.
#include "organizer/core/macro/keyword_file.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace config {

class TMainForm;

// The data files the start-up loads from beside the program.
inline constexpr const char* kKeyFileName = zymacro::kKeyFileName;
inline constexpr char kCompletionFileName[] = "SynComp.pro";
inline constexpr char kHelpFileName[] = "Wayfold.chm";
inline constexpr const char* kKeyFileWarning = zymacro::kKeyFileWarning;

// What the start-up found that the settings window shows once it is made.
struct StartupFindings {
    // The tray's double-click actions this machine offers.
    QStringList doubleClickActions;
    // The site the connection test names, as stored at start.
    QString testButtonSite;
    // The help file, empty when it is missing.
    QString helpFile;
    // The key-word file's text; the window's sample highlighter takes it too.
    QByteArray keyWords;
    // False when the key-word file was refused and syntax colouring is off.
    bool highlighting = true;
};

// Loads everything into `main` and reports what it could not load with the system's
// boxes, as the start always has.
StartupFindings loadAtStartup(TMainForm& main);

} // namespace config
