#pragma once
// The configuration utility's main window: menu bar and four toolbars in the dock, the
// connection tree on the left (Panel2 with VT), the splitter, the node pages on the
// right (Panel1 with PG and the option boxes) and the eight-panel status bar. This unit
// holds the window's creation, its reactions to the suite's messages and to theme
// changes, coming to the front, and the close order; the tree operations, the pages and
// the commands fill the window's named parts.
#include "organizer/config/launcher_values.h"
#include "organizer/config/settings_form.h"
#include "organizer/config/splash.h"
#include "organizer/core/connection_tree.h"
#include "organizer/core/messages.h"
#include "organizer/core/tree_window_seams.h"

#include <QByteArray>
#include <QFont>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <array>
#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QSplitter;
class QStandardItemModel;
class QTabWidget;
class QToolBar;
class QTreeView;
class QsciScintilla;
class TSynZYMacroSyn;

namespace config {

class RunCommands;
class SearchCommands;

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
    // Save as: asks for a file name and writes the tree; false when cancelled.
    std::function<bool()> saveFileAs;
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
void DeleteUtilityRunFiles(QWidget* messageParent);

class TMainForm : public QMainWindow, public organizer::TreeWindowSeams {
    Q_OBJECT
public:
    // `messages` (not owned) carries the suite's messages; it may be null.
    explicit TMainForm(organizer::OrganizerMessages* messages, MainFormServices services = {},
                       QWidget* parent = nullptr);
    ~TMainForm() override; // FormDestroy

    // --- parts of the window ---
    organizer::ConnectionTree& tree() { return tree_; }
    QTreeView* VT() const { return vt_; }
    QTabWidget* PG() const { return pg_; }
    QLabel* statusPanel(int index) const { return panels_.at(index); }
    QComboBox* cbSchema() const { return cbSchema_; }
    QComboBox* CB() const { return cb_; }
    QAction* BtnShowSpecialChars() const { return btnShowSpecialChars_; }
    QAction* btnWordWrap() const { return btnWordWrap_; }
    QAction* mnRestoreConfig() const { return mnRestoreConfig_; }
    QAction* mnCheckForUpdates() const { return mnCheckForUpdates_; }
    // The macro editor's highlighter.
    TSynZYMacroSyn* ZYM1() const { return zym1_; }
    // The macro editor on the Macro page.
    QsciScintilla* Memo1() const { return memo1_; }
    // The Actions menu's run commands and File > Export macro.
    RunCommands& runCommands() const { return *runCommands_; }
    // The Search menu on the macro editor.
    SearchCommands& searchCommands() const { return *searchCommands_; }
    QMenu* menu(const QString& objectName) const;
    const MainFormServices& services() const { return services_; }
    organizer::OrganizerMessages* messages() const { return messages_; }
    int baseFontSize() const { return baseFontSize_; }
    std::array<QStringList, 5>& workLists() { return workLists_; }
    bool workListsFreed() const { return workListsFreed_; }

    void setSettingsForm(TSettingsForm* form) { settingsForm_ = form; }
    void setSplash(TSplashScreen* splash) { splash_ = splash; }

    // --- window state ---
    organizer::NodeId CurrentNode = organizer::NoNode;
    bool TreeBusy = false;
    bool InsertMode = true;

    // The visible top node "This computer (<name>)".
    void CreateRootNode();
    // The node at the stored absolute index becomes the only selected, focused and
    // current node; without one, CurrentNode is cleared.
    void SelectStoredNode();

    // Window title "Wayfold Configuration - [<file>]" with "*" when modified.
    void UpdateWindowTitle(bool modified);
    bool FileModified() const;
    QByteArray CurrentFileName() const;
    // Status panel 2 "Modified": node edits not yet applied.
    bool NodeEditsPending() const;
    void SetNodeModified(bool on);
    void ShowLockKeys();
    void RequestCommandUpdate();
    void ShowFocusedNode();

