/*
 * Checks the rules behind the settings: the contents of the choice lists, the proxy port text,
 * which options depend on others, the highlighter's default colours and the verdict of a proxy
 * test. The functions under test take plain values and return their result, so no window is
 * opened. Several tests follow a value through two functions, such as a tab width to its list
 * position and back, because the two have to agree.
 */
#include "organizer/core/settings/settings_rules.h"
#include "tests/support/wayfold_test.h"

using namespace organizer;

class SettingsRulesTest : public QObject {
    Q_OBJECT
private slots:
    void doubleClickList_data() {
        QTest::addColumn<bool>("cygwin");
        QTest::addColumn<bool>("nt");
        QTest::addColumn<int>("count");
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<int>("index");
        // Five actions are there in any case, and the nt and cygwin flags add one each, so all of
        // them make 7 and "start CygWin" is the last, at index 6.
        QTest::newRow("all") << true << true << 7 << QByteArray("start CygWin") << 6;
        QTest::newRow("no cygwin: stored action falls back")
            << false << true << 6 << QByteArray("start CygWin") << 0;
        QTest::newRow("neither") << false << false << 5 << QByteArray("show desktop") << 3;
        QTest::newRow("case counts") << true << true << 7 << QByteArray("Show Desktop") << 0;
    }
    void doubleClickList() {
        QFETCH(bool, cygwin);
        QFETCH(bool, nt);
        QFETCH(int, count);
        QFETCH(QByteArray, stored);
        QFETCH(int, index);
        const QStringList actions = doubleClickActions(cygwin, nt);
        QCOMPARE(actions.size(), count);
        // Index 0 is also the fallback for a stored text that is not in the list, so this entry
        // has to stay first.
        QCOMPARE(actions.first(), QStringLiteral("open Configuration window"));
        QCOMPARE(doubleClickActionIndex(actions, stored), index);
    }

    void fixedLists() {
        QCOMPARE(startupDelayItems().size(), 14);
        QCOMPARE(startupDelayItems().last(), QStringLiteral("5 min"));
        QCOMPARE(runAllDelayItems().size(), 31);
        QCOMPARE(runAllDelayItems().last(), QStringLiteral("30 sec"));
        QCOMPARE(tabWidthItems().size(), 31);
        QCOMPARE(tabWidthItems().value(tabWidthPosition(4)), QStringLiteral("4"));
        // Goes from width to position and back, so it holds only while both functions use the same
        // offset.
        QCOMPARE(spacePerTabAt(tabWidthPosition(32)), 32);
        // -1 is what a Qt combo box reports when nothing is selected; it gives 0 and no list
        // access.
        QCOMPARE(spacePerTabAt(-1), 0);
        QCOMPARE(proxyTypeItems().value(1),
                 QStringLiteral("Default Proxy (use web browser settings) "));
        QCOMPARE(highlighterElementItems().size(), 13);
        QCOMPARE(menuFontSizeItems().size(), 16);
    }

