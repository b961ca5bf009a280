/*
 * Runs the whole main window against simulated devices on loopback and checks the UDP Setup tab
 * both by its widgets and by the datagrams and HTTP requests the devices record. init() prepares
 * the device and points the library's broadcasts at it, start() replaces the window's outside
 * effects before showing it, and waitForList() lets the first search finish; a test selects
 * devices only after that. The library and its worker are shared by all tests, so a test that
 * leaves a request pending waits for it, and cleanup() puts the library's settings back.
 */
#include "tests/support/wayfold_test.h"
#include "tests/testterm/controls.h"
#include "tests/testterm/started_window.h"

#include "network_fixture.h"
#include "tests/testterm/discovery/sim_device.h"

#include "platform/registry.h"
#include "platform/widgets/message_box.h"
#include "testterm/discovery/nvudps_internal.h"
#include "testterm/discovery/udps_codec.h"
#include "testterm/main_form.h"
#include "testterm/widgets/confirm_form.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>

#include <cstring>

using namespace kestrum;
using control_test::find;
namespace box_test = platform::box_test;

namespace {

// An upper limit only: the waits return as soon as their condition holds.
constexpr int kWaitMs = 30000;
// Broadcasts are pointed here between tests, away from the port of a device that is about to go.
constexpr uint16_t kUnusedLoopbackPort = 9;

// A device of type 2 (web server, restore, name over HTTP) on the simulated device's
// address, whose data port is the simulated device's HTTP port.
DeviceBlock deviceBlock(uint8_t last, uint16_t port, uint8_t flags = 0x0A) {
    // The remaining bytes keep the defaults of DeviceBlock, so the devices of a test differ by
    // their last MAC byte.
    DeviceBlock b;
    b.mac[5] = last;
    b.port = port;
    b.flags = flags;
    // The type sits above the low three bits, which hold the major version: 2 << 3 | 1 is 17, type
    // 2 and major version 1. The tab shows them as the (2) in Label34 and the leading 1 in
    // Label36.
    b.typeAndMajor = 2 << 3 | 1;
    return b;
}

// The setup packets the device received (its search requests left out).
std::vector<Bytes> setupPackets(SimDevice& device) {
    // Meant for tests without the proxy: a search sent through it starts with 1 and is 67 bytes
    // long, so it would pass this filter as a setup packet.
    std::vector<Bytes> packets;
    for (const Bytes& datagram : device.datagrams())
        if (datagram.size() >= 48 && datagram[0] != 0xFF)
            packets.push_back(datagram);
    return packets;
}

size_t searchRequests(SimDevice& device) {
    // A direct search request is exactly 48 bytes and starts with 0xFF. The size is tested first,
    // so an empty datagram is not indexed.
    size_t count = 0;
    for (const Bytes& datagram : device.datagrams())
        count += datagram.size() == 48 && datagram[0] == 0xFF;
    return count;
}

std::vector<std::string> namePosts(SimDevice& device) {
    // rfind with position 0 can match only at the very start, so this keeps the requests that
    // begin with POST and skips the reads of the name.
    std::vector<std::string> posts;
    for (const std::string& request : device.httpRequests())
        if (request.rfind("POST", 0) == 0)
            posts.push_back(request);
    return posts;
}

} // namespace

// The UDP Setup tab in the started main window against simulated devices on loopback.
class UdpSetupTabTest : public QObject {
    Q_OBJECT
    std::unique_ptr<SimDevice> device;
    // Declared after device, and reset before it in cleanup(), so the window is gone before the
    // device it talks to.
    std::unique_ptr<TForm1> form;
    UdpSetupTab* tab = nullptr;
    // Addresses the tab asked to open; no browser is started.
    QList<QUrl> opened;

    // Starts the window; its first search goes to the simulated device.
    void start(bool proxyService = false) {
        // The hooks have to be in place before showStarted(), since showing the window sets off
        // the first search and the question about the proxy service. Dialogs are answered with 0,
        // which is QDialog::Rejected, until a test replaces runModal.
        form = std::make_unique<TForm1>();
        form->runModal = [](QDialog&) { return 0; };
        form->SaveSettingsOnClose = false;
        // Captured by value because the window keeps the function after start() has returned.
        form->proxyServiceRunning = [proxyService] { return proxyService; };
        tab = &form->udpSetupTab();
        // Requests through the proxy go to the simulated device as well.
        tab->ProxyPort = device->udpPort();
        // 1 means that no device answered the ping, 0 that one did.
        tab->PingDevice = [](quint32) { return 1; };
        tab->OpenInBrowser = [this](const QUrl& url) {
            opened << url;
            return true;
        };
        control_test::showStarted(*form);
    }

