#pragma once
// The configuration utility's main window, a frame that wires its units together: the
// menu bar and four toolbars in the dock, the tree pane on the left, the splitter, the
// node pages on the right and the eight-panel status bar (built in frame/). This unit
// makes the window and its units; the window's state (title, status panels, command
// update requests, settings) is defined in frame/window_state.cpp, its life (messages,
// coming to the front, first showing, close) in frame/window_lifecycle.cpp, its side of
// the connection file in frame/tree_window_seams.cpp.
#include "organizer/config/command_table.h"
#include "organizer/config/dialogs/splash.h"
#include "organizer/config/file/document_state.h"
#include "organizer/config/frame/frame_layout.h"
#include "organizer/config/launcher_values.h"
#include "organizer/config/settings/settings_form.h"
#include "organizer/core/common/messages.h"
#include "organizer/core/settings/settings_store.h"
#include "organizer/core/tree/command_states.h"
#include "organizer/core/tree/connection_tree.h"
#include "organizer/core/tree/tree_window_seams.h"
#include "organizer/core/tree/window_commands.h"

#include <QByteArray>
#include <QFont>
#include <QMainWindow>
#include <QPointer>
#include <QSize>
#include <QStringList>

#include <array>
#include <functional>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QTabWidget;
class QToolBar;
class QTreeView;
class QsciScintilla;
namespace zymacro {
class TSynZYMacroSyn;
} // namespace zymacro

namespace config {

class CommandUpdate;
class EmulatorConfigCommands;
class FileCommands;
class NodePagesPanel;
class PageCommands;
class MacroServices;
class MessageReactions;
class RunCommands;
class SearchCommands;
class TreeCommands;
class TreePane;
class TreePanelStates;
class InsertModeKeys;

// What the window needs from the system and from the parts of the utility that are
// not part of this unit. Empty members fall back to the system's own service or to
// nothing.
struct MainFormServices {
    // The desktop's icon-title font (the font of the utility's windows).
    std::function<QFont()> iconTitleFont;
    // Whether the launcher runs for this user, and its start beside the utility.
    std::function<bool()> launcherRunning;
    std::function<void()> startLauncher;
    // Whether an emulator configuration backup is stored (File > Zentyr configuration >
    // Restore).
    std::function<bool()> configBackupExists;
    // The pages' apply action for the focused node.
    std::function<void()> applyNodeEdits;
    // Loads the focused node into the node pages.
    std::function<void()> showFocusedNode;
    // Switches both macro editors' highlighters off (the key-word file was refused).
    std::function<void()> disableHighlighting;
    // The completion list file beside the program.
    std::function<void(const QString&)> loadCompletionList;
    // Search options: start from the caret. Left empty, the window sets the option of
    // its own search commands.
    std::function<void()> searchFromCaret;
};

// Deletes the utility's temporary run files ("~macroC<n>.zys", "~ZYiniC<n>.ini"), at
// start and when the main window closes.
void deleteUtilityRunFiles(organizer::UserQuestions& messages);

class TMainForm : public QMainWindow, public organizer::TreeWindowSeams {
    Q_OBJECT
public:
    // `messages` (not owned) carries the suite's messages; it may be null.
    // The window's size before any placement was stored.
    static constexpr QSize kDefaultSize{1000, 660};

    explicit TMainForm(organizer::OrganizerMessages* messages, MainFormServices services = {},
                       QWidget* parent = nullptr);
    ~TMainForm() override; // FormDestroy

