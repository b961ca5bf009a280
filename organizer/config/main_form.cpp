#include "organizer/config/main_form.h"

#include "organizer/config/command_update.h"
#include "organizer/config/dialogs/splash.h"
#include "organizer/config/file/emulator_config_commands.h"
#include "organizer/config/file/file_commands.h"
#include "organizer/config/macro/macro_services.h"
#include "organizer/config/macro/run_commands.h"
#include "organizer/config/macro/search_commands.h"
#include "organizer/config/pages/node_pages_panel.h"
#include "organizer/config/pages/page_commands.h"
#include "organizer/config/settings/settings_form.h"
#include "organizer/config/tree/connection_tree_model.h"
#include "organizer/config/tree/tree_commands.h"
#include "organizer/config/tree/tree_pane.h"
#include "organizer/core/instances.h"
#include "organizer/core/run_files.h"
#include "organizer/core/service_routines.h"
#include "organizer/core/settings_store.h"
#include "organizer/core/user_messages.h"
#include "organizer/shared-ui/menu_font_widgets.h"
#include "organizer/shared-ui/window_placement.h"
#include "organizer/shared-ui/zymacro_highlighter.h"
#include "platform/codec.h"
#include "platform/exe_names.h"
#include "platform/folders.h"
#include "platform/keyboard_indicators.h"
#include "platform/process_starter.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeView>

#include <Qsci/qsciscintilla.h>

#include <cmath>