    // Waits until a search that followed the start has listed `count` devices.
    void waitForList(int count) {
        // The count alone could be right while a search is still running. With both timers idle
        // the search has ended and the status line holds its final text. A failed check returns
        // from this helper only; the test is marked as failed but its body goes on.
        QTRY_VERIFY_WITH_TIMEOUT(!find<QTimer>(*tab, "InitSearchTimer")->isActive() &&
                                     !find<QTimer>(*tab, "SearchTimer")->isActive() &&
                                     find<QListWidget>(*tab, "MACListBox")->count() == count,
                                 kWaitMs);
        QCOMPARE(find<QLabel>(*tab, "StatusLabel")->text(),
                 QString::number(count) + " devices were found:");
    }

    // Matches the start of the row text, which is the MAC followed by the address in brackets.
    // Returns null if no row matches, which the proxy test relies on.
    QListWidgetItem* itemFor(const QString& mac) {
        for (int i = 0; i < find<QListWidget>(*tab, "MACListBox")->count(); ++i)
            if (find<QListWidget>(*tab, "MACListBox")->item(i)->text().startsWith(mac))
                return find<QListWidget>(*tab, "MACListBox")->item(i);
        return nullptr;
    }

    // Making the row current is what fills the edits and sets the buttons. Choosing the row that
    // is already current changes nothing, so a test that needs a reload has to go through another
    // row.
    void select(const QString& mac) {
        QListWidgetItem* item = itemFor(mac);
        QVERIFY(item);
        find<QListWidget>(*tab, "MACListBox")->setCurrentItem(item);
    }

    // The row carries the index of its record under Qt::UserRole. A row must be current, as the
    // item is used without a check.
    nvudps_module& selectedRecord() {
        return *tab->DeviceRecords[size_t(
            find<QListWidget>(*tab, "MACListBox")->currentItem()->data(Qt::UserRole).toInt())];
    }

