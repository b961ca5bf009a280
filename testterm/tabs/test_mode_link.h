#pragma once
// The Test Mode tab's connection to a module (ClientSocket2) and what it drives: the
// device's eight I/O pins over Telnet option 44 (pin boxes, input LEDs, Read and Write),
// the TEA answer to a challenge and the keep-alive of an idle connection.
#include "platform/stream_socket.h"
#include "testterm/core/links/io_pins.h"
#include "testterm/core/links/link_state.h"
#include "testterm/tabs/stream_link.h"

#include <QObject>

#include <array>

class QCheckBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace kestrum {

class TestModeLink : public StreamLink {
    Q_OBJECT
public:
    // Makes the connection's controls on the site's page (the tab places them);
    // `sentWindow` takes the focus and shows the TEA answer, `ioFrame` is the window's I/O
    // command frame.
    TestModeLink(const LinkSite& site, QPlainTextEdit& sentWindow, QByteArray& ioFrame);
    ~TestModeLink() override;

    platform::StreamSocket& ClientSocket2 = socket;

    // Places the address row across the top of the tab's grid, and the pins group on row
    // `pinsRow` and the TEA group on `teaRow`, across its width.
    void placeOn(QGridLayout& grid, int pinsRow, int teaRow);
    // The window's close: no keep-alive starts after its timers stopped.
    void stopKeepAlive();
    // The Test pane's NVT commands: the device's I/O replies.
    void HandleIOReply(QByteArrayView command);

private slots:
    void TestConnectDisconnectBitBtnClick();
    void pinBoxClick(int pin);
    void ReadValueBtnClick();
    void WriteValueBtnClick();
    void WriteModeChBoxClick();
    void DirectChBoxClick();
    void DirectLEDChBoxClick();
    void TestTEAStartSpeedButtonClick();
    void TestKeepConCheckBoxClick();
    void KeepConTimerTimer();

private:
    void hostNotFound() override;
    void apply(LinkState state) override;
    void hideLitLeds();
    // Stores a command in the I/O frame; sends it (shown first when "Show I/O commands" is
    // on) while connected, else writes "Not connected".
    void sendIOFrame(uint8_t command, uint8_t value);
    void WritePin(int pin, bool checked);
    void ClientSocket2Connect();
    void ClientSocket2Disconnect();
    void ClientSocket2Error(int winsockError);
    void ClientSocket2Read();

    QByteArray& m_ioFrame;
    QCheckBox* TestKeepConCheckBox = nullptr; // in the address row
    // " Data I/O pins ": pin boxes D0-D7 (CheckBox1-8), their labels (PinLabel1-8), the
    // input LEDs (an unlit picture with the lit one, Image20-27, over it) and the buttons
    // and options.
    QGroupBox* pinsGroup = nullptr;
    std::array<QCheckBox*, 8> pinBoxes{};
    std::array<QLabel*, 8> pinLabels{};
    std::array<QLabel*, 8> unlitLeds{};
    std::array<QLabel*, 8> litLeds{};
    QPushButton* ReadValueBtn = nullptr;
    QPushButton* WriteValueBtn = nullptr;
    QCheckBox* DirectChBox = nullptr;    // "Inverse"
    QCheckBox* DirectLEDChBox = nullptr; // "Inverse LED"
    QCheckBox* WriteModeChBox = nullptr; // "Write together"
    QCheckBox* CheckBox13 = nullptr;     // "Show I/O commands"
    QTimer* KeepConTimer = nullptr;
};

} // namespace kestrum
