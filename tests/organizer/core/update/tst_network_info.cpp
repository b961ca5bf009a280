/*
 * Pins the texts and pop-up positions of the network information code by calling its functions
 * directly on adapter rows built in memory. The table-driven tests come in pairs: a _data slot
 * fills named columns, and the slot without the suffix runs once per row and fetches them by the
 * same names and types. Texts are compared byte for byte, so their \r breaks and padding blanks
 * count. Positions are worked out on made-up screens, passed in as plain rectangles.
 */
#include "organizer/core/update/network_info.h"
#include "tests/support/wayfold_test.h"

using namespace organizer;

namespace {

TNetworkAdapterInfo adapter(quint32 index, const QByteArray& ip, const QByteArray& description) {
    TNetworkAdapterInfo a;
    a.Index = index;
    a.IPAddress = ip;
    a.Description = description;
    return a;
}

// These have to be 64-bit: 60 * kDay is 5,184,000,000 ms, more than a 32-bit integer can hold.
constexpr qint64 kSecond = 1000, kMinute = 60 * kSecond, kHour = 60 * kMinute, kDay = 24 * kHour;

} // namespace

class NetworkInfoTest : public QObject {
    Q_OBJECT

private slots:
    void addressRules() {
        QCOMPARE(JoinAddressList({}), QByteArray("0.0.0.0"));
        QCOMPARE(JoinAddressList({"10.0.0.2"}), QByteArray("10.0.0.2"));
        QCOMPARE(JoinAddressList({"10.0.0.2", "192.168.1.4"}), QByteArray("10.0.0.2, 192.168.1.4"));
        QVERIFY(IsAutoConfigAddress("169.254.10.1"));
        QVERIFY(!IsAutoConfigAddress("169.25.10.1"));
        // The limit is inclusive: 32 characters stay as they are, while 33 are cut to 32 plus
        // three dots, so a shortened text is 35 long.
        QCOMPARE(ShortenTo32(QByteArray(32, 'a')), QByteArray(32, 'a'));
        QCOMPARE(ShortenTo32(QByteArray(33, 'a')), QByteArray(32, 'a') + "...");
        // A self-assigned address can be renewed, not released.
        QVERIFY(isRenewable("169.254.3.4"));
        QVERIFY(isRenewable("0.0.0.0"));
        QVERIFY(isRenewable(""));
        QVERIFY(!isRenewable("10.1.2.3"));
    }

    void addressListText_data() {
        QTest::addColumn<QList<QByteArray>>("addresses");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("label");
        // Both forms of "no address" are left out of the list, and an empty list keeps the
        // singular label.
        QTest::newRow("none") << QList<QByteArray>{"0.0.0.0", ""} << QByteArray()
                              << QByteArray("IP Address:");
        QTest::newRow("one") << QList<QByteArray>{"10.0.0.1"} << QByteArray("10.0.0.1")
                             << QByteArray("IP Address:");
        QTest::newRow("three: two lines") << QList<QByteArray>{"a", "0.0.0.0", "b", "c"}
                                          << QByteArray("a, b,\rc") << QByteArray("IP Addresses:");
        // Two addresses go on each line, so an odd count leaves the last one alone, with no comma
        // after it.
        QTest::newRow("five") << QList<QByteArray>{"a", "b", "c", "d", "e"}
                              << QByteArray("a, b,\rc, d,\re") << QByteArray("IP Addresses:");
        QTest::newRow("more than eight adapters all count")
            << QList<QByteArray>{"1", "2", "3", "4", "5", "6", "7", "8", "9"}
            << QByteArray("1, 2,\r3, 4,\r5, 6,\r7, 8,\r9") << QByteArray("IP Addresses:");
    }

