#include "organizer/config/main_form.h"

#include "organizer/config/command_update.h"
#include "organizer/config/file/emulator_config_commands.h"
#include "organizer/config/file/file_commands.h"
#include "organizer/config/frame/close_questions.h"
#include "organizer/config/frame/insert_mode.h"
#include "organizer/config/frame/message_reactions.h"
#include "organizer/config/frame/page_menu.h"
#include "organizer/config/frame/toolbar_places.h"
#include "organizer/config/frame/tree_panel_states.h"
#include "organizer/config/frame/window_keys.h"
#include "organizer/config/macro/macro_services.h"
#include "organizer/config/macro/run_commands.h"
#include "organizer/config/macro/search_commands.h"
#include "organizer/config/pages/node_pages_panel.h"
#include "organizer/config/pages/page_commands.h"
#include "organizer/config/pages/popup_page.h"
#include "organizer/config/pages/schedule_page.h"
#include "organizer/config/tree/connection_tree_model.h"
#include "organizer/config/tree/tree_commands.h"
#include "organizer/config/tree/tree_pane.h"
#include "organizer/core/file_prompt.h"
#include "organizer/core/run_files.h"
#include "organizer/core/service_routines.h"
#include "organizer/core/settings_store.h"
#include "organizer/core/user_messages.h"
#include "organizer/shared-ui/menu_font_widgets.h"
#include "organizer/shared-ui/window_placement.h"
#include "organizer/shared-ui/zymacro_highlighter.h"
#include "platform/codec.h"
#include "platform/folders.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QLabel>
#include <QTabWidget>
#include <QTreeView>

#include <Qsci/qsciscintilla.h>

namespace config {

using organizer::Message;

void DeleteUtilityRunFiles(QWidget* messageParent) {
    organizer::DataFolderOptions folders;
    folders.parent = messageParent;
    const QByteArray temp = organizer::DataFolder(organizer::TempFolderName, folders);
    if (!temp.isEmpty())
        organizer::DeleteRunFiles(temp, organizer::UtilityRunFiles());
}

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
        organizer::InstallRereadBroadcast(*messages_);
    }
    // Every full settings write ends with the highlighter's attributes.
    macroHighlighter_ = new TSynZYMacroSyn(this);
    macroHighlighter_->setObjectName(QStringLiteral("ZYM1"));
    organizer::settingsHooks().saveHighlighter = [highlighter = macroHighlighter_] {
        highlighter->saveToRegistry(organizer::OrganizerKeyPath);
    };
    // This build always runs as "Windows Vista and later" (organizer::RunningWindowsGeneration).
    organizer::SetOrganizerDefaults(organizer::organizerSettings());
    InsertMode = true;

    setWindowTitle(QStringLiteral("Wayfold configuration"));
    setMinimumSize(409, 259);
    BuildFrameBars(*this, commands_, layout_);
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
    insertMode_ = new InsertModeKeys(*this, treePane_->view()->viewport());
    whenNodePagesBuilt(insertMode_, [this] {
        QList<QWidget*> scheduleEdits;
        for (int field = 0; field < organizer::ScheduleFieldCount; ++field)
            scheduleEdits << nodePages_->schedulePage()->field(organizer::ScheduleField(field));
        insertMode_->attachPages(nodePages_->macroEditor(), nodePages_->popupPage()->editor(),
                                 scheduleEdits);
    });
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
            pageCommands_->UpdateEnabling();
    });
    // The first showing restores the stored placement.
    setProperty("Tag", 1);

    for (QStringList& list : workLists_)
        list.clear();
    workListsFreed_ = false;

    if (!services_.configBackupExists)
        services_.configBackupExists = organizer::EmulatorConfigBackupExists;
    layout_.restoreConfigItem->setEnabled(services_.configBackupExists());

    PlaceAtDefaultSize(*this, kDefaultSize);

    const QFont font = iconTitleFont();
    setFont(font);
    baseFontSize_ = PointSizeOf(font);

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
    organizer::ReportSettingsWriteError(nullptr, SaveSettings());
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
    BuildFramePanes(*this, treePane_, nodePages_, layout_);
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
        services_.showFocusedNode = [this] {
            // Until the pages are made, only the selection state shows (the caption); a
            // node with data to show makes them.
            if (!nodePages_->isBuilt()) {
                if (TreeBusy || NodeEditsPending())
                    return;
                treeCommands_->ShowSelectionState();
                if (!nodePages_->isBuilt())
                    return;
            }
            nodePages_->controller().ShowFocusedNode();
        };
    if (!services_.applyNodeEdits)
        services_.applyNodeEdits = [this] { nodePages_->controller().ApplyEdits(); };
    pageCommands_ = new PageCommands(*this);
    macroServices_ = new MacroServices(*this);
    if (!services_.loadCompletionList)
        services_.loadCompletionList = [this](const QString& path) {
            macroServices_->LoadCompletionList(path);
        };
}

