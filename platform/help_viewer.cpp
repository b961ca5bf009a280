#include "platform/help_viewer.h"

#include <QDesktopServices>
#include <QFileInfo>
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

bool HelpViewer::showTopic(int topic) {
    if (helpFile_.isEmpty() || !QFileInfo(helpFile_).isFile())
        return false;
    if (testState().enabled) {
        testState().shown.append(helpFile_ + QLatin1Char('#') + QString::number(topic));
        return true;
    }
    // A local file only: the help file is the program's own or the emulator's.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(helpFile_).absoluteFilePath()));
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
