#pragma once
// The TCP Client tab: the module's address and port, the pane, the send lines, the
// redirection to UDP and the file send over the connection.
#include "testterm/core/links/worker_thread.h"
#include "testterm/tabs/tab.h"
#include "testterm/tabs/tcp_client_link.h"

#include <array>
#include <functional>
#include <memory>

class QLabel;

namespace kestrum {

class ProgressPanel;

class TcpClientTab : public Tab {
public:
    TcpClientTab(TabHost& host, QWidget* page);
    ~TcpClientTab() override;

    // The connection, its TEA answer, ping and data-logger test.
    std::unique_ptr<TcpClientLink> link;

    // The file-sending thread; absent until a file is sent.
    std::unique_ptr<WorkerThread> tcpSendFileThread;

    // Whether the connection is open (for the echo answer of the pane).
    std::function<bool()> tcpClientConnected;
    // The pane's file-sending menu commands: Send File..., Send File Again and Abort.
    std::array<std::function<void()>, 3> fileCommands;
    // Asks for the file to send; empty when the user cancels (tests answer directly).
    std::function<QString()> chooseSendFile;

    // A device chosen on the device setup tab: its address, and its data port unless 0,
    // go to the address row.
    void setDevice(const QString& ip, int port);
    // Connects to the device at `ip` (and `port` unless empty) as "Connect" does.
    void connectToDevice(const QString& ip, const QString& port);

    // Sends the file at `path` over the connection, as "Send File..." does once the file
    // is chosen: the pane remembers it for "Send File Again". False when nothing starts
    // (not connected, a send running, or the file cannot be opened).
    bool sendFile(const QString& path);

    int paneIndex() const override { return PaneTcpClient; }
    void configurePane(TTerminalConfig& config) override;
    void close(CloseStep step) override;

protected:
    QWidget* focusTarget() const override { return TCPClientRichEdit; }
    QList<QPlainTextEdit*> clearableWindows() const override { return {TCPClientRichEdit}; }

private:
    void SendFileBtnClick();
    void SendFileAgain();
    void SerialAbortSendFile();
    void nvtCommand(QByteArrayView command);
    void tcpSendEnd(std::uintptr_t how);
    void tcpSendProgress(std::uintptr_t sent);

    QPlainTextEdit* TCPClientRichEdit = nullptr;
    ProgressPanel* tcpSendFilePanel = nullptr;
    QLabel* tcpSendFileNameLabel = nullptr; // the file being sent
    LogPanel* log = nullptr;
};

} // namespace kestrum