void TMainForm::scheduleChecked(const organizer::ScheduleCheck& check) {
    nodePages_->controller().ShowCheckedSchedule(check);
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
bool TMainForm::nodePagesBuilt() const {
    return nodePages_->isBuilt();
}

void TMainForm::whenNodePagesBuilt(QObject* receiver, std::function<void()> wire) {
    if (nodePages_->isBuilt()) {
        wire();
        return;
    }
    connect(nodePages_, &NodePagesPanel::pagesBuilt, receiver, std::move(wire),
            Qt::SingleShotConnection);
}

QFont TMainForm::iconTitleFont() const {
    if (services_.iconTitleFont)
        return services_.iconTitleFont();
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont);
}

// --- tree and window state ---

void TMainForm::CreateRootNode() {
    tree_.clear();
    // The top node is selected and focused, so that the commands have a node to act
    // on (Add child) and none of them stays enabled from the tree that went.
    tree_.clearSelection();
    tree_.setSelected(tree_.root(), true);
    tree_.setFocusedNode(tree_.root());
    tree_.setExpanded(tree_.root(), true);
    repaintTree();
    setTreeRowHeight();
}

void TMainForm::SelectStoredNode() {
    const int wanted = organizer::organizerSettings().SelectedNodeIndex;
    const organizer::NodeId node = tree_.nodeAt(wanted);
    if (node == organizer::NoNode) {
        CurrentNode = organizer::NoNode;
        return;
    }
    tree_.clearSelection();
    tree_.setSelected(node, true);
    tree_.setFocusedNode(node);
    CurrentNode = node;
    repaintTree();
}

void TMainForm::repaintTree() {
    treePane_->repaintView();
}

QByteArray TMainForm::CurrentFileName() const {
    return organizer::organizerSettings().LastWFXFile;
}

void TMainForm::UpdateWindowTitle(bool modified) {
    document_.setModified(modified);
    // The file name may have changed while the mark stayed.
    showTitle();
}

void TMainForm::showTitle() {
    const QByteArray file = CurrentFileName();
    const QString name = file.isEmpty() ? QString::fromLatin1(organizer::NonameFileName)
                                        : platform::fromCodePage(organizer::FileDisplayName(file));
    setWindowTitle(organizer::ConfigWindowTitle(name, document_.modified()));
}

void TMainForm::SetNodeModified(bool on) {
    document_.setNodeEditsPending(on && !TreeBusy);
}

void TMainForm::ShowLockKeys() {
    ShowLockKeyPanels(*this);
}

bool TMainForm::CommandUpdateWaiting() const {
    return commandUpdate_ && commandUpdate_->timer().isActive();
}

void TMainForm::RequestCommandUpdate() {
    if (TreeBusy)
        return;
    if (commandUpdate_)
        commandUpdate_->request();
    if (runCommands_)
        runCommands_->UpdateEnabling();
    if (searchCommands_)
        searchCommands_->UpdateEnabling();
    if (pageCommands_)
        pageCommands_->UpdateEnabling();
}

