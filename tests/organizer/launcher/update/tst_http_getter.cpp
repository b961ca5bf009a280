/*
 * Exercises the HTTP getter over real loopback sockets, first alone, then through an
 * authenticating proxy, and finally inside the launcher's update check. The getter reports each
 * outcome through one callback, with empty text for failures, so the tests check both that an
 * answer came and what it held. The local server records its requests, which shows what really
 * went over the wire and, just as important, what never arrived. Getter and server share the test
 * thread, so waiting has to keep the event loop turning.
 */
#include "organizer/launcher/update/http_getter.h"
#include "organizer/launcher/update/update_checker.h"
#include "tests/organizer/launcher/launcher_fixture.h"
#include "tests/organizer/launcher/update/loopback_http_server.h"
#include "tests/support/tinyproxy.h"

#include "organizer/core/update/proxy_password.h"
#include "organizer/core/update/version_info.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>

using namespace launcher;
using namespace launcher_test;
using wayfold_test::freeLoopbackPort;
using wayfold_test::Tinyproxy;

namespace {

// An empty text is a legitimate answer meaning failure, so completion needs its own flag;
// otherwise a failed request would look like one still pending.
struct Result {
    bool done = false;
    QByteArray text;
};

// Runs one GET and waits for its answer.
Result fetch(NetworkHttpGetter& getter, const QUrl& url, const ProxySettings& proxy = {},
             int timeoutMs = 20000) {
    Result result;
    getter.get(url, proxy, [&result](const QByteArray& text) {
        result.done = true;
        result.text = text;
    });
    QElapsedTimer clock;
    clock.start();
    // Pumping events lets the loopback server in this same thread accept and answer; a blocking
    // wait would stall both ends until the timeout.
    while (!result.done && clock.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return result;
}

QByteArray validReply() {
    // Builds one section for each of three names, such as "[Wayfold]" to "[/Wayfold]", with bare
    // line feeds. Comparisons with stored text therefore go through joinLinesCrLf first.
    QByteArray text;
    for (const char* name : {"Zentyr", "Wayfold", "ZYSEdit"})
        text += "[" + QByteArray(name) +
                "]\nVersion=9.1\nReleased=today\nDownloadId=5\n- news\n[/" + name + "]\n";
    return text;
}

} // namespace

class HttpGetterTest : public QObject {
    Q_OBJECT
private slots:
    // Qt calls this before every test function and data row, so no test inherits a password key
    // file left by an earlier one.
    void init() { QFile::remove(organizer::passwordKeyPath()); }

