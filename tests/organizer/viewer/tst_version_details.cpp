/*
 * Tests the version window end to end on a fake message bus, and then the start-up gate of the
 * viewer program. A stored reply is written to the settings, the window reads it, and the tests
 * compare labels, links and memo with what that reply should give. A second bus on the same
 * network plays the launcher, so messages travel both ways as they would between two programs. Bus
 * messages may arrive after the call that sends them returns, so the checks that depend on
 * delivery wait for it. The gate tests run the program block with scripted answers in place of
 * real processes and windows.
 */
#include "organizer/viewer/link_label.h"
#include "organizer/viewer/program_block.h"
#include "organizer/viewer/version_details.h"
#include "tests/support/wayfold_test.h"

#include "organizer/core/settings/settings_store.h"
#include "platform/registry.h"
#include "platform/widgets/message_box.h"
#include "tests/support/fakes/fake_message_bus.h"

#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>

using namespace viewer;
using organizer::Message;

namespace {

// Builds one product's part of a reply: an opening tag, three fixed-order lines, the change log, a
// closing tag. Lines end in CR LF, and log must bring its own line end or be empty, because the
// closing tag follows it directly. The download id is 9 for whichever product is named, which is
// why the install test expects pvid=9.
QByteArray section(const QByteArray& name, const QByteArray& version, const QByteArray& log) {
    return "[" + name + "]\r\nVersion=" + version + "\r\nReleased=2024-05-01\r\nDownloadId=9\r\n" +
           log + "[/" + name + "]\r\n";
}

// Installed: Zentyr 4.64, Wayfold 2.0.0.7 (shown 2.7), the editor unknown.
QByteArray reply(const QByteArray& zentyr = "4.7", const QByteArray& wayfold = "2.1") {
    // Wayfold gets an empty log on purpose, so that one product shows the text for a missing
    // change log. The editor's section is the same in each reply; the two arguments are what make
    // one reply differ from another.
    return section("Zentyr", zentyr, "- faster\r\n") + section("Wayfold", wayfold, "") +
           section("ZYSEdit", "1.0", "- first\r\n");
}

// Holds the window under test with the viewer's and the launcher's end of one fake network. The
// lambdas capture this, so a rig must stay where it was built. The constructor makes the window
// but does not call FormCreate; a test stores its settings first and then calls it.
struct WindowRig {
    WindowRig() {
        network = platform::FakeBusNetwork::create();
        bus = std::make_unique<platform::FakeMessageBus>(network);
        messages = std::make_unique<organizer::OrganizerMessages>(*bus, organizer::Program::Viewer,
                                                                  QStringLiteral("tester"));
        launcherBus = std::make_unique<platform::FakeMessageBus>(network);
        launcher = std::make_unique<organizer::OrganizerMessages>(
            *launcherBus, organizer::Program::Launcher, QStringLiteral("tester"));
        // Records what the launcher's end receives as pairs of message and parameter, so a test
        // can check both what the window sent and with which value.
        QObject::connect(launcher.get(), &organizer::OrganizerMessages::received,
                         [this](Message m, qint64 l) { launcherGot << qMakePair(m, l); });
        VersionDetailsServices s;
        s.messages = messages.get();
        s.programFolder = folder();
        // No program ever counts as running here, so an install goes on without requests to close
        // something. Those requests are tested with the rules, apart from the window.
        s.install.isRunning = [](const QString&, platform::NameTest, platform::OwnerTest) {
            return false;
        };
        // Stands in for the user pressing OK, so the organizer's closing question passes without a
        // real box that would block the test.
        s.install.ask = [](platform::BoxKind, const QByteArray&, platform::BoxButtons) {
            return platform::BoxResult::Ok;
        };
        // The shutdown really goes over the fake bus rather than being noted in a list, so its
        // effect on the window and its arrival at the launcher can both be observed.
        s.install.broadcastShutdown = [this] { messages->broadcast(Message::Shutdown); };
        // Returning true reports the page as opened; a false here would end the install before the
        // shutdown is sent.
        s.install.openUrl = [this](const QUrl& url) {
            opened << url;
            return true;
        };
        window = std::make_unique<TVersionDetails>(s);
    }
    static QString folder() { return wayfold_test::sandboxFolder() + "/viewer-window"; }
    QString memo() const { return window->memo()->toPlainText(); }
    bool bold(QLabel* label) const { return label->font().bold(); }

