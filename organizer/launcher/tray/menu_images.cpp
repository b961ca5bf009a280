/*
 * Maps the image numbers of menu entries and of the tray icon to icons. Three sources serve them:
 * the desktop's theme, the pictures bundled with the program, and the connection pictures shared
 * with the rest of the suite. The functions keep no state, so each call looks its icon up anew.
 */
#include "organizer/launcher/tray/menu_images.h"

#include "organizer/launcher/tray/tray_menu_model.h"
#include "organizer/shared-ui/connection_pictures.h"
#include "platform/widgets/icons.h"

namespace launcher {

using organizer::connectionIcon;
using organizer::ConnectionPicture;

QIcon menuImageIcon(int index) {
    switch (index) {
    case miExit:
        return platform::themedIcon(QStringLiteral("application-exit"));
    case miConfigure:
        return platform::themedIcon(QStringLiteral("wayfoldc"));
    case miUpgrade:
        return platform::themedIcon(QStringLiteral("system-software-update"));
    case miZentyr:
        return platform::themedIcon(QStringLiteral("utilities-terminal"));
    case miCygwin:
        return platform::bundledIcon(QStringLiteral("wayfold-cygwin"));
    case miAdapter:
        return platform::themedIcon(QStringLiteral("network-wired"));
    case miRelease:
        return platform::bundledIcon(QStringLiteral("wayfold-release-address"));
    case miRenew:
        return platform::bundledIcon(QStringLiteral("wayfold-renew-address"));
    case miReleaseAll:
        return platform::bundledIcon(QStringLiteral("wayfold-release-all"));
    case miRenewAll:
        return platform::bundledIcon(QStringLiteral("wayfold-renew-all"));
    case miSnippet:
        return connectionIcon(ConnectionPicture::Snippet);
    case miMacro:
        return connectionIcon(ConnectionPicture::Macro);
    // The scheduled kinds use the same picture value as their plain counterparts and differ only
    // in the second argument, so a new kind with a scheduled form needs two cases.
    case miMacroScheduled:
        return connectionIcon(ConnectionPicture::Macro, true);
    case miOrphan:
        return connectionIcon(ConnectionPicture::Orphan);
    case miOrphanScheduled:
        return connectionIcon(ConnectionPicture::Orphan, true);
    // A number without a case gives a null icon, so a new image value shows no picture until it
    // gets a case here.
    default:
        return QIcon();
    }
}

// Only 1 selects the busy image; any other number, negative ones included, falls back to the
// normal one.
QIcon trayIconImage(int index) {
    return platform::bundledIcon(index == 1 ? QStringLiteral("wayfold-tray-busy")
                                            : QStringLiteral("wayfold-tray"));
}

} // namespace launcher
