#pragma once
// The UDP tab: the local port, the module's address and port, the received and sent
// windows, the send lines and the redirections to the TCP tabs.
#include "testterm/tabs/tab.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace kestrum {

class UdpTab : public Tab {
public:
    UdpTab(TabHost& host, QWidget* page);

    QPlainTextEdit* UDPServerRecievedRichEdit = nullptr;
    QPlainTextEdit* UDPServerSentRichEdit = nullptr;
    QLineEdit* UDPServerLocalPortEdit = nullptr;
    QLineEdit* UDPServerIPAddressEdit = nullptr;
    QLineEdit* UDPServerModulePortEdit = nullptr;
    QPushButton* UDPServerOpenCloseBitBtn = nullptr;
    QCheckBox* UDPServerEchoCheckBox = nullptr;
    QCheckBox* TCPServerRedirectCheckBox = nullptr;
    QCheckBox* TCPClientRedirectCheckBox = nullptr;
    LogPanel Log;

    const SendGroup& UDPServerSend = m_send;

    // The file the broadcast sends.
    QString BroadcastFilePath;

    int paneIndex() const override { return PaneUdp; }
    PaneWidgets paneWidgets() const override;
    QWidget* focusTarget() const override { return UDPServerSentRichEdit; }
    QList<QPlainTextEdit*> clearableWindows() const override {
        return {UDPServerRecievedRichEdit, UDPServerSentRichEdit};
    }
};

} // namespace kestrum