    // The order of these members matters, because they are destroyed from last to first: the
    // window goes before the messages it was given a pointer to, and the messages before the buses
    // they were built on.
    std::shared_ptr<platform::FakeBusNetwork> network;
    std::unique_ptr<platform::FakeMessageBus> bus, launcherBus;
    std::unique_ptr<organizer::OrganizerMessages> messages, launcher;
    QList<QPair<Message, qint64>> launcherGot;
    QList<QUrl> opened;
    std::unique_ptr<TVersionDetails> window;
};

// The constant is converted once because the memo gives its text as QString.
const QString kHint = QString::fromLatin1(kChangeLogHint);

} // namespace

// Qt Test runs the private slots as test functions. A slot ending in _data fills the table for the
// function of the same name, which then runs once for each row.
class VersionDetailsTest : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test function and again before each data row, so settings stored by one row
    // cannot reach the next. The window's folder is emptied for the same reason.
    void init() {
        (void)platform::RegistryKey::deleteKey(organizer::kOrganizerKeyPath);
        QDir(WindowRig::folder()).removeRecursively();
        QDir().mkpath(WindowRig::folder());
        // The lambda returns nothing because QVERIFY leaves its function with a plain return on
        // failure.
        const auto write = [](const QString& name, const QByteArray& bytes) {
            QFile f(WindowRig::folder() + "/" + name);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        };
        // The installed version comes from the marker in the file's bytes, so a few bytes can
        // stand for a program. No editor file is written, which leaves that product Unknown.
        write("zyview.exe", "\x01WAYFOLD-FILE-VERSION=4.64.0.0\x01");
        write("Wayfold", "\x01WAYFOLD-FILE-VERSION=2.0.0.7\x01");
        // The second argument lets the key be created, which is needed since it was deleted above.
        platform::RegistryKey key(organizer::kOrganizerKeyPath, true);
        QVERIFY(
            key.writeString("Path2Zentyr", QFile::encodeName(WindowRig::folder() + "/zyview.exe")));
        // The site's host appears in the group box title, and its address is the base of the
        // download page.
        QVERIFY(key.writeString("UpdateSite", "https://versions.example/"));
    }

    void windowShowsTheStoredReply() {
        // The reply has to be stored before FormCreate, since the labels are checked right after
        // it with no message sent to make the window read again.
        QVERIFY(organizer::WriteSettingString("VersionInfo", reply()));
        WindowRig r;
        r.window->FormCreate();
        r.window->show();
        QCOMPARE(r.window->windowTitle(), QStringLiteral("Wayfold:  Version Details"));
        QCOMPARE(r.window->findChild<QGroupBox*>("gbLatest")->title(),
                 QStringLiteral(" The Latest Versions on versions.example "));
        QCOMPARE(r.window->installedLabel(0)->text(), QStringLiteral("4.64"));
        QCOMPARE(r.window->installedLabel(1)->text(), QStringLiteral("2.7"));
        QCOMPARE(r.window->installedLabel(2)->text(), QStringLiteral("Unknown"));
        // The latest version is shown as the reply spells it, not in a normalized form.
        QCOMPARE(r.window->latestLabel(0)->text(), QStringLiteral("4.7"));
        // 4.64 is newer than 4.7: bold installed version, no Install.
        QVERIFY(r.bold(r.window->installedLabel(0)));
        QVERIFY(!r.window->installLink(0)->isEnabled());
        QVERIFY(!r.bold(r.window->latestLabel(0)));
        // 2.0.0.7 against 2.1: Install, latest in bold, though its label reads "2.7".
        QVERIFY(r.window->installLink(1)->isEnabled());
        QVERIFY(r.bold(r.window->latestLabel(1)));
        QVERIFY(!r.bold(r.window->installedLabel(1)));
        // Not installed: Install offered.
        QVERIFY(r.window->installLink(2)->isEnabled());
        QCOMPARE(r.memo(), kHint);
        QVERIFY(QFontInfo(r.window->memo()->font()).fixedPitch());

        // The log is stored as "- faster" with CR LF; the memo's plain text has a bare line feed,
        // hence the expected string.
        QTest::mouseClick(r.window->detailsLink(0), Qt::LeftButton);
        QCOMPARE(r.memo(), QStringLiteral("- faster\n"));
        QTest::mouseClick(r.window->detailsLink(1), Qt::LeftButton);
        QCOMPARE(r.memo(),
                 QStringLiteral("Wayfold change log is not available. Please check again later."));

        // The same reply again keeps the change log; a changed one resets it.
        QTest::mouseClick(r.window->detailsLink(2), Qt::LeftButton);
        r.launcher->broadcast(Message::Ver, organizer::VerReread);
        // A fixed wait is needed here. The expected text is already in the memo, so a retrying
        // compare would succeed at once, before the message was handled.
        QTest::qWait(20);
        QCOMPARE(r.memo(), QStringLiteral("- first\n"));
        // Both rows turn round: 70 is greater than 64, so Zentyr 4.70 is newer than 4.64, while
        // Wayfold's latest now equals the installed 2.0.0.7.
        QVERIFY(organizer::WriteSettingString("VersionInfo", reply("4.70", "2.0.0.7")));
        r.launcher->broadcast(Message::Ver, organizer::VerReread);
        // This waits for the reset first, so the label and link checks below see the state after
        // the new reply was read.
        QTRY_COMPARE(r.memo(), kHint);
        QCOMPARE(r.window->latestLabel(0)->text(), QStringLiteral("4.70"));
        QVERIFY(r.window->installLink(0)->isEnabled());
        QVERIFY(!r.window->installLink(1)->isEnabled());
    }

    void brokenStoredRepliesShowWithoutHarm_data() {
        // The rows range from an empty value, through tags without lines and a section without a
        // download id, to 5000 bytes that hold no tag.
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("nothing") << QByteArray();
        QTest::newRow("tags only") << QByteArray("[Zentyr][/Zentyr][Wayfold]");
        QTest::newRow("missing lines") << QByteArray("[Zentyr]\r\nVersion=9.9.9.9.9\r\n[/Zentyr]");
        QTest::newRow("garbage") << QByteArray(5000, '\xff');
    }
    void brokenStoredRepliesShowWithoutHarm() {
        QFETCH(QByteArray, stored);
        QVERIFY(organizer::WriteSettingString("VersionInfo", stored));
        WindowRig r;
        r.window->FormCreate();
        // The rows are counted from 0. The last click is on row 2, so the memo must end with the
        // editor's message, under the name ZYSEditor and not the tag name ZYSEdit.
        for (int i = 0; i < 3; ++i) {
            QVERIFY(!r.window->installLink(i)->isEnabled()); // no download id
            QTest::mouseClick(r.window->detailsLink(i), Qt::LeftButton);
        }
        QVERIFY(r.memo().contains("ZYSEditor change log is not available"));
    }

    void refreshCloseAndMenus() {
        QVERIFY(organizer::WriteSettingString("VersionInfo", reply()));
        WindowRig r;
        r.window->FormCreate();
        r.window->show();
        QTest::mouseClick(r.window->detailsLink(0), Qt::LeftButton);
        r.window->refreshButton()->click();
        // Exactly one message is expected, which also shows that creating and showing the window
        // sent the launcher nothing.
        QTRY_COMPARE(r.launcherGot.size(), 1);
        QCOMPARE(r.launcherGot[0].first, Message::Check4Updates);
        QCOMPARE(r.launcherGot[0].second, 0);
        // The change log stays while the answer brings the same reply, however often.
        QCOMPARE(r.memo(), QStringLiteral("- faster\n"));
        // The spy tells when a message has reached the viewer's end. Without it the memo, which
        // should not change, could be checked before anything was delivered.
        QSignalSpy arrived(r.messages.get(), &organizer::OrganizerMessages::received);
        for (int i = 1; i <= 2; ++i) {
            r.launcher->broadcast(Message::Ver, organizer::VerRereadAndFront);
            QTRY_COMPARE(arrived.count(), i);
            QCOMPARE(r.memo(), QStringLiteral("- faster\n"));
        }
        // Another reply empties it.
        QVERIFY(organizer::WriteSettingString("VersionInfo", reply("4.8")));
        r.launcher->broadcast(Message::Ver, organizer::VerReread);
        QTRY_COMPARE(r.memo(), kHint);
        QCOMPARE(r.window->findChild<QLabel*>("lbZYPNewVersion")->text(), QStringLiteral("4.8"));

        // Buttons 8 pixels either side of the status bar's middle.
        r.window->resize(700, 420);
        // With a width of 700 the middle is 350, so Refresh starts at 350 - 8 - 75 = 267 and Close
        // at 350 + 8 = 358. The wait is for the layout to follow the resize.
        QTRY_COMPARE(r.window->statusBar()->width(), 700);
        QCOMPARE(r.window->refreshButton()->geometry(), QRect(350 - 8 - 75, 8, 75, 24));
        QCOMPARE(r.window->closeButton()->geometry(), QRect(358, 8, 75, 24));

        // Copy and Select All follow the selection.
        auto* copy = r.window->findChild<QAction*>("pmVersionCopy");
        auto* all = r.window->findChild<QAction*>("pmVersionSelectAll");
        // The handler is called directly instead of opening a menu, which would wait for input. It
        // sets the actions from the current selection, so it is called again once the selection
        // has changed.
        r.window->NewVerPopupMenuPopup();
        QVERIFY(!copy->isEnabled());
        QVERIFY(all->isEnabled());
        all->trigger();
        r.window->NewVerPopupMenuPopup();
        QVERIFY(copy->isEnabled());
        QVERIFY(!all->isEnabled());
        copy->trigger();
        QCOMPARE(QApplication::clipboard()->text(), kHint);

        // Escape presses Close.
        QTest::keyClick(r.window.get(), Qt::Key_Escape);
        QVERIFY(!r.window->isVisible());
    }

    void messagesCloseAndInstallOpensThePage() {
        QVERIFY(organizer::WriteSettingString("VersionInfo", reply()));
        {
            // The first rig lives in its own block, so its window and bus are gone before the
            // second one is built on a network of its own.
            WindowRig r;
            r.window->FormCreate();
            r.window->show();
            r.launcher->broadcast(Message::ShutdownBare);
            QTRY_VERIFY(!r.window->isVisible());
        }
        WindowRig r;
        r.window->FormCreate();
        r.window->show();
        // Minimizing first gives the message something visible to undo.
        r.window->showMinimized();
        r.launcher->broadcast(Message::Ver, organizer::VerComeToFront);
        QTRY_VERIFY(!r.window->isMinimized());
        // Installing the organizer: the page opens, then the shutdown closes the viewer.
        QTest::mouseClick(r.window->installLink(1), Qt::LeftButton);
        // The click runs the install before it returns, so the opened page is compared at once;
        // the shutdown travels by bus and is waited for below.
        QCOMPARE(r.opened, QList<QUrl>{QUrl("https://versions.example/downloadfile.php?pvid=9")});
        QTRY_VERIFY(!r.window->isVisible());
        QTRY_VERIFY(r.launcherGot.contains(qMakePair(Message::Shutdown, qint64(0))));
    }

    // Outcomes are stored as int so that the enumeration needs no registration as a test data
    // type.
    void programBlockGate_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("launcherRuns");
        QTest::addColumn<int>("outcome");
        QTest::newRow("-show beside the launcher")
            << QStringList{"-show"} << true << int(StartOutcome::Ran);
        // The launcher that started it ended meanwhile: nothing to be the extension of.
        QTest::newRow("-show, the launcher gone")
            << QStringList{"-show"} << false << int(StartOutcome::LauncherGone);
        QTest::newRow("no argument, no launcher")
            << QStringList{} << false << int(StartOutcome::Standalone);
        QTest::newRow("no argument") << QStringList{} << true << int(StartOutcome::Standalone);
        // The gate wants exactly one argument, so a correct "-show" followed by another word is
        // turned away like no argument. The next row shows that its case matters too.
        QTest::newRow("two arguments")
            << QStringList{"-show", "x"} << true << int(StartOutcome::Standalone);
        QTest::newRow("other case")
            << QStringList{"-SHOW"} << true << int(StartOutcome::Standalone);
    }
    void programBlockGate() {
        QFETCH(QStringList, arguments);
        QFETCH(bool, launcherRuns);
        QFETCH(int, outcome);
        // Box records outlive a row, so they are cleared before counting.
        platform::box_test::clear();
        auto network = platform::FakeBusNetwork::create();
        platform::FakeMessageBus bus(network);
        ViewerProgramServices s;
        s.bus = &bus;
        s.userName = QStringLiteral("tester");
        s.checkInstallation = [](organizer::OrganizerMessages&) { return true; };
        s.launcherRunning = [launcherRuns](const QString&) { return launcherRuns; };
        bool ran = false;
        // Stands in for the window and its event loop, and notes whether the gate let the start
        // through.
        s.runFirstInstance = [&ran](organizer::OrganizerMessages&) {
            ran = true;
            return 0;
        };
        QCOMPARE(int(runViewerProgramBlock(arguments, s).outcome), outcome);
        QCOMPARE(ran, outcome == int(StartOutcome::Ran));
        const auto boxes = platform::box_test::records();
        // Just the standalone start is told to the user. When the launcher has gone, the program
        // ends without a box.
        QCOMPARE(boxes.size(), outcome == int(StartOutcome::Standalone) ? 1 : 0);
        if (!boxes.isEmpty())
            QCOMPARE(boxes[0].text, QStringLiteral("ERROR: Wayfoldv is extension of Wayfold and "
                                                   "cannot run as standalone program."));
    }

    // Starts the second program from inside the first one's run, while the first still counts as
    // running. Both are on one network, which is how the second finds the first.
    void secondInstanceBringsTheFirstToFront() {
        auto network = platform::FakeBusNetwork::create();
        platform::FakeMessageBus firstBus(network), secondBus(network), launcherBus(network);
        organizer::OrganizerMessages launcher(launcherBus, organizer::Program::Launcher,
                                              QStringLiteral("tester"));
        QList<qint64> ver;
        connect(&launcher, &organizer::OrganizerMessages::received, [&](Message m, qint64 l) {
            if (m == Message::Ver)
                ver << l;
        });
        ViewerProgramServices s;
        s.userName = QStringLiteral("tester");
        s.checkInstallation = [](organizer::OrganizerMessages&) { return true; };
        s.launcherRunning = [](const QString&) { return true; };
        // The copy is taken before runFirstInstance is set, so the second start has nothing to run
        // and must end before that step.
        ViewerProgramServices second = s;
        second.bus = &secondBus;
        s.bus = &firstBus;
        int secondOutcome = -1;
        s.runFirstInstance = [&](organizer::OrganizerMessages&) {
            // Not even the "-show" gate is reached by the second start.
            secondOutcome = int(runViewerProgramBlock({}, second).outcome);
            return 0;
        };
        // The result HandedOver, and not Standalone, for a start without arguments shows that the
        // search for a first instance comes before the argument check.
        QCOMPARE(runViewerProgramBlock({"-show"}, s).outcome, StartOutcome::Ran);
        QCOMPARE(secondOutcome, int(StartOutcome::HandedOver));
        // The list must match exactly: one request to come to the front, with no second one.
        QTRY_COMPARE(ver, QList<qint64>{organizer::VerComeToFront});
    }
};

WAYFOLD_TEST(VersionDetailsTest)
#include "tst_version_details.moc"
