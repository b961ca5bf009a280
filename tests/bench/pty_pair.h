#pragma once
// Benchmarks of the serial links: two connected pseudo-terminals made by socat.
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

namespace {

// Two connected pseudo-terminals; the far end is held open too, so that the pair outlives
// the relay that joins `rx` to it.
class PtyPair {
public:
    explicit PtyPair(const QTemporaryDir& dir)
        : near_(dir.filePath(QStringLiteral("near"))), far_(dir.filePath(QStringLiteral("far"))) {
        socat_.start(QStringLiteral("socat"), {QStringLiteral("pty,raw,echo=0,link=") + near_,
                                               QStringLiteral("pty,raw,echo=0,link=") + far_});
        const QDeadlineTimer deadline(10000);
        while (!deadline.hasExpired() && !(QFileInfo::exists(near_) && QFileInfo::exists(far_)))
            QThread::msleep(10);
        holder_.setFileName(far_);
        ready_ = holder_.open(QIODevice::ReadWrite | QIODevice::Unbuffered);
    }
    ~PtyPair() {
        holder_.close();
        socat_.terminate();
        if (!socat_.waitForFinished(5000))
            socat_.kill();
        socat_.waitForFinished(5000);
    }
    bool ready() const { return ready_; }
    const QString& nearEnd() const { return near_; }
    const QString& farEnd() const { return far_; }

private:
    QString near_;
    QString far_;
    QProcess socat_;
    QFile holder_;
    bool ready_ = false;
};

} // namespace
