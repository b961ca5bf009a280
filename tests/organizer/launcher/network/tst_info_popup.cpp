#include "organizer/core/update/network_info.h"
#include "organizer/launcher/network/info_popup.h"
#include "platform/widgets/tray_icon.h"
#include "tests/support/fakes/fake_tray_icon.h"
#include "tests/support/wayfold_test.h"

#include <QLabel>
#include <QSignalSpy>

using namespace launcher;

// The information pop-up offscreen, its timers driven by the test.
class InfoPopupTest : public QObject {
    Q_OBJECT

    struct Rig {
        platform::FakeTrayIcon tray;
        QTimer delay, fade;
        QPoint cursor{990, 780};
        std::unique_ptr<InfoPopup> popup;

        Rig() {
            tray.setToolTip(QStringLiteral("Wayfold"));
            // Long intervals: every step below is taken by the test itself.
            delay.setInterval(600000);
            fade.setInterval(600000);
            popup = std::make_unique<InfoPopup>(&tray, delay, fade);
            popup->iconGeometry = [] { return QRect(980, 770, 20, 20); };
            popup->cursor = [this] { return cursor; };
            // A taskbar along the bottom, 40 pixels high.
            popup->workArea = [] {
                return organizer::WorkAreaWithoutTaskbar(
                    QRect(0, 0, 1000, 800),
                    organizer::Taskbar{organizer::Taskbar::Bottom, QRect(0, 760, 1000, 40)});
            };
            popup->uptime = [] { return qint64(86400000 + 2 * 60000 + 1000); };
            popup->computerName = "PC-7";
            popup->title = [] { return QByteArray("Wayfold 1.2.3 - [list.wfx]"); };
            popup->prepare = [] { return QByteArray("10.0.0.1, 10.0.0.2,\r10.0.0.3"); };
        }
        void fadeSteps(int steps) {
            for (int i = 0; i < steps; ++i)
                popup->FadeTimerTimer();
        }
    };

private slots:
    void fadesInStaysAndFadesOut() {
        Rig rig;
        QSignalSpy faded(rig.popup.get(), &InfoPopup::faded);
        rig.popup->watchHover(5);
        QTRY_VERIFY(rig.delay.isActive()); // the cursor rests on the icon
        QVERIFY(!rig.popup->iconHintOn());
        QVERIFY(rig.tray.toolTip.isEmpty());

        rig.popup->ShowHintDelayTimerTimer();
        TrayPopupForm* form = rig.popup->form();
        QVERIFY(form);
        QVERIFY(form->isVisible());
        QCOMPARE(form->alpha(), 25);
        QVERIFY(rig.fade.isActive());
        QCOMPARE(form->titleLabel()->text(), QStringLiteral("Wayfold 1.2.3 - [list.wfx]"));
        QCOMPARE(form->computerLabel()->text(), QStringLiteral("Computer Name: PC-7"));
        QCOMPARE(form->uptimeLabel()->text(), QStringLiteral("1 Day  2 Minutes 01 Second"));
        QCOMPARE(form->addressCaptionLabel()->text(), QStringLiteral("IP Addresses:"));
        QCOMPARE(form->addressLabel()->text(), QStringLiteral("10.0.0.1, 10.0.0.2,\n10.0.0.3"));
        // Beside the icon on the taskbar, not over it: above it, inside the work area.
        QVERIFY(!form->geometry().intersects(QRect(980, 770, 20, 20)));
        QCOMPARE(form->x() + form->width(), 1000);
        QCOMPARE(form->y() + form->height(), 760);
        QVERIFY(form->addressLabel()->x() >
                form->addressCaptionLabel()->x() + form->addressCaptionLabel()->width());
        QVERIFY(form->uptimeLabel()->y() >
                form->addressLabel()->y() + form->addressLabel()->height());

        rig.fadeSteps(45);
        QCOMPARE(form->alpha(), 250);
        QVERIFY(!form->WaitAndHideHintTimer.isActive());
        rig.fadeSteps(1); // 46 steps of 5 reach 255
        QCOMPARE(form->alpha(), 255);
        QVERIFY(!rig.fade.isActive());
        QVERIFY(form->WaitAndHideHintTimer.isActive());

        for (int second = 0; second < 14; ++second)
            rig.popup->WaitAndHideHintTimerTimer();
        QCOMPARE(rig.popup->fadeDirection(), 1);
        rig.popup->WaitAndHideHintTimerTimer(); // the 15th second
        QCOMPARE(rig.popup->fadeDirection(), -1);
        QVERIFY(rig.fade.isActive());
        QVERIFY(!form->WaitAndHideHintTimer.isActive());

        rig.fadeSteps(45);
        QVERIFY(rig.popup->form());
        rig.fadeSteps(1);
        QVERIFY(!rig.popup->form());
        QCOMPARE(faded.size(), 1);
        QVERIFY(rig.popup->iconHintOn());
        QCOMPARE(rig.tray.toolTip, QStringLiteral("Wayfold"));
        QVERIFY(rig.popup->popupAddressText().isEmpty());
    }

