/*
 * Tests the rules behind the version window without creating the window: which row is bold or
 * offers an install, what the change log says, where the buttons stand, what is read from the
 * settings, and how an install proceeds. Most rules are plain calls compared with expected values.
 * The install tests pass in scripted processes and answers, which also record the questions, pages
 * and shutdown in the order they came. The settings tests write real files and a real store in the
 * sandbox folder and settings key.
 */
#include "organizer/viewer/viewer_rules.h"
#include "tests/support/wayfold_test.h"

#include "organizer/core/settings/settings_store.h"
#include "platform/registry.h"
#include "tests/support/store_faults.h"

#include <QDir>
#include <QFile>

using namespace viewer;
using platform::BoxButtons;
using platform::BoxKind;
using platform::BoxResult;
using platform::NameTest;
using platform::OwnerTest;

namespace {

// Fills in just the three fields the row state is tested on. The installed number is given in its
// full form, not as the shorter text a user sees; the id defaults to a usable one.
organizer::rProduct product(const QByteArray& installedNumber, const QByteArray& latest,
                            const QByteArray& id = "5") {
    organizer::rProduct p;
    p.installedNumber = installedNumber;
    p.NewVersion = latest;
    p.DownloadId = id;
    return p;
}

// Scripted processes and answers; records what was asked and opened.
struct FakeInstall {
    QSet<QString> running; // "exe/test/owner"
    // Answers are used up from the front. Once the list is empty the reply is OK, so rows without
    // answers describe a user who agrees to everything.
    QList<BoxResult> answers;
    QStringList asked;
    QList<QUrl> opened;
    // Shared by the page and the shutdown, because their order relative to each other is what the
    // tests check; two separate lists would lose it.
    QStringList order;
    int closeAfterAsks = -1; // this user's program closes after this many questions
    bool openFails = false;  // the desktop cannot open the page

    // The returned functions point back into this object, so it must outlive them.
    InstallServices services() {
        InstallServices s;
        s.isRunning = [this](const QString& exe, NameTest name, OwnerTest owner) {
            // Ends the same user's programs once enough boxes were shown. With 2, the program is
            // seen running at 0 and 1 questions and as closed at 2. Another user's programs are
            // not affected, and -1 turns this off.
            if (owner == OwnerTest::SameUser && closeAfterAsks >= 0 &&
                asked.size() >= closeAfterAsks)
                return false;
            // The lookup compares the whole key, so the fake applies no name matching of its own.
            // A row must list the same name, test and owner that the rule asks about.
            return running.contains(
                QStringLiteral("%1/%2/%3").arg(exe).arg(int(name)).arg(int(owner)));
        };
        // The text is noted before the answer is taken, so a cancelled question is recorded as
        // well.
        s.ask = [this](BoxKind, const QByteArray& text, BoxButtons) {
            asked << QString::fromLatin1(text);
            return answers.isEmpty() ? BoxResult::Ok : answers.takeFirst();
        };
        s.broadcastShutdown = [this] { order << "shutdown"; };
        s.openUrl = [this](const QUrl& url) {
            opened << url;
            order << "open";
            return !openFails;
        };
        return s;
    }
};

// Must build the same text as the lookup in FakeInstall; if the two differ, a listed program would
// look as if it were not running.
QString proc(const char* exe, NameTest name, OwnerTest owner) {
    return QStringLiteral("%1/%2/%3").arg(QLatin1String(exe)).arg(int(name)).arg(int(owner));
}

} // namespace

