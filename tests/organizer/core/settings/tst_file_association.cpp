/*
 * Checks that the file association and the autorun entry are written, recognised and removed, each
 * in two places: the registry and the desktop's own files. Every test starts from init(), which
 * sets the program folder and removes earlier entries, so the tests do not depend on their order.
 * What was written is read back from the keys and files themselves, and compared with what the
 * presence functions report.
 */
#include "organizer/core/common/service_routines.h"
#include "organizer/core/settings/file_association.h"
#include "platform/desktop_integration.h"
#include "platform/registry.h"
#include "tests/support/wayfold_test.h"

#include <QDir>
#include <QFile>

using namespace organizer;
using platform::RegistryKey;

namespace {

// The two markers tell a key that opens without a readable default value from a key that does not
// open at all, so a failed comparison shows which of them happened.
QByteArray defaultValue(const QString& key) {
    RegistryKey k;
    return k.open(key, false) ? k.readString(QString()).valueOr("<none>") : QByteArray("<no key>");
}

QByteArray runValue() {
    RegistryKey k;
    return k.open(QString::fromLatin1(kRunKeyPath), false)
               ? k.readString(QString::fromLatin1(kAutorunValueName)).valueOr("<none>")
               : QByteArray("<no key>");
}

// The entry's "Icon=" line; empty when it has none.
QByteArray iconLine(const QString& path) {
    // A file that cannot be opened gives the same empty result as one without the line, so
    // comparing with "Icon=wayfold" fails either way.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray& line : file.readAll().split('\n'))
        if (line.startsWith("Icon="))
            return line;
    return {};
}

} // namespace

class FileAssociationTest : public QObject {
    Q_OBJECT
    QString programDir_;

private slots:
    void init() {
        // The program lies in a folder with a blank, so the command is quoted.
        programDir_ = wayfold_test::sandboxFolder() + QStringLiteral("/Program Files/Wayfold");
        QDir().mkpath(programDir_);
        // Has to be set before launcherCommand() is called, as the tests expect that command to
        // lie in this folder.
        qputenv("WAYFOLD_PROGRAM_DIR", QFile::encodeName(programDir_));
        (void)RegistryKey::deleteKey(QStringLiteral("Software"));
        // Both removals must succeed even when there is nothing to remove, as on a first run.
        QVERIFY(RemoveFileAssociation(kConnectionFileExtension).ok());
        QVERIFY(SetAutorunEntry(false).ok());
    }
    // Qt Test calls this after a failed test as well, so the variable does not leak into later
    // ones.
    void cleanup() { qunsetenv("WAYFOLD_PROGRAM_DIR"); }

