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
        const QStringList actions = DoubleClickActions(cygwin, nt);
        QCOMPARE(actions.size(), count);
        QCOMPARE(actions.first(), QStringLiteral("open Configuration window"));
        QCOMPARE(DoubleClickActionIndex(actions, stored), index);
    }

    void fixedLists() {
        QCOMPARE(StartupDelayItems().size(), 14);
        QCOMPARE(StartupDelayItems().last(), QStringLiteral("5 min"));
        QCOMPARE(RunAllDelayItems().size(), 31);
        QCOMPARE(RunAllDelayItems().last(), QStringLiteral("30 sec"));
        QCOMPARE(TabWidthItems().size(), 31);
        QCOMPARE(TabWidthItems().value(TabWidthPosition(4)), QStringLiteral("4"));
        QCOMPARE(SpacePerTabAt(TabWidthPosition(32)), 32);
        QCOMPARE(SpacePerTabAt(-1), 0);
        QCOMPARE(ProxyTypeItems().value(1),
                 QStringLiteral("Default Proxy (use web browser settings) "));
        QCOMPARE(HighlighterElementItems().size(), 13);
        QCOMPARE(MenuFontSizeItems().size(), 16);
    }

    void proxyPort_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("port"); // 0: invalid
        QTest::newRow("plain") << QStringLiteral("8080") << 8080;
        QTest::newRow("lowest") << QStringLiteral("1") << 1;
        QTest::newRow("highest") << QStringLiteral("65535") << 65535;
        QTest::newRow("zero") << QStringLiteral("0") << 0;
        QTest::newRow("above") << QStringLiteral("65536") << 0;
        QTest::newRow("long") << QStringLiteral("000080") << 0;
        QTest::newRow("sign") << QStringLiteral("-5") << 0;
        QTest::newRow("blank") << QStringLiteral(" 80") << 0;
        QTest::newRow("empty") << QString() << 0;
        QTest::newRow("letters") << QStringLiteral("80a") << 0;
    }
    void proxyPort() {
        QFETCH(QString, text);
        QFETCH(int, port);
        QCOMPARE(ParseProxyPort(text).value_or(0), port);
        QCOMPARE(CanPasteIntoPort(text), port != 0);
    }

    void portUpDown() {
        QCOMPARE(SteppedProxyPort(QStringLiteral("8080"), 1).value_or(QString()),
                 QStringLiteral("8081"));
        QVERIFY(!SteppedProxyPort(QStringLiteral("65535"), 1));
        QVERIFY(!SteppedProxyPort(QStringLiteral("1"), -1));
        QCOMPARE(SteppedProxyPort(QStringLiteral("2"), -1).value_or(QString()),
                 QStringLiteral("1"));
        QVERIFY(!SteppedProxyPort(QStringLiteral("x"), 1));
        QCOMPARE(InvalidPortText(QStringLiteral("0")),
                 QStringLiteral("Port number '0' is invalid.\r\rEnter the number within the "
                                "range 1-65535"));
    }

    void dependencies() {
        SettingsDependencyInput input;
        SettingsDependencyState state = SettingsDependencies(input);
        QVERIFY(!state.tabOptions);
        QVERIFY(state.smartTile);
        QVERIFY(state.colourChoice);
        QVERIFY(!state.proxyFields);
        QVERIFY(!state.startupDelay);
        QVERIFY(state.editorPath);
        input = {true, true, true, 2, true, true, false};
        state = SettingsDependencies(input);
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
        QCOMPARE(AttributeOfElement(0), 2);
        QCOMPARE(*HighlighterResetColour(2).foreground, 0x800000u);
        QCOMPARE(HighlighterResetColour(2).style, 1);
        // Comments green italic; white space has no colour of its own.
        QCOMPARE(AttributeOfElement(6), 0);
        QCOMPARE(*HighlighterResetColour(0).foreground, 0x008000u);
        QCOMPARE(HighlighterResetColour(0).style, 2);
        QCOMPARE(AttributeOfElement(3), 5);
        QVERIFY(!HighlighterResetColour(5).foreground);
        QCOMPARE(AttributeOfElement(8), 4);
        QCOMPARE(*HighlighterResetColour(4).foreground, 0x0000FFu);
        QCOMPARE(AttributeOfElement(9), -1);
    }

    void proxyTestVerdict() {
        QVERIFY(ProxyTestSucceeded(200, true, "<html>"));
        QVERIFY(!ProxyTestSucceeded(407, true, "Proxy Authentication Required"));
        QVERIFY(!ProxyTestSucceeded(502, true, "bad gateway page"));
        QVERIFY(!ProxyTestSucceeded(200, true, ""));
        QVERIFY(!ProxyTestSucceeded(0, false, ""));
        QCOMPARE(ProxyTestText(true, QStringLiteral("example.org")),
                 QStringLiteral("Connection to example.org was established SUCCESSFULLY."));
        QCOMPARE(ProxyTestText(false, QStringLiteral("example.org")),
                 QStringLiteral("Connection to example.org FAILED."));
    }
};

WAYFOLD_TEST(SettingsRulesTest)
#include "tst_settings_rules.moc"
