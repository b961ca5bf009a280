/*
 * Drives the editor window through whole runs, with a recording program in place of the
 * interpreter. A test stores its settings in the registry, starts the window, which reads them,
 * fills the text and the parameter fields, and then triggers a command or calls the runner. The
 * outcome is read from the recorded arguments and run file, from the recorded message boxes and
 * from the folder of run files. Before each test the records and the editor's registry key are
 * cleared, so settings must be stored before start().
 */
#include "tests/editor/program_folder.h"
#include "tests/editor/window_fixture.h"
#include "tests/support/wayfold_test.h"

#include "editor/commands/editor_commands.h"
#include "editor/core/document.h"
#include "editor/core/editor_settings.h"
#include "editor/core/macro_run.h"
#include "editor/document/document_commands.h"
#include "editor/main_form.h"
#include "editor/options/editor_options.h"
#include "editor/ribbon/ribbon_bar.h"
#include "editor/run/macro_parameters.h"
#include "editor/run/macro_runner.h"
#include "organizer/shared-ui/editor_search.h"
#include "platform/folders.h"
#include "platform/registry.h"
#include "platform/safe_file.h"
#include "platform/widgets/message_box.h"
#include "tests/fixtures/emulator_standin/standin.h"
#include "tests/support/small_disk.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>

#include <Qsci/qsciscintilla.h>

using namespace zysedit;
namespace box_test = platform::box_test;

// Runs through the window with the stand-in as the macro interpreter: what it was given
// is what the interpreter would get.
class TestMacroRunWindow : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    // Folder of the recording program, also the handle under which its records are read and
    // cleared. It is set once for the whole class.
    QString install_;
    QString interpreter_;
    // Filled by start(). Tests that close the window themselves also reset it, so cleanup can pass
    // an empty pointer on.
    std::unique_ptr<TfrmMain> form_;

    QAction* action(const char* name) { return form_->commands().action(name); }
    QsciScintilla* memo() { return form_->Memo1(); }
    // Takes the parameter's own number, 2 to 9, not its index in values().
    QLineEdit* param(int n) { return form_->parameters().edit(n); }

    // Has to run before start(). A failed QVERIFY in here marks the test as failed but returns
    // from this helper alone; the calling test goes on.
    void storeSettings(int mode, const QString& interpreter) {
        platform::RegistryKey key(kEditorKeyPath, true);
        QVERIFY(key.writeInteger("ParamFromFile", mode));
        QVERIFY(key.writeString("Path2Zentyr", interpreter.toUtf8()));
    }
    void start(const QStringList& arguments = {}) { editor_test::startWindow(form_, arguments); }
    QString writeMacro(const QString& name, const QByteArray& bytes) {
        QString path = dir_.filePath(name);
        QFile file(path);
        // Failure is told by an empty path. On success the file is closed when the function
        // returns, before the editor is started with it.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return {};
        return path;
    }
    // Worked out anew at each call, so it follows a change of the local data folder, as in the
    // full-disk test.
    QString tempFolder() const {
        return platform::localAppDataFolder() + QStringLiteral("/ZYSEdit/Temp_ZYS");
    }
    // Needs a living window, because the process number in the names comes from its runner.
    QStringList ownRunFiles() const {
        QStringList own;
        for (const QString& name : QDir(tempFolder()).entryList(QDir::Files)) {
            if (isRunFileOf(name, form_->runner().processNumber()))
                own << name;
        }
        return own;
    }
    // The next record of the stand-in, after `before` records.
    standin::Record waitForRun(int before) {
        // Waits up to 300 times 100 ms, about 30 seconds. qWait keeps events running meanwhile, so
        // the window goes on working.
        for (int i = 0; i < 300 && standin::records(install_).size() <= before; ++i)
            QTest::qWait(100);
        const auto records = standin::records(install_);
        // After a timeout an empty record is returned, so the caller's comparisons fail instead of
        // reading past the end of the list.
        return records.size() > before ? records.at(before) : standin::Record{};
    }