    // The save questions before the tree is replaced or the window closes.
    enum class Answer { Yes, No, Cancel };
    Answer AskApplyAndSave();
    bool SaveFile();
    bool PromptAndClearTree();
    bool CanCloseFile();
    void AddRecentFile(const QByteArray& fileName);

    // Writes every setting and tells the launcher to re-read; the launcher's own values
    // are left as the launcher wrote them unless the utility changed them.
    void SaveSettings();
    // After the start-up read: the utility's values as they were read.
    void RememberStoredSettings();

    // Reactions to the suite's messages (the window's DefaultHandler).
    void DefaultHandler(organizer::Message message, qint64 lParam);
    // System theme or font change.
    void ThemeChanged();
    // Help > Check for updates.
    void mnCheckForUpdatesClick();
    // Foreground even while another program is active.
    void BringToFront();

    // --- TreeWindowSeams ---
    QWidget* messageParent() override { return this; }
    void showHourglass() override;
    void restoreCursor() override;
    void setTreeBusy(bool busy) override { TreeBusy = busy; }
    void repaintTree() override;
    void processPendingMessages() override;
    void setSplashMaximum(int maximum) override;
    void setSplashProgress(int position) override;
    void setSplashProgressToMaximum() override;
    int selectedNodeIndex() override;
    void setSelectedNodeIndex(int index) override;
    void nodeChanged(organizer::NodeId node) override;
    void setCurrentConnectionFile(const QByteArray& fileName) override;
    void setFileModified(bool modified) override { UpdateWindowTitle(modified); }
    void setNodeModified(bool modified) override { SetNodeModified(modified); }
    void requestCommandUpdate() override { RequestCommandUpdate(); }
    void storeSettingsAndNotifyLauncher() override { SaveSettings(); }
    QByteArray statusPanelText() override;
    void setStatusPanelText(const QByteArray& text) override;

signals:
    void broughtToFront();
    // The window closed (FormClose ran); the program ends its message loop.
    void formClosed();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void buildMenus();
    void buildToolbars();
    void buildPanes();
    void buildStatusBar();
    bool FormCloseQuery();
    void FormClose();
    void ShutdownRequested();
    void OpenFile2Edit();
    void runPendingShutdown();
    // The view's selection and current item into the tree's selection and focus.
    void takeViewSelection();
    QFont iconTitleFont() const;

    organizer::OrganizerMessages* messages_;
    MainFormServices services_;
    organizer::ConnectionTree tree_;
    LauncherOwnedValues launcherValues_;
    QPointer<TSettingsForm> settingsForm_;
    QPointer<TSplashScreen> splash_;

    TSynZYMacroSyn* zym1_ = nullptr;
    QTreeView* vt_ = nullptr;
    QStandardItemModel* vtModel_ = nullptr;
    bool fillingView_ = false; // repaintTree sets the view from the tree
    QsciScintilla* memo1_ = nullptr;
    RunCommands* runCommands_ = nullptr;
    SearchCommands* searchCommands_ = nullptr;
    QSplitter* splitter_ = nullptr;
    QTabWidget* pg_ = nullptr;
    QComboBox* cbSchema_ = nullptr;
    QComboBox* cb_ = nullptr;
    QAction* btnShowSpecialChars_ = nullptr;
    QAction* btnWordWrap_ = nullptr;
    QAction* mnRestoreConfig_ = nullptr;
    QAction* mnCheckForUpdates_ = nullptr;
    std::array<QLabel*, 8> panels_{};

    int baseFontSize_ = 0;
    std::array<QStringList, 5> workLists_;
    bool workListsFreed_ = false;
    bool closing_ = false; // a close runs its questions now
    bool closed_ = false;  // FormClose ran
    bool shutdownPending_ = false;
    QTimer modalWatch_; // waits for an open modal box to return
    int overrideCursors_ = 0;
};

} // namespace config
