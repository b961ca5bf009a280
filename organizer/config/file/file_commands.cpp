/*
 * Builds the File menu and its tool bar buttons and runs the commands that read, write, import and
 * export connection files. Commands that replace the tree go through PromptAndClearTree(), which
 * asks the core's questions through PromptHost and leaves an empty tree to read into. Writing can
 * re-enter this class: while the core writer runs, saveElsewhere() may start a second save, and
 * the exporting_ and savedElsewhere_ flags carry the kind of write and its outcome between the two
 * levels. Paths from dialogs are converted with organizerPath() before they reach the core, and
 * back with nativePath() for Qt.
 */
#include "organizer/config/file/file_commands.h"

#include "organizer/config/main_form.h"
#include "organizer/config/pages/node_pages_panel.h"
#include "organizer/config/pages/popup_page.h"
#include "organizer/core/common/service_routines.h"
#include "organizer/core/settings/file_association.h"
#include "organizer/core/settings/settings_store.h"
#include "organizer/core/tree/connection_file.h"
#include "organizer/core/tree/node_rules.h"
#include "organizer/shared-ui/menu_font_widgets.h"
#include "organizer/shared-ui/user_messages.h"
#include "platform/codec.h"
#include "platform/desktop_integration.h"
#include "platform/exe_names.h"
#include "platform/folders.h"
#include "platform/recent_documents.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeView>

#include <Qsci/qsciscintilla.h>

namespace config {

using organizer::Command;
using organizer::PromptAnswer;
using platform::BoxButtons;
using platform::BoxKind;
using platform::BoxResult;

namespace {

// Tab index in nodePages(), compared in PromptAndClearTree(); it has to follow the order of the
// tabs.
constexpr int kColorsPage = 2;

// Menu captions show "&" as itself.
QString menuCaption(const QByteArray& text) {
    // Qt takes a single "&" as the mark of a shortcut letter, so "R&D.wfx" is passed on as
    // "R&&D.wfx".
    return platform::fromCodePage(text).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// Text, undo and redo gone.
void emptyEditor(QsciScintilla* editor) {
    if (!editor)
        return;
    editor->clear();
    // Comes after the clearing, so that undo cannot bring back text of a node that is gone.
    editor->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
}

// The desktop's recent documents, opened again through the launcher.
void addToDesktopRecents(const QByteArray& fileName) {
    QString launcher = platform::findExecutable(platform::programFolder(),
                                                QString::fromLatin1(organizer::kLauncherProgram));
    // With no launcher found from the program's folder, the bare name is left for the desktop to
    // look up.
    if (launcher.isEmpty())
        launcher = QString::fromLatin1(organizer::kLauncherProgram);
    // The desktop's list is a convenience of the desktop's own: the file was opened or
    // saved all the same, and the utility keeps its own recent files.
    (void)platform::addRecentDocument(
        {QFileInfo(organizer::nativePath(fileName)).absoluteFilePath(),
         organizer::associationMimeType(organizer::kConnectionFileExtension),
         QString::fromLatin1(organizer::kLauncherProgram),
         platform::desktopExecLine({launcher, {QStringLiteral("-open")}, QStringLiteral("%f")})});
}

} // namespace

// The questions' view of the window.
class FileCommands::PromptHost final : public organizer::FilePromptHost {
public:
    PromptHost(FileCommands& commands, TMainForm& form) : commands_(commands), form_(form) {}

