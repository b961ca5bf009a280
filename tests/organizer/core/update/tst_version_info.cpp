/*
 * Follows a version check from start to end: version numbers are formatted and compared, a
 * server's reply is validated and parsed into a product list, and the list is turned into an
 * upgrade message and request addresses. The helpers build replies and installed products, so that
 * each row shows only what differs. Comparison works on a number made from the version text, which
 * explains several results that look odd as decimals. Settings live in the registry key that init
 * deletes before each test, and the last test reads version stamps from real files.
 */
#include "tests/support/wayfold_test.h"

#include "organizer/core/settings/settings_store.h"
#include "organizer/core/update/version_info.h"
#include "platform/registry.h"

#include <QFile>
#include <QUrlQuery>

using namespace organizer;

namespace {

// Builds one product section with its three keys in the order the validity check demands. The log
// goes in unchanged just before the closing tag, so it has to bring its own line break or be
// empty.
QByteArray section(const QByteArray& name, const QByteArray& version, const QByteArray& id = "7",
                   const QByteArray& log = "- fixed things\r\n") {
    return "[" + name + "]\r\nVersion=" + version + "\r\nReleased=2024-05-01\r\nDownloadId=" + id +
           "\r\n" + log + "[/" + name + "]\r\n";
}

// The three ids differ, so a value taken from the wrong section would be noticed.
QByteArray reply(const QByteArray& zentyr = "4.64", const QByteArray& wayfold = "2.1",
                 const QByteArray& editor = "1.2") {
    return section("Zentyr", zentyr, "11") + section("Wayfold", wayfold, "12") +
           section("ZYSEdit", editor, "13");
}

ProductList installed(const QByteArray& zentyr, const QByteArray& wayfold,
                      const QByteArray& editor) {
    ProductList products = newProductList();
    // This order must match the product indexes: emulator, organizer, editor.
    const QByteArray texts[3] = {zentyr, wayfold, editor};
    for (int i = 0; i < 3; ++i) {
        // Both the display text and the number text are set, since they may differ for a real
        // build; here they are the same.
        products[i].InstalledVersion = texts[i];
        products[i].installedNumber = texts[i];
    }
    return products;
}

} // namespace

class TestVersionInfo : public QObject {
    Q_OBJECT
private slots:
    // Removes a site address written by an earlier test; otherwise updateSite would not return its
    // default. The result is ignored because the key may not exist.
    void init() { (void)platform::RegistryKey::deleteKey(kOrganizerKeyPath); }

