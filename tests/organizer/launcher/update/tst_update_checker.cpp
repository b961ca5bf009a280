/*
 * Runs UpdateChecker against a faked launcher, message network and HTTP getter, and checks what it
 * requests, stores, announces and starts. Settings and program files are laid out first, then a
 * CheckerRig is built and its create runs the start-up code. A check begins from the retry timer,
 * from a timer handler called directly, or from a Check4Updates message. FakeGetter answers inside
 * get unless told to hold, so results of a direct call can be compared at once, while messages to
 * the viewer pass through the event loop and have to be waited for.
 */
#include "organizer/launcher/update/update_checker.h"
#include "tests/organizer/launcher/launcher_fixture.h"
#include "tests/support/fakes/fake_message_bus.h"

#include "organizer/core/update/version_info.h"

#include <QFile>
#include <QSignalSpy>
#include <QUrlQuery>

using namespace launcher;
using namespace launcher_test;
using organizer::Message;

namespace {

// Answers each request with the next scripted reply, at once or when told.
class FakeGetter final : public HttpGetter {
public:
    // Logs the request before answering, so held requests are counted too. When the scripted list
    // has run out the answer is an empty reply, which the checker takes as a failed check.
    void get(const QUrl& url, const ProxySettings& proxy, Done done) override {
        urls.append(url);
        proxies.append(proxy);
        if (hold) {
            held = std::move(done);
            return;
        }
        done(replies.isEmpty() ? QByteArray() : replies.takeFirst());
    }
    // Needs a held request. The callback is moved out and the slot emptied before the call, so a
    // request made from within the callback can be held in its turn without being wiped
    // afterwards.
    void release(const QByteArray& text) {
        Done d = std::move(held);
        held = nullptr;
        d(text);
    }
    QList<QByteArray> replies;
    QList<QUrl> urls;
    QList<ProxySettings> proxies;
    bool hold = false;
    Done held;
};

// Builds one product's block of a version reply with lines ended by CR LF. The release date is
// fixed, which lets the balloon text be compared word for word.
QByteArray section(const QByteArray& name, const QByteArray& version, const QByteArray& id) {
    return "[" + name + "]\r\nVersion=" + version + "\r\nReleased=2024-05-01\r\nDownloadId=" + id +
           "\r\n- changes\r\n[/" + name + "]\r\n";
}

// Installed: Zentyr 4.7, Wayfold 2.1, no editor.
QByteArray replyWith(const QByteArray& zentyr, const QByteArray& wayfold = "2.1") {
    return section("Zentyr", zentyr, "11") + section("Wayfold", wayfold, "12") +
           section("ZYSEdit", "1.2", "13");
}

// A failed open marks the test as failed, but QVERIFY returns only from this helper and the caller
// runs on. An existing file is replaced, and the bytes are flushed when the file object goes out
// of scope.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

struct CheckerRig {
    explicit CheckerRig(LauncherStartState start = {}) : launcher(start) {
        auto fake = std::make_unique<FakeGetter>();
        // Ownership moves into the checker below, so this pointer may be used only while the
        // checker keeps the getter.
        getter = fake.get();
        // A second bus on the launcher's network plays the viewer process. Messages other than Ver
        // are dropped, so viewerGot can be compared as a whole list.
        viewerBus = std::make_unique<platform::FakeMessageBus>(launcher.network);
        viewer = std::make_unique<organizer::OrganizerMessages>(
            *viewerBus, organizer::Program::Viewer, QStringLiteral("tester"));
        QObject::connect(viewer.get(), &organizer::OrganizerMessages::received,
                         [this](Message m, qint64 l) {
                             if (m == Message::Ver)
                                 viewerGot << l;
                         });
        checker =
            std::make_unique<UpdateChecker>(*launcher.form, launcher.services(), std::move(fake));
    }
    // The form is set up before the checker, which works on the form's timers and menu. Balloons
    // shown during start-up are thrown away so that tests count only those of the checks.
    void create() {
        launcher.form->FormCreate();
        checker->FormCreate();
        launcher.tray.balloons.clear();
    }
    QByteArray stored() const { return organizer::ReadSettingString("VersionInfo"); }
    bool upgradeItemVisible() const { return launcher.item("pmnUpgrade")->isVisible(); }
    QString lastBalloon() const {
        return launcher.tray.balloons.isEmpty() ? QString() : launcher.tray.balloons.last().body;
    }
    // The spy counts only signals that arrive during wait, so this relies on the broadcast being
    // delivered by the event loop and not inside the call. ManualCheck must be false again once
    // the check is done, or the next automatic reply would be handled as one the user asked for.
    void manualCheck() {
        QSignalSpy done(checker.get(), &UpdateChecker::checkDone);
        launcher.utility->broadcast(Message::Check4Updates);
        QVERIFY(done.wait(10000));
        QVERIFY(!launcher.form->ManualCheck);
    }

