#pragma once
// The UDP tab: the local port, the module's address and port, the received and sent
// windows, the send lines and the redirections to the TCP tabs.
#include "testterm/tabs/tab.h"
#include "testterm/tabs/udp_link.h"

#include <memory>

namespace kestrum {

class UdpTab : public Tab {
public:
    UdpTab(TabHost& host, QWidget* page);

    // The socket, the datagrams' dispatch and the broadcast.
    std::unique_ptr<UdpLink> link;

    // A device chosen on the device setup tab: its address goes to "Module IP".
    void setDevice(const QString& ip);

    int paneIndex() const override { return PaneUdp; }
    void close(CloseStep step) override;

protected:
    QWidget* focusTarget() const override { return udpServerSentRichEdit; }
    QList<QPlainTextEdit*> clearableWindows() const override {
        return {udpServerRecievedRichEdit, udpServerSentRichEdit};
    }

private:
    QPlainTextEdit* udpServerRecievedRichEdit = nullptr;
    QPlainTextEdit* udpServerSentRichEdit = nullptr;
    LogPanel* log = nullptr;
};

} // namespace kestrum
