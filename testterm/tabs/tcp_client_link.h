#pragma once
// The TCP Client tab's connection to a module (ClientSocket1) and everything that uses it:
// connecting and the connection's events, sending, the TEA answer to a device's
// challenge, "Ping", the redirection of received data to UDP and the data-logger test
// (test-data reception and the test-file generator).
//
// ClientSocket1 (the stream link's socket) is an event-driven socket owned by the window
// thread, which reads it and sends on it with send(). The file-send thread writes on the same
// socket with ClientSocket1.trySend() / waitWritable() and watches ClientSocket1.isActive(); both
// sides go through the socket's lock.
#include "platform/stream_socket.h"
#include "testterm/core/links/link_state.h"
#include "testterm/core/links/test_pattern.h"
#include "testterm/tabs/stream_link.h"

#include <QObject>
#include <QString>

#include <functional>

class QCheckBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QWidget;

namespace kestrum {

class TcpClientLink : public StreamLink {
    Q_OBJECT
public:
    // Makes the connection's controls on the site's page (the tab places them); `window`
    // is the pane's window, which takes the focus and shows the TEA answer.
    TcpClientLink(const LinkSite& site, QPlainTextEdit& window);
    ~TcpClientLink() override;

    platform::StreamSocket& ClientSocket1 = socket;

    // Places the address row across the top of the tab's grid, "Redirect to UDP" and the
    // " Kelvane test " group on `kelvaneRow` (first and second column), and the TEA group
    // and the test-data panel across the grid on `teaRow` and the row below it.
    void placeOn(QGridLayout& grid, int kelvaneRow, int teaRow);
    // Connects to the module at `address` (and `port` unless empty) as "Connect" does.
    void connectTo(const QString& address, const QString& port);
    // The pane's "Test File Generator...": writes a test file where the user chooses.
    void generateTestFile();

    // Set by the window.
    // The local-network check of the device setup tab: 0 goes on.
    std::function<int(const QString& address)> CheckLocalNetwork;
    // The UDP tab's send operation ("Redirect to UDP").
    std::function<void(QByteArrayView bytes)> sendToUdp;
    // The device setup tab's "&Connect with TCP Client" and "TCP &Setup configuration":
    // true while the connection is closed (the setup button then follows its "Enable TCP
    // setup" box), false while it connects or is connected.
    std::function<void(bool closed)> setupButtonsEnabled;
    // The test file's name from the file dialog (filter, default extension, preset
    // name); empty when cancelled. By default a file dialog.
    std::function<QString(const QString& filter, const QString& suffix, const QString& name)>
        chooseTestFile;

private slots:
    // "Connect"/"Disconnect": connects to the address boxes' module (once the device
    // setup tab agrees that it lies in the PC's network), or closes the connection.
    void connectOrClose();
    void teaStartClick();
    void pingClick();
    void receivedTestDataClick();
    void testDataCloseClick();

private:
    void hostNotFound() override;
    void apply(LinkState state) override;
    void connecting() override;
    void setupButtons(bool closed);
    void showCounts();
    void clientSocket1Connect();
    void clientSocket1Disconnect();
    void clientSocket1Error(int winsockError);
    void clientSocket1Read();

    QCheckBox* RedirectC2UDPCheckBox = nullptr;
    QPushButton* TCPClientPingButton = nullptr;
    // " Kelvane test " and the test-data panel.
    QGroupBox* kelvaneGroup = nullptr;
    QCheckBox* TestWithNVTCheckBox = nullptr;
    QPushButton* ReceivedTestDataButton = nullptr;
    QWidget* testDataPanel = nullptr;
    QPushButton* testDataCloseButton = nullptr;
    QLabel* patternsLabel = nullptr;
    QLabel* totalBytesLabel = nullptr;
    QLabel* searchPatternsLabel = nullptr;
    QLabel* failedCrcLabel = nullptr;
    QProgressBar* testDataProgressBar = nullptr;

    // Test-data reception and its counts.
    bool receivingTestData = false;
    TestPatternChecker checker;
};

// Adds `text` to a pane window as a line of its own, followed by an empty line (the TEA
// answer's echo); `maxLines` > 0 first removes first lines while the window holds more.
void addAnswerLines(QPlainTextEdit* window, const QString& text, int maxLines = 0);

} // namespace kestrum
