/*
 * Tests what the programs share when they start and end: messages broadcast under names that carry
 * the user, a semaphore that tells the first instance from later ones, and the check that the
 * three executables lie together. Most message tests join several fake buses in one network, so
 * that programs of different kinds and users can be played in one process; one test uses the
 * socket bus and a child process. The fake semaphores and process lists are installed through
 * global setters and have to be taken out again, because they are local to a test.
 */
#include "tests/platform/child_process.h"
#include "tests/support/wayfold_test.h"

#include "organizer/core/common/installation_check.h"
#include "organizer/core/common/instances.h"
#include "organizer/core/common/messages.h"
#include "organizer/core/settings/settings_store.h"
#include "platform/box_kinds.h"
#include "platform/folders.h"
#include "tests/support/fakes/fake_message_bus.h"
#include "tests/support/fakes/fake_process_list.h"
#include "tests/support/fakes/fake_semaphores.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace organizer;
using platform::BoxResult;

namespace {

// The user the check asks: keeps every question and answers from a script (with none
// left, OK, as Enter on the programs' boxes).
struct InstallationUser {
    // Questions are kept in the order asked, so a test can check both how many there were and the
    // text of each.
    QList<InstallationQuestion> asked;
    QList<BoxResult> answers;
    // The returned function holds a pointer to this object, which must therefore outlive the
    // services it is given to.
    std::function<bool(const InstallationQuestion&)> confirm() {
        return [this](const InstallationQuestion& question) {
            asked.append(question);
            // Each call uses up one answer, and only OK counts as consent: the script OK, OK,
            // Cancel gives true, true, false.
            return (answers.isEmpty() ? BoxResult::Ok : answers.takeFirst()) == BoxResult::Ok;
        };
    }
};

// Reports the configuration utility as running for the first `times` queries.
class UtilityRunsFor final : public platform::ProcessList {
public:
    explicit UtilityRunsFor(int times) : left_(times) {}
    QList<platform::ProcessEntry> processes() const override {
        // With `times` 2 the first two queries return the utility, and every later one returns an
        // empty list.
        if (left_ <= 0)
            return {};
        --left_;
        // The owner must match the user name handed to the installation check, or the entry would
        // count as another user's program.
        return {{42, "Wayfoldc", "alice"}};
    }

private:
    // Mutable because processes() is const in the interface but has to count its calls.
    mutable int left_;
};

// Makes empty files, as the tests depend on names alone. It returns bool because QVERIFY works
// only in functions that return void; the caller verifies the result.
bool makeFiles(const QTemporaryDir& dir, const QStringList& names) {
    for (const QString& name : names) {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::WriteOnly))
            return false;
    }
    return true;
}

} // namespace

class TestOrganizerMessages : public QObject {
    Q_OBJECT
private slots:
    void namesCarryTheUserPrefix() {
        QCOMPARE(messageName(Message::Shutdown, "alice"), QString("aliceWayfoldShutdownMessage"));
        // The bare name is the same for every user, so the user argument has no effect on it.
        QCOMPARE(messageName(Message::ShutdownBare, "alice"), QString("WayfoldShutdownMessage"));
        QCOMPARE(messageName(Message::Check4Updates, "bob"), QString("bobWayfoldCheck4Updates"));
        QCOMPARE(messageName(Message::Ver, "bob"), QString("bobWayfoldVerMessage"));
        QCOMPARE(CurrentUserName(), platform::userName());
    }

