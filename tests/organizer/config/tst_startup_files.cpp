// The files the utility looks for beside itself at start: a missing or refused key-word
// file and a missing help file are reported, and the files the build ships give a start
// without a box.
#include "organizer/config/config_windows.h"
#include "organizer/config/main_form.h"
#include "organizer/config/settings/settings_form.h"
#include "platform/registry.h"
#include "platform/widgets/message_box.h"
#include "tests/support/wayfold_test.h"

#include "tests/organizer/config/config_fixture.h"

#include <QPushButton>

using namespace config;
namespace box_test = platform::box_test;

namespace {
void storeString(const QString& name, const QByteArray& value) {
    platform::RegistryKey key(organizer::kOrganizerKeyPath, true);
    QVERIFY(key.writeString(name, value));
}
} // namespace

class StartupFilesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<config_test::Buses> buses_;

    std::unique_ptr<ConfigWindows> start() {
        MainFormServices services;
        services.launcherRunning = [] { return true; };
        return createConfigWindows(buses_->utility, services);
    }

private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void init() {
        box_test::clear();
        config_test::prepareProgramFolder();
        config_test::clearSettingsKey();
        buses_ = std::make_unique<config_test::Buses>();
    }
    void cleanup() { qunsetenv("WAYFOLD_PROGRAM_DIR"); }

    void missingStartupFilesAreReported_data() {
        QTest::addColumn<QByteArray>("keyFile"); // empty: no file
        QTest::addColumn<bool>("helpFile");
        QTest::addColumn<bool>("keyWarning");
        QTest::newRow("no key-word file") << QByteArray() << true << true;
        QTest::newRow("key-word file refused")
            << QByteArray("[COMMANDS]\r\nconnect=1\r\n") << true << true;
        QTest::newRow("no help file") << QByteArray("keep") << false << false;
        QTest::newRow("neither") << QByteArray() << false << true;
    }
    void missingStartupFilesAreReported() {
        QFETCH(QByteArray, keyFile);
        QFETCH(bool, helpFile);
        QFETCH(bool, keyWarning);
        config_test::prepareProgramFolder(keyFile == "keep", helpFile);
        if (!keyFile.isEmpty() && keyFile != "keep") {
            QFile file(config_test::programDir() + QStringLiteral("/KeyFile.ini"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(keyFile);
        }
        storeString(QStringLiteral("LastWFXFile"), "/nowhere/gone.wfx");
        auto windows = start();
        QStringList texts;
        for (const auto& record : box_test::records())
            texts << record.text;
        QStringList expected;
        if (keyWarning)
            expected << QString::fromLatin1(kKeyFileWarning);
        if (!helpFile)
            expected << QStringLiteral("Help file '%1/Wayfold.chm' not found.")
                            .arg(config_test::programDir());
        QCOMPARE(texts, expected);
        QCOMPARE(windows->SettingsForm->highlightingEnabled(), !keyWarning);
        QCOMPARE(windows->SettingsForm->btnHelp()->isEnabled(), helpFile);
        // A vanished last file leaves only the top node.
        QCOMPARE(windows->MainForm->tree().nodeCount(), 1);
    }

    // With the data files the build places beside the programs, the start shows no box:
    // the key words load, the help file is there, and so are the completion list and the
    // templates.
    void shippedDataFilesGiveAQuietStart() {
        const QString dir = config_test::programDir();
        for (const char* name : {"KeyFile.ini", "Wayfold.chm", "SynComp.pro", "zymacro.tpl"}) {
            const QString target = dir + QLatin1Char('/') + QLatin1String(name);
            QFile::remove(target);
            QVERIFY(QFile::copy(QStringLiteral(WAYFOLD_BINARY_DIR "/bin/") + QLatin1String(name),
                                target));
        }
        auto windows = start();
        QStringList texts;
        for (const auto& record : box_test::records())
            texts << record.text;
        QCOMPARE(texts, QStringList());
        QVERIFY(windows->SettingsForm->highlightingEnabled());
        QVERIFY(windows->SettingsForm->btnHelp()->isEnabled());
    }
};

WAYFOLD_TEST(StartupFilesTest)
#include "tst_startup_files.moc"
