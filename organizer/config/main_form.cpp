#include "organizer/config/main_form.h"

#include "organizer/config/run_commands.h"
#include "organizer/config/search_commands.h"
#include "organizer/config/settings_form.h"
#include "organizer/config/splash.h"
#include "organizer/core/colors.h"
#include "organizer/core/connection_file.h"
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
#include "platform/process_starter.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScopedValueRollback>
#include <QScreen>
#include <QSet>
#include <QSplitter>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

#include <Qsci/qsciscintilla.h>

#include <cmath>

namespace config {

using organizer::Message;
using platform::BoxButtons;
using platform::BoxKind;
using platform::BoxResult;

namespace {

constexpr char kNoname[] = "Noname.WFX";
constexpr int kRecentFileCount = 4;
// Where a tree item keeps its node id.
constexpr int kNodeIdRole = Qt::UserRole + 1;

// The point size of a font, also for one given in pixels.
int pointSizeOf(const QFont& font) {
    if (font.pointSize() > 0)
        return font.pointSize();
    if (font.pixelSize() > 0)
        return static_cast<int>(std::nearbyint(font.pixelSize() * 72.0 / 96.0));
    return 0;
}

QByteArray fileNameOnly(const QByteArray& path) {
    const qsizetype cut = qMax(path.lastIndexOf('/'), path.lastIndexOf('\\'));
    return cut >= 0 ? path.mid(cut + 1) : path;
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
    zym1_ = new TSynZYMacroSyn(this);
    zym1_->setObjectName(QStringLiteral("ZYM1"));
    organizer::settingsHooks().saveHighlighter = [zym1 = zym1_] {
        zym1->saveToRegistry(organizer::OrganizerKeyPath);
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
    runCommands_ = new RunCommands(*this);
    searchCommands_ = new SearchCommands(*this);
    if (!services_.searchFromCaret)
        services_.searchFromCaret = [this] {
            searchCommands_->search().options().fromCaret = true;
        };

    btnShowSpecialChars_->setChecked(false);
    btnWordWrap_->setChecked(false);

    // The colour page lists: the nine schema names, the five colour elements.
    for (const organizer::ColorSchema& schema : organizer::BuiltInSchemas)
        cbSchema_->addItem(QString::fromLatin1(schema.name));
    cbSchema_->addItem(QString::fromLatin1(organizer::EmulatorSchemaName));
    cbSchema_->setMaxVisibleItems(cbSchema_->count());
    cbSchema_->setCurrentIndex(0);
    for (const char* element : {"Normal", "Bold", "Blink", "Reverse", "URL"})
        cb_->addItem(QString::fromLatin1(element));
    cb_->setCurrentIndex(0);
    // The first showing restores the stored placement.
    setProperty("Tag", 1);

    for (QStringList& list : workLists_)
        list.clear();
    workListsFreed_ = false;

    mnRestoreConfig_->setEnabled(services_.configBackupExists && services_.configBackupExists());

    resize(700, 440);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.x() + (area.width() - 700) / 2, area.y() + (area.height() - 440) / 2);
    }

    const QFont font = iconTitleFont();
    setFont(font);
    baseFontSize_ = pointSizeOf(font);