class ViewerRulesTest : public QObject {
    Q_OBJECT
private slots:
    void rowState_data() {
        QTest::addColumn<QByteArray>("installed");
        QTest::addColumn<QByteArray>("latest");
        QTest::addColumn<QByteArray>("id");
        QTest::addColumn<bool>("installedBold");
        QTest::addColumn<bool>("install");
        QTest::addColumn<QByteArray>("label");
        // Groups are compared as numbers, not as decimals: 7 is less than 64, so 4.7 is the older
        // version and an install is offered.
        QTest::newRow("older installed") << QByteArray("4.7.0.0") << QByteArray("4.64")
                                         << QByteArray("5") << false << true << QByteArray("4.64");
        QTest::newRow("newer installed") << QByteArray("5.0.0.0") << QByteArray("4.64")
                                         << QByteArray("5") << true << false << QByteArray("4.64");
        QTest::newRow("same") << QByteArray("4.64.0.0") << QByteArray("4.64") << QByteArray("5")
                              << false << false << QByteArray("4.64");
        // An installed number of zeros stands for a program that is absent, so even version 1 is
        // newer.
        QTest::newRow("not installed, any version")
            << QByteArray("0.0.0.0") << QByteArray("1") << QByteArray("5") << false << true
            << QByteArray("1");
        // Without digits the latest version is not newer than 0, so nothing is offered despite the
        // download id; the label still shows the text as it came.
        QTest::newRow("not installed, version without digits")
            << QByteArray("0") << QByteArray("soon") << QByteArray("5") << false << false
            << QByteArray("soon");
        QTest::newRow("build shown as minor is still older")
            << QByteArray("1.0.0.5") << QByteArray("1.5") << QByteArray("5") << false << true
            << QByteArray("1.5");
        // A difference in the fourth group of the reply alone does not count: 1.2.3 equals 1.2.3,
        // so neither version is marked as newer.
        QTest::newRow("fourth group in the reply")
            << QByteArray("1.2.3.0") << QByteArray("1.2.3.9") << QByteArray("5") << false << false
            << QByteArray("1.2.3.9");
        // A newer version without an id has no page to open, so the link stays off and the latest
        // version is not set in bold either.
        QTest::newRow("no download id") << QByteArray("1.0.0.0") << QByteArray("2") << QByteArray()
                                        << false << false << QByteArray("2");
        // With no latest version the installed one wins the comparison and is bold, while the
        // empty text is shown as Unknown.
        QTest::newRow("nothing stored") << QByteArray("1.0.0.0") << QByteArray() << QByteArray()
                                        << true << false << QByteArray("Unknown");
    }
    void rowState() {
        QFETCH(QByteArray, installed);
        QFETCH(QByteArray, latest);
        QFETCH(QByteArray, id);
        QFETCH(bool, installedBold);
        QFETCH(bool, install);
        QFETCH(QByteArray, label);
        const RowState row = productRowState(product(installed, latest, id));
        QCOMPARE(row.installedBold, installedBold);
        QCOMPARE(row.installEnabled, install);
        // The latest version is bold exactly when the install is offered, so one column serves
        // both checks.
        QCOMPARE(row.latestBold, install);
        QCOMPARE(row.latest, label);
    }

    void changeLogTexts() {
        organizer::ProductList products = organizer::newProductList();
        // Just one product gets a log, so the others show the replacement text with their own
        // names. The log itself comes back unchanged, line ends included.
        products[1].ChangeLog = "- new\r\n";
        QCOMPARE(changeLogText(products, 0),
                 QByteArray("Zentyr change log is not available. Please check again later."));
        QCOMPARE(changeLogText(products, 1), QByteArray("- new\r\n"));
        QCOMPARE(changeLogText(products, 2),
                 QByteArray("ZYSEditor change log is not available. Please check again later."));
        // Emptying the log again must bring back the replacement text, so the result follows the
        // list's present content.
        products[1].ChangeLog.clear();
        QCOMPARE(changeLogText(products, 1),
                 QByteArray("Wayfold change log is not available. Please check again later."));
    }

    // The check remembers what it was given: asking twice with the same bytes says yes and then
    // no. An object that has seen nothing differs from one that has seen an empty reply, as the
    // first two calls show.
    void shownReply() {
        ShownReply shown;
        QVERIFY(shown.changes(QByteArray())); // the first one always counts
        QVERIFY(!shown.changes(QByteArray()));
        QVERIFY(shown.changes("a"));
        QVERIFY(!shown.changes("a"));
        QVERIFY(shown.changes("b"));
    }

