/*
 * Turns a command's object name into its picture: a fixed table gives the theme's picture name,
 * and the platform's icon lookup makes the icon from it. giveIcons takes a list of actions along
 * that path. The recent-file pin stays outside it and is painted in code, once for each state and
 * scale.
 */
#include "editor/ribbon/command_icons.h"

#include "platform/widgets/icons.h"

#include <QAction>
#include <QHash>
#include <QPainter>
#include <QPen>

namespace zysedit {

// The match is exact and case-sensitive; a name without a row gives a null string, which
// commandIcon passes on as it is.
QString commandIconName(const QString& objectName) {
    // Built once, on the first call. The keys must equal the actions' object names, so renaming an
    // action means changing its row too.
    static const QHash<QString, QString> names = {
        {"dxNewMacro", "document-new"},
        {"dxOpenMacro", "document-open"},
        {"dxSaveMacro", "document-save"},
        {"dxSaveAsMacro", "document-save-as"},
        {"dxTemplates", "document-new-from-template"},
        {"dxPrintPreview", "document-print-preview"},
        {"dxQuickPrint", "document-print"},
        {"dxPrintWithDialog", "document-page-setup"},
        {"dxSettings", "preferences-system"},
        {"dxExit", "application-exit"},
        {"dxUndo", "edit-undo"},
        {"dxRedo", "edit-redo"},
        {"dxCut", "edit-cut"},
        {"dxCopy", "edit-copy"},
        {"dxPaste", "edit-paste"},
        {"dxSelectAll", "edit-select-all"},
        {"dxFind", "edit-find"},
        {"dxReplace", "edit-find-replace"},
        {"dxFindNext", "go-down-search"},
        {"dxFindPrevious", "go-up-search"},
        {"dxExecSel", "wayfold-run-to-cursor"},
        {"dxExec", "media-playback-start"},
        {"dxClearParams", "wayfold-clear-parameters"},
        {"dxLoadParamsFromZYS", "wayfold-load-from-macro"},
        {"dxSaveParamsInZYS", "wayfold-save-in-macro"},
        {"dxShowSpecialChars", "wayfold-show-whitespace"},
        {"dxWordWrap", "wayfold-word-wrap"},
        {"dxBlueColorScheme", "wayfold-scheme-blue"},
        {"dxBlackColorScheme", "wayfold-scheme-black"},
        {"dxSilverColorScheme", "wayfold-scheme-silver"},
        {"dx2007Scheme", "wayfold-style-2007"},
        {"dx2010Scheme", "wayfold-style-2010"},
        {"dxScenicScheme", "wayfold-style-scenic"},
        {"dxRibbonForm", "wayfold-ribbon-form"},
        {"dxApplicationButton", "wayfold-application-button"},
        {"dxQuickAccessVisible", "wayfold-quick-access"},
        {"dxQATAboveRibbon", "wayfold-quick-access-above"},
        {"dxQATBelowRibbon", "wayfold-quick-access-below"},
        {"dxAbout", "help-about"},
        {"dxZentyrHelp", "help-contents"},
        {"dxHomePage", "go-home"},
        {"dxDownloadPage", "folder-download"},
        {"dxSupportForum", "internet-group-chat"},
        {"dxContactUs", "mail-message-new"},
        {"dxZoom100", "zoom-original"},
        {"dxZoomPageWidth", "zoom-fit-width"},
        {"dxZoomWholePage", "zoom-fit-page"},
        {"dxFirstPage", "go-first"},
        {"dxPreviousPage", "go-previous"},
        {"dxNextPage", "go-next"},
        {"dxLastPage", "go-last"},
        {"dxClosePreview", "window-close"},
    };
    return names.value(objectName);
}

namespace {

// A push pin in a 16 x 16 box: head, collar and needle, upright or turned a quarter to
// the right.
QPixmap pinPixmap(bool pinned, qreal scale) {
    // The size is in device pixels, 16 at scale 1 and 32 at scale 2; the ratio set next lets the
    // same 16 x 16 coordinates draw both.
    QPixmap pixmap(QSize(16, 16) * scale);
    pixmap.setDevicePixelRatio(scale);
    // A new pixmap's contents are undefined until it is filled.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // With the origin in the middle of the box, the turn below keeps the pin centred. It carries
    // the needle's tip from (0, 7) to (-7, 0), so a pin that is off points left.
    painter.translate(8, 8);
    if (!pinned)
        painter.rotate(90);
    const QColor outline = pinned ? QColor(0x15, 0x42, 0x8b) : QColor(0x50, 0x50, 0x50);
    const QColor head = pinned ? QColor(0x2a, 0x63, 0xb8) : QColor(0xf0, 0xf0, 0xf0);
    painter.setPen(QPen(outline, 1.2));
    painter.setBrush(head);
    painter.drawRoundedRect(QRectF(-3.5, -7, 7, 6), 1.5, 1.5); // head
    // Drawn after the head, whose lower edge at -1 it covers; the needle then starts at the
    // collar's lower edge, 0.5.
    painter.drawRect(QRectF(-5.5, -1.5, 11, 2));               // collar
    painter.setPen(QPen(outline, 1.5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(0, 0.5), QPointF(0, 7)); // needle
    return pixmap;
}

} // namespace

QIcon pinIcon() {
    QIcon icon;
    // Both scales go into one icon, so that a high-density screen gets a sharp pin instead of an
    // enlarged one.
    for (const qreal scale : {1.0, 2.0}) {
        icon.addPixmap(pinPixmap(false, scale), QIcon::Normal, QIcon::Off);
        icon.addPixmap(pinPixmap(true, scale), QIcon::Normal, QIcon::On);
    }
    return icon;
}

QIcon commandIcon(const QAction* action) {
    return platform::themedIcon(commandIconName(action->objectName()));
}

void giveIcons(const QList<QAction*>& actions) {
    for (QAction* action : actions) {
        // A picture set earlier is kept, so calling this again does not replace it.
        if (action->icon().isNull())
            action->setIcon(commandIcon(action));
    }
}

} // namespace zysedit
