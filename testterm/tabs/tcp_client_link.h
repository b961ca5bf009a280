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

#include <array>
#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QWidget;

namespace kestrum {

class TabHost;
class TTerminal;
struct SendGroup;

class TcpClientLink : public StreamLink {
    Q_OBJECT
public:
    // The tab's own controls that the connection drives.
    struct Controls {
        QLineEdit* address = nullptr;
        QLineEdit* port = nullptr;
        QPushButton* connectButton = nullptr;
        const SendGroup* send = nullptr;
        QCheckBox* redirectToUdp = nullptr;
        QPlainTextEdit* window = nullptr;
    };
    // Makes the connection's own controls as children of `page`; the tab places them.
    TcpClientLink(TabHost& host, int paneIndex, QWidget* page, const Controls& controls);
    ~TcpClientLink() override;

    platform::StreamSocket& ClientSocket1 = Socket;

    // " TEA authorization " with its " TEA key " boxes, the code box and the button.
    QGroupBox* TeaGroup = nullptr;
    std::array<QLineEdit*, 4> TCPClientKeyEdit{};
    QLineEdit* TCPClientAutEdit = nullptr;
    QPushButton* TCPClientTEAStartBitBtn = nullptr;
    QPushButton* TCPClientPingButton = nullptr;
    // " Kelvane test " and the test-data panel.
    QGroupBox* KelvaneGroup = nullptr;
    QCheckBox* TestWithNVTCheckBox = nullptr;
    QPushButton* ReceivedTestDataButton = nullptr;
    QWidget* TestDataPanel = nullptr;
    QPushButton* TestDataCloseButton = nullptr;
    QLabel* PatternsLabel = nullptr;
    QLabel* TotalBytesLabel = nullptr;
    QLabel* SearchPatternsLabel = nullptr;
    QLabel* FailedCrcLabel = nullptr;
    QProgressBar* TestDataProgressBar = nullptr;

    // Test-data reception and its counts.
    bool ReceivingTestData = false;
    TestPatternChecker Checker;

    // Handlers of the page and of the socket's events.
    void ConnectButtonClick();
    void ConnectOperation();
    void ClientSocket1Connect();
    void ClientSocket1Disconnect();
    void ClientSocket1Error(int winsockError);
    void ClientSocket1Read();
    void TEAStartClick();
    void PingClick();
    void ReceivedTestDataClick();
    void TestDataCloseClick();
    void TestFileGeneratorClick();

    // Set by the window.
    // The local-network check of the device setup tab: 0 goes on.
    std::function<int(const QString& address)> CheckLocalNetwork;
    // The UDP tab's send operation ("Redirect to UDP").
    std::function<void(QByteArrayView bytes)> SendToUdp;
    // The device setup tab's "&Connect with TCP Client" and "TCP &Setup configuration":
    // true while the connection is closed (the setup button then follows its "Enable TCP
    // setup" box), false while it connects or is connected.
    std::function<void(bool closed)> SetupButtonsEnabled;
    // The test file's name from the file dialog (filter, default extension, preset
    // name); empty when cancelled. By default a file dialog.
    std::function<QString(const QString& filter, const QString& suffix, const QString& name)>
        ChooseTestFile;

private:
    void hostNotFound() override;
    void apply(LinkState state);
    void setupButtons(bool closed);
    void showCounts();

    Controls m_c;
};

// Adds `text` to a pane window as a line of its own, followed by an empty line (the TEA
// answer's echo); `maxLines` > 0 first removes first lines while the window holds more.
void AddAnswerLines(QPlainTextEdit* window, const QString& text, int maxLines = 0);

} // namespace kestrum
