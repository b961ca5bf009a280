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
    QString broadcastFilePath;

    // The socket, the datagrams' dispatch and the broadcast.
    std::unique_ptr<UdpLink> link;

    // A device chosen on the device setup tab: its address goes to "Module IP".
    void setDevice(const QString& ip);

    int paneIndex() const override { return PaneUdp; }
    QWidget* focusTarget() const override { return udpServerSentRichEdit; }
    QList<QPlainTextEdit*> clearableWindows() const override {
        return {udpServerRecievedRichEdit, udpServerSentRichEdit};
    }
    void close(CloseStep step) override;

private:
    QPlainTextEdit* udpServerRecievedRichEdit = nullptr;
    QPlainTextEdit* udpServerSentRichEdit = nullptr;
    QLineEdit* UDPServerLocalPortEdit = nullptr;
    QLineEdit* UDPServerIPAddressEdit = nullptr;
    QLineEdit* UDPServerModulePortEdit = nullptr;
    QPushButton* UDPServerOpenCloseBitBtn = nullptr;
    QCheckBox* UDPServerEchoCheckBox = nullptr;
    QCheckBox* TCPServerRedirectCheckBox = nullptr;
    QCheckBox* TCPClientRedirectCheckBox = nullptr;
    LogPanel* log = nullptr;
};

} // namespace kestrum