    // --- parts of the window ---
    organizer::ConnectionTree& tree() { return tree_; }
    const organizer::ConnectionTree& tree() const { return tree_; }
    TreePane& treePane() const { return *treePane_; }
    QTreeView* treeView() const;
    NodePagesPanel& nodePagesPanel() const { return *nodePages_; }
    // The node pages are made when first needed (NodePagesPanel); each of these makes them.
    QTabWidget* nodePages() const;
    QsciScintilla* macroEditor() const;
    QComboBox* schemaBox() const;
    QComboBox* colorElementBox() const;
    QLabel* statusPanel(int index) const { return layout_.panels.at(index); }
    QAction* restoreConfigItem() const { return layout_.restoreConfigItem; }
    // The macro editor's highlighter.
    zymacro::TSynZYMacroSyn* macroHighlighter() const { return macroHighlighter_; }
    // Every command's action, by command.
    CommandTable& commands() { return commands_; }
    const CommandTable& commands() const { return commands_; }
    QMenu* menu(organizer::MenuId id) const { return layout_.menu(id); }
    QToolBar* toolBar(organizer::ToolBarId id) const { return layout_.toolBar(id); }
    // The file's two levels of unsaved state.
    DocumentState& document() { return document_; }
    // The Actions menu's run commands and File > Export macro.
    RunCommands& runCommands() const { return *runCommands_; }
    // Apply changes, Show popup and the editor toolbar's toggles.
    PageCommands& pageCommands() const { return *pageCommands_; }
    // Completion, templates, Import macro, the variable hint and context help.
    MacroServices& macroServices() const { return *macroServices_; }
    // The File menu's file commands and the save questions.
    FileCommands& fileCommands() const { return *fileCommands_; }
    // The tree's commands, the Edit commands and the context menu.
    TreeCommands& treeCommands() const { return *treeCommands_; }
    // File > Zentyr configuration > Backup and Restore.
    EmulatorConfigCommands& emulatorConfigCommands() const { return *emulatorConfig_; }
    // The Search menu on the macro editor.
    SearchCommands& searchCommands() const { return *searchCommands_; }
    const MainFormServices& services() const { return services_; }
    organizer::OrganizerMessages* messages() const { return messages_; }
    int baseFontSize() const { return baseFontSize_; }
    std::array<QStringList, 5>& workLists() { return workLists_; }
    bool workListsFreed() const { return workListsFreed_; }

    void setSettingsForm(TSettingsForm* form) { settingsForm_ = form; }
    TSettingsForm* settingsForm() const { return settingsForm_; }
    // The desktop's icon-title font, the font of the utility's windows.
    QFont iconTitleFont() const;
    // The close questions are being asked / the window has closed.
    bool isClosing() const { return closing_; }
    bool isClosed() const { return closed_; }
    void setSplash(TSplashScreen* splash) { splash_ = splash; }
    // Whether the utility's windows are still being made (the splash screen stands for
    // the start; it shows while the last file loads): the main window is not on the
    // screen yet.
    bool starting() const { return splash_ != nullptr; }

    // --- window state ---
    organizer::NodeId CurrentNode = organizer::kNoNode;
    bool TreeBusy = false;
    bool InsertMode = true;

    // The visible top node "This computer (<name>)".
    void CreateRootNode();
    // The node at the stored absolute index becomes the only selected, focused and
    // current node; without one, CurrentNode is cleared.
    void SelectStoredNode();

    // Marks the file modified or saved; the title "Wayfold Configuration - [<file>]"
    // carries "*" while it is modified.
    void UpdateWindowTitle(bool modified);
    bool fileModified() const { return document_.modified(); }
    QByteArray currentFileName() const;
    // Status panel 2 "Modified": node edits not yet applied.
    bool NodeEditsPending() const { return document_.nodeEditsPending(); }
    void SetNodeModified(bool on);
    void ShowLockKeys();
    // A command update waits for its timer.
    bool commandUpdateWaiting() const;
    void RequestCommandUpdate();
    // The command update itself, and the context menu's rows for the window as it is.
    void CommandUpdate();
    organizer::CommandStates contextMenuStates() const;
    // Panel 0, the pages panel caption and the pages' visibility for the selection.
    void ShowSelectionState();
    // Writes a status panel only when its text differs.
    void setPanelText(int panel, const QString& text);
    void ShowFocusedNode();