    // The expected sets differ by program: the launcher registers nine names, the utility five and
    // the viewer four, without the re-read and configuration messages.
    void eachProgramRegistersItsNames_data() {
        QTest::addColumn<int>("program");
        QTest::addColumn<QList<int>>("registered");
        using M = Message;
        QTest::newRow("utility") << int(Program::ConfigUtility)
                                 << QList<int>{int(M::ShutdownBare), int(M::Shutdown),
                                               int(M::RereadConfig), int(M::Check4Updates),
                                               int(M::Config)};
        QTest::newRow("launcher") << int(Program::Launcher)
                                  << QList<int>{int(M::ShutdownBare), int(M::Shutdown),
                                                int(M::RereadConfig), int(M::Check4Updates),
                                                int(M::Config),       int(M::Wayfold),
                                                int(M::Kill),         int(M::IP),
                                                int(M::Ver)};
        QTest::newRow("viewer") << int(Program::Viewer)
                                << QList<int>{int(M::ShutdownBare), int(M::Shutdown),
                                              int(M::Check4Updates), int(M::Ver)};
    }
    // Goes through the whole message table and not just the expected list, so a name registered by
    // mistake fails as surely as a missing one.
    void eachProgramRegistersItsNames() {
        QFETCH(int, program);
        QFETCH(QList<int>, registered);
        auto network = platform::FakeBusNetwork::create();
        platform::FakeMessageBus bus(network);
        OrganizerMessages messages(bus, Program(program), "alice");
        for (const MessageInfo& info : kMessageTable) {
            const bool expected = registered.contains(int(info.message));
            QCOMPARE(messages.isRegistered(info.message), expected);
            // A program can broadcast only what it registered.
            if (!expected)
                QVERIFY(!messages.broadcast(info.message));
        }
    }

    // The launcher's end-of-life shutdown carries its identity: it ignores it itself,
    // the user's utility and viewer get it, another user's programs do not.
    void ownIdentityAndUserPrefixFilter() {
        // All four buses hang on one network, so each broadcast can reach each program. What a
        // program then receives is decided by its registered names and its identity.
        auto network = platform::FakeBusNetwork::create();
        platform::FakeMessageBus busL(network), busU(network), busV(network), busOther(network);
        OrganizerMessages launcher(busL, Program::Launcher, "alice");
        OrganizerMessages utility(busU, Program::ConfigUtility, "alice");
        OrganizerMessages viewer(busV, Program::Viewer, "alice");
        OrganizerMessages bobs(busOther, Program::ConfigUtility, "bob");
        QSignalSpy l(&launcher, &OrganizerMessages::received),
            u(&utility, &OrganizerMessages::received), v(&viewer, &OrganizerMessages::received),
            b(&bobs, &OrganizerMessages::received);

        QVERIFY(launcher.broadcast(Message::Shutdown, 0, true));
        // The third argument of broadcast() puts the sender's identity into wParam, the value by
        // which the launcher later knows its own message.
        QCOMPARE(busL.sent().last().wParam, launcher.identity());
        QTRY_COMPARE(u.size(), 1);
        QTRY_COMPARE(v.size(), 1);
        QCOMPARE(u[0][0].value<Message>(), Message::Shutdown);

        // wParam 0 reaches everyone who registered the name, the sender included.
        QVERIFY(utility.broadcast(Message::Config, ConfigOpenFile2Edit));
        // The launcher's first entry is the configuration message. Had it accepted its own
        // shutdown, sent earlier, that would stand here instead.
        QTRY_COMPARE(l.size(), 1);
        QCOMPARE(l[0][0].value<Message>(), Message::Config);
        QCOMPARE(l[0][1].toLongLong(), qint64(ConfigOpenFile2Edit));
        // The utility now has two entries: the shutdown and its own configuration message, which
        // came back because it carried no identity.
        QTRY_COMPARE(u.size(), 2);
        QCOMPARE(v.size(), 1); // the viewer does not register the configuration message
        // Bob's utility registers names that begin with "bob", so neither of alice's messages
        // matches.
        QCOMPARE(b.size(), 0);
        QCOMPARE(l.size(), 1);
    }

    // Saving reaches the launcher through a hook: installRereadBroadcast() ties the utility's
    // message object to the settings code, and SaveSettingsAndNotify() calls it after the save.
    void savedSettingsAreAnnounced() {
        auto network = platform::FakeBusNetwork::create();
        platform::FakeMessageBus busU(network), busL(network);
        OrganizerMessages utility(busU, Program::ConfigUtility, "alice");
        OrganizerMessages launcher(busL, Program::Launcher, "alice");
        QSignalSpy l(&launcher, &OrganizerMessages::received);
        installRereadBroadcast(utility);
        OrganizerSettings settings;
        SetOrganizerDefaults(settings);
        QVERIFY(SaveSettingsAndNotify(settings).ok());
        // The hook is global but the message object is local, so it is cleared before the object
        // goes; a later save would otherwise call into a destroyed one.
        settingsHooks().broadcastReread = nullptr;
        QTRY_COMPARE(l.size(), 1);
        QCOMPARE(l[0][0].value<Message>(), Message::RereadConfig);
        QCOMPARE(busU.sent().last().wParam, quint64(0));
    }