namespace config {

using organizer::Message;

namespace {

constexpr char kNoname[] = "Noname.WFX";
// Status panels.
constexpr int kNodeModifiedPanel = 2;
constexpr int kSelectionPanel = 0;
// Interval at which a shutdown waits for an open modal box.
constexpr int kModalWatchMs = 50;

// The point size of a font, also for one given in pixels.
int pointSizeOf(const QFont& font) {
    if (font.pointSize() > 0)
        return font.pointSize();
    if (font.pixelSize() > 0)
        return static_cast<int>(std::nearbyint(font.pixelSize() * 72.0 / 96.0));
    return 0;
}

} // namespace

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
    if (messages_) {
        connect(messages_, &organizer::OrganizerMessages::received, this,
                &TMainForm::DefaultHandler);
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
    buildMenus();
    buildToolbars();
    buildPanes();
    buildStatusBar();
    treeCommands_ = new TreeCommands(*this);
    commandUpdate_ = new config::CommandUpdate(*this);
    fileCommands_ = new FileCommands(*this);
    emulatorConfig_ = new EmulatorConfigCommands(*this);
    runCommands_ = new RunCommands(*this);
    searchCommands_ = new SearchCommands(*this);
    attachNodePages();
    if (!services_.searchFromCaret)
        services_.searchFromCaret = [this] {
            searchCommands_->search().options().fromCaret = true;
        };

    commands_.action(organizer::Command::SpecialChars)->setChecked(false);
    commands_.action(organizer::Command::WordWrap)->setChecked(false);
    connect(&document_, &DocumentState::modifiedChanged, this, &TMainForm::showTitle);
    connect(&document_, &DocumentState::nodeEditsPendingChanged, this, [this](bool pending) {
        panels_[kNodeModifiedPanel]->setText(pending ? QStringLiteral("Modified") : QString());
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
    restoreConfigItem_->setEnabled(services_.configBackupExists());

    resize(700, 440);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.x() + (area.width() - 700) / 2, area.y() + (area.height() - 440) / 2);
    }

    const QFont font = iconTitleFont();
    setFont(font);
    baseFontSize_ = pointSizeOf(font);

    modalWatch_.setInterval(kModalWatchMs);
    qApp->installEventFilter(this);
    connect(&modalWatch_, &QTimer::timeout, this, &TMainForm::runPendingShutdown);
}

TMainForm::~TMainForm() {
    // FormDestroy: the last full write, then the launcher re-reads.
    modalWatch_.stop();
    // A name editor still open commits when the window goes; nothing may take it now.
    TreeBusy = true;
    treePane_->model()->onRename = nullptr;
    treePane_->model()->onDropped = nullptr;
    if (messages_)
        disconnect(messages_, nullptr, this, nullptr);
    SaveSettings();
    // The run commands work on the tree: they go before it.
    delete runCommands_;
    runCommands_ = nullptr;
    organizer::settingsHooks().saveHighlighter = nullptr;
    if (messages_)
        organizer::settingsHooks().broadcastReread = nullptr;
}

void TMainForm::buildMenus() {
    using organizer::MenuId;
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu"));
    const auto keep = [&](MenuId id, QMenu* menu, const char* name) {
        menu->setObjectName(QString::fromLatin1(name));
        menus_[std::size_t(id)] = menu;
        return menu;
    };
    const auto addMenu = [&](MenuId id, const char* name, const char* title) {
        return keep(id, bar->addMenu(QString::fromLatin1(title)), name);
    };
    QMenu* file = addMenu(MenuId::File, "mnFile", "&File");
    QMenu* zentyr = keep(MenuId::ZentyrConfig,
                         file->addMenu(QStringLiteral("Zentyr configuration")), "mnZentyrConfig");
    restoreConfigItem_ = zentyr->addAction(QStringLiteral("Restore"));
    restoreConfigItem_->setObjectName(QStringLiteral("mnRestoreConfig"));
    addMenu(MenuId::Edit, "mnEdit", "&Edit");
    addMenu(MenuId::Search, "mnSearch", "&Search");
    QMenu* view = addMenu(MenuId::View, "mnView", "&View");
    keep(MenuId::Toolbars, view->addMenu(QStringLiteral("Toolbars")), "mnToolbars");
    addMenu(MenuId::Connection, "mnConnection", "&Connection");
    addMenu(MenuId::Actions, "mnActions", "&Actions");
    QMenu* help = addMenu(MenuId::Help, "mnHelp", "&Help");
    QAction* checkForUpdates = help->addAction(QStringLiteral("Check for updates"));
    checkForUpdates->setObjectName(QStringLiteral("mnCheckForUpdates"));
    commands_.add(organizer::Command::CheckForUpdates, checkForUpdates);
    connect(checkForUpdates, &QAction::triggered, this, &TMainForm::mnCheckForUpdatesClick);
}

void TMainForm::buildToolbars() {
    using organizer::ToolBarId;
    QMenu* toolbarsMenu = menu(organizer::MenuId::Toolbars);
    const auto addBar = [&](ToolBarId id, const char* name, const char* title) {
        QToolBar* bar = addToolBar(QString::fromLatin1(title));
        bar->setObjectName(QString::fromLatin1(name));
        toolbarsMenu->addAction(bar->toggleViewAction());
        toolBars_[std::size_t(id)] = bar;
        return bar;
    };
    addBar(ToolBarId::File, "TBarFile", "File Commands");
    addBar(ToolBarId::Tree, "TBarTree", "Tree Commands");
    QToolBar* edit = addBar(ToolBarId::Edit, "TBarEdit", "Editor Commands");
    addBar(ToolBarId::Action, "TBarAction", "Action Commands");

    const auto addToggle = [&](organizer::Command command, const char* name, const QString& text,
                               const char* hint) {
        QAction* action = edit->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        action->setCheckable(true);
        action->setToolTip(QString::fromLatin1(hint));
        commands_.add(command, action);
    };
    addToggle(organizer::Command::SpecialChars, "BtnShowSpecialChars", QStringLiteral("\u00B6"),
              "Show special characters");
    addToggle(organizer::Command::WordWrap, "btnWordWrap", QStringLiteral("Wrap"),
              "Turn wordwrap on");
}

void TMainForm::buildPanes() {
    treePane_ = new TreePane(tree_);
    connect(treePane_, &TreePane::viewSelectionTaken, this, &TMainForm::RequestCommandUpdate);
    nodePages_ = new NodePagesPanel(macroHighlighter_);

    splitter_ = new QSplitter(Qt::Horizontal, this);
    splitter_->setObjectName(QStringLiteral("Splitter"));
    splitter_->setHandleWidth(3);
    splitter_->addWidget(treePane_);
    splitter_->addWidget(nodePages_);
    splitter_->setStretchFactor(1, 1);
    splitter_->setSizes({200, 500});
    QPalette face = splitter_->palette();
    face.setColor(QPalette::Window, face.color(QPalette::Button));
    splitter_->setPalette(face);
    setCentralWidget(splitter_);
}

void TMainForm::attachNodePages() {
    NodePagesWiring wiring;
    wiring.tree = &tree_;
    wiring.window = this;
    wiring.shownNode = [this] { return singleSelectedConnection(); };
    wiring.treeBusy = [this] { return TreeBusy; };
    wiring.editsPending = [this] { return NodeEditsPending(); };
    wiring.insertMode = [this] { return InsertMode; };
    nodePages_->attach(std::move(wiring));
    if (!services_.showFocusedNode)
        services_.showFocusedNode = [this] { nodePages_->controller().ShowFocusedNode(); };
    if (!services_.applyNodeEdits)
        services_.applyNodeEdits = [this] { nodePages_->controller().ApplyEdits(); };
    pageCommands_ = new PageCommands(*this);
    macroServices_ = new MacroServices(*this);
    if (!services_.loadCompletionList)
        services_.loadCompletionList = [this](const QString& path) {
            macroServices_->LoadCompletionList(path);
        };
}

organizer::NodeId TMainForm::singleSelectedConnection() const {
    const QList<organizer::NodeId> selected = tree_.selectedNodes();
    if (selected.size() != 1 || tree_.isRoot(selected.first()) ||
        tree_.data(selected.first()).isSeparator())
        return organizer::NoNode;
    return selected.first();
}

void TMainForm::scheduleChecked(const organizer::ScheduleCheck& check) {
    nodePages_->controller().ShowCheckedSchedule(check);
}

void TMainForm::applyEditorColors() {
    nodePages_->controller().ApplyEditorColors();
}

void TMainForm::buildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("SBar"));
    constexpr std::array<int, 8> widths{330, 120, 80, 40, 40, 40, 60, 0};
    for (int i = 0; i < 8; ++i) {
        auto* panel = new QLabel(bar);
        panel->setObjectName(QStringLiteral("SBarPanel%1").arg(i));
        if (widths[i] > 0)
            panel->setMinimumWidth(widths[i]);
        bar->addWidget(panel, i == 6 ? 1 : 0);
        panels_[i] = panel;
    }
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

