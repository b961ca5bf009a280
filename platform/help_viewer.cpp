#include "platform/help_viewer.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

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
        const auto own = ownTopics_.constFind(info.fileName().toLower());
        return QProcess::startDetached(
            viewer, helpViewerArguments(file, topic, own == ownTopics_.cend() ? nullptr : &*own));
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

HelpViewer& helpViewer() {
    static HelpViewer viewer;
    return viewer;
}

namespace help_test {
void enable() {
    testState().enabled = true;
}
QStringList shown() {
    return testState().shown;
}
void clear() {
    testState().shown.clear();
}
} // namespace help_test

} // namespace platform
