#pragma once
// The version viewer's rules, below its window: what it reads from the settings, how it
// shows installed and latest versions, when a row offers to install, and the checks
// before a download page opens.
#include "organizer/core/update/version_info.h"
#include "platform/process_finder.h"
#include "platform/widgets/message_box.h"

#include <QByteArray>
#include <QRect>
#include <QSize>
#include <QUrl>

#include <functional>

namespace viewer {

struct ViewerSettings {
    bool ZYSEditNotInstalled = false;
    QByteArray Path2ZYSEditor; // only an existing file whose name ends in "zysedit.exe"
    QByteArray Path2Zentyr;    // likewise with "zyview.exe"
    QByteArray VersionInfo;
    // Why the store could not be read (the defaults stay); empty when it was.
    QString readFailure;
};

// The box that tells that the store could not be read; its reason follows.
inline constexpr char kSettingsUnreadText[] =
    "The settings could not be read: the installed versions may show as unknown.";

// Reads the organizer's key without creating it; missing values keep their defaults.
ViewerSettings ReadViewerSettings();
// "VersionInfo", empty when missing.
QByteArray ReadStoredVersionInfo();

// Installed versions as the viewer shows them ("Unknown" for none): the emulator from
// its path, the organizer from "wayfold.exe" in `programFolder`, the editor from its
// path, or "Unknown" when it is marked as not installed.
void setInstalledVersions(organizer::ProductList& products, const ViewerSettings& settings,
                          const QString& programFolder);

inline constexpr char kChangeLogHint[] =
    "Click on \"Show details\" links to read about the latest changes.";
inline constexpr char kUnknownVersion[] = "Unknown";

// How one row of the latest versions looks.
struct RowState {
    QByteArray latest;   // the latest-version label's text
    bool installedBold;  // the installed version is the newer one
    bool latestBold;     // the latest version is the newer one
    bool installEnabled; // the Install link: newer and a download id to fetch it by
};
RowState productRowState(const organizer::rProduct& product);

// The change log for "Show details", or "<name> change log is not available. Please
// check again later." (the editor is called "ZYSEditor" here).
QByteArray changeLogText(const organizer::ProductList& products, int index);

// Remembers the reply last shown: a different reply empties the change-log view.
class ShownReply {
public:
    // True when `text` differs from the reply shown before (and is now the one shown).
    bool changes(const QByteArray& text);

private:
    QByteArray last_;
    bool any_ = false;
};

// The status bar's two buttons, 8 pixels left and right of its middle, centred.
struct StatusButtonPlaces {
    QRect refresh, close;
};
StatusButtonPlaces placeStatusButtons(const QSize& bar, const QSize& button);

// What InstallProduct needs from the system.
struct InstallServices {
    std::function<bool(const QString& exe, platform::NameTest, platform::OwnerTest)> isRunning;
    std::function<platform::BoxResult(platform::BoxKind, const QByteArray& text,
                                      platform::BoxButtons)>
        ask;
    std::function<void()> broadcastShutdown; // the prefixed "WayfoldShutdownMessage" (0, 0)
    std::function<bool(const QUrl&)> openUrl;
};

enum class InstallOutcome { Opened, Refused, Cancelled, NoAddress, OpenFailed };

// The box that tells that the desktop could not open the download page; the address
// follows on a line of its own, so that the user can copy it into a browser.
inline constexpr char kOpenPageFailedText[] =
    "The download page could not be opened in a web browser. Open this address in your "
    "browser to download the new version:";
QByteArray openPageFailedText(const QUrl& address);

// Product 1 emulator, 2 organizer, 3 editor. Refuses while another user runs the product,
// waits while this user does (OK / Cancel), for the organizer asks before closing it; then
// opens the download page, and for the organizer only then tells the organizer programs
// to close (so the viewer's own close cannot come first). When the desktop cannot open
// the page, an error box shows its address and nothing closes (OpenFailed). The caller
// closes the viewer after Opened only.
InstallOutcome InstallProduct(int product, const organizer::ProductList& products, const QUrl& site,
                              const InstallServices& services);

} // namespace viewer