    void associationKeysAndDesktopEntry() {
        const QByteArray launcher = launcherCommand();
        const QByteArray path = organizerPath(programDir_) + "/Wayfold";
        QCOMPARE(launcher, '"' + path + '"');
        QVERIFY(!FileAssociationPresent("wfx", launcher));

        QVERIFY(WriteFileAssociation("wfx", launcher).ok());
        // The extension's key only names the class key; icon and commands hang below that one, so
        // .wfx leads to wfxfile and from there to the command.
        QCOMPARE(defaultValue(QStringLiteral("Software\\Classes\\.wfx")), QByteArray("wfxfile"));
        QVERIFY(RegistryKey::keyExists(QStringLiteral("Software\\Classes\\wfxfile")));
        QCOMPARE(defaultValue(QStringLiteral("Software\\Classes\\wfxfile\\DefaultIcon")),
                 launcher + ",0");
        // The file name has its own quotes, so a path with blanks reaches the program as one
        // argument.
        QCOMPARE(defaultValue(QStringLiteral("Software\\Classes\\wfxfile\\Shell\\Open\\Command")),
                 launcher + " -open \"%1\"");
        QCOMPARE(defaultValue(QStringLiteral("Software\\Classes\\wfxfile\\Shell\\Edit\\Command")),
                 launcher + " -edit \"%1\"");
        const QString desktop =
            platform::desktopApplicationPath(QStringLiteral("wayfold-wfx.desktop"));
        // In a desktop entry %f takes the place of "%1". It stands outside the quotes because
        // field codes are not allowed inside a quoted argument.
        QCOMPARE(platform::desktopEntryExec(desktop),
                 QStringLiteral("\"") + programDir_ + QStringLiteral("/Wayfold\" -open %f"));
        // File managers show the launcher's installed icon, found by its theme name.
        QCOMPARE(iconLine(desktop), QByteArray("Icon=wayfold"));
        QVERIFY(QFile::exists(platform::mimePackagePath(QStringLiteral("wayfold-wfx"))));
        QCOMPARE(platform::defaultApplicationFor(QStringLiteral("application/x-wayfold-wfx")),
                 QStringLiteral("wayfold-wfx.desktop"));
        QVERIFY(FileAssociationPresent("wfx", launcher));

        // Another launcher path is not this association; switching it on rewrites it all.
        QVERIFY(!FileAssociationPresent("wfx", "/elsewhere/Wayfold"));
        // An extension has one launcher at a time: this write replaces the first, which counts as
        // absent until it is written again.
        QVERIFY(WriteFileAssociation("wfx", "/elsewhere/Wayfold").ok());
        QVERIFY(!FileAssociationPresent("wfx", launcher));
        QVERIFY(WriteFileAssociation("wfx", launcher).ok());
        QVERIFY(FileAssociationPresent("wfx", launcher));

        // The desktop's entry removed behind our back: not present any more.
        QFile::remove(desktop);
        QVERIFY(!FileAssociationPresent("wfx", launcher));

        // Creates one more key, outside Software\Classes, which RemoveFileAssociation() has to
        // clear along with the association's own.
        RegistryKey old(QStringLiteral("Wayfoldc"), true);
        QVERIFY(RemoveFileAssociation("wfx").ok());
        QVERIFY(!RegistryKey::keyExists(QStringLiteral("Software\\Classes\\.wfx")));
        QVERIFY(!RegistryKey::keyExists(QStringLiteral("Software\\Classes\\wfxfile")));
        QVERIFY(!RegistryKey::keyExists(QStringLiteral("Wayfoldc")));
        QVERIFY(!QFile::exists(platform::mimePackagePath(QStringLiteral("wayfold-wfx"))));
        QVERIFY(
            platform::defaultApplicationFor(QStringLiteral("application/x-wayfold-wfx")).isEmpty());
        // Removing it again is quiet.
        QVERIFY(RemoveFileAssociation("wfx").ok());
    }

    void autorunEntryWrittenRepairedAndRemoved() {
        QVERIFY(!AutorunEntryPresent());
        QVERIFY(SetAutorunEntry(true).ok());
        QCOMPARE(runValue(), launcherCommand() + " -startup");
        const QString autostart = platform::autostartPath(QStringLiteral("wayfold.desktop"));
        QCOMPARE(platform::desktopEntryExec(autostart),
                 QStringLiteral("\"") + programDir_ + QStringLiteral("/Wayfold\" -startup"));
        QCOMPARE(iconLine(autostart), QByteArray("Icon=wayfold"));
        QVERIFY(AutorunEntryPresent());

        // More text after " -startup" is put back into the exact form.
        RegistryKey run(QString::fromLatin1(kRunKeyPath), true);
        QVERIFY(run.writeString(QString::fromLatin1(kAutorunValueName),
                                launcherCommand() + " -startup -extra"));
        // This call repairs the value while it answers, so it has to come before the comparison
        // below, which would otherwise still find " -extra".
        QVERIFY(AutorunEntryPresent());
        QCOMPARE(runValue(), launcherCommand() + " -startup");

        // Another launcher's path is not this entry.
        QVERIFY(run.writeString(QString::fromLatin1(kAutorunValueName), "/other/Wayfold -startup"));
        // A different path is reported as absent, whereas extra text behind the right command was
        // repaired.
        QVERIFY(!AutorunEntryPresent());

        // The value now names the other launcher and is removed all the same: removal does not
        // depend on whose path it holds.
        QVERIFY(SetAutorunEntry(false).ok());
        QCOMPARE(runValue(), QByteArray("<none>"));
        QVERIFY(!QFile::exists(autostart));
        QVERIFY(!AutorunEntryPresent());
    }
};

WAYFOLD_TEST(FileAssociationTest)
#include "tst_file_association.moc"
