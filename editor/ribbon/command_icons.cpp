#include "editor/ribbon/command_icons.h"

#include "platform/icons.h"

#include <QAction>
#include <QHash>

namespace zysedit {

QString CommandIconName(const QString& objectName) {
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
        {"dxShowSpecialChars", "wayfold-special-chars"},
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

QIcon CommandIcon(const QAction* action) {
    return platform::themedIcon(CommandIconName(action->objectName()));
}

void GiveIcons(const QList<QAction*>& actions) {
    for (QAction* action : actions) {
        if (action->icon().isNull())
            action->setIcon(CommandIcon(action));
    }
}

} // namespace zysedit
