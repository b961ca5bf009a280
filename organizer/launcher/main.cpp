// Wayfold, the connection organizer's tray launcher.
#include "organizer/launcher/program_block.h"
#include "platform/accessible_names.h"
#include "platform/icons.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::setApplicationIdentity(QStringLiteral("wayfold"), QStringLiteral("wayfold"));
    platform::InstallAccessibleNames();
    QStringList args = QApplication::arguments();
    args.removeFirst();
    return launcher::RunLauncher(args);
}
