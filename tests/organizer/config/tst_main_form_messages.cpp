// The main window's answers to the suite's messages (come to the front, open a file,
// shut down) and its close order: the questions, the files and the settings it leaves.
#include "organizer/config/main_form.h"
#include "organizer/core/tree/connection_file.h"
#include "tests/support/wayfold_test.h"

#include "tests/organizer/config/main_form_fixture.h"

#include <QDialog>

namespace {

// Creates an empty file, or empties one that exists. QVERIFY returns only from this helper, so a
// failed open is recorded but the calling test runs on.
void touch(const QString& path) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

} // namespace

using namespace config;
using namespace main_form_test;
using organizer::Message;
using platform::BoxResult;
namespace box_test = platform::box_test;

// The fixture is a private base: it supplies start(), the buses and the stored settings. Qt Test
// runs init() and cleanup() round every data row, so each row gets a fresh preparation. Messages
// are sent from the launcher's side of the buses and the results read from the form, the box
// records and the stored settings.
class MainFormMessagesTest : public QObject, private MainFormFixture {
    Q_OBJECT
private slots:
    void init() { prepare(); }
    void cleanup() { tearDown(); }

    void configMessageComesToFront() {
        auto windows = start();
        TMainForm& form = *windows->MainForm;
        form.showMinimized();
        // The spy has to exist before the broadcast, because it counts only signals emitted after
        // it was made.
        QSignalSpy front(&form, &TMainForm::broughtToFront);
        buses_->launcher.broadcast(Message::Config, 0);
        QTRY_COMPARE(front.size(), 1);
        QVERIFY(form.isVisible());
        QVERIFY(!form.isMinimized());
        // Coming to the front must not leave the window pinned above all others.
        QVERIFY(!(form.windowFlags() & Qt::WindowStaysOnTopHint));
        // Unknown codes do nothing.
        buses_->launcher.broadcast(Message::Config, 5);
        // Nothing visible marks an ignored message, so the event loop runs for 20 ms to give a
        // wrong reaction time to show. The count then has to be still 1, from code 0 alone.
        QTest::qWait(20);
        QCOMPARE(front.size(), 1);
    }

    // Code 1 carries no path. The form takes the file from the WFXFile2Edit setting, which
    // therefore has to be stored before the broadcast.
    void configMessageOpensFileToEdit() {
        auto windows = start();
        TMainForm& form = *windows->MainForm;
        const QString file = copyFixture(QStringLiteral("servers.wfx"));
        storeString(QStringLiteral("WFXFile2Edit"), QFile::encodeName(file));
        // Only the difference is compared, so re-reads sent during the start do not disturb the
        // result.
        const int rereadBefore = buses_->sentByUtility(Message::RereadConfig);
        buses_->launcher.broadcast(Message::Config, 1);
        // The top node counts too, so 4 means three nodes from the file.
        QTRY_COMPARE(form.tree().nodeCount(), 4);
        QCOMPARE(storedString(QStringLiteral("LastWFXFile")), QFile::encodeName(file));
        QVERIFY(organizer::organizerSettings().MRU.startsWith(QFile::encodeName(file)));
        QCOMPARE(buses_->sentByUtility(Message::RereadConfig), rereadBefore + 1);
        QCOMPARE(form.windowTitle(), QStringLiteral("Wayfold Configuration - [servers.wfx]"));
        QVERIFY(box_test::records().isEmpty());
    }

    // Opening a file from a message passes through the save question first. Cancel must stop the
    // whole action, with the old tree and its modified state left in place.
    void configMessageKeepsTreeWhenSaveIsCancelled() {
        auto windows = start();
        TMainForm& form = *windows->MainForm;
        form.tree().addChild(form.tree().root(), named("Unsaved"));
        form.UpdateWindowTitle(true);
        storeString(QStringLiteral("WFXFile2Edit"), QFile::encodeName(copyFixture("servers.wfx")));
        // Answers are queued before the action that raises the box, since the box takes its answer
        // from this script.
        box_test::answer(BoxResult::Cancel);
        buses_->launcher.broadcast(Message::Config, 1);
        QTRY_COMPARE(box_test::records().size(), 1);
        QCOMPARE(box_test::last().text,
                 QStringLiteral("Do you want to save the changes made to Noname.WFX?"));
        // Two nodes are the top node and "Unsaved"; a loaded servers.wfx would have given 4.
        QCOMPARE(form.tree().nodeCount(), 2);
        QVERIFY(form.fileModified());
    }

