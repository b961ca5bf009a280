#pragma once
// A child process for the multi-process tests: started, read line by line with a
// timeout, killed when the test is done with it.
#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>

namespace wayfold_test {

class Child {
public:
    Child() : process_(std::make_unique<QProcess>()) {}
    ~Child() { kill(); }

    QProcess& process() { return *process_; }
    bool start(const QString& program, const QStringList& args) {
        process_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_->start(program, args);
        return process_->waitForStarted(5000);
    }
    // The next line the child writes, or an empty text after `timeoutMs`.
    QString nextLine(int timeoutMs = 5000) {
        while (!process_->canReadLine()) {
            if (!process_->waitForReadyRead(timeoutMs))
                return QString();
        }
        return QString::fromLocal8Bit(process_->readLine()).trimmed();
    }
    void write(const QByteArray& line) {
        process_->write(line + "\n");
        process_->waitForBytesWritten(5000);
    }
    void kill() {
        if (process_->state() != QProcess::NotRunning) {
            process_->kill();
            process_->waitForFinished(5000);
        }
    }
    qint64 pid() const { return process_->processId(); }

private:
    std::unique_ptr<QProcess> process_;
};

inline QString busPeerPath() {
    return QStringLiteral(WAYFOLD_BINARY_DIR "/tests/fixtures/bus_peer/bus_peer");
}

} // namespace wayfold_test
