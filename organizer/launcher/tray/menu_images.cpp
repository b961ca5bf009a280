#include "organizer/launcher/tray/menu_images.h"

#include "organizer/launcher/tray/tray_menu_model.h"
#include "organizer/shared-ui/badge_images.h"

namespace launcher {

using organizer::ConnectionBadge;
using organizer::DrawBadge;
using organizer::DrawConnectionBadge;

QIcon MenuImageIcon(int index) {
    switch (index) {
    case miExit:
        return QIcon(DrawBadge(QColor(180, 40, 40), QStringLiteral("x"), false));
    case miConfigure:
        return QIcon(DrawBadge(QColor(60, 90, 160), QStringLiteral("C"), false));
    case miUpgrade:
        return QIcon(DrawBadge(QColor(40, 150, 60), QStringLiteral("N"), false));
    case miZentyr:
        return QIcon(DrawBadge(QColor(30, 30, 30), QStringLiteral(">"), false));
    case miCygwin:
        return QIcon(DrawBadge(QColor(90, 90, 90), QStringLiteral("$"), false));
    case miAdapter:
        return QIcon(DrawBadge(QColor(20, 130, 130), QStringLiteral("N"), false));
    case miRelease:
        return QIcon(DrawBadge(QColor(170, 90, 30), QStringLiteral("-"), false));
    case miRenew:
        return QIcon(DrawBadge(QColor(40, 140, 70), QStringLiteral("+"), false));
    case miReleaseAll:
        return QIcon(DrawBadge(QColor(170, 90, 30), QStringLiteral("="), false));
    case miRenewAll:
        return QIcon(DrawBadge(QColor(40, 140, 70), QStringLiteral("#"), false));
    case miSnippet:
        return QIcon(DrawConnectionBadge(ConnectionBadge::Snippet, false));
    case miMacro:
        return QIcon(DrawConnectionBadge(ConnectionBadge::Macro, false));
    case miMacroScheduled:
        return QIcon(DrawConnectionBadge(ConnectionBadge::Macro, true));
    case miOrphan:
        return QIcon(DrawConnectionBadge(ConnectionBadge::Orphan, false));
    case miOrphanScheduled:
        return QIcon(DrawConnectionBadge(ConnectionBadge::Orphan, true));
    default:
        return QIcon();
    }
}

QIcon TrayIconImage(int index) {
    QIcon icon;
    for (int size : {16, 22, 32}) {
        icon.addPixmap(index == 1
                           ? DrawBadge(QColor(220, 140, 20), QStringLiteral("W"), true, size)
                           : DrawBadge(QColor(40, 100, 180), QStringLiteral("W"), false, size));
    }
    return icon;
}

} // namespace launcher
