#pragma once
#include "tests/testterm/started_window.h"
// Loopback peers for the network tabs: a device that the TCP client and Test Mode tabs
// connect to (a QTcpServer on 127.0.0.1 that records what it receives), and a started main
// window whose modal windows never block.
#include "testterm/main_form.h"
#include "testterm/panes/qt_terminal_view.h"

#include <QByteArray>
#include <QDialog>
#include <QHostAddress>
#include <QPlainTextEdit>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <memory>

namespace network_test {

inline constexpr int kWaitMs = 20000;

inline std::unique_ptr<kestrum::TForm1> startedWindow() {
    auto form = std::make_unique<kestrum::TForm1>();
    form->runModal = [](QDialog&) { return 0; };
    form->SaveSettingsOnClose = false;
    control_test::showStarted(*form);
    return form;
}

// A device on 127.0.0.1 that accepts one connection and records its bytes.
class LoopbackDevice {
public:
    LoopbackDevice() { server.listen(QHostAddress::LocalHost, 0); }
    QString port() const { return QString::number(server.serverPort()); }
    // Waits for the tab's connection.
    bool accept() {
        if (!server.hasPendingConnections() && !server.waitForNewConnection(kWaitMs))
            return false;
        peer.reset(server.nextPendingConnection());
        return peer != nullptr;
    }
    // Waits until `count` bytes arrived beyond those taken so far, and takes them.
    QByteArray take(qsizetype count) {
        QElapsedTimer timer;
        timer.start();
        while (received.size() < count && timer.elapsed() < kWaitMs) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            if (peer->bytesAvailable() || peer->waitForReadyRead(10))
                received += peer->readAll();
        }
        QByteArray bytes = received.left(count);
        received.remove(0, bytes.size());
        return bytes;
    }
    // Everything that arrives within `ms` (for checks that nothing arrives).
    QByteArray drain(int ms) {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < ms) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            if (peer->bytesAvailable() || peer->waitForReadyRead(10))
                received += peer->readAll();
        }
        QByteArray bytes;
        bytes.swap(received);
        return bytes;
    }
    void write(const QByteArray& bytes) {
        peer->write(bytes);
        peer->flush();
    }

    QTcpServer server;
    std::unique_ptr<QTcpSocket> peer;
    QByteArray received;
};

// What a window shows, a pane window's waiting text included.
inline QString text(const QPlainTextEdit* window) {
    kestrum::flushTerminalWindow(window);
    return window->toPlainText();
}

} // namespace network_test
