/*
 * Compares the pictures handed out by the application's style after DeferBarExtensionIcons() with
 * those of a second style instance created under the same name. Both are asked for the same
 * picture with the same tool bar as widget, and the results are compared as rendered images.
 */
#include "tests/support/wayfold_test.h"

#include "platform/deferred_style_icons.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QStyle>
#include <QStyleFactory>
#include <QToolBar>

#include <memory>

class DeferredStyleIconsTest : public QObject {
    Q_OBJECT
private slots:
    // The overflow buttons' pictures, read when drawn, are the style's own; the style's
    // other pictures are untouched.
    void barPicturesAreTheStyles() {
        // create() passes ownership to the caller, hence the unique_ptr. It gives null for a style
        // name the factory does not know.
        const std::unique_ptr<QStyle> plain(QStyleFactory::create(QApplication::style()->name()));
        QVERIFY(plain);
        platform::DeferBarExtensionIcons();
        QMainWindow window;
        window.menuBar()->addMenu(QStringLiteral("File"));
        QToolBar* bar = window.addToolBar(QStringLiteral("Tools"));
        for (const QStyle::StandardPixmap picture :
             {QStyle::SP_ToolBarHorizontalExtensionButton,
              QStyle::SP_ToolBarVerticalExtensionButton, QStyle::SP_MessageBoxWarning}) {
            const QIcon deferred = QApplication::style()->standardIcon(picture, nullptr, bar);
            const QIcon own = plain->standardIcon(picture, nullptr, bar);
            QVERIFY(!deferred.isNull());
            // An icon may be drawn or scaled differently for each size, so a match at one size
            // does not prove the other.
            for (const int size : {8, 16})
                QVERIFY2(
                    deferred.pixmap(size).toImage() == own.pixmap(size).toImage(),
                    qPrintable(QStringLiteral("picture %1 at %2 px").arg(int(picture)).arg(size)));
        }
    }
};

WAYFOLD_TEST(DeferredStyleIconsTest)
#include "tst_deferred_style_icons.moc"