// --- tree and window state ---

void TMainForm::CreateRootNode() {
    tree_.clear();
    tree_.setExpanded(tree_.root(), true);
    repaintTree();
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
    treePane_->syncViewFromTree();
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
    const QString name = file.isEmpty() ? QString::fromLatin1(kNoname)
                                        : platform::fromCodePage(organizer::FileDisplayName(file));
    setWindowTitle(QStringLiteral("Wayfold Configuration - [") + name +
                   (document_.modified() ? QStringLiteral("*") : QString()) + QStringLiteral("]"));
}

void TMainForm::SetNodeModified(bool on) {
    document_.setNodeEditsPending(on && !TreeBusy);
}

void TMainForm::ShowLockKeys() {
    // Without X11 and its keyboard extension the panels stay empty.
    const std::optional<platform::LockKeys> keys = platform::readLockKeys();
    const organizer::LockKeyTexts texts =
        keys ? organizer::LockKeyPanelTexts(keys->num, keys->caps, keys->scroll)
             : organizer::LockKeyTexts{};
    setPanelText(4, QString::fromLatin1(texts.num));
    setPanelText(5, QString::fromLatin1(texts.caps));
    setPanelText(6, QString::fromLatin1(texts.scroll));
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
    // The window sees every key release first (the lock keys and the command update).
    if (event->type() == QEvent::KeyRelease && isActiveWindow()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_CapsLock || key == Qt::Key_NumLock || key == Qt::Key_ScrollLock)
            ShowLockKeys();
        RequestCommandUpdate();
    }
    return QMainWindow::eventFilter(watched, event);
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
    if (panels_.at(panel)->text() != text)
        panels_.at(panel)->setText(text);
}

void TMainForm::ShowFocusedNode() {
    if (services_.showFocusedNode)
        services_.showFocusedNode();
}

// --- settings ---

void TMainForm::RememberStoredSettings() {
    launcherValues_.remember(organizer::organizerSettings());
}

void TMainForm::SaveSettings() {
    const organizer::OrganizerSettings& settings = organizer::organizerSettings();
    organizer::SaveSettingsAndNotify(launcherValues_.merged(settings));
    launcherValues_.remember(settings);
}

// --- messages ---

