/*
 * Writes application entries, MIME packages and autostart entries through the platform functions,
 * then reads them back as raw text or through desktopEntryExec() and defaultApplicationFor(). The
 * application, MIME and autostart entries are removed again by the tests that wrote them, which
 * also check that the files are gone. The last test points XDG_CONFIG_HOME at an unusable place to
 * provoke an error.
 */
#include "platform/desktop_integration.h"
#include "tests/support/wayfold_test.h"

#include <QDir>
#include <QFile>

using namespace platform;

namespace {

// A file that cannot be opened reads as empty, so a missing entry shows up as a failed contains()
// check in the calling test.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class DesktopIntegrationTest : public QObject {
    Q_OBJECT
private slots:
    void execLinesAreQuotedAndEscaped_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << QStringLiteral("/opt/wf/Wayfold")
                               << QStringLiteral("/opt/wf/Wayfold -open %f");
        QTest::newRow("blank") << QStringLiteral("/opt/my apps/Wayfold")
                               << QStringLiteral("\"/opt/my apps/Wayfold\" -open %f");
        // A literal percent sign is doubled because a single one starts a field code such as %f.
        // It does not force quotes, so the path stays bare.
        QTest::newRow("percent") << QStringLiteral("/opt/100%/Wayfold")
                                 << QStringLiteral("/opt/100%%/Wayfold -open %f");
        // Inside quotes '"', '`', '$' and '\' get a backslash, which the key file's own
        // escaping doubles.
        QTest::newRow("quote and dollar")
            << QStringLiteral("/opt/a \"b\" $c/Wayfold")
            << QStringLiteral("\"/opt/a \\\\\"b\\\\\" \\\\$c/Wayfold\" -open %f");
        // One backslash in the path becomes four in the file: quoting turns it into two, and the
        // key file's escaping doubles each of those. The C++ literal needs eight to say so.
        QTest::newRow("backslash") << QStringLiteral("/opt/a\\b/Wayfold")
                                   << QStringLiteral("\"/opt/a\\\\\\\\b/Wayfold\" -open %f");
        // An apostrophe forces the quotes but gets no backslash inside them, and the non-ASCII
        // letter passes through unchanged.
        QTest::newRow("apostrophe") << QStringLiteral("/home/zoë's/Wayfold")
                                    << QStringLiteral("\"/home/zoë's/Wayfold\" -open %f");
    }
    void execLinesAreQuotedAndEscaped() {
        QFETCH(QString, program);
        QFETCH(QString, expected);
        // The third member is the field code. It is appended after the arguments with its percent
        // sign left single, unlike one in the program path.
        QCOMPARE(desktopExecLine({program, {QStringLiteral("-open")}, QStringLiteral("%f")}),
                 expected);
    }

    void applicationEntryWithDefaultHandler() {
        // The list starts with a default of another program for the type under test and one for an
        // unrelated type. The checks below can then tell whether the earlier default survives
        // being overridden and whether the other line is left alone.
        const QString other = QStringLiteral("[Default Applications]\ntext/plain=editor.desktop;\n"
                                             "application/x-test=old.desktop;\n");
        QDir().mkpath(desktopConfigHome());
        QFile list(desktopConfigHome() + QStringLiteral("/mimeapps.list"));
        QVERIFY(list.open(QIODevice::WriteOnly));
        list.write(other.toUtf8());
        // Closing flushes the buffered text, so the list is complete on disk before the functions
        // under test use it.
        list.close();

        DesktopApplication app;
        app.fileName = QStringLiteral("wayfold-test.desktop");
        app.name = QStringLiteral("Wayfold");
        app.mimeType = QStringLiteral("application/x-test");
        app.command = {QStringLiteral("/opt/my apps/Wayfold"),
                       {QStringLiteral("-open")},
                       QStringLiteral("%f")};
        app.actions = {{QStringLiteral("Edit"),
                        QStringLiteral("Edit"),
                        {QStringLiteral("/opt/my apps/Wayfold"),
                         {QStringLiteral("-edit")},
                         QStringLiteral("%f")}}};
        app.makeDefault = true;
        QVERIFY(writeDesktopApplication(app).ok());

        const QString path = desktopApplicationPath(app.fileName);
        QVERIFY(path.startsWith(wayfold_test::sandboxFolder()));
        QCOMPARE(desktopEntryExec(path), QStringLiteral("\"/opt/my apps/Wayfold\" -open %f"));
        const QByteArray text = readFile(path);
        QVERIFY(text.contains("MimeType=application/x-test;\n"));
        // The match spans three lines, so it also fixes their order: group header, then Name, then
        // Exec.
        QVERIFY(text.contains("[Desktop Action Edit]\nName=Edit\n"
                              "Exec=\"/opt/my apps/Wayfold\" -edit %f\n"));
        // The new entry wins for its own type, yet the earlier default must stay recoverable:
        // after the removal below, old.desktop is the answer again.
        QCOMPARE(defaultApplicationFor(QStringLiteral("application/x-test")), app.fileName);
        QCOMPARE(defaultApplicationFor(QStringLiteral("text/plain")),
                 QStringLiteral("editor.desktop"));

        QVERIFY(removeDesktopApplication(app.fileName).ok());
        QVERIFY(!QFile::exists(path));
        QCOMPARE(defaultApplicationFor(QStringLiteral("application/x-test")),
                 QStringLiteral("old.desktop"));
        QCOMPARE(defaultApplicationFor(QStringLiteral("text/plain")),
                 QStringLiteral("editor.desktop"));
        // Removing what is not there is no failure.
        QVERIFY(removeDesktopApplication(app.fileName).ok());
    }

    void mimeTypeAndAutostart() {
        QVERIFY(writeMimeType({QStringLiteral("wayfold-t"), QStringLiteral("application/x-t"),
                               QStringLiteral("A <file> & more"), QStringLiteral("*.t")})
                    .ok());
        const QByteArray xml = readFile(mimePackagePath(QStringLiteral("wayfold-t")));
        QVERIFY(xml.contains("<mime-type type=\"application/x-t\">"));
        QVERIFY(xml.contains("<comment>A &lt;file&gt; &amp; more</comment>"));
        QVERIFY(xml.contains("<glob pattern=\"*.t\"/>"));
        QVERIFY(removeMimeType(QStringLiteral("wayfold-t")).ok());
        QVERIFY(!QFile::exists(mimePackagePath(QStringLiteral("wayfold-t"))));

        // The field code is empty here, so the command has to end right after its last argument,
        // giving "/opt/w -startup" with no blank behind it.
        QVERIFY(writeAutostartEntry(QStringLiteral("w.desktop"), QStringLiteral("W"),
                                    {QStringLiteral("/opt/w"), {QStringLiteral("-startup")}, {}})
                    .ok());
        QCOMPARE(desktopEntryExec(autostartPath(QStringLiteral("w.desktop"))),
                 QStringLiteral("/opt/w -startup"));
        QVERIFY(removeAutostartEntry(QStringLiteral("w.desktop")).ok());
        QVERIFY(!QFile::exists(autostartPath(QStringLiteral("w.desktop"))));
    }

    void unwritableFolderIsReported() {
        const QString blocked = wayfold_test::sandboxFolder() + QStringLiteral("/blocked");
        QFile file(blocked);
        QVERIFY(file.open(QIODevice::WriteOnly)); // a file where a folder would be needed
        file.close();
        const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
        // The configuration home is now a regular file, so no folder can be made below it. This
        // fails for root as well, whom permission bits would not stop.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(blocked));
        const DesktopResult result = writeAutostartEntry(
            QStringLiteral("w.desktop"), QStringLiteral("W"), {QStringLiteral("/opt/w"), {}, {}});
        // The variable is restored before the checks, because a failing QVERIFY returns at once
        // and would leave later tests with the blocked path.
        qputenv("XDG_CONFIG_HOME", saved);
        QVERIFY(!result.ok());
        QVERIFY(!result.error().isEmpty());
    }
};

WAYFOLD_TEST(DesktopIntegrationTest)
#include "tst_desktop_integration.moc"