    void versionText_data() {
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<int>("release");
        QTest::addColumn<int>("build");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("viewerText");
        // Groups that are 0 are left out, and the two variants agree except when all four are 0.
        QTest::newRow("4.64.0.0") << 4 << 64 << 0 << 0 << QByteArray("4.64") << QByteArray("4.64");
        QTest::newRow("2.9.5.0") << 2 << 9 << 5 << 0 << QByteArray("2.9.5") << QByteArray("2.9.5");
        QTest::newRow("1.0.0.5") << 1 << 0 << 0 << 5 << QByteArray("1.5") << QByteArray("1.5");
        // Once minor and release are shown, the build is left out.
        QTest::newRow("1.2.3.4") << 1 << 2 << 3 << 4 << QByteArray("1.2.3") << QByteArray("1.2.3");
        // Without any version the default variant gives 0, which still reads as a number, while
        // the viewer variant gives a word.
        QTest::newRow("0.0.0.0") << 0 << 0 << 0 << 0 << QByteArray("0") << QByteArray("Unknown");
        QTest::newRow("0.0.0.3") << 0 << 0 << 0 << 3 << QByteArray("0.3") << QByteArray("0.3");
    }
    void versionText() {
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(int, release);
        QFETCH(int, build);
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, viewerText);
        const FileVersion v{major, minor, release, build};
        QCOMPARE(VersionText(v), text);
        QCOMPARE(VersionText(v, VersionVariant::Viewer), viewerText);
    }

    void versionNumber_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<qint64>("number");
        // Each group has three decimal places: 4 * 1,000,000 + 64 * 1,000 + 0 = 4,064,000.
        QTest::newRow("4.64") << QByteArray("4.64") << qint64(4064000);
        // The 7 is a whole group and not a decimal fraction, so 4.7 ranks below 4.64.
        QTest::newRow("4.7") << QByteArray("4.7") << qint64(4007000);
        QTest::newRow("2.9.5") << QByteArray("2.9.5") << qint64(2009005);
        QTest::newRow("fourth group ignored") << QByteArray("1.2.3.4") << qint64(1002003);
        QTest::newRow("five groups") << QByteArray("1.2.3.4.5") << qint64(1002003);
        // The fourth group is not even range-checked: a value too large for 32 bits does no harm
        // there.
        QTest::newRow("huge fourth group") << QByteArray("1.2.3.99999999999") << qint64(1002003);
        // Letters and blanks are skipped without ending a group, so the 1 and the 3 join: the text
        // reads as 2.13, which is 2,013,000.
        QTest::newRow("letters skipped") << QByteArray("v2.1 beta3") << qint64(2013000);
        QTest::newRow("no digits") << QByteArray("Unknown") << qint64(0);
        QTest::newRow("empty") << QByteArray() << qint64(0);
        // A number that is too large gives -1 and not a wrapped value. That is below every real
        // version, which matters for the comparison below.
        QTest::newRow("over 32 bits") << QByteArray("4294967296") << qint64(-1);
        // The result may reach 2147483647 itself; the limit is inclusive.
        QTest::newRow("int max") << QByteArray("0.0.2147483647") << qint64(2147483647);
    }
    void versionNumber() {
        QFETCH(QByteArray, text);
        QFETCH(qint64, number);
        QCOMPARE(VersionNumber(text), number);
    }

    void olderVersion_data() {
        QTest::addColumn<QByteArray>("a");
        QTest::addColumn<QByteArray>("b");
        QTest::addColumn<bool>("older");
        QTest::newRow("4.7 older than 4.64") << QByteArray("4.7") << QByteArray("4.64") << true;
        QTest::newRow("4.64 not older than 4.7")
            << QByteArray("4.64") << QByteArray("4.7") << false;
        // A missing group counts as 0, so both sides are 2,001,000.
        QTest::newRow("equal") << QByteArray("2.1") << QByteArray("2.1.0") << false;
        QTest::newRow("missing 0") << QByteArray("0") << QByteArray("0.1") << true;
        // A text without digits is 0 and so older than any real version. Callers that must not
        // treat a missing program as outdated have to check for it themselves.
        QTest::newRow("Unknown counts 0") << QByteArray("Unknown") << QByteArray("1") << true;
        // The overflowing side becomes -1, and 1,000,000 is not below that, so an absurd number
        // from a server does not announce an upgrade.
        QTest::newRow("overflow never older")
            << QByteArray("1") << QByteArray("9999999999") << false;
        // The installed build's groups, not its display text, are compared.
        QTest::newRow("build 1.0.0.5 older than 1.5")
            << QByteArray("1.0.0.5") << QByteArray("1.5") << true;
        QTest::newRow("display 1.5 is not") << QByteArray("1.5") << QByteArray("1.5") << false;
    }
    void olderVersion() {
        QFETCH(QByteArray, a);
        QFETCH(QByteArray, b);
        QFETCH(bool, older);
        QCOMPARE(IsOlderVersion(a, b), older);
    }

    void replyValidity_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("ordered") << reply() << true;
        // Each section is looked up by its tag, so their order in the reply is free.
        QTest::newRow("sections in another order")
            << section("ZYSEdit", "1") + section("Zentyr", "2") + section("Wayfold", "3") << true;
        // Three kinds of line break are accepted, even mixed: LF throughout, and a lone CR after
        // one tag.
        QTest::newRow("LF and CR breaks")
            << QByteArray(reply()).replace("\r\n", "\n").replace("[Wayfold]\n", "[Wayfold]\r")
            << true;
        QTest::newRow("no change log")
            << section("Zentyr", "1", "1", "") + section("Wayfold", "1") + section("ZYSEdit", "1")
            << true;
        // All three products are required, even if only one of them is of interest.
        QTest::newRow("a product missing")
            << section("Zentyr", "1") + section("Wayfold", "1") << false;
        // A closing tag ahead of its opening tag makes the reply invalid, although a complete
        // Wayfold section follows.
        QTest::newRow("tags reversed") << section("Zentyr", "1") + "[/Wayfold]\r\n" +
                                              section("Wayfold", "1") + section("ZYSEdit", "1")
                                       << false;
        // Takes out the id line with the default 7. The ZYSEdit section after it still has one, so
        // a search that ran past the closing tag would wrongly accept this reply.
        QByteArray noId = section("Wayfold", "2");
        noId.replace("DownloadId=12\r\n", "").replace("DownloadId=7\r\n", "");
        QTest::newRow("Wayfold without DownloadId, a later section has one")
            << section("Zentyr", "1") + noId + section("ZYSEdit", "1") << false;
        // The id is later placed in the query of the download address, so only digits may pass.
        QTest::newRow("DownloadId not digits")
            << section("Zentyr", "1", "1&x=y") + section("Wayfold", "1") + section("ZYSEdit", "1")
            << false;
        QTest::newRow("DownloadId empty")
            << section("Zentyr", "1", "") + section("Wayfold", "1") + section("ZYSEdit", "1")
            << false;
        // Every key has to begin a line of its own after the tag line.
        QTest::newRow("keys on the tag line")
            << "[Zentyr]Version=1 Released=x DownloadId=1[/Zentyr]\r\n" + section("Wayfold", "1") +
                   section("ZYSEdit", "1")
            << false;
        QTest::newRow("keys out of order")
            << QByteArray("[Zentyr]\r\nReleased=x\r\nVersion=1\r\nDownloadId=1\r\n[/Zentyr]\r\n") +
                   section("Wayfold", "1") + section("ZYSEdit", "1")
            << false;
        // The log alone has kMaxVersionReplySize bytes, so the rest of the reply pushes the total
        // over the limit.
        QTest::newRow("too large")
            << section("Zentyr", "1", "1", QByteArray(kMaxVersionReplySize, 'x') + "\r\n") +
                   section("Wayfold", "1") + section("ZYSEdit", "1")
            << false;
        QTest::newRow("empty") << QByteArray() << false;
    }
    void replyValidity() {
        QFETCH(QByteArray, text);
        QFETCH(bool, valid);
        QCOMPARE(IsVersionReplyValid(text), valid);
    }

    void parseReply() {
        ProductList products = newProductList();
        const QByteArray text =
            section("ZYSEdit", "1.3", "13", "one\nTwo  \r\n\r\n  \r\n") +
            "[Zentyr]\nVersion=4.70\nReleased=May 1st\nDownloadId=11\n[/Zentyr]\n" +
            section("Wayfold", "2.1", "12", "- a\r\n\r\n- b\r\n");
        ParseVersionReply(text, products);
        QCOMPARE(products[ProductEmulator].NewVersion, QByteArray("4.70"));
        QCOMPARE(products[ProductEmulator].Released, QByteArray("May 1st"));
        QCOMPARE(products[ProductEmulator].DownloadId, QByteArray("11"));
        // Here the closing tag comes right after the three keys, so the log is empty and not the
        // tag line.
        QCOMPARE(products[ProductEmulator].ChangeLog, QByteArray());
        // Only empty lines at the end are dropped; the one between the two entries stays.
        QCOMPARE(products[ProductOrganizer].ChangeLog, QByteArray("- a\r\n\r\n- b\r\n"));
        QCOMPARE(products[ProductEditor].NewVersion, QByteArray("1.3"));
        // Breaks become CR LF and the blank lines at the end go, but the two blanks after "Two"
        // are kept: lines are not trimmed.
        QCOMPARE(products[ProductEditor].ChangeLog, QByteArray("one\r\nTwo  \r\n"));
    }

    // The viewer shows stored replies without validating them: nothing may break.
    void parseIncompleteReplies_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("zentyrVersion");
        QTest::addColumn<QByteArray>("zentyrId");
        QTest::addColumn<QByteArray>("zentyrLog");
        QTest::newRow("empty") << QByteArray() << QByteArray() << QByteArray() << QByteArray();
        QTest::newRow("tag only") << QByteArray("[Zentyr]") << QByteArray() << QByteArray()
                                  << QByteArray();
        // The section ends after its first key. The version is kept, and the closing tag is not
        // mistaken for the next value.
        QTest::newRow("two lines") << QByteArray("[Zentyr]\r\nVersion=3\r\n[/Zentyr]")
                                   << QByteArray("3") << QByteArray() << QByteArray();
        // Without a closing tag the section runs to the end of the text, and its last log line is
        // given the missing line break.
        QTest::newRow("no closing tag")
            << QByteArray("[Zentyr]\r\nVersion=3\r\nReleased=x\r\nDownloadId=5\r\nlog")
            << QByteArray("3") << QByteArray("5") << QByteArray("log\r\n");
        // Lines shorter than the key names they stand for must give empty values, without reading
        // past their end.
        QTest::newRow("short lines") << QByteArray("[Zentyr]\r\nV\r\n\r\nD\r\n[/Zentyr]")
                                     << QByteArray() << QByteArray() << QByteArray();
        // Only the id is dropped. The version is still shown, but there is nothing to build a
        // download address from.
        QTest::newRow("id with more than digits")
            << QByteArray("[Zentyr]\r\nVersion=3\r\nReleased=x\r\nDownloadId=5/../x\r\n[/Zentyr]")
            << QByteArray("3") << QByteArray() << QByteArray();
    }
    void parseIncompleteReplies() {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, zentyrVersion);
        QFETCH(QByteArray, zentyrId);
        QFETCH(QByteArray, zentyrLog);
        ProductList products = newProductList();
        // An old log must be replaced even when the new reply has none, or a log from an earlier
        // reply would appear beside the new data.
        products[ProductEmulator].ChangeLog = "old";
        ParseVersionReply(text, products);
        QCOMPARE(products[ProductEmulator].NewVersion, zentyrVersion);
        QCOMPARE(products[ProductEmulator].DownloadId, zentyrId);
        QCOMPARE(products[ProductEmulator].ChangeLog, zentyrLog);
        QCOMPARE(products[ProductEditor].NewVersion, QByteArray());
    }

    void upgradeText_data() {
        QTest::addColumn<QByteArray>("zentyr");
        QTest::addColumn<QByteArray>("wayfold");
        QTest::addColumn<QByteArray>("editor");
        QTest::addColumn<bool>("editorNotInstalled");
        QTest::addColumn<QByteArray>("text");
        // The installed versions equal those in reply(): 4.64, 2.1 and 1.2. Equal is not older,
        // and with nothing to offer the text is empty, without a heading.
        QTest::newRow("none") << QByteArray("4.64") << QByteArray("2.1") << QByteArray("1.2")
                              << false << QByteArray();
        // 4.7 counts as 4,007,000 against 4,064,000, so an upgrade is due. One product gives the
        // singular heading, and each line ends in \r.
        QTest::newRow("one") << QByteArray("4.7") << QByteArray("2.1") << QByteArray("1.2") << false
                             << QByteArray("Upgrade available from site\r\r"
                                           "  Zentyr 4.64 released on 2024-05-01\r");
        // 2.0.9 is 2,000,009 and so below 2,001,000. Two products switch the heading to
        // "Upgrades".
        QTest::newRow("two") << QByteArray("4.64") << QByteArray("2.0.9") << QByteArray("1.1")
                             << false
                             << QByteArray("Upgrades available from site\r\r"
                                           "  Wayfold 2.1 released on 2024-05-01\r"
                                           "  ZYSEdit 1.2 released on 2024-05-01\r");
        QTest::newRow("missing emulator counts as older")
            << QByteArray("0") << QByteArray("2.1") << QByteArray("1.2") << false
            << QByteArray("Upgrade available from site\r\r  Zentyr 4.64 released on 2024-05-01\r");
        // N/A has no digits and would count as 0, so the editor needs a rule of its own that the
        // emulator with its 0 does not have.
        QTest::newRow("missing editor never does") << QByteArray("4.64") << QByteArray("2.1")
                                                   << QByteArray("N/A") << false << QByteArray();
        // The flag outweighs the comparison: 1.0 is older than 1.2, yet the editor is not listed.
        QTest::newRow("editor marked not installed")
            << QByteArray("4.64") << QByteArray("2.1") << QByteArray("1.0") << true << QByteArray();
        QTest::newRow("newer installed")
            << QByteArray("5") << QByteArray("3") << QByteArray("2") << false << QByteArray();
    }
    void upgradeText() {
        QFETCH(QByteArray, zentyr);
        QFETCH(QByteArray, wayfold);
        QFETCH(QByteArray, editor);
        QFETCH(bool, editorNotInstalled);
        QFETCH(QByteArray, text);
        ProductList products = installed(zentyr, wayfold, editor);
        // The reply fills in the offered versions and must leave the installed ones alone, since
        // UpgradeText compares the two.
        ParseVersionReply(reply(), products);
        QCOMPARE(UpgradeText(products, editorNotInstalled, "site"), text);
    }

    void addresses() {
        // init has removed the setting, so this is the built-in default.
        QCOMPARE(updateSite(), QUrl(QStringLiteral("https://www.wayfold.example/")));
        QCOMPARE(updateSiteName(updateSite()), QByteArray("www.wayfold.example"));
        QVERIFY(
            WriteSettingString(QString::fromLatin1(kUpdateSiteSetting), "http://127.0.0.1:8080/v"));
        const QUrl site = updateSite();
        // The stored address has no slash at the end and gets one here. Without it, resolving a
        // page name against the address would replace the last folder instead of adding to it.
        QCOMPARE(site, QUrl(QStringLiteral("http://127.0.0.1:8080/v/")));
        ProductList products = installed("4.64", "1.5", "0");
        const QUrl url = UpdateUrl(site, products);
        QCOMPARE(url.toString(),
                 QStringLiteral("http://127.0.0.1:8080/v/ver_info.php?t=4.64&l=1.5&e=0"));
        // The u parameter is appended to the finished address, so the earlier parameters keep
        // their order.
        QCOMPARE(updateRequestUrl(url, 42).toString(),
                 QStringLiteral("http://127.0.0.1:8080/v/ver_info.php?t=4.64&l=1.5&e=0&u=42"));
        QCOMPARE(downloadUrl(site, "12").toString(),
                 QStringLiteral("http://127.0.0.1:8080/v/downloadfile.php?pvid=12"));
        // An id with anything but digits, or none at all, gives an invalid QUrl, which callers
        // have to test for before opening it.
        QVERIFY(!downloadUrl(site, "12&x=1").isValid());
        QVERIFY(!downloadUrl(site, "").isValid());
        // Only web addresses are a site.
        for (const char* bad : {"file:///etc/", "javascript:alert(1)", "not a url", "ftp://h/"}) {
            // Writing accepts any text; it is the reading in updateSite that turns a bad value
            // into the default.
            QVERIFY(WriteSettingString(QString::fromLatin1(kUpdateSiteSetting), bad));
            QCOMPARE(updateSite(), QUrl(QStringLiteral("https://www.wayfold.example/")));
        }
    }

    void fileVersions() {
        const QString folder = wayfold_test::sandboxFolder();
        // A Windows program's version resource.
        QByteArray pe = "MZ" + QByteArray(300, '\0');
        // The length 8 is given because these bytes contain NULs, at which a plain C string would
        // end. The 300 zeros before them hold no usable file headers, so the reader has to find
        // the block by its leading bytes.
        pe += QByteArray("\xBD\x04\xEF\xFE\x00\x00\x01\x00", 8);
        // Each pair of bytes has its low byte first, and minor comes before major: 0x40 is 64 and
        // then 4. In the same way build 5 comes before release 2.
        pe += QByteArray("\x40\x00\x04\x00\x05\x00\x02\x00", 8); // 4.64, 2.5
        pe += QByteArray(100, '\0');
        QFile file(folder + QStringLiteral("/zyview.exe"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(pe);
        // The file is closed so that its buffered bytes are on disk before ReadFileVersion opens
        // it by path.
        file.close();
        const QByteArray path = QFile::encodeName(file.fileName());
        QCOMPARE(ReadFileVersion(path), (FileVersion{4, 64, 2, 5}));
        // The build 5 is read but not displayed, because minor and release are already shown.
        QCOMPARE(VersionText(ReadFileVersion(path)), QByteArray("4.64.2"));
        QCOMPARE(ReadFileVersion(path + ".missing"), (FileVersion{0, 0, 0, 0}));
        QCOMPARE(VersionText(ReadFileVersion("")), QByteArray("0"));
        // The suite's own programs carry their stamp.
        const FileVersion own =
            ReadFileVersion(QFile::encodeName(QCoreApplication::applicationFilePath()));
        // The stamp changes from build to build, so the check asks only that some group is not 0,
        // which sets it apart from the unreadable case.
        QVERIFY(own.major != 0 || own.minor != 0 || own.release != 0 || own.build != 0);
    }
};

WAYFOLD_TEST(TestVersionInfo)
#include "tst_version_info.moc"