    // Each row gives the way the message is sent, whether the node has unapplied edits, the
    // scripted answers, and the expected close and number of boxes. The answers are BoxResult
    // values stored as int.
    void shutdownClosesThroughTheQuestions_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("pendingEdits");
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<int>("boxes");
        QTest::newRow("nothing to save") << "prefixed" << false << QList<int>{} << true << 0;
        QTest::newRow("bare name") << "bare" << false << QList<int>{} << true << 0;
        QTest::newRow("edits, Cancel keeps it")
            << "prefixed" << true << QList<int>{int(BoxResult::Cancel)} << false << 1;
        QTest::newRow("edits, No closes")
            << "prefixed" << true << QList<int>{int(BoxResult::No)} << true << 1;
    }
    void shutdownClosesThroughTheQuestions() {
        QFETCH(QString, message);
        QFETCH(bool, pendingEdits);
        QFETCH(QList<int>, answers);
        QFETCH(bool, closes);
        QFETCH(int, boxes);
        auto windows = start();
        TMainForm& form = *windows->MainForm;
        form.show();
        // The question names the node being edited, so "Host" must be focused before its modified
        // flag is set. Adding it raises no question by itself: the rows without pending edits also
        // add it and expect no box.
        const organizer::NodeId node = form.tree().addChild(form.tree().root(), named("Host"));
        form.tree().setFocusedNode(node);
        form.SetNodeModified(pendingEdits);
        for (int answer : answers)
            box_test::answer(BoxResult(answer));
        QSignalSpy front(&form, &TMainForm::broughtToFront);
        QSignalSpy closed(&form, &TMainForm::formClosed);
        // The bare name is registered but never sent by the suite; a test sends it here.
        if (message == QLatin1String("bare")) {
            // Registering the same name again yields the id to send, which goes straight to the
            // bus and not through the launcher's message object.
            const auto id =
                buses_->launcherBus.registerMessage(QStringLiteral("WayfoldShutdownMessage"));
            buses_->launcherBus.broadcast(id, 0, 0);
        } else {
            // The last argument sends the launcher's own identity along, so the launcher drops the
            // message when it comes back to it.
            buses_->launcher.broadcast(Message::Shutdown, 0, true);
        }
        if (closes) {
            QTRY_COMPARE(closed.size(), 1);
            QVERIFY(!form.isVisible());
        } else {
            // A refused close gives no signal to wait for. The test waits for the box first, then
            // a little longer to show that no close follows the Cancel.
            QTRY_COMPARE(box_test::records().size(), boxes);
            QTest::qWait(20);
            QCOMPARE(closed.size(), 0);
            QVERIFY(form.isVisible());
            // Refused while the launcher is gone: the launcher is started again.
        }
        QCOMPARE(box_test::records().size(), boxes);
        if (boxes)
            QCOMPARE(box_test::records().first().text,
                     QStringLiteral("Do you want to apply the changes made to  'Host' ?"));
        // The window comes forward once when there is something to ask, and stays where it is when
        // it can close silently.
        QCOMPARE(front.size(), pendingEdits ? 1 : 0);
    }

    void refusedCloseStartsAMissingLauncher_data() {
        QTest::addColumn<bool>("launcherRuns");
        QTest::newRow("launcher gone") << false;
        QTest::newRow("launcher runs") << true;
    }
    // A close that the user cancels starts the launcher if it is gone, so the utility does not
    // stay open without it.
    void refusedCloseStartsAMissingLauncher() {
        QFETCH(bool, launcherRuns);
        auto windows = start();
        TMainForm& form = *windows->MainForm;
        form.show();
        form.UpdateWindowTitle(true);
        launcherRuns_ = launcherRuns;
        box_test::answer(BoxResult::Cancel);
        QVERIFY(!form.close());
        QCOMPARE(launcherStarts_, launcherRuns ? 0 : 1);
        // TreeBusy tells the two outcomes apart: still false after a refused close, true after a
        // completed one.
        QVERIFY(!form.TreeBusy);
        // A completed close never starts it.
        box_test::answer(BoxResult::No);
        // The file still counts as changed, so the second close asks again and takes No. In the
        // "launcher gone" row the start count stays at 1 from the first attempt and does not
        // become 2.
        QVERIFY(form.close());
        QCOMPARE(launcherStarts_, launcherRuns ? 0 : 1);
        QVERIFY(form.TreeBusy);
    }

    void shutdownWaitsForAnOpenModalBox() {
        auto windows = start();
        TMainForm& form = *windows->MainForm;
        form.show();
        QSignalSpy closed(&form, &TMainForm::formClosed);
        // Declared after `windows`, so it is destroyed first and the form never tries to delete a
        // stack object as its child.
        QDialog box(&form);
        box.setModal(true);
        box.show();
        // The shutdown is sent only once Qt reports the box as the active modal widget; earlier,
        // the form could close before the box counted.
        QTRY_VERIFY(QApplication::activeModalWidget() == &box);
        buses_->launcher.broadcast(Message::Shutdown);
        QTest::qWait(150);
        QCOMPARE(closed.size(), 0);
        QVERIFY(form.isVisible());
        // No second broadcast follows. The shutdown received while the box was open must have been
        // remembered and carried out once it went away.
        box.hide();
        QTRY_COMPARE(closed.size(), 1);
    }

    // Follows a close in two stages: close() hides the window, frees the work lists and deletes
    // the run files, while the changed settings are stored only when the windows are destroyed.
    void closeOrder() {
        QDir().mkpath(tempRunFolder());
        // The two groups differ by the C before the number: ~macroC1.zys belongs to the utility
        // and goes, ~macro1.zys does not and must survive.
        const QStringList own{"~macroC1.zys", "~ZYiniC17.ini"};
        const QStringList others{"~macro1.zys", "~ZYini2.ini", "notes.txt"};
        for (const QString& name : own + others)
            touch(tempRunFolder() + QLatin1Char('/') + name);
        auto windows = start();
        // The start deleted the utility's run files already; make new ones.
        for (const QString& name : own) {
            QVERIFY(!QFile::exists(tempRunFolder() + QLatin1Char('/') + name));
            touch(tempRunFolder() + QLatin1Char('/') + name);
        }
        TMainForm& form = *windows->MainForm;
        form.show();
        // A line in the list gives the close something to free.
        form.workLists()[0] << QStringLiteral("line");
        organizer::organizerSettings().VarName = "Ann Example";
        const int rereadBefore = buses_->sentByUtility(Message::RereadConfig);
        QSignalSpy closed(&form, &TMainForm::formClosed);
        QVERIFY(form.close());
        QCOMPARE(closed.size(), 1);
        QVERIFY(!form.isVisible());
        QVERIFY(form.TreeBusy);
        QVERIFY(form.workListsFreed());
        QVERIFY(platform::RegistryKey::keyExists(organizer::kOrganizerKeyPath +
                                                 QStringLiteral("\\TMainForm")));
        for (const QString& name : own)
            QVERIFY2(!QFile::exists(tempRunFolder() + QLatin1Char('/') + name), qPrintable(name));
        for (const QString& name : others)
            QVERIFY2(QFile::exists(tempRunFolder() + QLatin1Char('/') + name), qPrintable(name));
        // The settings are written when the window is destroyed, with one re-read.
        QVERIFY(storedString(QStringLiteral("VarName")).isEmpty());
        QCOMPARE(buses_->sentByUtility(Message::RereadConfig), rereadBefore);
        windows.reset();
        QCOMPARE(storedString(QStringLiteral("VarName")), QByteArray("Ann Example"));
        QCOMPARE(buses_->sentByUtility(Message::RereadConfig), rereadBefore + 1);
    }

    // Destroying the windows writes back only what the utility itself changed. Values it merely
    // read at the start must not overwrite newer ones stored by the launcher.
    void closeKeepsTheLaunchersValues() {
        const QString first = copyFixture(QStringLiteral("servers.wfx"));
        storeString(QStringLiteral("LastWFXFile"), QFile::encodeName(first));
        storeInteger(QStringLiteral("SelectedNodeIndex"), 2);
        auto windows = start();
        // The launcher ran node 3 from its menu and switched files meanwhile.
        const QString second = copyFixture(QStringLiteral("names.wfx"));
        storeInteger(QStringLiteral("SelectedNodeIndex"), 3);
        storeString(QStringLiteral("LastWFXFile"), QFile::encodeName(second));
        // This change proves that settings were written at all; without it the test would also
        // pass if nothing had been saved.
        organizer::organizerSettings().VarEmail = "ann@example.org";
        windows.reset();
        QCOMPARE(storedInteger(QStringLiteral("SelectedNodeIndex")), 3);
        QCOMPARE(storedString(QStringLiteral("LastWFXFile")), QFile::encodeName(second));
        QCOMPARE(storedString(QStringLiteral("VarEmail")), QByteArray("ann@example.org"));
    }

    // The reverse case: once the utility has opened a file itself, its own path replaces the one
    // the launcher stored in the meantime.
    void closeWritesAFileTheUtilityOpened() {
        auto windows = start();
        storeString(QStringLiteral("LastWFXFile"), "/launcher/old.wfx");
        const QString mine = copyFixture(QStringLiteral("servers.wfx"));
        QVERIFY(organizer::ReadConnectionFile(windows->MainForm->tree(), QFile::encodeName(mine),
                                              false, *windows->MainForm));
        windows.reset();
        QCOMPARE(storedString(QStringLiteral("LastWFXFile")), QFile::encodeName(mine));
    }
};

WAYFOLD_TEST(MainFormMessagesTest)
#include "tst_main_form_messages.moc"