private slots:
    void initTestCase() {
        install_ = dir_.filePath("Zentyr");
        QVERIFY(!standin::install(install_).isEmpty());
        interpreter_ = install_ + QStringLiteral("/zyrun.exe");
    }
    void init() {
        box_test::clear();
        // Each test thus counts its runs from zero: waitForRun(0) waits for its own first run.
        standin::clearRecords(install_);
        (void)platform::RegistryKey::deleteKey(kEditorKeyPath);
        editor_test::useProgramFolder(dir_.path());
    }
    // Qt Test calls this after a failed test too, so an early return leaves no window open for the
    // next one.
    void cleanup() { editor_test::closeWindow(form_); }

    void runsTheFileModeParametersAsArguments() {
        storeSettings(ParamFromFile, interpreter_);
        const QString macro = writeMacro(
            "params.zys", ";# param2=alpha\r\n;# param3= two words \r\nwait 1\r\nsend '$(id)'\r\n");
        // The macro is handed over as a start argument; in this mode its parameter lines fill the
        // fields as it is loaded.
        start({macro});
        QCOMPARE(param(2)->text(), QStringLiteral("alpha"));
        // The field shows the value with its outer blanks; they are lost only on the way to the
        // arguments, checked below.
        QCOMPARE(param(3)->text(), QStringLiteral(" two words "));
        QVERIFY(action("dxClearParams")->isEnabled());
        QTRY_VERIFY(action("dxExec")->isEnabled());

        action("dxExec")->trigger();
        const standin::Record run = waitForRun(0);
        QCOMPARE(run.program, QByteArray("zyrun.exe"));
        // The run file, "alpha", "two" and "words" make four: the blank inside param3 splits the
        // value.
        QCOMPARE(run.args.size(), 4);
        QVERIFY(run.args.at(0).endsWith("/ZYSEdit/Temp_ZYS/~macroE_" +
                                        form_->runner().processNumber().toUtf8() + "_1.zys"));
        QCOMPARE(run.args.mid(1), (QList<QByteArray>{"alpha", "two", "words"}));
        // Apart from the added empty first line the file repeats the macro, parameter lines
        // included, and "$(id)" is passed on as plain text.
        QCOMPARE(run.file(0), QByteArray("\r\n;# param2=alpha\r\n;# param3= two words \r\n"
                                         "wait 1\r\nsend '$(id)'\r\n"));
        QVERIFY(box_test::records().isEmpty());

        // Run to Cursor takes the lines up to the caret's line, in the next run file.
        memo()->setFocus();
        // Focus arrives through the event loop, so it is waited for before the command's state is
        // checked.
        QTRY_VERIFY(memo()->hasFocus());
        // Lines count from 0, so this is the third line, "wait 1". The caret stands in the middle
        // of it, and the line is still run whole.
        memo()->setCursorPosition(2, 3);
        // Brings the commands up to date with the new caret right away instead of waiting for it
        // to happen.
        form_->UpdateCommands();
        QVERIFY(action("dxExecSel")->isEnabled());
        action("dxExecSel")->trigger();
        const standin::Record toCursor = waitForRun(1);
        // The run number goes on within one window, whichever command starts the run.
        QVERIFY(toCursor.args.value(0).endsWith("_2.zys"));
        QCOMPARE(toCursor.file(0),
                 QByteArray("\r\n;# param2=alpha\r\n;# param3= two words \r\nwait 1\r\n"));

        // Closing deletes this process's run files and leaves those of others.
        QCOMPARE(ownRunFiles().size(), 2);
        // Process number 1 stands for another running editor, whose file must survive.
        const QString other = QDir(tempFolder()).filePath("~macroE_1_1.zys");
        QVERIFY(QFile(other).open(QIODevice::WriteOnly));
        form_->document().UpdateTitle(false);
        QVERIFY(form_->close());
        // The window is closed but not yet destroyed, which ownRunFiles() needs for the process
        // number; that is why the reset comes last.
        QVERIFY(ownRunFiles().isEmpty());
        QVERIFY(QFile::exists(other));
        QFile::remove(other);
        form_.reset();
    }

    void refusesAGapAndWarnsAboutLostCharacters() {
        storeSettings(ParamDontLoad, interpreter_);
        start();
        memo()->setText(QStringLiteral("send 'Gr\u00FC\u00DFe'\r\n"));
        // Leaves param2 empty in front of a filled param3, the gap that buildParameterText
        // refuses.
        param(3)->setText(QStringLiteral("x"));
        // An empty param2 before param3 is refused before any question about the
        // characters: the user has nothing to confirm for a run that cannot start.
        box_test::answer(platform::BoxResult::Ok);
        QVERIFY(!form_->runner().RunMacro(true));
        // One box alone shows that the question about lost characters was not asked, although the
        // text holds two of them.
        QCOMPARE(box_test::records().size(), 1);
        QCOMPARE(box_test::last().text, invalidParametersText());
        QCOMPARE(box_test::last().kind, platform::BoxKind::Error);
        QCOMPARE(ownRunFiles().size(), 1); // the file stays until the window closes

        // With a valid set the user declines the run once the lost characters are named.
        param(2)->setText(QStringLiteral("w"));
        box_test::clear();
        box_test::answer(platform::BoxResult::Cancel);
        QVERIFY(!form_->runner().RunMacro(true));
        QCOMPARE(box_test::records().size(), 1);
        QCOMPARE(box_test::last().kind, platform::BoxKind::Warning);
        QVERIFY(box_test::last().text.contains("US-ASCII"));
        QCOMPARE(ownRunFiles().size(), 1); // a declined run writes nothing

        // Run anyway.
        box_test::clear();
        box_test::answer(platform::BoxResult::Ok);
        QVERIFY(form_->runner().RunMacro(true));
        const standin::Record run = waitForRun(0);
        QCOMPARE(run.args.mid(1), (QList<QByteArray>{"w", "x"}));
        QCOMPARE(run.file(0), QByteArray("\r\nsend 'Gr??e'\r\n"));
        // The refused run wrote its file and used up number 1. The declined one wrote nothing and
        // took no number, so this run is number 2.
        QVERIFY(run.args.value(0).endsWith("_2.zys"));
    }

    void reportsAFailedStart() {
        // The folder "not-there" is not created, so the start has to fail.
        storeSettings(ParamDontLoad, dir_.filePath("not-there/zyrun.exe"));
        start();
        memo()->setText(QStringLiteral("wait 1"));
        // The command is disabled for a missing interpreter; the run itself says why it failed.
        QVERIFY(!action("dxExec")->isEnabled());
        // Called directly because a disabled command would not trigger, and the runner must report
        // the failure by itself.
        QVERIFY(!form_->runner().RunMacro(true));
        QCOMPARE(box_test::last().kind, platform::BoxKind::Error);
        QVERIFY(box_test::last().text.contains("not-there/zyrun.exe"));
    }

    void runFileOnAFullDiskIsNotRun() {
        WAYFOLD_SMALL_DISK(disk, 64);
        // Moves the local data folder to the small disk, which has to happen before tempFolder()
        // is asked on the next line.
        qputenv("WAYFOLD_LOCAL_APPDATA", QFile::encodeName(disk.path()));
        // Kept in a variable because tempFolder() names another folder again once the environment
        // variable is removed.
        const QString runFolder = tempFolder();
        storeSettings(ParamDontLoad, interpreter_);
        start();
        // The folder is made while there is still room, so that the failure comes from the run
        // file and not from creating its folder.
        QVERIFY(QDir().mkpath(runFolder));
        QVERIFY(disk.fill());
        memo()->setText(QStringLiteral("wait 1\r\nsend 'a whole macro'\r\n"));
        const bool ran = form_->runner().RunMacro(true);
        // Removed before the outcome is checked: a failing check returns at once and would leave
        // later tests on the small disk.
        qunsetenv("WAYFOLD_LOCAL_APPDATA");
        QVERIFY(!ran);
        QCOMPARE(box_test::last().kind, platform::BoxKind::Error);
        // The message must end with the system's own text for a full disk, so the user learns the
        // cause and not merely that a file failed.
        QVERIFY2(box_test::last().text.startsWith(QStringLiteral("Cannot create file \"")) &&
                     box_test::last().text.endsWith(platform::systemErrorText(ENOSPC) + "."),
                 qPrintable(box_test::last().text));
        // The interpreter never gets a cut-short macro, and no fragment stays behind.
        QVERIFY(standin::records(install_).isEmpty());
        // Hidden files are listed too, so a temporary file left by the writing would also be
        // noticed.
        QCOMPARE(QDir(runFolder).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    void parameterCommandsEditTheMacro() {
        storeSettings(ParamDontLoad, interpreter_);
        start();
        QVERIFY(!action("dxClearParams")->isEnabled());
        QVERIFY(!action("dxSaveParamsInZYS")->isEnabled());
        QVERIFY(action("dxLoadParamsFromZYS")->toolTip().contains(";# param9=<parameter value>"));
        memo()->setText(QStringLiteral(";# parameters: host\r\n;# param4=old\r\nwait 1"));
        form_->document().UpdateTitle(false);

        // Enter moves on from param2 to param3 ... but not past param9.
        param(2)->setFocus();
        QTRY_VERIFY(param(2)->hasFocus());
        QTest::keyClicks(param(2), "host");
        QTest::keyClick(param(2), Qt::Key_Return);
        QTRY_VERIFY(param(3)->hasFocus());
        QVERIFY(action("dxSaveParamsInZYS")->isEnabled());
        // param9 is the last field, so Return has nowhere to go and the focus stays.
        param(9)->setFocus();
        QTRY_VERIFY(param(9)->hasFocus());
        QTest::keyClick(param(9), Qt::Key_Return);
        QVERIFY(param(9)->hasFocus());

        action("dxSaveParamsInZYS")->trigger();
        // param4 has no value in the fields, so its old line is removed, while the comment stays
        // below the new line.
        QCOMPARE(memo()->text(), QStringLiteral(";# param2=host\r\n;# parameters: host\r\nwait 1"));
        QVERIFY(form_->document().modified());
        QVERIFY(action("dxLoadParamsFromZYS")->isEnabled());
        // A single undo brings the old text back, so the command must replace the text as one undo
        // step.
        memo()->undo();
        QCOMPARE(memo()->text(), QStringLiteral(";# parameters: host\r\n;# param4=old\r\nwait 1"));

        action("dxClearParams")->trigger();
        QVERIFY(param(2)->text().isEmpty());
        // With the fields empty again there is nothing left to clear.
        QVERIFY(!action("dxClearParams")->isEnabled());
        action("dxLoadParamsFromZYS")->trigger();
        // The first entry is param2, so "old" from the param4 line stands at index 2.
        QCOMPARE(form_->parameters().values(), (QStringList{"", "", "old", "", "", "", "", ""}));
        QVERIFY(action("dxClearParams")->isEnabled());

        // The parameters' tab offers Load from Macro only when a line begins ";# param".
        memo()->setText(QStringLiteral("wait 1"));
        form_->Ribbon()->setCurrentTab(QStringLiteral("tabParameters"));
        QVERIFY(!action("dxLoadParamsFromZYS")->isEnabled());
        // Leaving the tab and coming back makes the second switch a real change, at which the new
        // text is looked at.
        form_->Ribbon()->setCurrentTab(QStringLiteral("tabHome"));
        memo()->setText(QStringLiteral(";# paramX"));
        form_->Ribbon()->setCurrentTab(QStringLiteral("tabParameters"));
        // "paramX" holds no readable value, yet its beginning is enough for the command to be
        // offered.
        QVERIFY(action("dxLoadParamsFromZYS")->isEnabled());
    }

    void registryModeKeepsTheValues() {
        storeSettings(ParamFromRegistry, interpreter_);
        {
            // The inner block closes the key before the window opens it for itself.
            platform::RegistryKey key(kEditorKeyPath, true);
            QVERIFY(key.writeString("Param2", "stored"));
            QVERIFY(key.writeString("Param5", " five "));
        }
        start();
        // Values from the registry keep their outer blanks, just like those loaded from a macro.
        QCOMPARE(form_->parameters().values(),
                 (QStringList{"stored", "", "", " five ", "", "", "", ""}));
        param(3)->setText(QStringLiteral("new"));
        param(5)->clear();
        QVERIFY(form_->close());
        // The window is gone before the key is read, so the checks see what closing has stored.
        form_.reset();
        platform::RegistryKey key(kEditorKeyPath, false);
        QCOMPARE(key.readString("Param3").valueOr({}), QByteArray("new"));
        QCOMPARE(key.readString("Param2").valueOr({}), QByteArray("stored"));
        QVERIFY(key.valueExists("Param9")); // empty values are written too
        // The fallback "x" tells a missing value from an empty one: a cleared field must be stored
        // as empty, or " five " would return at the next start.
        QCOMPARE(key.readString("Param5").valueOr("x"), QByteArray());
    }

    void warnsOnceWhenNoInterpreterIsFound() {
        // No settings are stored first, and init has deleted the key, so the window starts without
        // a path to an interpreter.
        start();
        QVERIFY(form_->runner().warningTimer().isActive());
        QTRY_VERIFY_WITH_TIMEOUT(!box_test::records().isEmpty(), 20000);
        QCOMPARE(box_test::last().text, interpreterMissingText());
        QCOMPARE(box_test::last().kind, platform::BoxKind::Warning);
        // The timer has stopped after its one warning, so the box does not come back.
        QVERIFY(!form_->runner().warningTimer().isActive());
    }

    void noWarningForAStoredInterpreter() {
        storeSettings(ParamDontLoad, interpreter_);
        start();
        // The stored path was loaded after the defaults: the timer finds it and says nothing.
        QTimer& timer = form_->runner().warningTimer();
        QVERIFY(timer.isActive());
        // Waiting for the timeout itself gives the last check its meaning: without it, an empty
        // list of boxes could just mean that the timer had not fired yet.
        QSignalSpy fired(&timer, &QTimer::timeout);
        QVERIFY(fired.wait(20000));
        QVERIFY(box_test::records().isEmpty());
    }
};

WAYFOLD_TEST(TestMacroRunWindow)
#include "tst_macro_run_window.moc"
