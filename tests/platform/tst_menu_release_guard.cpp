// The release of the button that opened a menu: Qt's menu runs the item under the pointer
// once the pointer moved a little with the button held; the guard keeps that from
// happening near the opening place while presses inside and real drags still choose.
#include "platform/widgets/menu_release_guard.h"
#include "tests/support/wayfold_test.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalSpy>

#include <memory>

namespace {

void send(QWidget* to, QEvent::Type type, const QPoint& local, Qt::MouseButton button,
          Qt::MouseButtons held) {
    QMouseEvent e(type, QPointF(local), QPointF(to->mapToGlobal(local)), button, held,
                  Qt::NoModifier);
    QApplication::sendEvent(to, &e);
}

// The hand that clicks: a few small moves with the right button held, then the release.
void jitteryRelease(QMenu* menu, const QPoint& at, int moves = 8) {
    for (int i = 0; i < moves; ++i)
        send(menu, QEvent::MouseMove, at + QPoint(i % 2, 0), Qt::NoButton, Qt::RightButton);
    send(menu, QEvent::MouseButtonRelease, at, Qt::RightButton, Qt::NoButton);
}

} // namespace

class MenuReleaseGuardTest : public QObject {
    Q_OBJECT
private slots:
    void releaseOfTheOpeningPress_data() {
        QTest::addColumn<bool>("guarded");
        QTest::addColumn<bool>("pressInside");
        QTest::addColumn<int>("dragBy");
        QTest::addColumn<bool>("runs");
        QTest::newRow("unguarded: the first item runs by itself") << false << false << 0 << true;
        QTest::newRow("guarded: the opening release is dropped") << true << false << 0 << false;
        QTest::newRow("guarded: a click inside still runs") << true << true << 0 << true;
        QTest::newRow("guarded: a drag down to another item runs") << true << false << 1 << true;
    }
    void releaseOfTheOpeningPress() {
        QFETCH(bool, guarded);
        QFETCH(bool, pressInside);
        QFETCH(int, dragBy);
        QFETCH(bool, runs);
        auto menu = std::make_unique<QMenu>();
        QAction* first = menu->addAction(QStringLiteral("Exit"));
        QAction* second = menu->addAction(QStringLiteral("Configure ..."));
        std::unique_ptr<platform::MenuReleaseGuard> guard;
        if (guarded)
            guard = std::make_unique<platform::MenuReleaseGuard>(menu.get());
        QSignalSpy triggered(menu.get(), &QMenu::triggered);

        // The menu opens where the button went down, its first item under the pointer.
        QCursor::setPos(200, 200);
        menu->popup(QPoint(200, 200));
        QVERIFY(QTest::qWaitForWindowExposed(menu.get()));
        QAction* target = dragBy ? second : first;
        const QRect item = menu->actionGeometry(target);
        const QPoint at = dragBy ? item.center() : item.topLeft() + QPoint(2, 2);
        menu->setActiveAction(target);
        if (pressInside)
            send(menu.get(), QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
        jitteryRelease(menu.get(), at);
        QCOMPARE(triggered.count(), runs ? 1 : 0);
        if (runs)
            QCOMPARE(triggered.first().first().value<QAction*>(), target);
        if (guard)
            QCOMPARE(guard->dropped(), runs ? 0 : 1);
    }
};

WAYFOLD_TEST(MenuReleaseGuardTest)
#include "tst_menu_release_guard.moc"
