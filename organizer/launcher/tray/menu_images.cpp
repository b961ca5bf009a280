#include "organizer/launcher/tray/menu_images.h"

#include "organizer/launcher/tray/tray_menu_model.h"
#include "organizer/shared-ui/connection_pictures.h"
#include "platform/widgets/icons.h"

namespace launcher {

using organizer::ConnectionIcon;
using organizer::ConnectionPicture;

QIcon MenuImageIcon(int index) {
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
        return ConnectionIcon(ConnectionPicture::Snippet);
    case miMacro:
        return ConnectionIcon(ConnectionPicture::Macro);
    case miMacroScheduled:
        return ConnectionIcon(ConnectionPicture::Macro, true);
    case miOrphan:
        return ConnectionIcon(ConnectionPicture::Orphan);
    case miOrphanScheduled:
        return ConnectionIcon(ConnectionPicture::Orphan, true);
    default:
        return QIcon();
    }
}

QIcon TrayIconImage(int index) {
    return platform::bundledIcon(index == 1 ? QStringLiteral("wayfold-tray-busy")
                                            : QStringLiteral("wayfold-tray"));
}

} // namespace launcher
