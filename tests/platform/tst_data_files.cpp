#include "tests/support/wayfold_test.h"

#include "platform/data_files.h"
#include "platform/program_modules.h"
#include "platform/widgets/icons.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QTemporaryDir>

using namespace platform;

namespace {

void touch(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("x");
}

} // namespace

// The programs find their data files beside themselves (a build) and in the installed
// layout (<prefix>/bin and <prefix>/share/wayfold); likewise the modules they load while
// they run (<prefix>/lib/wayfold), or in the folder WAYFOLD_MODULE_DIR names.
class TestDataFiles : public QObject {
    Q_OBJECT
    QByteArray moduleDir_ = qgetenv("WAYFOLD_MODULE_DIR"); // the tests' own

private slots:
    void cleanup() {
        qunsetenv("WAYFOLD_PROGRAM_DIR");
        qputenv("WAYFOLD_MODULE_DIR", moduleDir_);
    }

    void installedFolderIsBesideTheProgramsFolder() {
        qputenv("WAYFOLD_PROGRAM_DIR", "/opt/suite/bin");
        QCOMPARE(installedDataFolder(), QString("/opt/suite/share/wayfold"));
    }

    void dataFileIsFound_data() {
        QTest::addColumn<QStringList>("files"); // below the prefix
        QTest::addColumn<QString>("wanted");
        QTest::addColumn<QString>("found"); // below the prefix
        QTest::newRow("beside the program") << QStringList{"bin/KeyFile.ini"} << "KeyFile.ini"
                                            << "bin/KeyFile.ini";
        QTest::newRow("installed") << QStringList{"share/wayfold/KeyFile.ini"} << "KeyFile.ini"
                                   << "share/wayfold/KeyFile.ini";
        QTest::newRow("beside wins over installed")
            << QStringList{"bin/SynComp.pro", "share/wayfold/SynComp.pro"} << "SynComp.pro"
            << "bin/SynComp.pro";
        QTest::newRow("installed, other letter case")
            << QStringList{"share/wayfold/zymacro.TPL"} << "zymacro.tpl"
            << "share/wayfold/zymacro.TPL";
        QTest::newRow("nowhere: beside the program")
            << QStringList{"share/wayfold/KeyFile.ini"} << "Wayfold.chm"
            << "bin/Wayfold.chm";
    }
    void dataFileIsFound() {
        QFETCH(QStringList, files);
        QFETCH(QString, wanted);
        QFETCH(QString, found);
        QTemporaryDir prefix;
        QDir().mkpath(prefix.filePath("bin"));
        for (const QString& file : files)
            touch(prefix.filePath(file));
        qputenv("WAYFOLD_PROGRAM_DIR", QFile::encodeName(prefix.filePath("bin")));
        QCOMPARE(findDataFile(wanted), prefix.filePath(found));
        QCOMPARE(dataFileFolder(wanted), QFileInfo(prefix.filePath(found)).absolutePath());
    }

    void programModuleIsFound_data() {
        QTest::addColumn<QStringList>("files"); // below the prefix
        QTest::addColumn<bool>("named");        // WAYFOLD_MODULE_DIR is <prefix>/named
        QTest::addColumn<QString>("found");     // below the prefix; empty: nowhere
        // The installed folder as the build names it (lib/wayfold by default).
        const QString installed = QStringLiteral("<installed>/probe.so");
        QTest::newRow("installed") << QStringList{installed} << false << installed;
        QTest::newRow("beside wins over installed")
            << QStringList{"bin/probe.so", installed} << false << "bin/probe.so";
        QTest::newRow("named folder wins")
            << QStringList{"named/probe.so", "bin/probe.so"} << true << "named/probe.so";
        QTest::newRow("named folder without it") << QStringList{installed} << true << installed;
        QTest::newRow("nowhere") << QStringList{"share/wayfold/probe.so"} << false << "";
    }
    void programModuleIsFound() {
        QFETCH(QStringList, files);
        QFETCH(bool, named);
        QFETCH(QString, found);
        QTemporaryDir prefix;
        QDir().mkpath(prefix.filePath("bin"));
        qputenv("WAYFOLD_PROGRAM_DIR", QFile::encodeName(prefix.filePath("bin")));
        const QString installed = QDir(prefix.path()).relativeFilePath(installedModuleFolder());
        QVERIFY(!installed.startsWith(QLatin1String("..")));
        for (QString file : files)
            touch(prefix.filePath(file.replace(QLatin1String("<installed>"), installed)));
        found.replace(QLatin1String("<installed>"), installed);
        if (named)
            qputenv("WAYFOLD_MODULE_DIR", QFile::encodeName(prefix.filePath("named")));
        else
            qunsetenv("WAYFOLD_MODULE_DIR");
        QCOMPARE(findProgramModule(QStringLiteral("probe.so")),
                 found.isEmpty() ? QString() : prefix.filePath(found));
    }