    void proxyPort_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("port"); // 0: invalid
        QTest::newRow("plain") << QStringLiteral("8080") << 8080;
        QTest::newRow("lowest") << QStringLiteral("1") << 1;
        QTest::newRow("highest") << QStringLiteral("65535") << 65535;
        QTest::newRow("zero") << QStringLiteral("0") << 0;
        QTest::newRow("above") << QStringLiteral("65536") << 0;
        // The value would be 80, but six characters are more than the five of 65535, so the text
        // is refused.
        QTest::newRow("long") << QStringLiteral("000080") << 0;
        QTest::newRow("sign") << QStringLiteral("-5") << 0;
        // The blank is not trimmed away; it makes the whole text invalid.
        QTest::newRow("blank") << QStringLiteral(" 80") << 0;
        QTest::newRow("empty") << QString() << 0;
        QTest::newRow("letters") << QStringLiteral("80a") << 0;
    }
    void proxyPort() {
        QFETCH(QString, text);
        QFETCH(int, port);
        // 0 can stand for a missing result because port 0 is itself invalid.
        QCOMPARE(parseProxyPort(text).value_or(0), port);
        QCOMPARE(canPasteIntoPort(text), port != 0);
    }

    void portUpDown() {
        QCOMPARE(steppedProxyPort(QStringLiteral("8080"), 1).value_or(QString()),
                 QStringLiteral("8081"));
        // At both ends of the range there is no result: 65535 does not wrap round to 1, and 1 does
        // not step down to 0.
        QVERIFY(!steppedProxyPort(QStringLiteral("65535"), 1));
        QVERIFY(!steppedProxyPort(QStringLiteral("1"), -1));
        QCOMPARE(steppedProxyPort(QStringLiteral("2"), -1).value_or(QString()),
                 QStringLiteral("1"));
        QVERIFY(!steppedProxyPort(QStringLiteral("x"), 1));
        QCOMPARE(invalidPortText(QStringLiteral("0")),
                 QStringLiteral("Port number '0' is invalid.\r\rEnter the number within the "
                                "range 1-65535"));
    }

    void dependencies() {
        SettingsDependencyInput input;
        SettingsDependencyState state = settingsDependencies(input);
        QVERIFY(!state.tabOptions);
        QVERIFY(state.smartTile);
        QVERIFY(state.colourChoice);
        QVERIFY(!state.proxyFields);
        QVERIFY(!state.startupDelay);
        QVERIFY(state.editorPath);
        // The values are assigned by position, so swapping two bool members of the struct would
        // still compile but change what is tested. With these values the first six results checked
        // below are the reverse of those for the default input.
        input = {true, true, true, 2, true, true, false};
        state = settingsDependencies(input);
        QVERIFY(state.tabOptions);
        QVERIFY(!state.smartTile);
        QVERIFY(!state.colourChoice);
        QVERIFY(state.proxyFields);
        QVERIFY(state.startupDelay);
        QVERIFY(!state.editorPath);
        QVERIFY(!state.highlighterGroup);
    }

    void highlighterDefaults() {
        // Reserved words (element 0) are the key-word attribute, navy and bold.
        QCOMPARE(attributeOfElement(0), 2);
        // These colours keep blue in the high byte, so 0x800000 is navy and, further down,
        // 0x0000FF is red.
        QCOMPARE(*highlighterResetColour(2).foreground, 0x800000u);
        QCOMPARE(highlighterResetColour(2).style, 1);
        // Comments green italic; white space has no colour of its own.
        QCOMPARE(attributeOfElement(6), 0);
        QCOMPARE(*highlighterResetColour(0).foreground, 0x008000u);
        QCOMPARE(highlighterResetColour(0).style, 2);
        QCOMPARE(attributeOfElement(3), 5);
        // The foreground is optional and missing here, so only its presence is tested; reading it
        // with * would be undefined.
        QVERIFY(!highlighterResetColour(5).foreground);
        QCOMPARE(attributeOfElement(8), 4);
        QCOMPARE(*highlighterResetColour(4).foreground, 0x0000FFu);
        // Not every element in the list has an attribute: -1 marks one without.
        QCOMPARE(attributeOfElement(9), -1);
    }

    void proxyTestVerdict() {
        QVERIFY(proxyTestSucceeded(200, true, "<html>"));
        // A completed transfer is not enough: 407 comes from the proxy itself, and it arrives with
        // a text just like a real page. The 502 below also has a body and is refused by its
        // status.
        QVERIFY(!proxyTestSucceeded(407, true, "Proxy Authentication Required"));
        QVERIFY(!proxyTestSucceeded(502, true, "bad gateway page"));
        // Status 200 with an empty body counts as failed too, so status, transfer and content must
        // all be right.
        QVERIFY(!proxyTestSucceeded(200, true, ""));
        QVERIFY(!proxyTestSucceeded(0, false, ""));
        QCOMPARE(proxyTestText(true, QStringLiteral("example.org")),
                 QStringLiteral("Connection to example.org was established SUCCESSFULLY."));
        QCOMPARE(proxyTestText(false, QStringLiteral("example.org")),
                 QStringLiteral("Connection to example.org FAILED."));
    }
};

WAYFOLD_TEST(SettingsRulesTest)
#include "tst_settings_rules.moc"