    // An open menu (right click, hot key) keeps the pop-up away: it would lie over it.
    void noPopupOverAnOpenMenu() {
        Rig rig;
        bool menuOpen = true;
        rig.popup->menuOpen = [&menuOpen] { return menuOpen; };
        rig.popup->CTIMouseEnter();
        QVERIFY(!rig.delay.isActive());
        QVERIFY(rig.popup->iconHintOn());
        // The menu opened while the delay ran.
        menuOpen = false;
        rig.popup->CTIMouseEnter();
        QVERIFY(rig.delay.isActive());
        menuOpen = true;
        rig.popup->ShowHintDelayTimerTimer();
        QVERIFY(!rig.popup->form());
        QVERIFY(!rig.delay.isActive());
        QVERIFY(rig.popup->iconHintOn());
    }

    // Right click, click away, back on the icon: a rest after the menu closed shows the
    // pop-up even when no poll saw the pointer away from the icon.
    void restAfterTheMenuClosedShowsIt() {
        Rig rig;
        bool menuOpen = true;
        int asked = 0;
        rig.popup->menuOpen = [&] {
            ++asked;
            return menuOpen;
        };
        rig.popup->watchHover(5);
        QTRY_VERIFY(asked >= 2); // polls while the menu is open and the pointer on the icon
        QVERIFY(!rig.delay.isActive());
        menuOpen = false;
        QTRY_VERIFY(rig.delay.isActive());
        // The menu opening over the waiting pop-up stops it.
        menuOpen = true;
        QTRY_VERIFY(!rig.delay.isActive());
    }

    void leavingTheIconRemovesItAtOnce() {
        Rig rig;
        QSignalSpy faded(rig.popup.get(), &InfoPopup::faded);
        rig.popup->prepare = [] { return QByteArray(); };
        rig.popup->watchHover(5);
        QTRY_VERIFY(rig.delay.isActive());
        rig.popup->ShowHintDelayTimerTimer();
        QCOMPARE(rig.popup->form()->addressLabel()->text(), QStringLiteral("None"));
        QCOMPARE(rig.popup->form()->addressCaptionLabel()->text(), QStringLiteral("IP Address:"));
        rig.fadeSteps(10);
        rig.cursor = QPoint(500, 400);
        QTRY_VERIFY(!rig.popup->form());
        QVERIFY(!rig.fade.isActive());
        QVERIFY(!rig.delay.isActive());
        QCOMPARE(faded.size(), 0); // no fade-out
        QCOMPARE(rig.tray.toolTip, QStringLiteral("Wayfold"));
    }

    void noIconPlaceNoPopup() {
        Rig rig;
        rig.popup->iconGeometry = [] { return QRect(); };
        rig.popup->watchHover(5);
        QTest::qWait(50);
        QVERIFY(!rig.delay.isActive());
        QVERIFY(rig.popup->iconHintOn());
    }
};

WAYFOLD_TEST(InfoPopupTest)
#include "tst_info_popup.moc"
