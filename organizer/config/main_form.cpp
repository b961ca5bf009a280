#include "organizer/config/main_form.h"

#include "organizer/config/command_update.h"
#include "organizer/config/file/emulator_config_commands.h"
#include "organizer/config/file/file_commands.h"
#include "organizer/config/frame/insert_mode.h"
#include "organizer/config/frame/message_reactions.h"
#include "organizer/config/frame/page_menu.h"
#include "organizer/config/frame/tree_panel_states.h"
#include "organizer/config/frame/window_keys.h"
#include "organizer/config/macro/macro_services.h"
#include "organizer/config/macro/run_commands.h"
#include "organizer/config/macro/search_commands.h"
#include "organizer/config/pages/node_pages_panel.h"
#include "organizer/config/pages/page_commands.h"
#include "organizer/config/tree/connection_tree_model.h"
#include "organizer/config/tree/tree_commands.h"
#include "organizer/config/tree/tree_pane.h"
#include "organizer/core/settings/settings_store.h"
#include "organizer/shared-ui/menu_font_widgets.h"
#include "organizer/shared-ui/zymacro_highlighter.h"

#include <QAction>
#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QTreeView>

namespace config {

using zymacro::TSynZYMacroSyn;

TMainForm::TMainForm(organizer::OrganizerMessages* messages, MainFormServices services,
                     QWidget* parent)
    : QMainWindow(parent), messages_(messages), services_(std::move(services)) {
    setObjectName(QStringLiteral("MainForm"));
    FormCreate();
}

void TMainForm::FormCreate() {
    // The suite's messages; the program block registered their names already.
    reactions_ = new MessageReactions(*this);
    if (messages_) {
        connect(messages_, &organizer::OrganizerMessages::received, reactions_,
                &MessageReactions::DefaultHandler);
        organizer::installRereadBroadcast(*messages_);
    }
    // Every full settings write ends with the highlighter's attributes.
    macroHighlighter_ = new TSynZYMacroSyn(this);
    macroHighlighter_->setObjectName(QStringLiteral("ZYM1"));
    organizer::settingsHooks().saveHighlighter = [highlighter = macroHighlighter_] {
        return highlighter->saveToRegistry(organizer::kOrganizerKeyPath);
    };
    // This build always runs as "Windows Vista and later" (organizer::RunningWindowsGeneration).
    organizer::SetOrganizerDefaults(organizer::organizerSettings());
    InsertMode = true;

    setWindowTitle(QStringLiteral("Wayfold configuration"));
    setMinimumSize(409, 259);
    buildFrameBars(*this, commands_, layout_);
    connect(layout_.checkForUpdates, &QAction::triggered, this, &TMainForm::mnCheckForUpdatesClick);
    buildPanes();
    treePanel_ = new TreePanelStates(*this, *layout_.splitter);
    treeCommands_ = new TreeCommands(*this);
    commandUpdate_ = new config::CommandUpdate(*this);
    fileCommands_ = new FileCommands(*this);
    emulatorConfig_ = new EmulatorConfigCommands(*this);
    runCommands_ = new RunCommands(*this);
    searchCommands_ = new SearchCommands(*this);
    attachNodePages();
    new PageMenu(*this);
    insertMode_ = new InsertModeKeys(*this, treePane_);
    if (!services_.searchFromCaret)
        services_.searchFromCaret = [this] {
            searchCommands_->search().options().fromCaret = true;
        };

    commands_.action(organizer::Command::SpecialChars)->setChecked(false);
    commands_.action(organizer::Command::WordWrap)->setChecked(false);
    connect(&document_, &DocumentState::modifiedChanged, this, &TMainForm::showTitle);
    connect(&document_, &DocumentState::nodeEditsPendingChanged, this, [this](bool pending) {
        layout_.panels[kNodeModifiedPanel]->setText(pending ? QStringLiteral("Modified")
                                                            : QString());
        if (pageCommands_)
            pageCommands_->updateEnabling();
    });
    // The first showing restores the stored placement.
    setProperty("Tag", 1);

    for (QStringList& list : workLists_)
        list.clear();
    workListsFreed_ = false;

    if (!services_.configBackupExists)
        services_.configBackupExists = organizer::emulatorConfigBackupExists;
    layout_.restoreConfigItem->setEnabled(services_.configBackupExists());

    placeAtDefaultSize(*this, kDefaultSize);

    const QFont font = iconTitleFont();
    setFont(font);
    baseFontSize_ = pointSizeOf(font);

    new WindowKeys(*this);
}

TMainForm::~TMainForm() {
    // The insert-mode filter answers focus changes by writing the status bar: the editors
    // lose the focus only while the window's base class destroys them, after this
    // destructor, so the filter goes first.
    delete insertMode_;
    insertMode_ = nullptr;
    // FormDestroy: the last full write, then the launcher re-reads.
    // A name editor still open commits when the window goes; nothing may take it now.
    TreeBusy = true;
    // The widgets' deletion moves the focus; nothing of this window may answer it now.
    disconnect(qApp, &QApplication::focusChanged, treeCommands_, nullptr);
    treePane_->model()->onRename = nullptr;
    treePane_->model()->onDropped = nullptr;
    if (messages_)
        disconnect(messages_, nullptr, this, nullptr);
    // The user learns of settings that this last write lost; the window is gone already.
    organizer::reportSettingsWriteError(nullptr, SaveSettings());
    // The run commands work on the tree: they go before it.
    delete runCommands_;
    runCommands_ = nullptr;
    organizer::settingsHooks().saveHighlighter = nullptr;
    if (messages_)
        organizer::settingsHooks().broadcastReread = nullptr;
    // The tree's view and model go while the tree they observe still exists: as children
    // of the window they would be deleted only after the window's members.
    delete treePane_;
    treePane_ = nullptr;
}

void TMainForm::buildPanes() {
    treePane_ = new TreePane(tree_);
    connect(treePane_, &TreePane::viewSelectionTaken, this, &TMainForm::RequestCommandUpdate);
    nodePages_ = new NodePagesPanel(macroHighlighter_);
    buildFramePanes(*this, treePane_, nodePages_, layout_);
}

void TMainForm::attachNodePages() {
    NodePagesWiring wiring;
    wiring.tree = &tree_;
    wiring.window = this;
    wiring.showSelectionState = [this] { return treeCommands_->ShowSelectionState(); };
    wiring.treeBusy = [this] { return TreeBusy; };
    wiring.editsPending = [this] { return NodeEditsPending(); };
    wiring.insertMode = [this] { return InsertMode; };
    nodePages_->attach(std::move(wiring));
    if (!services_.showFocusedNode)
        services_.showFocusedNode = [this] { nodePages_->showFocusedNode(); };
    if (!services_.applyNodeEdits)
        services_.applyNodeEdits = [this] { nodePages_->controller().applyEdits(); };
    pageCommands_ = new PageCommands(*this);
    macroServices_ = new MacroServices(*this);
    if (!services_.loadCompletionList)
        services_.loadCompletionList = [this](const QString& path) {
            macroServices_->loadCompletionList(path);
        };
}

void TMainForm::scheduleChecked(const organizer::ScheduleCheck& check) {
    nodePages_->controller().showCheckedSchedule(check);
}

void TMainForm::applyEditorColors() {
    nodePages_->controller().ApplyEditorColors();
}

QTreeView* TMainForm::treeView() const {
    return treePane_->view();
}
QTabWidget* TMainForm::nodePages() const {
    return nodePages_->pages();
}
QsciScintilla* TMainForm::macroEditor() const {
    return nodePages_->macroEditor();
}
QComboBox* TMainForm::schemaBox() const {
    return nodePages_->schemaBox();
}
QComboBox* TMainForm::colorElementBox() const {
    return nodePages_->colorElementBox();
}

QFont TMainForm::iconTitleFont() const {
    if (services_.iconTitleFont)
        return services_.iconTitleFont();
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont);
}

} // namespace config
