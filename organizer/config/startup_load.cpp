#include "organizer/config/startup_load.h"

#include "organizer/config/macro/macro_services.h"
#include "organizer/config/main_form.h"
#include "organizer/config/pages/node_pages_panel.h"
#include "organizer/config/tree/tree_pane.h"
#include "organizer/core/common/instances.h"
#include "organizer/core/common/service_routines.h"
#include "organizer/core/run/emulator.h"
#include "organizer/core/settings/menu_font.h"
#include "organizer/core/settings/settings_rules.h"
#include "organizer/core/settings/settings_store.h"
#include "organizer/core/tree/connection_file.h"
#include "organizer/core/update/version_info.h"
#include "organizer/shared-ui/menu_font_widgets.h"
#include "organizer/shared-ui/user_messages.h"
#include "organizer/shared-ui/zymacro_highlighter.h"
#include "platform/data_files.h"
#include "platform/folders.h"
#include "platform/registry.h"
#include "platform/widgets/message_box.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTabWidget>
#include <QTreeView>

namespace config {

namespace {

// The tray's double-click actions this machine offers. Asking for the NT flag stores it
// and so creates the settings key: only after the settings were read, which must still
// see a first run as one.
QStringList doubleClickActions() {
    const bool cygwin =
        platform::fileExistsNoCase(platform::programFolder(),
                                   QString::fromLatin1(organizer::kShellCompanionExeName)) &&
        organizer::CygwinBinExists(organizer::organizerSettings().Path2Zentyr);
    return organizer::doubleClickActions(cygwin, organizer::IsNTPlatform());
}

} // namespace

StartupFindings loadAtStartup(TMainForm& main) {
    StartupFindings found;
    // The connection test names the site as it is stored before the settings are read.
    found.testButtonSite = QString::fromLatin1(organizer::updateSiteName(organizer::updateSite()));

    organizer::OrganizerSettings& settings = organizer::organizerSettings();
    const MainFormServices& services = main.services();

    main.setTreeBusy(true);
    QString unread;
    {
        // The settings, the highlighter's colours and the toolbars' places: one read.
        platform::RegistryReads reads;
        unread = organizer::settingsReadErrorText(organizer::ReadOrganizerSettings(settings));
        main.macroHighlighter()->loadFromRegistry(organizer::kOrganizerKeyPath);
        organizer::ApplyMenuFont(&main, settings.menuFont.name,
                                 organizer::MenuFontSizePosition(settings.menuFont.sizePercent),
                                 settings.menuFont.bold, settings.menuFont.italic);
        main.commands().action(organizer::Command::SpecialChars)->setChecked(settings.ShowSpecial);
        main.commands().action(organizer::Command::WordWrap)->setChecked(settings.WordWrap);
        main.restoreToolbars();
    }
    if (!unread.isEmpty())
        platform::messageBox(&main, unread, QStringLiteral("Wayfold"), platform::BoxKind::Error);
    // The tree's icons and font; the row height follows when the root is created.
    main.treePane().setNodeIconsShown(!settings.HideIcons);
    main.treeView()->setFont(organizer::FontFromMenuSettings(settings.menuFont));
    main.setTreeBusy(false);

    main.CreateRootNode();
    if (!settings.LastWFXFile.isEmpty() &&
        QFile::exists(organizer::nativePath(settings.LastWFXFile)))
        organizer::ReadConnectionFile(main.tree(), settings.LastWFXFile, false, main);

    main.setTreeBusy(true);
    main.UpdateWindowTitle(false);
    // Pages not made yet open on the Macro page when they are.
    if (main.nodePagesPanel().isBuilt())
        main.nodePages()->setCurrentIndex(0);
    main.setTreeBusy(false);

    main.repaintTree();
    if (settings.SelectedNodeIndex != 0)
        main.SelectStoredNode();
    main.SetNodeModified(false);
    main.ShowLockKeys();
    main.RequestCommandUpdate();
    settings.SelectedNodeIndex = 0;
    main.statusPanel(3)->clear();
    // From here on a full write leaves the launcher's values alone unless the utility
    // changes them.
    main.rememberStoredSettings();

    if (services.searchFromCaret)
        services.searchFromCaret();

    const QString completion = platform::findDataFile(QString::fromLatin1(kCompletionFileName));
    if (QFileInfo(completion).isFile() && services.loadCompletionList)
        services.loadCompletionList(completion);

    main.macroServices().LoadTemplateMenu();

    QFile keyFile(platform::findDataFile(QString::fromLatin1(kKeyFileName)));
    if (keyFile.open(QIODevice::ReadOnly))
        found.keyWords = keyFile.readAll();
    // The settings window's sample highlighter takes the same text when it is made: the
    // two accept and refuse alike.
    if (!main.macroHighlighter()->LoadKeyFile(found.keyWords)) {
        found.highlighting = false;
        if (services.disableHighlighting)
            services.disableHighlighting();
        organizer::showMessage(&main, platform::BoxKind::Warning, kKeyFileWarning);
    }

    main.ShowFocusedNode();

    const QString help = platform::findDataFile(QString::fromLatin1(kHelpFileName));
    if (QFile::exists(help)) {
        found.helpFile = help;
    } else {
        // Without a help file the settings window's Help button stays disabled.
        organizer::showMessage(&main, platform::BoxKind::Error,
                               "Help file '" + organizer::organizerPath(help) + "' not found.");
    }

    found.doubleClickActions = doubleClickActions();
    return found;
}

} // namespace config
