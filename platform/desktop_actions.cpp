#include "platform/desktop_actions.h"

#include "platform/process_starter.h"
#include "platform/window_service.h"

#include <QDesktopServices>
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
                return !found.isEmpty() && startProgram(found, arguments).started;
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
    return QDesktopServices::openUrl(url);
}

} // namespace platform