void TMainForm::DefaultHandler(Message message, qint64 lParam) {
    switch (message) {
    case Message::ShutdownBare:
    case Message::Shutdown:
        ShutdownRequested();
        break;
    case Message::Config:
        if (lParam == organizer::ConfigComeToFront) {
            BringToFront();
        } else if (lParam == organizer::ConfigOpenFile2Edit) {
            BringToFront();
            fileCommands_->OpenFile2Edit();
        }
        break;
    default:
        break;
    }
}

void TMainForm::ShutdownRequested() {
    // A close that is asking its questions already answers this shutdown.
    if (closed_ || closing_)
        return;
    // Never close under an open modal box: wait until it has returned.
    if (QApplication::activeModalWidget()) {
        shutdownPending_ = true;
        modalWatch_.start();
        return;
    }
    if (NodeEditsPending() || FileModified())
        BringToFront();
    close();
}

void TMainForm::runPendingShutdown() {
    if (QApplication::activeModalWidget())
        return;
    modalWatch_.stop();
    if (!shutdownPending_)
        return;
    shutdownPending_ = false;
    ShutdownRequested();
}

void TMainForm::ThemeChanged() {
    const QFont font = iconTitleFont();
    setFont(font);
    const int size = pointSizeOf(font);
    if (baseFontSize_ > 0 && size > 0) {
        // Halves go to the even neighbour.
        const int percent = static_cast<int>(std::nearbyint(size * 100.0 / baseFontSize_));
        organizer::SetMenuFontPercent(this, percent);
    }
    if (settingsForm_ && settingsForm_->isVisible())
        settingsForm_->selectMenuFontSize(size);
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
    const bool mayClose = fileCommands_->CanCloseFile();
    closing_ = false;
    if (mayClose) {
        TreeBusy = true;
        return true;
    }
    // The utility stays: it needs the launcher beside it.
    const bool launcherRuns =
        services_.launcherRunning
            ? services_.launcherRunning()
            : organizer::IsProcessRunning(QString::fromLatin1(organizer::kLauncherExe),
                                          organizer::CurrentUserName(), organizer::NameTest::Equal,
                                          organizer::OwnerTest::SameUser);
    if (!launcherRuns) {
        if (services_.startLauncher) {
            services_.startLauncher();
        } else {
            const QString launcher = platform::findExecutable(
                platform::programFolder(), QString::fromLatin1(organizer::kLauncherExe));
            if (!launcher.isEmpty())
                platform::startProgram(launcher, {});
        }
    }
    return false;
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

// --- connection file seams ---

void TMainForm::showHourglass() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ++overrideCursors_;
}

void TMainForm::restoreCursor() {
    if (overrideCursors_ > 0) {
        --overrideCursors_;
        QApplication::restoreOverrideCursor();
    }
}

void TMainForm::processPendingMessages() {
    // Paint only: no input and no suite message may run in the middle of a file read.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                    QEventLoop::ExcludeSocketNotifiers);
}

void TMainForm::setSplashMaximum(int maximum) {
    if (splash_)
        splash_->setMaximum(maximum);
}

void TMainForm::setSplashProgress(int position) {
    if (splash_)
        splash_->setPosition(position);
}

void TMainForm::setSplashProgressToMaximum() {
    if (splash_)
        splash_->setPositionToMaximum();
}

int TMainForm::selectedNodeIndex() {
    return organizer::organizerSettings().SelectedNodeIndex;
}

void TMainForm::setSelectedNodeIndex(int index) {
    organizer::organizerSettings().SelectedNodeIndex = index;
}

void TMainForm::nodeChanged(organizer::NodeId node) {
    CurrentNode = node;
    ShowFocusedNode();
}

void TMainForm::saveConnectionFileAs() {
    fileCommands_->SaveElsewhere();
}

void TMainForm::setCurrentConnectionFile(const QByteArray& fileName) {
    organizer::organizerSettings().LastWFXFile = fileName;
}

QByteArray TMainForm::statusPanelText() {
    return platform::toCodePage(panels_[kSelectionPanel]->text());
}

void TMainForm::setStatusPanelText(const QByteArray& text) {
    const QString shown = platform::fromCodePage(text);
    if (panels_[kSelectionPanel]->text() != shown)
        panels_[kSelectionPanel]->setText(shown);
}

} // namespace config