    // Declared first and so destroyed last: the checker refers to the launcher's form, and the
    // viewer's bus to its network. The viewer in turn goes before the bus it uses.
    LauncherFixture launcher;
    FakeGetter* getter = nullptr;
    std::unique_ptr<platform::FakeMessageBus> viewerBus;
    std::unique_ptr<organizer::OrganizerMessages> viewer;
    QList<qint64> viewerGot;
    std::unique_ptr<UpdateChecker> checker;
};

const QString kBalloonPrefix = QStringLiteral("\r");

} // namespace

class UpdateCheckerTest : public QObject {
    Q_OBJECT

    QString programFolder() const { return wayfold_test::sandboxFolder() + "/programs"; }

private slots:
    // Settings and the program folder are rebuilt before each test. A viewer file left by an
    // earlier test would otherwise be found by one that expects the viewer to be missing.
    void init() {
        resetSettings();
        QDir(programFolder()).removeRecursively();
        QDir().mkpath(programFolder());
        auto key = organizerKey();
        QVERIFY(key.writeString("ShowWelcomeBalloon", "no"));
        // The length of 16 is given because the literal holds zero bytes; without it the array
        // would end after the first four. The version read from this file is expected to be 4.7.
        QByteArray pe = "MZ" + QByteArray(64, '\0') +
                        QByteArray("\xBD\x04\xEF\xFE\x00\x00\x01\x00\x07\x00\x04\x00\0\0\0\0", 16);
        writeFile(programFolder() + "/zyview.exe", pe);
        QVERIFY(key.writeString("Path2Zentyr", QFile::encodeName(programFolder() + "/zyview.exe")));
        writeFile(programFolder() + "/Wayfold", "\x01WAYFOLD-FILE-VERSION=2.1.0.0\x01");
        QVERIFY(key.writeInteger("Counter", 41));
        // A loopback address: the fake getter answers in its place, and its host is the site name
        // expected in the balloons.
        QVERIFY(key.writeString("UpdateSite", "http://127.0.0.1:9/site/"));
    }

    void startSetsVersionsAndAddress() {
        CheckerRig r;
        r.create();
        const organizer::ProductList& p = r.checker->products();
        QCOMPARE(p[0].InstalledVersion, QByteArray("4.7"));
        QCOMPARE(p[1].InstalledVersion, QByteArray("2.1"));
        QCOMPARE(p[2].InstalledVersion, QByteArray("N/A"));
        // A product that is not installed is N/A in the list but goes into the address as 0, here
        // the editor's e=0.
        QCOMPARE(r.checker->updateUrl().toString(),
                 QStringLiteral("http://127.0.0.1:9/site/ver_info.php?t=4.7&l=2.1&e=0"));
        QVERIFY(!r.upgradeItemVisible());
        QVERIFY(!r.launcher.form->timers.upgradeNotice.isActive()); // nothing stored
    }

