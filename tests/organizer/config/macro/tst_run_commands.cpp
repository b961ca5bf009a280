// The main window's run commands end to end: the actions run the focused node (or the
// selection) through the emulator stand-in, with the macro editor's text, the settings
// and the input box of the prompted values.
#include "organizer/config/config_windows.h"
#include "organizer/config/macro/run_commands.h"
#include "organizer/config/main_form.h"
#include "organizer/core/common/service_routines.h"
#include "organizer/core/run/run_files.h"
#include "organizer/core/settings/settings_store.h"
#include "organizer/core/tree/text_coding.h"
#include "platform/widgets/message_box.h"
#include "tests/fixtures/emulator_standin/standin.h"
#include "tests/organizer/core/fake_window_service.h"
#include "tests/support/wayfold_test.h"

#include "organizer/core/tree/node_rules.h"

#include "tests/organizer/config/config_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QItemSelectionModel>
#include <QMenu>
#include <QSignalSpy>
#include <QToolBar>
#include <QTreeView>

#include <Qsci/qsciscintilla.h>

using namespace config;
using organizer::NodeId;
namespace box_test = platform::box_test;

namespace {

// Uses every kind of value the runs fill in: the node's name, its parent's name, a prompted value
// and the name from the settings. For web1 the first line becomes connect 'web1 under Servers'.
// The text has no final line break, whereas the composed macros expected below end with one.
const QByteArray kWeb1Macro = "connect '$CONNECTION$ under $PARENT$'\r\nsendln '$[1]$'\r\n"
                              "sendln '$NAME$'";

} // namespace

class RunCommandsTest : public QObject {
    Q_OBJECT

    QString install_;
    QByteArray emulator_;
    std::unique_ptr<config_test::Buses> buses_;
    std::unique_ptr<ConfigWindows> windows_;
    TMainForm* form_ = nullptr;
    // web1_ and mail_ are children of servers_. The ids belong to the form of the current test and
    // are set again by each init().
    NodeId servers_ = organizer::kNoNode, web1_ = organizer::kNoNode, mail_ = organizer::kNoNode;
    // The input box: what it showed, and the answers to give (null: Cancel).
    QStringList promptCaptions_, promptLabels_;
    // Taken from the front, one for each box. An empty list gives a null string too, so a prompt
    // the test did not expect is cancelled instead of blocking.
    QStringList answers_;
    FakeWindowService::Log windowLog_;

    // Encodes the macro as the tree stores it and derives the level from the parent's depth. The
    // view is not refreshed: repaintTree() has to follow before select() can find the new node.
    NodeId addNode(NodeId parent, const QByteArray& name, const QByteArray& macro,
                   quint8 flags = 0) {
        organizer::rVTNodeData data;
        data.Name = name;
        data.Macro = organizer::UrlEncodeText(macro, true);
        data.Flags = flags;
        data.Level = form_->tree().depth(parent) + 1;
        return form_->tree().addChild(parent, data);
    }
    // Selects `nodes` in the tree view, the first one focused, as a click would.
    void select(const QList<NodeId>& nodes) {
        QTreeView* view = form_->treeView();
        QItemSelectionModel* selection = view->selectionModel();
        selection->clearSelection();
        for (const NodeId node : nodes) {
            const QString name = QString::fromLatin1(form_->tree().data(node).Name);
            const QModelIndex top = view->model()->index(0, 0); // "This computer (...)"
            // The top row shows a caption other than the node's name, so it is taken by position.
            // Other nodes are found by the first exact match of their caption, which is why names
            // in the test tree must be unique.
            const QModelIndex index = form_->tree().isRoot(node)
                                          ? top
                                          : view->model()
                                                ->match(top, Qt::DisplayRole, name, 1,
                                                        Qt::MatchExactly | Qt::MatchRecursive)
                                                .value(0);
            // A name missing from the view ends the selection here and is printed with the
            // failure.
            QVERIFY2(index.isValid(), qPrintable(name));
            // Select adds to what is already selected, so the rows gather over the loop.
            selection->select(index, QItemSelectionModel::Select);
            // NoUpdate moves the current row without touching the selection.
            if (node == nodes.first())
                selection->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        }
        // As the command update does while the tree has the focus: the pages show the
        // focused node, then every command's state follows.
        form_->ShowFocusedNode();
        // Has to come after ShowFocusedNode(), since the commands' states depend on the node the
        // pages show.
        form_->CommandUpdate();
    }
    QAction* action(const char* name) {
        return form_->findChild<QAction*>(QString::fromLatin1(name));
    }
    QByteArray tempFolder() { return organizer::DataFolder(organizer::kTempFolderName); }
    QList<standin::Record> waitForRecords(int count) {
        if (!QTest::qWaitFor([&] { return standin::records(install_).size() >= count; }, 5000))
            return standin::records(install_);
        return standin::records(install_);
    }

private slots:
    // The installation is made once and shared by all tests; init() only clears its records.
    void initTestCase() {
        QApplication::setQuitOnLastWindowClosed(false);
        install_ = wayfold_test::sandboxFolder() + QStringLiteral("/Zentyr Install");
        emulator_ = organizer::organizerPath(standin::install(install_));
        QVERIFY(!emulator_.isEmpty());
    }