    void directAnswers_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("ok") << 200 << QByteArray("[Zentyr]\r\n") << QByteArray("[Zentyr]\r\n");
        // The body of an error answer is dropped, so an error page can never be taken for version
        // text.
        QTest::newRow("not found is a failure") << 404 << QByteArray("missing") << QByteArray();
        QTest::newRow("server error") << 500 << QByteArray("oops") << QByteArray();
        QTest::newRow("empty body") << 200 << QByteArray() << QByteArray();
    }
    void directAnswers() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, text);
        LoopbackHttpServer server;
        server.status = status;
        server.body = body;
        NetworkHttpGetter getter;
        const Result r = fetch(getter, QUrl(server.base() + "ver_info.php?t=4.7&l=2&e=0&u=3"));
        QVERIFY(r.done);
        QCOMPARE(r.text, text);
        // Exactly one request, also for 404 and 500: the getter itself does not retry.
        QCOMPARE(server.requests.size(), 1);
        QVERIFY(server.requests[0].startsWith("GET /ver_info.php?t=4.7&l=2&e=0&u=3 HTTP/1.1"));
    }

    void refusedConnectionIsEmpty() {
        NetworkHttpGetter getter;
        const Result r =
            fetch(getter, QUrl(QStringLiteral("http://127.0.0.1:%1/x").arg(freeLoopbackPort())));
        QVERIFY(r.done);
        QVERIFY(r.text.isEmpty());
    }

    void oversizedReplyIsCappedAndInvalid() {
        LoopbackHttpServer server;
        server.body = validReply() + QByteArray(organizer::kMaxVersionReplySize * 2, 'x');
        NetworkHttpGetter getter;
        const Result r = fetch(getter, QUrl(server.base()));
        QVERIFY(r.done);
        // The getter keeps one byte more than the limit, so a cut reply remains distinguishable
        // from one that exactly fills it.
        QCOMPARE(r.text.size(), organizer::kMaxVersionReplySize + 1);
        QVERIFY(!organizer::IsVersionReplyValid(organizer::joinLinesCrLf(r.text)));
    }

    void silentServerTimesOut() {
        LoopbackHttpServer server;
        server.silent = true;
        NetworkHttpGetter getter;
        QElapsedTimer clock;
        clock.start();
        // The helper's limit is raised to 60 seconds so that the getter's own timeout ends the
        // wait; if the helper gave up first, done would be false.
        const Result r = fetch(getter, QUrl(server.base()), {}, 60000);
        QVERIFY(r.done);
        QVERIFY(r.text.isEmpty());
        // The lower bound shows that the empty answer came from the timeout and not from an early
        // failure; 500 ms are allowed for timer tolerance.
        QVERIFY(clock.elapsed() >= kTransferTimeoutMs - 500);
    }

    // Through Debian's tinyproxy with basic authentication: the stored password is
    // deciphered for the proxy; a wrong or unreadable one gets no answer.
    void namedProxyWithPassword() {
        Tinyproxy proxy;
        if (!proxy.start("wayuser", "pr0xy-pass"))
            QSKIP("tinyproxy is not installed or did not start");
        LoopbackHttpServer server;
        server.body = validReply();
        const auto stored = organizer::EncryptStoredPassword(QByteArray("pr0xy-pass"));
        QVERIFY(stored);
        ProxySettings settings{ProxyNamed, "127.0.0.1", proxy.port, "wayuser", *stored};
        NetworkHttpGetter getter;
        Result r = fetch(getter, QUrl(server.base() + "ver_info.php?u=1"), settings);
        QVERIFY(r.done);
        QCOMPARE(r.text, validReply());
        QCOMPARE(server.requests.size(), 1);
        // The proxy passes the request on; the credentials stay with it.
        QVERIFY(!server.requests[0].contains("Proxy-Authorization"));

        // This password is enciphered properly and so can be deciphered; it is the proxy that
        // turns it down. The next case fails earlier, at deciphering.
        settings.storedPassword = *organizer::EncryptStoredPassword(QByteArray("wrong"));
        r = fetch(getter, QUrl(server.base()), settings);
        QVERIFY(r.done);
        QVERIFY(r.text.isEmpty());

        settings.storedPassword = QByteArray(1024, 'A'); // does not decipher
        r = fetch(getter, QUrl(server.base()), settings);
        QVERIFY(r.done);
        QVERIFY(r.text.isEmpty());
        // Still the single request from the successful fetch: neither bad password reached the
        // server, not even by falling back to a direct connection.
        QCOMPARE(server.requests.size(), 1);

        // Without a proxy the same getter goes direct again.
        r = fetch(getter, QUrl(server.base()));
        // The getter has just used a proxy, so this proves that proxy settings belong to one call
        // and do not stick to the object.
        QCOMPARE(r.text, validReply());
    }

    // The launcher's check end to end over loopback: the reply is fetched, stored and
    // announced.
    void checkAgainstLoopbackSite() {
        // Old settings are cleared and the new ones written before the form and checker are
        // created, so whatever these read at creation is already in place.
        resetSettings();
        LoopbackHttpServer server;
        server.body = validReply();
        auto key = organizerKey();
        QVERIFY(key.writeString("ShowWelcomeBalloon", "no"));
        QVERIFY(key.writeString("UpdateSite", server.base().toLatin1() + "wf"));
        QVERIFY(key.writeInteger("Counter", 7));
        LauncherFixture f;
        UpdateChecker checker(*f.form, f.services(), std::make_unique<NetworkHttpGetter>());
        f.form->FormCreate();
        checker.FormCreate();
        // The spy must exist before the check starts, or an early signal would be lost. The
        // timer's handler is then called directly, which spares the test the real delay.
        QSignalSpy done(&checker, &UpdateChecker::checkDone);
        checker.HTTPGet10MinRetryTimerTimer();
        QVERIFY(done.wait(30000));
        QCOMPARE(server.requests.size(), 1);
        // Counter 7 appears as u=7, and a slash is added between the site's "wf" and the script
        // name. The closing space ends the address, so u=70 or a further parameter would fail.
        QVERIFY(server.requests[0].startsWith("GET /wf/ver_info.php?t=0&l=0&e=0&u=7 "));
        QCOMPARE(organizer::ReadSettingString("VersionInfo"),
                 organizer::joinLinesCrLf(validReply()));
        QVERIFY(f.item("pmnUpgrade")->isVisible());
        QVERIFY(f.tray.balloons.last().body.startsWith("\rUpgrades available from 127.0.0.1"));
    }
};

WAYFOLD_TEST(HttpGetterTest)
#include "tst_http_getter.moc"