    void addressListText() {
        QFETCH(QList<QByteArray>, addresses);
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, label);
        AdapterTable table;
        quint32 index = 1;
        for (const QByteArray& a : addresses)
            table << adapter(index++, a, "nic");
        QCOMPARE(AddressListText(table), text);
        // The label is tested on the expected text, not on the output of AddressListText, so a
        // fault in one function does not hide in the other.
        QCOMPARE(addressLabelText(text), label);
    }

    void uptimeText_data() {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QByteArray>("text");
        // Days, hours and minutes are each followed by a blank even when the part itself is empty,
        // which gives three blanks here. Seconds are always present, with two digits.
        QTest::newRow("zero") << qint64(0) << QByteArray("   00 Seconds");
        // The singular "Second " ends in a blank, which makes it as long as "Seconds".
        QTest::newRow("one second") << kSecond << QByteArray("   01 Second ");
        QTest::newRow("the Part's example")
            << kDay + 2 * kMinute + kSecond << QByteArray("1 Day  2 Minutes 01 Second ");
        // The 999 ms are dropped, not rounded: 59.999 seconds stay 59 and do not carry into the
        // minutes.
        QTest::newRow("plurals") << 2 * kDay + 3 * kHour + kMinute + 59 * kSecond + 999
                                 << QByteArray("2 Days 3 Hours 1 Minute 59 Seconds");
        // The leading blank belongs to the empty days part, and the two blanks after "Hour"
        // enclose the empty minutes part.
        QTest::newRow("an hour") << kHour << QByteArray(" 1 Hour  00 Seconds");
        // Past the 49.7 days at which a 32-bit tick count wraps.
        QTest::newRow("sixty days")
            << 60 * kDay + 5 * kSecond << QByteArray("60 Days   05 Seconds");
    }

    void uptimeText() {
        QFETCH(qint64, ms);
        QFETCH(QByteArray, text);
        QCOMPARE(UptimeText(ms), text);
    }

    void resultTexts() {
        // The 40-character description is cut by the 32-character rule before " IP=" is added.
        const TNetworkAdapterInfo nic = adapter(7, "0.0.0.0", QByteArray(40, 'N'));
        QCOMPARE(releaseResultText(true, true, nic),
                 "IP Release Result: Completed successfully.\r\r" + QByteArray(32, 'N') +
                     "... IP=0.0.0.0");
        // The first argument picks release or renew and the second the outcome. The two wordings
        // differ in case: "successfully" for release, "Successfully" for renew.
        QCOMPARE(releaseResultText(false, false, adapter(7, "0.0.0.0", "eth")),
                 QByteArray("IP Renew Result: FAILED.\r\reth IP=0.0.0.0"));
        QCOMPARE(releaseResultText(false, true, adapter(7, "10.0.0.9", "eth")),
                 QByteArray("IP Renew Result: Completed Successfully.\r\reth IP=10.0.0.9"));

        const AdapterTable released{adapter(1, "0.0.0.0", "a"), adapter(2, "0.0.0.0", "b")};
        const AdapterTable partly{adapter(1, "0.0.0.0", "a"), adapter(2, "10.0.0.2", "b"),
                                  adapter(3, "x", "")}; // not in use: skipped
        const AdapterTable none{adapter(1, "10.0.0.1", "a")};
        QCOMPARE(releaseAllResultText(true, released),
                 QByteArray("Release All IP-s Result: Completed Successfully.\r\r"
                            "a IP=0.0.0.0\rb IP=0.0.0.0"));
        QCOMPARE(releaseAllResultText(true, partly),
                 QByteArray("Release All IP-s Result: Partially Successful.\r\r"
                            "a IP=0.0.0.0\rb IP=10.0.0.2"));
        QCOMPARE(releaseAllResultText(true, none),
                 QByteArray("Release All IP-s Result: FAILED.\r\ra IP=10.0.0.1"));
        QCOMPARE(releaseAllResultText(true, {}), QByteArray(kNoAdaptersText));
        // Renewing turns the test round: the table that counts as a failed release is a completed
        // renewal.
        QCOMPARE(releaseAllResultText(false, none),
                 QByteArray("Renew All IP-s Result: Completed Successfully.\r\ra IP=10.0.0.1"));
        // The first 31 characters are the 30 of the heading and one \r, so the adapter lines after
        // it are not compared here.
        QCOMPARE(releaseAllResultText(false, released).left(31),
                 QByteArray("Renew All IP-s Result: FAILED.\r"));
        // Without adapters a renewal reports failure with a single \r, whereas a release answers
        // with kNoAdaptersText.
        QCOMPARE(releaseAllResultText(false, {}), QByteArray("Renew All IP-s Result: FAILED.\r"));
    }

    void placement_data() {
        QTest::addColumn<int>("edge"); // -1: no taskbar
        QTest::addColumn<QRect>("bar");
        QTest::addColumn<QPoint>("cursor");
        QTest::addColumn<QPoint>("topLeft");
        // A 1000 x 800 screen and a 200 x 100 pop-up.
        // Bottom taskbar 40 high: the area ends at 760; a cursor at the bottom right.
        QTest::newRow("bottom, bottom right") << int(Taskbar::Bottom) << QRect(0, 760, 1000, 40)
                                              << QPoint(990, 780) << QPoint(801, 661);
        // The area starts below the bar at y = 30. Centring on the cursor would give y = 10 - 50 =
        // -40, so the top edge holds it at 30.
        QTest::newRow("top, top right")
            << int(Taskbar::Top) << QRect(0, 0, 1000, 30) << QPoint(990, 10) << QPoint(801, 30);
        QTest::newRow("left, bottom left")
            << int(Taskbar::Left) << QRect(0, 0, 60, 800) << QPoint(20, 790) << QPoint(60, 701);
        // The area is 940 wide, so x = 940 - 200 + 1 = 741.
        QTest::newRow("right, bottom right") << int(Taskbar::Right) << QRect(940, 0, 60, 800)
                                             << QPoint(970, 790) << QPoint(741, 701);
        // With room on all sides the pop-up is centred on the cursor: 700 - 100 = 600 and 500 - 50
        // = 450.
        QTest::newRow("no taskbar, centred")
            << -1 << QRect() << QPoint(700, 500) << QPoint(600, 450);
    }

    void placement() {
        QFETCH(int, edge);
        QFETCH(QRect, bar);
        QFETCH(QPoint, cursor);
        QFETCH(QPoint, topLeft);
        std::optional<Taskbar> taskbar;
        // The edge is cast only when it is not -1, so the optional stays empty for the row without
        // a taskbar.
        if (edge >= 0)
            taskbar = Taskbar{Taskbar::Edge(edge), bar};
        const QRect area = WorkAreaWithoutTaskbar(QRect(0, 0, 1000, 800), taskbar);
        QCOMPARE(popupPosition(cursor, QSize(200, 100), area), topLeft);
    }

    void placementNearTheFarEdgeAndOnASecondScreen() {
        const QRect area(0, 0, 1000, 760);
        // The right edge lies one pixel beyond the work area.
        const QPoint at = popupPosition({950, 700}, {200, 100}, area);
        QCOMPARE(at.x() + 200 - 1, 1000);
        // A work area that does not start at 0: the midpoint is its own. A cursor in
        // its left half is centred, not pushed against its right edge.
        const QRect second(1000, 0, 1000, 800);
        QCOMPARE(popupPosition({1300, 100}, {200, 100}, second), QPoint(1200, 50));
        // Centring would give x = 910 and y = -40; both are moved to the area's own origin, which
        // is x = 1000 and not 0.
        QCOMPARE(popupPosition({1010, 10}, {200, 100}, second), QPoint(1000, 0));
    }

    // The pop-up lies beside the tray icon, never over it, wherever the tray sits.
    void placementBesideTheIcon_data() {
        QTest::addColumn<QRect>("icon");
        QTest::addColumn<QPoint>("topLeft");
        // The icon covers rows 2 to 23, so a gap of 4 puts the pop-up at 24 + 4 = 28. Unlike
        // popupPosition, this one stays wholly inside the right edge.
        QTest::newRow("tray at the top right: below, inside the right edge")
            << QRect(1250, 2, 22, 22) << QPoint(1280 - 274, 28);
        // The icon's integer centre is 311, and half of the width 274 is 137, so x = 174.
        QTest::newRow("tray at the top left: below, centred where it fits")
            << QRect(300, 0, 24, 24) << QPoint(300 + 11 - 137, 28);
        // Below the icon there is no room, so the pop-up's height of 88 and the gap of 4 are taken
        // off the icon's top.
        QTest::newRow("tray at the bottom: above")
            << QRect(600, 776, 24, 24) << QPoint(611 - 137, 776 - 4 - 88);
        QTest::newRow("cursor only, left edge: below and inside")
            << QRect(3, 100, 1, 1) << QPoint(0, 105);
    }
    void placementBesideTheIcon() {
        QFETCH(QRect, icon);
        QFETCH(QPoint, topLeft);
        const QRect area(0, 0, 1280, 800);
        const QPoint at = popupBesideIcon(icon, QSize(274, 88), area);
        QCOMPARE(at, topLeft);
        // These two checks hold for any row, whatever exact position it expects.
        QVERIFY(!QRect(at, QSize(274, 88)).intersects(icon));
        QVERIFY(area.contains(QRect(at, QSize(274, 88))));
    }
    void placementBesideATallIconColumn() {
        // No room above or below (a side panel as tall as the screen): beside it.
        const QRect area(0, 0, 1280, 800);
        const QRect panel(1256, 0, 24, 800);
        const QPoint at = popupBesideIcon(panel, QSize(274, 88), area);
        // The centre row of 0 to 799 is 399 in integer arithmetic, less half of the height 88.
        QCOMPARE(at, QPoint(1256 - 4 - 274, 399 - 44));
    }
};

WAYFOLD_TEST(NetworkInfoTest)
#include "tst_network_info.moc"
