// Opening a web page with the desktop: the opener's failure is reported, not hidden.
#include "platform/desktop_actions.h"
#include "tests/support/wayfold_test.h"

#include <QDir>
#include <QFile>

class OpenWithDesktopTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        savedPath_ = qgetenv("PATH");
        bin_ = wayfold_test::sandboxFolder() + QStringLiteral("/opener-bin");
        QDir(bin_).removeRecursively();
        QVERIFY(QDir().mkpath(bin_));
        // Only the stand-in opener is on the path.
        qputenv("PATH", QFile::encodeName(bin_));
    }
    void cleanup() { qputenv("PATH", savedPath_); }

    void openerOutcome_data() {
        QTest::addColumn<QByteArray>("script"); // empty: no opener at all
        QTest::addColumn<bool>("opened");
        QTest::newRow("opener succeeds") << QByteArray("echo \"$1\" > \"$0.got\"; exit 0") << true;
        QTest::newRow("opener fails") << QByteArray("echo \"$1\" > \"$0.got\"; exit 4") << false;
        QTest::newRow("opener killed")
            << QByteArray("echo \"$1\" > \"$0.got\"; kill -9 $$") << false;
        // An opener that waits for the browser it started is not waited for.
        QTest::newRow("opener stays")
            << QByteArray("echo \"$1\" > \"$0.got\"; exec /bin/sleep 7") << true;
        QTest::newRow("no opener") << QByteArray() << false;
    }
    void openerOutcome() {
        QFETCH(QByteArray, script);
        QFETCH(bool, opened);
        const QString opener = bin_ + QStringLiteral("/xdg-open");
        if (!script.isEmpty()) {
            QFile f(opener);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("#!/bin/sh\n" + script + "\n");
            f.close();
            QVERIFY(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        }
        const QUrl page(QStringLiteral("http://127.0.0.1:9/downloadfile.php?pvid=9&x=a b"));
        QCOMPARE(platform::openWithDesktop(page), opened);
        if (!script.isEmpty()) {
            QFile got(opener + QStringLiteral(".got"));
            QVERIFY(got.open(QIODevice::ReadOnly));
            // One argument, as encoded: no shell ever splits it.
            QCOMPARE(got.readAll().trimmed(), page.toEncoded());
        }
    }

private:
    QByteArray savedPath_;
    QString bin_;
};

WAYFOLD_TEST(OpenWithDesktopTest)
#include "tst_open_with_desktop.moc"