    // Writes every setting and tells the launcher to re-read; the launcher's own values
    // are left as the launcher wrote them unless the utility changed them. The first
    // failing write ends the writing; the callers that the user waits on report it.
    organizer::SettingsWriteResult SaveSettings();
    // The toolbars' visibility and places from the settings.
    void restoreToolbars();
    // View > Connection Tree and the splitter.
    TreePanelStates& treePanelStates() const { return *treePanel_; }
    // INS / OVR of the editors, the schedule edits and the name editor.
    InsertModeKeys& insertModeKeys() const { return *insertMode_; }
    // After the start-up read: the utility's values as they were read.
    void rememberStoredSettings();

    // Reactions to the suite's messages (the window's DefaultHandler).
    void DefaultHandler(organizer::Message message, qint64 lParam);
    // System theme or font change.
    void themeChanged();
    // Help > Check for updates.
    void mnCheckForUpdatesClick();
    // Foreground even while another program is active.
    void BringToFront();
    // After a file dialog: the window manager gives the main window the focus again while
    // the dialog's end left the application believing no window active (the modal dialog
    // still blocked the window when the focus came back). The window is active again.
    void takeBackActivation();

    // --- TreeWindowSeams ---
    // The tree rules' questions and messages: boxes over this window.
    platform::BoxResult ask(platform::BoxKind kind, const QByteArray& text,
                            platform::BoxButtons buttons) override;
    void showHourglass() override;
    void restoreCursor() override;
    void setTreeBusy(bool busy) override { TreeBusy = busy; }
    void repaintTree() override;
    // The tree takes the menu font; every row the height that font and the node icons ask.
    void setTreeRowHeight() override;
    void processPendingMessages() override;
    void setSplashMaximum(int maximum) override;
    void setSplashProgress(int position) override;
    void setSplashProgressToMaximum() override;
    int selectedNodeIndex() override;
    void setSelectedNodeIndex(int index) override;
    void nodeChanged(organizer::NodeId node) override;
    void setCurrentConnectionFile(const QByteArray& fileName) override;
    platform::KnownFile* connectionFileOnDisk() override;
    void setFileModified(bool modified) override { UpdateWindowTitle(modified); }
    void setNodeModified(bool modified) override { SetNodeModified(modified); }
    void requestCommandUpdate() override { RequestCommandUpdate(); }
    void storeSettingsAndNotifyLauncher() override;
    void saveConnectionFileAs() override;
    QByteArray statusPanelText() override;
    void setStatusPanelText(const QByteArray& text) override;
    void scheduleChecked(const organizer::ScheduleCheck& check) override;
    void applyEditorColors() override;

signals:
    void broughtToFront();
    // The window closed (FormClose ran); the program ends its message loop.
    void formClosed();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void buildPanes();
    // The node pages get the window's tree and state; their commands join the menus.
    void attachNodePages();
    void showTitle();
    bool FormCloseQuery();
    void FormClose();

    organizer::OrganizerMessages* messages_;
    MainFormServices services_;
    organizer::ConnectionTree tree_;
    DocumentState document_;
    CommandTable commands_;
    LauncherOwnedValues launcherValues_;
    QPointer<TSettingsForm> settingsForm_;
    QPointer<TSplashScreen> splash_;

    zymacro::TSynZYMacroSyn* macroHighlighter_ = nullptr;
    TreePane* treePane_ = nullptr;
    NodePagesPanel* nodePages_ = nullptr;
    FileCommands* fileCommands_ = nullptr;
    TreeCommands* treeCommands_ = nullptr;
    config::CommandUpdate* commandUpdate_ = nullptr;
    EmulatorConfigCommands* emulatorConfig_ = nullptr;
    RunCommands* runCommands_ = nullptr;
    SearchCommands* searchCommands_ = nullptr;
    PageCommands* pageCommands_ = nullptr;
    MacroServices* macroServices_ = nullptr;
    MessageReactions* reactions_ = nullptr;
    TreePanelStates* treePanel_ = nullptr;
    InsertModeKeys* insertMode_ = nullptr;
    FrameLayout layout_;

    int baseFontSize_ = 0;
    std::array<QStringList, 5> workLists_;
    bool workListsFreed_ = false;
    bool closing_ = false; // a close runs its questions now
    bool closed_ = false;  // FormClose ran
    int overrideCursors_ = 0;
};

} // namespace config