    void init() {
        box_test::clear();
        config_test::prepareProgramFolder();
        config_test::clearSettingsKey();
        standin::clearRecords(install_);
        buses_ = std::make_unique<config_test::Buses>();
        MainFormServices services;
        services.launcherRunning = [] { return true; };
        windows_ = createConfigWindows(buses_->utility, services);
        form_ = windows_->MainForm.get();

        // Changed in memory after the windows exist. VarName supplies $NAME$, the interval of 0
        // starts several nodes without a pause, and tiling stays on because one test expects the
        // tile call.
        organizer::OrganizerSettings& settings = organizer::organizerSettings();
        settings.Path2Zentyr = emulator_;
        settings.VarName = "Tester Name";
        settings.MultiStartInterval = 0;
        settings.DoNotTile = false;
        settings.SmartTile = false;

        // The parent's macro is what tells a branch run from a plain one: only the branch commands
        // put "timeout 10" in front.
        servers_ = addNode(form_->tree().root(), "Servers", "timeout 10");
        web1_ = addNode(servers_, "web1", kWeb1Macro);
        mail_ = addNode(servers_, "mail", "connect 'mail'");
        form_->tree().setExpanded(servers_, true);
        // The nodes were added to the tree alone; the view must show them before select() searches
        // it.
        form_->repaintTree();

        promptCaptions_.clear();
        promptLabels_.clear();
        answers_.clear();
        // Stands in for showing the input box. It notes the caption and label, takes the next
        // answer, and reports either Accepted with the text filled in or Rejected for a null
        // answer.
        form_->runCommands().setPromptRunner([this](QInputDialog& dialog) {
            promptCaptions_ << dialog.windowTitle();
            promptLabels_ << dialog.labelText();
            const QString answer = answers_.isEmpty() ? QString() : answers_.takeFirst();
            if (answer.isNull())
                return int(QDialog::Rejected);
            dialog.setTextValue(answer);
            return int(QDialog::Accepted);
        });
        // By default the save dialog counts as cancelled, so no test can hang on a real one; the
        // export test puts in its own runner.
        form_->runCommands().setSaveDialogRunner([](QFileDialog&) { return QString(); });

        organizer::RunTiming timing;
        // Short delays keep the tests quick; the launcher's steps still run through the event
        // loop.
        timing.tileDelay = 5;
        timing.titlePoll = 5;
        form_->runCommands().launcher().setTiming(timing);
        // Emptied before the new service is attached, so that it holds only the calls of the
        // coming test.
        windowLog_ = {};
        form_->runCommands().launcher().setWindowService(
            std::make_unique<FakeWindowService>(windowLog_));
    }