void TMainForm::CommandUpdate() {
    commandUpdate_->run();
}

organizer::CommandStates TMainForm::ContextMenuStates() const {
    return organizer::ComputeContextMenuStates(commandUpdate_->snapshot());
}

void TMainForm::ShowSelectionState() {
    treeCommands_->ShowSelectionState();
}

void TMainForm::setPanelText(int panel, const QString& text) {
    if (layout_.panels.at(panel)->text() != text)
        layout_.panels.at(panel)->setText(text);
}

void TMainForm::ShowFocusedNode() {
    if (services_.showFocusedNode)
        services_.showFocusedNode();
}

// --- settings ---

void TMainForm::RememberStoredSettings() {
    launcherValues_.remember(organizer::organizerSettings());
}

void TMainForm::RestoreToolbars() {
    RestoreToolbarPlaces(*this, layout_, organizer::organizerSettings());
}

organizer::SettingsWriteResult TMainForm::SaveSettings() {
    organizer::OrganizerSettings& settings = organizer::organizerSettings();
    // Tag 0: the window has been shown and laid out.
    StoreToolbarPlaces(*this, layout_, property("Tag").toInt() == 0, settings);
    if (treePanel_->treePanelWidth() > 0)
        settings.TreeWidth = treePanel_->treePanelWidth();
    organizer::SettingsWriteResult result =
        organizer::SaveSettingsAndNotify(launcherValues_.merged(settings));
    launcherValues_.remember(settings);
    return result;
}

// --- messages ---

void TMainForm::DefaultHandler(Message message, qint64 lParam) {
    reactions_->DefaultHandler(message, lParam);
}

void TMainForm::ThemeChanged() {
    reactions_->ThemeChanged();
}

void TMainForm::mnCheckForUpdatesClick() {
    if (messages_)
        messages_->broadcast(Message::Check4Updates);
}

void TMainForm::BringToFront() {
    // Stay on top for a moment so that the window manager lets it rise above the
    // active program, then back to a normal window.
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    if (isMinimized())
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    setWindowFlag(Qt::WindowStaysOnTopHint, false);
    show();
    raise();
    activateWindow();
    emit broughtToFront();
}

void TMainForm::takeBackActivation() {
    if (!isVisible() || QApplication::activeWindow() || QApplication::activeModalWidget())
        return;
    activateWindow();
    QApplication::setActiveWindow(this);
}

// --- closing ---

bool TMainForm::event(QEvent* event) {
    const bool handled = QMainWindow::event(event);
    switch (event->type()) {
    case QEvent::ThemeChange:
    case QEvent::ApplicationFontChange:
        ThemeChanged();
        break;
    case QEvent::Show:
        if (property("Tag").toInt() == 1) {
            setProperty("Tag", 0);
            organizer::RestorePlacement(this, organizer::OrganizerKeyPath);
        }
        // Every showing gives the tree the focus, and the commands follow it.
        treePane_->view()->setFocus(Qt::OtherFocusReason);
        RequestCommandUpdate();
        break;
    default:
        break;
    }
    return handled;
}

void TMainForm::closeEvent(QCloseEvent* event) {
    if (closed_) {
        event->accept();
        return;
    }
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

bool TMainForm::FormCloseQuery() {
    closing_ = true;
    const bool mayClose = AskCloseQuestions(*this);
    closing_ = false;
    if (mayClose)
        TreeBusy = true;
    return mayClose;
}

void TMainForm::FormClose() {
    organizer::StorePlacement(this, organizer::OrganizerKeyPath);
    hide();
    DeleteUtilityRunFiles(this);
    for (QStringList& list : workLists_)
        list.clear();
    workListsFreed_ = true;
    closed_ = true;
    emit formClosed();
}

} // namespace config