    bool nodeEditsPending() override {
        // The form's flag alone is not enough: the focused node must also be in the tree and below
        // depth 0. Edits flagged while the top node or nothing is focused therefore raise no
        // question.
        const organizer::ConnectionTree& tree = form_.tree();
        const organizer::NodeId focused = tree.focusedNode();
        return form_.NodeEditsPending() && tree.contains(focused) && tree.depth(focused) > 0;
    }
    QByteArray pendingNodeName() override {
        // Relies on a focused node that exists, which nodeEditsPending() has checked when it
        // returned true.
        return form_.tree().data(form_.tree().focusedNode()).Name;
    }
    bool fileModified() override { return form_.fileModified(); }
    QByteArray currentFileName() override { return form_.currentFileName(); }
    PromptAnswer ask(const QByteArray& question) override {
        switch (
            organizer::showMessage(&form_, BoxKind::Warning, question, BoxButtons::YesNoCancel)) {
        case BoxResult::Yes:
            return PromptAnswer::Yes;
        case BoxResult::No:
            return PromptAnswer::No;
        // Any result other than Yes or No counts as Cancel, the answer that keeps the tree and its
        // edits.
        default:
            return PromptAnswer::Cancel;
        }
    }
    void applyNodeEdits() override {
        // The service is optional; without one only the pending mark is cleared.
        if (form_.services().applyNodeEdits)
            form_.services().applyNodeEdits();
        else
            form_.SetNodeModified(false);
    }
    void dropNodeEdits() override { form_.SetNodeModified(false); }
    // The bool result is not passed on. What the questions can still see is the file's mark, which
    // btnSaveTableClick() leaves in place after a failed write.
    void save() override { commands_.btnSaveTableClick(); }
    void unmarkFile() override { form_.UpdateWindowTitle(false); }

private:
    FileCommands& commands_;
    TMainForm& form_;
};

FileCommands::FileCommands(TMainForm& form) : QObject(&form), form_(form) {
    QMenu* file = form_.menu(organizer::MenuId::File);
    QToolBar* bar = form_.toolBar(organizer::ToolBarId::File);
    // The submenu's action is the anchor: items inserted before it keep the order of the calls
    // below, while the recent files and Close are appended after it.
    QAction* zentyr = form_.menu(organizer::MenuId::ZentyrConfig)->menuAction();
    const auto add = [&](Command command, const char* name, const QString& text,
                         const QKeySequence& key, void (FileCommands::*slot)()) {
        auto* action = new QAction(text, file);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(key);
        file->insertAction(zentyr, action);
        form_.commands().add(command, action);
        // A command may come without a slot; Save and Save as are connected separately further
        // down.
        if (slot)
            connect(action, &QAction::triggered, this, slot);
        return action;
    };
    bar->addAction(add(Command::New, "BtnNewTable", QStringLiteral("New"),
                       QKeySequence(Qt::CTRL | Qt::Key_N), &FileCommands::btnNewTableClick));
    bar->addAction(add(Command::Open, "BtnOpenTable", QStringLiteral("Open ..."),
                       QKeySequence(Qt::CTRL | Qt::Key_O), &FileCommands::btnOpenTableClick));
    bar->addAction(add(Command::Save, "BtnSaveTable", QStringLiteral("Save"),
                       QKeySequence(Qt::CTRL | Qt::Key_S), nullptr));
    bar->addAction(add(Command::SaveAs, "BtnSaveAsTable", QStringLiteral("Save as ..."),
                       QKeySequence(), nullptr));
    file->insertSeparator(zentyr);
    add(Command::ImportConnection, "mnImportConnection", QStringLiteral("Import connection ..."),
        QKeySequence(), &FileCommands::mnImportConnectionClick);
    add(Command::ExportConnection, "mnExportConnection", QStringLiteral("Export connection ..."),
        QKeySequence(), &FileCommands::mnExportConnectionClick);
    file->insertSeparator(zentyr);
    // The two save handlers return bool and so do not fit the void slot type that add() takes; the
    // lambdas drop the result.
    connect(form_.commands().action(Command::Save), &QAction::triggered, this,
            [this] { btnSaveTableClick(); });
    connect(form_.commands().action(Command::SaveAs), &QAction::triggered, this,
            [this] { btnSaveAsTableClick(); });

    // The recent files and Close end the menu.
    file->addSeparator();
    // The items are made once, hidden and without text. updateRecentItems() later changes only
    // their captions, hints and visibility, so each keeps its index k and its connection.
    for (int k = 0; k < organizer::kRecentFileLimit; ++k) {
        auto* item = new QAction(file);
        item->setObjectName(QStringLiteral("mnMRU%1").arg(k));
        item->setData(k);
        item->setVisible(false);
        file->addAction(item);
        connect(item, &QAction::triggered, this, [this, k] { mnMRUClick(k); });
        recentItems_[std::size_t(k)] = item;
    }
    file->addSeparator();
    auto* close = new QAction(QStringLiteral("Close"), file);
    close->setObjectName(QStringLiteral("mnClose"));
    file->addAction(close);
    form_.commands().add(Command::Close, close);
    connect(close, &QAction::triggered, &form_, &QWidget::close);
    connect(file, &QMenu::aboutToShow, this, &FileCommands::updateFileMenu);

    // The default chooser makes a new dialog for each request, so no name, folder or mode carries
    // over from an earlier command. Replacing the function also bypasses configureDialog().
    chooseFile = [this](const DialogRequest& request) {
        QFileDialog dialog(&form_);
        configureDialog(dialog, request);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return QString();
        return dialog.selectedFiles().first();
    };
    updateRecentItems();
}

QString FileCommands::dialogTitle(DialogKind kind) {
    switch (kind) {
    case DialogKind::Open:
        return QStringLiteral("Open Wayfold file");
    case DialogKind::SaveAs:
        return QStringLiteral("Save Wayfold file as");
    case DialogKind::Import:
        return QStringLiteral("Import connections from file");
    case DialogKind::Export:
        return QStringLiteral("Export selected connections to file");
    }
    // Reached only by a value outside the enumeration, since each kind returns its title above.
    return {};
}

void FileCommands::configureDialog(QFileDialog& dialog, const DialogRequest& request) {
    const bool saving = request.kind == DialogKind::SaveAs || request.kind == DialogKind::Export;
    dialog.setWindowTitle(dialogTitle(request.kind));
    dialog.setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving needs an existing folder, opening an existing file.
    dialog.setFileMode(saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // Name patterns may be matched by letter case: both spellings of the extension.
    dialog.setNameFilters(
        {QStringLiteral("Wayfold file (*.WFX *.wfx)"), QStringLiteral("All files (*)")});
    // A name typed without an extension gets this one: "plan" is returned as "plan.wfx".
    dialog.setDefaultSuffix(QStringLiteral("wfx"));
    dialog.setSizeGripEnabled(true);
    if (!request.startFolder.isEmpty())
        dialog.setDirectory(request.startFolder);
    if (!request.initialFile.isEmpty())
        dialog.selectFile(request.initialFile);
}

QString FileCommands::choose(DialogKind kind, const QString& initialFile) {
    if (!chooseFile)
        return {};
    // The current file's folder, the folder of the last choice and the home folder are all offered
    // as starting points; dialogStartFolder() picks among them.
    const QByteArray current = form_.currentFileName();
    const QString start =
        organizer::dialogStartFolder(current.isEmpty() ? QString() : organizer::nativePath(current),
                                     lastFolder_, QDir::homePath());
    QString chosen = chooseFile(DialogRequest{kind, initialFile, start});
    // Done after a cancelled dialog too, before the result is looked at.
    form_.takeBackActivation();

    // A cancelled dialog leaves the remembered folder alone, so the next one can still start from
    // the last real choice.
    if (!chosen.isEmpty())
        lastFolder_ = QFileInfo(chosen).absolutePath();
    return chosen;
}

// --- the questions ---

PromptAnswer FileCommands::AskApplyAndSave() {
    PromptHost host(*this, form_);
    return organizer::AskApplyAndSave(host);
}

bool FileCommands::PromptAndClearTree() {
    PromptHost host(*this, form_);
    // Nothing has been cleared yet at this point, so a cancelled question or a save that failed
    // leaves the tree in place.
    if (!organizer::promptBeforeReplacingTree(host))
        return false;
    // An empty tree with its top node and empty pages; nothing of the cleared nodes
    // may be taken for an edit meanwhile.
    const bool busy = form_.TreeBusy;
    form_.TreeBusy = true;
    form_.CreateRootNode();
    // The pages must not go on referring to a node of the old tree.
    form_.CurrentNode = organizer::kNoNode;
    emptyEditor(form_.macroEditor());
    emptyEditor(form_.nodePagesPanel().popupPage()->editor());
    if (form_.nodePages()->currentIndex() == kColorsPage && form_.schemaBox()->count() > 0) {
        form_.schemaBox()->setCurrentIndex(0);
        // QComboBox emits activated() only for a choice by the user, not for setCurrentIndex(), so
        // it is sent by hand to make the listeners follow the reset.
        emit form_.schemaBox()->activated(0);
    }
    // Restored rather than set to false: a caller that had already marked the tree busy keeps its
    // mark.
    form_.TreeBusy = busy;
    form_.setCurrentConnectionFile({});
    form_.SetNodeModified(false);
    form_.commands().setEnabled(Command::New, false);
    form_.UpdateWindowTitle(false);
    form_.ShowFocusedNode();
    form_.ShowSelectionState();
    // The pages were hidden for the empty tree, with the keyboard focus if they had it:
    // the tree takes it, as after a save.
    form_.treeView()->setFocus();
    form_.RequestCommandUpdate();
    return true;
}

bool FileCommands::CanCloseFile() {
    PromptHost host(*this, form_);
    // AutoSave is read at the moment of closing, so a change made during the session applies.
    return organizer::CanCloseFile(host, organizer::organizerSettings().AutoSave);
}

// --- commands ---

void FileCommands::btnNewTableClick() {
    PromptAndClearTree();
}

void FileCommands::btnOpenTableClick() {
    const QString chosen = choose(DialogKind::Open, QString());
    // The file is chosen before the questions are asked. Cancelling the dialog therefore ends the
    // command with pending edits and the tree untouched, and the tree is cleared only once there
    // is something to open.
    if (chosen.isEmpty() || !PromptAndClearTree())
        return;
    openAfterPrompt(organizer::organizerPath(chosen));
}

void FileCommands::openAfterPrompt(const QByteArray& fileName) {
    // Expects the empty tree left by PromptAndClearTree(). A failed read skips only the two recent
    // lists; the window is brought up to date either way.
    if (organizer::ReadConnectionFile(form_.tree(), fileName, false, form_)) {
        addRecentFile(fileName);
        addToDesktopRecents(fileName);
    }
    form_.repaintTree();
    // Saved after addRecentFile(), which changes the list only in memory, so the stored settings
    // include the file just opened.
    organizer::reportSettingsWriteError(&form_, form_.SaveSettings());
    // Both marks are cleared after reading, so nothing that happened while the tree was filled
    // counts as an edit.
    form_.UpdateWindowTitle(false);
    form_.SetNodeModified(false);
    form_.ShowFocusedNode();
    form_.takeBackActivation();
    form_.treeView()->setFocus();
    form_.RequestCommandUpdate();
}

bool FileCommands::btnSaveTableClick() {
    const QByteArray file = form_.currentFileName();
    // Save as comes back here with a name set, so the two methods calling each other ends after
    // one round.
    if (file.isEmpty())
        return btnSaveAsTableClick();
    form_.processPendingMessages();
    // The writer may call saveElsewhere() before it returns. If the user then saves under another
    // name, the write below still reports false for this file, but the flag is true and the
    // command counts as saved. It is cleared first so that an older result cannot be taken for
    // this one.
    savedElsewhere_ = false;
    const bool written = organizer::WriteConnectionFile(form_.tree(), file, true, form_);
    // A failed write keeps the mark: the tree is still unsaved.
    if (written) {
        // When the tree went elsewhere instead, the inner save has already done these two steps
        // for its own file.
        form_.commands().setEnabled(Command::Save, false);
        form_.UpdateWindowTitle(false);
    }
    const bool saved = written || savedElsewhere_;
    // The outcome is in the local by now; the inner save's caller sets the flag again from the
    // returned value.
    savedElsewhere_ = false;
    form_.treeView()->setFocus();
    form_.RequestCommandUpdate();
    return saved;
}

bool FileCommands::btnSaveAsTableClick() {
    const QByteArray previous = form_.currentFileName();
    const QString chosen = choose(DialogKind::SaveAs, organizer::nativePath(previous));
    if (chosen.isEmpty()) {
        form_.treeView()->setFocus();
        form_.RequestCommandUpdate();
        return false;
    }
    const QByteArray name = organizer::organizerPath(chosen);
    // btnSaveTableClick() writes to the current file name, so the new name has to be in place
    // before the call and taken back if it fails.
    form_.setCurrentConnectionFile(name);
    const bool saved = btnSaveTableClick();
    // Nested failures unwind one name at a time. With the file X open, A chosen and then B because
    // A's folder took no file, a failure at B puts back A, and this level then puts back X. If B
    // succeeds, B stays current and the inner call has already added it to the recent files.
    if (!saved) {
        // Nothing was written there: the tree still belongs to its old file.
        form_.setCurrentConnectionFile(previous);
        form_.UpdateWindowTitle(form_.fileModified());
        return false;
    }
    // Saved under the chosen name (not under a further one the user chose instead).
    if (form_.currentFileName() == name)
        addRecentFile(name);
    return true;
}

void FileCommands::saveElsewhere() {
    // The flag tells which command is writing, so that an export goes on as an export and never
    // changes the current file name.
    if (exporting_) {
        const QString chosen = choose(DialogKind::Export, QString());
        if (!chosen.isEmpty())
            savedElsewhere_ = writeSelected(organizer::organizerPath(chosen)) || savedElsewhere_;
        // If the dialog was cancelled the flag keeps its value, and the write in progress reports
        // its own failure.
        return;
    }
    // The call stands first in the condition, so it runs whatever the flag holds. Assigning
    // afterwards matters too, because the inner save resets the flag before it returns.
    savedElsewhere_ = btnSaveAsTableClick() || savedElsewhere_;
}

void FileCommands::mnImportConnectionClick() {
    const QString chosen = choose(DialogKind::Import, QString());
    if (chosen.isEmpty())
        return;
    // Unlike Open, importing asks no questions and does not clear the tree first, and the current
    // file name stays as it is.
    organizer::ImportConnectionFile(form_.tree(), organizer::organizerPath(chosen), form_);
    form_.repaintTree();
    form_.RequestCommandUpdate();
}

void FileCommands::mnExportConnectionClick() {
    organizer::ConnectionTree& tree = form_.tree();
    // The selection is widened before the dialog opens, so the user sees the nodes to be written
    // while choosing the file.
    if (organizer::SelectWithAncestors(tree, true, form_)) {
        form_.repaintTree();
        form_.treeView()->setFocus();
        // Run directly rather than requested, so that the commands match the new selection before
        // the dialog takes over.
        form_.CommandUpdate();
        const QString chosen = choose(DialogKind::Export, QString());
        if (!chosen.isEmpty())
            writeSelected(organizer::organizerPath(chosen));
    }
    // The top node may have been selected as an ancestor of the others. It is taken out again
    // whether the export was written, failed or was cancelled.
    if (tree.isSelected(tree.root())) {
        tree.setSelected(tree.root(), false);
        form_.repaintTree();
    }
    form_.RequestCommandUpdate();
}

bool FileCommands::writeSelected(const QByteArray& fileName) {
    // Kept for nesting: when saveElsewhere() starts a second export inside the first, the inner
    // call must leave exporting_ true, since the outer write is still running. Only the outermost
    // call brings it back to false.
    const bool outer = exporting_;
    exporting_ = true;
    savedElsewhere_ = false;
    const bool written = organizer::WriteConnectionFile(form_.tree(), fileName, false, form_);
    exporting_ = outer;
    // True also when the first target failed but the user's other choice was written.
    return written || savedElsewhere_;
}

void FileCommands::mnMRUClick(int index) {
    // A local copy of the list. The questions below can end in a Save as, which reorders the
    // stored list, yet fileName still names the file that was clicked.
    QList<QByteArray> files = organizer::recentFilesFromSetting(organizer::organizerSettings().MRU);
    if (index < 0 || index >= files.size())
        return;
    const QByteArray& fileName = files.at(index);
    form_.processPendingMessages();
    // Checked before the questions, so a file that is gone costs the user neither the open tree
    // nor an answer. Its entry is dropped from the list at the same time.
    if (!QFileInfo(organizer::nativePath(fileName)).isFile()) {
        organizer::showMessage(&form_, BoxKind::Warning,
                               "The file '" + organizer::FileDisplayName(fileName) +
                                   "' does not exist.");
        organizer::organizerSettings().MRU =
            organizer::recentFilesSetting(organizer::withoutRecentFile(files, index));
        updateRecentItems();
        return;
    }
    if (PromptAndClearTree())
        openAfterPrompt(fileName);
}

void FileCommands::openFile2Edit() {
    if (!PromptAndClearTree())
        return;
    // The name is read only after the questions agreed; if the user cancels, neither the tree nor
    // the stored settings are touched here.
    const QByteArray name = organizer::ReadSettingString(QStringLiteral("WFXFile2Edit"));
    if (organizer::ReadConnectionFile(form_.tree(), name, false, form_))
        addRecentFile(name);
    form_.repaintTree();
    // The name is stored even when the file could not be read. This and the missing entry in the
    // desktop's recent documents set the method apart from openAfterPrompt().
    organizer::reportSettingsWriteError(
        &form_, organizer::WriteSettingString(QStringLiteral("LastWFXFile"), name));
    organizer::reportSettingsWriteError(&form_, form_.SaveSettings());
    form_.UpdateWindowTitle(false);
    form_.SetNodeModified(false);
    form_.ShowFocusedNode();
}

// --- recent files and the File menu ---

void FileCommands::addRecentFile(const QByteArray& fileName) {
    // A reference into the live settings: the assignment changes the list in memory, and writing
    // it to the store is left to SaveSettings().
    QByteArray& stored = organizer::organizerSettings().MRU;
    stored = organizer::recentFilesSetting(
        organizer::withRecentFile(organizer::recentFilesFromSetting(stored), fileName));
    updateRecentItems();
}

void FileCommands::updateRecentItems() {
    const organizer::OrganizerSettings& settings = organizer::organizerSettings();
    const auto items = organizer::recentFileItems(organizer::recentFilesFromSetting(settings.MRU),
                                                  settings.FullPathMRU);
    // The position in the list is also the index of the menu item, so recentFileItems() must not
    // return more entries than recentItems_ holds.
    for (std::size_t k = 0; k < items.size(); ++k) {
        QAction* action = recentItems_[k];
        action->setVisible(items[k].visible);
        action->setText(menuCaption(items[k].caption));
        // The hint is not passed through menuCaption(), because tool tips and status tips show "&"
        // as it is and would display a doubled one.
        const QString hint = platform::fromCodePage(items[k].hint);
        action->setToolTip(hint);
        action->setStatusTip(hint);
    }
}

void FileCommands::updateFileMenu() {
    // The items' states are those of the moment the menu opens, not of the last coalesced
    // command update.
    form_.CommandUpdate();
    // Repeated at each opening, so that a change of the full path setting shows without a file
    // having been opened.
    updateRecentItems();
    // The command may not be registered, in which case there is no caption to set.
    if (QAction* info = form_.commands().action(Command::Info))
        info->setText(menuCaption(organizer::infoItemCaption(form_.currentFileName())));
    // The submenu is usable only while the configured emulator path names an existing file. The
    // disk is asked each time the menu opens, so a program removed or installed meanwhile is
    // noticed.
    const QByteArray emulator = organizer::organizerSettings().Path2Zentyr;
    form_.menu(organizer::MenuId::ZentyrConfig)
        ->menuAction()
        ->setEnabled(!emulator.isEmpty() && QFileInfo(organizer::nativePath(emulator)).isFile());
}

} // namespace config