    void newerVersionIsStoredAndAnnounced() {
        CheckerRig r;
        r.create();
        r.getter->replies << replyWith("4.64").replace("\r\n", "\n");
        // The retry timer is already running after create; a new interval restarts it, so the
        // first automatic check comes after a millisecond.
        r.launcher.form->timers.updateRetry.setInterval(1);
        QTRY_COMPARE(r.getter->urls.size(), 1);
        // The value comes from the Counter setting written in init.
        QCOMPARE(QUrlQuery(r.getter->urls[0]).queryItemValue("u"), QStringLiteral("41"));
        QCOMPARE(r.stored(), replyWith("4.64")); // lines ended by CR LF
        QVERIFY(r.upgradeItemVisible());
        // Only Zentyr is listed: Wayfold's version equals the installed one, and the editor in the
        // reply is not installed, so neither counts as an upgrade.
        QCOMPARE(r.lastBalloon(),
                 kBalloonPrefix +
                     "Upgrade available from 127.0.0.1\r\r  Zentyr 4.64 released on 2024-05-01\r"
                     "\rClick here for more details.");
        QCOMPARE(r.launcher.form->timers.upgradeNotice.property("tag").toInt(), 1);
        QVERIFY(r.viewerGot.isEmpty()); // no viewer runs
        QVERIFY(!r.launcher.form->timers.updateRetry.isActive());

        // The balloon opens the viewer.
        writeFile(programFolder() + "/Wayfoldv", "viewer");
        emit r.launcher.tray.balloonClicked();
        QCOMPARE(r.launcher.started.size(), 1);
        QCOMPARE(r.launcher.started[0].program, programFolder() + "/Wayfoldv");
        QCOMPARE(r.launcher.started[0].arguments, QStringList{"-show"});

        // The same reply again changes nothing and says nothing.
        r.launcher.tray.balloons.clear();
        r.getter->replies << replyWith("4.64");
        // The handler is called directly and the reply arrives inside it, so no wait is needed
        // before the counts are compared.
        r.checker->Delay72HoursTimerTimer();
        QCOMPARE(r.getter->urls.size(), 2);
        QVERIFY(r.launcher.tray.balloons.isEmpty());
        QCOMPARE(r.launcher.started.size(), 1);

        // A running viewer re-reads the newer reply.
        r.launcher.running << "wayfoldv.exe";
        r.getter->replies << replyWith("4.70");
        r.checker->Delay72HoursTimerTimer();
        // After an automatic check the viewer is told only to re-read, not to come to the front.
        QTRY_COMPARE(r.viewerGot, QList<qint64>{organizer::VerReread});
        QCOMPARE(r.stored(), replyWith("4.70"));
    }

