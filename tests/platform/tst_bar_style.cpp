#include "tests/support/wayfold_test.h"

#include "platform/widgets/bar_style.h"

#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QMenuBar>
#include <QProgressBar>
#include <QStyle>
#include <QStyleFactory>
#include <QToolBar>
#include <QVBoxLayout>

#include <memory>

namespace {

// A main window with a wide toolbar above, a tall one on the left and wide progress bars:
// every bar long enough for its edge lines to reach the painter's threads.
std::unique_ptr<QMainWindow> makeBars() {
    auto window = std::make_unique<QMainWindow>();
    window->menuBar()->addMenu(QStringLiteral("File"));
    QToolBar* top = window->addToolBar(QStringLiteral("Top"));
    top->addAction(QStringLiteral("Open"));
    top->addSeparator();
    top->addAction(QStringLiteral("Save"));
    QToolBar* left = new QToolBar(QStringLiteral("Left"));
    left->addAction(QStringLiteral("Run"));
    window->addToolBar(Qt::LeftToolBarArea, left);
    auto* centre = new QWidget;
    auto* layout = new QVBoxLayout(centre);
    for (const int value : {0, 40, 100}) {
        auto* bar = new QProgressBar;
        bar->setValue(value);
        layout->addWidget(bar);
    }
    window->setCentralWidget(centre);
    window->resize(720, 480);
    return window;
}

QImage render(QMainWindow& window, QStyle* style) {
    if (style) {
        window.setStyle(style);
        for (QWidget* child : window.findChildren<QWidget*>())
            child->setStyle(style);
    }
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return {};
    return window.grab().toImage();
}

int threadCount() {
    return int(QDir(QStringLiteral("/proc/self/task"))
                   .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
                   .size());
}

} // namespace

class BarStyleTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        desktopStyle_ = QApplication::style()->name();
        platform::installBarStyle();
    }

    // Drawing the bars starts no thread (the painter's pool stays unstarted), and every
    // pixel is the desktop style's own.
    void barsLookTheSameWithoutThreads() {
        {
            // Fonts and the window system are set up before the threads are counted.
            QMainWindow warmUp;
            warmUp.addToolBar(QStringLiteral("Small"))->addAction(QStringLiteral("A"));
            QVERIFY(!render(warmUp, nullptr).isNull());
        }
        const int threadsBefore = threadCount();
        auto styled = makeBars();
        const QImage drawn = render(*styled, nullptr);
        QVERIFY(!drawn.isNull());
        QCOMPARE(threadCount(), threadsBefore);

        const std::unique_ptr<QStyle> plain(QStyleFactory::create(desktopStyle_));
        QVERIFY(plain);
        auto reference = makeBars();
        const QImage expected = render(*reference, plain.get());
        QCOMPARE(drawn.size(), expected.size());
        QVERIFY(drawn == expected);
    }

    // The overflow buttons' pictures, read when drawn, are the style's own; the style's
    // other pictures are untouched.
    void barPicturesAreTheStyles() {
        const std::unique_ptr<QStyle> plain(QStyleFactory::create(desktopStyle_));
        QVERIFY(plain);
        QMainWindow window;
        window.menuBar()->addMenu(QStringLiteral("File"));
        QToolBar* bar = window.addToolBar(QStringLiteral("Tools"));
        for (const QStyle::StandardPixmap picture :
             {QStyle::SP_ToolBarHorizontalExtensionButton,
              QStyle::SP_ToolBarVerticalExtensionButton, QStyle::SP_MessageBoxWarning}) {
            const QIcon deferred = QApplication::style()->standardIcon(picture, nullptr, bar);
            const QIcon own = plain->standardIcon(picture, nullptr, bar);
            QVERIFY(!deferred.isNull());
            for (const int size : {8, 16})
                QVERIFY2(
                    deferred.pixmap(size).toImage() == own.pixmap(size).toImage(),
                    qPrintable(QStringLiteral("picture %1 at %2 px").arg(int(picture)).arg(size)));
        }
    }

private:
    QString desktopStyle_;
};

WAYFOLD_TEST(BarStyleTest)
#include "tst_bar_style.moc"
