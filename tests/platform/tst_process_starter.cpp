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
        // Quotes may open in the middle of an argument and are dropped from it, so /F="C:\a
        // b\x.ini" stays one argument with its blank. Leading and doubled blanks yield no empty
        // arguments.
        QTest::newRow("start line")
            << QStringLiteral(R"( /F="C:\a b\x.ini"  /M="C:\m.zys" /L=C:\l.log)")
            << QStringList{QStringLiteral(R"(/F=C:\a b\x.ini)"), QStringLiteral(R"(/M=C:\m.zys)"),
                           QStringLiteral(R"(/L=C:\l.log)")};
        QTest::newRow("tabs and blanks") << QStringLiteral("\t a \t b ")
                                         << QStringList{QStringLiteral("a"), QStringLiteral("b")};
        // An empty pair of quotes is an argument, where a mere run of blanks is not.
        QTest::newRow("empty quoted")
            << QStringLiteral(R"(a "" b)")
            << QStringList{QStringLiteral("a"), QString(), QStringLiteral("b")};
        // Backslashes in front of a quote count in pairs: two give one backslash and the quote
        // opens a quoted part, one gives a literal quote, three give a backslash and a literal
        // quote.
        QTest::newRow("backslashes before a quote")
            << QStringLiteral(R"(a\\"b c" d\"e f\\\"g)")
            << QStringList{QStringLiteral(R"(a\b c)"), QStringLiteral(R"(d"e)"),
                           QStringLiteral(R"(f\"g)")};
        // With no quote after them backslashes stand for themselves: the pair stays a pair, and
        // the last one does not bind the blank, so z is an argument of its own.
        QTest::newRow("backslashes elsewhere")
            << QStringLiteral(R"(C:\x\\y\ z)")
            << QStringList{QStringLiteral(R"(C:\x\\y\)"), QStringLiteral("z")};
        // In the closing run of three quotes the first two make one literal quote and the third
        // ends the quoted part.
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
        // The length is given because the data ends in a zero byte, which a write up to the
        // terminator would leave out.
        file.write("MZ\x90\0", 4);
        file.close();
        QCOMPARE(platform::executableKind(windowsExe), platform::ExecutableKind::Windows);
        QCOMPARE(platform::executableKind(standin::builtStandIn()),
                 platform::ExecutableKind::Native);
        QCOMPARE(platform::executableKind(folder + QStringLiteral("/none")),
                 platform::ExecutableKind::Missing);
        // A folder exists but cannot be started, so it counts as Missing just like a path with
        // nothing there.
        QCOMPARE(platform::executableKind(folder), platform::ExecutableKind::Missing);

        // Wine shows the root folder as drive Z:. The "./" is cleaned away, the slashes turn, and
        // the blank stays without quotes.
        QCOMPARE(platform::winePath(QStringLiteral("/home/a b/./x.ini")),
                 QStringLiteral(R"(Z:\home\a b\x.ini)"));
        // The program's kind decides the form of the path: a Windows executable gets the Z: form,
        // a native one the path unchanged.
        QCOMPARE(platform::pathForProgram(windowsExe, QStringLiteral("/tmp/m.zys")),
                 QStringLiteral(R"(Z:\tmp\m.zys)"));
        QCOMPARE(platform::pathForProgram(standin::builtStandIn(), QStringLiteral("/tmp/m.zys")),
                 QStringLiteral("/tmp/m.zys"));

        // Checked just where no wine is found; with one installed the call would start it on this
        // four-byte file.
        if (platform::wineProgram().isEmpty()) {
            const platform::StartResult r = platform::startProgram(windowsExe, {});
            QVERIFY(!r.ok());
            QVERIFY(r.error().contains(QStringLiteral("wine")));
        }
    }

    void startsWithArgumentList() {
        const QString folder = wayfold_test::sandboxFolder() + QStringLiteral("/Emulator Folder");
        const QString program = standin::install(folder);
        QVERIFY(!program.isEmpty());
        // A blank, shell syntax and an empty string must arrive as three arguments, byte for byte,
        // which they would not if the start went through a shell's command line.
        const QStringList args{QStringLiteral("/F=a b.ini"), QStringLiteral("$(touch x); `y`"),
                               QString()};
        const platform::StartResult r = platform::startProgram(program, args);
        QVERIFY2(r.ok(), qPrintable(r.error()));
        QTRY_COMPARE(standin::records(folder).size(), 1);
        const standin::Record record = standin::records(folder).first();
        QCOMPARE(record.program, QByteArray("zyview.exe"));
        QCOMPARE(record.args, (QList<QByteArray>{"/F=a b.ini", "$(touch x); `y`", ""}));

        // The file has a script's first line but no execute permission, so the start has to fail
        // and say why.
        const QString plain = folder + QStringLiteral("/not-executable");
        QFile file(plain);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n");
        file.close();
        const platform::StartResult failed = platform::startProgram(plain, {});
        QVERIFY(!failed.ok());
        QVERIFY(!failed.error().isEmpty());
    }

    void wineLocale_data() {
        QTest::addColumn<QStringList>("variables"); // NAME=value pairs of the user's locale
        QTest::addColumn<QStringList>("expected");  // what wine is started with
        QTest::newRow("no locale at all") << QStringList{} << QStringList{"LC_CTYPE=C.UTF-8"};
        QTest::newRow("LANG=C") << QStringList{"LANG=C"}
                                << QStringList{"LANG=C", "LC_CTYPE=C.UTF-8"};
        // LC_CTYPE outranks LANG, so a UTF-8 one is enough; the spelling "utf8" counts as well.
        QTest::newRow("Latin-1 LANG, UTF-8 LC_CTYPE kept")
            << QStringList{"LANG=de_DE.ISO-8859-1", "LC_CTYPE=de_DE.utf8"}
            << QStringList{"LANG=de_DE.ISO-8859-1", "LC_CTYPE=de_DE.utf8"};
        QTest::newRow("UTF-8 LANG with modifier kept")
            << QStringList{"LANG=ca_ES.UTF-8@valencia"} << QStringList{"LANG=ca_ES.UTF-8@valencia"};
        // A name without a codeset is not taken for UTF-8.
        QTest::newRow("LANG without codeset")
            << QStringList{"LANG=en_US"} << QStringList{"LANG=en_US", "LC_CTYPE=C.UTF-8"};
        // Here the higher-ranking LC_CTYPE hides the UTF-8 of LANG and is replaced.
        QTest::newRow("POSIX LC_CTYPE over UTF-8 LANG")
            << QStringList{"LANG=en_US.UTF-8", "LC_CTYPE=POSIX"}
            << QStringList{"LANG=en_US.UTF-8", "LC_CTYPE=C.UTF-8"};
        // LC_ALL outranks LC_CTYPE, so it has to go for C.UTF-8 to take effect. Its value moves to
        // the other categories; LC_TIME becomes C too, since LC_ALL had overridden the German one.
        QTest::newRow("LC_ALL=C spreads to the other categories")
            << QStringList{"LANG=en_US.UTF-8", "LC_ALL=C", "LC_TIME=de_DE.UTF-8"}
            << QStringList{"LANG=en_US.UTF-8", "LC_ADDRESS=C",        "LC_COLLATE=C",
                           "LC_CTYPE=C.UTF-8", "LC_IDENTIFICATION=C", "LC_MEASUREMENT=C",
                           "LC_MESSAGES=C",    "LC_MONETARY=C",       "LC_NAME=C",
                           "LC_NUMERIC=C",     "LC_PAPER=C",          "LC_TELEPHONE=C",
                           "LC_TIME=C"};
        QTest::newRow("UTF-8 LC_ALL kept") << QStringList{"LANG=C", "LC_ALL=fr_FR.UTF8"}
                                           << QStringList{"LANG=C", "LC_ALL=fr_FR.UTF8"};
    }
    void wineLocale() {
        QFETCH(QStringList, variables);
        QFETCH(QStringList, expected);
        QProcessEnvironment env;
        // Stands for the variables that are no locale. It is taken out below in just this form, so
        // a changed PATH would fail the comparison.
        env.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin"));
        for (const QString& pair : variables)
            env.insert(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
        QStringList got = platform::wineEnvironment(env).toStringList();
        got.removeAll(QStringLiteral("PATH=/usr/bin"));
        got.sort();
        expected.sort();
        QCOMPARE(got, expected);
    }

    // A Windows program started under LANG=C through a recording stand-in for wine: the
    // character type is UTF-8 and the non-ASCII path arrives as UTF-8.
    void wineGetsUtf8Paths() {
        const QString folder = wayfold_test::sandboxFolder() + QStringLiteral("/wine rig");
        QVERIFY(QDir().mkpath(folder));
        const QString record = folder + QStringLiteral("/record");
        QFile script(folder + QStringLiteral("/wine"));
        QVERIFY(script.open(QIODevice::WriteOnly));
        // $1 is the Windows program, $2 its first argument.
        script.write("#!/bin/sh\nprintf '%s\\n' \"$LC_ALL|$LC_CTYPE\" \"$2\" > \"$0.tmp\"\nmv "
                     "\"$0.tmp\" \"" +
                     record.toUtf8() + "\"\n");
        script.close();
        // Without the execute permission the script could not be started as wine.
        QVERIFY(QFile::setPermissions(script.fileName(),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        const QString windowsExe = folder + QStringLiteral("/zyview.exe");
        QFile exe(windowsExe);
        QVERIFY(exe.open(QIODevice::WriteOnly));
        exe.write("MZ");
        exe.close();

        const QByteArray savedPath = qgetenv("PATH"), savedLang = qgetenv("LANG");
        const QByteArray savedAll = qgetenv("LC_ALL"), savedCtype = qgetenv("LC_CTYPE");
        // The rig's folder comes first so that its wine is found before an installed one; the
        // script still needs the system folders for mv.
        qputenv("PATH", folder.toUtf8() + ":/usr/bin:/bin");
        qputenv("LANG", "C");
        qunsetenv("LC_ALL");
        qunsetenv("LC_CTYPE");
        const QString path = QStringLiteral("Z:\\home\\Zo\u00EB's data\\x.ini");
        const platform::StartResult r = platform::startProgram(windowsExe, {path});
        // Restored ahead of the checks: a failing check leaves the function at once, and later
        // tests would run with the changed environment.
        qputenv("PATH", savedPath);
        qputenv("LANG", savedLang);
        // A null array means the variable was not set, and then it stays unset.
        if (!savedAll.isNull())
            qputenv("LC_ALL", savedAll);
        if (!savedCtype.isNull())
            qputenv("LC_CTYPE", savedCtype);
        QVERIFY2(r.ok(), qPrintable(r.error()));

        // The script writes under a temporary name and then renames, so once the record exists
        // both of its lines are in it.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), 30000);
        QFile result(record);
        QVERIFY(result.open(QIODevice::ReadOnly));
        // Nothing before the bar: LC_ALL stays unset, as it would override the LC_CTYPE after it.
        QCOMPARE(result.readLine(), QByteArray("|C.UTF-8\n"));
        QCOMPARE(result.readLine(), path.toUtf8() + '\n');
    }

    void windowServiceWithoutX11DoesNothing() {
        // The tests run on the offscreen platform: no X11 display, nothing to arrange.
        const auto service = platform::createWindowService();
        // The calls below must also be allowed on a service that is not available.
        QVERIFY(!service->available());
        service->minimizeAll();
        service->tileHorizontally();
        QVERIFY(service->windowTitles().isEmpty());
    }
};

WAYFOLD_TEST(ProcessStarterTest)
#include "tst_process_starter.moc"