    // The same over the real bus, with the user's utility in another process.
    void shutdownAcrossProcesses() {
        const QString user = CurrentUserName();
        platform::SocketMessageBus bus;
        OrganizerMessages launcher(bus, Program::Launcher, user);
        QSignalSpy own(&launcher, &OrganizerMessages::received);

        wayfold_test::Child utility;
        QVERIFY(utility.start(wayfold_test::busPeerPath(),
                              {"listen", messageName(Message::Shutdown, user)}));
        // The child prints "ready" once it listens. A broadcast sent before that could be missed.
        QVERIFY(utility.nextLine().startsWith("ready"));
        QVERIFY(launcher.broadcast(Message::Shutdown, 0, true));
        // The child reports name, wParam and lParam, so the launcher's identity is seen to cross
        // the process border unchanged.
        QCOMPARE(utility.nextLine(), QString("got %1 %2 0")
                                         .arg(messageName(Message::Shutdown, user))
                                         .arg(launcher.identity()));
        // Our own arrival was dropped; a later message without identity is not.
        QVERIFY(launcher.broadcast(Message::Kill));
        // The later message acts as a marker: when it is the only entry, the shutdown sent before
        // it was not delivered to its sender.
        QTRY_COMPARE(own.size(), 1);
        QCOMPARE(own[0][0].value<Message>(), Message::Kill);
    }
};

class TestInstanceSemaphore : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { setNamedSemaphores(nullptr); }

    // The return value says whether this is the first instance, and the handle says whether the
    // caller now holds the name. The two are separate, as the Keep variant shows.
    void firstAndLaterInstances() {
        platform::FakeSemaphores fake;
        setNamedSemaphores(&fake);
        std::unique_ptr<platform::SemaphoreHandle> first, second, launcher;
        QVERIFY(CreateInstanceSemaphore("aliceWayfoldcSemaphore", first));
        QVERIFY(first);
        QVERIFY(!CreateInstanceSemaphore("aliceWayfoldcSemaphore", second));
        QVERIFY(!second); // the utility closes it at once

        // The launcher's variant keeps the existing name alive after the first ends.
        QVERIFY(CreateInstanceSemaphore("aliceWayfoldSemaphore", first));
        // With Keep the call still returns false for a later instance but hands over a handle to
        // the existing semaphore.
        QVERIFY(
            !CreateInstanceSemaphore("aliceWayfoldSemaphore", launcher, ExistingSemaphore::Keep));
        QVERIFY(launcher);
        first.reset();
        QVERIFY(fake.exists("aliceWayfoldSemaphore"));
        // The first holder is gone, yet a new start still counts as a later one because the
        // launcher's handle keeps the name in existence.
        QVERIFY(!CreateInstanceSemaphore("aliceWayfoldSemaphore", second));
        launcher.reset();
        // The name becomes free only when its last handle is released.
        QVERIFY(CreateInstanceSemaphore("aliceWayfoldSemaphore", second));

        // A semaphore that cannot be created counts as the first instance.
        fake.setFailing(true);
        // The result is true although no semaphore was made, so a failure here does not keep a
        // program from starting.
        QVERIFY(CreateInstanceSemaphore("aliceWayfoldVSemaphore", second));
    }

    void processFinderUsesTheInstalledList() {
        platform::FakeProcessList list;
        list.entries = {{7, "Wayfold", "alice"}};
        setProcessList(&list);
        QVERIFY(IsProcessRunning(kLauncherExe, "alice", NameTest::Equal, OwnerTest::SameUser));
        // The process name matches, but the entry belongs to alice, so the search for bob's
        // launcher finds nothing.
        QVERIFY(!IsProcessRunning(kLauncherExe, "bob", NameTest::Equal, OwnerTest::SameUser));
        // The list is a local object, so the finder must let go of it before the test returns.
        setProcessList(nullptr);
    }
};