    void buttonPlaces_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("refreshX");
        QTest::addColumn<int>("closeX");
        // An odd width rounds down: 525 / 2 gives 262, so Refresh starts at 179 and Close at 270.
        // For 800 the places are 317 and 408.
        QTest::newRow("525") << 525 << 262 - 8 - 75 << 262 + 8;
        QTest::newRow("800") << 800 << 400 - 8 - 75 << 408;
    }
    void buttonPlaces() {
        QFETCH(int, width);
        QFETCH(int, refreshX);
        QFETCH(int, closeX);
        const StatusButtonPlaces p = placeStatusButtons(QSize(width, 40), QSize(75, 24));
        QCOMPARE(p.refresh, QRect(refreshX, 8, 75, 24));
        QCOMPARE(p.close, QRect(closeX, 8, 75, 24));
    }

    void settingsAndInstalledVersions() {
        (void)platform::RegistryKey::deleteKey(organizer::kOrganizerKeyPath);
        // A folder of its own, emptied first, keeps files left by an earlier run from being taken
        // for installed programs.
        const QString folder = wayfold_test::sandboxFolder() + "/viewer-rules";
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        const auto write = [&](const QString& name, const QByteArray& bytes) {
            QFile f(folder + "/" + name);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        };
        write("zyview.exe", "\x01WAYFOLD-FILE-VERSION=4.64.0.0\x01");
        write("Wayfold", "\x01WAYFOLD-FILE-VERSION=2.0.0.7\x01");
        // This file exists and carries a version, so when the editor still comes out as Unknown,
        // the reason is its name and not a missing file.
        write("zysedit.exe.bak", "\x01WAYFOLD-FILE-VERSION=1.0.0.0\x01");
        // Nothing stored: the key is not made by reading it.
        ViewerSettings s = ReadViewerSettings();
        // Reading must leave the store untouched, so the key, deleted at the start, still does not
        // exist.
        QVERIFY(!platform::RegistryKey::keyExists(organizer::kOrganizerKeyPath));
        QVERIFY(s.VersionInfo.isEmpty());

        platform::RegistryKey key(organizer::kOrganizerKeyPath, true);
        QVERIFY(key.writeString("Path2Zentyr", QFile::encodeName(folder + "/zyview.exe")));
        // Not ending in "zysedit.exe": not taken, and no fall-back.
        QVERIFY(key.writeString("Path2ZYSEditor", QFile::encodeName(folder + "/zysedit.exe.bak")));
        QVERIFY(key.writeString("VersionInfo", "stored"));
        s = ReadViewerSettings();
        QCOMPARE(s.Path2Zentyr, QFile::encodeName(folder + "/zyview.exe"));
        // The stored path is dropped while reading, so later steps see the editor as having no
        // path.
        QVERIFY(s.Path2ZYSEditor.isEmpty());
        QCOMPARE(ReadStoredVersionInfo(), QByteArray("stored"));

        organizer::ProductList products = organizer::newProductList();
        // Zentyr's version is read through its stored path, Wayfold's from the file in the given
        // folder.
        setInstalledVersions(products, s, folder);
        QCOMPARE(products[0].InstalledVersion, QByteArray("4.64"));
        QCOMPARE(products[1].InstalledVersion, QByteArray("2.7"));
        QCOMPARE(products[1].installedNumber, QByteArray("2.0.0.7"));
        QCOMPARE(products[2].InstalledVersion, QByteArray("Unknown"));
        // The flag must give the same text as a missing path, and a repeated call on the same list
        // must not leave other values behind.
        s.ZYSEditNotInstalled = true;
        setInstalledVersions(products, s, folder);
        QCOMPARE(products[2].InstalledVersion, QByteArray("Unknown"));
    }

    // Checks that a store which cannot be read is reported as a failure with its reason, and is
    // not mistaken for one with nothing in it.
    void heldStoreIsToldWithItsReason() {
        {
            platform::RegistryKey key(organizer::kOrganizerKeyPath, true);
            QVERIFY(key.writeString("VersionInfo", "stored"));
        }
        // The key above is closed by its block, and then the store itself, so that the next read
        // has to open it again while the holder has it.
        platform::RegistryKey::closeStore();
        wayfold_test::StoreHolder holder;
        QVERIFY(holder.start());
        const ViewerSettings held = ReadViewerSettings();
        QVERIFY2(held.readFailure.contains("database is locked"), qPrintable(held.readFailure));
        // The value is empty here although "stored" was written, so an empty value alone does not
        // tell a failure; readFailure does.
        QVERIFY(held.VersionInfo.isEmpty());
        QVERIFY(holder.release());
        // Closing again makes the next read start from a fresh store instead of the one that
        // failed.
        platform::RegistryKey::closeStore();
        const ViewerSettings free = ReadViewerSettings();
        QCOMPARE(free.readFailure, QString());
        QCOMPARE(free.VersionInfo, QByteArray("stored"));
    }

    // Product numbers count from 1: 1 is Zentyr, 2 Wayfold and 3 the editor. The columns asked and
    // order are compared in full, so an extra question or step fails the row.
    void install_data() {
        QTest::addColumn<int>("productNo");
        QTest::addColumn<QStringList>("running");
        QTest::addColumn<int>("closeAfterAsks");
        QTest::addColumn<QList<BoxResult>>("answers");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<QStringList>("order");
        const QString zyOther = proc("zyview.exe", NameTest::Equal, OwnerTest::OtherUser);
        const QString zyOwn = proc("zyview.exe", NameTest::Equal, OwnerTest::SameUser);
        // Wayfold's programs are looked up by the beginning of the name, Zentyr's and the editor's
        // by the whole name. The keys have to follow that.
        const QString wfOther = proc("wayfold", NameTest::BeginsWith, OwnerTest::OtherUser);
        const QString wfcOwn = proc("wayfoldc", NameTest::BeginsWith, OwnerTest::SameUser);
        const QString edOwn = proc("zysedit.exe", NameTest::Equal, OwnerTest::SameUser);
        const QString closeZy = "Please close all Zentyr windows then click OK to continue.";
        const QString closeWfc =
            "Please close Wayfold Configuration Utility then click OK to continue.";
        const QString closeWf = "Click OK to close Wayfold and start installing new version.";
        QTest::newRow("emulator, nothing runs")
            << 1 << QStringList{} << -1 << QList<BoxResult>{} << int(InstallOutcome::Opened)
            << QStringList{} << QStringList{"open"};
        // Another user's program cannot be closed from here, so the box is a notice: the default
        // OK does not let the install go on.
        QTest::newRow("emulator of another user")
            << 1 << QStringList{zyOther} << -1 << QList<BoxResult>{} << int(InstallOutcome::Refused)
            << QStringList{"Another user is running Zentyr on this computer. It needs to be "
                           "stopped prior installing new version."}
            << QStringList{};
        // The check is repeated after each OK. The program runs at 0 and 1 questions and is closed
        // at 2, hence two equal questions and then the page.
        QTest::newRow("own emulator closed after two questions")
            << 1 << QStringList{zyOwn} << 2 << QList<BoxResult>{} << int(InstallOutcome::Opened)
            << QStringList{closeZy, closeZy} << QStringList{"open"};
        QTest::newRow("own emulator, Cancel")
            << 1 << QStringList{zyOwn} << -1 << QList<BoxResult>{BoxResult::Cancel}
            << int(InstallOutcome::Cancelled) << QStringList{closeZy} << QStringList{};
        QTest::newRow("editor while it runs, Cancel")
            << 3 << QStringList{edOwn} << -1 << QList<BoxResult>{BoxResult::Cancel}
            << int(InstallOutcome::Cancelled)
            << QStringList{"Please close ZYSEditor then click OK to continue."} << QStringList{};
        // Even with nothing running, the organizer asks once, because going on will close it. The
        // shutdown comes after the page has been opened, so a page that fails to open closes
        // nothing.
        QTest::newRow("organizer: page first, then the shutdown")
            << 2 << QStringList{} << -1 << QList<BoxResult>{} << int(InstallOutcome::Opened)
            << QStringList{closeWf} << QStringList{"open", "shutdown"};
        // Three requests to close the utility come first, and the final confirmation follows when
        // it has gone. That last question does not depend on a running program.
        QTest::newRow("organizer asks until the utility is closed")
            << 2 << QStringList{wfcOwn} << 3 << QList<BoxResult>{} << int(InstallOutcome::Opened)
            << QStringList{closeWfc, closeWfc, closeWfc, closeWf}
            << QStringList{"open", "shutdown"};
        // A refusal at the confirmation comes before the page, so neither the page nor the
        // shutdown happens.
        QTest::newRow("organizer, Cancel on the last question")
            << 2 << QStringList{} << -1 << QList<BoxResult>{BoxResult::Cancel}
            << int(InstallOutcome::Cancelled) << QStringList{closeWf} << QStringList{};
        QTest::newRow("organizer of another user")
            << 2 << QStringList{wfOther} << -1 << QList<BoxResult>{} << int(InstallOutcome::Refused)
            << QStringList{"Another user is running Wayfold on this computer. It needs to be "
                           "stopped prior installing new version."}
            << QStringList{};
    }
    void install() {
        QFETCH(int, productNo);
        QFETCH(QStringList, running);
        QFETCH(int, closeAfterAsks);
        QFETCH(QList<BoxResult>, answers);
        QFETCH(int, outcome);
        QFETCH(QStringList, asked);
        QFETCH(QStringList, order);
        FakeInstall fake;
        fake.running = QSet<QString>(running.begin(), running.end());
        fake.closeAfterAsks = closeAfterAsks;
        fake.answers = answers;
        organizer::ProductList products = organizer::newProductList();
        // The number counts from 1 and the list from 0, hence the subtraction. The other products
        // keep no id, so using the wrong entry would not give pvid=17.
        products[productNo - 1].DownloadId = "17";
        const QUrl site(QStringLiteral("https://www.wayfold.example/"));
        QCOMPARE(int(InstallProduct(productNo, products, site, fake.services())), outcome);
        QCOMPARE(fake.asked, asked);
        QCOMPARE(fake.order, order);
        if (outcome == int(InstallOutcome::Opened))
            QCOMPARE(fake.opened,
                     QList<QUrl>{QUrl("https://www.wayfold.example/downloadfile.php?pvid=17")});
    }

    // The desktop cannot open the page: a box gives the address, and nothing closes,
    // not even the organizer whose closing the user already confirmed.
    void installWhenThePageCannotOpen_data() {
        QTest::addColumn<int>("productNo");
        // The number of questions before the failure box: none for the emulator, and the one
        // confirmation for the organizer.
        QTest::addColumn<int>("asks");
        QTest::newRow("emulator") << 1 << 0;
        QTest::newRow("organizer") << 2 << 1;
    }
    void installWhenThePageCannotOpen() {
        QFETCH(int, productNo);
        QFETCH(int, asks);
        FakeInstall fake;
        fake.openFails = true;
        organizer::ProductList products = organizer::newProductList();
        products[productNo - 1].DownloadId = "17";
        QCOMPARE(InstallProduct(productNo, products, QUrl("https://www.wayfold.example/"),
                                fake.services()),
                 InstallOutcome::OpenFailed);
        // A lone "open" shows that the page was tried and that no shutdown followed.
        QCOMPARE(fake.order, QStringList{"open"});
        QCOMPARE(fake.asked.size(), asks + 1);
        // The address is put into the box so the user can open the page by hand.
        QCOMPARE(fake.asked.last(), QString::fromLatin1(kOpenPageFailedText) +
                                        "\r\rhttps://www.wayfold.example/downloadfile.php?pvid=17");
    }

    void installWithoutDownloadIdOpensNothing() {
        FakeInstall fake;
        organizer::ProductList products = organizer::newProductList();
        // The id becomes part of an address, so one with slashes and dots is treated as no id at
        // all.
        products[0].DownloadId = "1/../../x";
        QCOMPARE(InstallProduct(1, products, QUrl("https://h/"), fake.services()),
                 InstallOutcome::NoAddress);
        QVERIFY(fake.opened.isEmpty());
        // The address is settled before the user is asked anything, so no question or notice
        // appears.
        QVERIFY(fake.asked.isEmpty());
    }
};

WAYFOLD_TEST(ViewerRulesTest)
#include "tst_viewer_rules.moc"
