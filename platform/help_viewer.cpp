#include "platform/help_viewer.h"

#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QUrl>

#include <utility>

#include <csignal>
#include <sys/types.h>

namespace platform {

namespace {

struct HelpTestState {
    bool enabled = false;
    QStringList shown;
};

HelpTestState& testState() {
    static HelpTestState state;
    return state;
}

} // namespace

QString helpTopicPage(int topic) {
    return QStringLiteral("topic%1.html").arg(topic);
}

QStringList helpViewerArguments(const QString& file, int topic, const QList<int>* ownTopics) {
    if (ownTopics) {
        if (!ownTopics->contains(topic))
            return {file};
        // xCHM's address of a page inside a help file.
        return {QStringLiteral("file:%1#xchm:/%2").arg(file, helpTopicPage(topic))};
    }
    if (topic <= 0)
        return {file};
    return {QStringLiteral("--contextid=%1").arg(topic), file};
}

void HelpViewer::setOwnTopics(const QString& fileName, const QList<int>& topics) {
    ownTopics_.insert(fileName.toLower(), topics);
}

bool HelpViewer::showTopic(int topic) {
    if (helpFile_.isEmpty() || !QFileInfo(helpFile_).isFile())
        return false;
    if (testState().enabled) {
        testState().shown.append(helpFile_ + QLatin1Char('#') + QString::number(topic));
        return true;
    }
    // A local file only: the help file is the program's own or the emulator's.
    const QFileInfo info(helpFile_);
    const QString file = info.absoluteFilePath();
    const QString viewer = QStandardPaths::findExecutable(QStringLiteral("xchm"));
    if (!viewer.isEmpty()) {
        endViewer();
        const auto own = ownTopics_.constFind(info.fileName().toLower());
        qint64 pid = 0;
        if (!QProcess::startDetached(
                viewer,
                helpViewerArguments(file, topic, own == ownTopics_.cend() ? nullptr : &*own),
                QString(), &pid))
            return false;
        viewerPid_ = pid;
        viewerProgram_ = QFileInfo(viewer).canonicalFilePath();
        return true;
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

namespace {

// Whether `pid` still runs `program` (it may have ended, and its number been reused):
// its executable, or for a script the interpreter's first argument, is the program.
bool runs(qint64 pid, const QString& program) {
    const QString dir = QStringLiteral("/proc/%1").arg(pid);
    if (QFileInfo(dir + QStringLiteral("/exe")).canonicalFilePath() == program)
        return true;
    QFile cmdline(dir + QStringLiteral("/cmdline"));
    if (!cmdline.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> args = cmdline.read(qint64(64) * 1024).split('\0');
    for (int i = 0; i < qMin(2, int(args.size())); ++i)
        if (!args[i].isEmpty() &&
            QFileInfo(QFile::decodeName(args[i])).canonicalFilePath() == program)
            return true;
    return false;
}

} // namespace

void HelpViewer::endViewer() {
    const qint64 pid = std::exchange(viewerPid_, 0);
    if (pid <= 0 || !runs(pid, viewerProgram_))
        return;
    ::kill(pid_t(pid), SIGTERM);
    // It was started detached, so it is not our child: wait until it is gone, then make
    // sure of it.
    QElapsedTimer clock;
    clock.start();
    while (runs(pid, viewerProgram_) && clock.elapsed() < 3000)
        QThread::msleep(20);
    if (runs(pid, viewerProgram_))
        ::kill(pid_t(pid), SIGKILL);
}

HelpViewer& helpViewer() {
    static HelpViewer viewer;
    return viewer;
}

namespace help_test {
void enable() {
    testState().enabled = true;
}
void disable() {
    testState().enabled = false;
}
bool enabled() {
    return testState().enabled;
}
QStringList shown() {
    return testState().shown;
}
void clear() {
    testState().shown.clear();
}
} // namespace help_test

} // namespace platform