    modalWatch_.setInterval(50);
    connect(&modalWatch_, &QTimer::timeout, this, &TMainForm::runPendingShutdown);
}

TMainForm::~TMainForm() {
    // FormDestroy: the last full write, then the launcher re-reads.
    modalWatch_.stop();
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
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu"));
    const auto addMenu = [&](const char* name, const char* title) {
        QMenu* menu = bar->addMenu(QString::fromLatin1(title));
        menu->setObjectName(QString::fromLatin1(name));
        return menu;
    };
    QMenu* file = addMenu("mnFile", "&File");
    QMenu* zentyr = file->addMenu(QStringLiteral("Zentyr configuration"));
    zentyr->setObjectName(QStringLiteral("mnZentyrConfig"));
    mnRestoreConfig_ = zentyr->addAction(QStringLiteral("Restore"));
    mnRestoreConfig_->setObjectName(QStringLiteral("mnRestoreConfig"));
    addMenu("mnEdit", "&Edit");
    addMenu("mnSearch", "&Search");
    QMenu* view = addMenu("mnView", "&View");
    QMenu* toolbars = view->addMenu(QStringLiteral("Toolbars"));
    toolbars->setObjectName(QStringLiteral("mnToolbars"));
    addMenu("mnConnection", "&Connection");
    addMenu("mnActions", "&Actions");
    QMenu* help = addMenu("mnHelp", "&Help");
    mnCheckForUpdates_ = help->addAction(QStringLiteral("Check for updates"));
    mnCheckForUpdates_->setObjectName(QStringLiteral("mnCheckForUpdates"));
    connect(mnCheckForUpdates_, &QAction::triggered, this, &TMainForm::mnCheckForUpdatesClick);
}

void TMainForm::buildToolbars() {
    QMenu* toolbarsMenu = menu(QStringLiteral("mnToolbars"));
    const auto addBar = [&](const char* name, const char* title) {
        QToolBar* bar = addToolBar(QString::fromLatin1(title));
        bar->setObjectName(QString::fromLatin1(name));
        toolbarsMenu->addAction(bar->toggleViewAction());
        return bar;
    };
    addBar("TBarFile", "File Commands");
    addBar("TBarTree", "Tree Commands");
    QToolBar* edit = addBar("TBarEdit", "Editor Commands");
    addBar("TBarAction", "Action Commands");

    btnShowSpecialChars_ = edit->addAction(QStringLiteral("\u00B6"));
    btnShowSpecialChars_->setObjectName(QStringLiteral("BtnShowSpecialChars"));
    btnShowSpecialChars_->setCheckable(true);
    btnShowSpecialChars_->setToolTip(QStringLiteral("Show special characters"));
    btnWordWrap_ = edit->addAction(QStringLiteral("Wrap"));
    btnWordWrap_->setObjectName(QStringLiteral("btnWordWrap"));
    btnWordWrap_->setCheckable(true);
    btnWordWrap_->setToolTip(QStringLiteral("Turn wordwrap on"));
}

void TMainForm::buildPanes() {
    auto* panel2 = new QWidget;
    panel2->setObjectName(QStringLiteral("Panel2"));
    vt_ = new QTreeView(panel2);
    vt_->setObjectName(QStringLiteral("VT"));
    vt_->setHeaderHidden(true);
    vt_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    vtModel_ = new QStandardItemModel(this);
    vt_->setModel(vtModel_);
    connect(vt_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TMainForm::takeViewSelection);
    connect(vt_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TMainForm::takeViewSelection);
    auto* treeLayout = new QVBoxLayout(panel2);
    treeLayout->setContentsMargins(0, 0, 0, 0);
    treeLayout->addWidget(vt_);

    auto* panel1 = new QWidget;
    panel1->setObjectName(QStringLiteral("Panel1"));
    pg_ = new QTabWidget(panel1);
    pg_->setObjectName(QStringLiteral("PG"));
    const auto addPage = [&](const char* name, const char* title) {
        auto* page = new QWidget;
        page->setObjectName(QString::fromLatin1(name));
        pg_->addTab(page, QString::fromLatin1(title));
        return page;
    };
    QWidget* macroPage = addPage("TS1", "Macro");
    memo1_ = new QsciScintilla(macroPage);
    memo1_->setObjectName(QStringLiteral("Memo1"));
    memo1_->setUtf8(true);
    QFont courier(QStringLiteral("Courier New"), 9);
    courier.setStyleHint(QFont::TypeWriter);
    memo1_->setFont(courier);
    zym1_->setBaseFont(courier);
    memo1_->setLexer(zym1_);
    memo1_->setMarginType(0, QsciScintilla::NumberMargin);
    memo1_->setMarginWidth(0, QStringLiteral("0000"));
    memo1_->setCaretLineVisible(true);
    memo1_->setCaretLineBackgroundColor(Qt::yellow);
    memo1_->setWrapMode(QsciScintilla::WrapWord);
    auto* macroLayout = new QVBoxLayout(macroPage);
    macroLayout->setContentsMargins(0, 0, 0, 0);
    macroLayout->addWidget(memo1_);
    addPage("TS2", "Popup");
    QWidget* colors = addPage("TS3", "Colors");
    addPage("TS4", "Schedule");
    cbSchema_ = new QComboBox(colors);
    cbSchema_->setObjectName(QStringLiteral("cbSchema"));
    cb_ = new QComboBox(colors);
    cb_->setObjectName(QStringLiteral("CB"));
    auto* colorsLayout = new QHBoxLayout(colors);
    colorsLayout->addWidget(cbSchema_);
    colorsLayout->addWidget(cb_);
    colorsLayout->addStretch(1);

    auto* options = new QWidget(panel1);
    options->setObjectName(QStringLiteral("pnOptions"));
    auto* optionsLayout = new QHBoxLayout(options);
    for (const auto& [name, caption] :
         {std::pair{"cbSnippet", "Snippet"}, std::pair{"cbOrphan", "Orphan"},
          std::pair{"cbLogSession", "Log session"}, std::pair{"cbSchedule", "Scheduled execution"},
          std::pair{"cbHide", "Hide from Popup menu"}}) {
        auto* box = new QCheckBox(QString::fromLatin1(caption), options);
        box->setObjectName(QString::fromLatin1(name));
        optionsLayout->addWidget(box);
    }
    optionsLayout->addStretch(1);

    auto* pagesLayout = new QVBoxLayout(panel1);
    pagesLayout->setContentsMargins(0, 0, 0, 0);
    pagesLayout->addWidget(pg_, 1);
    pagesLayout->addWidget(options);

    splitter_ = new QSplitter(Qt::Horizontal, this);
    splitter_->setObjectName(QStringLiteral("Splitter"));
    splitter_->setHandleWidth(3);
    splitter_->addWidget(panel2);
    splitter_->addWidget(panel1);
    splitter_->setStretchFactor(1, 1);
    splitter_->setSizes({200, 500});
    QPalette face = splitter_->palette();
    face.setColor(QPalette::Window, face.color(QPalette::Button));
    splitter_->setPalette(face);
    setCentralWidget(splitter_);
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

QMenu* TMainForm::menu(const QString& objectName) const {
    return findChild<QMenu*>(objectName);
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

void TMainForm::takeViewSelection() {
    if (fillingView_)
        return;
    QSet<organizer::NodeId> selected;
    for (const QModelIndex& index : vt_->selectionModel()->selectedIndexes())
        selected.insert(index.data(kNodeIdRole).value<organizer::NodeId>());
    for (const organizer::NodeId id : tree_.preOrder())
        if (tree_.isSelected(id) != selected.contains(id))
            tree_.setSelected(id, selected.contains(id));
    const QModelIndex current = vt_->selectionModel()->currentIndex();
    const organizer::NodeId focused = current.isValid()
                                          ? current.data(kNodeIdRole).value<organizer::NodeId>()
                                          : organizer::NoNode;
    if (tree_.focusedNode() != focused)
        tree_.setFocusedNode(focused);
    RequestCommandUpdate();
}

void TMainForm::repaintTree() {
    const QScopedValueRollback filling(fillingView_, true);
    vtModel_->clear();
    QHash<organizer::NodeId, QStandardItem*> items;
    for (const organizer::NodeId id : tree_.preOrder()) {
        const QString text = tree_.isRoot(id)
                                 ? QStringLiteral("This computer (%1)")
                                       .arg(platform::fromCodePage(organizer::LocalComputerName()))
                                 : platform::fromCodePage(tree_.data(id).Name);
        auto* item = new QStandardItem(text);
        item->setEditable(false);
        item->setData(QVariant::fromValue(id), kNodeIdRole);
        items.insert(id, item);
        if (QStandardItem* parent = items.value(tree_.parent(id)))
            parent->appendRow(item);
        else
            vtModel_->appendRow(item);
    }
    for (auto it = items.cbegin(); it != items.cend(); ++it) {
        if (tree_.isExpanded(it.key()))
            vt_->setExpanded(it.value()->index(), true);
        if (tree_.isSelected(it.key()))
            vt_->selectionModel()->select(it.value()->index(), QItemSelectionModel::Select);
        if (tree_.focusedNode() == it.key())
            vt_->selectionModel()->setCurrentIndex(it.value()->index(),
                                                   QItemSelectionModel::NoUpdate);
    }
}

QByteArray TMainForm::CurrentFileName() const {
    return organizer::organizerSettings().LastWFXFile;
}

void TMainForm::UpdateWindowTitle(bool modified) {
    const QByteArray file = CurrentFileName();
    const QString name = file.isEmpty() ? QString::fromLatin1(kNoname)
                                        : platform::fromCodePage(organizer::FileDisplayName(file));
    setWindowTitle(QStringLiteral("Wayfold Configuration - [") + name +
                   (modified ? QStringLiteral("*") : QString()) + QStringLiteral("]"));
}

bool TMainForm::FileModified() const {
    return windowTitle().contains(QLatin1Char('*'));
}

bool TMainForm::NodeEditsPending() const {
    return !panels_[2]->text().isEmpty();
}

void TMainForm::SetNodeModified(bool on) {
    const QString text = on && !TreeBusy ? QStringLiteral("Modified") : QString();
    if (panels_[2]->text() != text)
        panels_[2]->setText(text);
}

void TMainForm::ShowLockKeys() {
    // The toolkit reports no lock-key states; the NUM, CAPS and SCROLL panels stay empty
    // until a keyboard-state service provides them.
}

void TMainForm::RequestCommandUpdate() {
    if (TreeBusy)
        return;
    if (runCommands_)
        runCommands_->UpdateEnabling();
    if (searchCommands_)
        searchCommands_->UpdateEnabling();
}

void TMainForm::ShowFocusedNode() {
    if (services_.showFocusedNode)
        services_.showFocusedNode();
}

// --- save questions ---

TMainForm::Answer TMainForm::AskApplyAndSave() {
    const organizer::NodeId focused = tree_.focusedNode();
    if (NodeEditsPending() && focused != organizer::NoNode && tree_.depth(focused) > 0) {
        const QByteArray question =
            "Do you want to apply the changes made to  '" + tree_.data(focused).Name + "' ?";
        switch (organizer::showMessage(this, BoxKind::Warning, question, BoxButtons::YesNoCancel)) {
        case BoxResult::Yes:
            if (services_.applyNodeEdits)
                services_.applyNodeEdits();
            else
                SetNodeModified(false);
            break;
        case BoxResult::No:
            SetNodeModified(false);
            break;
        default:
            return Answer::Cancel;
        }
    }
    if (!FileModified())
        return Answer::No;
    const QByteArray file = CurrentFileName();
    const QByteArray name = file.isEmpty() ? QByteArray(kNoname) : fileNameOnly(file);
    switch (organizer::showMessage(this, BoxKind::Warning,
                                   "Do you want to save the changes made to " + name + "?",
                                   BoxButtons::YesNoCancel)) {
    case BoxResult::Yes:
        return Answer::Yes;
    case BoxResult::No:
        return Answer::No;
    default:
        return Answer::Cancel;
    }
}

bool TMainForm::SaveFile() {
    const QByteArray file = CurrentFileName();
    if (file.isEmpty()) {
        if (services_.saveFileAs)
            return services_.saveFileAs() && !FileModified();
        const QString chosen =
            QFileDialog::getSaveFileName(this, QStringLiteral("Save Wayfold file as"), QString(),
                                         QStringLiteral("Wayfold file (*.WFX);;All files (*.*)"));
        if (chosen.isEmpty())
            return false;
        QString path = chosen;
        if (QFileInfo(path).suffix().isEmpty())
            path += QStringLiteral(".wfx");
        const QByteArray name = organizer::organizerPath(path);
        if (!organizer::WriteConnectionFile(tree_, name, true, *this))
            return false;
        setCurrentConnectionFile(name);
        AddRecentFile(name);
    } else if (!organizer::WriteConnectionFile(tree_, file, true, *this)) {
        return false;
    }
    UpdateWindowTitle(false);
    return true;
}

bool TMainForm::PromptAndClearTree() {
    const Answer answer = AskApplyAndSave();
    if (answer == Answer::Cancel)
        return false;
    if (answer == Answer::Yes)
        SaveFile();
    else
        UpdateWindowTitle(false);
    if (FileModified())
        return false;
    CreateRootNode();
    CurrentNode = organizer::NoNode;
    organizer::organizerSettings().LastWFXFile.clear();
    SetNodeModified(false);
    UpdateWindowTitle(false);
    ShowFocusedNode();
    RequestCommandUpdate();
    return true;
}

bool TMainForm::CanCloseFile() {
    if (FileModified() && organizer::organizerSettings().AutoSave) {
        SaveFile();
        return !FileModified();
    }
    switch (AskApplyAndSave()) {
    case Answer::Cancel:
        return false;
    case Answer::Yes:
        SaveFile();
        return !FileModified();
    case Answer::No:
        return true;
    }
    return true;
}

void TMainForm::AddRecentFile(const QByteArray& fileName) {
    QByteArray& mru = organizer::organizerSettings().MRU;
    QList<QByteArray> files;
    for (QByteArray line : mru.split('\n')) {
        line = line.trimmed();
        if (!line.isEmpty() && line != fileName)
            files.append(line);
    }
    files.prepend(fileName);
    mru = files.mid(0, kRecentFileCount).join("\r\n");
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
            OpenFile2Edit();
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

void TMainForm::OpenFile2Edit() {
    if (!PromptAndClearTree())
        return;
    const QByteArray name = organizer::ReadSettingString(QStringLiteral("WFXFile2Edit"));
    if (organizer::ReadConnectionFile(tree_, name, false, *this))
        AddRecentFile(name);
    repaintTree();
    organizer::WriteSettingString(QStringLiteral("LastWFXFile"), name);
    SaveSettings();
    UpdateWindowTitle(false);
    SetNodeModified(false);
    ShowFocusedNode();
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
    const bool mayClose = CanCloseFile();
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

void TMainForm::setCurrentConnectionFile(const QByteArray& fileName) {
    organizer::organizerSettings().LastWFXFile = fileName;
}

QByteArray TMainForm::statusPanelText() {
    return platform::toCodePage(panels_[0]->text());
}

void TMainForm::setStatusPanelText(const QByteArray& text) {
    const QString shown = platform::fromCodePage(text);
    if (panels_[0]->text() != shown)
        panels_[0]->setText(shown);
}

} // namespace config
