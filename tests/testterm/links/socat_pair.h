#pragma once
// A pair of connected pseudo-terminals made by socat: what is written to one end is read
// at the other, as over a null-modem cable. The two ends are links in a private folder.
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

class SocatPair {
public:
    SocatPair() {
        if (QStandardPaths::findExecutable(QStringLiteral("socat")).isEmpty())
            return;
        m_socat.start(QStringLiteral("socat"), {QStringLiteral("pty,raw,echo=0,link=") + first(),
                                                QStringLiteral("pty,raw,echo=0,link=") + second()});
        if (!m_socat.waitForStarted(10000))
            return;
        for (int i = 0; i < 200 && !ready(); ++i)
            QTest::qWait(25);
    }
    ~SocatPair() {
        m_socat.terminate();
        if (!m_socat.waitForFinished(5000))
            m_socat.kill();
        m_socat.waitForFinished(5000);
    }
    // Kills socat, as a cable pulled out: both ends lose their other side, and a read
    // there fails.
    void hangUp() {
        m_socat.kill();
        m_socat.waitForFinished(5000);
    }
    bool ready() const { return QFileInfo::exists(first()) && QFileInfo::exists(second()); }
    QString first() const { return m_dir.filePath(QStringLiteral("a")); }
    QString second() const { return m_dir.filePath(QStringLiteral("b")); }

private:
    QTemporaryDir m_dir;
    QProcess m_socat;
};