    // Automatic checks try three times on an invalid reply, never again on an empty one;
    // a manual check reports both at once.
    void failedChecks_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("manual");
        QTest::addColumn<int>("attempts");
        QTest::addColumn<bool>("errorBalloon");
        QTest::newRow("invalid, automatic")
            << QByteArray("<html>busy</html>") << false << 3 << false;
        QTest::newRow("empty, automatic") << QByteArray() << false << 1 << false;
        QTest::newRow("invalid, manual") << QByteArray("<html>busy</html>") << true << 1 << true;
        QTest::newRow("empty, manual") << QByteArray() << true << 1 << true;
        // Zentyr 4.64 alone would be an upgrade, but one malformed id in Wayfold's block makes the
        // whole reply invalid, so it is retried like the HTML page.
        QTest::newRow("bad download id, automatic")
            << replyWith("4.64").replace("DownloadId=12", "DownloadId=12&go=evil") << false << 3
            << false;
    }
    void failedChecks() {
        QFETCH(QByteArray, reply);
        QFETCH(bool, manual);
        QFETCH(int, attempts);
        QFETCH(bool, errorBalloon);
        // This text must survive each kind of failure, which shows that a bad reply does not
        // replace the stored one.
        QVERIFY(organizerKey().writeString("VersionInfo", "old"));
        CheckerRig r;
        r.create();
        // More replies than the three attempts allowed, so a surplus attempt would get the same
        // reply and not the empty one given by an exhausted list.
        for (int i = 0; i < 5; ++i)
            r.getter->replies << reply;
        r.launcher.form->timers.updateRetry.setInterval(1);
        if (manual) {
            // Without this the automatic check would run too, and the single manual attempt could
            // not be told from it.
            r.launcher.form->timers.updateRetry.stop();
            r.manualCheck();
            QCOMPARE(r.launcher.tray.balloons.first().body,
                     kBalloonPrefix + kCheckingUpdatesBalloonText);
        } else {
            // This wait ends as soon as the count is reached, so it cannot notice an attempt too
            // many; the pause and second count below do.
            QTRY_COMPARE(r.getter->urls.size(), attempts);
            QTRY_VERIFY(!r.launcher.form->timers.updateRetry.isActive());
        }
        QTest::qWait(50); // a fourth attempt would come within a millisecond
        QCOMPARE(r.getter->urls.size(), attempts);
        QCOMPARE(r.stored(), QByteArray("old"));
        // A manual check or an empty reply ends with the notice timer's tag at 1; three invalid
        // automatic replies leave it at 0.
        QCOMPARE(r.launcher.form->timers.upgradeNotice.property("tag").toInt(),
                 manual || reply.isEmpty() ? 1 : 0);
        const QString error = kBalloonPrefix +
                              "Error retrieving version information from 127.0.0.1. \r\r"
                              "Please check Wayfold proxy setting or try again later.";
        QCOMPARE(r.lastBalloon() == error, errorBalloon);
        QVERIFY(r.launcher.started.isEmpty());
        // A new series starts over.
        r.getter->replies = {replyWith("4.64")};
        r.checker->Delay72HoursTimerTimer();
        QCOMPARE(r.stored(), replyWith("4.64"));
        QCOMPARE(r.launcher.form->timers.updateRetry.property("tag").toInt(), 0);
    }

    void manualCheckOpensTheViewerEvenForTheSameReply() {
        QVERIFY(organizerKey().writeString("VersionInfo", replyWith("4.7")));
        CheckerRig r;
        r.create();
        // The reply equals the stored one and offers nothing new, so whatever opens the viewer
        // here is due to the manual check alone.
        r.getter->replies << replyWith("4.7");
        r.manualCheck();
        // No viewer beside the launcher: its error box.
        QCOMPARE(platform::box_test::records().size(), 1);
        QCOMPARE(platform::box_test::records()[0].text, QString(kViewerMissingText));
        QVERIFY(!r.launcher.tray.balloonShown); // the check's balloon is hidden

        // The viewer is found with the .exe ending here and without it in other tests.
        writeFile(programFolder() + "/Wayfoldv.exe", "viewer");
        r.getter->replies << replyWith("4.7");
        r.manualCheck();
        QCOMPARE(r.launcher.started.size(), 1);
        QCOMPARE(r.launcher.started[0].arguments, QStringList{"-show"});

        // A running viewer re-reads and comes to the front after a manual check, and only
        // comes to the front from the menu.
        r.launcher.running << "wayfoldv.exe";
        r.getter->replies << replyWith("4.7");
        r.manualCheck();
        QTRY_COMPARE(r.viewerGot, QList<qint64>{organizer::VerRereadAndFront});
        r.launcher.item("pmnUpgrade")->trigger();
        QTRY_COMPARE(r.viewerGot.size(), 2);
        QCOMPARE(r.viewerGot[1], qint64(organizer::VerComeToFront));
        // Still the one start from before: a running viewer gets messages and is not started
        // again.
        QCOMPARE(r.launcher.started.size(), 1);
    }

    void checksOffAskNothingUnlessAsked() {
        QVERIFY(organizerKey().writeInteger("CheckUpdates", 0));
        CheckerRig r;
        r.create();
        // The handler runs but must leave without a request, since CheckUpdates is 0.
        r.checker->HTTPGet10MinRetryTimerTimer();
        QVERIFY(r.getter->urls.isEmpty());
        r.getter->replies << replyWith("4.64");
        r.manualCheck();
        QCOMPARE(r.getter->urls.size(), 1);
        QCOMPARE(r.stored(), replyWith("4.64"));
        QVERIFY(!r.upgradeItemVisible()); // automatic checks are off
    }

    void oneRequestAtATime() {
        CheckerRig r;
        r.create();
        r.getter->hold = true;
        r.checker->HTTPGet10MinRetryTimerTimer();
        // The first request is still unanswered, so this second trigger must be dropped.
        r.checker->Delay72HoursTimerTimer();
        QCOMPARE(r.getter->urls.size(), 1);
        // Asked for by the user while the automatic request is out: its reply answers.
        r.launcher.utility->broadcast(Message::Check4Updates);
        QTRY_VERIFY(r.launcher.form->ManualCheck);
        QCOMPARE(r.getter->urls.size(), 1);
        // Written before the release, because the reply is handled inside release and the viewer
        // is looked up then.
        writeFile(programFolder() + "/Wayfoldv", "viewer");
        r.getter->release(replyWith("4.7"));
        // Version 4.7 is no upgrade, so the start shows that the request sent automatically was
        // finished as a manual one.
        QCOMPARE(r.launcher.started.size(), 1);
        QVERIFY(!r.launcher.form->ManualCheck);
    }

    void storedReplyGivesTheNoticeAfterStart() {
        QVERIFY(organizerKey().writeString("VersionInfo", replyWith("4.64")));
        CheckerRig r;
        r.create();
        QVERIFY(r.upgradeItemVisible());
        QVERIFY(r.launcher.form->timers.upgradeNotice.isActive());
        // Three minutes in milliseconds. The handler is called directly below so that the test
        // need not wait for them.
        QCOMPARE(r.launcher.form->timers.upgradeNotice.interval(), 180000);
        // Waits while the information pop-up is open.
        bool popupOpen = true;
        r.checker->informationPopupOpen = [&] { return popupOpen; };
        // With the pop-up open the handler shows nothing and leaves the timer running, so the
        // notice is put off and not lost.
        r.checker->NewVerCheckTimerTimer();
        QVERIFY(r.launcher.form->timers.upgradeNotice.isActive());
        QVERIFY(r.launcher.tray.balloons.isEmpty());
        popupOpen = false;
        r.checker->NewVerCheckTimerTimer();
        QVERIFY(!r.launcher.form->timers.upgradeNotice.isActive());
        QCOMPARE(r.launcher.tray.balloons.size(), 1);
        QVERIFY(r.lastBalloon().contains("Zentyr 4.64"));
        // Once per run.
        r.checker->NewVerCheckTimerTimer();
        QCOMPARE(r.launcher.tray.balloons.size(), 1);
    }

    void invalidStoredReplyIsIgnored() {
        // Version 9 is above the installed 4.7, but the block has no date, id or closing line.
        // NewVersion must therefore stay empty instead of taking the 9.
        QVERIFY(organizerKey().writeString("VersionInfo", "[Zentyr]\r\nVersion=9\r\n"));
        CheckerRig r;
        r.create();
        QVERIFY(!r.upgradeItemVisible());
        QVERIFY(!r.launcher.form->timers.upgradeNotice.isActive());
        QCOMPARE(r.checker->products()[0].NewVersion, QByteArray());
    }

    void namedProxyIsHandedOver() {
        auto key = organizerKey();
        QVERIFY(key.writeInteger("ProxyType", 2));
        QVERIFY(key.writeString("ProxyHostName", "127.0.0.1"));
        QVERIFY(key.writeInteger("ProxyPort", 3128));
        QVERIFY(key.writeString("ProxyUserName", "user"));
        QVERIFY(key.writeString("ProxyPwd", "ABCD"));
        CheckerRig r;
        r.create();
        r.checker->HTTPGet10MinRetryTimerTimer();
        QCOMPARE(r.getter->proxies.size(), 1);
        QCOMPARE(r.getter->proxies[0].type, int(ProxyNamed));
        QCOMPARE(r.getter->proxies[0].host, QByteArray("127.0.0.1"));
        QCOMPARE(r.getter->proxies[0].port, 3128);
        QCOMPARE(r.getter->proxies[0].user, QByteArray("user"));
        // The password is handed on exactly as the setting holds it; the checker does not convert
        // it.
        QCOMPARE(r.getter->proxies[0].storedPassword, QByteArray("ABCD"));
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its generated moc code has to be included
// below.
WAYFOLD_TEST(UpdateCheckerTest)
#include "tst_update_checker.moc"
