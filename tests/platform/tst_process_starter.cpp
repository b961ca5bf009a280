#include "platform/process_starter.h"
#include "platform/window_service.h"
#include "tests/fixtures/emulator_standin/standin.h"
#include "tests/support/wayfold_test.h"

#include <QDir>
#include <QFile>

class ProcessStarterTest : public QObject {
    Q_OBJECT
private slots:
    void splitWindowsParameters_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("start line")
            << QStringLiteral(R"( /F="C:\a b\x.ini"  /M="C:\m.zys" /L=C:\l.log)")
            << QStringList{QStringLiteral(R"(/F=C:\a b\x.ini)"), QStringLiteral(R"(/M=C:\m.zys)"),
                           QStringLiteral(R"(/L=C:\l.log)")};
        QTest::newRow("tabs and blanks") << QStringLiteral("\t a \t b ")
                                         << QStringList{QStringLiteral("a"), QStringLiteral("b")};
        QTest::newRow("empty quoted")
            << QStringLiteral(R"(a "" b)")
            << QStringList{QStringLiteral("a"), QString(), QStringLiteral("b")};
        QTest::newRow("backslashes before a quote")
            << QStringLiteral(R"(a\\"b c" d\"e f\\\"g)")
            << QStringList{QStringLiteral(R"(a\b c)"), QStringLiteral(R"(d"e)"),
                           QStringLiteral(R"(f\"g)")};
        QTest::newRow("backslashes elsewhere")
            << QStringLiteral(R"(C:\x\\y\ z)")
            << QStringList{QStringLiteral(R"(C:\x\\y\)"), QStringLiteral("z")};
        QTest::newRow("doubled quote inside quotes")
            << QStringLiteral(R"("say ""hi""")") << QStringList{QStringLiteral(R"(say "hi")")};
        QTest::newRow("nothing") << QStringLiteral("   ") << QStringList{};
    }
    void splitWindowsParameters() {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        QCOMPARE(platform::splitWindowsParameters(text), expected);
    }

    void executableKindsAndPaths() {
        const QString folder = wayfold_test::sandboxFolder() + QStringLiteral("/kinds");
        QDir().mkpath(folder);
        const QString windowsExe = folder + QStringLiteral("/zyview.exe");
        QFile file(windowsExe);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("MZ\x90\0", 4);
        file.close();
        QCOMPARE(platform::executableKind(windowsExe), platform::ExecutableKind::Windows);
        QCOMPARE(platform::executableKind(standin::builtStandIn()),
                 platform::ExecutableKind::Native);
        QCOMPARE(platform::executableKind(folder + QStringLiteral("/none")),
                 platform::ExecutableKind::Missing);
        QCOMPARE(platform::executableKind(folder), platform::ExecutableKind::Missing);

        QCOMPARE(platform::winePath(QStringLiteral("/home/a b/./x.ini")),
                 QStringLiteral(R"(Z:\home\a b\x.ini)"));
        QCOMPARE(platform::pathForProgram(windowsExe, QStringLiteral("/tmp/m.zys")),
                 QStringLiteral(R"(Z:\tmp\m.zys)"));
        QCOMPARE(platform::pathForProgram(standin::builtStandIn(), QStringLiteral("/tmp/m.zys")),
                 QStringLiteral("/tmp/m.zys"));

        if (platform::wineProgram().isEmpty()) {
            const platform::StartResult r = platform::startProgram(windowsExe, {});
            QVERIFY(!r.started);
            QVERIFY(r.error.contains(QStringLiteral("wine")));
        }
    }

    void startsWithArgumentList() {
        const QString folder = wayfold_test::sandboxFolder() + QStringLiteral("/Emulator Folder");
        const QString program = standin::install(folder);
        QVERIFY(!program.isEmpty());
        const QStringList args{QStringLiteral("/F=a b.ini"), QStringLiteral("$(touch x); `y`"),
                               QString()};
        const platform::StartResult r = platform::startProgram(program, args);
        QVERIFY2(r.started, qPrintable(r.error));
        QTRY_COMPARE(standin::records(folder).size(), 1);
        const standin::Record record = standin::records(folder).first();
        QCOMPARE(record.program, QByteArray("zyview.exe"));
        QCOMPARE(record.args, (QList<QByteArray>{"/F=a b.ini", "$(touch x); `y`", ""}));

        const QString plain = folder + QStringLiteral("/not-executable");
        QFile file(plain);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n");
        file.close();
        const platform::StartResult failed = platform::startProgram(plain, {});
        QVERIFY(!failed.started);
        QVERIFY(!failed.error.isEmpty());
    }

    void windowServiceWithoutX11DoesNothing() {
        // The tests run on the offscreen platform: no X11 display, nothing to arrange.
        const auto service = platform::createWindowService();
        QVERIFY(!service->available());
        service->minimizeAll();
        service->tileHorizontally();
        QVERIFY(service->windowTitles().isEmpty());
    }
};

WAYFOLD_TEST(ProcessStarterTest)
#include "tst_process_starter.moc"
