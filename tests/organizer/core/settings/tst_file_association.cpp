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

QByteArray DefaultValue(const QString& key) {
    RegistryKey k;
    return k.open(key, false) ? k.readString(QString()).valueOr("<none>") : QByteArray("<no key>");
}

QByteArray RunValue() {
    RegistryKey k;
    return k.open(QString::fromLatin1(kRunKeyPath), false)
               ? k.readString(QString::fromLatin1(kAutorunValueName)).valueOr("<none>")
               : QByteArray("<no key>");
}

// The entry's "Icon=" line; empty when it has none.
QByteArray IconLine(const QString& path) {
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
        qputenv("WAYFOLD_PROGRAM_DIR", QFile::encodeName(programDir_));
        RegistryKey::deleteKey(QStringLiteral("Software"));
        QVERIFY(RemoveFileAssociation(kConnectionFileExtension).ok());
        QVERIFY(SetAutorunEntry(false).ok());
    }
    void cleanup() { qunsetenv("WAYFOLD_PROGRAM_DIR"); }

    void associationKeysAndDesktopEntry() {
        const QByteArray launcher = LauncherCommand();
        const QByteArray path = organizerPath(programDir_) + "/Wayfold";
        QCOMPARE(launcher, '"' + path + '"');
        QVERIFY(!FileAssociationPresent("wfx", launcher));

        QVERIFY(WriteFileAssociation("wfx", launcher).ok());
        QCOMPARE(DefaultValue(QStringLiteral("Software\\Classes\\.wfx")), QByteArray("wfxfile"));
        QVERIFY(RegistryKey::keyExists(QStringLiteral("Software\\Classes\\wfxfile")));
        QCOMPARE(DefaultValue(QStringLiteral("Software\\Classes\\wfxfile\\DefaultIcon")),
                 launcher + ",0");
        QCOMPARE(DefaultValue(QStringLiteral("Software\\Classes\\wfxfile\\Shell\\Open\\Command")),
                 launcher + " -open \"%1\"");
        QCOMPARE(DefaultValue(QStringLiteral("Software\\Classes\\wfxfile\\Shell\\Edit\\Command")),
                 launcher + " -edit \"%1\"");
        const QString desktop =
            platform::desktopApplicationPath(QStringLiteral("wayfold-wfx.desktop"));
        QCOMPARE(platform::DesktopEntryExec(desktop),
                 QStringLiteral("\"") + programDir_ + QStringLiteral("/Wayfold\" -open %f"));
        // File managers show the launcher's installed icon, found by its theme name.
        QCOMPARE(IconLine(desktop), QByteArray("Icon=wayfold"));
        QVERIFY(QFile::exists(platform::mimePackagePath(QStringLiteral("wayfold-wfx"))));
        QCOMPARE(platform::DefaultApplicationFor(QStringLiteral("application/x-wayfold-wfx")),
                 QStringLiteral("wayfold-wfx.desktop"));
        QVERIFY(FileAssociationPresent("wfx", launcher));

        // Another launcher path is not this association; switching it on rewrites it all.
        QVERIFY(!FileAssociationPresent("wfx", "/elsewhere/Wayfold"));
        QVERIFY(WriteFileAssociation("wfx", "/elsewhere/Wayfold").ok());
        QVERIFY(!FileAssociationPresent("wfx", launcher));
        QVERIFY(WriteFileAssociation("wfx", launcher).ok());
        QVERIFY(FileAssociationPresent("wfx", launcher));

        // The desktop's entry removed behind our back: not present any more.
        QFile::remove(desktop);
        QVERIFY(!FileAssociationPresent("wfx", launcher));

        RegistryKey old(QStringLiteral("Wayfoldc"), true);
        QVERIFY(RemoveFileAssociation("wfx").ok());
        QVERIFY(!RegistryKey::keyExists(QStringLiteral("Software\\Classes\\.wfx")));
        QVERIFY(!RegistryKey::keyExists(QStringLiteral("Software\\Classes\\wfxfile")));
        QVERIFY(!RegistryKey::keyExists(QStringLiteral("Wayfoldc")));
        QVERIFY(!QFile::exists(platform::mimePackagePath(QStringLiteral("wayfold-wfx"))));
        QVERIFY(
            platform::DefaultApplicationFor(QStringLiteral("application/x-wayfold-wfx")).isEmpty());
        // Removing it again is quiet.
        QVERIFY(RemoveFileAssociation("wfx").ok());
    }

    void autorunEntryWrittenRepairedAndRemoved() {
        QVERIFY(!AutorunEntryPresent());
        QVERIFY(SetAutorunEntry(true).ok());
        QCOMPARE(RunValue(), LauncherCommand() + " -startup");
        const QString autostart = platform::autostartPath(QStringLiteral("wayfold.desktop"));
        QCOMPARE(platform::DesktopEntryExec(autostart),
                 QStringLiteral("\"") + programDir_ + QStringLiteral("/Wayfold\" -startup"));
        QCOMPARE(IconLine(autostart), QByteArray("Icon=wayfold"));
        QVERIFY(AutorunEntryPresent());

        // More text after " -startup" is put back into the exact form.
        RegistryKey run(QString::fromLatin1(kRunKeyPath), true);
        QVERIFY(run.writeString(QString::fromLatin1(kAutorunValueName),
                                LauncherCommand() + " -startup -extra"));
        QVERIFY(AutorunEntryPresent());
        QCOMPARE(RunValue(), LauncherCommand() + " -startup");

        // Another launcher's path is not this entry.
        QVERIFY(run.writeString(QString::fromLatin1(kAutorunValueName), "/other/Wayfold -startup"));
        QVERIFY(!AutorunEntryPresent());

        QVERIFY(SetAutorunEntry(false).ok());
        QCOMPARE(RunValue(), QByteArray("<none>"));
        QVERIFY(!QFile::exists(autostart));
        QVERIFY(!AutorunEntryPresent());
    }
};

WAYFOLD_TEST(FileAssociationTest)
#include "tst_file_association.moc"
