// The File menu's commands on the main window: open, save and save as with the title's
// mark, failed saves, the questions before the tree is replaced or the window closes,
// the recent files, import, export and the file dialogs.
#include "organizer/config/file/file_commands.h"
#include "organizer/config/main_form.h"
#include "organizer/config/pages/node_pages_panel.h"
#include "organizer/core/settings/settings_store.h"
#include "organizer/core/tree/connection_file.h"
#include "platform/recent_documents.h"
#include "platform/registry.h"
#include "platform/widgets/message_box.h"
#include "tests/support/small_disk.h"
#include "tests/support/store_faults.h"
#include "tests/support/wayfold_test.h"

#include "tests/organizer/config/config_fixture.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QMenu>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QToolBar>
#include <QUrl>

#include <Qsci/qsciscintilla.h>

#include <unistd.h>

using namespace config;
using organizer::Command;
using platform::BoxResult;
namespace box_test = platform::box_test;
using Kind = FileCommands::DialogKind;

namespace {

// Callers add the result directly under the top node, which is what Level 1 stands for here.
organizer::rVTNodeData named(const QByteArray& name) {
    organizer::rVTNodeData data;
    data.Name = name;
    data.Level = 1;
    return data;
}

// A file that cannot be opened gives the same empty array as an empty file, so a non-empty result
// shows that the file exists and holds something.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Runs the File menu's commands on a real main window, with file dialogs and message boxes
// replaced by queued answers. A test queues its answers first, then triggers a command, and
// afterwards compares the tree, the title, the recent list, the recorded questions and the file on
// disk. Settings, boxes and save hooks are shared by the whole process, so init() and cleanup()
// reset them around each row.
class FileCommandsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<TMainForm> form_;
    // The dialogs asked for, and the answers they give in turn (empty: cancelled).
    QList<Kind> dialogs_;
    QStringList dialogAnswers_;
    // Filled together with dialogs_: entry n is the folder that dialog request n asked to start
    // in.
    QStringList startFolders_;

