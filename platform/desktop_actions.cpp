#include "platform/desktop_actions.h"

#include "platform/process_starter.h"
#include "platform/window_service.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>

namespace platform {

QStringList screenSaverCommand() {
    return {QStringLiteral("xdg-screensaver"), QStringLiteral("activate")};
}

QStringList lockScreenCommand() {
    return {QStringLiteral("loginctl"), QStringLiteral("lock-session")};
}

namespace {

class SystemDesktopActions final : public DesktopActions {
public:
    SystemDesktopActions(std::unique_ptr<WindowService> windows, ProgramStart start)
        : windows_(std::move(windows)), start_(std::move(start)) {
        if (!start_) {
            start_ = [](const QString& program, const QStringList& arguments) {
                const QString found = QStandardPaths::findExecutable(program);
                return !found.isEmpty() && startProgram(found, arguments).ok();
            };
        }
    }
    void showDesktop() override {
        if (windows_)
            windows_->minimizeAll();
    }
    void startScreenSaver() override { run(screenSaverCommand()); }
    void lockScreen() override { run(lockScreenCommand()); }

private:
    void run(QStringList command) {
        const QString program = command.takeFirst();
        start_(program, command);
    }
    std::unique_ptr<WindowService> windows_;
    ProgramStart start_;
};

} // namespace

std::unique_ptr<DesktopActions> createDesktopActions(std::unique_ptr<WindowService> windows,
                                                     ProgramStart start) {
    return std::make_unique<SystemDesktopActions>(std::move(windows), std::move(start));
}

bool openWithDesktop(const QUrl& url) {
    if (!url.isValid())
        return false;
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty())
        return false;
    // Not detached: its exit status tells whether the desktop found a program for the
    // address. The address is one argument, never read by a shell.
    // Owned by the application: an opener that is still running when the program ends is
    // stopped and freed with it.
    auto* process = new QProcess(QCoreApplication::instance());
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->start(opener, {QString::fromLatin1(url.toEncoded())});
    if (!process->waitForStarted(5000)) {
        delete process;
        return false;
    }
    if (!process->waitForFinished(5000)) {
        // Still busy: some openers stay until the program they started ends. It is left
        // to run and freed once it ends; the program it started outlives its opener.
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        return true;
    }
    const bool opened = process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
    delete process;
    return opened;
}

} // namespace platform
