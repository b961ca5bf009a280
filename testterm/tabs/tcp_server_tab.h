#pragma once
// The TCP Server tab: the listening port, the server settings, the received and sent
// windows, the client status window and the one send line.
#include "testterm/tabs/tab.h"
#include "testterm/tabs/tcp_server_link.h"

#include <memory>

namespace kestrum {

class TcpServerTab : public Tab {
public:
    TcpServerTab(TabHost& host, QWidget* page);

    // The listening socket, its clients, the decoder and the challenge.
    std::unique_ptr<TcpServerLink> link;

    int paneIndex() const override { return PaneTcpServer; }
    void close(CloseStep step) override;

protected:
    QWidget* focusTarget() const override { return TCPServerSentRichEdit; }
    QList<QPlainTextEdit*> clearableWindows() const override;
    SendFocus sendFocus() const override { return SendFocus::ReceivedWindowAfterSend; }

private:
    QPlainTextEdit* TCPServerRecievedRichEdit = nullptr;
    QPlainTextEdit* TCPServerSentRichEdit = nullptr;
    QPlainTextEdit* TCPServerStatusRichEdit = nullptr;
    LogPanel* log = nullptr;
};

} // namespace kestrum
