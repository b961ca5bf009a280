#pragma once
// The check every organizer program makes first: its own executable has its expected
// name and the sibling programs lie beside it. When they do not, the user may open the
// download page; the user's other organizer programs are told to close, and the program
// ends.
#include "organizer/core/common/messages.h"

#include <QString>
#include <QUrl>

#include <functional>

namespace organizer {

enum class InstallationVariant { ConfigUtility, Launcher, Viewer };

struct InstallationRule {
    const char* expectedName; // compared by the executable-name rule
    std::array<const char*, 2> siblings;
    bool waitForConfigUtility;
};

// The network-details companion "wayfoldi.exe" is not part of this build and so not
// required beside the programs.
const InstallationRule& installationRule(InstallationVariant variant);

// True when `programPath` has the variant's name and every sibling lies beside it.
bool installationComplete(InstallationVariant variant, const QString& programPath);

// Lines break the Windows way, with CR; the message box shows them as line breaks.
inline constexpr char kCorruptedInstallationText[] =
    "ERROR: Wayfold installation on this computer is corrupted.\r\r"
    "Click OK to open Wayfold download page in web browser or choose Cancel to exit.";
inline constexpr char kCloseConfigurationText[] =
    "Please close Wayfold Configuration window then click OK to continue.";

// A question the check puts to the user, with OK and Cancel; the program's window asks it.
struct InstallationQuestion {
    const char* text;
    const char* caption;
    bool error; // an error box, else an information box
};
inline constexpr InstallationQuestion kCorruptedInstallationQuestion{kCorruptedInstallationText,
                                                                     "Error", true};
inline constexpr InstallationQuestion kCloseConfigurationQuestion{kCloseConfigurationText,
                                                                  "Information", false};

// The setting "DownloadPage" of the organizer's key, else kDefaultDownloadPage.
inline constexpr char kDownloadPageSetting[] = "DownloadPage";
inline constexpr char kDefaultDownloadPage[] = "https://www.wayfold.example/downloadfile.php";
QUrl downloadPage();

struct InstallationCheckServices {
    QString programPath;                      // empty: the running program
    QString userName;                         // empty: CurrentUserName()
    OrganizerMessages* messages = nullptr;    // null: a bus of its own for the broadcast
    std::function<bool(const QUrl&)> openUrl; // empty: the desktop's "open"
    QUrl downloadPage;                        // empty: DownloadPage()
    // Asks the user; true for OK. Empty: nobody can be asked, which counts as Cancel.
    std::function<bool(const InstallationQuestion&)> confirm;
};

// True when the installation is complete. False when it is not; the boxes have been
// shown and the shutdown broadcast made, and the program must end now.
bool CheckInstallation(InstallationVariant variant, const InstallationCheckServices& services = {});

} // namespace organizer
