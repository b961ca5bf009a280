#pragma once
// The UDP tab: the local port, the module's address and port, the received and sent
// windows, the send lines and the redirections to the TCP tabs.
#include "testterm/tabs/tab.h"
#include "testterm/tabs/udp_link.h"

#include <memory>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace kestrum {

class UdpTab : public Tab {
public:
    UdpTab(TabHost& host, QWidget* page);

    // The file the broadcast sends.
    QString BroadcastFilePath;

    // The socket, the datagrams' dispatch and the broadcast.
    std::unique_ptr<UdpLink> Link;

    // A device chosen on the device setup tab: its address goes to "Module IP".
    void setDevice(const QString& ip);

    int paneIndex() const override { return PaneUdp; }
    PaneWidgets paneWidgets() const override;
    QWidget* focusTarget() const override { return UDPServerSentRichEdit; }
    QList<QPlainTextEdit*> clearableWindows() const override {
        return {UDPServerRecievedRichEdit, UDPServerSentRichEdit};
    }
    void close(CloseStep step) override;

private:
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
};

} // namespace kestrum