    // Every program carries the bundled pictures: the application and file-type pictures
    // by the names the desktop entries give them, and a fallback for command names.
    void bundledPicturesAreThere_data() {
        QTest::addColumn<QString>("name");
        for (const char* name :
             {"wayfold", "wayfoldc", "wayfoldv", "zysedit", "kestrum", "application-x-wayfold-wfx",
              "text-x-zys", "document-open", "wayfold-tray", "wayfold-node-macro"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void bundledPicturesAreThere() {
        QFETCH(QString, name);
        QVERIFY(hasBundledIcon(name));
        const QIcon icon = bundledIcon(name);
        for (const int size : {16, 22, 24, 32, 48}) {
            const QImage image = icon.pixmap(size, size).toImage();
            QCOMPARE(image.size(), QSize(size, size));
            // Drawn, not blank: the SVG module rendered something.
            bool painted = false;
            for (int y = 0; y < size && !painted; ++y)
                for (int x = 0; x < size && !painted; ++x)
                    painted = qAlpha(image.pixel(x, y)) > 0;
            QVERIFY2(painted, qPrintable(QString("%1 at %2 px").arg(name).arg(size)));
        }
        QVERIFY(!themedIcon(name).isNull());
    }

    // An icon on demand is made once, when it is first drawn or asked about, and then
    // answers as the icon made; a copy shares what it made.
    void iconOnDemandIsMadeOnFirstUse() {
        int made = 0;
        QPixmap red(16, 16), blue(32, 32);
        red.fill(Qt::red);
        blue.fill(Qt::blue);
        const QIcon icon = iconOnDemand([&] {
            ++made;
            QIcon real;
            real.addPixmap(red);
            real.addPixmap(blue);
            return real;
        });
        const QIcon copy = icon; // NOLINT(performance-unnecessary-copy-initialization): tested
        QVERIFY(!icon.isNull());
        QCOMPARE(made, 0);
        QCOMPARE(icon.availableSizes(), (QList<QSize>{QSize(16, 16), QSize(32, 32)}));
        QCOMPARE(made, 1);
        QCOMPARE(icon.actualSize(QSize(64, 64)), QSize(32, 32));
        QCOMPARE(icon.pixmap(16).toImage().pixelColor(8, 8), QColor(Qt::red));
        QCOMPARE(copy.pixmap(32).toImage().pixelColor(8, 8), QColor(Qt::blue));
        QImage painted(32, 32, QImage::Format_ARGB32_Premultiplied);
        painted.fill(Qt::transparent);
        QPainter painter(&painted);
        icon.paint(&painter, QRect(0, 0, 32, 32));
        painter.end();
        QCOMPARE(painted.pixelColor(16, 16), QColor(Qt::blue));
        QCOMPARE(made, 1);
    }

    // Bundled pictures are read when first drawn: an icon is there at once, and it draws
    // in every mode and size as Qt's own icon of the file does, painted or as a pixmap,
    // whether the build drew that size beforehand (16, 24, 32, 48) or not (22).
    void bundledPictureDrawsAsTheFile_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file");
        QTest::newRow("command") << "document-open"
                                 << ":/icons/document-open.svg";
        QTest::newRow("node") << "wayfold-node-macro-scheduled"
                              << ":/icons/wayfold-node-macro-scheduled.svg";
        QTest::newRow("application") << "wayfoldc"
                                     << ":/icons/apps/wayfoldc.svg";
        QTest::newRow("picture with text") << "edit-find-replace"
                                           << ":/icons/edit-find-replace.svg";
    }
    void bundledPictureDrawsAsTheFile() {
        QFETCH(QString, name);
        QFETCH(QString, file);
        const QIcon icon = bundledIcon(name);
        const QIcon svg(file);
        QVERIFY(!icon.isNull());
        QVERIFY(!svg.isNull());
        for (const int size : {16, 22, 24, 32, 48})
            for (const QIcon::Mode mode :
                 {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected}) {
                const QString what = QStringLiteral("%1 px, mode %2").arg(size).arg(int(mode));
                QVERIFY2(icon.pixmap(size, mode).toImage() == svg.pixmap(size, mode).toImage(),
                         qPrintable(what));
                QCOMPARE(icon.actualSize(QSize(size, 2 * size), mode),
                         svg.actualSize(QSize(size, 2 * size), mode));
                const auto painted = [&](const QIcon& which) {
                    QImage image(size + 6, size + 2, QImage::Format_ARGB32_Premultiplied);
                    image.fill(Qt::transparent);
                    QPainter painter(&image);
                    which.paint(&painter, image.rect(), Qt::AlignCenter, mode);
                    return image;
                };
                QVERIFY2(painted(icon) == painted(svg), qPrintable(what));
            }
        QCOMPARE(icon.availableSizes(), svg.availableSizes());
        QCOMPARE(icon.name(), svg.name());
    }

    // The program's picture as its windows' icon: it names the sizes a window manager is
    // handed, each drawn as the file draws at that size.
    void applicationPictureIsTheWindowIcon() {
        const QIcon before = QGuiApplication::windowIcon();
        const QString desktopFile = QGuiApplication::desktopFileName();
        setApplicationIdentity("kestrum", "kestrum");
        const QIcon icon = QGuiApplication::windowIcon();
        QGuiApplication::setWindowIcon(before);
        QGuiApplication::setDesktopFileName(desktopFile);
        const QIcon svg(":/icons/apps/kestrum.svg");
        const QList<QSize> sizes = icon.availableSizes();
        for (const int size : {16, 32, 64, 128})
            QVERIFY2(sizes.contains(QSize(size, size)), qPrintable(QString::number(size)));
        for (const QSize& size : sizes)
            QVERIFY2(icon.pixmap(size).toImage() == svg.pixmap(size).toImage(),
                     qPrintable(QString::number(size.width())));
    }

    void unknownPictureIsNull() {
        QVERIFY(!hasBundledIcon("no-such-picture"));
        QVERIFY(bundledIcon("no-such-picture").isNull());
        QVERIFY(bundledIcon(QString()).isNull());
        QVERIFY(themedIcon(QString()).isNull());
    }
};

WAYFOLD_TEST(TestDataFiles)
#include "tst_data_files.moc"
