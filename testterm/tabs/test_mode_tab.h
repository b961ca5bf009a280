#pragma once
// The Test Mode tab: the module's address and port, the kept connection, the received
// and sent windows and the send lines.
#include "testterm/tabs/tab.h"

#include <QByteArray>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace kestrum {

class TestModeTab : public Tab {
public:
    TestModeTab(TabHost& host, QWidget* page);

    QPlainTextEdit* TestRecievedRichEdit = nullptr;
    QPlainTextEdit* TestSentRichEdit = nullptr;
    QLineEdit* TestIPAddressEdit = nullptr;
    QLineEdit* TestPortEdit = nullptr;
    QPushButton* TestConnectDisconnectBitBtn = nullptr;
    QCheckBox* TestKeepConCheckBox = nullptr;
    LogPanel Log;

    const SendGroup& TestSend = m_send;

    // The I/O command frame: IAC SB COM-PORT, command, value, IAC SE.
    QByteArray IOFrame;
    // The pane's NVT commands (the I/O pin replies).
    PaneBytesCallback TestNVTCommand;

    int paneIndex() const override { return PaneTest; }
    PaneWidgets paneWidgets() const override;
    void configurePane(TTerminalConfig& config) override;
    QWidget* focusTarget() const override { return TestSentRichEdit; }
    QList<QPlainTextEdit*> clearableWindows() const override {
        return {TestRecievedRichEdit, TestSentRichEdit};
    }
    void windowShown() override;

protected:
    SendFocus sendFocus() const override { return SendFocus::SentWindowAgain; }
};

} // namespace kestrum