class TestInstallationCheck : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { setProcessList(nullptr); }

    // An installation is complete when the program runs under its own name and the other two lie
    // in the same folder.
    void variants_data() {
        QTest::addColumn<int>("variant");
        QTest::addColumn<QString>("self");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<bool>("complete");
        const int u = int(InstallationVariant::ConfigUtility);
        const int l = int(InstallationVariant::Launcher);
        const int v = int(InstallationVariant::Viewer);
        const QStringList all{"Wayfold", "Wayfoldc", "Wayfoldv"};
        QTest::newRow("utility") << u << "Wayfoldc" << all << true;
        QTest::newRow("launcher") << l << "Wayfold" << all << true;
        QTest::newRow("viewer") << v << "Wayfoldv" << all << true;
        // Case and the .exe ending are ignored, and both styles of name may be mixed in one
        // folder.
        QTest::newRow("windows names")
            << u << "WAYFOLDC.EXE" << QStringList{"WAYFOLDC.EXE", "wayfold.exe", "Wayfoldv"}
            << true;
        // All three proper names are present here; the row fails only because the running program
        // is called something else.
        QTest::newRow("renamed utility")
            << u << "Wayfoldc-copy" << all + QStringList{"Wayfoldc-copy"} << false;
        QTest::newRow("launcher under the utility's name") << l << "Wayfoldc" << all << false;
        QTest::newRow("utility without viewer")
            << u << "Wayfoldc" << QStringList{"Wayfoldc", "Wayfold"} << false;
        QTest::newRow("launcher without utility")
            << l << "Wayfold" << QStringList{"Wayfold", "Wayfoldv"} << false;
        QTest::newRow("viewer without launcher")
            << v << "Wayfoldv" << QStringList{"Wayfoldv", "Wayfoldc"} << false;
    }
    void variants() {
        QFETCH(int, variant);
        QFETCH(QString, self);
        QFETCH(QStringList, files);
        QFETCH(bool, complete);
        QTemporaryDir dir;
        QVERIFY(makeFiles(dir, files));
        QCOMPARE(installationComplete(InstallationVariant(variant), dir.filePath(self)), complete);
        // Only complete folders go through the full check here, since a failed one asks questions
        // and may open a page, which failedCheck() covers. Messages and the URL opener stay unset
        // because a complete installation has no use for them.
        if (complete) {
            InstallationUser user;
            InstallationCheckServices services;
            services.programPath = dir.filePath(self);
            services.confirm = user.confirm();
            QVERIFY(CheckInstallation(InstallationVariant(variant), services));
            QVERIFY(user.asked.isEmpty());
        }
    }

    // The boxes count both the first question and the launcher's requests to close the utility. A
    // page is expected only when every answer was OK.
    void failedCheck_data() {
        QTest::addColumn<int>("variant");
        QTest::addColumn<QList<BoxResult>>("answers");
        QTest::addColumn<int>("utilityRuns");
        QTest::addColumn<int>("boxes");
        QTest::addColumn<bool>("opensPage");
        const int u = int(InstallationVariant::ConfigUtility);
        const int l = int(InstallationVariant::Launcher);
        QTest::newRow("cancel") << u << QList<BoxResult>{BoxResult::Cancel} << 0 << 1 << false;
        QTest::newRow("ok") << u << QList<BoxResult>{BoxResult::Ok} << 0 << 1 << true;
        // The utility does not wait for itself: although five queries would find it running, there
        // is only the first box.
        QTest::newRow("utility ignores a running utility")
            << u << QList<BoxResult>{BoxResult::Ok} << 5 << 1 << true;
        // The first box reports the damage. Two queries then find the utility and bring one box
        // each, which makes three; the next query finds nothing and the page opens.
        QTest::newRow("launcher waits for the utility")
            << l << QList<BoxResult>{BoxResult::Ok, BoxResult::Ok, BoxResult::Ok} << 2 << 3 << true;
        // The utility would still be found, but Cancel at the third box ends the wait, and no page
        // is opened.
        QTest::newRow("launcher cancels the wait")
            << l << QList<BoxResult>{BoxResult::Ok, BoxResult::Ok, BoxResult::Cancel} << 5 << 3
            << false;
    }
    void failedCheck() {
        QFETCH(int, variant);
        QFETCH(QList<BoxResult>, answers);
        QFETCH(int, utilityRuns);
        QFETCH(int, boxes);
        QFETCH(bool, opensPage);
        UtilityRunsFor processes(utilityRuns);
        setProcessList(&processes);
        auto network = platform::FakeBusNetwork::create();
        platform::FakeMessageBus bus(network);
        // The message object has to belong to the program being tested, since each kind registers
        // its own set of names.
        const Program program = variant == int(InstallationVariant::Launcher)
                                    ? Program::Launcher
                                    : Program::ConfigUtility;
        OrganizerMessages messages(bus, program, "alice");
        QList<QUrl> opened;
        InstallationUser user;
        user.answers = answers;

        InstallationCheckServices services;
        // The folder does not exist and the name fits none of the programs, so the check fails for
        // each variant.
        services.programPath = "/nowhere/renamed";
        services.userName = "alice";
        services.messages = &messages;
        // Records the address and reports success, so no browser is started during the test.
        services.openUrl = [&](const QUrl& url) {
            opened.append(url);
            return true;
        };
        services.confirm = user.confirm();
        QVERIFY(!CheckInstallation(InstallationVariant(variant), services));

        // The boxes the programs make of the questions (OK and Cancel, the kind of the
        // error flag) are tested with them.
        const QList<InstallationQuestion> asked = user.asked;
        QCOMPARE(asked.size(), boxes);
        QCOMPARE(QString::fromLatin1(asked[0].text),
                 QString("ERROR: Wayfold installation on this computer is corrupted.\r\r"
                         "Click OK to open Wayfold download page in web browser or choose "
                         "Cancel to exit."));
        QVERIFY(asked[0].error);
        QCOMPARE(QString::fromLatin1(asked[0].caption), QString("Error"));
        // Only the launcher's rows reach a second box, which is a plain request and not an error.
        if (boxes > 1) {
            QCOMPARE(QString::fromLatin1(asked[1].text),
                     QString("Please close Wayfold Configuration window then click OK to "
                             "continue."));
            QVERIFY(!asked[1].error);
            QCOMPARE(QString::fromLatin1(asked[1].caption), QString("Information"));
        }
        // The launcher asks again only while the utility runs.
        for (qsizetype i = 2; i < asked.size(); ++i)
            QCOMPARE(QString::fromLatin1(asked[i].text), QString::fromLatin1(asked[1].text));
        QCOMPARE(opened.size(), opensPage ? 1 : 0);
        // The shutdown broadcast goes with the page: one message when it opens, none after a
        // Cancel.
        QCOMPARE(bus.sent().size(), opensPage ? 1 : 0);
        if (opensPage) {
            QCOMPARE(opened[0], downloadPage());
            QCOMPARE(bus.sent()[0].name, QString("aliceWayfoldShutdownMessage"));
            // A wParam of 0 marks no sender, so the program that broadcasts the shutdown is not
            // exempt from it.
            QCOMPARE(bus.sent()[0].wParam, quint64(0));
            QCOMPARE(bus.sent()[0].lParam, qint64(0));
        }
    }

    // The page comes from a stored setting, read again at each call, with a built-in default when
    // nothing is stored.
    void downloadPageSetting() {
        QCOMPARE(downloadPage(), QUrl(kDefaultDownloadPage));
        QVERIFY(WriteSettingString(kDownloadPageSetting, "https://downloads.example.org/wf"));
        QCOMPARE(downloadPage(), QUrl("https://downloads.example.org/wf"));
        // Nothing but a web page is opened from the setting.
        QVERIFY(WriteSettingString(kDownloadPageSetting, "file:///etc/passwd"));
        // A refused value leads back to the built-in default, not to the last accepted address.
        QCOMPARE(downloadPage(), QUrl(kDefaultDownloadPage));
    }
};

WAYFOLD_TEST(TestOrganizerMessages)
WAYFOLD_TEST(TestInstanceSemaphore)
WAYFOLD_TEST(TestInstallationCheck)
#include "tst_instances.moc"
