// Wayfoldc, the configuration utility of the connection organizer.
#include "organizer/config/config_windows.h"
#include "organizer/config/program_block.h"
#include "platform/message_bus.h"
#include "platform/widgets/accessible_names.h"
#include "platform/widgets/bar_style.h"
#include "platform/widgets/icons.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Wayfoldc"));
    // The launcher's desktop entry stands for the organizer's three programs.
    platform::setApplicationIdentity(QStringLiteral("wayfoldc"), QStringLiteral("wayfold"));
    platform::installAccessibleNames();
    platform::installBarStyle();
    // The program ends when the main window closes, not when its last window hides.
    QApplication::setQuitOnLastWindowClosed(false);

    platform::SocketMessageBus bus;
    config::ProgramServices services;
    services.bus = &bus;
    services.runFirstInstance = [](organizer::OrganizerMessages& messages) {
        return config::runConfigUtility(messages);
    };
    return config::runProgramBlock(QApplication::arguments().mid(1), services).exitCode;
}