    // The windows go before the buses they were made with, and form_ is cleared because it pointed
    // into them.
    void cleanup() {
        windows_.reset();
        form_ = nullptr;
        buses_.reset();
        qunsetenv("WAYFOLD_PROGRAM_DIR");
    }

    // An empty key sequence means the command has no shortcut, and an empty button name means it
    // is not on the Action Commands toolbar, so the toolbar checks are skipped for that row.
    void commandsSitInTheirMenusWithTheirKeys_data() {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QKeySequence>("key");
        QTest::addColumn<QString>("button"); // on the Action Commands toolbar; empty: none
        QTest::newRow("run to cursor")
            << "mnActions"
            << "MnExecSel"
            << "Run to cursor" << QKeySequence(Qt::Key_F8) << "BtnExecSel";
        QTest::newRow("run") << "mnActions"
                             << "MnExecute"
                             << "Run" << QKeySequence(Qt::Key_F9) << "BtnExec";
        QTest::newRow("run branch to cursor")
            << "mnActions"
            << "MnExecBrSel"
            << "Run branch to cursor" << QKeySequence(Qt::CTRL | Qt::Key_F8) << "BtnExecBrSel";
        QTest::newRow("run branch")
            << "mnActions"
            << "MnExecuteAll"
            << "Run branch" << QKeySequence(Qt::CTRL | Qt::Key_F9) << "BtnExecAll";
        QTest::newRow("run all selected")
            << "mnActions"
            << "mnRunAllSel"
            << "Run all selected" << QKeySequence(Qt::Key_F11) << "BtnRunAllSel";
        QTest::newRow("export macro") << "mnFile"
                                      << "MnExportMacro"
                                      << "Export macro ..." << QKeySequence() << "";
        QTest::newRow("find") << "mnSearch"
                              << "MnFind"
                              << "Find" << QKeySequence(Qt::CTRL | Qt::Key_F) << "";
        QTest::newRow("find next") << "mnSearch"
                                   << "MnFindNext"
                                   << "Find Next" << QKeySequence(Qt::Key_F3) << "";
        QTest::newRow("find previous")
            << "mnSearch"
            << "MnFindPrevious"
            << "Find Previous" << QKeySequence(Qt::SHIFT | Qt::Key_F3) << "";
        QTest::newRow("replace") << "mnSearch"
                                 << "MnReplace"
                                 << "Replace" << QKeySequence(Qt::CTRL | Qt::Key_R) << "";
    }
    // Looks the action up by its object name and checks that the named menu holds this very
    // action, not just one with the same caption.
    void commandsSitInTheirMenusWithTheirKeys() {
        QFETCH(QString, menu);
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QKeySequence, key);
        QFETCH(QString, button);
        QAction* item = form_->findChild<QAction*>(name);
        QVERIFY(item);
        QVERIFY(form_->findChild<QMenu*>(menu)->actions().contains(item));
        QCOMPARE(item->text(), caption);
        QCOMPARE(item->shortcut(), key);
        if (!button.isEmpty()) {
            auto* bar = form_->findChild<QToolBar*>(QStringLiteral("TBarAction"));
            QWidget* widget = bar->widgetForAction(item);
            QVERIFY(widget);
            // The toolbar button has an object name of its own, different from the action's.
            QCOMPARE(widget->objectName(), button);
            // The hint names the key as the toolbar shows it.
            const QString keyText = key.toString().replace(QLatin1Char('+'), QLatin1Char('-'));
            // For Ctrl+F9 the expected hint is "Run branch (Ctrl-F9)".
            QCOMPARE(item->toolTip(), caption + QStringLiteral(" (") + keyText + QLatin1Char(')'));
        }
    }

    // Null and empty strings differ here: a null editorText leaves the stored macro in the editor,
    // and a null answer cancels the input box.
    void runCommandHandsOverTheComposedMacro_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("editorText"); // null: the stored macro
        QTest::addColumn<int>("caretLine");
        QTest::addColumn<QString>("answer"); // null: Cancel
        QTest::addColumn<QByteArray>("macro");
        QTest::addColumn<int>("prompts");
        QTest::addColumn<bool>("pending"); // node edits pending, Log session box checked
        const QByteArray web1 =
            "connect 'web1 under Servers'\r\nsendln 'secret'\r\nsendln 'Tester Name'\r\n";
        // Written with bare line feeds, a lower-case variable and no final break. The expected
        // macros show that lines are joined with CR LF, that the variable is found regardless of
        // case and that the last line gets its break.
        const QString edited = QStringLiteral("connect '$connection$'\nsendln '$[1]$'\nbye");
        QTest::newRow("run") << "MnExecute" << QString() << 0 << "secret" << web1 << 1 << false;
        QTest::newRow("run, edits pending: the editor's text, logged by the box")
            << "MnExecute" << edited << 0 << "typed"
            << QByteArray("connect 'web1'\r\nsendln 'typed'\r\nbye\r\n") << 1 << true;
        // Cancelling the box does not stop the run; the variable is filled with an empty text.
        QTest::newRow("run, prompt cancelled")
            << "MnExecute" << QString() << 0 << QString()
            << QByteArray("connect 'web1 under Servers'\r\nsendln ''\r\nsendln 'Tester Name'\r\n")
            << 1 << false;
        // A branch run places the parent's macro in front of the node's own.
        QTest::newRow("run branch") << "MnExecuteAll" << QString() << 0 << "secret"
                                    << "timeout 10\r\n" + web1 << 1 << false;
        QTest::newRow("run to cursor, first line")
            << "MnExecSel" << edited << 0 << "unused" << QByteArray("connect 'web1'\r\n") << 0
            << false;
        QTest::newRow("run branch to cursor, two lines")
            << "MnExecBrSel" << edited << 1 << "pw"
            << QByteArray("timeout 10\r\nconnect 'web1'\r\nsendln 'pw'\r\n") << 1 << false;
    }
    void runCommandHandsOverTheComposedMacro() {
        QFETCH(QString, command);
        QFETCH(QString, editorText);
        QFETCH(int, caretLine);
        QFETCH(QString, answer);
        QFETCH(QByteArray, macro);
        QFETCH(int, prompts);
        QFETCH(bool, pending);
        select({web1_});
        QCOMPARE(form_->tree().focusedNode(), web1_);
        // The text is set after select(), which shows the node in the pages and would otherwise
        // put the stored macro back over it.
        if (!editorText.isNull()) {
            form_->macroEditor()->setText(editorText);
            form_->macroEditor()->setCursorPosition(caretLine, 0);
        }
        if (pending) {
            form_->SetNodeModified(true);
            form_->findChild<QCheckBox*>(QStringLiteral("cbLogSession"))->setChecked(true);
        }
        answers_ << answer;
        // The spy has to be connected before the trigger, or a start signalled during it would be
        // missed.
        QSignalSpy started(&form_->runCommands().launcher(),
                           &organizer::EmulatorLauncher::emulatorStarted);
        form_->findChild<QAction*>(command)->trigger();

        QCOMPARE(promptCaptions_.size(), prompts);
        if (prompts > 0) {
            QCOMPARE(promptCaptions_.first(), QStringLiteral("Value of $[1] required"));
            QCOMPARE(promptLabels_.first(), QStringLiteral("Enter the value of variable $[1]"));
        }
        const QList<standin::Record> records = waitForRecords(1);
        QCOMPARE(records.size(), 1);
        const standin::Record& r = records.first();
        const QByteArray temp = tempFolder();
        QCOMPARE(r.program, QByteArray("zyview.exe"));
        // The first argument names the configuration copy and the second the composed macro. Both
        // carry C1, the slot of the first run.
        QCOMPARE(r.args.mid(0, 2),
                 (QList<QByteArray>{"/F=" + temp + "~ZYiniC1.ini", "/M=" + temp + "~macroC1.zys"}));
        QCOMPARE(r.args.size(), pending ? 3 : 2);
        // The log argument is there only when the box is checked. Only the beginning of the file
        // name is compared, up to the node's name and the underscore.
        if (pending)
            QVERIFY(r.args[2].startsWith("/L=" + organizer::DataFolder(organizer::kLogsFolderName) +
                                         "web1_"));
        // file(n) is the content of the file named by argument n, so 1 is the macro and 0 the
        // configuration.
        QCOMPARE(r.file(1), macro);
        QVERIFY(r.file(0).contains("\r\nBGEnable=off\r\n"));
        QCOMPARE(started.size(), 1);
        QCOMPARE(started.first().at(0).value<NodeId>(), web1_);
        QVERIFY(box_test::records().isEmpty());
    }

    // A value the code page cannot hold is refused and asked for again, never run as
    // "?": the run gets the value given then (empty when the question is cancelled).
    void promptedValueOutsideTheCodePageIsAskedAgain_data() {
        QTest::addColumn<QString>("second"); // null: Cancel
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("mended") << QStringLiteral("plain") << QByteArray("sendln 'plain'\r\n");
        QTest::newRow("cancelled") << QString() << QByteArray("sendln ''\r\n");
    }
    // One variable leads to two boxes: the first answer is refused with a warning, the second is
    // used. The second box comes up in the "cancelled" row too, and cancelling it leaves the value
    // empty.
    void promptedValueOutsideTheCodePageIsAskedAgain() {
        QFETCH(QString, second);
        QFETCH(QByteArray, line);
        select({web1_});
        const QString wide = QString::fromUtf8("Привет");
        answers_ << wide << second;
        action("MnExecute")->trigger();
        QCOMPARE(promptCaptions_.size(), 2);
        QCOMPARE(box_test::records().size(), 1);
        QCOMPARE(box_test::last().kind, platform::BoxKind::Warning);
        // The expected text comes from the organizer's own refusal function, so the test checks
        // that this message is shown without repeating its wording.
        QCOMPARE(box_test::last().text,
                 *organizer::codePageRefusal(QStringLiteral("The value"), wide));
        const QList<standin::Record> records = waitForRecords(1);
        QCOMPARE(records.size(), 1);
        QVERIFY(records.first().file(1).contains(line));
        // A lossy conversion would put "?" in place of the letters. The macro itself contains
        // none, so any "?" would come from the value.
        QVERIFY(!records.first().file(1).contains('?'));
    }

    // The other tests trigger the actions on a form that is not shown. A shortcut needs a visible
    // window, so this one shows the form and sends F9 to the tree.
    void keysReachTheCommands() {
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_));
        select({web1_});
        form_->treeView()->setFocus();
        answers_ << QStringLiteral("key");
        QTest::keyClick(form_->treeView(), Qt::Key_F9);
        const QList<standin::Record> records = waitForRecords(1);
        QCOMPARE(records.size(), 1);
        QVERIFY(records.first().file(1).startsWith("connect 'web1 under Servers'\r\n"));
    }

    void runWithoutEmulatorShowsTheErrorAndStartsNothing() {
        // Changed before select(), whose command update then finds the path invalid and disables
        // the run.
        organizer::organizerSettings().Path2Zentyr = "/nowhere/zyview.exe";
        select({web1_});
        // The command update offers no run without the emulator.
        QVERIFY(!action("MnExecute")->isEnabled());
        // Triggering a disabled action has no effect, so not even an error box may appear.
        action("MnExecute")->trigger();
        QVERIFY(box_test::records().isEmpty());
        // A run that starts anyway (the path went away after the update) says why.
        form_->runCommands().MnExecuteClick();
        QCOMPARE(box_test::records().size(), 1);
        QVERIFY(box_test::last().text.startsWith(
            QStringLiteral("Updates page of Settings window contains invalid path")));
        // The path is checked before values are asked for, so the user is not prompted for a run
        // that cannot start.
        QVERIFY(promptCaptions_.isEmpty());
        QVERIFY(standin::records(install_).isEmpty());
    }

    void runOnTheTopNodeDoesNothing() {
        // The top node's macro cannot be run, alone or as a branch. The missing macro file below
        // shows that both commands stop before anything is composed.
        select({form_->tree().root()});
        action("MnExecute")->trigger();
        action("MnExecuteAll")->trigger();
        QVERIFY(box_test::records().isEmpty());
        QVERIFY(!QFile::exists(organizer::nativePath(tempFolder() + "~macroC1.zys")));
    }

    void exportWritesTheBranchMacroAndStartsNothing_data() {
        QTest::addColumn<bool>("chosen");
        QTest::newRow("file chosen") << true;
        QTest::newRow("dialog cancelled") << false;
    }
    void exportWritesTheBranchMacroAndStartsNothing() {
        QFETCH(bool, chosen);
        const QString file = wayfold_test::sandboxFolder() + QStringLiteral("/exported.zys");
        // Both rows use the same sandbox folder, so a file left by an earlier row would falsify
        // the check of its existence.
        QFile::remove(file);
        QString title, suffix;
        QStringList filters;
        bool saving = false;
        // Notes how the dialog was set up, then returns the path, or a null string to act as a
        // cancelled dialog.
        form_->runCommands().setSaveDialogRunner([&](QFileDialog& dialog) {
            title = dialog.windowTitle();
            filters = dialog.nameFilters();
            suffix = dialog.defaultSuffix();
            saving = dialog.acceptMode() == QFileDialog::AcceptSave;
            return chosen ? file : QString();
        });
        answers_ << QStringLiteral("exported secret");
        select({web1_});
        QSignalSpy started(&form_->runCommands().launcher(),
                           &organizer::EmulatorLauncher::emulatorStarted);
        action("MnExportMacro")->trigger();

        QCOMPARE(title, QStringLiteral("Export macro to file"));
        QCOMPARE(filters, (QStringList{QStringLiteral("Zentyr Macro files (*.ZYS)"),
                                       QStringLiteral("All files (*.*)")}));
        QCOMPARE(suffix, QStringLiteral("zys"));
        QVERIFY(saving);
        QCOMPARE(QFile::exists(file), chosen);
        // The file is chosen before the values are asked for: a cancelled dialog leads to no
        // prompt, and the queued answer stays unused.
        QCOMPARE(promptCaptions_.size(), chosen ? 1 : 0);
        if (chosen) {
            QFile exported(file);
            QVERIFY(exported.open(QIODevice::ReadOnly));
            // The export matches a branch run: the parent's macro first, then the node's with its
            // values filled in.
            QCOMPARE(exported.readAll(),
                     QByteArray("timeout 10\r\nconnect 'web1 under Servers'\r\n"
                                "sendln 'exported secret'\r\nsendln 'Tester Name'\r\n"));
        }
        // No run: no configuration copy, no start, and the next run takes slot 1.
        QVERIFY(!QFile::exists(organizer::nativePath(tempFolder() + "~ZYiniC1.ini")));
        QCOMPARE(started.size(), 0);
        // take() hands out the next run number. Getting 1 shows that the export did not use one
        // up.
        QCOMPARE(form_->runCommands().launcher().runFileCounter().take(), 1);
    }

    // The names are split at blanks, so none may contain one. Only a selection of several runnable
    // nodes without pending edits enables the command; every other row breaks one of these
    // conditions.
    void runAllSelectedIsOfferedOnlyForRunnableSelections_data() {
        QTest::addColumn<QString>("selection"); // node names, the first focused
        QTest::addColumn<bool>("pending");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("two connections") << "web1 mail" << false << true;
        QTest::newRow("one node") << "web1" << false << false;
        QTest::newRow("edits pending") << "web1 mail" << true << false;
        QTest::newRow("top node among them") << "web1 root" << false << false;
        QTest::newRow("a snippet among them") << "web1 snippet" << false << false;
        QTest::newRow("a separator among them") << "web1 -sep" << false << false;
        QTest::newRow("an empty macro among them") << "web1 empty" << false << false;
    }
    void runAllSelectedIsOfferedOnlyForRunnableSelections() {
        QFETCH(QString, selection);
        QFETCH(bool, pending);
        QFETCH(bool, enabled);
        QHash<QString, NodeId> nodes{{"web1", web1_}, {"mail", mail_}};
        nodes.insert("root", form_->tree().root());
        // The extra nodes are made for every row but matter only where they are selected. The
        // snippet and the separator have a macro, so it is the flag or the leading hyphen alone
        // that rules them out.
        nodes.insert("snippet", addNode(servers_, "snippet", "x", organizer::nfSnippet));
        nodes.insert("-sep", addNode(servers_, "-sep", "x"));
        nodes.insert("empty", addNode(servers_, "empty", ""));
        form_->repaintTree();
        QList<NodeId> chosen;
        for (const QString& name : selection.split(QLatin1Char(' ')))
            chosen << nodes.value(name);
        // Marked before select(), since the command update at its end is what reads the state.
        if (pending)
            form_->SetNodeModified(true);
        select(chosen);
        // Makes sure that the whole selection reached the tree; otherwise a disabled command could
        // have the wrong reason.
        QCOMPARE(form_->tree().selectedCount(), chosen.size());
        QCOMPARE(action("mnRunAllSel")->isEnabled(), enabled);
    }

    void runAllSelectedStartsEachNodeThenTiles() {
        select({web1_, mail_});
        QVERIFY(action("mnRunAllSel")->isEnabled());
        // One answer is enough, because only web1's macro asks for a value.
        answers_ << QStringLiteral("all secret");
        QSignalSpy finished(&form_->runCommands().launcher(),
                            &organizer::EmulatorLauncher::runAllFinished);
        action("mnRunAllSel")->trigger();
        QVERIFY(finished.wait(5000));
        QCOMPARE(finished.first().at(0).toBool(), true);
        // The order counts: windows are minimized first and the started ones are tiled afterwards.
        QCOMPARE(windowLog_.calls, (QStringList{"minimize", "tile"}));

        const QList<standin::Record> records = waitForRecords(2);
        QCOMPARE(records.size(), 2);
        // Each run's own file, whichever of the two emulators recorded first.
        const QByteArray temp = tempFolder();
        // Finds a run by its macro file instead of its place in the list, as the two processes may
        // record in either order. value(1) gives an empty text for a record with fewer arguments.
        const auto run = [&](const char* file) {
            return standin::recordWhere(records, [&](const standin::Record& r) {
                return r.args.value(1) == "/M=" + temp + file;
            });
        };
        // Slots follow the order of the nodes: web1 gets C1 and mail C2. Each file begins with the
        // parent's macro, as in a branch run.
        QCOMPARE(run("~macroC1.zys").file(1),
                 QByteArray("timeout 10\r\nconnect 'web1 under Servers'\r\nsendln 'all secret'"
                            "\r\nsendln 'Tester Name'\r\n"));
        QCOMPARE(run("~macroC2.zys").file(1), QByteArray("timeout 10\r\nconnect 'mail'\r\n"));
        QCOMPARE(promptCaptions_.size(), 1);
        QVERIFY(box_test::records().isEmpty());
    }
};

WAYFOLD_TEST(RunCommandsTest)
#include "tst_run_commands.moc"
