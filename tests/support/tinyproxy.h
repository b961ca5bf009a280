/*
 * Starts a real proxy process for a test and returns true from start() only once a TCP connection
 * to the chosen port succeeds, so a test can read port straight afterwards. Each attempt takes a
 * new port, rewrites the configuration, launches the process and polls it. stop() clears a failed
 * attempt before the next one and runs again from the destructor, where it does nothing if the
 * process has already ended.
 */
#pragma once
// Debian's tinyproxy on a loopback port of its own, with basic authentication and a
// configuration file in the test's sandbox; stopped with the object.
#include "tests/support/wayfold_test.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

namespace wayfold_test {

// Binding to port 0 lets the system choose a free port. The probe closes on return, so another
// process could take the port before tinyproxy binds it; the repeated attempts in start() allow
// for that.
inline quint16 freeLoopbackPort() {
    QTcpServer probe;
    probe.listen(QHostAddress(QHostAddress::LocalHost), 0);
    return probe.serverPort();
}

class Tinyproxy {
public:
    // False when tinyproxy is not installed or does not start.
    bool start(const QByteArray& user, const QByteArray& password) {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("tinyproxy"));
        if (program.isEmpty())
            return false;
        const QString folder = sandboxFolder() + QStringLiteral("/tinyproxy");
        QDir().mkpath(folder);
        for (int attempt = 0; attempt < 3; ++attempt) {
            port = freeLoopbackPort();
            const QString config = folder + QStringLiteral("/tinyproxy.conf");
            QFile file(config);
            if (!file.open(QIODevice::WriteOnly))
                return false;
            file.write("Port " + QByteArray::number(port) +
                       "\nListen 127.0.0.1\nTimeout 30\nMaxClients 10\nAllow 127.0.0.1\n"
                       "BasicAuth " +
                       user + ' ' + password + "\nLogLevel Info\n");
            // Closing flushes the text, so the process reads a complete configuration.
            file.close();
            process.setProcessChannelMode(QProcess::MergedChannels);
            // -d keeps tinyproxy in the foreground. As a daemon it would detach from this
            // QProcess, and stop() could not end it.
            process.start(program, {QStringLiteral("-d"), QStringLiteral("-c"), config});
            if (!process.waitForStarted(10000))
                return false;
            // Ready once it accepts connections.
            QElapsedTimer clock;
            clock.start();
            while (process.state() == QProcess::Running && clock.elapsed() < 15000) {
                QTcpSocket probe;
                probe.connectToHost(QHostAddress(QHostAddress::LocalHost), port);
                if (probe.waitForConnected(500))
                    return true;
                QThread::msleep(50);
            }
            stop();
        }
        return false;
    }
    void stop() {
        if (process.state() == QProcess::NotRunning)
            return;
        process.terminate();
        if (!process.waitForFinished(10000)) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
    ~Tinyproxy() { stop(); }

    QProcess process;
    quint16 port = 0;
};

} // namespace wayfold_test