    // The tab's timer covers only a setup the tab itself started. The second wait asks the
    // library, which may still be busy with a setup that the test requested directly.
    void waitForSetupEnd() {
        QTRY_VERIFY_WITH_TIMEOUT(!find<QTimer>(*tab, "SetupTimer")->isActive(), kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(nvudps_setup_finish() == 0, kWaitMs);
    }

private slots:
    void init() {
        // Starts each test without stored settings, and the lines after it drop the boxes and
        // addresses recorded by the test before.
        platform::RegistryKey::deleteKey(QStringLiteral("Software"));
        box_test::clear();
        opened.clear();
        device = std::make_unique<SimDevice>();
        // Two devices answer each search. The flags 0x18 of the second one include DHCP, which
        // locks its address edits.
        device->setReplies({makeReply(deviceBlock(1, device->tcpPort()), udps_default_key),
                            makeReply(deviceBlock(2, device->tcpPort(), 0x18), udps_default_key)});
        // Set before any window exists, because the first search is sent soon after start().
        nvudps_internal::set_broadcast_target("127.0.0.1", device->udpPort());
    }

    void cleanup() {
        // The window goes first, as its timers and hooks still use the library and the device.
        form.reset();
        // Puts back the waits that applySendsTheEditedSettings() lengthens, as they would slow the
        // tests after it.
        nvudps_internal::set_waits(200, 200, 50);
        tab = nullptr;
        nvudps_internal::clear_proxy();
        nvudps_internal::set_broadcast_target("127.0.0.1", kUnusedLoopbackPort);
        device.reset();
    }

    // Goes through the first search, the choice of a device with fixed settings, the choice of one
    // with DHCP, and a second search over a changed set of devices.
    void findListAndSelect() {
        start();
        // Holds right after the start, before the first search has run.
        QCOMPARE(find<QLabel>(*tab, "StatusLabel")->text(), QString("0 devices were found:"));
        waitForList(2);
        QCOMPARE(find<QListWidget>(*tab, "MACListBox")->item(0)->text(),
                 QString("00:20:4A:10:20:01 (127.0.0.1)"));
        QCOMPARE(find<QListWidget>(*tab, "MACListBox")->item(1)->text(),
                 QString("00:20:4A:10:20:02 (127.0.0.1)"));
        QVERIFY(
            find<QListWidget>(*tab, "MACListBox")->item(0)->data(Qt::UserRole + 1).toBool()); // new
        QVERIFY(find<QPushButton>(*tab, "BitBtn1")->isEnabled());
        QVERIFY(!find<QPushButton>(*tab, "ApplyBitBtn")->isEnabled());

        select("00:20:4A:10:20:01");
        QCOMPARE(find<QLineEdit>(*tab, "IPEdit")->text(), QString("127.0.0.1"));
        QCOMPARE(find<QLineEdit>(*tab, "PortEdit")->text(), QString::number(device->tcpPort()));
        // The name comes from the simulated HTTP server, which is reached because the device's
        // data port is that server's port.
        QCOMPARE(find<QLineEdit>(*tab, "NameEdit")->text(),
                 QString("Lab bench 7")); // read over HTTP
        QVERIFY(find<QLineEdit>(*tab, "NameEdit")->isEnabled());
        QCOMPARE(find<QLineEdit>(*tab, "MaskEdit")->text(), QString("255.0.0.0"));
        QCOMPARE(find<QLineEdit>(*tab, "User1Edit")->text(), QString("127.0.0.254"));
        QCOMPARE(find<QLabel>(*tab, "Label36")->text(), QString("1.2.1"));
        QVERIFY(find<QLabel>(*tab, "Label34")->text().endsWith(" (2)"));
        QVERIFY(find<QCheckBox>(*tab, "CheckBox15")->isChecked());
        QVERIFY(
            !find<QCheckBox>(*tab, "CheckBox15")->isEnabled()); // type 2 does not let NVT change
        QVERIFY(find<QLineEdit>(*tab, "IPEdit")->isEnabled());
        QVERIFY(find<QPushButton>(*tab, "ApplyBitBtn")->isEnabled());
        QVERIFY(find<QPushButton>(*tab, "RestoreBitBtn")->isEnabled());
        QVERIFY(find<QPushButton>(*tab, "OpenInWebBitBtn")->isEnabled());
        QVERIFY(find<QPushButton>(*tab, "TCPConnectionBitBtn")->isEnabled());
        QVERIFY(!find<QPushButton>(*tab, "TCPSetupBitBtn")
                     ->isEnabled()); // TCP setup is off on this device
        // The other tabs take the device's address and data port.
        QCOMPARE(find<QLineEdit>(form->tcpClientTab(), "TCPClientIPAddressEdit")->text(),
                 QString("127.0.0.1"));
        QCOMPARE(find<QLineEdit>(form->tcpClientTab(), "TCPClientPortEdit")->text(),
                 find<QLineEdit>(*tab, "PortEdit")->text());
        QCOMPARE(find<QLineEdit>(form->udpTab(), "UDPServerIPAddressEdit")->text(),
                 QString("127.0.0.1"));
        QCOMPARE(find<QLineEdit>(form->testModeTab(), "TestPortEdit")->text(),
                 find<QLineEdit>(*tab, "PortEdit")->text());

        // A device with DHCP on has its address edits disabled.
        select("00:20:4A:10:20:02");
        QVERIFY(find<QCheckBox>(*tab, "CheckBox9")->isChecked());
        QVERIFY(!find<QLineEdit>(*tab, "IPEdit")->isEnabled());
        QVERIFY(!find<QLineEdit>(*tab, "MaskEdit")->isEnabled());
        QVERIFY(!find<QLineEdit>(*tab, "User1Edit")->isEnabled());

        // The next search shades only the devices it sees for the first time.
        DeviceBlock third = deviceBlock(3, device->tcpPort());
        // Device 02 drops out and 03 joins, so the list again has two rows: 01 was seen before and
        // 03 is new. The replies have to be changed before the click that sends the search.
        device->setReplies({makeReply(deviceBlock(1, device->tcpPort()), udps_default_key),
                            makeReply(third, udps_default_key)});
        find<QPushButton>(*tab, "BitBtn1")->click();
        // These checks run before the event loop does, so they see the tab while it searches: the
        // edits are emptied and the locks set by the DHCP device are lifted.
        QCOMPARE(find<QLabel>(*tab, "StatusLabel")->text(), QString("Searching..."));
        QVERIFY(!find<QPushButton>(*tab, "BitBtn1")->isEnabled());
        QVERIFY(find<QLineEdit>(*tab, "IPEdit")->text().isEmpty());
        QVERIFY(!find<QCheckBox>(*tab, "CheckBox9")->isChecked());
        QVERIFY(find<QCheckBox>(*tab, "CheckBox9")->isEnabled());
        QVERIFY(find<QLineEdit>(*tab, "IPEdit")->isEnabled());
        // The rows of the last list are kept aside for the comparison that decides which devices
        // are new.
        QCOMPARE(tab->PreviousItems.size(), 2);
        waitForList(2);
        QVERIFY(!itemFor("00:20:4A:10:20:01")->data(Qt::UserRole + 1).toBool());
        QVERIFY(itemFor("00:20:4A:10:20:03")->data(Qt::UserRole + 1).toBool());
    }

    // Takes one edited device through each refusal first and then through a setup that is sent,
    // and checks the packet, the name request and the search that follows.
    void applySendsTheEditedSettings() {
        // The setup takes a while; the follow-up search is due long before it ends.
        nvudps_internal::set_waits(200, 200, 1500);
        start();
        // The follow-up search falls due after 1 ms while the setup is held up by a wait of 1500
        // ms, so it has to be put off and not attempted at once.
        tab->researchDelayMs = 1;
        waitForList(2);
        select("00:20:4A:10:20:01");
        // In UTF-8 the é takes two bytes, which makes the name 51 bytes long. The request checked
        // below carries the 49 letters b and no half character.
        find<QLineEdit>(*tab, "NameEdit")
            ->setText(QString(49, 'b') + QString("é")); // cut before the é
        find<QLineEdit>(*tab, "PortEdit")->setText("4001");
        // Counts at once for the button, before anything is sent to the device.
        find<QCheckBox>(*tab, "CheckBox26")->setChecked(true);
        QVERIFY(find<QPushButton>(*tab, "TCPSetupBitBtn")->isEnabled());

        // A field in error sends nothing and leaves the record as it was.
        find<QLineEdit>(*tab, "MaskEdit")->setText("255.255.0");
        find<QPushButton>(*tab, "ApplyBitBtn")->click();
        QCOMPARE(box_test::last().text,
                 QString("\"255.255.0\" is not a valid IP address for Module IP mask."));
        QVERIFY(!find<QTimer>(*tab, "SetupTimer")->isActive());
        // The name edit already holds the new text, yet the record keeps the old one: all fields
        // are checked before the first is stored.
        QCOMPARE(QString(selectedRecord().name), QString("Lab bench 7"));
        find<QLineEdit>(*tab, "MaskEdit")->setText("255.255.255.0");
        // Above 65535, the highest port number.
        find<QLineEdit>(*tab, "PortEdit")->setText("70000");
        find<QPushButton>(*tab, "ApplyBitBtn")->click();
        QVERIFY(box_test::last().text.startsWith("\"70000\" is not a valid port"));
        QVERIFY(!find<QTimer>(*tab, "SetupTimer")->isActive());
        QCOMPARE(int(selectedRecord().port), int(device->tcpPort()));

        // Port 99 asks first; No sends nothing.
        find<QLineEdit>(*tab, "PortEdit")->setText("99");
        // Has to be set before the click, as the box is answered while the click is being handled.
        box_test::answer(platform::BoxResult::No);
        find<QPushButton>(*tab, "ApplyBitBtn")->click();
        QVERIFY(box_test::last().text.startsWith("Port 99 is reserved for UDP Setup"));
        QCOMPARE(box_test::last().buttons, platform::BoxButtons::YesNo);
        QVERIFY(!find<QTimer>(*tab, "SetupTimer")->isActive());

        // Back to the port of the simulated HTTP server, so that the request with the new name can
        // reach it.
        find<QLineEdit>(*tab, "PortEdit")->setText(QString::number(device->tcpPort()));
        find<QPushButton>(*tab, "ApplyBitBtn")->click();
        QCOMPARE(find<QLabel>(*tab, "StatusLabel")->text(), QString("Sending settings..."));
        QVERIFY(!find<QPushButton>(*tab, "BitBtn1")->isEnabled());
        QVERIFY(!find<QPushButton>(*tab, "ApplyBitBtn")->isEnabled());
        QTRY_COMPARE_WITH_TIMEOUT(setupPackets(*device).size(), size_t(1), kWaitMs);
        const Bytes packet = setupPackets(*device)[0];
        QCOMPARE(packet.size(), size_t(48));
        // Byte 5 is the last byte of the MAC, bytes 10 to 13 are the mask and byte 28 holds the
        // flags.
        QCOMPARE(packet[5], uint8_t(1)); // this device
        QCOMPARE(Bytes(packet.begin() + 10, packet.begin() + 14),
                 (Bytes{255, 255, 255, 0})); // the new mask
        QCOMPARE(packet[28] & 0x04, 0x04);   // TCP setup on
        QCOMPARE(packet[28] & 0x20, 0);      // no restore
        QTRY_COMPARE_WITH_TIMEOUT(namePosts(*device).size(), size_t(1), kWaitMs);
        QVERIFY(namePosts(*device)[0].find("<Name>" + std::string(49, 'b') + "</Name>") !=
                std::string::npos);
        // The follow-up search waited until the library was idle, and listed the devices.
        QTRY_COMPARE_WITH_TIMEOUT(searchRequests(*device), size_t(2), kWaitMs);
        waitForList(2);
        // The setup's last poll may start the follow-up again if it comes after the
        // search: wait for the timer to settle rather than for a pace.
        QTRY_VERIFY_WITH_TIMEOUT(!find<QTimer>(*tab, "ResearchTimer")->isActive(), kWaitMs);
        // A search attempted during the setup would have been refused with this box.
        for (const platform::BoxRecord& box : box_test::records())
            QVERIFY(box.text != "Search failed");
        QVERIFY(nvudps_setup_finish() == 0);
    }

    // The wish to restore the defaults may exist only in the request that is sent. If it stayed in
    // the record, a later Apply would reset the device.
    void restoreAsksOnlyInTheRequest() {
        start();
        tab->researchDelayMs = 600000; // no follow-up search while the test runs
        waitForList(2);
        select("00:20:4A:10:20:01");

        // A refused request: another setup is still waiting for the worker.
        nvudps_internal::lock();
        nvudps_module other{};
        std::strcpy(other.mac, "00:11:22:33:44:55");
        QCOMPARE(nvudps_setup(&other, 0, nullptr), 0);
        find<QPushButton>(*tab, "RestoreBitBtn")->click();
        nvudps_internal::unlock();
        QCOMPARE(box_test::last().text, QString("Sending new settings failed"));
        QCOMPARE(int(selectedRecord().restore_defaults), 0);
        QVERIFY(!find<QTimer>(*tab, "ResearchTimer")->isActive());
        // Lets the pending setup run to its end; otherwise the Apply below could be refused as
        // well.
        waitForSetupEnd();

        // Apply after the refused Restore sends settings, not a reset.
        find<QPushButton>(*tab, "ApplyBitBtn")->click();
        QTRY_COMPARE_WITH_TIMEOUT(setupPackets(*device).size(), size_t(1), kWaitMs);
        // Bit 0x20 of the flags asks for the defaults.
        QCOMPARE(setupPackets(*device)[0][28] & 0x20, 0);
        waitForSetupEnd();

        // A Restore that goes out asks for the defaults; the list's record keeps no flag.
        // (Choosing a device enables the buttons that the Apply disabled.)
        select("00:20:4A:10:20:02");
        select("00:20:4A:10:20:01");
        find<QPushButton>(*tab, "RestoreBitBtn")->click();
        QCOMPARE(int(selectedRecord().restore_defaults), 0);
        QVERIFY(!find<QPushButton>(*tab, "RestoreBitBtn")->isEnabled());
        QVERIFY(!find<QPushButton>(*tab, "BitBtn1")->isEnabled());
        // Active but set to ten minutes, so no search clears the list while the packets are
        // checked.
        QVERIFY(find<QTimer>(*tab, "ResearchTimer")->isActive());
        QTRY_COMPARE_WITH_TIMEOUT(setupPackets(*device).size(), size_t(2), kWaitMs);
        QCOMPARE(setupPackets(*device)[1][28] & 0x20, 0x20);
        waitForSetupEnd();
    }

    void refusedAndUnselectedRequests() {
        start();
        waitForList(2);
        find<QListWidget>(*tab, "MACListBox")->setCurrentItem(nullptr);
        // Enabled by hand, so that the click reaches the handler without a chosen device.
        find<QPushButton>(*tab, "ApplyBitBtn")->setEnabled(true);
        find<QPushButton>(*tab, "ApplyBitBtn")->click();
        QCOMPARE(box_test::last().text, QString("Module not selected"));
        QCOMPARE(box_test::last().caption, QString("Error"));
        find<QPushButton>(*tab, "RestoreBitBtn")->setEnabled(true);
        find<QPushButton>(*tab, "RestoreBitBtn")->click();
        QCOMPARE(box_test::last().text, QString("Module not selected"));
        QVERIFY(find<QTimer>(*tab, "ResearchTimer")->isActive());
        // Stopped so that the follow-up search cannot get in the way of the refused search below.
        find<QTimer>(*tab, "ResearchTimer")->stop();

        // The same method as for the refused setup: the first search stays pending under the lock,
        // so the one from the button is turned down.
        nvudps_internal::lock();
        QCOMPARE(nvudps_search(0, nullptr), 0);
        find<QPushButton>(*tab, "BitBtn1")->click();
        nvudps_internal::unlock();
        QCOMPARE(box_test::last().text, QString("Search failed"));
        QCOMPARE(find<QListWidget>(*tab, "MACListBox")->count(),
                 0); // cleared before the search was refused
        QVERIFY(find<QPushButton>(*tab, "BitBtn1")->isEnabled());
        // The pending search runs once the lock is released. The test waits for it so that the
        // next one finds the library idle.
        QTRY_VERIFY_WITH_TIMEOUT(nvudps_search_finish() == 0, kWaitMs);
    }

    void proxyModeListsOnlyTheProxysReplies() {
        SimDevice elsewhere("127.0.0.2");
        elsewhere.setReplies({makeReply(deviceBlock(9, 1), udps_default_key)});
        device->setProxy(true);
        device->setAccomplice(&elsewhere);
        start(true);
        // The caption changes some time after the start, so it is polled.
        QTRY_COMPARE(find<QTabWidget>(form.get(), "PageControl1")->tabText(PageUdpSetup),
                     QString("UDP Setup (proxy mode)"));
        waitForList(2);
        QVERIFY(!itemFor("00:20:4A:10:20:09"));
        const Bytes request = device->datagrams()[0];
        // 19 bytes of header and the usual request of 48 bytes make 67.
        QCOMPARE(request.size(), size_t(67)); // the proxy header before the request
        QCOMPARE(request[0], uint8_t(1));
        // The text begins at byte 1 and is read up to its terminating zero byte.
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(&request[1])), QByteArray("Kestrum"));
        // The window and the link to the second device are dropped here and not left to cleanup(),
        // because elsewhere is destroyed when this function returns, before cleanup() runs.
        form.reset();
        device->setAccomplice(nullptr);
    }

    // Both jump buttons use the TCP Client tab. Each is disabled while its connection lasts or is
    // being tried, and enabled again once that is over.
    void jumpsToTheTcpClient() {
        start();
        waitForList(2);
        select("00:20:4A:10:20:01");
        TcpClientTab& client = form->tcpClientTab();
        find<QPushButton>(*tab, "TCPConnectionBitBtn")->click();
        QCOMPARE(find<QTabWidget>(form.get(), "PageControl1")->currentIndex(), int(PageTcpClient));
        QVERIFY(network_test::text(find<QPlainTextEdit>(client, "TCPClientRichEdit"))
                    .contains("Connecting to 127.0.0.1 ..."));
        QVERIFY(!find<QPushButton>(*tab, "TCPConnectionBitBtn")->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(
            network_test::text(find<QPlainTextEdit>(client, "TCPClientRichEdit"))
                .contains("Connection closed"),
            kWaitMs);
        QVERIFY(find<QPushButton>(*tab, "TCPConnectionBitBtn")->isEnabled());

        // "TCP Setup configuration" connects to port 99, where nothing listens here.
        find<QCheckBox>(*tab, "CheckBox26")->setChecked(true);
        QVERIFY(find<QPushButton>(*tab, "TCPSetupBitBtn")->isEnabled());
        find<QPushButton>(*tab, "TCPSetupBitBtn")->click();
        QCOMPARE(find<QLineEdit>(client, "TCPClientPortEdit")->text(), QString("99"));
        QVERIFY(!find<QPushButton>(*tab, "TCPSetupBitBtn")->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(find<QPushButton>(*tab, "TCPSetupBitBtn")->isEnabled(), kWaitMs);
        QVERIFY(find<QPushButton>(*tab, "TCPConnectionBitBtn")->isEnabled());
    }

    // The same check guards connecting and opening a page: an address in the PC's own network
    // passes, another one is pinged, and only a silent one leads to the question.
    void localNetworkCheckAndWebPages() {
        start();
        waitForList(2);
        select("00:20:4A:10:20:01");
        find<QPushButton>(*tab, "OpenInWebBitBtn")->click();
        QCOMPARE(opened, QList<QUrl>{QUrl("http://127.0.0.1:" +
                                          find<QLineEdit>(*tab, "PortEdit")->text())});

        // A PC in 192.168.1.0/24 asks before a device of another 192.168 network.
        tab->local = {"192.168.1.20", "255.255.255.0", "192.168.1.1", 0xC0A80114, 0xFFFFFF00};
        int pings = 0;
        tab->PingDevice = [&](quint32 address) {
            ++pings;
            return address == 0xC0A80207 ? 1 : 0; // 192.168.2.7 is silent
        };
        QString asked;
        QColor lastNumbers;
        bool deviceBold = false;
        // No at first, so the connection must not start; it is changed to Yes further down. The
        // hook reads it by reference at each dialog.
        int answer = QDialog::Rejected;
        // Stands in for showing the dialog: it reads the question's text and formats, then returns
        // the chosen answer.
        form->runModal = [&](QDialog& dialog) {
            if (auto* confirm = qobject_cast<TConfirmForm*>(&dialog)) {
                const auto* question = control_test::find<QTextEdit>(confirm, "RichEdit1");
                asked = question->toPlainText();
                // The format of a character is the one of the position after it.
                QTextCursor cursor(question->document());
                // The text starts with 11 characters before the address. The 2 of "2.7" is at
                // index 19, so position 20 gives the format of that digit, and position 12 that of
                // the first digit of the address.
                cursor.setPosition(int(asked.indexOf("2.7")) + 1);
                lastNumbers = cursor.charFormat().foreground().color();
                cursor.setPosition(int(asked.indexOf("192.168.2")) + 1);
                deviceBold = cursor.charFormat().fontWeight() == QFont::Bold;
            }
            return answer;
        };
        TcpClientTab& client = form->tcpClientTab();
        find<QLineEdit>(client, "TCPClientIPAddressEdit")->setText("192.168.2.7");
        find<QPushButton>(client, "TCPClientConnectDisconnectBitBtn")->click();
        QVERIFY(asked.startsWith("IP address 192.168.2.7 is out of your local network range "
                                 "192.168.1.X !"));
        QCOMPARE(lastNumbers, QColor(Qt::red));
        QVERIFY(deviceBold);
        // With No the client does not even announce a connection.
        QVERIFY(!network_test::text(find<QPlainTextEdit>(client, "TCPClientRichEdit"))
                     .contains("Connecting"));
        QCOMPARE(pings, 1);

        // Yes goes on: the page opens on the typed address and port.
        find<QListWidget>(*tab, "MACListBox")->setCurrentItem(nullptr);
        find<QLineEdit>(*tab, "IPEdit")->setText("192.168.2.7");
        find<QLineEdit>(*tab, "PortEdit")->setText("8080");
        answer = QDialog::Accepted;
        opened.clear();
        find<QPushButton>(*tab, "OpenInWebBitBtn")->setEnabled(true);
        find<QPushButton>(*tab, "OpenInWebBitBtn")->click();
        QCOMPARE(opened, QList<QUrl>{QUrl("http://192.168.2.7:8080")});

        // A device of the PC's network or one that answers goes on without a question.
        asked.clear();
        QCOMPARE(tab->CheckLocalNetwork("192.168.1.77"), 0);
        QCOMPARE(tab->CheckLocalNetwork("192.168.3.3"), 0);
        QVERIFY(asked.isEmpty());
        // An address with three parts is rejected with a box and -2, and no question is asked.
        QCOMPARE(tab->CheckLocalNetwork("192.168.3"), -2);
        QCOMPARE(box_test::last().text, QString("Device IP address is not correct!"));
    }
};
WAYFOLD_TEST(UdpSetupTabTest)

#include "tst_udp_setup_tab.moc"
