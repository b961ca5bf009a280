#pragma once
// The Test Mode tab: the module's address and port, the kept connection, the received
// and sent windows and the send lines.
#include "testterm/tabs/tab.h"
#include "testterm/tabs/test_mode_link.h"

#include <QByteArray>

#include <memory>

namespace kestrum {

class TestModeTab : public Tab {
public:
    TestModeTab(TabHost& host, QWidget* page);

    // The I/O command frame: IAC SB COM-PORT, command, value, IAC SE.
    QByteArray IOFrame;
    // The connection, the I/O pins, the TEA answer and the keep-alive.
    std::unique_ptr<TestModeLink> link;

    // The pane's NVT commands (the I/O pin replies).
    PaneBytesCallback testNvtCommand;

    // A device chosen on the device setup tab: its address, and its data port unless 0,
    // go to the address row.
    void setDevice(const QString& ip, int port);

    int paneIndex() const override { return PaneTest; }
    void configurePane(TTerminalConfig& config) override;
    void windowShown() override;
    void close(CloseStep step) override;

protected:
    QWidget* focusTarget() const override { return TestSentRichEdit; }
    QList<QPlainTextEdit*> clearableWindows() const override {
        return {TestRecievedRichEdit, TestSentRichEdit};
    }
    SendFocus sendFocus() const override { return SendFocus::SentWindowAgain; }

private:
    QPlainTextEdit* TestRecievedRichEdit = nullptr;
    QPlainTextEdit* TestSentRichEdit = nullptr;
    LogPanel* log = nullptr;
};

} // namespace kestrum