    FileCommands& commands() { return form_->fileCommands(); }
    QString path(const QString& name) const { return dir_->filePath(name); }
    QString fixtureCopy(const QString& name, const QString& as = {}) {
        QString target = path(as.isEmpty() ? name : as);
        // QFile::copy does not overwrite, so an older copy under the same name has to go first.
        QFile::remove(target);
        QFile::copy(wayfold_test::fixturePath(QStringLiteral("wfx/") + name), target);
        // A copy takes over the permissions of its source, and fixtures may be read-only; the save
        // tests need to write to this one.
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
        return target;
    }
    // As from the menu: the command update has run since the last change.
    void trigger(Command command) {
        form_->CommandUpdate();
        QAction* action = form_->commands().action(command);
        // A disabled action ignores trigger(), which would look like a command that did nothing.
        // On failure the macro leaves this helper alone, so the calling test continues with its
        // next line.
        QVERIFY2(action->isEnabled(), qPrintable(action->objectName()));
        action->trigger();
    }
    // A changed tree: one more node and the mark.
    void change(const QByteArray& name = "Added") {
        // The tree is changed directly, so the mark has to be set by hand below. With servers.wfx
        // open the count goes from 4 to 5; on a new tree it goes from 1 to 2.
        form_->tree().addChild(form_->tree().root(), named(name));
        form_->repaintTree();
        form_->UpdateWindowTitle(true);
    }
    void open(const QString& file) {
        // The answer must be waiting before the trigger, as the dialog is asked for during it.
        // Answers are taken from the front, so one left over from an earlier step would be used
        // instead of this file.
        dialogAnswers_ << file;
        trigger(Command::Open);
    }

private slots:
    void init() {
        box_test::clear();
        config_test::prepareProgramFolder();
        config_test::clearSettingsKey();
        // Settings are put back to their defaults before the window is built, so a recent list,
        // AutoSave or FullPathMRU from an earlier row cannot reach its constructor.
        organizer::organizerSettings() = organizer::OrganizerSettings{};
        dir_ = std::make_unique<QTemporaryDir>(wayfold_test::sandboxFolder() +
                                               QStringLiteral("/files-XXXXXX"));
        form_ = std::make_unique<TMainForm>(nullptr);
        dialogs_.clear();
        dialogAnswers_.clear();
        startFolders_.clear();
        // Stands in for the real file dialog. Kind and start folder are recorded before the answer
        // is taken, so cancelled dialogs are counted as well; an empty queue yields an empty name,
        // which means cancelled.
        commands().chooseFile = [this](const FileCommands::DialogRequest& request) {
            dialogs_.append(request.kind);
            startFolders_.append(request.startFolder);
            return dialogAnswers_.isEmpty() ? QString() : dialogAnswers_.takeFirst();
        };
    }
    void cleanup() {
        // A failed check leaves a test early, so the save hooks are cleared here too; otherwise
        // the next row would inherit a failing save.
        organizer::connectionFileSaveSteps() = {};
        // One test takes the write permission from the folder; without it back, the files inside
        // could not be deleted with the folder.
        if (dir_)
            QFile::setPermissions(dir_->path(),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The window goes first, while the folder holding its current file still exists.
        form_.reset();
        dir_.reset();
    }

    void fileMenuHoldsTheCommands() {
        QMenu* file = form_->menu(organizer::MenuId::File);
        QToolBar* bar = form_->toolBar(organizer::ToolBarId::File);
        for (const Command command :
             {Command::New, Command::Open, Command::Save, Command::SaveAs}) {
            QAction* action = form_->commands().action(command);
            QVERIFY(action);
            QVERIFY(file->actions().contains(action));
            // The menu and the toolbar must hold the very same action object, so that enabling or
            // disabling it shows in both.
            QVERIFY(bar->actions().contains(action));
        }
        QCOMPARE(form_->commands().action(Command::New)->shortcut(),
                 QKeySequence(Qt::CTRL | Qt::Key_N));
        QCOMPARE(form_->commands().action(Command::Save)->shortcut(),
                 QKeySequence(Qt::CTRL | Qt::Key_S));
        // The four recent items, mnMRU0 to mnMRU3, exist from the start and stay hidden while the
        // list is empty.
        for (int k = 0; k < 4; ++k) {
            QCOMPARE(commands().recentItem(k)->objectName(), QStringLiteral("mnMRU%1").arg(k));
            QVERIFY(!commands().recentItem(k)->isVisible());
        }
        // Close goes last, through the window's close query.
        QCOMPARE(file->actions().constLast(), form_->commands().action(Command::Close));
    }

    void openChangeSave() {
        const QString file = fixtureCopy(QStringLiteral("servers.wfx"));
        open(file);
        QCOMPARE(dialogs_, QList<Kind>{Kind::Open});
        // The count includes the top node: an empty tree counts 1, so servers.wfx brings three
        // nodes below it.
        QCOMPARE(form_->tree().nodeCount(), 4);
        QCOMPARE(form_->currentFileName(), QFile::encodeName(file));
        QCOMPARE(form_->windowTitle(), QStringLiteral("Wayfold Configuration - [servers.wfx]"));
        // Compared as a whole, not with contains(): one opened file must leave exactly one entry.
        QCOMPARE(organizer::organizerSettings().MRU, QFile::encodeName(file));
        QVERIFY(commands().recentItem(0)->isVisible());
        // The desktop's recent documents list it too.
        QVERIFY(readAll(platform::recentDocumentsPath())
                    .contains(QUrl::fromLocalFile(file).toEncoded()));

        change();
        QCOMPARE(form_->windowTitle(), QStringLiteral("Wayfold Configuration - [servers.wfx*]"));
        form_->CommandUpdate();
        QVERIFY(form_->commands().action(Command::Save)->isEnabled());
        trigger(Command::Save);
        QVERIFY(!form_->fileModified());
        QCOMPARE(form_->windowTitle(), QStringLiteral("Wayfold Configuration - [servers.wfx]"));
        QVERIFY(!form_->commands().action(Command::Save)->isEnabled());
        // A plain save to a known, writable file asks and reports nothing.
        QVERIFY(box_test::records().isEmpty());
        // The file is read back into a separate tree, so the check rests on what reached the disk
        // and not on the window's own tree: 4 nodes plus the added one.
        organizer::ConnectionTree reread;
        organizer::TreeWindowSeams quiet;
        QVERIFY(organizer::ReadConnectionFile(reread, QFile::encodeName(file), false, quiet));
        QCOMPARE(reread.nodeCount(), 5);
    }

    void failedSaveKeepsTheMark_data() {
        QTest::addColumn<QString>("failure");
        // Box answers travel as int and are cast back to BoxResult when they are queued.
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<bool>("savedElsewhere");
        QTest::newRow("read-only folder, other name declined")
            << "folder" << QList<int>{int(BoxResult::No)} << false;
        QTest::newRow("read-only folder, saved under another name")
            << "folder" << QList<int>{int(BoxResult::Yes)} << true;
        QTest::newRow("write fails (disk full)") << "write" << QList<int>{} << false;
    }
    void failedSaveKeepsTheMark() {
        QFETCH(QString, failure);
        QFETCH(QList<int>, answers);
        QFETCH(bool, savedElsewhere);
        const QString file = fixtureCopy(QStringLiteral("servers.wfx"));
        // Taken before the change, to prove later that a failed save left the old file untouched.
        const QByteArray before = readAll(file);
        open(file);
        change();
        if (failure == QLatin1String("folder")) {
            // Read and execute stay, so the file can still be opened and read, while nothing new
            // can be created beside it.
            QFile::setPermissions(dir_->path(), QFile::ReadOwner | QFile::ExeOwner);
            // The superuser writes into read-only folders: make the open fail as it
            // fails for everyone else.
            if (geteuid() == 0)
                organizer::connectionFileSaveSteps().open = [file](platform::SafeFile& save) {
                    // Refuses the original name alone; a save under another name goes through the
                    // normal open, which the row that saves elsewhere depends on.
                    return save.fileName() != file && save.open();
                };
        } else {
            // Here the file opens normally and the failure comes when the data is written, which
            // leads to an error box instead of the offer of another name.
            organizer::connectionFileSaveSteps().write = [](platform::SafeFile&,
                                                            const QByteArray&) { return false; };
        }
        for (int answer : answers)
            box_test::answer(BoxResult(answer));
        // A second folder outside dir_, so it stays writable while dir_ is read-only.
        QTemporaryDir elsewhere(wayfold_test::sandboxFolder() + QStringLiteral("/other-XXXXXX"));
        const QString other = elsewhere.filePath(QStringLiteral("copy.wfx"));
        // Queued for every row. Where no save-as dialog may appear it stays unused, and the empty
        // dialogs_ further down proves that.
        dialogAnswers_ << other;
        // Drops the Open request made by open(), leaving just the dialogs that Save itself asks
        // for.
        dialogs_.clear();

        trigger(Command::Save);
        organizer::connectionFileSaveSteps() = {};
        // Holds for all rows: whether the save failed or went elsewhere, the original keeps its
        // old bytes.
        QCOMPARE(readAll(file), before);
        QVERIFY(!box_test::records().isEmpty());
        // The write error is looked for in the last box and the folder question in the first,
        // since further boxes may follow that question.
        if (failure == QLatin1String("write"))
            QVERIFY(box_test::last().text.startsWith(QStringLiteral("Error writing file")));
        else
            QVERIFY(box_test::records().first().text.contains(
                QStringLiteral("cannot be saved in its folder")));
        if (savedElsewhere) {
            QCOMPARE(dialogs_, QList<Kind>{Kind::SaveAs});
            QVERIFY(!form_->fileModified());
            QCOMPARE(form_->currentFileName(), QFile::encodeName(other));
            // The new name must be at the front of the list, while the file opened earlier may
            // still follow it.
            QVERIFY(organizer::organizerSettings().MRU.startsWith(QFile::encodeName(other)));
            QVERIFY(!readAll(other).isEmpty());
            // The remaining checks are for the rows in which nothing was saved.
            return;
        }
        // Neither declining the other name nor a write error may bring up the save-as dialog.
        QVERIFY(dialogs_.isEmpty());
        QVERIFY(form_->fileModified());
        QVERIFY(form_->windowTitle().endsWith(QStringLiteral("*]")));
        QCOMPARE(form_->currentFileName(), QFile::encodeName(file));
        // The next question still treats the tree as unsaved; Cancel keeps it.
        box_test::clear();
        // The earlier boxes were cleared so that the count below covers this one question.
        box_test::answer(BoxResult::Cancel);
        trigger(Command::New);
        QCOMPARE(box_test::records().size(), 1);
        QCOMPARE(box_test::last().text,
                 QStringLiteral("Do you want to save the changes made to servers.wfx?"));
        QCOMPARE(form_->tree().nodeCount(), 5);
    }

    // The current name and the recent list may change only once the data is written, so a failed
    // Save as leaves both as they were, keeps the mark and leaves no file under the new name.
    void saveAsFailureKeepsTheOldName() {
        const QString file = fixtureCopy(QStringLiteral("servers.wfx"));
        open(file);
        change();
        organizer::connectionFileSaveSteps().write = [](platform::SafeFile&, const QByteArray&) {
            return false;
        };
        dialogAnswers_ << path(QStringLiteral("new.wfx"));
        trigger(Command::SaveAs);
        QCOMPARE(form_->currentFileName(), QFile::encodeName(file));
        QVERIFY(form_->fileModified());
        QVERIFY(!QFile::exists(path(QStringLiteral("new.wfx"))));
        QVERIFY(!organizer::organizerSettings().MRU.contains("new.wfx"));
    }

    // The settings written after a file was opened or saved go to a store that takes no
    // writes (a read-only mount): the user is told, as of every failed settings write,
    // and the file itself is opened or saved all the same.
    void failedSettingsWriteAfterOpenOrSaveIsTold_data() {
        QTest::addColumn<QString>("step");
        QTest::newRow("open") << QStringLiteral("open");
        QTest::newRow("open for editing, as the launcher asks") << QStringLiteral("edit");
        QTest::newRow("save") << QStringLiteral("save");
    }
    void failedSettingsWriteAfterOpenOrSaveIsTold() {
        QFETCH(QString, step);
        const QString file = fixtureCopy(QStringLiteral("servers.wfx"));
        // For this row the file is opened while the settings store still takes writes, so the
        // failure reported later comes from the save and not from the opening.
        if (step == QLatin1String("save")) {
            open(file);
            change();
        }
        WAYFOLD_SMALL_DISK(disk, 256);
        // Declared after the disk and before the store. Locals are destroyed in reverse, so the
        // store is left first, then the disk becomes writable again, then the disk goes, even when
        // a check returns early.
        const auto writable = qScopeGuard([&] { disk.setReadOnly(false); });
        const wayfold_test::StoreMovedTo store(disk.filePath("registry.db"));
        // The launcher names the file to edit before the store stops taking writes.
        QVERIFY(
            organizer::WriteSettingString(QStringLiteral("WFXFile2Edit"), QFile::encodeName(file)));
        // The store is closed after the launcher's entry is written, so the next settings access
        // has to open it again on the disk that is read-only by then.
        platform::RegistryKey::closeStore();
        QVERIFY(disk.setReadOnly(true));

        if (step == QLatin1String("open"))
            open(file);
        else if (step == QLatin1String("edit"))
            commands().openFile2Edit();
        else
            trigger(Command::Save);

        QVERIFY(!box_test::records().isEmpty());
        const auto box = box_test::last();
        // The box reports an error about the settings; the checks below show that the file
        // operation itself went through.
        QCOMPARE(box.kind, platform::BoxKind::Error);
        QVERIFY2(box.text.startsWith(QStringLiteral("The settings could not be saved")),
                 qPrintable(box.text));
        // With the store's own reason.
        QVERIFY2(
            box.text.contains(QStringLiteral("settings store ") + disk.filePath("registry.db")),
            qPrintable(box.text));
        QCOMPARE(form_->currentFileName(), QFile::encodeName(file));
        // Saving starts from the changed tree, 4 + 1 = 5 nodes; both ways of opening give the 4
        // nodes of the file.
        QCOMPARE(form_->tree().nodeCount(), step == QLatin1String("save") ? 5 : 4);
        // A settings failure must not leave the file marked as changed.
        QVERIFY(!form_->fileModified());
        if (step == QLatin1String("save")) {
            organizer::ConnectionTree reread;
            organizer::TreeWindowSeams quiet;
            QVERIFY(organizer::ReadConnectionFile(reread, QFile::encodeName(file), false, quiet));
            QCOMPARE(reread.nodeCount(), 5);
        }
    }

    void questionsBeforeNew_data() {
        QTest::addColumn<bool>("pending");
        QTest::addColumn<bool>("modified");
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<QStringList>("questions");
        QTest::addColumn<bool>("cleared");
        // The questions are compared in full, so the two spaces before the node's name and the one
        // before the question mark have to stay.
        const QString apply = QStringLiteral("Do you want to apply the changes made to  'Host' ?");
        const QString save = QStringLiteral("Do you want to save the changes made to Noname.WFX?");
        // Here No discards the edit of the node and New carries on; with the tree unmarked, no
        // save question follows.
        QTest::newRow("pending edit, unmodified: only the apply question")
            << true << false << QList<int>{int(BoxResult::No)} << QStringList{apply} << true;
        QTest::newRow("modified, No")
            << false << true << QList<int>{int(BoxResult::No)} << QStringList{save} << true;
        // Cancel stops New altogether, so the tree and its mark stay.
        QTest::newRow("modified, Cancel")
            << false << true << QList<int>{int(BoxResult::Cancel)} << QStringList{save} << false;
        // No current file: Yes runs Save as, whose dialog is cancelled here.
        QTest::newRow("modified, Yes, save-as dialog cancelled")
            << false << true << QList<int>{int(BoxResult::Yes)} << QStringList{save} << false;
    }
    void questionsBeforeNew() {
        QFETCH(bool, pending);
        QFETCH(bool, modified);
        QFETCH(QList<int>, answers);
        QFETCH(QStringList, questions);
        QFETCH(bool, cleared);
        const organizer::NodeId host = form_->tree().addChild(form_->tree().root(), named("Host"));
        // The focused node supplies the name in the apply question, hence 'Host' in the expected
        // text.
        form_->tree().setFocusedNode(host);
        form_->UpdateWindowTitle(modified);
        form_->SetNodeModified(pending);
        for (int answer : answers)
            box_test::answer(BoxResult(answer));
        trigger(Command::New);
        QStringList asked;
        for (const auto& record : box_test::records())
            asked << record.text;
        // The whole list is compared, so an extra question, a missing one or a wrong order fails
        // the row.
        QCOMPARE(asked, questions);
        // The top node plus Host makes 2; a cleared tree keeps its top node and counts 1.
        QCOMPARE(form_->tree().nodeCount(), cleared ? 1 : 2);
        // The mark survives only together with the tree: modified with Cancel stays true, modified
        // with No becomes false, and the pending row was never marked.
        QCOMPARE(form_->fileModified(), !cleared && modified);
        if (cleared) {
            QVERIFY(!form_->NodeEditsPending());
            // A fresh, unnamed tree leaves New nothing to do, so it is disabled.
            QVERIFY(!form_->commands().action(Command::New)->isEnabled());
            QCOMPARE(form_->windowTitle(), QStringLiteral("Wayfold Configuration - [Noname.WFX]"));
        }
    }

    // The file is chosen first and the save question comes after it. Yes without a current file
    // leads to Save as, which finds no queued answer and counts as cancelled, and that must
    // abandon the opening too.
    void openWithCancelledSaveAsKeepsTheTree() {
        change("Unsaved");
        const QString file = fixtureCopy(QStringLiteral("servers.wfx"));
        box_test::answer(BoxResult::Yes);
        open(file);
        // The open dialog, then the save-as dialog that was cancelled.
        QCOMPARE(dialogs_, (QList<Kind>{Kind::Open, Kind::SaveAs}));
        QCOMPARE(form_->tree().nodeCount(), 2);
        QVERIFY(form_->currentFileName().isEmpty());
        QVERIFY(form_->fileModified());
    }

    void closing_data() {
        QTest::addColumn<bool>("autoSave");
        QTest::addColumn<bool>("pending");
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<QString>("saveAsAnswer"); // "" cancels the dialog
        QTest::addColumn<bool>("closes");
        // Counts message boxes; file dialogs are recorded separately in dialogs_.
        QTest::addColumn<int>("boxes");
        QTest::newRow("auto save, no file, dialog cancelled: stays open")
            << true << false << QList<int>{} << QString() << false << 0;
        QTest::newRow("auto save, no file, name given: saves and closes")
            << true << false << QList<int>{} << QStringLiteral("auto.wfx") << true << 0;
        // Auto save replaces the save question but not the one about pending edits, so this row
        // still expects one box.
        QTest::newRow("auto save asks about pending edits, Cancel stays")
            << true << true << QList<int>{int(BoxResult::Cancel)} << QString() << false << 1;
        QTest::newRow("auto save applies pending edits, then saves")
            << true << true << QList<int>{int(BoxResult::Yes)} << QStringLiteral("auto.wfx") << true
            << 1;
        QTest::newRow("asked, No closes")
            << false << false << QList<int>{int(BoxResult::No)} << QString() << true << 1;
    }
    void closing() {
        QFETCH(bool, autoSave);
        QFETCH(bool, pending);
        QFETCH(QList<int>, answers);
        QFETCH(QString, saveAsAnswer);
        QFETCH(bool, closes);
        QFETCH(int, boxes);
        organizer::organizerSettings().AutoSave = autoSave;
        const organizer::NodeId host = form_->tree().addChild(form_->tree().root(), named("Host"));
        // Host is selected, focused and shown so that the pages belong to it; the text typed below
        // is then a pending edit of Host.
        form_->tree().setSelected(host, true);
        form_->tree().setFocusedNode(host);
        form_->repaintTree();
        form_->ShowFocusedNode();
        form_->UpdateWindowTitle(true);
        if (pending) {
            form_->macroEditor()->setText(QStringLiteral("connect new"));
            // Text set from code is marked as an edit by hand here, to be sure the window treats
            // it as pending.
            form_->SetNodeModified(true);
        }
        for (int answer : answers)
            box_test::answer(BoxResult(answer));
        if (!saveAsAnswer.isEmpty())
            dialogAnswers_ << path(saveAsAnswer);
        form_->show();
        // close() returns whether the window accepted the close event, so false means that it
        // stayed open.
        QCOMPARE(form_->close(), closes);
        QCOMPARE(box_test::records().size(), boxes);
        // Rows with pending edits are left out because their answer decides whether the save-as
        // dialog is reached: after Cancel it is not.
        if (autoSave && !pending)
            QCOMPARE(dialogs_, QList<Kind>{Kind::SaveAs});
        if (!saveAsAnswer.isEmpty()) {
            organizer::ConnectionTree saved;
            organizer::TreeWindowSeams quiet;
            QVERIFY(organizer::ReadConnectionFile(saved, QFile::encodeName(path(saveAsAnswer)),
                                                  false, quiet));
            // The top node and Host.
            QCOMPARE(saved.nodeCount(), 2);
            // Applied edits were saved with the node, not lost.
            if (pending)
                QVERIFY(saved.data(saved.children(saved.root()).first()).Macro.contains("new"));
        }
    }

    void recentFiles_data() {
        QTest::addColumn<bool>("fullPath");
        QTest::newRow("bare names") << false;
        QTest::newRow("full paths") << true;
    }
    void recentFiles() {
        QFETCH(bool, fullPath);
        organizer::organizerSettings().FullPathMRU = fullPath;
        // In a menu text a single ampersand marks the shortcut letter, so a literal one has to be
        // doubled: a&b.wfx must show as a&&b.wfx.
        const QString a = fixtureCopy(QStringLiteral("servers.wfx"), QStringLiteral("a&b.wfx"));
        const QString b = fixtureCopy(QStringLiteral("names.wfx"));
        open(a);
        open(b);
        form_->fileCommands().updateFileMenu();
        QAction* first = commands().recentItem(0);
        QAction* second = commands().recentItem(1);
        QVERIFY(first->isVisible() && second->isVisible() &&
                !commands().recentItem(2)->isVisible());
        // The file opened last comes first. With full paths b is compared as it is, so the sandbox
        // path itself must contain no ampersand.
        QCOMPARE(first->text(), fullPath ? b : QStringLiteral("names.wfx"));
        // The tooltip gives the full path in both modes, which tells apart files with the same
        // bare name.
        QCOMPARE(first->toolTip(), b);
        QCOMPARE(second->text(),
                 fullPath ? QString(a).replace("&", "&&") : QStringLiteral("a&&b.wfx"));

        // The second item opens its file and moves it to the top.
        second->trigger();
        QCOMPARE(form_->currentFileName(), QFile::encodeName(a));
        QCOMPARE(form_->tree().nodeCount(), 4);
        QVERIFY(organizer::organizerSettings().MRU.startsWith(QFile::encodeName(a)));

        // A file deleted meanwhile is reported and leaves the list; the tree stays.
        QVERIFY(QFile::remove(b));
        commands().recentItem(1)->trigger();
        QCOMPARE(box_test::last().text, QStringLiteral("The file '%1' does not exist.").arg(b));
        // Compared as a whole: the missing file's entry is gone and a is the only one left.
        QCOMPARE(organizer::organizerSettings().MRU, QFile::encodeName(a));
        QVERIFY(!commands().recentItem(1)->isVisible());
        QCOMPARE(form_->currentFileName(), QFile::encodeName(a));
        QCOMPARE(form_->tree().nodeCount(), 4);
    }

    void importAndExport() {
        const QString file = fixtureCopy(QStringLiteral("servers.wfx"));
        open(file);
        dialogAnswers_ << fixtureCopy(QStringLiteral("names.wfx"));
        trigger(Command::ImportConnection);
        const int imported = form_->tree().nodeCount();
        // Import adds to the open tree instead of replacing it, so the count grows beyond the 4
        // nodes of servers.wfx; the file name stays and the tree is marked as changed.
        QVERIFY(imported > 4);
        QVERIFY(form_->fileModified());
        QCOMPARE(form_->currentFileName(), QFile::encodeName(file));

        // Export of one top node with the top node selected too.
        organizer::ConnectionTree& tree = form_->tree();
        const organizer::NodeId node = tree.children(tree.root()).first();
        tree.clearSelection();
        // Selecting the top node as well is the difficult case: the export has to drop it from the
        // selection, or the single node would not be what is exported.
        tree.setSelected(tree.root(), true);
        tree.setSelected(node, true);
        tree.setFocusedNode(node);
        dialogAnswers_ << path(QStringLiteral("part.wfx"));
        trigger(Command::ExportConnection);
        QVERIFY(!tree.isSelected(tree.root()));
        // Unlike Save as, an export does not make the new file the current one.
        QCOMPARE(form_->currentFileName(), QFile::encodeName(file));
        organizer::ConnectionTree part;
        organizer::TreeWindowSeams quiet;
        QVERIFY(
            organizer::ReadConnectionFile(part, QFile::encodeName(path("part.wfx")), false, quiet));
        // The exported file has its own top node, so one exported node reads back as 2.
        QCOMPARE(part.nodeCount(), 2);
        QCOMPARE(part.data(part.children(part.root()).first()).Name, tree.data(node).Name);
    }

    void dialogsAreConfigured_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("saving");
        QTest::newRow("open") << int(Kind::Open) << "Open Wayfold file" << false;
        QTest::newRow("save as") << int(Kind::SaveAs) << "Save Wayfold file as" << true;
        QTest::newRow("import") << int(Kind::Import) << "Import connections from file" << false;
        QTest::newRow("export") << int(Kind::Export) << "Export selected connections to file"
                                << true;
    }
    // The other tests replace the dialog through chooseFile, so its settings are checked here on a
    // real QFileDialog that is not shown.
    void dialogsAreConfigured() {
        QFETCH(int, kind);
        QFETCH(QString, title);
        QFETCH(bool, saving);
        QFileDialog dialog;
        // Keeps to Qt's own dialog, so the result does not depend on the desktop's native one.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        FileCommands::configureDialog(dialog, {Kind(kind), path(QStringLiteral("x.wfx")), {}});
        QCOMPARE(dialog.windowTitle(), title);
        QCOMPARE(dialog.acceptMode(), saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        QCOMPARE(dialog.fileMode(), saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        // Qt appends this to a typed name without an extension: "lab" becomes "lab.wfx".
        QCOMPARE(dialog.defaultSuffix(), QStringLiteral("wfx"));
        // With this option off, Qt asks before an existing file is replaced.
        QVERIFY(!dialog.testOption(QFileDialog::DontConfirmOverwrite));
    }

    // New leaves the top node selected and focused (the commands act on it, none stays
    // enabled from the old tree); a node selected in the next file shows its pages.
    void pagesFollowTheSelectionAfterNewAndOpen() {
        const QString file = fixtureCopy(QStringLiteral("servers.wfx"));
        open(file);
        trigger(Command::New);
        organizer::ConnectionTree& tree = form_->tree();
        // Exactly one selected node, the top one; a node id left from the old tree would show up
        // here.
        QCOMPARE(tree.selectedNodes(), QList<organizer::NodeId>{tree.root()});
        QCOMPARE(tree.focusedNode(), tree.root());
        QCOMPARE(form_->nodePagesPanel().selectionCaption(),
                 QStringLiteral("Root node has no data"));
        open(file);
        const organizer::NodeId node = tree.child(tree.root(), 0);
        tree.clearSelection();
        tree.setSelected(node, true);
        tree.setFocusedNode(node);
        // The selection was set on the tree directly, so the window has to be told to show the
        // node's pages.
        form_->ShowFocusedNode();
        // A node with data shows no caption; the text seen above belongs to the top node.
        QCOMPARE(form_->nodePagesPanel().selectionCaption(), QString());
    }

    // The dialogs start in the current file's folder, else where the last one chose a
    // file, else at home; never in the process's working folder.
    void dialogsStartWhereTheFilesAre() {
        // Makes the working folder differ from home, so a dialog that fell back to it would report
        // "/" and fail.
        QDir::setCurrent(QStringLiteral("/"));
        // No answer is queued, so this dialog is cancelled, and a cancelled dialog must not change
        // where the next one starts.
        trigger(Command::Open);
        QCOMPARE(startFolders_.constLast(), QDir::homePath());
        const QString file = fixtureCopy(QStringLiteral("servers.wfx"));
        open(file);
        // Still home: the start folder is recorded when the dialog is asked for, before the file
        // is chosen. The file's own folder shows from the next request on.
        QCOMPARE(startFolders_.constLast(), QDir::homePath());
        for (const Command command : {Command::Open, Command::ImportConnection}) {
            trigger(command);
            QCOMPARE(startFolders_.constLast(), dir_->path());
        }
        // After New there is no current file: the last folder used.
        trigger(Command::New);
        QVERIFY(form_->currentFileName().isEmpty());
        trigger(Command::Open);
        QCOMPARE(startFolders_.constLast(), dir_->path());
    }

    void dialogStartsInTheFolderAsked() {
        QFileDialog dialog;
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        // The third value is the folder to start in; no file name is given, so the folder alone
        // decides.
        FileCommands::configureDialog(dialog, {Kind::Open, {}, dir_->path()});
        QCOMPARE(dialog.directory().absolutePath(), dir_->path());
    }

    void dialogListsBothSpellingsOfTheExtension() {
        // Two names match the filter in different spellings and one does not, so exactly two may
        // be offered.
        for (const char* name : {"a.wfx", "B.WFX", "c.txt"}) {
            QFile file(path(QString::fromLatin1(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QFileDialog dialog;
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        FileCommands::configureDialog(dialog, {Kind::Open, {}, {}});
        dialog.setDirectory(dir_->path());
        // Qt's own dialog keeps its file list in a QFileSystemModel child, which the test reads
        // instead of the view.
        auto* model = dialog.findChild<QFileSystemModel*>();
        QVERIFY(model);
        const QModelIndex folder = model->index(dir_->path());
        // The model reads the folder in the background, so rows appear some time after
        // setDirectory(). At least 2 is asked for, because c.txt may be listed as a disabled third
        // row.
        QTRY_VERIFY_WITH_TIMEOUT(model->rowCount(folder) >= 2, 30000);
        // Files that do not match the filter are hidden or shown disabled.
        const auto offered = [&] {
            QStringList names;
            for (int row = 0; row < model->rowCount(folder); ++row) {
                const QModelIndex index = model->index(row, 0, folder);
                if (index.flags() & Qt::ItemIsEnabled)
                    names << index.data().toString();
            }
            // The sort compares character codes, where capitals come before small letters, so
            // B.WFX is expected ahead of a.wfx.
            names.sort();
            return names;
        };
        // Called again until it matches or the time runs out, since the filter's effect on the
        // rows may arrive after the rows themselves.
        QTRY_COMPARE_WITH_TIMEOUT(offered(), (QStringList{"B.WFX", "a.wfx"}), 30000);
    }
};

WAYFOLD_TEST(FileCommandsTest)
#include "tst_file_commands.moc"
